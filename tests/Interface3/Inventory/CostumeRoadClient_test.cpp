// The real client in the game frame against the server double: the stylist (job 1036) is right-clicked
// and its talk menu's costume row asks for the costume bank (0x1D2F); the double's list answer with one
// festival robe opens the costume bank with its icon in the cell; the robe dragged to an empty cell asks
// for the move (0x1D32) and the answer moves its icon. Under a service with content switch 32 the menu
// bar's button 13 opens the board-game exchange (302), which asks for its balance (0x0354).
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadFixture.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace costume_road_test {

constexpr uint32_t kStylist = 0x50005;  // job 1036: the costume row
constexpr uint32_t kStylistId = 0x2A1;
constexpr int kCostumeRow = 261;  // the stylist's menu action that asks for the costume bank
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kRobe = 3101;             // the festival robe
const kit::IconPicture kRobeIcon("icon_robe.qtx");
constexpr uint32_t kCostumeFrame = 0x542666;  // costume_frame.qtx: 84 38 102
constexpr uint32_t kBadukiFrame = 0x1E606E;   // baduki_frame.qtx: 30 96 110
// "08_costumeinven.ui": 370 x 300, the cells in rows of 9 from (14, 30), 38 pixels apart.
constexpr int kCellX = 14, kCellY = 30, kCellPitch = 38;

struct Rect {
    int x, y, w, h;
};

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

class CostumeRoad : public kit::RoadTest {
protected:
    void Enter(const std::string& config = {}) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why, config)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }

    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    bool IconIn(const Rect& cell) {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return false;
        return kRobeIcon.ShowsIn(shot, cell.x, cell.y, cell.w, cell.h);
    }
    Rect Cell(int slot) const {
        return Rect{bank.x + kCellX + kCellPitch * (slot % 9), bank.y + kCellY + kCellPitch * (slot / 9), 32, 32};
    }
    // A window by its frame picture's colour: the top-left end of the first run of `run` pixels.
    bool FindFrame(uint32_t colour, int run, Rect& found, int w, int h) {
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            for (int row = 0; row < shot.height; ++row) {
                int count = 0;
                for (int col = 0; col < shot.width; ++col) {
                    count = kit::WindowShot::Near(shot.At(col, row), colour, 3) ? count + 1 : 0;
                    if (count == run) {
                        found = Rect{col - run + 1, row, w, h};
                        return true;
                    }
                }
            }
            return false;
        }, 5000);
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        auto& x = road.client.x;
        const auto window = road.client.window.window;
        ASSERT_TRUE(x.MovePointer(window, fromX, fromY));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(x.Drag(window, fromX, fromY, toX, toY, 5));
        x.MovePointer(window, 5, 5);
    }
    const kit::GameServerDouble::Frame* WaitFor(uint16_t opcode, int timeoutMs) {
        if (!kit::Eventually([&] { return Find(road.server.Received(), opcode) != nullptr; }, timeoutMs)) return nullptr;
        received = road.server.Received();
        return Find(received, opcode);
    }

    Rect bank{};
    std::vector<kit::GameServerDouble::Frame> received;
};

TEST_F(CostumeRoad, TheCostumeRowOpensTheCostumeBankWhoseRobeMovesByDrag) {
    Enter();
    if (IsSkipped() || HasFatalFailure()) return;
    // The stylist appears where the player stands (the 51-byte NPC appear); the pointer looks for it
    // once its model is built (the first NPC model of the scene).
    ASSERT_TRUE(road.ShowNpcAtPlayer(kStylist, kStylistId)) << road.client.Stderr();
    // Right-clicked where the pointer finds it; its menu traces where the costume row is drawn, and that
    // row is clicked once. Its request is the stylist's type word and id.
    road.server.ClearReceived();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kStylist, 0, kCostumeRow, why)) << why << "\n" << road.client.Stderr();
    SaveShot("costume-menu");
    const kit::GameServerDouble::Frame* open = WaitFor(0x1D2F, 10000);
    ASSERT_NE(open, nullptr) << road.client.Stderr();
    EXPECT_EQ(open->body, (std::vector<uint8_t>{0x05, 0x00, 0x05, 0x00, 0xA1, 0x02, 0x00, 0x00}));

    // The 6591-byte list: result 0, 54 slots, one item, then 108 records of 61 bytes; the robe's record
    // (type, id, inventory byte 50, bank slot byte 51, stack byte 52) first.
    kit::LeBytes list(6591);
    list.At(0).U8(0).U8(54).U8(1);
    list.At(3).U32(kRobe).U32(0x71);
    list.At(3 + 50).U8(0).U8(0).U8(1);
    ASSERT_TRUE(road.server.SendFrame(0x1D2F, kit::BodyOf(list)));
    ASSERT_TRUE(FindFrame(kCostumeFrame, 300, bank, 370, 300)) << road.client.Stderr();
    SaveShot("costume-open");
    ASSERT_TRUE(kit::Eventually([&] { return IconIn(Cell(0)); }, 5000)) << road.client.Stderr();
    EXPECT_FALSE(IconIn(Cell(2)));

    // Slot 0 dragged to the empty slot 2: {stylist id, item id, source slot, target slot}.
    road.server.ClearReceived();
    const Rect from = Cell(0), to = Cell(2);
    Drag(from.x + 16, from.y + 16, to.x + 16, to.y + 16);
    const auto* move = WaitFor(0x1D32, 5000);
    ASSERT_NE(move, nullptr) << road.client.Stderr();
    EXPECT_EQ(move->body, (std::vector<uint8_t>{0xA1, 0x02, 0x00, 0x00, 0x71, 0x00, 0x00, 0x00, 0x00, 0x02}));
    // The 3-byte answer {result, from, to} moves the icon.
    ASSERT_TRUE(road.server.SendFrame(0x1D32, {0x00, 0x00, 0x02}));
    EXPECT_TRUE(kit::Eventually([&] { return IconIn(Cell(2)) && !IconIn(Cell(0)); }, 5000)) << road.client.Stderr();
    SaveShot("costume-moved");
}

// A suite of its own, so that it runs beside the other.
class CostumeExchangeRoad : public CostumeRoad {};

TEST_F(CostumeExchangeRoad, UnderTheBoardGameServiceTheMenuBarOpensTheExchangeWhichAsksForItsBalance) {
    // The 9.9.9.9 service has content switch 32 on.
    Enter("setvariable DeveloperServiceTag KV_9.9.9.9\n");
    if (IsSkipped() || HasFatalFailure()) return;
    kit::ShownClient& client = road.client;
    const int h = client.window.height;
    client.x.SendKey(client.window.window, "Shift_L", true);
    client.x.SendKey(client.window.window, "Shift_L", false);
    kit::Eventually([] { return false; }, 200);
    // Button 13 of the menu bar: 398 px right of the bar's left edge, the bar along the bottom.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.MovePointer(client.window.window, 398 + 16, h - 36 + 18));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(client.x.Click(client.window.window, 398 + 16, h - 36 + 18, 1));
    const auto* query = WaitFor(0x0354, 5000);
    SaveShot("baduki-click");
    ASSERT_NE(query, nullptr) << client.Stderr();
    EXPECT_EQ(query->body, std::vector<uint8_t>{0});
    Rect window{};
    EXPECT_TRUE(FindFrame(kBadukiFrame, 250, window, 280, 180)) << client.Stderr();
    SaveShot("baduki-open");
}

}  // namespace costume_road_test
