// The real client in the game frame against the server double: a party member's quest share offer
// opens window 459; the player's click on Accept asks for the quest and answers the offer (both
// requests byte for byte); after the server's answer the quest key (J) opens the tracker, which
// lists the quest in the colour of its level, and a click on that row opens window 458 beside it
// with the quest's name; its give-up button asks first, and OK sends the give-up request (byte for
// byte), whose answer takes the quest off the tracker.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrameColour = 0x184878;  // quest_frame.qtx
constexpr uint32_t kRed = 0xFF0000;          // a quest whose required level the player has not passed
constexpr uint32_t kDialogButton = 0x46506E; // the question's OK and Cancel (login_button.qtx)
constexpr int kTolerance = 6;

std::vector<uint8_t> Bytes(const kit::LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Box Find(const kit::WindowShot& shot, uint32_t colour, int x0, int y0, int w, int h) {
    Box b;
    for (int y = std::max(0, y0); y < std::min(shot.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(shot.width, x0 + w); ++x) {
            if (!kit::WindowShot::Near(shot.At(x, y), colour, kTolerance)) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    return b;
}

std::vector<uint8_t> Request(kit::GameRoad& road, uint16_t opcode) {
    for (const auto& frame : road.server.Received())
        if (frame.opcode == opcode) return frame.body;
    return {};
}

TEST(QuestClient, ASharedQuestIsTakenAndTheTrackerShowsIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.level = 1;  // the tracker writes a quest of the player's own level in red
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;

    // The offer of quest 1 ("A letter for the gate") from member 601: window 459, 300 x 120, in
    // the middle of the screen.
    ASSERT_TRUE(road.server.SendFrame(0x171C, Bytes(kit::LeBytes().U32(601).U32(0).U32(1).U8(0))));
    kit::WindowShot shot;
    Box offer;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        offer = Find(shot, kFrameColour, W / 2 - 200, H / 2 - 100, 400, 200);
        return offer.count >= 300 * 120 / 2;
    }, 8000)) << offer.count << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-offer");
    ASSERT_GE(offer.count, 300 * 120 / 2);
    EXPECT_NEAR(offer.right - offer.left + 1, 300, 2);

    // Accept (60, 90 in the window): the quest's accept request and the answer to the offer.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, offer.left + 100, offer.top + 101));
    ASSERT_TRUE(road.WaitForRequest(0x171D, 5000)) << client.Stderr();
    ASSERT_TRUE(road.WaitForRequest(0x1A03, 5000)) << client.Stderr();
    EXPECT_EQ(Request(road, 0x1A03), Bytes(kit::LeBytes().U32(1)));
    EXPECT_EQ(Request(road, 0x171D), Bytes(kit::LeBytes().U32(0).U32(1).U8(0)));
    ASSERT_TRUE(road.server.SendFrame(0x1A03, Bytes(kit::LeBytes().U8(0).U32(1))));

    // J opens the tracker (400 x 320 at the left edge, half its height above the middle): the
    // quest's row (required level 1, a level-1 player) is written in red in the tree (70 down).
    const int top = H / 2 - 160;
    Box row;
    bool listed = false;
    for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
        client.x.SendKey(client.window.window, "j", true);
        kit::Eventually([] { return false; }, 120);
        client.x.SendKey(client.window.window, "j", false);
        listed = kit::Eventually([&] {
            if (!shot.Read(client.x, client.window)) return false;
            row = Find(shot, kRed, 0, top + 70, 400, 220);
            return row.count >= 20;
        }, 4000);
    }
    EXPECT_TRUE(listed) << row.count << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-tracker");
    ASSERT_TRUE(listed);
    EXPECT_GE(Find(shot, kFrameColour, 0, top, 400, 320).count, 400 * 320 / 3);

    // A click on the row opens window 458 at the tracker's right edge with the quest's name.
    ASSERT_TRUE(client.x.Click(client.window.window, (row.left + row.right) / 2, (row.top + row.bottom) / 2));
    Box infos;
    int nameInk = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        infos = Find(shot, kFrameColour, 400, top, 320, 420);
        nameInk = 0;
        for (int y = top + 24; y < top + 40; ++y)
            for (int x = 408; x < 708; ++x) nameInk += !kit::WindowShot::Near(shot.At(x, y), kFrameColour, kTolerance);
        return infos.count >= 320 * 420 / 3 && nameInk >= 30;
    }, 8000)) << infos.count << " " << nameInk << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-infos");
    EXPECT_EQ(infos.left, 400);

    // Give up (132, 394 in window 458) asks first: OK, the left of the question's two buttons,
    // sends the give-up request; the server's answer takes the row out of the tracker.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, 400 + 132 + 30, top + 394 + 10));
    // The two buttons' rows are those with at least 80 pixels of the button colour.
    Box buttons;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        buttons = Box();
        for (int y = H / 2 - 150; y < H / 2 + 150; ++y) {
            const Box line = Find(shot, kDialogButton, W / 2 - 250, y, 500, 1);
            if (line.count < 80) continue;
            buttons.left = std::min(buttons.left, line.left);
            buttons.top = std::min(buttons.top, y);
            buttons.bottom = std::max(buttons.bottom, y);
            buttons.count += line.count;
        }
        return buttons.bottom - buttons.top >= 15;
    }, 8000)) << buttons.count << "\n" << client.Stderr();
    shot.SaveIfAsked("quest-give-up");
    ASSERT_TRUE(client.x.Click(client.window.window, buttons.left + 30, (buttons.top + buttons.bottom) / 2));
    ASSERT_TRUE(road.WaitForRequest(0x1A05, 5000)) << client.Stderr();
    EXPECT_EQ(Request(road, 0x1A05), Bytes(kit::LeBytes().U32(1)));
    ASSERT_TRUE(road.server.SendFrame(0x1A05, Bytes(kit::LeBytes().U32(1).U8(0))));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && Find(shot, kRed, 0, top + 70, 400, 220).count == 0;
    }, 8000)) << client.Stderr();

    client.process.Kill();
}

}  // namespace
