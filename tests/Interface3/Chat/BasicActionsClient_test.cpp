// The real client in the game frame against the server double: D opens the basic actions window,
// whose action buttons each carry a caption of their own (no two alike), and whose stall
// button, under the pointer, shows a tip wider than a number; its Emotes tab shows the 23 emotes,
// each captioned too.
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "BasicAction_Move_1.ui" (240 x 260, centred): the actions in rows of three, 72 x 26, 76 apart
// from (8, 52), 30 down; "BasicAction_Move_2.ui": the emotes in rows of five, 44 x 26, 46 apart from
// (6, 50), its Emotes tab at (112, 24).
constexpr int kWindowW = 240, kWindowH = 260;
constexpr uint32_t kTipGround = 0x1A1F2A;  // the middle of the tool tip's nine-part frame

struct Cell {
    int x, y, w, h;
};

// A caption's strokes: the light pixels of a button's middle, as a mask.
std::vector<bool> Caption(const kit::WindowShot& shot, const Cell& c) {
    std::vector<bool> mask;
    for (int y = c.y + 4; y < c.y + c.h - 4; ++y)
        for (int x = c.x + 3; x < c.x + c.w - 3; ++x) {
            const uint32_t p = shot.At(x, y);
            mask.push_back(((p >> 16) & 0xFF) > 0xB0 && ((p >> 8) & 0xFF) > 0xB0);
        }
    return mask;
}

size_t Strokes(const std::vector<bool>& mask) {
    size_t n = 0;
    for (bool b : mask) n += b;
    return n;
}

class BasicActionsClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        x0 = (road.client.window.width - kWindowW) / 2;
        y0 = (road.client.window.height - kWindowH) / 2;
    }
    void TearDown() override {
        if (road.client.process.Pid() > 0) road.client.process.Kill();
    }
    // Every caption is drawn and differs from every other.
    void ExpectCaptionsOfTheirOwn(const std::vector<Cell>& cells, const char* what) {
        kit::WindowShot shot;
        ASSERT_TRUE(kit::LetATickPass(road.client) && kit::LetATickPass(road.client)) << road.client.Stderr();
        ASSERT_TRUE(shot.Read(road.client.x, road.client.window));
        shot.SaveIfAsked(what);
        std::vector<std::vector<bool>> captions;
        for (const Cell& c : cells) captions.push_back(Caption(shot, c));
        for (size_t i = 0; i < captions.size(); ++i) {
            EXPECT_GT(Strokes(captions[i]), 5u) << what << " " << i << " has no caption";
            for (size_t j = 0; j < i; ++j) EXPECT_NE(captions[i], captions[j]) << what << " " << j << " and " << i;
        }
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    int x0 = 0, y0 = 0;
};

TEST_F(BasicActionsClient, EveryActionAndEmoteHasItsCaptionAndTheStallItsTip) {
    kit::PressKeyAndWaitTaken(road.client, "d", "raw key DIK 0x20 down");
    // Action 7 (the next monster) is hidden under this service: its content switch is off.
    std::vector<Cell> actions;
    for (int k = 0; k < 13; ++k)
        if (k != 7) actions.push_back({x0 + 8 + 76 * (k % 3), y0 + 52 + 30 * (k / 3), 72, 26});
    ASSERT_NO_FATAL_FAILURE(ExpectCaptionsOfTheirOwn(actions, "actions"));

    // The stall (action 9) under the pointer: its tip above the pointer, wider than a number's.
    const Cell& stall = actions[8];
    const int px = stall.x + 36, py = stall.y + 13;
    ASSERT_TRUE(road.client.x.MovePointer(road.client.window.window, px, py));
    int widest = 0;
    const bool tip = kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        widest = 0;
        for (int y = std::max(0, py - 40); y < py; ++y)
            for (int x = std::max(0, px - 20), run = 0; x < std::min(shot.width, px + 320); ++x) {
                run = kit::WindowShot::Near(shot.At(x, y), kTipGround, 2) ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        if (widest > 80) shot.SaveIfAsked("actions-stall-tip");
        return widest > 80;
    }, 5000);
    EXPECT_TRUE(tip) << "the stall's tip is " << widest << " pixels wide\n" << road.client.Stderr();

    // The Emotes tab.
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, x0 + 112 + 50, y0 + 24 + 10, 1));
    std::vector<Cell> emotes;
    for (int k = 0; k < 23; ++k) emotes.push_back({x0 + 6 + 46 * (k % 5), y0 + 50 + 30 * (k / 5), 44, 26});
    ASSERT_NO_FATAL_FAILURE(ExpectCaptionsOfTheirOwn(emotes, "emotes"));
}

}  // namespace
