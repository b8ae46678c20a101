// The real client composing a potion in the demo world by clicks: Demo bought two full stacks of herbs
// from the town's supplier beforehand as a client's bytes and walked up to the potion composer, then
// the real client goes straight to the demo's gate. Right-clicked, the potion composer's row opens the
// composition window's potion page (Collate_P.ui, 300 x 330, centred) beside the bags; the two stacks
// carried onto the first row's cells and Compose (the extended request 0x1D2C under the demo's
// service) have the demo make the great potion: after the window's gauge the herbs have left the bags.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_potion_road {

constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kHerb = 3967, kPotionComposer = 0x50033;
constexpr float kSupplierDx = 380, kSupplierDz = -60, kComposerDx = 1280, kComposerDz = -60;  // from the start point
constexpr int kPotionRow = 19;                                                                // the page's menu action
const kit::IconPicture kHerbIcon("icon_herb.qtx"), kGreatPotionIcon("icon_potion_great.qtx");

TEST(DemoPotionRoadClient, TwoFullStacksOfHerbsOnThePotionPagesFirstRowMakeTheGreatPotion) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // Two full stacks at the supplier; then in front of the potion composer and 150 right of it
    // (straight ahead the mercenary broker, a row nearer the camera, would stand between them), near
    // enough for its figure to be picked.
    ASSERT_TRUE(kit::BuyAndStand(demo, {{kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kHerb, 20, 2}}, kComposerDx + 150,
                                 kComposerDz + 120, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kPotionComposer, -w / 6, kPotionRow, why, h / 20)) << why << "\n"
                                                                                               << client.Stderr();
    std::vector<std::pair<int, int>> herbs;
    ASSERT_TRUE(kit::Eventually([&] { return (herbs = game.BagIcons(kHerbIcon)).size() == 2; }, 10000))
        << herbs.size() << " herbs in the bags\n" << client.Stderr();
    game.SaveShot("demo-potion-page");

    // The first row's cells (8, 56) and (48, 56), 36 pixels square; Compose (8, 296; 80 x 24).
    const int left = w / 2 - 150, top = h / 2 - 165;
    for (int k = 0; k < 2; ++k) {
        const int cellX = left + 8 + 40 * k, cellY = top + 56;
        ASSERT_TRUE(game.Carry(herbs[size_t(k)].first, herbs[size_t(k)].second, cellX + 18, cellY + 18));
        ASSERT_TRUE(kit::Eventually([&] { return game.Shows(kHerbIcon, cellX, cellY, 36, 36); }, 15000)) << "the herbs are not on cell " << k << "\n" << client.Stderr();
    }
    game.SaveShot("demo-potion-cells");
    ASSERT_TRUE(game.Press(left + 48, top + 308));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("(445 bytes) potion composition (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo composed 1 potions"), std::string::npos) << demo.process.Stderr();
    // After the gauge the herbs have left the bags and the cells, and the great potion lies in the bags
    // beside the potions and the town scroll every character starts with.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kHerbIcon.ShowsIn(shot, w - 301, 0, 301, h) &&
               !kHerbIcon.ShowsIn(shot, left + 8, top + 56, 76, 36) && game.BagIcons(kGreatPotionIcon).size() == 1 &&
               game.BagIcons().size() == 3;
    }, 20000)) << game.BagIcons().size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-potion-made");
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_potion_road
