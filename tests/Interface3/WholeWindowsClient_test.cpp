// The real client in the game frame against the server double, windows looked at as a person
// looks at them: what each draws is read back from the screen.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace whole_windows {

constexpr uint32_t kTrack = 0x10131A;     // the scroll track's sunken inside (skin vtrack)
constexpr uint32_t kThumbLit = 0x4E5A64;  // the thumb's lit half (skin vpart)
constexpr uint32_t kArrow = 0xF0E0B0;     // an arrow button's triangle

// The longest run of colour down column x between y0 and y1, and where it starts.
int LongestRun(const kit::WindowShot& shot, uint32_t colour, int x, int y0, int y1, int& start) {
    int best = 0, run = 0;
    for (int y = y0; y < y1; ++y) {
        run = kit::WindowShot::Near(shot.At(x, y), colour, 2) ? run + 1 : 0;
        if (run > best) best = run, start = y - run + 1;
    }
    return best;
}

class WholeWindowsClient : public kit::GameFrameTest {
protected:
    void SetUp() override {
        kit::GameFrameTest::SetUp();
        if (!IsSkipped()) ASSERT_NO_FATAL_FAILURE(EnterGame());
    }
};

// The chat's scroll bar, which had none of its parts, is drawn beside the lines and scrolls them:
// forty lines leave the thumb at the bottom of its track, the track's sunken column above it; each
// click on the up arrow over the track moves the thumb up and shows earlier lines.
TEST_F(WholeWindowsClient, TheChatsScrollBarIsDrawnAndItsArrowShowsEarlierLines) {
    const int H = client.window.height;
    const uint8_t none[3] = {0, 0, 0};
    for (int k = 1; k <= 40; ++k)
        ASSERT_TRUE(road.server.SendFrame(0x1F03, kit::ChatLineAnswer(7, "Bob", 0, "Line " + std::to_string(k), none, {})));
    ASSERT_TRUE(client.process.WaitForStderr(": Bob : Line 40", 10000)) << client.Stderr();
    // The main chat window stands at the bottom left, its bar in the first 40 columns (barX the track's
    // first sunken column, one in from the bar's edge).
    int barX = -1, trackTop = 0, trackLength = 0;
    kit::WindowShot before;
    ASSERT_TRUE(kit::Eventually([&] {
        before = Shot("chat-bar-bottom");
        for (int x = 0; x < 40 && barX < 0; ++x) {
            int start = 0;
            if (LongestRun(before, kTrack, x, H - 300, H - 20, start) >= 60) barX = x, trackTop = start;
        }
        if (barX >= 0) trackLength = LongestRun(before, kTrack, barX, H - 300, H - 20, trackTop);
        return barX >= 0;
    }, 10000)) << "no track beside the chat's lines\n" << client.Stderr();
    // The thumb lies under the track's free part, at its bottom.
    EXPECT_GT(before.CountIn(kThumbLit, 2, barX - 6, trackTop + trackLength, 12, 60), 20);
    // The frame's top and bottom edges are whole bands: tiles of the frame's centre width with edge
    // pictures half as wide left the scene showing through every other 8 pixels of them. The menu bar
    // under the chat (its last 40 rows) is left out: its buttons' signs repeat at their own pitch.
    for (int y = H - 300; y < H - 40; ++y) {
        int alternating = 0;
        for (int x = 44; x < 330; ++x)
            alternating += !kit::WindowShot::Near(before.At(x, y), before.At(x + 8, y), 8) &&
                           kit::WindowShot::Near(before.At(x, y), before.At(x + 16, y), 8);
        EXPECT_LT(alternating, 286 * 3 / 10) << "row " << y << " of the chat alternates every 8 pixels";
    }
    const int textX = barX + 10, textW = 200, textY = trackTop - 14, textH = trackLength + 40;

    // The up arrow stands right above the track (the key help button above it carries a symbol of
    // the same light colour): its light triangle, the first met going up from the track, clicked near
    // its top. Five clicks, five lines back.
    int arrowY = -1;
    for (int y = trackTop - 1; y >= H - 300 && arrowY < 0; --y)
        if (kit::WindowShot::Near(before.At(barX + 5, y), kArrow, 2)) arrowY = y;
    ASSERT_GE(arrowY, 0) << "no up arrow above the track";
    while (arrowY - 1 >= H - 300 && kit::WindowShot::Near(before.At(barX + 5, arrowY - 1), kArrow, 2)) --arrowY;
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(Click(barX + 5, arrowY + 2));
        ASSERT_TRUE(kit::LetATickPass(client));
    }
    int afterTop = 0, afterLength = 0;
    kit::WindowShot after;
    EXPECT_TRUE(kit::Eventually([&] {
        after = Shot("chat-bar-up");
        afterLength = LongestRun(after, kTrack, barX, H - 300, H - 20, afterTop);
        return afterLength < trackLength;
    }, 5000)) << "the thumb did not move up\n" << client.Stderr();
    // The track shows under the moved thumb, and the lines are others.
    int below = 0;
    for (int y = trackTop + trackLength; y < trackTop + trackLength + 60; ++y)
        below += kit::WindowShot::Near(after.At(barX, y), kTrack, 2);
    EXPECT_GT(below, 0);
    EXPECT_GT(kit::ChangedIn(after, before, textX, textY, textW, textH), 50) << client.Stderr();
}

