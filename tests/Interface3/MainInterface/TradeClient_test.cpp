// The real client in the game frame against the server double: another player appears and asks to
// trade; the question's OK (X events) accepts with a 0x1902 of nine bytes, the accepting answer
// opens the trade window, an inventory item dropped on an own cell is offered (0x1903 of ten
// bytes), the partner's offered item shows on its side and the completion puts the received item
// into the inventory and closes the window. A right click on the player opens its menu at the cursor.
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace trade_client_test {

constexpr uint32_t kPartnerType = 0x30180, kPartnerId = 601;
// The sample short sword (its icon) and the pictures of the trade layout and the menus.
constexpr uint32_t kItemType = 3001, kOwnItemId = 0x51, kPartnerItemId = 0x77;
const kit::IconPicture kIcon("icon_sword.qtx");
constexpr uint32_t kTradeFrame = 0x785424;  // trade_frame: 120 84 36
constexpr uint32_t kMenuColour = 0x246478;  // float_menu: 36 100 120
constexpr uint32_t kButtonFace = 0x46506E;  // the message box buttons
constexpr int kTolerance = 6;

std::vector<uint8_t> TradeBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

std::string SwordRecord(uint32_t id, uint8_t inventory, uint8_t slot) {
    kit::QrItemBytes item;
    item.type = kItemType;
    item.id = id;
    item.inventory = inventory;
    item.slot = slot;
    return item.Bytes();
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

bool ColourBox(const kit::WindowShot& shot, uint32_t colour, Box& box) {
    return shot.BoxOf(colour, kTolerance, box.left, box.top, box.right, box.bottom, box.count) && box.count > 0;
}

// The button-face pixels of now that were not there before.
Box NewButtonFace(const kit::WindowShot& before, const kit::WindowShot& now) {
    Box box{now.width, now.height, -1, -1, 0};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (kit::WindowShot::Near(now.At(x, y), kButtonFace, 4) && !kit::WindowShot::Near(before.At(x, y), kButtonFace, 4)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

const kit::GameServerDouble::Frame* LastOf(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    const kit::GameServerDouble::Frame* found = nullptr;
    for (const auto& frame : frames)
        if (frame.opcode == opcode) found = &frame;
    return found;
}

TEST(TradeClient, AnInvitationAcceptedByClicksTradesAnItemAndTheRightClickOpensThePlayerMenu) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    road.scene.items.push_back(SwordRecord(kOwnItemId, 1, 0));
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const uint32_t selfId = uint32_t(road.scene.characterId);

    // Another player appears beside the local player.
    kit::PlayerAppearBytes other;
    other.type = kPartnerType;
    other.id = kPartnerId;
    other.name = "Ann";
    other.x = road.scene.x;
    other.y = road.scene.y;
    other.z = road.scene.z;
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));

    // The inventory is opened first (at the right edge) with the sword in its first cell.
    kit::WindowShot before, shot;
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (icons = kIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1;
    }, 15000)) << client.Stderr();
    const int iconX = icons[0].first, iconY = icons[0].second;
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(before.Read(client.x, client.window));

    // The partner asks: the question box's two buttons appear.
    ASSERT_TRUE(road.server.SendFrame(0x1901, TradeBytes(kit::LeBytes().U32(kPartnerId).U32(selfId))));
    Box buttons;
    const bool asked = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        buttons = NewButtonFace(before, shot);
        return buttons.Width() >= 130 && buttons.Height() >= 20;
    }, 10000);
    shot.SaveIfAsked("trade-question");
    ASSERT_TRUE(asked) << client.Stderr();

    // OK (the left button) accepts: answer 1, the asker's id, the own id.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, buttons.left + 30, (buttons.top + buttons.bottom) / 2, 1));
    ASSERT_TRUE(road.WaitForRequest(0x1902, 10000)) << client.Stderr();
    std::vector<kit::GameServerDouble::Frame> frames = road.server.Received();
    const auto* answer = LastOf(frames, 0x1902);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->body, (std::vector<uint8_t>{1, 0x59, 0x02, 0, 0, uint8_t(selfId), uint8_t(selfId >> 8),
                                                  uint8_t(selfId >> 16), uint8_t(selfId >> 24)}));

    // The server's accepting answer opens window 35: its 300 x 264 frame picture.
    ASSERT_TRUE(road.server.SendFrame(0x1902, TradeBytes(kit::LeBytes().U8(0).U8(1).U32(kPartnerId).U32(selfId))));
    Box frame;
    const bool opened = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && ColourBox(shot, kTradeFrame, frame) && frame.count > 300 * 100;
    }, 10000);
    shot.SaveIfAsked("trade-open");
    ASSERT_TRUE(opened) << frame.count << "\n" << client.Stderr();
    EXPECT_NEAR(frame.Width(), 300, 2);
    EXPECT_NEAR(frame.Height(), 264, 2);
    // Both sides' scroll bars (128, 52 and 276, 52) carry a raised thumb at the top of their track
    // (its first 8 pixels), not a flat square.
    for (const int barX : {128, 276})
        EXPECT_LT(shot.CommonestShareIn(frame.left + barX, frame.top + 64, 12, 8), 60) << "a flat thumb at " << barX;

    // The sword carried from the inventory onto the first own cell is offered.
    road.server.ClearReceived();
    client.x.Drag(client.window.window, iconX, iconY, frame.left + 12 + 16, frame.top + 52 + 16);
    ASSERT_TRUE(road.WaitForRequest(0x1903, 10000)) << client.Stderr();
    frames = road.server.Received();
    const auto* offer = LastOf(frames, 0x1903);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->body, (std::vector<uint8_t>{0xB9, 0x0B, 0, 0, 0x51, 0, 0, 0, 1, 0}));
    client.x.MovePointer(client.window.window, 5, 5);

    // The own answer, then the partner's offer: a sword on the partner's first cell.
    ASSERT_TRUE(road.server.SendFrame(0x1903, TradeBytes(kit::LeBytes().U8(0).U32(selfId).U8(0).Bytes(SwordRecord(kOwnItemId, 1, 0)))));
    ASSERT_TRUE(road.server.SendFrame(0x1903, TradeBytes(kit::LeBytes().U8(0).U32(kPartnerId).U8(0).Bytes(SwordRecord(kPartnerItemId, 1, 5)))));
    const bool shown = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && kIcon.ShowsIn(shot, frame.left + 160, frame.top + 52, 32, 32);
    }, 10000);
    shot.SaveIfAsked("trade-partner-item");
    EXPECT_TRUE(shown) << client.Stderr();

    // The exchange: new money, one record for inventory 1 slot 2. The window closes; the offered
    // sword left the first cell and the received one shows two cells on.
    kit::LeBytes done(1842);
    done.At(0).U32(500).I32(0).I32(1).At(12).Bytes(SwordRecord(kPartnerItemId, 1, 2));
    ASSERT_TRUE(road.server.SendFrame(0x1908, TradeBytes(done)));
    int frameLeft = 0;
    bool received = false, firstCell = true;
    const bool completed = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        frameLeft = shot.CountIn(kTradeFrame, kTolerance, frame.left, frame.top, frame.Width(), frame.Height());
        received = kIcon.ShowsIn(shot, iconX + 80 - 16, iconY - 16, 32, 32);
        firstCell = kIcon.ShowsIn(shot, iconX - 16, iconY - 16, 32, 32);
        return frameLeft < 1000 && received && !firstCell;
    }, 10000);
    shot.SaveIfAsked("trade-complete");
    EXPECT_TRUE(completed) << frameLeft << " " << received << " " << firstCell << "\n" << client.Stderr();

    // A right click on the player (standing where the local player stands) opens its menu with its
    // top-left corner at the cursor. The pointer is brought onto the partner (the client names what
    // it rests on), then one right click.
    Box menu;
    int clickX = -1, clickY = -1;
    char partner[24];
    std::snprintf(partner, sizeof partner, "entity 0x%08X", kPartnerType);
    ASSERT_TRUE(kit::PointAtHover(client, partner, clickX, clickY)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, clickX, clickY, 3));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && ColourBox(shot, kMenuColour, menu) && menu.count > 2000;
    }, 10000)) << menu.count << "\n" << client.Stderr();
    shot.SaveIfAsked("trade-player-menu");
    ASSERT_GE(clickX, 0) << client.Stderr();
    EXPECT_NEAR(menu.left, clickX, 2);
    EXPECT_NEAR(menu.top, clickY, 2);
    client.process.Kill();
}

}  // namespace trade_client_test
