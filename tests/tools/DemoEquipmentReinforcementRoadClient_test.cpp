// The real client reinforcing the booster blade with the protection charm as its side item in the
// demo world by clicks: Demo bought the merchant's booster blade and two veteran blades (recycled into
// a weapon booster) and the supplier's protection charm beforehand as a client's bytes, then the real
// client goes straight to the demo's gate. A double click on the weapon booster in the bags opens the
// equipment reinforcement (08_Made_4.ui, 260 x 200, centred); the blade carried onto its equipment
// cell (30, 60), the charm onto the side-item cell (194, 60) and Reinforce (30, 166) have the demo
// reinforce it with the charm: after the gauge the booster and the charm have left the bags and the
// window closed, and Reinforce's tool tip with it.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_equipment_reinforcement_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kBoosterBlade = 2622444, kVeteranBlade = 2622442;
constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kCharm = 0x2F1207;
constexpr float kSupplierDx = 380, kSupplierDz = -60;  // from the start point
const kit::IconPicture kBoosterIcon("icon_booster.qtx"), kCharmIcon("icon_charm.qtx"), kBladeIcon("icon_blade_booster.qtx");

TEST(DemoEquipmentReinforcementRoadClient, TheBoosterBladeReinforcedWithTheProtectionCharmUsesTheBoosterAndTheCharm) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // The blades at the start point, the charm at the supplier; the two veteran blades recycled into
    // the weapon booster; then back at the start point.
    auto recycle = [](kit::GameLink& link, const std::vector<std::vector<uint8_t>>& bought) {
        kit::LeBytes b(101);
        b.At(0).U8(2);
        for (size_t k = 1; k <= 2; ++k) {
            const kit::LeView in(bought[k]);
            b.U32(in.U32(1)).U32(in.U32(5)).U8(1).U8(bought[k][1 + 51]);
        }
        std::vector<uint8_t> answer;
        return link.Ask(0x1467, kit::Body(b), answer) && !answer.empty() && answer[0] == 0;
    };
    ASSERT_TRUE(kit::BuyAndStand(demo, {{0, 0, kMerchant, kMerchantId, kBoosterBlade, 1, 1},
                                        {0, 0, kMerchant, kMerchantId, kVeteranBlade, 1, 2},
                                        {kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kCharm, 1, 1}},
                                 0, 0, why, recycle))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    // The window: 08_Made_4.ui, 260 x 200; the equipment cell (30, 60), the side-item cell (194, 60),
    // Reinforce (30, 166; 90 x 24).
    const kit::UsedItemWindow window{&kBoosterIcon, &kBladeIcon, 260, 200, 28, 26, 32, 62, 30 + 45, 166 + 12, "demo-equip-reinforce",
                                     &kCharmIcon, 196, 62};
    uint32_t face = 0;
    ASSERT_TRUE(kit::UseItemOnBagItem(game, window, face, why)) << why << "\n" << game.client.Stderr();
    ASSERT_TRUE(kit::DemoAnswered(demo, "equipment reinforcement: success")) << demo.process.Stderr() << game.client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo reinforced the booster blade with the protection charm: success, level 1"),
              std::string::npos)
        << demo.process.Stderr();
    // After the gauge: the booster and the charm have left the bags and the window closed; the blade
    // is still there.
    EXPECT_TRUE(kit::UsedAndClosed(game, window, face)) << "the booster is still in the bags, or the window still open\n"
                                                        << game.client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        const int w = game.client.window.width, h = game.client.window.height;
        return shot.Read(game.client.x, game.client.window) && !kCharmIcon.ShowsIn(shot, w - 301, 0, 301, h);
    }, 10000)) << "the charm is still in the bags\n" << game.client.Stderr();
    // A starved client redraws the bags some frames after the window closed.
    EXPECT_TRUE(kit::Eventually([&] { return game.BagIcons().size() == 3; }, 10000))
        << game.BagIcons().size() << " icons in the bags\n" << game.client.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
    // Reinforce's tool tip (a box of the skin's frame over the button, shown while the pointer
    // rested there through the gauge) went with the window.
    {
        const int left = game.client.window.width / 2 - 130, top = game.client.window.height / 2 - 100;
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(game.client.x, game.client.window));
        shot.SaveIfAsked("demo-equip-reinforce-closed");
        EXPECT_LT(shot.CountIn(kit::kSkinFrameInside, 3, left + 20, top + 110, 150, 90), 100)
            << "Reinforce's tool tip stayed";
    }
    game.client.process.Kill();
}

}  // namespace demo_equipment_reinforcement_road
