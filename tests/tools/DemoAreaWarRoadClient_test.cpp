// The demo world's area-occupation war on the real client: the demo runs the war on a short clock of
// its own (a 48 s cycle: 24 s of applications, then 8 s each of the call-up, the war and its end); the
// client, straight in the game with its first character on the meadow (no war area), shows the war's
// banner when it begins and again when it ends, as the server's state notices say; the end's cheer
// (a social action) is answered too. No request goes unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace demo_area_war_road {

// The banner's pictures (areawin_banner0.qtx.solid, 320 x 64: the war has begun; areawin_banner7, the
// left half of the end's, 160 x 64), a fifth down the screen, centred.
constexpr uint32_t kBegunBanner = 0xC82828, kOverBanner = 0x28C828;

TEST(DemoAreaWarRoadClient, TheScoreWindowComesWithTheWarAndGoesAtItsEnd) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh", "--war-period", "48"}, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", 30000)) << client.Stderr();
    const int w = client.window.width, h = client.window.height;
    const auto banner = [&](uint32_t colour) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(colour, 6, (w - 320) / 2, h / 5, 320, 64) : -1;
    };
    ASSERT_TRUE(kit::DemoLogged(demo, "the area-occupation war: state 3 for Demo", 45000)) << demo.process.Stderr();
    int shown = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (shown = banner(kBegunBanner)) > 320 * 64 / 2; }, 4000))
        << shown << "\n" << client.Stderr();
    ASSERT_TRUE(kit::DemoLogged(demo, "the area-occupation war: state 4 for Demo", 12000)) << demo.process.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return (shown = banner(kOverBanner)) > 160 * 64 / 2; }, 4000)) << shown;
    EXPECT_TRUE(kit::DemoAnswered(demo, "social action", 0, 5000)) << demo.process.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
    client.process.Kill();
    kit::StopWith(demo, SIGTERM);
}

}  // namespace demo_area_war_road
