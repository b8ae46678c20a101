// The real client in the game frame against the server double: the sample banker is right-clicked,
// its talk menu's bank row asks for the bank (0x1D2A); the double's list answer with two short swords
// opens the bank beside the inventory, their icons in their cells; a bank item dragged to an empty
// cell asks for the move (0x1D14) and the answer moves its icon; the inventory's item dragged onto an
// empty bank cell asks for the deposit (0x1D0E) and the answer puts it into the bank.
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace bank_road_test {

constexpr uint32_t kBanker = 0x5000C;  // job 1: the bank row
constexpr int kBankRow = 18;
constexpr uint32_t kBankerId = 608;    // 0x260
constexpr uint32_t kPlayerType = 0x30180;
// The generated short sword and its icon's colour; the bank page's frame picture.
constexpr uint32_t kSword = 3001;
const kit::IconPicture kSwordIcon("icon_sword.qtx");
constexpr uint32_t kBankFrame = 0x265440;  // 38 84 64
// The 54-cell page ("07_Bank_54.ui"): cells in rows of 9 from (14, 30), 38 pixels apart.
constexpr int kCellX = 14, kCellY = 30, kCellPitch = 38;

struct Rect {
    int x, y, w, h;
};

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

class BankRoad : public kit::RoadTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        // The map login's first item page carries one sword in inventory 1, slot 0.
        kit::QrItemBytes carried;
        carried.type = kSword;
        carried.id = 0x51;
        carried.inventory = 1;
        carried.slot = 0;
        road.scene.items.push_back(carried.Bytes());
        road.scene.typeWord = kPlayerType;
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }

    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    // The sword's icon shows with its middle in the cell.
    bool IconIn(const Rect& cell) {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) && kSwordIcon.ShowsIn(shot, cell.x, cell.y, cell.w, cell.h);
    }
    Rect BankCell(int slot) const {
        return Rect{bank.x + kCellX + kCellPitch * (slot % 9), bank.y + kCellY + kCellPitch * (slot / 9), 32, 32};
    }
    // The bank page by its frame picture's colour: the top-left end of the first run of 300 frame
    // pixels in a row, looked for from a frame drawn after all the client took. A starved client still
    // shows a dragged bank where one of the drag's moves left it for a frame or two after the release:
    // a place read from that frame put the next drag's press beside the bank, onto the skill window,
    // which came on top and hid it.
    bool FindBank() {
        if (!kit::LetATickPass(road.client) || !kit::LetATickPass(road.client)) return false;
        return kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(road.client.x, road.client.window)) return false;
            for (int row = 0; row < shot.height; ++row) {
                int run = 0;
                for (int col = 0; col < shot.width; ++col) {
                    run = kit::WindowShot::Near(shot.At(col, row), kBankFrame, 3) ? run + 1 : 0;
                    if (run == 300) {
                        bank = Rect{col - 299, row, 370, 300};
                        return true;
                    }
                }
            }
            return false;
        }, 20000);  // a hang guard
    }
    // Presses at one point, moves there in steps and releases at the other.
    void Drag(int fromX, int fromY, int toX, int toY) {
        auto& x = road.client.x;
        const auto window = road.client.window.window;
        ASSERT_TRUE(x.Drag(window, fromX, fromY, toX, toY, 5));
        x.MovePointer(window, 5, 5);
    }
    const kit::GameServerDouble::Frame* WaitFor(uint16_t opcode, int timeoutMs) {
        if (!kit::Eventually([&] { return Find(road.server.Received(), opcode) != nullptr; }, timeoutMs)) return nullptr;
        received = road.server.Received();
        return Find(received, opcode);
    }

    // The banker's bank row and the server's list answer: `money` in the bank, 54 slots, no item.
    void OpenEmptyBank(uint32_t money) {
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kBanker, 0, kBankRow, why)) << why << "\n" << road.client.Stderr();
        ASSERT_NE(WaitFor(0x1D2A, 10000), nullptr) << road.client.Stderr();
        kit::LeBytes list(6599);
        list.At(0).U8(0).U32(money).I32(0).U8(54).U8(0);
        ASSERT_TRUE(road.server.SendFrame(0x1D2A, kit::BodyOf(list)));
        ASSERT_TRUE(FindBank()) << road.client.Stderr();
    }

    Rect bank{};
    std::vector<kit::GameServerDouble::Frame> received;
};

