// The real client in the game frame against the server double: a second player of a guild appears,
// his "<guild>" line and his name stand above him (read back from the screen) and his guild's mark
// is asked for once; his chat line shows a speech bubble that is gone 8 s later; a remaining-time
// notice of 2 s opens the count-down and then moves the player to his return portal, telling the
// server with a move request written out here byte by byte.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kHumanMale = 0x30180, kOtherId = 9002;
constexpr int32_t kOtherGuild = 700;
// The guild line of a neutral guild is drawn in 0xFF00FF00; the bitmap font's pattern darkens it to
// a strong green no grass or model of the sample world has.
bool GuildGreen(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return g >= 140 && r <= 40 && b <= 40;
}

struct GreenBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

GreenBox FindGreen(const kit::WindowShot& shot) {
    GreenBox box;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (GuildGreen(shot.At(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}
constexpr uint32_t kBubble = 0xFAFAF0;       // notice_bubble.qtx: 250 250 240
constexpr int32_t kReturnPortal = 1;         // PORTAL_H01 at (1000, 0, 1000)

std::vector<uint8_t> NoticeBytes(const kit::LeBytes& b) {
    const std::string& s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A human man's client in the game frame with its interface open, against the server double.
class NoticeRoadClient : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kHumanMale;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    kit::TempDataRoot root;
    kit::GameRoad road;
};

TEST_F(NoticeRoadClient, AGuildPlayersLabelsBubbleAndTheCountDownsReturn) {
    kit::ShownClient& client = road.client;
    auto shot = [&](const char* name) {
        kit::WindowShot s;
        s.Read(client.x, client.window);
        s.SaveIfAsked(name);
        return s;
    };
    // The screen once the entry's fade is over: two shots a moment apart alike but for a few pixels
    // (a blinking button or a moving cloud may differ on a slow machine).
    kit::WindowShot before, previous;
    ASSERT_TRUE(kit::Eventually([&] {
        previous = before;
        if (!before.Read(client.x, client.window) || previous.rgb.size() != before.rgb.size()) return false;
        size_t differ = 0;
        for (size_t i = 0; i < before.rgb.size(); ++i) differ += previous.rgb[i] != before.rgb[i];
        return differ < before.rgb.size() / 500;
    }, 20000));
    const int greenBefore = FindGreen(before).count;
    road.server.ClearReceived();

    // The second player, of guild 700 "Helpers", a little in front of the camera.
    kit::PlayerAppearBytes other;
    other.type = kHumanMale;
    other.id = kOtherId;
    other.x = road.scene.x + 150.0f;
    other.y = road.scene.y;
    other.z = road.scene.z;
    other.name = "Helper";
    other.guildId = kOtherGuild;
    other.guildName = "Helpers";
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));

    // His guild line is drawn in the neutral guild's green, with his name above the block's bottom.
    kit::WindowShot labelled;
    GreenBox green;
    ASSERT_TRUE(kit::Eventually([&] {
        labelled = shot("notice-labels");
        green = FindGreen(labelled);
        return green.count > greenBefore + 20;
    }, 8000)) << client.Stderr();
    const int left = green.left, top = green.top, right = green.right, bottom = green.bottom;
    // "<Helpers>" is some 50 px wide and one line high; the name line stands just above it.
    EXPECT_GE(right - left, 30);
    EXPECT_LE(bottom - top, 24);
    int whiteAbove = 0;
    for (int y = std::max(0, top - 22); y < top; ++y)
        for (int x = left - 10; x <= right + 10; ++x)
            if (x >= 0 && x < labelled.width && kit::WindowShot::Near(labelled.At(x, y), 0xFFFFFF, 30)) ++whiteAbove;
    EXPECT_GT(whiteAbove, 10) << "no name above the guild line";

    // The mark of his guild was asked for, once, though the line is drawn every frame.
    const std::vector<uint8_t> markId = NoticeBytes(kit::LeBytes().I32(kOtherGuild));
    auto marksAsked = [&] {
        int n = 0;
        for (const auto& frame : road.server.Received()) n += frame.opcode == 0x1C16 && frame.body == markId;
        return n;
    };
    ASSERT_TRUE(kit::Eventually([&] { return marksAsked() > 0; }, 4000));
    // The frames of ten more ticks ask for no second mark.
    ASSERT_TRUE(kit::LetTicksPass(road.client, 10)) << road.client.Stderr();
    EXPECT_EQ(marksAsked(), 1);

    // His chat line: a bubble over him, gone 8 s later.
    const int bubbleBefore = shot("notice-no-bubble").CountIn(kBubble, 6, 0, 0, labelled.width, labelled.height);
    const uint8_t kinds[3] = {0, 0, 0};
    ASSERT_TRUE(road.server.SendFrame(0x1F03, kit::ChatLineAnswer(kOtherId, "Helper", 0, "Hello there", kinds, {})));
    const auto spoke = std::chrono::steady_clock::now();
    auto bubblePixels = [&] {
        kit::WindowShot s = shot("notice-bubble");
        return s.CountIn(kBubble, 6, 0, 0, s.width, s.height);
    };
    ASSERT_TRUE(kit::Eventually([&] { return bubblePixels() > bubbleBefore + 200; }, 4000)) << client.Stderr();
    // Watched until it goes: still there a few seconds on, gone once 8 s have passed.
    ASSERT_TRUE(kit::Eventually([&] { return bubblePixels() <= bubbleBefore + 20; }, 20000));
    const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - spoke).count();
    // The client counts its frames' steps, which a loaded machine may run late and then catch up.
    EXPECT_GE(shown, 5.0);

    // The return point, then a count-down of 2 s: nothing moves before it ends; then the move.
    ASSERT_TRUE(road.server.SendFrame(0x180D, NoticeBytes(kit::LeBytes().U8(0).I32(kReturnPortal))));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    road.server.ClearReceived();
    const kit::WindowShot quiet = shot("notice-before-count");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(road.server.SendFrame(0x212F, {2}));
    // The count-down dialog opens over the middle of the screen, and nothing has moved yet.
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot s = shot("notice-count");
        return s.ChangedCells(quiet, 8).size() > 20;
    }, 1500));
    for (const auto& frame : road.server.Received()) EXPECT_NE(frame.opcode, 0x8002) << "moved before the end";
    ASSERT_TRUE(road.WaitForRequest(0x8002, 6000)) << client.Stderr();
    // Its 2 s are the clock's, however unevenly a busy machine runs the frames.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.99);
    std::vector<uint8_t> move;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x8002) move = frame.body;
    // x, y, z of the portal put on the ground (the sample terrain lies at 3910.8872 there: float
    // bits 0x45746E32), kind 43, the return portal twice.
    const std::vector<uint8_t> expected = NoticeBytes(
        kit::LeBytes().F32(1000.0f).U32(0x45746E32).F32(1000.0f).U8(43).I32(kReturnPortal).I32(kReturnPortal));
    ASSERT_EQ(move.size(), 21u);
    EXPECT_EQ(move, expected);
    client.process.Kill();
}

