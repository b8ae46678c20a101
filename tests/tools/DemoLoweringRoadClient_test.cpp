// The real client lowering an item's equip level in the demo world by clicks: Demo bought the
// merchant's veteran blade (it needs level 10) beforehand as a client's bytes and walked up to the
// level lowerer, then the real client goes straight to the demo's gate. Right-clicked, the level
// lowerer's menu row opens the equip-level window (Enchant.ui, 240 x 200, centred) beside the bags;
// each cell captioned with the levels it takes off; the blade carried onto its third cell (three
// levels down) and OK ask in a dialog, whose OK confirms,
// and after the window's gauge the demo's answer is applied: the blade is at level 7 and the purse
// shown in the bags is 450 lighter.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace demo_lowering_road {

constexpr uint32_t kVeteranBlade = 2622442;
const kit::IconPicture kBladeIcon("icon_blade_veteran.qtx");
constexpr uint32_t kLevelLowerer = 0x50022;
constexpr float kLevelLowererDx = 1130, kLevelLowererDz = -300;  // from the start point
constexpr int kLevelDownRow = 16;                                   // the equip-level window's menu action

TEST(DemoLoweringRoadClient, TheLevelLowerersWindowTakesTheBladeCarriedOntoItsCellThreeLevelsDown) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    ASSERT_TRUE(kit::BuyAndStandBefore(demo, {kVeteranBlade}, kLevelLowererDx, kLevelLowererDz, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    const int w = client.window.width, h = client.window.height;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    // The level lowerer stands between the camera and the player: its feet, below the middle, are
    // looked for first. Its row opens the window in the middle and the bags at the right edge.
    const bool clicked = kit::ClickNpcMenuAction(client, kLevelLowerer, 0, kLevelDownRow, why, h * 3 / 10);
    if (!clicked) game.SaveShot("demo-lowering-not-found");
    ASSERT_TRUE(clicked) << why << "\n" << client.Stderr();
    const int left = w / 2 - 120, top = h / 2 - 100;
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        icons = game.BagIcons(kBladeIcon);
        return icons.size() == 1 && game.BagIcons().size() == 3;
    }, 10000)) << icons.size() << " blades in the bags\n" << client.Stderr();
    game.SaveShot("demo-lowering-window");
    // Each cell says how many levels it takes off ("1 level", "2 levels", "3 levels" over the cells at
    // 26, 96 and 166), and two lines under the prices say where the item goes.
    {
        kit::WindowShot window;
        ASSERT_TRUE(window.Read(client.x, client.window));
        for (int c = 0; c < 3; ++c) EXPECT_GT(window.CountLightIn(left + 9 + 70 * c, top + 32, 70, 14), 5) << "cell " << c;
        for (int line = 0; line < 2; ++line) EXPECT_GT(window.CountLightIn(left + 8, top + 120 + 16 * line, 224, 14), 60) << line;
    }

    // The potions and the town scroll every character starts with, then the blade: onto the third cell.
    const int cellX = left + 166, cellY = top + 50;
    ASSERT_TRUE(game.Carry(icons[0].first, icons[0].second, cellX + 18, cellY + 18));
    ASSERT_TRUE(kit::Eventually([&] { return game.Shows(kBladeIcon, cellX, cellY, 36, 36); }, 15000)) << "the blade is not on the cell\n" << client.Stderr();
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    before.SaveIfAsked("demo-lowering-cell");

    // OK asks in a dialog that opens at the pointer (its own OK 91, 81 from there), which confirms;
    // the demo answers the request, and the gauge's end applies it.
    const int okX = left + 60 + 40, okY = top + 166 + 12;
    ASSERT_TRUE(game.Press(okX, okY));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && kit::ChangedIn(shot, before, okX + 10, okY + 45, 170, 20) > 170 * 20 / 2;
    }, 15000)) << "no dialog\n" << client.Stderr();
    game.SaveShot("demo-lowering-asked");
    ASSERT_TRUE(game.Press(okX + 91, okY + 81));
    ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("game 0x1403 (20 bytes) enchant lowering (") != std::string::npos; },
                                20000)) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo lowered item"), std::string::npos) << demo.process.Stderr();
    EXPECT_NE(demo.process.Stderr().find("to level 7 for 450"), std::string::npos) << demo.process.Stderr();
    // The purse shown in the bags' money row changed once the answer was applied.
    size_t changed = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked("demo-lowering-applied");
        changed = kit::ChangedIn(shot, before, w - 300, h / 2 + 180, 200, 40);
        return changed >= 20;
    }, 12000)) << changed << "\n" << client.Stderr();
    EXPECT_EQ(demo.process.Stderr().find(") not answered"), std::string::npos) << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_lowering_road
