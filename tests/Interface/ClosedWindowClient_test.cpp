// The real client in the game frame: nothing of a closed window stays drawn. The inventory's close
// button, hovered, shows its tip at the pointer; a click on it closes the window, and with the pointer
// left where it was, the corner shows again what it showed before the inventory opened (the tip stayed
// drawn there, a lone "X", until the mouse moved).
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The share of pixels of the rectangle that differ (beyond the tolerance) between two shots.
double Differing(const kit::WindowShot& a, const kit::WindowShot& b, int x, int y, int w, int h) {
    int differ = 0, all = 0;
    for (int py = std::max(0, y); py < std::min(a.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(a.width, x + w); ++px, ++all)
            differ += !kit::WindowShot::Near(a.At(px, py), b.At(px, py), 24);
    return all ? double(differ) / all : 0.0;
}

TEST(ClosedWindowClient, TheTipOfAClosedWindowsButtonGoesWithTheWindow) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const unsigned long window = client.window.window;
    const int W = client.window.width;
    // The inventory's close button: the window stands at the right edge, its "X" 15 px in, 131 down.
    const int closeX = W - 15, closeY = 131;
    // The tip box opens just above the pointer, between the mini map's buttons and the window's top.
    const int tipX = W - 24, tipY = 92, tipW = 24, tipH = 26;
    ASSERT_TRUE(client.x.MovePointer(window, closeX, closeY));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot before, shot;
    ASSERT_TRUE(before.Read(client.x, client.window));

    const size_t opens = client.process.CountInStderr("window 1 open");
    kit::PressKey(client, "i");
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 1 open", opens, 10000)) << client.Stderr();
    // Hovered, the button shows its tip above the window's frame.
    // A move over the drawn window is what makes the button hovered; the tip shows a moment later.
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.MovePointer(window, closeX - 200, closeY + 200));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(client.x.MovePointer(window, closeX, closeY));
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && Differing(before, shot, tipX, tipY, tipW, tipH) > 0.2;
    }, 10000)) << client.Stderr();

    const size_t closes = client.process.CountInStderr("window 1 closed");
    ASSERT_TRUE(client.x.Click(window, closeX, closeY, 1));
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 1 closed", closes, 10000)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(shot.Read(client.x, client.window));
    shot.SaveIfAsked("closed-window-corner");
    EXPECT_LT(Differing(before, shot, tipX, tipY, tipW, tipH), 0.02)
        << "something of the closed inventory is still drawn at its close button";
    client.process.Kill();
}

}  // namespace
