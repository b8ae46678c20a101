// The real client in the game frame against the server double: the sample male holding the practice
// blade strikes the double's wolf (the server's combat result of the player's melee hit); during the
// swing the blade's trail (the catalogue's one-handed sword row, its flat green texture) is drawn by
// the player, and once the swing is over it is gone.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace weapon_trail_road_test {

constexpr uint32_t kHumanMale = 0x30180, kWolf = 0x40001, kWolfId = 712;
constexpr uint32_t kBladeType = 0x2803E9, kBladeId = 0x62;

// The trail texture's green (40, 255, 90), drawn with the strip's fading alpha over the scene.
int TrailPixels(const kit::WindowShot& shot, int& left, int& right) {
    int count = 0;
    left = shot.width;
    right = -1;
    for (int y = shot.height / 8; y < shot.height * 7 / 8; ++y)
        for (int x = shot.width / 2 - 250; x < shot.width / 2 + 250; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            if (g > 180 && g > r + 90 && g > b + 70) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return count;
}

TEST(WeaponTrailRoad, ThePlayersBladeDrawsItsTrailDuringTheAttackOnly) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = kHumanMale;
    // The practice blade (a one-handed sword) worn in the weapon slot from the login on.
    kit::QrItemBytes blade;
    blade.type = kBladeType, blade.id = kBladeId, blade.inventory = 0, blade.slot = 5, blade.stack = 1;
    road.scene.items.push_back(blade.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;

    // The wolf ahead of the player, a little to the right, within a blade's reach.
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kWolf, kWolfId, s.x + 40, s.y, s.z + 130, 500, 3)));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", 10000)) << client.Stderr();
    kit::Eventually([] { return false; }, 800);
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    before.SaveIfAsked("trail-before");
    int left = 0, right = 0;
    const int idle = TrailPixels(before, left, right);
    EXPECT_LT(idle, 30) << "trail-green pixels before any attack";

    // The server's answer: the player's melee hit on the wolf starts the swing.
    ASSERT_TRUE(road.server.SendFrame(
        0x1301, kit::AttackResultBody(kHumanMale, uint32_t(s.characterId), kWolf, kWolfId, 257, 5, 495, 1)));
    const auto start = std::chrono::steady_clock::now();
    int most = 0, mostLeft = 0, mostRight = 0, looks = 0;
    kit::WindowShot shot, best;
    std::string seen;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2000)) {
        if (!shot.Read(client.x, client.window)) continue;
        ++looks;
        const int n = TrailPixels(shot, left, right);
        seen += std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count())
                    .substr(0, 5) + "s: " + std::to_string(n) + "\n";
        if (n > most) {
            most = n, mostLeft = left, mostRight = right;
            best = shot;
        }
    }
    if (most > 0) best.SaveIfAsked("trail-swing");
    // A filled fan over the swept arc (thousands of pixels), not the thin crossed slivers of
    // units drawn with their corners out of order (about a hundred).
    EXPECT_GT(most, idle + 1500) << looks << " looks\n" << seen << client.Stderr();
    EXPECT_GT(mostRight - mostLeft, 40) << seen;

    // The swing over, the trail goes with it.
    int after = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (after = TrailPixels(shot, left, right)) < idle + 30;
    }, 4000)) << "trail pixels " << after << " after the attack";
    client.process.Kill();
}

}  // namespace weapon_trail_road_test