// The character mini status draws the player's own portrait at its corner (the frame at 4, 47, 36
// square): the sample man's first face (its skin 236 200 170 under the dark backdrop 38 44 60) and
// his first hair style (black, 30 25 20) over it, where an empty rim stood before.
TEST_F(WholeWindowsClient, TheMiniStatusShowsThePlayersFaceAndHair) {
    constexpr uint32_t kSkin = 0xECC8AA, kBackdrop = 0x262C3C, kHair = 0x1E1914;
    kit::WindowShot shot;
    int skin = 0, backdrop = 0, hair = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        shot = Shot("mini-status-portrait");
        skin = shot.CountIn(kSkin, 4, 4, 47, 36, 36);
        backdrop = shot.CountIn(kBackdrop, 4, 4, 47, 36, 36);
        hair = shot.CountIn(kHair, 4, 4, 47, 36, 36);
        return skin > 150 && backdrop > 200 && hair > 20;
    }, 10000)) << skin << " skin, " << backdrop << " backdrop, " << hair << " hair pixels\n" << road.client.Stderr();
}

}  // namespace whole_windows

namespace assassin_points {

// The assassin mode a server turns on for a Dan (type 0x30898): the client
// opens the kill points window (375, at 0, 102; 240 x 160), which draws its ground and its title bar
// only while the mode stands.
class AssassinPointsClient : public kit::GameFrameTest {};

TEST_F(AssassinPointsClient, TheModesNoticeOpensTheKillPointsWindowDrawnWhole) {
    road.scene.typeWord = 0x30898;
    ASSERT_NO_FATAL_FAILURE(EnterGame("setvariable DeveloperContentSwitches 198\n"));
    kit::WindowShot before;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    const size_t opened = client.process.CountInStderr(kit::WindowOpenTrace(375));
    kit::LeBytes flags;
    flags.U32(road.scene.typeWord).U32(uint32_t(road.scene.characterId)).U8(0x01);
    const std::string bytes = flags.Str();
    ASSERT_TRUE(road.server.SendFrame(0x180F, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(375), opened, 10000)) << client.Stderr();
    kit::WindowShot shot;
    int changed = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        changed = int(kit::ChangedIn(shot, before, 0, 102, 240, 160));
        return changed > 240 * 160 * 3 / 4;
    }, 10000)) << changed << " pixels changed\n" << client.Stderr();
    shot.SaveIfAsked("assassin-points");
}

}  // namespace assassin_points
