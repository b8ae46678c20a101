// The real client using a transcendence stone in the demo world by clicks: Demo bought the
// merchant's practice blade and a transcendence stone from the town's supplier beforehand as a
// client's bytes, then the real client goes straight to the demo's gate. A double click on the stone
// in the bags opens the stone's window (revivestone.ui, 200 x 140, centred); the blade carried onto
// its place (84, 40) and OK (20, 104) have the demo turn it by its transcendence recipe: the stone
// leaves the bags, the veteran blade comes in the blade's stead, and the window closes.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_transcendence_road {

constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kBlade = 2622441;
constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kStone = 0x2F1008;
constexpr float kSupplierDx = 380, kSupplierDz = -60;  // from the start point
const kit::IconPicture kStoneIcon("icon_stone_blue.qtx"), kBladeIcon("icon_blade_practice.qtx"),
    kVeteranIcon("icon_blade_veteran.qtx");

TEST(DemoTranscendenceRoadClient, TheStonesWindowTurnsThePracticeBladeCarriedOntoItIntoTheVeteranBlade) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // The merchant's blade at the start point, a stone at the supplier; then back at the start point.
    ASSERT_TRUE(kit::BuyAndStand(demo, {{0, 0, kMerchant, kMerchantId, kBlade, 1, 1},
                                        {kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kStone, 1, 1}},
                                 0, 0, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    // The stone's window: revivestone.ui, 200 x 140; its place at (84, 40), OK (20, 104; 70 x 22).
    const kit::UsedItemWindow stone{&kStoneIcon, &kBladeIcon, 200, 140, 76, 24, 84, 40, 20 + 35, 104 + 11, "demo-transcendence"};
    uint32_t face = 0;
    ASSERT_TRUE(kit::UseItemOnBagItem(game, stone, face, why)) << why << "\n" << game.client.Stderr();
    // OK: the demo turns the blade and the stone is used.
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x231F (24 bytes) transcendence stone (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << game.client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo's transcendence stone made item"), std::string::npos) << demo.process.Stderr();
    // The client took the answer: the stone left the bags, the window closed, and a blade lies in the
    // bags still (the veteran blade).
    EXPECT_TRUE(kit::UsedAndClosed(game, stone, face)) << "the stone is still in the bags, or the window still open\n"
                                                       << game.client.Stderr();
    // A starved client redraws the bags some frames after the window closed.
    EXPECT_TRUE(kit::Eventually([&] {
        return game.BagIcons().size() == 3 && game.BagIcons(kVeteranIcon).size() == 1 && game.BagIcons(kBladeIcon).empty();
    }, 10000)) << game.BagIcons().size() << " icons in the bags, the practice blade's still or no veteran blade's\n"
               << game.client.Stderr();
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    game.client.process.Kill();
}

}  // namespace demo_transcendence_road
