// The real client asking the town's mercenary broker for the kill ranking by clicks: Demo walked up to
// the broker beforehand as a client's bytes, then the real client goes straight to the demo's gate.
// Right-clicked, the broker's ranking row opens the kill ranking page, which asks the demo for the
// ranking with the broker's key; the demo answers it as it answers the honor hub's.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace demo_kill_ranking_road {

constexpr uint32_t kBroker = 0x50016;
constexpr float kBrokerDx = 1280, kBrokerDz = -300;  // from the start point
constexpr int kRankingRow = 147;                      // the kill ranking's menu action

bool WalkUp(kit::DemoServer& demo, std::string& why) {
    kit::GameLink link(kit::GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    // In front of the broker, a little nearer the camera.
    const kit::InGame start;
    const float x = start.x + kBrokerDx, z = start.z + kBrokerDz + 200;
    return link.Send(0x1207, kit::Body(kit::LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0))) ||
           (why = "no move", false);
}

TEST(DemoKillRankingRoadClient, TheMercenaryBrokersRankingRowAsksTheDemoForTheKillRanking) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(WalkUp(demo, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kBroker, 0, kRankingRow, why, h * 3 / 10)) << why << "\n" << client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x1462 (8 bytes) kill ranking (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    game.SaveShot("demo-kill-ranking");
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_kill_ranking_road
