// The real client in the game frame against the server double: the sample archer's ranged attack on
// the player flies a projectile (its flight effect is the magenta burst) from the archer to the player.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kArcherTargetPlayer = 0x30180, kArcherType = 0x40002, kArcherId = 711;

// Magenta pixels of the window's middle band, where the line from the archer to the player runs.
int MagentaOnTheLine(kit::ShownClient& client) {
    const int W = client.window.width, H = client.window.height;
    std::vector<uint32_t> band;
    if (!client.x.ReadPixels(client.window.window, 0, H / 4, W, H / 2, band)) return -1;
    int n = 0;
    for (uint32_t p : band) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        n += r > 150 && b > 130 && g < 90;
    }
    return n;
}

TEST(ArcherShotRoad, TheArchersShotFliesFromTheArcherToThePlayer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = kArcherTargetPlayer;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kArcherType, kArcherId, s.x + 1500, s.y, s.z, 500, 3)));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", 10000)) << client.Stderr();
    kit::Eventually([] { return false; }, 500);
    const int before = MagentaOnTheLine(client);
    ASSERT_GE(before, 0);

    ASSERT_TRUE(road.server.SendFrame(
        0x1301, kit::AttackResultBody(kArcherType, kArcherId, kArcherTargetPlayer, uint32_t(s.characterId), 257, 5, 18, 2)));
    // The shot is in the air for well under two seconds: watch the band while it flies.
    int most = 0;
    kit::Eventually([&] {
        const int now = MagentaOnTheLine(client);
        if (now > most) most = now;
        return false;
    }, 2500);
    EXPECT_GT(most, before + 100) << "magenta pixels " << before << " before, at most " << most << " in flight\n"
                                  << client.Stderr();
    // Once it has arrived nothing flies any more.
    EXPECT_LT(MagentaOnTheLine(client), before + 100);
    client.process.Kill();
}

}  // namespace
