// The real client in the game frame against the server double: the lowerer's talk-menu row opens
// window 40 with its stat panel (its frame picture read back from the screen) and the inventory;
// the short sword dragged from the bag onto the strength level-1 cell and OK (X events) send 0x1405
// equal to 25 hand-written bytes; the double's hand-written 34-byte answer is applied after the
// gauge: the sword's tooltip shows its new strength level and the money text its new amount.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace lowering_road {

constexpr uint32_t kLowerer = 0x50018;            // job 1031: the enchant lowering row
constexpr int kLoweringRow = 39;
constexpr uint32_t kLowererId = 0x283;
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kSword = 3001, kSwordId = 0x95;  // the short sword, strength 1 lowering costs 1,000
constexpr uint32_t kFrame = 0x482860;             // lowering_stat_frame.qtx: 72 40 96
const kit::IconPicture kIcon("icon_sword.qtx");

using LrBox = kit::ScreenBox;

class LoweringRoad : public kit::RoadTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0, sword.attribute6 = 15;
        road.scene.items.push_back(sword.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    // The screen with the pointer parked, once it stands still (no tooltip left, no gauge running),
    // and until parked(still) holds; false when it did not.
    bool Parked(const std::string& name, kit::WindowShot& still,
                const std::function<bool(const kit::WindowShot&)>& parked = {}) {
        Rest(5, 5);
        const bool stood = kit::Eventually([&] {
            return kit::WaitForStillScreen(road.client, still, 30000) && (!parked || parked(still));
        }, 30000);
        still.SaveIfAsked(name + "-still");
        return stood;
    }
    // Then hovering a point: the shot once shown(shot) holds (else the last one).
    kit::WindowShot Hovered(int x, int y, const std::string& name, const std::function<bool(const kit::WindowShot&)>& shown) {
        Rest(x, y);
        kit::WindowShot shot;
        kit::Eventually([&] { return shown(shot = Shot(name)); }, 20000);
        return shot;
    }
};

