// The real client composing a part of the wanderer's set in the demo world by clicks: Demo bought a
// linen and a leather from the town's supplier beforehand as a client's bytes and walked up to the
// armour composer, then the real client goes straight to the demo's gate. Right-clicked, the armour
// composer's row opens the composition window's rare armour page (Collate_S_R.ui, 440 x 360,
// centred) beside the bags, the wanderer's set chosen in its grid; the linen and the leather carried
// onto the first row's cells and Compose (the extended multi composition 0x143C under the demo's
// service) have the demo make the hood: after the window's gauge both materials have left the bags
// and the hood lies there.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_armour_road {

constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kLinen = 3968, kLeather = 3969, kArmourComposer = 0x50034;
constexpr float kSupplierDx = 380, kSupplierDz = -60, kComposerDx = 1580, kComposerDz = -60;  // from the start point
constexpr int kRareArmourRow = 14;                                                            // the page's menu action
const kit::IconPicture kLinenIcon("icon_linen.qtx"), kLeatherIcon("icon_leather.qtx"), kHoodIcon("icon_hood.qtx");

TEST(DemoArmourCompositionRoadClient, LinenAndLeatherOnTheRareArmourPagesFirstRowMakeTheWanderersHood) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // A linen, then a leather, at the supplier; then in front of the armour composer and 150 right of
    // it, near enough for its figure to be picked.
    ASSERT_TRUE(kit::BuyAndStand(demo,
                                 {{kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kLinen, 1, 1},
                                  {kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kLeather, 1, 1}},
                                 kComposerDx + 150, kComposerDz + 120, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kArmourComposer, -w / 6, kRareArmourRow, why, h / 20)) << why << "\n"
                                                                                                 << client.Stderr();
    // The bags: the potions, the town scroll, the linen and the leather.
    std::vector<std::pair<int, int>> linen, leather;
    ASSERT_TRUE(kit::Eventually([&] {
        linen = game.BagIcons(kLinenIcon);
        leather = game.BagIcons(kLeatherIcon);
        return linen.size() == 1 && leather.size() == 1 && game.BagIcons().size() == 4;
    }, 10000)) << linen.size() << " linen, " << leather.size() << " leather in the bags\n" << client.Stderr();
    game.SaveShot("demo-armour-page");

    // The first row's cells: the first material (8, 140), the second (48, 140), 36 pixels square;
    // Compose (8, 330; 80 x 24).
    const int left = w / 2 - 220, top = h / 2 - 180;
    const struct {
        std::pair<int, int> from;
        const kit::IconPicture& icon;
        int cellX;
    } carries[] = {{linen[0], kLinenIcon, left + 8}, {leather[0], kLeatherIcon, left + 48}};
    for (const auto& c : carries) {
        const int cellY = top + 140;
        ASSERT_TRUE(game.Carry(c.from.first, c.from.second, c.cellX + 18, cellY + 18));
        ASSERT_TRUE(kit::Eventually([&] { return game.Shows(c.icon, c.cellX, cellY, 36, 36); }, 15000)) << "the material is not on its cell\n" << client.Stderr();
    }
    game.SaveShot("demo-armour-cells");
    ASSERT_TRUE(game.Press(left + 48, top + 342));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("(278 bytes) multi composition (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo composed 1 parts of the wanderer's set for 100"), std::string::npos)
        << demo.process.Stderr();
    // After the gauge the linen and the leather have left the bags and the cells; the hood lies in
    // the bags beside the potions and the town scroll.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kLinenIcon.ShowsIn(shot, w - 301, 0, 301, h) &&
               !kLinenIcon.ShowsIn(shot, left + 8, top + 140, 76, 36) && !kLeatherIcon.ShowsIn(shot, left + 8, top + 140, 76, 36) &&
               game.BagIcons(kHoodIcon).size() == 1 && game.BagIcons().size() == 3;
    }, 20000)) << game.BagIcons().size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-armour-made");
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_armour_road
