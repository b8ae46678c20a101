// The armour composer's road by hand, as the guide gives it, from a new character on the README's run
// command: the supplier's shop (its second page) sells a linen and a leather; the walk goes on along
// the town's first row, NPC by NPC, to the armour composer, whose talk menu's row "Rare armour
// composition" (a caption, no longer a blank row) opens the composition window's rare armour page
// (Collate_S_R.ui, 440 x 360, centred) beside the bags, the wanderer's set chosen in its grid; the
// linen and the leather carried onto the first row's cells and Compose (the extended multi
// composition 0x143C under the demo's service) have the demo make the hood: after the window's gauge
// both materials have left the bags and the hood lies there.
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo_armour_road {

constexpr uint32_t kSupplier = 0x50030, kArmourComposer = 0x50034;
// The first row right of the supplier, as a person walks it: the craft master, the smith, the
// reinforcer, the composer, the potion composer, then the armour composer.
constexpr uint32_t kPotionComposer = 0x50033;
constexpr uint32_t kFirstRow[] = {0x50031, 0x5000D, 0x50012, 0x50015, kPotionComposer, kArmourComposer};
constexpr int kRareArmourRow = 14;  // the menu action of its row
const kit::IconPicture kLinenIcon("icon_linen.qtx"), kLeatherIcon("icon_leather.qtx"), kHoodIcon("icon_hood.qtx");

TEST(DemoArmourCompositionRoadClient, LinenAndLeatherOnTheRareArmourPagesFirstRowMakeTheWanderersHood) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::HandWalk walk;
    std::string why;
    ASSERT_TRUE(walk.Begin("weaver", why)) << why;
    kit::ShownClient& client = walk.client;
    const int w = client.window.width, h = client.window.height;

    // The supplier at the right edge of the start point's view: its shop's second page (the various
    // things) holds the linen and the leather, one a purchase.
    ASSERT_TRUE(walk.WalkUpTo(kSupplier, w * 2 / 5, 0, why)) << why;
    kit::ShopAt shop;
    ASSERT_TRUE(walk.OpenShop(kSupplier, w / 4, shop, why)) << why;
    ASSERT_TRUE(walk.ShopButton(shop, 0, why)) << why;  // "Second page"
    walk.SaveShot("hand-armour-supplier");
    ASSERT_TRUE(walk.BuyShown(shop, kLinenIcon, nullptr, why)) << why;
    ASSERT_TRUE(walk.BuyShown(shop, kLeatherIcon, nullptr, why)) << why;
    ASSERT_TRUE(walk.CloseShop(shop, why)) << why;

    // Along the first row to the armour composer.
    // From the composer the row's end stands at the view's right edge behind the second row's people,
    // who stand nearer the camera: the camera turned a little to the right shows it.
    for (uint32_t npc : kFirstRow) {
        if (npc == kPotionComposer) ASSERT_TRUE(walk.TurnCamera(true, 6));
        ASSERT_TRUE(walk.WalkUpTo(npc, w * 3 / 10, 0, why)) << why;
    }
    walk.SaveShot("hand-armour-composer");
    // The town's rows are town: no wolf noticed the new character on its way along them.
    EXPECT_EQ(walk.Count(" hunts "), 0u) << client.Stderr();
    bool captioned = false;
    ASSERT_TRUE(walk.UseRow(kArmourComposer, w / 4, kRareArmourRow, why, h / 20, &captioned)) << why;
    EXPECT_TRUE(captioned) << "the rare armour row has no caption";

    // The bags: the potions, the town scroll, the linen and the leather.
    std::vector<std::pair<int, int>> linen, leather;
    ASSERT_TRUE(kit::Eventually([&] {
        linen = walk.BagIcons(kLinenIcon);
        leather = walk.BagIcons(kLeatherIcon);
        return linen.size() == 1 && leather.size() == 1 && walk.BagIcons().size() == 4;
    }, 10000)) << linen.size() << " linen, " << leather.size() << " leather in the bags\n" << client.Stderr();
    walk.SaveShot("hand-armour-page");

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
        ASSERT_TRUE(walk.Carry(c.from.first, c.from.second, c.cellX + 18, cellY + 18));
        ASSERT_TRUE(kit::Eventually([&] { return walk.Shows(c.icon, c.cellX, cellY, 36, 36); }, 15000))
            << "the material is not on its cell\n" << client.Stderr();
    }
    ASSERT_TRUE(walk.Press(left + 48, top + 342));
    ASSERT_TRUE(walk.Logged("(278 bytes) multi composition (")) << client.Stderr();
    EXPECT_TRUE(walk.Logged("weaver composed 1 parts of the wanderer's set for 100")) << client.Stderr();
    // After the gauge the linen and the leather have left the bags and the cells; the hood lies in
    // the bags beside the potions and the town scroll.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && !kLinenIcon.ShowsIn(shot, w - 301, 0, 301, h) &&
               !kLinenIcon.ShowsIn(shot, left + 8, top + 140, 76, 36) && !kLeatherIcon.ShowsIn(shot, left + 8, top + 140, 76, 36) &&
               walk.BagIcons(kHoodIcon).size() == 1 && walk.BagIcons().size() == 3;
    }, 20000)) << walk.BagIcons().size() << " items in the bags\n" << client.Stderr();
    walk.SaveShot("hand-armour-made");
    EXPECT_EQ(walk.Unanswered(), "");
}

}  // namespace demo_armour_road
