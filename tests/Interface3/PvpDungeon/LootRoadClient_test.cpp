// The real client in the game frame against the server double, with the loot switch (150) on: the
// sample loot keeper is right-clicked and the server answers its menu request; the menu's loot row
// opens window 341 on the all-items page, which asks for every item (0x2404); the double's answer of
// two short swords shows their icons in the first two cells; the personal tab asks for the two
// personal lists (0x2402), whose answers show a sword in each list, dimmed on the second list where
// its state cannot be claimed.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace loot_road_test {

constexpr uint32_t kKeeper = 0x50010;  // job 8: the loot box row (function 104)
constexpr uint32_t kKeeperId = 0x2A1;
constexpr uint32_t kPlayerType = 0x30180;
// The generated short sword and its icon's colour; the loot pages' frame picture.
constexpr uint32_t kSword = 3001;
const kit::IconPicture kSwordIcon("icon_sword.qtx");
constexpr uint32_t kLootFrame = 0x46285A;  // 70 40 90
constexpr int kTolerance = 8;
// The all-items page ("07_Booty_01.ui", 420 x 380): cells in rows of 6 from (28, 56), 64 apart;
// the personal tab at (70, 26), 54 x 18.
constexpr int kCellX = 28, kCellY = 56, kCellPitch = 64;
constexpr int kPersonalTabX = 70 + 27, kTabY = 26 + 9;

struct Rect {
    int x, y, w, h;
};

class LootRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        std::string why;
        // The test service has the loot switches (150, 197, 198) on.
        ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperServiceTag KV_9.9.9.9\n")) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        const int w = road.client.window.width, h = road.client.window.height;
        menu = Rect{(w - 260) / 2, (h - 300) / 2, 260, 300};  // NpcTalk.ui, centred
        kit::WindowShot settled;
        kit::WaitForStillScreen(road.client, settled, 15000);
        empty = Picture(menu);
    }
    void TearDown() override { road.client.process.Kill(); }

    std::vector<uint32_t> Picture(const Rect& r) {
        std::vector<uint32_t> rgb;
        road.client.x.ReadPixels(road.client.window.window, r.x, r.y, r.w, r.h, rgb);
        return rgb;
    }
    double Changed(const Rect& r, const std::vector<uint32_t>& before) {
        const auto now = Picture(r);
        if (now.size() != before.size() || now.empty()) return 0.0;
        size_t differ = 0;
        for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
        return double(differ) / double(now.size());
    }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    bool IconIn(const Rect& cell) {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        return kSwordIcon.ShowsIn(shot, cell.x, cell.y, cell.w, cell.h);
    }
    Rect Cell(int i) const {
        return Rect{page.x + kCellX + kCellPitch * (i % 6), page.y + kCellY + 52 * (i / 6), 32, 32};
    }
    // The loot page by its frame picture's colour: the top-left end of the first run of 400 frame
    // pixels in a row.
    bool FindPage() {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            for (int row = 0; row < shot.height; ++row) {
                int run = 0;
                for (int col = 0; col < shot.width; ++col) {
                    run = kit::WindowShot::Near(shot.At(col, row), kLootFrame, 3) ? run + 1 : 0;
                    if (run == 400) {
                        page = Rect{col - 399, row, 420, 380};
                        return true;
                    }
                }
            }
            return false;
        }, 5000);
    }
    // Points at (x, y), waits as a person would, then clicks.
    void PointAndClick(int x, int y, int button) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(road.client.x.Click(road.client.window.window, x, y, button));
    }
    std::vector<kit::GameServerDouble::Frame> All(uint16_t opcode) {
        std::vector<kit::GameServerDouble::Frame> out;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == opcode) out.push_back(frame);
        return out;
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    Rect menu{};
    Rect page{};
    std::vector<uint32_t> empty;
};

