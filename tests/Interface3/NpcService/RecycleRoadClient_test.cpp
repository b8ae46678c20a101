// The real client in the game frame against the server double, with X events: the merged bar's
// recycle button opens the recycling window in its combination view; the panel's switch brings the
// recycle view; two swords of one type dragged from the bag into its slots, the count lowered to 2
// and Recycle pressed send 0x1467; the server's new item opens the result window with its icon and
// takes the swords' place in the bag. The status exchanger's talk row opens the status exchange,
// whose start sends 0x1850.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadFixture.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace recycle_road {

// The generated short sword (kind 1); the service frame picture.
constexpr uint32_t kSword = 3001, kBlade = 2622441;
constexpr uint32_t kServiceFrame = 0x286040;  // npcservice_frame.qtx: 40 96 64
constexpr uint32_t kExchanger = 0x50013;      // job 1060: the status exchange row (data/tables/NPC.tsv)
constexpr int kExchangeRow = 270;
constexpr int kTolerance = 8;

struct Rect {
    int x, y, w, h;
};

class RecycleRoad : public kit::RoadTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        for (uint8_t slot : {0, 1}) {
            kit::QrItemBytes sword;
            sword.type = kSword, sword.id = 0x51u + slot, sword.inventory = 1, sword.slot = slot;
            road.scene.items.push_back(sword.Bytes());
        }
        road.scene.typeWord = 0x30180;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        ASSERT_TRUE(kit::LetATickPass(road.client));
    }

    bool Shot() { return shot.Read(road.client.x, road.client.window); }
    int Count(uint32_t colour, const Rect& r) { return Shot() ? shot.CountIn(colour, kTolerance, r.x, r.y, r.w, r.h) : 0; }
    // An item's icon shows with its middle in the rectangle.
    bool IconIn(const Rect& r) { return Shot() && !kit::FindIcons(shot, kit::ItemPictures(), r.x, r.y, r.w, r.h).empty(); }
    // Pointer onto the point, a short wait, then the click.
    bool Press(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return road.client.x.Click(road.client.window.window, x, y);
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        auto& x = road.client.x;
        const auto window = road.client.window.window;
        ASSERT_TRUE(x.Drag(window, fromX, fromY, toX, toY, 5));
        x.MovePointer(window, 5, 5);
    }
    // Layouts of anchor 4 stand in the middle of the client window.
    Rect Centred(int width, int height) const {
        return Rect{(road.client.window.width - width) / 2, (road.client.window.height - height) / 2, width, height};
    }
    // The top-left pixels of the icons in the bag's first row, left to right.
    std::vector<Rect> BagIcons() {
        std::vector<Rect> icons;
        if (!Shot()) return icons;
        for (const auto& [x, y] : kit::FindIcons(shot, kit::ItemPictures(), 0, 0, shot.width, shot.height))
            if (icons.empty() || std::abs(y - 16 - icons.front().y) <= 2) icons.push_back(Rect{x - 16, y - 16, 32, 32});
        return icons;
    }

    kit::WindowShot shot;
};

