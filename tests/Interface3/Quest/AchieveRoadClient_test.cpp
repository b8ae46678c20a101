// The real client in the game frame against the server double: the map login restores an
// achievement whose kill objective is already at its target (hand-written 0xD113 and 0xD114), the
// client reports the objective again (0x1A28), the double's confirmation completes it, the reward
// pop-up (448) shows and claims it (0x1A27), and the claim answer lists it among the completed
// achievements of window 445, opened from the mini-map bar. Clicks are X events; what the windows
// show is read back from the screen.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr uint32_t kPopupFrame = 0x462C60;    // achieve_success_frame.qtx: 70 44 96
constexpr uint32_t kBarButton = 0x5AC83C;     // achieve_button.qtx: 90 200 60
constexpr uint32_t kTitleFrame = 0x184878;    // quest_frame.qtx: 24 72 120
constexpr uint32_t kRowMark = 0xC83C5A;       // achieve_row.qtx: 200 60 90

const kit::GameServerDouble::Frame* RoadFind(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

struct RoadBox {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
};

class AchieveRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        // 0xD113: one completed achievement (5001) in the 14,705-byte block.
        kit::LeBytes done(14705);
        done.At(0).U8(0).I32(1).At(5).U32(5001).U8(0).U32(1700000000);
        road.scene.achieveList = kit::BodyOf(done);
        // 0xD114: an empty entry, a skipped one, and 5002 with its kill at the target of three.
        kit::LeBytes under(1909);
        under.At(0).U8(0).I32(3);
        under.At(9).I32(-1);
        under.At(9 + 95).U32(5001).U8(1);
        under.At(9 + 190).U32(5002).U8(0).At(9 + 190 + 7).U16(3).U8(0).U16(0);
        road.scene.achieveProgress = kit::BodyOf(under);
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }
    kit::WindowShot Shot(const std::string& name) {
        kit::WindowShot shot;
        shot.Read(road.client.x, road.client.window);
        shot.SaveIfAsked(name);
        return shot;
    }
    bool Box(uint32_t colour, RoadBox& box, int minWidth, int timeoutMs, const std::string& name) {
        return kit::Eventually([&] {
            return Shot(name).BoxOf(colour, 3, box.left, box.top, box.right, box.bottom, box.count) &&
                   box.Width() >= minWidth;
        }, timeoutMs);
    }
    // As a person clicks: the pointer rests on the spot first.
    bool Click(int x, int y) {
        if (!road.client.x.MovePointer(road.client.window.window, x, y)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return road.client.x.Click(road.client.window.window, x, y, 1);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
};

TEST_F(AchieveRoad, ARestoredKillIsReportedClaimedAndListedAsCompleted) {
    // The restored objective is reported again: {i32 5002, byte 0}.
    ASSERT_TRUE(road.WaitForRequest(0x1A28, 5000)) << road.client.Stderr();
    EXPECT_EQ(RoadFind(road.server.Received(), 0x1A28)->body, (std::vector<uint8_t>{0x8A, 0x13, 0x00, 0x00, 0x00}));
    road.server.ClearReceived();

    // The confirmation completes the achievement: pop-up 448 shows and claims it.
    ASSERT_TRUE(road.server.SendFrame(0x1A28, {0x00, 0x8A, 0x13, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(road.WaitForRequest(0x1A27, 5000)) << road.client.Stderr();
    const std::vector<uint8_t> claim = kit::BodyOf(
        kit::LeBytes().U32(5002).U32(0).U32(1).U32(2).I32(-1).I32(-1).I32(-1).U32(0));
    EXPECT_EQ(RoadFind(road.server.Received(), 0x1A27)->body, claim);
    RoadBox popup;
    ASSERT_TRUE(Box(kPopupFrame, popup, 260, 5000, "achieve-448")) << road.client.Stderr();
    EXPECT_LT(popup.Width(), 300);
    EXPECT_GT(popup.count, 20000);

    // The claim answer; OK closes the pop-up.
    ASSERT_TRUE(road.server.SendFrame(0x1A27, kit::BodyOf(kit::LeBytes().U8(0).U32(5002).U32(1700000100))));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(Click(popup.left + 140, popup.top + 142));
    EXPECT_TRUE(kit::Eventually([&] { return Shot("achieve-448-closed").CountIn(kPopupFrame, 3, popup.left, popup.top, 280, 160) < 100; }, 3000));

    // The mini-map bar's achievement button opens window 445; its completed category lists 5001
    // and 5002: two row marks, the third row empty.
    RoadBox button;
    ASSERT_TRUE(Box(kBarButton, button, 20, 5000, "achieve-bar")) << road.client.Stderr();
    ASSERT_TRUE(Click((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    RoadBox window;
    ASSERT_TRUE(Box(kTitleFrame, window, 470, 5000, "achieve-445")) << road.client.Stderr();
    ASSERT_TRUE(Click(window.left + 264 + 25, window.top + 24 + 10));
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot = Shot("achieve-445-completed");
        return shot.CountIn(kRowMark, 3, window.left + 4, window.top + 107, 472, 3) > 1000 &&
               shot.CountIn(kRowMark, 3, window.left + 4, window.top + 171, 472, 3) > 1000 &&
               shot.CountIn(kRowMark, 3, window.left + 4, window.top + 235, 472, 3) == 0;
    }, 4000)) << road.client.Stderr();
    // A row whose achievement gives an item shows a reward chest beside it (at 370, 54 + 64 r), not a
    // flat yellow square: its wood and gold, and nothing of the old mark's yellow.
    kit::WindowShot rows = Shot("achieve-445-rewards");
    int chests = 0, flat = 0;
    for (int r = 0; r < 2; ++r) {
        chests += rows.CountIn(0x965F28, 6, window.left + 370, window.top + 54 + 64 * r, 16, 16) > 20;
        flat += rows.CountIn(0xE6C828, 3, window.left + 370, window.top + 54 + 64 * r, 16, 16) > 100;
    }
    EXPECT_GE(chests, 1) << road.client.Stderr();
    EXPECT_EQ(flat, 0);
}

}  // namespace
