// The real client in the game frame against the server double: the dungeon keeper's entrance row
// sends 0x2501; the double's info, enter and stage answers bring the enter (0x2505), stage (0x2506)
// and map-loaded (0x2513) requests, each as the bytes below; the dungeon map (teal floor, tile (6, 5))
// then fills the screen; after the stage info, a stage start (0x250D type 1) shows the stage-start
// picture centred a quarter down the screen. An entry that waits for the player's confirmation opens
// the enter window, whose Enter button sends the enter request.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr uint32_t kKeeper = 0x50014;      // job 46: the party dungeon entrance row (data/tables/NPC.tsv)
constexpr int kEntranceRow = 138;
constexpr uint32_t kPlayerType = 0x30180;  // the sample human male
constexpr uint32_t kRoadDungeonId = 0x0A0B0C0D;
constexpr uint32_t kMapId = 64;  // the first row of data/tables/indunmap.tsv: "edungeon01"
// The stage-start picture (data/textures/bitmaps/interface4/Enchant/EDungeon_StageStart.qtx.solid).
constexpr int kPictureWidth = 256, kPictureHeight = 64;

// The dungeon floor's teal, however lit: green and blue well above red.
bool IndunTeal(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return g > r + 50 && b > r + 40;
}
// The stage-start picture's magenta, even while it fades over the floor.
bool IndunMagenta(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r > g + 60 && b > g + 30;
}

class IndunRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        road.scene.typeWord = kPlayerType;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    const kit::GameServerDouble::Frame* Find(uint16_t opcode) {
        frames = road.server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == opcode) return &frame;
        return nullptr;
    }
    bool Asked(uint16_t opcode, int timeoutMs) {
        return kit::Eventually([&] { return Find(opcode) != nullptr; }, timeoutMs);
    }
    void MoveAndClick(int x, int y, int button) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        road.client.x.Click(road.client.window.window, x, y, button);
    }
    // Share of the rectangle's pixels that pass the test.
    double Share(const std::function<bool(uint32_t)>& test, int x, int y, int w, int h, const char* shotName) {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return 0.0;
        shot.SaveIfAsked(shotName);
        int hits = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) hits += test(shot.At(col, row)) ? 1 : 0;
        return double(hits) / double(w * h);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::vector<kit::GameServerDouble::Frame> frames;
};

TEST_F(IndunRoad, TheEntranceRowLeadsIntoTheDungeonMapAndTheStageStartShowsItsPicture) {
    const int w = road.client.window.width, h = road.client.window.height;
    EXPECT_LT(Share(IndunTeal, 0, h / 2, w, h / 2, "indun-world"), 0.05);

    // The dungeon keeper beside the player, right-clicked where the pointer finds it: its talk menu's
    // entrance row, clicked once where the menu traces it, asks 0x2501.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kKeeper, 604)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kKeeper, 0, kEntranceRow, why)) << why << "\n" << road.client.Stderr();
    const bool asked = Asked(0x2501, 10000);
    ASSERT_TRUE(asked) << road.client.Stderr();
    EXPECT_EQ(Find(0x2501)->body, (std::vector<uint8_t>{0, 0}));

    // The information answer (result 0, entry mode 1, type 0, elemental kind, the dungeon's id)
    // brings the enter request {id, mode}.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x2503, kit::BodyOf(kit::LeBytes().U32(0).U8(1).U8(0).U8(0).U32(kRoadDungeonId))));
    ASSERT_TRUE(Asked(0x2505, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2505)->body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 0x01}));
    // The enter answer (result 0, map 64) brings the stage request {mode, id, map}.
    ASSERT_TRUE(road.server.SendFrame(0x2505, kit::BodyOf(kit::LeBytes().U8(0).U32(kMapId))));
    ASSERT_TRUE(Asked(0x2506, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2506)->body, (std::vector<uint8_t>{0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x40, 0x00, 0x00, 0x00}));
    // The stage answer puts the player in the middle of tile (6, 5) and brings the map-loaded notice.
    const float x = 6 * 262144.0f + 131072.0f, z = 5 * 262144.0f + 131072.0f;
    ASSERT_TRUE(road.server.SendFrame(0x2506, kit::BodyOf(kit::LeBytes().U8(0).U8(0).F32(x).F32(4000.0f).F32(z))));
    ASSERT_TRUE(Asked(0x2513, 8000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2513)->body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 0x40, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(road.server.SendFrame(0x2513, {0, 0, 0, 0}));

    // The dungeon's floor fills the screen below its middle, across its whole width: the band down
    // to the chat windows, whose framed boxes cover the corners of the lower half.
    double floor = 0.0;
    EXPECT_TRUE(kit::Eventually([&] {
        floor = Share(IndunTeal, 0, h / 2, w, h / 8, "indun-floor");
        return floor > 0.8;
    }, 10000)) << floor << "\n" << road.client.Stderr();

    // Stage 2 (a normal stage of type 0), then its start: the picture, centred a quarter down.
    ASSERT_TRUE(road.server.SendFrame(0x250B, kit::BodyOf(kit::LeBytes().I32(0).I32(1).I32(1).I32(2).I32(10).I32(0))));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(road.server.SendFrame(0x250D, kit::BodyOf(kit::LeBytes().U32(1).U32(0).U32(60))));
    const int px = w / 2 - kPictureWidth / 2, py = h / 4 - kPictureHeight / 2;
    double picture = 0.0;
    EXPECT_TRUE(kit::Eventually([&] {
        picture = Share(IndunMagenta, px + 8, py + 8, kPictureWidth - 16, kPictureHeight - 16, "indun-stage-start");
        return picture > 0.6;  // its ground, round the lettering of "STAGE START"
    }, 3000)) << picture << "\n" << road.client.Stderr();
    // Nothing of it outside its place: the rows just above and below stay free of it.
    EXPECT_LT(Share(IndunMagenta, px, py - 20, kPictureWidth, 10, "indun-above"), 0.05);

    // The stage information opened the score board under the mini map on the dungeon tile: its
    // Change button asks for the element change {0, id}.
    constexpr uint32_t kScoreFrame = 0x24342C;  // 36 52 44 (dungeon_score_frame.qtx.solid)
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        shot.SaveIfAsked("indun-score");
        return shot.BoxOf(kScoreFrame, 3, left, top, right, bottom, count) && right - left + 1 >= 200;
    }, 4000)) << road.client.Stderr();
    road.server.ClearReceived();
    EXPECT_EQ(right, w - 1);
    MoveAndClick(left + 65 + 45, top + 158 + 11, 1);
    ASSERT_TRUE(Asked(0x250A, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x250A)->body, (std::vector<uint8_t>{0, 0x0D, 0x0C, 0x0B, 0x0A}));
    // Accepted: the light spins and, 1.5 s later, the board confirms the change {1, id}.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x250A, kit::BodyOf(kit::LeBytes().U32(0).U8(0).U32(0).U32(0))));
    ASSERT_TRUE(Asked(0x250A, 5000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x250A)->body, (std::vector<uint8_t>{1, 0x0D, 0x0C, 0x0B, 0x0A}));
}

