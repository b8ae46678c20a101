// The protection charm's road by hand, as the guide gives it, from a new character on the README's
// run command: at the merchant two warding swords, two veteran blades and the booster blade; the
// recycle window (the merged bar's "RU") turns the warding swords into the protection charm and the
// veteran blades into the weapon booster. The booster, double-clicked in the bags, opens the
// equipment reinforcement window (08_Made_4.ui, 260 x 200, centred): the booster blade carried onto
// its cell, the charm onto the side-item cell, Reinforce: the attempt succeeds with the charm, and
// the booster and the charm go, and Reinforce's tool tip with the window.
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace demo_equipment_reinforcement_road {

constexpr uint32_t kMerchant = 0x50003;
const kit::IconPicture kBoosterIcon("icon_booster.qtx"), kCharmIcon("icon_charm.qtx"), kBladeIcon("icon_blade_booster.qtx"),
    kWardingIcon("icon_sword_ward.qtx"), kVeteranIcon("icon_blade_veteran.qtx");

TEST(DemoEquipmentReinforcementRoadClient, TheBoosterBladeReinforcedWithTheRecycledProtectionCharmUsesTheBoosterAndTheCharm) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::HandWalk walk;
    std::string why;
    ASSERT_TRUE(walk.Begin("keeper", why)) << why;
    kit::ShownClient& client = walk.client;
    const int w = client.window.width;

    kit::ShopAt shop;
    ASSERT_TRUE(walk.OpenShop(kMerchant, w / 8, shop, why, 0, kit::HandWalk::kEquipmentTradeRow)) << why;
    for (const kit::IconPicture* goods : {&kWardingIcon, &kWardingIcon, &kVeteranIcon, &kVeteranIcon, &kBladeIcon})
        ASSERT_TRUE(walk.BuyShown(shop, *goods, nullptr, why)) << why;
    ASSERT_TRUE(walk.CloseShop(shop, why)) << why;

    // Recycled: the warding swords into the charm, the veteran blades into the booster.
    ASSERT_TRUE(walk.Recycle(kWardingIcon, 2, why)) << why;
    ASSERT_TRUE(walk.Logged("keeper recycled 2 of item type 2622447 into item")) << client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return walk.BagIcons(kCharmIcon).size() == 1; }, 10000)) << "no charm in the bags";
    ASSERT_TRUE(walk.ToggleBags(why)) << why;
    ASSERT_TRUE(walk.Recycle(kVeteranIcon, 2, why)) << why;
    ASSERT_TRUE(walk.Logged("keeper recycled 2 of item type 2622442 into item")) << client.Stderr();
    ASSERT_TRUE(walk.ToggleBags(why)) << why;

    // The window: the equipment cell (30, 60), the side-item cell (194, 60), Reinforce (30, 166; 90 x 24).
    const kit::UsedItemWindow window{&kBoosterIcon, &kBladeIcon, 260, 200, 28, 26, 32, 62, 30 + 45, 166 + 12, "hand-equip-reinforce",
                                     &kCharmIcon, 196, 62};
    uint32_t face = 0;
    ASSERT_TRUE(kit::UseItemOnBagItem(walk, window, face, why)) << why << "\n" << client.Stderr();
    ASSERT_TRUE(walk.Logged("equipment reinforcement: success")) << client.Stderr();
    EXPECT_TRUE(walk.Logged("keeper reinforced the booster blade with the protection charm: success, level 1")) << client.Stderr();
    // After the gauge: the booster and the charm have left the bags and the window closed; the blade
    // is still there.
    EXPECT_TRUE(kit::UsedAndClosed(walk, window, face)) << "the booster is still in the bags, or the window still open\n"
                                                        << client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return walk.BagIcons(kCharmIcon).empty() && walk.BagIcons(kBladeIcon).size() == 1; }, 10000))
        << "the charm is still in the bags, or the blade gone\n" << client.Stderr();
    walk.SaveShot("hand-equip-reinforced");
    EXPECT_EQ(walk.Unanswered(), "");
    // Reinforce's tool tip (a box of the skin's frame over the button, shown while the pointer
    // rested there through the gauge) went with the window.
    {
        const int left = w / 2 - 130, top = client.window.height / 2 - 100;
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(client.x, client.window));
        shot.SaveIfAsked("hand-equip-reinforce-closed");
        EXPECT_LT(shot.CountIn(kit::kSkinFrameInside, 3, left + 20, top + 110, 150, 90), 100) << "Reinforce's tool tip stayed";
    }
}

}  // namespace demo_equipment_reinforcement_road
