// The real client at the demo's stylist by clicks: Demo stands before the stylist (the town's second
// row), then the real client goes straight to the demo's gate. Right-clicked, the stylist's costume row
// opens the costume bank (window 547, at 20, 60: nine cells a row, 38 apart from 14, 30) with the
// stylist's five ribbons in its first cell; carried with Shift held onto the second cell they ask for a
// count, and 2 typed with Enter has the demo split the stack: three stay, two lie in the second cell.
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace demo_costume_bank_road {

constexpr uint32_t kStylist = 0x50005;
constexpr float kStylistDx = 680, kStylistDz = -300;  // from the start point
constexpr int kCostumeBankRow = 261;                  // the stylist's menu action
constexpr int kBankX = 20, kBankY = 60, kCellX = 14, kCellY = 30, kCellStep = 38;

TEST(DemoCostumeBankRoadClient, AShiftDropWithACountSplitsTheRibbonsInTheCostumeBank) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    // 200 nearer the camera than the stylist, who stands ahead behind the player's figure.
    ASSERT_TRUE(kit::BuyAndStand(demo, {}, kStylistDx, kStylistDz - 200, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;

    ASSERT_TRUE(client.process.WaitForStderr("frame 3 current", 20000)) << client.Stderr();
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kStylist, 0, kCostumeBankRow, why, 0))
        << why << "\n" << client.Stderr() << "\nthe demo:\n" << demo.process.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr(kit::WindowOpenTrace(547), 15000)) << client.Stderr();
    const int firstX = kBankX + kCellX, firstY = kBankY + kCellY;
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] { return (icons = game.Icons(firstX, firstY, 32, 32)).size() == 1; }, 10000))
        << "no ribbons in the first cell\n" << client.Stderr();
    game.SaveShot("demo-costume-bank");
    // The page tabs (I at 14, 264, the shown page; II at 80, 264; 60 x 24) read their captions: the
    // light strokes (blue above 0xA0) on the shown tab's gold face and on the other's.
    kit::WindowShot tabs;
    ASSERT_TRUE(tabs.Read(client.x, client.window));
    for (int tabX : {14, 80}) {
        int light = 0;
        for (int y = kBankY + 264; y < kBankY + 288; ++y)
            for (int x = kBankX + tabX; x < kBankX + tabX + 60; ++x)
                light += (tabs.At(x, y) & 0xFF) > 0xA0 && (tabs.At(x, y) >> 16 & 0xFF) > 0xC0;
        EXPECT_GT(light, 4) << "the tab at " << tabX << " shows no caption";
    }

    // Shift held from the press to the release: the count input opens over the bank.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "Shift_L", true));
    ASSERT_TRUE(game.Carry(firstX + 16, firstY + 16, firstX + kCellStep + 16, firstY + 16));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "Shift_L", false));
    ASSERT_TRUE(kit::Eventually([&] { return game.Icons(firstX + kCellStep, firstY, 32, 32).empty(); }, 2000));
    game.Type({"2", "Return"});
    ASSERT_TRUE(kit::DemoAnswered(demo, "costume stack split")) << demo.process.Stderr() << client.Stderr();
    EXPECT_NE(demo.process.Stderr().find("Demo split 2 of a stack from costume slot 0 onto 1 (3 left)"), std::string::npos)
        << demo.process.Stderr();
    // Both cells show a stack now.
    EXPECT_TRUE(kit::Eventually([&] { return game.Icons(firstX, firstY, kCellStep + 32, 32).size() == 2; }, 10000))
        << client.Stderr();
    game.SaveShot("demo-costume-bank-split");
    EXPECT_EQ(kit::DemoUnanswered(demo), "") << demo.process.Stderr();
    client.process.Kill();
}

}  // namespace demo_costume_bank_road
