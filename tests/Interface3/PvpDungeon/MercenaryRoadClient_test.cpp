// The real client in the game frame against the server double, with X events: the mercenary
// broker (0x50016, job 54) appears beside the player; its talk menu's list row (command 152) opens
// the mercenary list, whose opening sends 0x1A32 {broker type word, broker id, page 0}; the double's
// 1484-byte list shows its first row's name; the ranking row (command 147) opens the ranking window
// and asks for the kill ranking (0x1462) only on its first opening.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/MercenaryBodies.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace mercenary_road {

constexpr uint32_t kBroker = 0x50016, kBrokerId = 0x2A7;  // data/tables/NPC.tsv
constexpr uint32_t kPlayerType = 0x30180;
constexpr int kRankingRow = 147, kListRow = 152;           // the broker's menu actions (job 54)
constexpr uint32_t kPageFrame = 0x34285A;  // honor_frame.qtx, the list's and the ranking's frame
constexpr int kTolerance = 6;
constexpr uint32_t kBadgeGold = 0xF0C83C;  // kill_rank_badge.qtx: the medal

size_t Count(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    return size_t(std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f.opcode == opcode; }));
}

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
};

class MercenaryRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        ASSERT_TRUE(road.ShowNpcAtPlayer(kBroker, kBrokerId)) << road.client.Stderr();
    }
    void TearDown() override { road.client.process.Kill(); }

    bool Shot() { return shot.Read(road.client.x, road.client.window); }
    void ClickAt(int x, int y, unsigned button = 1) {
        auto& x11 = road.client.x;
        x11.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(x11.Click(road.client.window.window, x, y, button));
    }
    // The broker right-clicked where the pointer finds it and its talk menu's row of the action clicked
    // once where the menu traces it; the double's first frame of the opcode the row sends waited for.
    void ClickRowFor(int action, uint16_t opcode) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kBroker, 0, action, why)) << why << "\n" << road.client.Stderr();
        ASSERT_TRUE(kit::Eventually([&] { return Find(road.server.Received(), opcode) != nullptr; }, 10000))
            << "no row sent " << std::hex << opcode << "\n" << road.client.Stderr();
    }
    bool FrameBox(Box& box) {
        return Shot() && shot.BoxOf(kPageFrame, kTolerance, box.left, box.top, box.right, box.bottom, box.count);
    }
    // Pixels of a rectangle brighter than 150 in every channel (white text).
    int Bright(int x, int y, int w, int h) {
        std::vector<uint32_t> rgb;
        if (!road.client.x.ReadPixels(road.client.window.window, x, y, w, h, rgb)) return -1;
        int n = 0;
        for (uint32_t p : rgb) n += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150;
        return n;
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    kit::WindowShot shot;
};

TEST_F(MercenaryRoad, TheBrokersRowsOpenTheListAndTheRankingWhichAsksOnce) {
    road.server.ClearReceived();

    // The ranking row: the ranking window opens and asks for the kill ranking with the broker's key.
    ClickRowFor(kRankingRow, 0x1462);
    if (HasFatalFailure()) return;
    if (Shot()) shot.SaveIfAsked("mercenary-ranking");
    const auto rankingFrames = road.server.Received();
    EXPECT_EQ(Find(rankingFrames, 0x1462)->body, (std::vector<uint8_t>{0x16, 0x00, 0x05, 0x00, 0xA7, 0x02, 0x00, 0x00}));
    Box ranking;
    ASSERT_TRUE(kit::Eventually([&] { return FrameBox(ranking) && ranking.count > 100000; }, 5000)) << road.client.Stderr();
    // The first page's ten row badges (10, 62 + 26 r; 12 x 12) are gold medals on the frame, not flat
    // squares.
    ASSERT_TRUE(kit::Eventually([&] { return Shot() && shot.CountIn(kBadgeGold, 40, ranking.left + 10, ranking.top + 62, 12, 12) > 6; }, 5000))
        << road.client.Stderr();
    shot.SaveIfAsked("mercenary-ranking-badges");
    for (int r = 0; r < 10; ++r) {
        const int y = ranking.top + 62 + 26 * r;
        EXPECT_GT(shot.CountIn(kBadgeGold, 40, ranking.left + 10, y, 12, 12), 6) << "row " << r;
        EXPECT_LT(shot.CommonestShareIn(ranking.left + 10, y, 12, 12), 80) << "a flat badge on row " << r;
    }
    // Its close button (438, 2; 20 x 20) closes it.
    ClickAt(ranking.left + 438 + 10, ranking.top + 2 + 10);
    ASSERT_TRUE(kit::Eventually([&] { Box b; return !FrameBox(b) || b.count < 1000; }, 5000)) << road.client.Stderr();

    // The list row, below the ranking row: 0x1A32 equal to the hand-written nine bytes.
    road.server.ClearReceived();
    ClickRowFor(kListRow, 0x1A32);
    if (HasFatalFailure()) return;
    const auto frames = road.server.Received();
    const auto* list = Find(frames, 0x1A32);
    EXPECT_EQ(list->body, kit::AsVector(kit::LeBytes().U32(kBroker).U32(kBrokerId).U8(0).Str()));
    Box window;
    ASSERT_TRUE(kit::Eventually([&] { return FrameBox(window) && window.count > 100000; }, 5000)) << road.client.Stderr();
    shot.SaveIfAsked("mercenary-list-empty");

    // The double's list: its first row's name (control 7 at 40, 50; 130 x 16) is drawn in white.
    const int nameX = window.left + 40, nameY = window.top + 50;
    const int before = Bright(nameX, nameY, 130, 16);
    kit::MercenaryBytes first;
    first.id = 0x777;
    first.name = "WWWWWWWWWW";
    first.guild = "Blades";
    first.number = 3;
    kit::MercenaryBytes second = first;
    second.id = 0x778;
    second.name = "Second";
    ASSERT_TRUE(road.server.SendFrame(0x1A32, kit::MercenaryListAnswer(0, 0, 2, 2, {first, second})));
    EXPECT_TRUE(kit::Eventually([&] { return Bright(nameX, nameY, 130, 16) > before + 40; }, 5000))
        << before << "\n" << road.client.Stderr();
    if (Shot()) shot.SaveIfAsked("mercenary-list");
    // Its close button (396, 2; 20 x 20).
    ClickAt(window.left + 396 + 10, window.top + 2 + 10);
    ASSERT_TRUE(kit::Eventually([&] { Box b; return !FrameBox(b) || b.count < 1000; }, 5000)) << road.client.Stderr();

    // The ranking row again: the window opens, but 0x1462 is not asked for a second time.
    road.server.ClearReceived();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kBroker, 0, kRankingRow, why)) << why << "\n" << road.client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return FrameBox(ranking) && ranking.count > 100000; }, 5000)) << road.client.Stderr();
    // The pause proves the window opened again asks for nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Count(road.server.Received(), 0x1462), 0u);
}

}  // namespace mercenary_road
