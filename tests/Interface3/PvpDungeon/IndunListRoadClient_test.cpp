// The real client in the game frame against the server double: the double's room list (0x251A,
// seven open rooms) opens window 416 with its row pictures on page 1 (orange rows, 170 110 40) and
// two on page 2; a click on the first row's button sends 0x251B with that room's id. The double's
// ranking (0x2521) opens window 431 with rank 1's value in digit pictures; its leader writes the
// comment (0x2524) and its X closes it. The
// dungeon merchant's talk row opens the point mall (430); a goods and Buy send 0x251C, and the
// double's answer puts the item in the bag.
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace indun_list_road {

constexpr uint32_t kListFrame = 0x1E283C;  // 30 40 60 (data/textures/.../dungeon_list_frame.qtx.solid)
constexpr uint32_t kRow = 0xAA6E28;        // 170 110 40 (dungeon_list_row.qtx.solid)
constexpr uint32_t kRankFrame = 0x3C1E46;  // 60 30 70 (dungeon_rank_frame.qtx.solid)
constexpr uint32_t kMallFrame = 0x2C2440;  // 44 36 64 (dungeon_mall_frame.qtx.solid)
constexpr uint32_t kMerchant = 0x5001D;    // job 53: the point mall row (data/tables/NPC.tsv)
constexpr int kMallRow = 145;              // its menu action
constexpr uint32_t kGoods = 4010;          // the mall's first goods (data/tables/ItemTradeMall.tsv)
constexpr uint32_t kDigit7 = 0xAA28FA;     // 170 40 250 (dungeon_rank_digit7.qtx.map, its ground)
// edungeon_list.ui: rows of 26 from (10, 34) every 30; the row button at (252, 36), 54 x 22; next
// page at (100, 196), previous at (10, 196), 24 x 18.

bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 6) return false;
    return true;
}

class IndunListRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        road.scene.typeWord = 0x30180;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    void Click(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        road.client.x.Click(road.client.window.window, x, y, 1);
        ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    }
    // Share of a row's left edge (left of its texts) drawn in the row colour.
    double RowShare(const kit::WindowShot& shot, int row) const {
        int hits = 0, all = 0;
        for (int y = top + 34 + 30 * row + 2; y < top + 34 + 30 * row + 24; ++y)
            for (int x = left + 10; x < left + 14; ++x, ++all) hits += Near(shot.At(x, y), kRow) ? 1 : 0;
        return double(hits) / all;
    }
    bool FindWindow() {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            int right = -1, bottom = -1, count = 0;
            return shot.BoxOf(kListFrame, 3, left, top, right, bottom, count) && right - left + 1 >= 300;
        }, 4000);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    int left = 0, top = 0;
};

TEST_F(IndunListRoad, TheRoomListOpensPagesAndAsksForARoom) {
    kit::LeBytes list;
    list.U8(0).Zeros(23).I32(7);
    for (uint32_t i = 0; i < 7; ++i) list.U8(0).U8(1).U8(0).U32(0x0C0B0A00 + i).U32(0);
    list.At(1108);
    const std::string bytes = list.Str();
    ASSERT_TRUE(road.server.SendFrame(0x251A, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    ASSERT_TRUE(FindWindow()) << road.client.Stderr();

    kit::WindowShot first;
    ASSERT_TRUE(first.Read(road.client.x, road.client.window));
    first.SaveIfAsked("indun-list-page1");
    for (int r = 0; r < 5; ++r) EXPECT_GT(RowShare(first, r), 0.9) << r;

    Click(left + 100 + 12, top + 196 + 9);
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) && RowShare(shot, 1) > 0.9 && RowShare(shot, 2) < 0.1;
    }, 3000)) << road.client.Stderr();

    Click(left + 10 + 12, top + 196 + 9);
    road.server.ClearReceived();
    Click(left + 252 + 27, top + 36 + 11);
    ASSERT_TRUE(road.WaitForRequest(0x251B, 4000)) << road.client.Stderr();
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x251B) EXPECT_EQ(frame.body, (std::vector<uint8_t>{0x00, 0x0A, 0x0B, 0x0C}));
}

// edungeon_roulette_rank.ui: 640 x 250; rank 1's value 1 anchor at (10, 30), 40 x 40; X at (614, 4).
// In a dungeon (the double's 0x2503 makes the current one), the own result naming the player as
// rank 1's leader opens rank 1's comment box: typed keys and Enter send one 0x2524 of 45 bytes, a
// second Enter nothing more.
// A suite of its own, so that it runs beside the other.
class IndunRankingRoad : public IndunListRoad {};

