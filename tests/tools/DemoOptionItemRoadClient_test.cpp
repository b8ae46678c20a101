// The real client composing an option item in the demo world by clicks: Demo bought three option
// shards from the town's supplier beforehand as a client's bytes and walked up to the option
// composer, then the real client goes straight to the demo's gate. Right-clicked, the option
// composer's option item row opens the composition window on its option item page
// (08_Trade_Collate_1.ui) beside the bags; the first recipe row (three shards make the option blade
// for 1,000), compose and the confirmation box's OK have the demo take the shards and the fee: after
// the window's gauge the shards leave the bags and the blade comes.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_option_item_road {

constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kShard = 3960, kOptionComposer = 0x5001A;
constexpr float kSupplierDx = 380, kSupplierDz = -60, kComposerDx = 530, kComposerDz = -300;  // from the start point
constexpr int kOptionItemRow = 105;                                                          // the menu action of the page
constexpr uint32_t kPageFrame = 0x1B6E40;  // trade_collate_1_frame.qtx: 27 110 64
const kit::IconPicture kBladeIcon("icon_sword.qtx");

TEST(DemoOptionItemRoadClient, TheOptionComposersFirstRecipeTakesThreeShardsAndItsFeeForTheBlade) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // Three shards at the supplier, one a purchase; then in front of the option composer and 150 right
    // of it (straight ahead the transcendence keeper, a row nearer the camera, would stand between
    // them), near enough for its figure to be picked.
    ASSERT_TRUE(kit::BuyAndStand(demo, {{kSupplierDx, kSupplierDz + 60, kSupplier, kSupplierId, kShard, 1, 3}}, kComposerDx + 150,
                                 kComposerDz + 120, why))
        << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    // The composer stands between the camera and the player, left of it: its body, above the chat
    // window, first.
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kOptionComposer, -w / 6, kOptionItemRow, why, h / 20)) << why << "\n"
                                                                                                  << client.Stderr();
    // The page by its frame: the left end of the first run of 300 frame pixels in a row.
    int left = -1, top = -1;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked("demo-option-page");
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0, run = 0; x < shot.width; ++x) {
                run = kit::WindowShot::Near(shot.At(x, y), kPageFrame, 3) ? run + 1 : 0;
                if (run == 300) return left = x - 299, top = y, true;
            }
        return false;
    }, 10000)) << "no option item page\n" << client.Stderr();
    // The bags beside it: the potions and the town scroll every character starts with, and the shards.
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] { return (icons = game.Icons(w - 301, 0, 301, h)).size() == 5; }, 10000))
        << icons.size() << " items in the bags\n" << client.Stderr();

    // The first recipe row (control 4 at 8, 32), then compose (control 2 at 8, 308): the box asks.
    ASSERT_TRUE(game.Press(left + 28, top + 52));
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(game.Press(left + 48, top + 320));
    int okX = 0, okY = 0;
    ASSERT_TRUE(game.MessageBoxOk(before, okX, okY, 10000)) << "no confirmation box\n" << client.Stderr();
    game.SaveShot("demo-option-asked");
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x144D (623 bytes) option item (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo composed the option item"), std::string::npos) << demo.process.Stderr();
    // After the gauge the shards have left the bags and the blade lies there.
    EXPECT_TRUE(kit::Eventually([&] { return (icons = game.BagIcons()).size() == 3 && game.BagIcons(kBladeIcon).size() == 1; }, 20000))
        << icons.size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-option-made");
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_option_item_road
