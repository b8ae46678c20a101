// The real client in the game frame against the server double: the sample archer's ranged attack on
// the player flies a projectile from the archer to the player; its ribbon trail (the pale yellow
// arrow-trail texture of the game folder) shows between them while it flies and is gone once it hit.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kArcherTargetPlayer = 0x30180, kArcherType = 0x40002, kArcherId = 711;

// Pixels of the arrow trail's colour in the window's middle band, where the line from the archer to
// the player runs.
int TrailOnTheLine(kit::ShownClient& client, kit::WindowShot* keep = nullptr) {
    kit::WindowShot shot;
    if (!shot.Read(client.x, client.window)) return -1;
    const int n = shot.CountIn(0xFFE6A0, 28, 0, shot.height / 4, shot.width, shot.height / 2);
    if (keep) *keep = shot;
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
    const int before = TrailOnTheLine(client);
    ASSERT_GE(before, 0);
    EXPECT_LT(before, 10);

    ASSERT_TRUE(road.server.SendFrame(
        0x1301, kit::AttackResultBody(kArcherType, kArcherId, kArcherTargetPlayer, uint32_t(s.characterId), 257, 5, 18, 2)));
    // The shot is in the air for well under a second: watch the band while it flies.
    int most = 0;
    kit::WindowShot best;
    kit::Eventually([&] {
        kit::WindowShot shot;
        const int now = TrailOnTheLine(client, &shot);
        if (now > most) {
            most = now;
            best = shot;
        }
        return false;
    }, 2500);
    best.SaveIfAsked("archer-shot");
    EXPECT_GT(most, before + 30) << "trail pixels " << before << " before, at most " << most << " in flight\n"
                                 << client.Stderr();
    // Once it has arrived nothing flies any more.
    EXPECT_LT(TrailOnTheLine(client), before + 10);
    client.process.Kill();
}

}  // namespace