TEST_F(IndunRankingRoad, TheRankingShowsItsDigitsTakesTheLeadersCommentAndCloses) {
    constexpr uint32_t kDungeonId = 0x0A0B0C0D;
    const uint32_t me = uint32_t(road.scene.characterId);
    ASSERT_TRUE(road.server.SendFrame(0x2503, kit::ToVector(kit::LeBytes().U32(0).U8(1).U8(0).U8(0).U32(kDungeonId).Str())));
    ASSERT_TRUE(road.WaitForRequest(0x2505, 4000)) << road.client.Stderr();
    kit::LeBytes ranking;
    ranking.U8(0).U8(1).U16(1).I16(1).I16(7).I16(8).Zeros(2).Text("gg", 41).U32(me).U32(61000).U32(me).Text("Tester", 21);
    ranking.At(1039);
    ASSERT_TRUE(road.server.SendFrame(0x2521, kit::ToVector(ranking.Str())));
    auto frameBox = [](kit::WindowShot& shot, int& l, int& t) {
        int right = -1, bottom = -1, count = 0;
        return shot.BoxOf(kRankFrame, 3, l, t, right, bottom, count) && right - l + 1 >= 600 && bottom - t + 1 >= 200;
    };
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) && frameBox(shot, left, top);
    }, 4000)) << road.client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        // The digit's ground around its figure, near its place.
        return shot.Read(road.client.x, road.client.window) && shot.CountIn(kDigit7, 8, left + 10, top + 30, 40, 40) > 100;
    }, 3000)) << road.client.Stderr();

    // The own result (432, 80 high) lifts 431 by 40 and opens rank 1's comment box for its leader.
    kit::LeBytes own;
    own.U8(0).U8(2).I16(1).I16(7).I16(8).Zeros(2).U32(me).U32(61000).U32(me).Text("Tester", 21).At(168);
    ASSERT_TRUE(road.server.SendFrame(0x2523, kit::ToVector(own.Str())));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        int l = 0, t = 0;
        return shot.Read(road.client.x, road.client.window) && frameBox(shot, l, t) && t == top - 40;
    }, 4000)) << road.client.Stderr();
    top -= 40;
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    road.server.ClearReceived();
    auto press = [&](const char* key) {
        ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, key, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, key, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    };
    for (const char* key : {"w", "e", "l", "l"}) press(key);
    press("Return");
    ASSERT_TRUE(road.WaitForRequest(0x2524, 4000)) << road.client.Stderr();
    press("Return");
    // Ticks after the second Enter was taken prove it sends nothing more.
    ASSERT_TRUE(kit::LetTicksPass(road.client, 5)) << road.client.Stderr();
    kit::LeBytes comment;
    comment.U32(kDungeonId).Text("well", 41);
    int sent = 0;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x2524) {
            ++sent;
            EXPECT_EQ(frame.body, kit::ToVector(comment.Str()));
        }
    EXPECT_EQ(sent, 1);

    // Its X closes 431, and 432 with it.
    Click(left + 614 + 10, top + 4 + 10);
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) && shot.CountIn(kRankFrame, 3, 0, 0, road.client.window.width,
                                                                            road.client.window.height) == 0;
    }, 3000)) << road.client.Stderr();
}

// Cases of their own suite, so that each suite stays short (each case starts its own client).
class IndunMallRoad : public IndunListRoad {};

// EDungeon_mall.ui: 480 x 400; goods slot 0 at (10, 76), 225 x 44; Buy at (390, 368), 80 x 22.
TEST_F(IndunMallRoad, TheMerchantsRowOpensTheMallWhoseBuyBringsTheItem) {
    // 1,000 dungeon points (0x251D: the balance's halves at 9 and 13), then the merchant beside the player.
    ASSERT_TRUE(road.server.SendFrame(0x251D, kit::ToVector(kit::LeBytes().Zeros(9).U32(1000).U32(0).Str())));
    // It is right-clicked where the pointer finds it, and its mall row, clicked once where the menu
    // traces it, opens the mall.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kMerchant, 0x2B1)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kMerchant, 0, kMallRow, why)) << why << "\n" << road.client.Stderr();
    const int W = road.client.window.width, H = road.client.window.height;
    auto mallBox = [&](int& l, int& t) {
        kit::WindowShot shot;
        int right = -1, bottom = -1, n = 0;
        return shot.Read(road.client.x, road.client.window) && shot.BoxOf(kMallFrame, 3, l, t, right, bottom, n) &&
               right - l + 1 >= 400 && bottom - t + 1 >= 300;
    };
    const bool opened = kit::Eventually([&] { return mallBox(left, top); }, 10000);
    ASSERT_TRUE(opened) << road.client.Stderr();

    road.server.ClearReceived();
    Click(left + 10 + 112, top + 76 + 22);
    Click(left + 390 + 40, top + 368 + 11);
    ASSERT_TRUE(road.WaitForRequest(0x251C, 4000)) << road.client.Stderr();
    // Eight zero bytes, the goods' type word and serial (0: a mall goods), kind 149, count 1.
    const std::vector<uint8_t> buy = {0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0x0F, 0, 0, 0, 0, 0, 0, 149, 1};
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x251C) EXPECT_EQ(frame.body, buy);

    // The bag, left of the mall, holds nothing yet; the answer (result 0, the item in bag 1 slot
    // 0, 700 points left) puts the goods' icon in it.
    const std::string bagOpen = kit::WindowOpenTrace(screens::kItemInventoryWindow);
    const size_t bagOpened = road.client.process.CountInStderr(bagOpen);
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    ASSERT_TRUE(road.client.process.WaitForMoreInStderr(bagOpen, bagOpened, 20000)) << "the bag did not open\n"
                                                                                     << road.client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    auto iconsOutsideMall = [&] {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return size_t(0);
        return kit::FindIcons(shot, kit::ItemPictures(), 0, 0, left, H).size() +
               kit::FindIcons(shot, kit::ItemPictures(), left + 480, 0, W - left - 480, H).size();
    };
    {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked("indun-mall-bag-before");
    }
    EXPECT_EQ(iconsOutsideMall(), 0u);
    const std::string answer = kit::LeBytes().U32(0).U32(kGoods).U32(0x4444).Zeros(42).U8(1).U8(0).U8(1).Zeros(8)
                                   .I64(700).Str();
    ASSERT_TRUE(road.server.SendFrame(0x251C, kit::ToVector(answer)));
    EXPECT_TRUE(kit::Eventually([&] { return iconsOutsideMall() > 0; }, 5000)) << road.client.Stderr();
    kit::WindowShot after;
    if (after.Read(road.client.x, road.client.window)) after.SaveIfAsked("indun-mall-bag-after");
}

}  // namespace indun_list_road