TEST_F(BankRoad, TheBankRowOpensTheBankWhoseItemsMoveByDragAndTakeADeposit) {
    // The banker appears where the player stands and is right-clicked where the pointer finds it. The
    // greeting rows take no click; the bank row, clicked once where the menu traces it, sends 0x1D2A
    // with the banker's type word, its id and a zero byte.
    ASSERT_TRUE(road.ShowNpcAtPlayer(kBanker, kBankerId)) << road.client.Stderr();
    road.server.ClearReceived();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kBanker, 0, kBankRow, why)) << why << "\n" << road.client.Stderr();
    SaveShot("bank-menu");
    const kit::GameServerDouble::Frame* open = WaitFor(0x1D2A, 10000);
    ASSERT_NE(open, nullptr) << road.client.Stderr();
    EXPECT_EQ(open->body, (std::vector<uint8_t>{0x0C, 0x00, 0x05, 0x00, 0x60, 0x02, 0x00, 0x00, 0x00}));

    // The 6599-byte list: result 0, money 1,000, 54 slots, two swords in bank slots 0 and 1.
    kit::LeBytes list(6599);
    list.At(0).U8(0).U32(1000).I32(0).U8(54).U8(2);
    for (int i = 0; i < 2; ++i) {
        kit::QrItemBytes sword;
        sword.type = kSword;
        sword.id = 0x61 + uint32_t(i);
        sword.inventory = 100;
        sword.slot = uint8_t(i);
        list.At(11 + 61 * i).Bytes(sword.Bytes());
    }
    ASSERT_TRUE(road.server.SendFrame(0x1D2A, kit::BodyOf(list)));
    ASSERT_TRUE(FindBank()) << road.client.Stderr();
    SaveShot("bank-open");
    EXPECT_TRUE(kit::Eventually([&] { return IconIn(BankCell(0)) && IconIn(BankCell(1)); }, 5000));
    EXPECT_FALSE(IconIn(BankCell(2)));
    // The inventory opened beside it with its sword.
    const Rect inventory{road.client.window.width - 300, 0, 300, road.client.window.height};
    kit::WindowShot shot;
    ASSERT_TRUE(kit::Eventually([&] {
        return IconIn(inventory);
    }, 5000)) << road.client.Stderr();

    // Bank slot 0 dragged to the empty slot 2: {banker id, item id, slot, target}.
    road.server.ClearReceived();
    const Rect from = BankCell(0), to = BankCell(2);
    Drag(from.x + 16, from.y + 16, to.x + 16, to.y + 16);
    const auto* move = WaitFor(0x1D14, 5000);
    ASSERT_NE(move, nullptr) << road.client.Stderr();
    EXPECT_EQ(move->body, (std::vector<uint8_t>{0x60, 0x02, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00, 0x00, 0x02}));
    // The 3-byte answer moves the icon.
    ASSERT_TRUE(road.server.SendFrame(0x1D14, {0x00, 0x00, 0x02}));
    EXPECT_TRUE(kit::Eventually([&] { return IconIn(BankCell(2)) && !IconIn(BankCell(0)); }, 5000))
        << road.client.Stderr();
    SaveShot("bank-moved");

    // The inventory's sword dragged onto the empty bank slot 5: {banker type word, id, item id,
    // inventory, slot, bank slot}.
    ASSERT_TRUE(shot.Read(road.client.x, road.client.window));
    const auto swords = kSwordIcon.Find(shot, inventory.x, inventory.y, inventory.w, inventory.h);
    ASSERT_EQ(swords.size(), 1u);
    road.server.ClearReceived();
    const Rect five = BankCell(5);
    Drag(swords[0].first, swords[0].second, five.x + 16, five.y + 16);
    const auto* deposit = WaitFor(0x1D0E, 5000);
    ASSERT_NE(deposit, nullptr) << road.client.Stderr();
    EXPECT_EQ(deposit->body, (std::vector<uint8_t>{0x0C, 0x00, 0x05, 0x00, 0x60, 0x02, 0x00, 0x00, 0x51, 0x00, 0x00,
                                                   0x00, 0x01, 0x00, 0x05}));
    // The 6-byte answer: the sword leaves the inventory for bank slot 5.
    ASSERT_TRUE(road.server.SendFrame(0x1D0E, {0x00, 0x51, 0x00, 0x00, 0x00, 0x05}));
    EXPECT_TRUE(kit::Eventually([&] {
        return IconIn(BankCell(5)) && !IconIn(inventory);
    }, 5000)) << road.client.Stderr();
    SaveShot("bank-deposit");
}