TEST_F(LootRoad, TheLootRowOpensTheAllItemsPageWithItsIconsAndThePersonalTabAsksForItsLists) {
    const auto& scene = road.scene;
    // The keeper appears where the player stands (the 51-byte NPC appear).
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::BodyOf(kit::LeBytes()
                                                        .U32(kKeeper).U32(kKeeperId).F32(scene.x).F32(scene.y)
                                                        .F32(scene.z).F32(0).F32(0).F32(0)
                                                        .I32(100).I32(100).I32(0).I32(0).U16(1).U8(0))));
    // A keeper of job 8 asks the server for its menu (0x1A1F with its key); the answer opens it.
    // The eye finds it under the pointer (the client's hover trace names it); one right click.
    char hover[48];
    std::snprintf(hover, sizeof hover, "hover entity 0x%08X %u at ", unsigned(kKeeper), unsigned(kKeeperId));
    int x = 0, y = 0;
    ASSERT_TRUE(kit::PointAtTrace(road.client, hover, x, y)) << hover << road.client.Stderr();
    PointAndClick(x, y, 3);
    ASSERT_TRUE(road.WaitForRequest(0x1A1F, 5000)) << road.client.Stderr();
    ASSERT_EQ(All(0x1A1F).size(), 1u);
    EXPECT_EQ(All(0x1A1F)[0].body, (std::vector<uint8_t>{0x10, 0x00, 0x05, 0x00, 0xA1, 0x02, 0x00, 0x00}));
    ASSERT_TRUE(road.server.SendFrame(
        0x1A1F, kit::BodyOf(kit::LeBytes().U8(0).U32(kKeeper).U32(kKeeperId).I32(1).I32(99))));
    const bool shown = kit::Eventually([&] { return Changed(menu, empty) > 0.5; }, 3000);
    SaveShot("loot-menu");
    ASSERT_TRUE(shown) << road.client.Stderr();

    // The loot row (the last of the menu's service rows, in yellow, below the free combat area's):
    // window 341 opens on the all-items page, which asks 0x2404 with its one zero byte.
    int rowX = -1, rowY = -1;
    {
        kit::WindowShot shot;
        ASSERT_TRUE(shot.Read(road.client.x, road.client.window));
        for (int y = menu.y + menu.h - 1; y >= menu.y && rowX < 0; --y)
            for (int x = menu.x; x < menu.x + menu.w && rowX < 0; ++x)
                if (kit::WindowShot::Near(shot.At(x, y), 0xFFFF00, 8)) rowX = x, rowY = y - 8;
    }
    ASSERT_GE(rowX, 0);
    road.server.ClearReceived();
    PointAndClick(rowX + 8, rowY + 4, 1);
    SaveShot("loot-row");
    ASSERT_TRUE(road.WaitForRequest(0x2404, 3000)) << road.client.Stderr();
    ASSERT_EQ(All(0x2404).size(), 1u);
    EXPECT_EQ(All(0x2404)[0].body, (std::vector<uint8_t>{0x00}));
    ASSERT_TRUE(FindPage()) << road.client.Stderr();
    SaveShot("loot-open");
    EXPECT_FALSE(IconIn(Cell(0)));

    // The 1832-byte answer: result 0, two items, two short swords.
    kit::LeBytes list(1832);
    list.At(0).U8(0).U8(2);
    for (int i = 0; i < 2; ++i) {
        kit::QrItemBytes sword;
        sword.type = kSword;
        sword.id = 0x71 + uint32_t(i);
        sword.inventory = 255;
        sword.slot = 255;
        list.At(2 + 61 * i).Bytes(sword.Bytes());
    }
    ASSERT_TRUE(road.server.SendFrame(0x2404, kit::BodyOf(list)));
    EXPECT_TRUE(kit::Eventually([&] { return IconIn(Cell(0)) && IconIn(Cell(1)); }, 5000)) << road.client.Stderr();
    EXPECT_FALSE(IconIn(Cell(2)));
    SaveShot("loot-items");

    // The personal tab: the two personal lists from their first pages, {1, 1} and {1, 2}.
    road.server.ClearReceived();
    PointAndClick(page.x + kPersonalTabX, page.y + kTabY, 1);
    ASSERT_TRUE(kit::Eventually([&] { return All(0x2402).size() >= 2; }, 5000)) << road.client.Stderr();
    const auto lists = All(0x2402);
    EXPECT_EQ(lists[0].body, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(lists[1].body, (std::vector<uint8_t>{1, 2}));

    // The double answers both lists with a sword of state 1: claimable on the first list (its icon
    // as it is), not on the second (its icon dimmed: alpha 170, colour 200 over the frame).
    for (uint8_t kind : {uint8_t(1), uint8_t(2)}) {
        kit::LeBytes answer(989);
        answer.At(0).U8(0).U8(1).U8(kind).U8(1).U8(1);
        kit::QrItemBytes sword;
        sword.type = kSword;
        sword.id = 0x80 + kind;
        sword.inventory = 255;
        sword.slot = 255;
        answer.At(5).I32(1).Text("Kim", 21).At(5 + 94).U32(3456000).U32(3542400).U8(1).Bytes(sword.Bytes());
        ASSERT_TRUE(road.server.SendFrame(0x2402, kit::BodyOf(answer)));
    }
    // The personal page (420 x 520) is centred where the all-items page (420 x 380) was.
    const int top = page.y - (520 - 380) / 2;
    const Rect first{page.x + 16, top + 54, 28, 24}, second{page.x + 16, top + 274, 28, 24};
    // The second dimmed: each channel x 200/255 at alpha 170 over the row's (70, 40, 90).
    const kit::IconPicture dimmed = kSwordIcon.Shaded([](uint32_t rgb) {
        uint32_t out = 0;
        for (auto [shift, behind] : {std::pair{16, 70u}, std::pair{8, 40u}, std::pair{0, 90u}})
            out |= ((rgb >> shift & 0xFF) * 200 / 255 * 170 + behind * 85) / 255 << shift;
        return out;
    });
    EXPECT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) && kSwordIcon.ShowsIn(shot, first.x, first.y, first.w, first.h) &&
               !kSwordIcon.ShowsIn(shot, second.x, second.y, second.w, second.h) &&
               dimmed.ShowsIn(shot, second.x, second.y, second.w, second.h);
    }, 5000)) << road.client.Stderr();
    SaveShot("loot-personal");
}

}  // namespace loot_road_test