TEST_F(LoweringRoad, TheLowererRowOpensTheStatPanelWhoseRequestAndAnswerLowerTheSword) {
    // 10,000 in the purse, then the lowerer where the player stands, right-clicked where the pointer
    // finds it. Its lowering row, clicked once where the menu traces it, opens window 40 on its stat
    // panel: the frame picture, 300 pixels wide.
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 10000, 10000)));
    ASSERT_TRUE(road.ShowNpcAtPlayer(kLowerer, kLowererId)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kLowerer, 0, kLoweringRow, why)) << why << "\n" << road.client.Stderr();
    LrBox frame;
    const bool shown = kit::Eventually([&] {
        return Shot("lowering-40").BoxOf(kFrame, 3, frame.left, frame.top, frame.right, frame.bottom, frame.count) &&
               frame.Width() >= 290;
    }, 10000);
    ASSERT_TRUE(shown) << road.client.Stderr();
    EXPECT_LE(frame.Width(), 304);
    EXPECT_GT(frame.count, 300 * 150);

    // The inventory opened with it: the sword's icon, right of the panel.
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot = Shot("lowering-bag");
        return (icons = kIcon.Find(shot, frame.right + 1, 0, shot.width - frame.right - 1, shot.height)).size() == 1;
    }, 15000)) << road.client.Stderr();
    const int iconX = icons[0].first, iconY = icons[0].second;
    kit::WindowShot stillBefore;
    ASSERT_TRUE(Parked("lowering-tip-before", stillBefore)) << "the screen never stood still";
    const kit::WindowShot tipBefore = Hovered(iconX, iconY, "lowering-tip-before", [&](const kit::WindowShot& shot) {
        return kit::DifferingBox(stillBefore, shot, 0, 0, shot.width, shot.height).count > 200;
    });
    const LrBox tip = kit::DifferingBox(stillBefore, tipBefore, 0, 0, stillBefore.width, stillBefore.height);
    ASSERT_GT(tip.count, 200) << "no tooltip over the sword";

    // A person finds the cell by its captions: "Lower to" and "Lv 1" to "Lv 4" over the four columns,
    // the stat names left of the three rows, and the booster's caption; the cells themselves hold none.
    {
        const kit::WindowShot panel = Shot("lowering-captions");
        EXPECT_GT(panel.CountLightIn(frame.left + 4, frame.top + 28, 76, 14), 15) << "Lower to";
        for (int c = 0; c < 4; ++c)
            EXPECT_GT(panel.CountLightIn(frame.left + 76 + 52 * c, frame.top + 28, 52, 14), 6) << "Lv " << c + 1;
        for (int r = 0; r < 3; ++r)
            EXPECT_GT(panel.CountLightIn(frame.left + 4, frame.top + 57 + 66 * r, 76, 14), 15) << "stat row " << r;
        EXPECT_GT(panel.CountLightIn(frame.left + 4, frame.top + 246, 120, 14), 20) << "the booster's caption";
        EXPECT_EQ(panel.CountLightIn(frame.left + 86, frame.top + 48, 32, 32), 0) << "the strength level-1 cell";
    }
    // Dragged onto the strength level-1 cell (control 4 at 84, 46): its icon shows there.
    const int cellX = frame.left + 84, cellY = frame.top + 46;
    Drag(iconX, iconY, cellX + 18, cellY + 18);
    ASSERT_TRUE(kit::Eventually([&] {
        return kIcon.ShowsIn(Shot("lowering-placed"), cellX, cellY, 36, 36);
    }, 5000)) << road.client.Stderr();

    // OK (control 2 at 120, 302): 0x1405 with the NPC id, the sword's place, level 1 and no booster.
    road.server.ClearReceived();
    ASSERT_TRUE(Click(frame.left + 120 + 40, frame.top + 302 + 12));
    std::vector<uint8_t> body;
    ASSERT_TRUE(kit::Eventually([&] { return kit::CountRequests(road.server, 0x1405, &body) > 0; }, 5000)) << road.client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{0x83, 0x02, 0x00, 0x00, 0xB9, 0x0B, 0x00, 0x00, 0x95, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // A second OK while the gauge runs sends nothing: the pause proves no second request follows.
    ASSERT_TRUE(Click(frame.left + 120 + 40, frame.top + 302 + 12));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(kit::CountRequests(road.server, 0x1405), 1);

    // The answer: processed, lowered, the sword at bag 1 slot 0, strength 1, 9,000 left, no booster.
    ASSERT_TRUE(road.server.SendFrame(0x1405, kit::ToVector(kit::LeBytes(34).At(0).U8(0).U8(1).U32(kSword).U32(kSwordId)
                                                                .U8(1).U8(0).I16(1).I64(9000).At(32).U16(0x1405).Str())));

    // After the gauge the money text changed (the inventory right of the sword's column, its cell
    // left out) and so did the tooltip, drawn where it stood before.
    LrBox money, tipChange;
    kit::WindowShot stillAfter;
    EXPECT_TRUE(Parked("lowering-tip-after", stillAfter, [&](const kit::WindowShot& still) {
        money = kit::DifferingBox(stillBefore, still, iconX - 16 - 10, 0, still.width, still.height,
                            LrBox{iconX - 16 - 2, iconY - 16 - 2, iconX + 15 + 2, iconY + 15 + 2});
        return money.count > 10;
    })) << money.count << " money pixels\n" << road.client.Stderr();
    Hovered(iconX, iconY, "lowering-tip-after", [&](const kit::WindowShot& shot) {
        tipChange = kit::DifferingBox(tipBefore, shot, tip.left, tip.top, tip.right + 1, tip.bottom + 1);
        return kit::DifferingBox(stillAfter, shot, tip.left, tip.top, tip.right + 1, tip.bottom + 1).count > 200 &&
               tipChange.count > 10;
    });
    EXPECT_GT(tipChange.count, 10) << "tooltip pixels\n" << road.client.Stderr();

    // Rank (10, 302) shows the rank panel in the same place: each of its nine cells carries its rank
    // above it ("Rank 9" over the first, "Rank 1" over the last), under them the line saying where
    // the item goes.
    ASSERT_TRUE(Click(frame.left + 10 + 50, frame.top + 302 + 12));
    const int cellXs[] = {34, 126, 218}, cellYs[] = {40, 114, 188};
    bool captioned = false;
    kit::WindowShot rank;
    EXPECT_TRUE(kit::Eventually([&] {
        rank = Shot("lowering-rank-captions");
        captioned = rank.CountLightIn(frame.left + 4, frame.top + 246, 292, 14) > 60;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                captioned = captioned && rank.CountLightIn(frame.left + cellXs[c] - 18, frame.top + cellYs[r] - 14, 72, 14) > 15;
        return captioned;
    }, 5000)) << road.client.Stderr();
}

}  // namespace lowering_road
