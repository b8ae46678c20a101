// The real client in the game frame: nothing of a closed window stays drawn. The inventory's close
// button, hovered, shows its tip at the pointer; a click on it closes the window, and with the pointer
// left where it was, the corner shows again what it showed before the inventory opened (the tip stayed
// drawn there, a lone "X", until the mouse moved). The same for the buttons that close a window in the
// middle of the screen: the guild help's "X", the respawn window's "Revive" and a quest's "Close".
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/RoadFixture.h"
#include "support/SentRequests.h"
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

class ClosedWindowClient : public kit::GameFrameTest {};

TEST_F(ClosedWindowClient, TheTipOfAClosedWindowsButtonGoesWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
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
}

// The tip's body colour (the nine-part frame's fill), and the band of it above the text: the tip
// stands 38 high with its bottom at the pointer, its text 10 below its top, 2 in from its edge.
constexpr uint32_t kTipBody = 0x1A1F2A;
constexpr int kTipBandTop = 35, kTipBandWidth = 12, kTipBandHeight = 6;

class ClosedWindowTipClient : public kit::GameFrameTest {
protected:
    double TipBody(const kit::WindowShot& shot, int x, int y) const {
        return double(shot.CountIn(kTipBody, 6, x + 3, y - kTipBandTop, kTipBandWidth, kTipBandHeight)) /
               (kTipBandWidth * kTipBandHeight);
    }
    // The button at (x, y) of the open window `id` hovered until its tip shows, then clicked: the
    // window closes, and with the pointer left on the button's place no tip is drawn there.
    void ExpectTheTipGoesWithTheWindow(int id, int x, int y, const std::string& name) {
        const unsigned long window = client.window.window;
        // A move over the drawn window is what makes the button hovered.
        ASSERT_TRUE(client.x.MovePointer(window, x - 150, y + 150));
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        kit::WindowShot shot;
        ASSERT_TRUE(client.x.MovePointer(window, x, y));
        const bool shown =
            kit::Eventually([&] { return shot.Read(client.x, client.window) && TipBody(shot, x, y) > 0.9; }, 10000);
        shot.SaveIfAsked(name + "-tip");
        ASSERT_TRUE(shown) << "no tip over the button at " << x << ", " << y << "\n" << client.Stderr();
        const std::string closed = "window " + std::to_string(id) + " closed";
        const size_t closes = client.process.CountInStderr(closed);
        ASSERT_TRUE(client.x.Click(window, x, y, 1));
        ASSERT_TRUE(client.process.WaitForMoreInStderr(closed, closes, 10000)) << client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_TRUE(shot.Read(client.x, client.window));
        shot.SaveIfAsked(name + "-closed");
        EXPECT_LT(TipBody(shot, x, y), 0.1) << "the tip of the closed window's button is still drawn";
    }
};

// G without a guild opens the guild window on its help page (400 x 440, centred), its "X" 380 in.
TEST_F(ClosedWindowTipClient, TheGuildHelpsClose) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const size_t opens = client.process.CountInStderr("window 287 open");
    kit::PressKey(client, "g");
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 287 open", opens, 10000)) << client.Stderr();
    const int left = (client.window.width - 400) / 2, top = (client.window.height - 440) / 2;
    ExpectTheTipGoesWithTheWindow(287, left + 380 + 8, top + 2 + 8, "guild-help");
}

// The player's life at 0 opens the respawn window (202 x 110, centred 100 up and left), its
// "Revive" at (61, 82): the click sends the revive and closes the window.
TEST_F(ClosedWindowTipClient, TheRespawnWindowsRevive) {
    // A man of the first race: the sample model falls to the death state.
    road.scene.typeWord = 0x30180;
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const size_t opens = client.process.CountInStderr("window 85 open");
    ASSERT_TRUE(road.server.SendFrame(0x180D, kit::BodyOf(kit::LeBytes(5).At(0).U8(0).I32(613))));
    const auto life = kit::LeBytes(29).At(0).U32(50000).U8(0).U32(road.scene.typeWord)
                          .U32(uint32_t(road.scene.characterId)).I32(0).I32(500).I32(40).I32(100);
    ASSERT_TRUE(road.server.SendFrame(0x1806, kit::BodyOf(life)));
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 85 open", opens, 15000)) << client.Stderr();
    const int left = client.window.width / 2 - 100, top = client.window.height / 2 - 100;
    ExpectTheTipGoesWithTheWindow(85, left + 61 + 40, top + 82 + 11, "revive");
}

// Q opens the quest tracker (at the left edge, half its 320 above the middle) with the quest under
// way in red; a click on its row opens the quest's window (458, 320 x 420) at the tracker's right edge,
// its "Close" at (256, 394).
TEST_F(ClosedWindowTipClient, AQuestWindowsClose) {
    constexpr uint32_t kRed = 0xFF0000;  // a quest above the player's level
    road.scene.level = 1;
    road.scene.acceptedQuests = {2};
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const int top = client.window.height / 2 - 160;
    kit::PressKey(client, "q");
    int rowX = -1, rowY = -1;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        for (int y = top + 70; y < top + 290; ++y)
            for (int x = 0; x < 400; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), kRed, 6)) return rowX = x + 10, rowY = y + 3, true;
        return false;
    }, 10000)) << "no quest row\n" << client.Stderr();
    const size_t opens = client.process.CountInStderr("window 458 open");
    ASSERT_TRUE(client.x.Click(client.window.window, rowX, rowY, 1));
    ASSERT_TRUE(client.process.WaitForMoreInStderr("window 458 open", opens, 10000)) << client.Stderr();
    ExpectTheTipGoesWithTheWindow(458, 400 + 256 + 30, top + 394 + 10, "quest");
}

}  // namespace