// An information answer of entry mode 3 opens the enter window (which asks for the stage information);
// its Enter button, clicked as a person would, sends the enter request {id, 3}. A dice notice then
// opens the dice window, whose beam grows across frames once the roll starts.
// A suite of its own, so that it runs beside the other.
class IndunEnterRoad : public IndunRoad {};

TEST_F(IndunEnterRoad, TheEnterWindowConfirmsTheEntry) {
    constexpr uint32_t kEnterFrame = 0x283C48;  // 40 60 72 (data/textures/bitmaps/interface4/ui/dungeon_enter_frame.qtx.solid)
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x2503, kit::BodyOf(kit::LeBytes().U32(0).U8(3).U8(0).U8(0).U32(kRoadDungeonId))));
    ASSERT_TRUE(Asked(0x250B, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x250B)->body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(Find(0x2505), nullptr);
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        shot.SaveIfAsked("indun-enter-window");
        return shot.BoxOf(kEnterFrame, 3, left, top, right, bottom, count) && right - left + 1 >= 280;
    }, 4000)) << road.client.Stderr();
    MoveAndClick(left + 50 + 45, top + 86 + 11, 1);
    ASSERT_TRUE(Asked(0x2505, 4000)) << road.client.Stderr();
    EXPECT_EQ(Find(0x2505)->body, (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A, 3}));

    // A dice notice (type 1, three 9-byte records) opens the dice window; the start notice (type 2)
    // sets the beam (dice_beam.qtx.solid, 250 220 40) sweeping: it grows from frame to frame.
    auto notice = [](uint8_t type) {
        kit::LeBytes b;
        b.U8(type);
        for (int reel = 0; reel < 3; ++reel) b.I32(reel).U8(2).U16(0).U16(0);
        return kit::BodyOf(b);
    };
    ASSERT_TRUE(road.server.SendFrame(0x2520, notice(1)));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(road.server.SendFrame(0x2520, notice(2)));
    constexpr uint32_t kBeam = 0xFADC28;
    auto beamWidth = [&](const char* shotName) {
        kit::WindowShot shot;
        int l = 0, t = 0, r = -1, b = -1, n = 0;
        if (!shot.Read(road.client.x, road.client.window)) return -1;
        shot.SaveIfAsked(shotName);
        return shot.BoxOf(kBeam, 3, l, t, r, b, n) ? r - l + 1 : 0;
    };
    int first = 0;
    ASSERT_TRUE(kit::Eventually([&] { return (first = beamWidth("indun-dice-beam-1")) > 0; }, 4000))
        << road.client.Stderr();
    int later = 0;
    EXPECT_TRUE(kit::Eventually([&] { return (later = beamWidth("indun-dice-beam-2")) > first + 20; }, 4000))
        << first << " " << later << "\n" << road.client.Stderr();
}

}  // namespace
