// The composer's road by hand, as the guide gives it, from a new character on the README's run
// command: three short swords bought at the merchant, two of them recycled into the training sword
// (the recycle window of the merged bar); the supplier's ancient stone (its second page); the first
// row walked to the composer. Its "Weapon composition" row opens the composition window's rare
// weapon page (Collate_W_R.ui, 440 x 330, centred) on the first weapon kind, whose first recipe is the
// rare sword's: the short sword and the training sword carried onto that row's cells and Compose (the
// extended 0x143B under the demo's service) make the rare sword. Its "Weapon upgrade" row (content
// switch 39, on in the demo's run) opens the ancient weapon page (Collate_A.ui, 440 x 330): the rare
// sword onto the first row's first cell, the ancient stone onto its second, Compose (0x143D): the
// ancient blade comes into the bags and both materials go.
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo_rare_road {

constexpr uint32_t kMerchant = 0x50003, kSupplier = 0x50030, kComposer = 0x50015;
// The first row right of the supplier up to the composer.
constexpr uint32_t kFirstRow[] = {0x50031, 0x5000D, 0x50012, kComposer};
constexpr int kWeaponRow = 15, kUpgradeRow = 54;  // the menu actions of the rare weapon and upgrade pages
const kit::IconPicture kSwordIcon("icon_sword.qtx"), kStoneIcon("icon_stone_ancient.qtx");

TEST(DemoRareCompositionRoadClient, TheComposerMakesTheRareSwordAndItsUpgradeRowTheAncientBlade) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::HandWalk walk;
    std::string why;
    ASSERT_TRUE(walk.Begin("forger", why)) << why;
    kit::ShownClient& client = walk.client;
    const int w = client.window.width, h = client.window.height;

    // Three short swords at the merchant (the first goods of its first page), two of them recycled
    // into the training sword.
    kit::ShopAt shop;
    ASSERT_TRUE(walk.OpenShop(kMerchant, w / 8, shop, why, 0, kit::HandWalk::kEquipmentTradeRow)) << why;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(walk.Buy(shop, 0, nullptr, why)) << why;
    ASSERT_TRUE(walk.CloseShop(shop, why)) << why;
    ASSERT_TRUE(walk.Recycle(kSwordIcon, 2, why)) << why;
    ASSERT_TRUE(walk.Logged("forger recycled 2 of item type 3001 into item")) << client.Stderr();
    walk.SaveShot("hand-rare-recycled");
    ASSERT_TRUE(walk.ToggleBags(why)) << why;

    // The ancient stone on the supplier's second page.
    ASSERT_TRUE(walk.WalkUpTo(kSupplier, w * 2 / 5, 0, why)) << why;
    ASSERT_TRUE(walk.OpenShop(kSupplier, w / 4, shop, why)) << why;
    ASSERT_TRUE(walk.ShopButton(shop, 0, why)) << why;  // "Second page"
    ASSERT_TRUE(walk.BuyShown(shop, kStoneIcon, nullptr, why)) << why;
    ASSERT_TRUE(walk.CloseShop(shop, why)) << why;
    for (uint32_t npc : kFirstRow) ASSERT_TRUE(walk.WalkUpTo(npc, w * 3 / 10, 0, why)) << why;

    // The rare weapon page: the two swords onto the first recipe's cells (8, 80) and (48, 80), 36
    // pixels square; Compose (8, 296; 80 x 24).
    ASSERT_TRUE(walk.UseRow(kComposer, w / 4, kWeaponRow, why, h / 20)) << why;
    std::vector<std::pair<int, int>> swords;
    ASSERT_TRUE(kit::Eventually([&] { return (swords = walk.BagIcons(kSwordIcon)).size() == 2; }, 10000))
        << swords.size() << " swords in the bags\n" << client.Stderr();
    walk.SaveShot("hand-rare-page");
    // The recipe's first material is the short sword (the bags' later sword: the training sword took
    // the first free slot of the two recycled), its second the training sword.
    const int left = w / 2 - 220, top = h / 2 - 165;
    for (int k = 0; k < 2; ++k) {
        const int cellX = left + 8 + 40 * k, cellY = top + 80;
        const std::pair<int, int>& sword = swords[size_t(1 - k)];
        ASSERT_TRUE(walk.Carry(sword.first, sword.second, cellX + 18, cellY + 18));
        ASSERT_TRUE(kit::Eventually([&] { return walk.Shows(kSwordIcon, cellX, cellY, 36, 36); }, 15000))
            << "the sword is not on cell " << k << "\n" << client.Stderr();
    }
    ASSERT_TRUE(walk.Press(left + 48, top + 308));
    ASSERT_TRUE(walk.Logged("(62 bytes) composition (")) << client.Stderr();
    EXPECT_TRUE(walk.Logged("forger composed the rare sword")) << client.Stderr();
    // After the gauge the cells are empty, and the bags hold the potions, the scroll, the stone and the
    // rare sword.
    const bool made = kit::Eventually([&] { return !walk.Shows(kSwordIcon, left + 8, top + 80, 76, 36) && walk.BagIcons().size() == 4; },
                                      20000);
    walk.SaveShot("hand-rare-made");
    ASSERT_TRUE(made) << walk.BagIcons().size() << " items in the bags\n" << client.Stderr();
    ASSERT_TRUE(walk.Press(left + 428, top + 12));  // the title bar's X closes the page
    ASSERT_TRUE(walk.Logged("window 38 closed")) << client.Stderr();

    // The upgrade row, captioned, opens the ancient weapon page on the one-hand swords: the rare sword
    // onto the first row's first cell (8, 56), the ancient stone onto its second (48, 56); Compose.
    bool captioned = false;
    ASSERT_TRUE(walk.UseRow(kComposer, w / 4, kUpgradeRow, why, h / 20, &captioned)) << why;
    EXPECT_TRUE(captioned) << "the upgrade row has no caption";
    walk.SaveShot("hand-upgrade-page");
    const struct {
        const kit::IconPicture& icon;
        int cellX;
    } materials[] = {{kSwordIcon, left + 8}, {kStoneIcon, left + 48}};
    for (const auto& m : materials) {
        std::vector<std::pair<int, int>> at;
        ASSERT_TRUE(kit::Eventually([&] { return (at = walk.BagIcons(m.icon)).size() == 1; }, 10000)) << m.icon.File();
        ASSERT_TRUE(walk.Carry(at[0].first, at[0].second, m.cellX + 18, top + 56 + 18));
        ASSERT_TRUE(kit::Eventually([&] { return walk.Shows(m.icon, m.cellX, top + 56, 36, 36); }, 15000))
            << m.icon.File() << " is not on its cell\n" << client.Stderr();
    }
    walk.SaveShot("hand-upgrade-cells");
    ASSERT_TRUE(walk.Press(left + 48, top + 308));
    ASSERT_TRUE(walk.Logged("bytes) upgrade composition (")) << client.Stderr();
    EXPECT_TRUE(walk.Logged("forger upgraded to item")) << client.Stderr();
    // The rare sword and the stone have gone; the ancient blade (the sword's picture) lies in the bags.
    EXPECT_TRUE(kit::Eventually([&] {
        return walk.BagIcons(kStoneIcon).empty() && walk.BagIcons(kSwordIcon).size() == 1 && !walk.Shows(kSwordIcon, left + 8, top + 56, 76, 36);
    }, 20000)) << client.Stderr();
    walk.SaveShot("hand-upgrade-made");
    EXPECT_EQ(walk.Unanswered(), "");
}

}  // namespace demo_rare_road
