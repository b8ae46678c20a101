// The real client changing an accessory in the demo world by clicks: Demo bought the supplier's change
// stone and plain ring beforehand as a client's bytes, then the real client goes straight to the
// demo's gate. A double click on the stone in the bags opens the accessory change window
// (accessory_exchange.ui, 220 x 150, centred) with the stone in it; the ring carried from the bags
// onto its accessory cell (50, 44) shows the wanderer's ring in the preview, and Exchange (20, 116)
// has the demo change it: the stone and the plain ring leave the bags, the wanderer's ring comes and
// the window closes; the success window shows the new ring on its own ground.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace demo_accessory_road {

constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kChangeStone = 3970, kPlainRing = 3971;
constexpr float kSupplierDx = 380, kSupplierDz = -60;  // from the start point
const kit::IconPicture kStoneIcon("icon_stone_change.qtx"), kRingIcon("icon_ring.qtx");

TEST(DemoAccessoryChangeRoadClient, TheChangeStonesWindowTurnsThePlainRingCarriedOntoItIntoTheWanderersRing) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::BuyAndStand(demo,
                                 {{kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kChangeStone, 1, 1},
                                  {kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kPlainRing, 1, 1}},
                                 0, 0, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    // The window: a face band below its title; the accessory cell at (50, 44); Exchange (20, 116; 80 x 22).
    const kit::UsedItemWindow window{&kStoneIcon, &kRingIcon, 220, 150, 24, 16, 50, 44, 20 + 40, 116 + 11, "demo-accessory-change"};
    uint32_t face = 0;
    ASSERT_TRUE(kit::UseItemOnBagItem(game, window, face, why)) << why << "\n" << game.client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x2324 (24 bytes) accessory change (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << game.client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo changed the accessory"), std::string::npos) << demo.process.Stderr();
    // The client took the answer: the stone left the bags, the window closed, and the new ring lies
    // in the bags where the plain one was given up (the potions, the town scroll and the ring).
    EXPECT_TRUE(kit::UsedAndClosed(game, window, face)) << "the stone is still in the bags, or the window still open\n"
                                                         << game.client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return game.BagIcons().size() == 3; }, 10000)) << game.client.Stderr();
    game.SaveShot("demo-accessory-changed");
    // The success window (sw_success_result.ui, 240 x 180, centred): the ring in its cell (104, 60) and
    // its navy ground under the title bar, not the world through it.
    const int left = game.client.window.width / 2 - 120, top = game.client.window.height / 2 - 90;
    EXPECT_TRUE(kit::Eventually([&] { return game.Shows(kRingIcon, left + 104, top + 60, 32, 32); }, 10000))
        << game.client.Stderr();
    kit::WindowShot shot;
    ASSERT_TRUE(shot.Read(game.client.x, game.client.window));
    int ground = 0;
    for (int y = top + 100; y < top + 170; ++y)
        for (int x = left + 8; x < left + 232; ++x) ground += kit::WindowShot::Near(shot.At(x, y), 0x283454, 8);
    EXPECT_GT(ground, 224 * 70 * 3 / 4) << "the success window's ground";
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    game.client.process.Kill();
}

}  // namespace demo_accessory_road
