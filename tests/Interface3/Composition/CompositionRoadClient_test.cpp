// The real client in the game frame against the server double: the sample composer is right-clicked,
// its talk menu's weapon composition row opens window 38 (the rare weapon page) with the inventory;
// the short sword and the training sword dragged onto the first recipe row's cells and the compose
// button send the 62-byte request (0x143B: the sample service has content switch 121 on); the
// double's hand-written answer makes the rare sword's icon show in the inventory
// about four seconds later while the materials' cells and bag slots are empty. Clicks, drags and
// keys are X events; what the windows show is read back from the screen.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

namespace composition_road_test {

constexpr uint32_t kComposer = 0x50015;  // job 1026: the weapon composition row
constexpr uint32_t kComposerId = 609;
constexpr int kCompositionRow = 15;
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kShortSword = 3001, kTrainingSword = 3002, kRareSword = 3950;
constexpr uint32_t kFrame = 0x481E60;       // collate_w_r_frame.qtx: 72 30 96
constexpr int kTolerance = 8;
constexpr uint16_t kRequest = 0x143B;  // the extended request of content switch 121
// "Collate_W_R.ui": 440 x 330; the first row's cells (controls 15, 16) at (8, 80) and (48, 80),
// 36 pixels square; compose (control 35) at (8, 296), 80 x 24.
constexpr int kWidth = 440, kCellY = 80, kCellA = 8, kCellB = 48, kCell = 36;

struct Rect {
    int x, y, w, h;
};

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

class CompositionRoad : public kit::RoadTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        for (auto [type, id, slot] : bag) {
            kit::QrItemBytes item;
            item.type = type;
            item.id = id;
            item.inventory = 1;
            item.slot = slot;
            road.scene.items.push_back(item.Bytes());
        }
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }

    int Pixels(uint32_t colour, const Rect& r, const std::string& name = "compo") {
        return Shot(name).CountIn(colour, kTolerance, r.x, r.y, r.w, r.h);
    }
    // An item's icon shows with its middle in the rectangle.
    bool ItemIn(const Rect& r, const std::string& name = "compo") {
        return !kit::FindIcons(Shot(name), kit::ItemPictures(), r.x, r.y, r.w, r.h).empty();
    }
    // The page by its frame picture: the left end of the first run of 300 frame pixels in a row.
    bool FindPage(int timeoutMs, uint32_t frame = kFrame, int width = kWidth, int height = 330) {
        return kit::Eventually([&] {
            kit::WindowShot shot = Shot("compo-page");
            for (int row = 0; row < shot.height; ++row) {
                int run = 0;
                for (int col = 0; col < shot.width; ++col) {
                    run = kit::WindowShot::Near(shot.At(col, row), frame, 3) ? run + 1 : 0;
                    if (run == 300) {
                        page = Rect{col - 299, row, width, height};
                        return true;
                    }
                }
            }
            return false;
        }, timeoutMs);
    }
    // The NPC appears at the player's place; it is right-clicked where the pointer finds it and its
    // talk menu's row of the action clicked once where the menu traces it.
    void ClickMenuRow(uint32_t type, uint32_t id, int action) {
        ASSERT_TRUE(road.ShowNpcAtPlayer(type, id)) << road.client.Stderr();
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, type, 0, action, why)) << why << "\n" << road.client.Stderr();
    }
    // The top-left pixel of every item icon in the rectangle, row by row (an icon is 32 pixels square).
    std::vector<std::pair<int, int>> Icons(const Rect& r) {
        std::vector<std::pair<int, int>> found = kit::FindIcons(Shot("compo-icons"), kit::ItemPictures(), r.x, r.y, r.w, r.h);
        for (auto& [x, y] : found) x -= 16, y -= 16;
        return found;
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        auto& x = road.client.x;
        const auto window = road.client.window.window;
        x.MovePointer(window, fromX, fromY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(x.SendButton(window, fromX, fromY, 1, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        for (int step = 1; step <= 5; ++step) {
            x.MovePointer(window, fromX + (toX - fromX) * step / 5, fromY + (toY - fromY) * step / 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(x.SendButton(window, toX, toY, 1, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Away from the cell, so no item tooltip covers it.
        x.MovePointer(window, 5, 5);
    }
    void ClickAt(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(road.client.x.Click(road.client.window.window, x, y, 1));
    }
    Rect Cell(int left) const { return Rect{page.x + left, page.y + kCellY, kCell, kCell}; }

    // The items of the bag: type, id, slot (inventory 1). The two materials in slots 0 and 1.
    std::vector<std::tuple<uint32_t, uint32_t, uint8_t>> bag = {{kShortSword, 0x51, 0}, {kTrainingSword, 0x52, 1}};
    Rect page{};
};

TEST_F(CompositionRoad, TheComposerMakesTheRareSwordFromTwoDroppedSwords) {
    // The composition row opens window 38 and the inventory.
    ASSERT_NO_FATAL_FAILURE(ClickMenuRow(kComposer, kComposerId, kCompositionRow));
    ASSERT_TRUE(FindPage(10000)) << road.client.Stderr();
    const Rect inventory{road.client.window.width - 301, 0, 301, road.client.window.height};
    // The centred page of this narrow screen moves clear of the bags (300 wide at the right edge)
    // once they show, its close button (418, 2) beside them, not under them.
    EXPECT_TRUE(kit::Eventually([&] { return FindPage(0) && page.x + kWidth <= road.client.window.width - 300; }, 5000))
        << page.x;
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] { return (icons = Icons(inventory)).size() == 2; }, 5000))
        << icons.size() << road.client.Stderr();
    // Bag slots 0 and 1 come first in reading order.
    const auto swordA = icons[0], swordB = icons[1];
    EXPECT_FALSE(ItemIn(Cell(kCellA)));

    // Both swords onto the first row's cells A and B.
    Drag(swordA.first + 16, swordA.second + 16, page.x + kCellA + 18, page.y + kCellY + 18);
    ASSERT_TRUE(kit::Eventually([&] { return ItemIn(Cell(kCellA), "compo-a"); }, 3000))
        << road.client.Stderr();
    Drag(swordB.first + 16, swordB.second + 16, page.x + kCellB + 18, page.y + kCellY + 18);
    ASSERT_TRUE(kit::Eventually([&] { return ItemIn(Cell(kCellB), "compo-b"); }, 3000))
        << road.client.Stderr();

    // Compose sends the 62-byte record: the composer, the rare sword, both references, zeros. The
    // sample service has content switch 121 on, so it goes as 0x143B (0x1427 with the switch off).
    road.server.ClearReceived();
    ClickAt(page.x + 48, page.y + 308);
    const auto clicked = std::chrono::steady_clock::now();
    road.client.x.MovePointer(road.client.window.window, 5, 5);
    ASSERT_TRUE(kit::Eventually([&] { return Find(road.server.Received(), kRequest) != nullptr; }, 5000))
        << road.client.Stderr();
    kit::LeBytes want;
    want.U32(kComposer).U32(kComposerId).U32(kRareSword);
    want.U32(kShortSword).U32(0x51).U8(1).U8(0);
    want.U32(kTrainingSword).U32(0x52).U8(1).U8(1);
    want.Zeros(30);
    const auto received = road.server.Received();
    EXPECT_EQ(Find(received, kRequest)->body, kit::BodyOf(want));

    // The extended answer (67 bytes): code 0, success, materials kept as a u32 (0), the rare sword
    // in bag slot 5.
    kit::QrItemBytes made;
    made.type = kRareSword;
    made.id = 0x53;
    made.inventory = 1;
    made.slot = 5;
    kit::LeBytes answer(67);
    answer.At(0).U8(0).U8(1).U32(0).Bytes(made.Bytes());
    ASSERT_TRUE(road.server.SendFrame(kRequest, kit::BodyOf(answer)));
    // The gauge still runs: the materials stay in their cells.
    if (std::chrono::steady_clock::now() - clicked < std::chrono::milliseconds(3000))
        EXPECT_TRUE(ItemIn(Cell(kCellA), "compo-running"));
    std::vector<std::pair<int, int>> after;
    ASSERT_TRUE(kit::Eventually([&] {
        after = Icons(inventory);
        return after.size() == 1 && !ItemIn(Cell(kCellA)) && !ItemIn(Cell(kCellB));
    }, 20000)) << after.size() << road.client.Stderr();
    // Applied once the 4-second gauge from the compose press has run.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
    // The wait runs on the game's frame clock, which strays from the wall clock while frames come
    // unevenly (a loaded client's ran a tenth fast).
    EXPECT_GE(waited.count(), 3400);
    Shot("compo-done");
    // The rare sword lies in neither of the materials' places.
    EXPECT_TRUE(after[0] != swordA && after[0] != swordB);
}

// The rare weapon page's "Unique" button (8, 28, 70 x 20) says what it does when the pointer rests on
// it: a tip with its caption's text, not an empty box.
TEST_F(CompositionRoad, TheUniqueButtonsTipReadsItsCaption) {
    ASSERT_NO_FATAL_FAILURE(ClickMenuRow(kComposer, kComposerId, kCompositionRow));
    ASSERT_TRUE(FindPage(10000)) << road.client.Stderr();
    road.client.x.MovePointer(road.client.window.window, 5, 5);
    kit::WindowShot before;
    ASSERT_TRUE(kit::WaitForStillScreen(road.client, before)) << road.client.Stderr();
    const int x = page.x + 8 + 35, y = page.y + 28 + 10;
    road.client.x.MovePointer(road.client.window.window, x, y);
    kit::ScreenBox tip;
    kit::WindowShot shot;
    // The tip opens over the pointer, above the button's own hover face.
    EXPECT_TRUE(kit::Eventually([&] {
        shot = Shot("compo-unique-tip");
        tip = kit::DifferingBox(before, shot, x - 10, y - 70, x + 200, y - 11);
        return tip.count > 100 && shot.CountLightIn(tip.left, tip.top, tip.Width(), tip.bottom - tip.top + 1) > 15;
    }, 5000)) << tip.count << " tip pixels\n" << road.client.Stderr();
}

// The option composer's talk menu: its option item row opens window 38 on tab 12
// ("08_Trade_Collate_1.ui"); the first recipe row (three option shards make the option blade for
// 1,000) and the compose button open the kind-60 box; its OK sends the 623-byte request; the double's
// hand-written 682-byte answer makes the blade's icon show in the inventory after the gauge, the
// shards' icons go and the money shown changes.
class OptionItemRoad : public CompositionRoad {
protected:
    OptionItemRoad() { bag = {{kShard, 0x61, 0}, {kShard, 0x62, 1}, {kShard, 0x63, 2}}; }
    static constexpr uint32_t kOptionComposer = 0x5001A, kOptionComposerId = 611;  // job 1038
    static constexpr int kOptionItemRow = 105;
    static constexpr uint32_t kShard = 3960, kBlade = 3961;
    static constexpr uint32_t kOptionFrame = 0x1B6E40;  // trade_collate_1_frame.qtx: 27 110 64
    static constexpr uint32_t kAscentFrame = 0x401B6E;  // skill_a_frame.qtx: 64 27 110
    static constexpr uint32_t kButtonFace = 0x46506E;   // the box buttons
};

TEST_F(OptionItemRoad, TheOptionComposerMakesTheBladeFromThreeShards) {
    // 5,000 in the purse.
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::BodyOf(kit::LeBytes().U8(0).U32(5000).U32(0).U32(5000).U32(0))));
    // The option item row opens the page on tab 12, not the ascent skill row's.
    ASSERT_NO_FATAL_FAILURE(ClickMenuRow(kOptionComposer, kOptionComposerId, kOptionItemRow));
    ASSERT_TRUE(FindPage(10000, kOptionFrame, 340, 340)) << road.client.Stderr();
    EXPECT_EQ(Pixels(kAscentFrame, Rect{0, 0, road.client.window.width, road.client.window.height}), 0)
        << "the ascent skill row opened" << road.client.Stderr();
    const Rect inventory{road.client.window.width - 301, 0, 301, road.client.window.height};
    // The centred page of this narrow screen moves clear of the bags (300 wide at the right edge)
    // once they show, its close button (418, 2) beside them, not under them.
    EXPECT_TRUE(kit::Eventually([&] {
        return FindPage(0, kOptionFrame, 340, 340) && page.x + page.w <= road.client.window.width - 300;
    }, 5000)) << page.x;
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] { return (icons = Icons(inventory)).size() == 3; }, 5000))
        << icons.size() << road.client.Stderr();

    // The first recipe row (control 4 at 8, 32; 40 x 40), then compose (control 2 at 8, 308).
    ClickAt(page.x + 28, page.y + 52);
    kit::WindowShot before = Shot("option-before-box");
    ClickAt(page.x + 48, page.y + 320);
    int left = 0, top = 0, right = -1, bottom = -1;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot now = Shot("option-box");
        left = now.width, top = now.height, right = -1, bottom = -1;
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                if (kit::WindowShot::Near(now.At(x, y), kButtonFace, 4) && !kit::WindowShot::Near(before.At(x, y), kButtonFace, 4)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return right - left + 1 >= 130 && bottom - top + 1 >= 20;
    }, 5000)) << road.client.Stderr();

    // OK (the left button) sends the request: the composer, the three shards, seven empty records
    // (bag and slot 255), the blade and the count.
    road.server.ClearReceived();
    ClickAt(left + 30, (top + bottom) / 2);
    road.client.x.MovePointer(road.client.window.window, 5, 5);
    ASSERT_TRUE(road.WaitForRequest(0x144D, 5000)) << road.client.Stderr();
    kit::LeBytes want;
    want.U32(kOptionComposer).U32(kOptionComposerId);
    for (auto [type, id, slot] : bag) {
        kit::QrItemBytes shard;
        shard.type = type;
        shard.id = id;
        shard.inventory = 1;
        shard.slot = slot;
        want.Bytes(shard.Bytes());
    }
    kit::QrItemBytes empty;
    empty.inventory = empty.slot = 255;
    empty.stack = 0;
    for (int i = 0; i < 7; ++i) want.Bytes(empty.Bytes());
    want.U32(kBlade).U8(3);
    EXPECT_EQ(Find(road.server.Received(), 0x144D)->body, kit::BodyOf(want));

    // The answer: done, made, the blade in bag slot 5, a fee of 1,000.
    const kit::WindowShot purse = Shot("option-purse-before");
    kit::QrItemBytes blade;
    blade.type = kBlade;
    blade.id = 0x64;
    blade.inventory = 1;
    blade.slot = 5;
    kit::LeBytes answer(682);
    answer.At(0).U8(0).U8(1).At(3).Bytes(blade.Bytes()).At(674).U32(1000).U32(0);
    ASSERT_TRUE(road.server.SendFrame(0x144D, kit::BodyOf(answer)));
    std::vector<std::pair<int, int>> after;
    ASSERT_TRUE(kit::Eventually([&] { return (after = Icons(inventory)).size() == 1; }, 10000))
        << after.size() << road.client.Stderr();
    for (const auto& icon : icons) EXPECT_NE(after[0], icon);
    // The money text changed: pixels of the inventory away from every icon differ.
    const kit::WindowShot now = Shot("option-purse-after");
    int changed = 0;
    for (int y = inventory.y; y < inventory.y + inventory.h; ++y)
        for (int x = inventory.x; x < inventory.x + inventory.w; ++x) {
            bool nearIcon = false;
            for (const auto& icon : icons) nearIcon = nearIcon || (x >= icon.first - 4 && x < icon.first + 40 && y >= icon.second - 4 && y < icon.second + 40);
            nearIcon = nearIcon || (x >= after[0].first - 4 && x < after[0].first + 40 && y >= after[0].second - 4 && y < after[0].second + 40);
            if (!nearIcon && !kit::WindowShot::Near(purse.At(x, y), now.At(x, y), 8)) ++changed;
        }
    EXPECT_GT(changed, 10) << road.client.Stderr();
}

}  // namespace composition_road_test
