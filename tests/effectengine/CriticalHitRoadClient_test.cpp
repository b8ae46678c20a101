// The real client in the game frame against the server double: a wolf's critical hit on the player
// (combat result 258) shows the generated catalogue's critical row of the base weapon kind, a
// magenta burst, on the player in the middle of the screen.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kHumanMale = 0x30180, kWolf = 0x40001, kWolfId = 710;

int MagentaAround(kit::ShownClient& client) {
    const int W = client.window.width, H = client.window.height;
    std::vector<uint32_t> middle;
    if (!client.x.ReadPixels(client.window.window, W / 2 - 150, H / 2 - 200, 300, 350, middle)) return -1;
    int n = 0;
    for (uint32_t p : middle) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        n += r > 150 && b > 130 && g < 90;
    }
    return n;
}

TEST(CriticalHitRoad, AWolfsCriticalOnThePlayerShowsTheCriticalBurst) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = kHumanMale;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kWolf, kWolfId, s.x + 120, s.y, s.z, 500, 3)));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", 10000)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    const int before = MagentaAround(client);
    ASSERT_GE(before, 0);
    EXPECT_LT(before, 50);

    // The burst lasts 1.5 s: on a loaded machine a slow frame can miss it, so the wolf strikes again.
    int burst = 0;
    bool seen = false;
    for (int strike = 0; strike < 3 && !seen; ++strike) {
        ASSERT_TRUE(road.server.SendFrame(
            0x1301, kit::AttackResultBody(kWolf, kWolfId, kHumanMale, uint32_t(s.characterId), 258, 5, 18)));
        seen = kit::Eventually([&] {
            burst = MagentaAround(client);
            return burst > before + 400;
        }, 4000);
    }
    EXPECT_TRUE(seen) << "magenta pixels " << before << " before, " << burst << " after\n" << client.Stderr();
    kit::WindowShot shot;
    if (shot.Read(client.x, client.window)) shot.SaveIfAsked("critical-burst");
    client.process.Kill();
}

}  // namespace