// A chat line of one word wider than a line of its two-line bubble is cut with dots to the bubble's
// width, where the letters past the bubble's edge were lost unseen.
TEST_F(NoticeRoadClient, AWordWiderThanItsBubbleEndsWithDots) {
    kit::ShownClient& client = road.client;
    kit::PlayerAppearBytes other;
    other.type = kHumanMale;
    other.id = kOtherId;
    other.x = road.scene.x + 150.0f;
    other.y = road.scene.y;
    other.z = road.scene.z;
    other.name = "Helper";
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    kit::WindowShot quiet;
    ASSERT_TRUE(kit::Eventually([&] {
        const kit::WindowShot previous = quiet;
        if (!quiet.Read(client.x, client.window) || previous.rgb.size() != quiet.rgb.size()) return false;
        size_t differ = 0;
        for (size_t i = 0; i < quiet.rgb.size(); ++i) differ += previous.rgb[i] != quiet.rgb[i];
        return differ < quiet.rgb.size() / 500;
    }, 20000));
    quiet.SaveIfAsked("bubble-quiet");

    const uint8_t kinds[3] = {0, 0, 0};
    const std::string line(100, 'b');
    ASSERT_TRUE(road.server.SendFrame(0x1F03, kit::ChatLineAnswer(kOtherId, "Helper", 0, line.c_str(), kinds, {})));
    kit::WindowShot said;
    GreenBox bubble;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!said.Read(client.x, client.window)) return false;
        bubble = {};
        for (int y = 0; y < said.height; ++y)
            for (int x = 0; x < said.width; ++x)
                if (kit::WindowShot::Near(said.At(x, y), kBubble, 6) && !kit::WindowShot::Near(quiet.At(x, y), kBubble, 6)) {
                    bubble.left = std::min(bubble.left, x);
                    bubble.right = std::max(bubble.right, x);
                    bubble.top = std::min(bubble.top, y);
                    bubble.bottom = std::max(bubble.bottom, y);
                    ++bubble.count;
                }
        return bubble.count > 2000;
    }, 8000)) << client.Stderr();
    said.SaveIfAsked("bubble-said");
    // The bubble clips what overflows it: the line's end is two dots, a low ink at the text's right
    // end, where a silently lost end left a letter's full height cut at the bubble's edge.
    int right = -1;
    auto ink = [&](int x, int y) { return !kit::WindowShot::Near(said.At(x, y), kBubble, 40); };
    for (int y = bubble.top + 3; y <= bubble.bottom - 3; ++y)
        for (int x = bubble.left + 3; x <= bubble.right - 3; ++x)
            if (ink(x, y)) right = std::max(right, x);
    ASSERT_GE(right, 0) << "no text in the bubble";
    int low = 1 << 30, high = -1;
    for (int y = bubble.top + 3; y <= bubble.bottom - 3; ++y)
        for (int x = right - 1; x <= right; ++x)
            if (ink(x, y)) low = std::min(low, y), high = std::max(high, y);
    // Two dots stand at most 5 pixels tall with the font's smoothing over the drawn bubble; a letter 8.
    EXPECT_LE(high - low, 5) << "the line's end is a letter, not dots";
    client.process.Kill();
}

}  // namespace