// A bank item's tip is its own: the bank dragged over the skill window, its sword's cell over a
// skill's icon, shows the sword's box alone (the covered skill window's lines joined it), as large
// as the box the sword shows where nothing lies under it.
TEST_F(BankRoad, ABankItemsTipOverASkillsIconIsTheItemsAlone) {
    ASSERT_TRUE(road.ShowNpcAtPlayer(kBanker, kBankerId)) << road.client.Stderr();
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, kBanker, 0, kBankRow, why)) << why << "\n" << road.client.Stderr();
    ASSERT_NE(WaitFor(0x1D2A, 10000), nullptr) << road.client.Stderr();
    kit::LeBytes list(6599);
    list.At(0).U8(0).U32(1000).I32(0).U8(54).U8(1);
    kit::QrItemBytes sword;
    sword.type = kSword, sword.id = 0x61, sword.inventory = 100, sword.slot = 0;
    list.At(11).Bytes(sword.Bytes());
    ASSERT_TRUE(road.server.SendFrame(0x1D2A, kit::BodyOf(list)));
    ASSERT_TRUE(FindBank()) << road.client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return IconIn(BankCell(0)); }, 5000)) << road.client.Stderr();
    auto& x = road.client.x;
    const auto window = road.client.window.window;
    const int W = road.client.window.width, H = road.client.window.height;
    // The box of what changes when the pointer comes from the bare ground to the sword's cell.
    const auto tip = [&](const std::string& name) {
        const Rect cell = BankCell(0);
        x.MovePointer(window, 5, H / 2);
        kit::WindowShot still;
        EXPECT_TRUE(kit::WaitForStillScreen(road.client, still));
        x.MovePointer(window, cell.x + 16, cell.y + 16);
        kit::ScreenBox box;
        kit::Eventually([&] {
            kit::WindowShot shot;
            if (!shot.Read(x, road.client.window)) return false;
            shot.SaveIfAsked(name);
            // Near the cell, where the box opens (the world farther off has figures of its own).
            box = kit::DifferingBox(still, shot, cell.x - 20, cell.y - 200, cell.x + 400, cell.y + 400,
                                    kit::ScreenBox{cell.x - 2, cell.y - 2, cell.x + 34, cell.y + 34});
            return box.count > 300;
        }, 5000);
        return box;
    };
    const kit::ScreenBox alone = tip("bank-tip-alone");
    ASSERT_GT(alone.count, 300) << "no tip over the sword";

    // The menu bar's skill button (the sixth control, 110 px in) opens the skill window; its tree
    // ("Skill_H_1.ui", right-anchored 140 px from the edge, 40 down) shows a skill at (8, 172).
    ASSERT_TRUE(x.Click(window, 110 + 16, H - 36 + 18, 1));
    const int skillX = W - 140 - 256 + 8, skillY = 40 + 172;
    ASSERT_TRUE(road.client.process.WaitForStderr("window 14 open", 5000)) << road.client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    // The bank by its title bar, its first cell onto the skill's icon (the bank comes on top).
    // A drag the loaded client took as a click leaves the bank where it was: a person drags again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Rect before = BankCell(0);
        if (std::abs(before.x - skillX) <= 2 && std::abs(before.y - skillY) <= 2) break;
        // The pointer stays on the title until the client has taken the release: a window follows the
        // pointer where it is when the client reads a move, and a starved client read the move away
        // before the drag's last move, carrying the bank off the screen. Then it leaves the title,
        // whose tip would cover the bank's top rows.
        ASSERT_TRUE(x.Drag(window, bank.x + 150, bank.y + 10, bank.x + 150 + skillX - before.x,
                           bank.y + 10 + skillY - before.y, 5));
        ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
        x.MovePointer(window, 5, 5);
        ASSERT_TRUE(FindBank()) << road.client.Stderr();
    }
    ASSERT_NEAR(BankCell(0).x, skillX, 2);
    ASSERT_NEAR(BankCell(0).y, skillY, 2);
    const kit::ScreenBox covered = tip("bank-tip-over-skill");
    EXPECT_EQ(covered.bottom - covered.top, alone.bottom - alone.top) << "the skill's lines joined the sword's";
    EXPECT_EQ(covered.Width(), alone.Width());
}

