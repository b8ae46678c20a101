// The real client lowering an item's rank in the demo world by clicks: Demo bought the merchant's
// enchanted blade (rank 5) beforehand as a client's bytes and walked up to the lowerer, then the real
// client goes straight to the demo's gate. Right-clicked, the lowerer's menu row opens window 40 on
// its stat panel beside the bags; its Rank button shows the rank panel, the blade carried onto the
// rank 4 cell and OK have the demo lower it one rank for 400; once the gauge ran out the blade is
// back in the bags and their purse shows the price paid.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo_rank_lowering_road {

constexpr uint32_t kEnchantedBlade = 2622443;
const kit::IconPicture kBladeIcon("icon_blade_enchanted.qtx");
constexpr uint32_t kLowerer = 0x50018;
constexpr float kLowererDx = 1430, kLowererDz = -300;  // from the start point
constexpr int kLoweringRow = 39;                       // window 40's menu action
constexpr uint32_t kStatFrame = 0x482860;              // the stat panel's frame picture

TEST(DemoRankLoweringRoadClient, TheLowerersRankPanelTakesTheBladeCarriedOntoItsCellOneRankDown) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::BuyAndStandBefore(demo, {kEnchantedBlade}, kLowererDx, kLowererDz, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    // The lowerer stands between the camera and the player: its feet, below the middle, first.
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kLowerer, 0, kLoweringRow, why, h * 3 / 10)) << why << "\n" << client.Stderr();
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.BoxOf(kStatFrame, 3, left, top, right, bottom, count) &&
               right - left + 1 >= 290;
    }, 15000)) << "no stat panel\n" << client.Stderr();
    // The potions and the town scroll every character starts with, then the blade.
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        icons = game.BagIcons();
        return icons.size() == 3;
    }, 10000)) << icons.size() << " items in the bags\n" << client.Stderr();
    game.SaveShot("demo-rank-lowering-stat");

    // Rank (10, 302) swaps the stat panel for the rank panel in the same place: the stat frame goes.
    ASSERT_TRUE(game.Press(left + 10 + 50, top + 302 + 12));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && shot.CountIn(kStatFrame, 3, left, top, 300, 340) < 300 * 340 / 10;
    }, 10000)) << "no rank panel\n" << client.Stderr();

    // The rank cells go from 9 down, three a row: rank 4 is the second row's last (218, 114).
    const int cellX = left + 218, cellY = top + 114;
    ASSERT_TRUE(game.Carry(icons[2].first, icons[2].second, cellX + 18, cellY + 18));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kBladeIcon.ShowsIn(shot, cellX, cellY, 36, 36);
    }, 15000)) << "the blade is not on the cell\n" << client.Stderr();
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    before.SaveIfAsked("demo-rank-lowering-cell");

    // OK (120, 302) sends the lowering; the gauge's end applies the demo's answer.
    ASSERT_TRUE(game.Press(left + 120 + 40, top + 302 + 12));
    ASSERT_TRUE(kit::DemoAnswered(demo, "lowering")) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("'s rank lowering of item "), std::string::npos) << demo.process.Stderr();
    EXPECT_NE(demo.process.Stderr().find(" to 4 for 400: lowered"), std::string::npos) << demo.process.Stderr();
    // Applied, the blade leaves the cell and the purse in the bags' money row shows 400 less (one
    // digit of 9,900 changes).
    size_t changed = 0;
    bool onCell = true;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked("demo-rank-lowering-applied");
        changed = kit::ChangedIn(shot, before, w - 300, h / 2 + 180, 200, 40);
        onCell = kBladeIcon.ShowsIn(shot, cellX, cellY, 36, 36);
        return changed >= 8 && !onCell;
    }, 15000)) << changed << " purse pixels changed, the blade " << (onCell ? "still" : "not") << " on the cell\n" << client.Stderr();
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_rank_lowering_road