TEST_F(RecycleRoad, TwoSwordsRecycledIntoANewItemShownInTheResultWindowAndTheBag) {
    const int W = road.client.window.width;
    // The merged bar's recycle button: the ninth of its column under the mini map (24 x 24, 30
    // pixels apart from 30 under the map, 32 in from its right edge).
    const int bx = W - 4 - 32 + 12, by = 4 + 176 + 30 + 30 * 8 + 12;
    const Rect recycle = Centred(300, 264);  // Recycle_Item.ui and Recycle2_Item.ui
    ASSERT_TRUE(Press(bx, by));
    const bool opened = kit::Eventually([&] { return Count(kServiceFrame, recycle) > recycle.w * recycle.h / 3; }, 5000);
    shot.SaveIfAsked("recycle-combination-view");
    ASSERT_TRUE(opened) << road.client.Stderr();
    // The combination view first: its switch (10, 230; 64 x 22) brings the recycle view.
    ASSERT_TRUE(Press(recycle.x + 10 + 32, recycle.y + 230 + 11));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();

    // The bag beside it (it covers the bar): the two swords' icons side by side.
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, "i", false));
    std::vector<Rect> icons;
    const bool bagShown = kit::Eventually([&] { return (icons = BagIcons()).size() == 2; }, 15000);
    shot.SaveIfAsked("recycle-bag");
    ASSERT_TRUE(bagShown) << road.client.Stderr();

    // The swords into slots 0 and 1 (14, 40 and 52, 40; 32 x 32).
    const Rect slot0{recycle.x + 14, recycle.y + 40, 32, 32}, slot1{recycle.x + 52, recycle.y + 40, 32, 32};
    Drag(icons[0].x + 16, icons[0].y + 16, slot0.x + 16, slot0.y + 16);
    ASSERT_TRUE(kit::Eventually([&] { return IconIn(slot0); }, 5000)) << road.client.Stderr();
    Drag(icons[1].x + 16, icons[1].y + 16, slot1.x + 16, slot1.y + 16);
    ASSERT_TRUE(kit::Eventually([&] { return IconIn(slot1); }, 5000)) << road.client.Stderr();
    shot.SaveIfAsked("recycle-placed");

    // The count down to 2 ("-" at 254, 70; 36 x 20), then Recycle (154, 230; 64 x 22).
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Press(recycle.x + 254 + 18, recycle.y + 70 + 10));
    road.server.ClearReceived();
    ASSERT_TRUE(Press(recycle.x + 154 + 32, recycle.y + 230 + 11));
    ASSERT_TRUE(road.WaitForRequest(0x1467, 15000)) << road.client.Stderr();
    const kit::GameServerDouble::Frame* sent = nullptr;
    const auto frames = road.server.Received();
    for (const auto& frame : frames)
        if (frame.opcode == 0x1467) sent = &frame;
    ASSERT_NE(sent, nullptr);
    // n, then per slot: type, serial, bag, slot; the unused eight entries zero.
    std::vector<uint8_t> golden(101, 0);
    const std::vector<uint8_t> head = {0x02, 0xB9, 0x0B, 0x00, 0x00, 0x51, 0x00, 0x00, 0x00, 0x01, 0x00,
                                       0xB9, 0x0B, 0x00, 0x00, 0x52, 0x00, 0x00, 0x00, 0x01, 0x01};
    std::copy(head.begin(), head.end(), golden.begin());
    EXPECT_EQ(sent->body, golden);

    // Result 0 and the blade's record in bag 1, slot 0: window 478 (220 x 110) shows its icon at
    // control 3 (20, 36), and the bag shows it where the first sword was, the second gone.
    kit::QrItemBytes blade;
    blade.type = kBlade, blade.id = 0x99, blade.inventory = 1, blade.slot = 0;
    kit::LeBytes answer;
    answer.U8(0).Bytes(blade.Bytes());
    const std::string bytes = answer.Str();
    ASSERT_EQ(bytes.size(), 62u);
    ASSERT_TRUE(road.server.SendFrame(0x1467, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    const Rect result = Centred(220, 110);
    const Rect resultSlot{result.x + 20, result.y + 36, 32, 32};
    const bool shown = kit::Eventually([&] { return IconIn(resultSlot) && Count(kServiceFrame, result) > 2000; }, 5000);
    shot.SaveIfAsked("recycle-result");
    ASSERT_TRUE(shown) << road.client.Stderr();
    EXPECT_TRUE(IconIn(icons[0]));
    EXPECT_FALSE(IconIn(icons[1]));
}

// Cases of their own suite, so that each suite stays short (each case starts its own client).
class StatusExchangeRoad : public RecycleRoad {};

// The exchanger's row opens window 587 (360 x 330, centred); Start (60, 300; 90 x 22) without a
// material asks for mode 0 with zero item fields and stat code 120.
TEST_F(StatusExchangeRoad, TheStatusExchangersRowOpensTheExchangeAndStartAsks) {
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 100000, 100000)));
    // The exchanger appears where the player stands and is right-clicked where the eye finds it (the
    // client's hover trace names it); its row, clicked once where the menu traces it, opens 587.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kExchanger, 613)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kExchanger, 0, kExchangeRow, why)) << why << "\n" << road.client.Stderr();
    const Rect exchange = Centred(360, 330);
    const bool opened =
        kit::Eventually([&] { return Count(kServiceFrame, exchange) > exchange.w * exchange.h / 3; }, 10000);
    shot.SaveIfAsked("exchange-window");
    ASSERT_TRUE(opened) << road.client.Stderr();

    road.server.ClearReceived();
    ASSERT_TRUE(Press(exchange.x + 60 + 45, exchange.y + 300 + 11));
    ASSERT_TRUE(road.WaitForRequest(0x1850, 10000)) << road.client.Stderr();
    const kit::GameServerDouble::Frame* sent = nullptr;
    const auto frames = road.server.Received();
    for (const auto& frame : frames)
        if (frame.opcode == 0x1850) sent = &frame;
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->body, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0, 0}));
    shot.SaveIfAsked("exchange-roll-page");
}

}  // namespace recycle_road