// The page's foot says what its button does and how money goes in: "Withdraw" across its 80-pixel
// button (a lone "$" stood there) and the line under it. With nothing in the bank the button says so
// in the chat and opens no count input (whose every amount ended in "That is more money than there
// is."); with money in the bank it opens the input.
TEST_F(BankRoad, WithdrawFromAnEmptyBankSaysHowMoneyGoesInAndFromAFullOneAsksHowMuch) {
    ASSERT_TRUE(road.ShowNpcAtPlayer(kBanker, kBankerId)) << road.client.Stderr();
    ASSERT_NO_FATAL_FAILURE(OpenEmptyBank(0));
    auto& x = road.client.x;
    const auto window = road.client.window.window;
    const Rect button{bank.x + 14, bank.y + 264, 80, 24};
    x.MovePointer(window, 5, road.client.window.height / 2);
    kit::WindowShot still;
    ASSERT_TRUE(kit::WaitForStillScreen(road.client, still));
    still.SaveIfAsked("bank-empty");
    EXPECT_GT(still.CountLightIn(button.x + 4, button.y + 4, 34, 16), 8) << "the caption's left half";
    EXPECT_GT(still.CountLightIn(button.x + 42, button.y + 4, 34, 16), 8) << "the caption's right half";
    EXPECT_GT(still.CountLightIn(bank.x + 14, bank.y + 302, 170, 16), 40) << "the line under the button";
    EXPECT_GT(still.CountLightIn(bank.x + 184, bank.y + 302, 170, 16), 40) << "the line's end";

    // A click on the button, the pointer taken off it again: the chat's line, and no input near it.
    const auto clickAndLook = [&](const std::string& name) {
        EXPECT_TRUE(x.Click(window, button.x + 40, button.y + 12, 1));
        x.MovePointer(window, 5, road.client.window.height / 2);
        kit::WindowShot shot;
        EXPECT_TRUE(kit::WaitForStillScreen(road.client, shot));
        shot.SaveIfAsked(name);
        return kit::DifferingBox(still, shot, bank.x - 100, bank.y, bank.x + 470, bank.y + 500);
    };
    const kit::ScreenBox empty = clickAndLook("bank-withdraw-empty");
    EXPECT_TRUE(road.client.process.WaitForStderr("chat line 6: The bank holds no money. Carry the bags' $ onto the bank", 5000))
        << road.client.Stderr();
    EXPECT_LT(empty.count, 400) << "something opened over the bank";
    EXPECT_FALSE(road.client.process.WaitForStderr("That is more money than there is.", 100));

    // The bank answered again with 500 in it: the same click opens the count input.
    ASSERT_TRUE(road.server.SendFrame(0x1D2A, [] {
        kit::LeBytes list(6599);
        list.At(0).U8(0).U32(500).I32(0).U8(54).U8(0);
        return kit::BodyOf(list);
    }()));
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(x, road.client.window) &&
               shot.CountLightIn(bank.x + 102, bank.y + 268, 110, 16) > still.CountLightIn(bank.x + 102, bank.y + 268, 110, 16);
    }, 5000)) << "the bank's 500 not shown";
    ASSERT_TRUE(kit::WaitForStillScreen(road.client, still));
    const kit::ScreenBox input = clickAndLook("bank-withdraw-input");
    EXPECT_GT(input.count, 2000) << "no count input opened";
}

}  // namespace bank_road_test
