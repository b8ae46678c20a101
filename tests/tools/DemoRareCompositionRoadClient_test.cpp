// The real client composing the rare sword in the demo world by clicks: Demo bought the merchant's
// short sword and training sword beforehand as a client's bytes and stands before the composer, then
// the real client goes straight to the demo's gate. Right-clicked, the composer's weapon composition
// row opens the composition window's rare weapon page (Collate_W_R.ui, 440 x 330, centred) on the
// first weapon kind, whose first recipe is the rare sword's; the two swords carried onto that row's
// cells and Compose (the extended 0x143B under the demo's service) have the demo make the rare sword:
// after the window's gauge the swords have left the bags and the rare sword lies there (an answer
// without its made flag would leave the bags without either).
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_rare_road {

constexpr uint32_t kComposer = 0x50015, kShortSword = 3001, kTrainingSword = 3002;
const kit::IconPicture kBladeIcon("icon_sword.qtx");
constexpr float kComposerDx = 980, kComposerDz = -60;  // from the start point
// Where Demo stands: 150 right of the composer and 100 nearer the camera, so the composer shows ahead
// on the player's left (200 nearer it, as BuyAndStandBefore stands, was within the notice of the wolf
// at home 900, 500, which killed the player on a starved two-core run before the search ended).
constexpr float kStandDx = kComposerDx + 150, kStandDz = kComposerDz - 100 - 200;
constexpr int kWeaponRow = 15;                         // the rare weapon page's menu action

TEST(DemoRareCompositionRoadClient, TheShortSwordAndTheTrainingSwordOnTheRareWeaponPageMakeTheRareSword) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::BuyAndStandBefore(demo, {kShortSword, kTrainingSword}, kStandDx, kStandDz, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kComposer, -w / 6, kWeaponRow, why, -h / 12)) << why << "\n" << client.Stderr();
    // The bags: the potions, the town scroll and the two swords.
    std::vector<std::pair<int, int>> items;
    ASSERT_TRUE(kit::Eventually([&] { return (items = game.BagIcons()).size() == 4; }, 10000))
        << items.size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-rare-page");

    // The first recipe's cells (8, 80) and (48, 80), 36 pixels square; Compose (8, 296; 80 x 24).
    const int left = w / 2 - 220, top = h / 2 - 165;
    for (int k = 0; k < 2; ++k) {
        const int cellX = left + 8 + 40 * k, cellY = top + 80;
        ASSERT_TRUE(game.Carry(items[size_t(2 + k)].first, items[size_t(2 + k)].second, cellX + 18, cellY + 18));
        ASSERT_TRUE(kit::Eventually([&] {
            kit::WindowShot shot;
            return shot.Read(client.x, client.window) && kBladeIcon.ShowsIn(shot, cellX, cellY, 36, 36);
        }, 15000)) << "the sword is not on cell " << k << "\n" << client.Stderr();
    }
    game.SaveShot("demo-rare-cells");
    ASSERT_TRUE(game.Press(left + 48, top + 308));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("(62 bytes) composition (") != std::string::npos; }, 20000))
        << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo composed the rare sword"), std::string::npos) << demo.process.Stderr();
    // After the gauge the cells are empty and the bags hold the potions, the scroll and the rare sword.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kBladeIcon.ShowsIn(shot, left + 8, top + 80, 76, 36) &&
               game.BagIcons().size() == 3;
    }, 20000)) << game.BagIcons().size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-rare-made");
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_rare_road
