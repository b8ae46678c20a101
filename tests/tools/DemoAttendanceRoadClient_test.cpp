// The attendance card in the demo world, by clicks: a new world's first entry stamps day 1 of the card
// (its item goes to the bank) and the client's own ask is answered without opening it; the mini map's
// button column shows the attendance button ("AT") over the chat window below it, and a click on it
// opens the card with its stamp.
#include "support/DemoClientRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace demo_attendance_road {

// The generated pictures (data/textures/bitmaps/interface4/ui/event_*): the card's ground and a stamp.
constexpr uint32_t kEventFrame = 0x342C46, kEventStamp = 0xDC2828;
constexpr int kTolerance = 3;

TEST(DemoAttendanceRoadClient, TheMiniMapsAttendanceButtonShowsOverTheChatAndOpensTheStampedCard) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    kit::DemoGameClient game;
    ASSERT_TRUE(game.Enter(demo, why)) << why;
    kit::ShownClient& client = game.client;
    ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", 20000)) << client.Stderr();
    ASSERT_TRUE(kit::DemoLogged(demo, "stamped day 1 of the attendance card", 20000)) << demo.process.Stderr();

    // The column's attendance button (24 x 24, the eleventh of the column under the mini map, its
    // caption at 22 from the right edge, 522 down) lies over the system chat's top right corner: its
    // caption is drawn there once the interface stands (the start windows opened over the column hid it).
    const int x = client.window.width - 22, y = 522;
    kit::WindowShot shot;
    int caption = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (caption = shot.CountLightIn(x - 12, y - 10, 24, 20)) > 12;
    }, 10000)) << caption << " light pixels where the attendance button's caption stands";
    shot.SaveIfAsked("demo-attendance-button");

    const size_t opened = client.process.CountInStderr(kit::WindowOpenTrace(561));
    client.x.MovePointer(client.window.window, x, y);
    ASSERT_TRUE(kit::LetATickPass(client));
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 1));
    ASSERT_TRUE(kit::Eventually([&] { return client.process.CountInStderr(kit::WindowOpenTrace(561)) > opened; }, 10000))
        << client.Stderr();
    // The card shows whole, today's stamp on it.
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.BoxOf(kEventFrame, kTolerance, left, top, right, bottom, count) &&
               right - left + 1 >= 300 && shot.CountIn(kEventStamp, kTolerance, left, top, right - left + 1, bottom - top + 1) > 20;
    }, 10000)) << "no stamped card: " << left << ", " << top << " to " << right << ", " << bottom;
    shot.SaveIfAsked("demo-attendance-card");
    EXPECT_EQ(kit::DemoUnanswered(demo), "");
    client.process.Kill();
}

}  // namespace demo_attendance_road
