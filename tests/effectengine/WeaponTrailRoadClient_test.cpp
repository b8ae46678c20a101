// The real client in the game frame against the server double: the sample male holding the practice
// blade, on the open meadow of tile 1-1 (no safe zone), clicks the double's wolf once to choose it
// and again to attack; the client asks to attack and the double answers with the player's melee hit.
// During the swing the blade's trail (the catalogue's one-handed sword row, its flat green texture)
// is drawn by the player; once the swing is over it is gone.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace weapon_trail_road_test {

constexpr uint32_t kHumanMale = 0x30180, kWolf = 0x40001, kWolfId = 712;
constexpr uint32_t kBladeType = 0x2803E9, kBladeId = 0x62;
constexpr uint16_t kAttackRequest = 0x1307;
// The meadow of tile 1-1 (as the path-finding road test stands on it).
constexpr float kMeadowX = 296056.0f, kMeadowZ = 285486.0f, kMeadowHeight = 3906.3f;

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
    road.scene.x = kMeadowX, road.scene.y = kMeadowHeight, road.scene.z = kMeadowZ;
    // The practice blade (a one-handed sword) worn in the weapon slot from the login on.
    kit::QrItemBytes blade;
    blade.type = kBladeType, blade.id = kBladeId, blade.inventory = 0, blade.slot = 5, blade.stack = 1;
    road.scene.items.push_back(blade.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot alone;
    ASSERT_TRUE(alone.Read(client.x, client.window));

    // The wolf ahead of the player, a little to the right, within a blade's reach.
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kWolf, kWolfId, s.x + 40, s.y, s.z + 130, 500, 3)));
    ASSERT_TRUE(client.process.WaitForStderr("\\model\\monster\\mon_wolf.qbf: ", 10000)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    before.SaveIfAsked("trail-before");
    int left = 0, right = 0;
    const int idle = TrailPixels(before, left, right);
    EXPECT_LT(idle, 30) << "trail-green pixels before any attack";

    // The first click on the wolf (where the screen changed when it came, off the player) chooses
    // it, the second attacks it: the client asks the server to attack.
    std::vector<std::pair<int, int>> wolf;
    for (const auto& cell : before.ChangedCells(alone, 8))
        if (std::abs(cell.first - before.width / 2) > 30) wolf.push_back(cell);
    ASSERT_FALSE(wolf.empty()) << "the wolf is not on the screen";
    road.server.ClearReceived();
    client.x.MovePointer(client.window.window, wolf[0].first, wolf[0].second);
    kit::Eventually([] { return false; }, 200);
    ASSERT_TRUE(client.x.Click(client.window.window, wolf[0].first, wolf[0].second, 1));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, wolf[0].first, wolf[0].second, 1));
    ASSERT_TRUE(road.WaitForRequest(kAttackRequest, 5000)) << "no attack request\n" << client.Stderr();
    client.x.MovePointer(client.window.window, 5, 5);

    // The server's answer: the player's melee hit on the wolf starts the swing.
    ASSERT_TRUE(road.server.SendFrame(
        0x1301, kit::AttackResultBody(kHumanMale, uint32_t(s.characterId), kWolf, kWolfId, 257, 5, 495, 1)));
    const auto start = std::chrono::steady_clock::now();
    int most = 0, mostLeft = 0, mostRight = 0, looks = 0;
    kit::WindowShot shot, best;
    std::string seen;
    // Looked at until a moment after the trail first shows (a slow client starts the swing late),
    // at most eight seconds.
    auto until = start + std::chrono::milliseconds(8000);
    bool started = false;
    while (std::chrono::steady_clock::now() < until) {
        if (!shot.Read(client.x, client.window)) continue;
        ++looks;
        const int n = TrailPixels(shot, left, right);
        if (n > idle + 200 && !started) {
            started = true;
            until = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(1500));
        }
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
