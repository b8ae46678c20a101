// The real client in the game frame against the server double with the card games switched on
// (switches 153, 178 and 186 through the developers' switch list): the double's open answer shows
// the channel page of window 331; a click on the first channel button sends 0x0329 {1}; its answer 4
// shows box 19059 with an OK alone above the centre, whose OK closes it; after a second click's
// answer 0 the client asks for room-list page 1 and the lobby shows the double's room; a click on the
// room asks for its info, whose seat gets a talk button that opens a one-to-one window, which shows
// the double's one-to-one line and tells the partner when its close button is pressed; a typed
// room-chat line goes out as a chat request of type 23; make-room with a typed name sends the 68-byte
// 0x032D.
#include "support/CardGameBodies.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace card_game_hall_road {

constexpr uint32_t kFrameColour = 0x163C28;  // cardgame_frame.qtx
constexpr uint32_t kButtonFace = 0x46506E;   // the message boxes' buttons (button image 897)
constexpr uint32_t kPartnerId = 9, kPartnerNumber = 42;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Type(kit::ShownClient& client, const std::string& keys) {
    for (char c : keys) {
        const std::string key(1, c);
        client.x.SendKey(client.window.window, key.c_str(), true);
        client.x.SendKey(client.window.window, key.c_str(), false);
        Pause(30);
    }
}

void Press(kit::ShownClient& client, const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        client.x.SendKey(client.window.window, key, true);
        client.x.SendKey(client.window.window, key, false);
        Pause(20);
    }
}

TEST(CardGameHallRoadClient, ChannelLobbyRoomTalkWindowRoomChatAndMakeRoom) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperContentSwitches 153,178,186\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));

    // The open answer: the channel page (420 x 300, centred) in the frame's colour.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x0328, kit::CardOpenAnswer(0, 5000, 700)));
    const int cx = W / 2 - 210, cy = H / 2 - 150;
    int frame = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        frame = now.Read(client.x, client.window) ? now.CountIn(kFrameColour, 10, cx, cy, 420, 300) : 0;
        return frame > 420 * 300 / 3;
    }, 8000)) << frame << "\n" << client.Stderr();
    now.SaveIfAsked("cards-channel");

    // The first channel button (control 3 at 20, 60; 180 x 24).
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 110, cy + 72));
    std::vector<uint8_t> body;
    ASSERT_TRUE(WaitForBody(road, 0x0329, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{1}));

    // Answer 4: box 19059 (kind 9) above the centre with its OK alone; the OK closes it.
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    ASSERT_TRUE(road.server.SendFrame(0x0329, {4}));
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) &&
               now.NewBoxOf(before, kButtonFace, 4, left, top, right, bottom, count) && right - left + 1 >= 40 &&
               bottom - top + 1 >= 16;
    }, 8000)) << left << "," << top << " " << right << "," << bottom << "\n" << client.Stderr();
    now.SaveIfAsked("cards-box-19059");
    EXPECT_LT(right - left + 1, 100) << "one button";
    EXPECT_LT(bottom, H / 2);
    // The text's line above the button.
    EXPECT_GE(ChangedIn(now, before, std::max(0, right - 300), std::max(0, top - 40), 300, 30), 40u);
    ASSERT_TRUE(client.x.Click(client.window.window, (left + right) / 2, (top + bottom) / 2));
    const int shown = count;
    EXPECT_TRUE(kit::Eventually([&] {
        int l, t, r, b, n = 0;
        return now.Read(client.x, client.window) &&
               (!now.NewBoxOf(before, kButtonFace, 4, l, t, r, b, n) || n < shown / 4);
    }, 8000)) << client.Stderr();

    // A second click asks again.
    road.server.ClearReceived();
    Pause(600);
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 110, cy + 72));
    ASSERT_TRUE(WaitForBody(road, 0x0329, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{1}));

    // The channel answer: the lobby of kind 1 asks for page 1 without a filter.
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    ASSERT_TRUE(road.server.SendFrame(0x0329, {0}));
    ASSERT_TRUE(WaitForBody(road, 0x032B, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{1, 0}));

    // The room list: one room; its row shows in the list (400 x 220 at 10, 40 of the 640 x 480 lobby).
    const int lx = W / 2 - 320, ly = H / 2 - 240;
    kit::CardRoomBytes room;
    room.number = 7;
    room.players = 1;
    room.seats = 5;
    room.title = "Road room";
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    ASSERT_TRUE(road.server.SendFrame(0x032B, kit::CardRoomListAnswer(1, 1, 1, {room})));
    size_t rowCells = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        rowCells = now.Read(client.x, client.window) ? ChangedIn(now, before, lx + 10, ly + 60, 388, 20) : 0;
        return rowCells >= 30;
    }, 8000)) << rowCells << "\n" << client.Stderr();
    now.SaveIfAsked("cards-lobby");

    // A click on the row asks for the room's info (0x032C with the room number).
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 120, ly + 69));
    ASSERT_TRUE(WaitForBody(road, 0x032C, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{7}));

    // The info: one seat taken; its talk button (control 31 at 576, 190) opens a one-to-one window
    // ("Talk.ui", 240 x 200, centred).
    kit::LeBytes info;
    info.U8(0).Bytes(kit::CardRoomStateBytes(kPartnerId, kPartnerNumber, kPartnerId, kPartnerNumber, 100, 0,
                                             {kit::CardSeatBytes{kPartnerId, kPartnerNumber, 1, 2500, "Mina"}})
                         .Str());
    ASSERT_TRUE(road.server.SendFrame(0x032C, kit::CardVector(info)));
    ASSERT_TRUE(kit::LetTicksPass(client, 3)) << client.Stderr();  // the info handled, then drawn
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 603, ly + 200));
    const int tx = W / 2 - 120, ty = H / 2 - 100;
    size_t talkCells = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        talkCells = now.Read(client.x, client.window) ? ChangedIn(now, before, tx, ty, 240, 200) : 0;
        return talkCells >= 20000;
    }, 8000)) << talkCells << "\n" << client.Stderr();
    now.SaveIfAsked("cards-talk");

    // The partner's line (7978 record, kind 0) shows in the window's list (224 x 124 at 8, 46).
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));
    const std::string said = "Hello there";
    kit::LeBytes incoming;
    incoming.U8(0).U32(kPartnerId).U32(kPartnerNumber).Text("Mina", 21).U32(0).U32(0).U8(0).U8(0).U16(0);
    incoming.U16(uint16_t(said.size())).Bytes(said);
    ASSERT_TRUE(road.server.SendFrame(0x1F2A, kit::CardVector(incoming)));
    size_t lineCells = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        lineCells = now.Read(client.x, client.window) ? ChangedIn(now, before, tx + 8, ty + 46, 212, 20) : 0;
        return lineCells >= 40;
    }, 8000)) << lineCells << "\n" << client.Stderr();
    now.SaveIfAsked("cards-talk-line");

    // Its Close button (62 x 20 at 170, 176) tells the partner: kind 2 with text 19090.
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 200, ty + 186));
    ASSERT_TRUE(WaitForBody(road, 0x1F2A, body)) << client.Stderr();
    const std::string closed = "The other player closed the talk.";
    EXPECT_EQ(body, kit::CardVector(kit::LeBytes()
                                        .U32(uint32_t(road.scene.characterId))
                                        .U32(kPartnerId)
                                        .U32(kPartnerNumber)
                                        .U8(2)
                                        .U16(uint16_t(closed.size()))
                                        .Bytes(closed)));

    // A room-chat line: the input lies under the chat area (400 x 120 at 10, 300).
    road.server.ClearReceived();
    Pause(600);
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 60, ly + 428));
    Type(client, "hi");
    Press(client, "Return");
    ASSERT_TRUE(WaitForBody(road, 0x1F29, body)) << client.Stderr();
    EXPECT_EQ(body, kit::CardVector(kit::LeBytes().U32(uint32_t(road.scene.characterId)).U16(2).Bytes("hi")));

    // Make room (control 5 at 530, 40): the window (360 x 260, centred) suggests a name; the typed one
    // replaces it and Create sends stake 100, no password, five seats and the name.
    Pause(600);
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 580, ly + 52));
    Pause(800);
    const int mx = W / 2 - 180, my = H / 2 - 130;
    ASSERT_TRUE(client.x.Click(client.window.window, mx + 330, my + 43));
    Press(client, "End");
    Press(client, "BackSpace", 40);
    Pause(500);
    Type(client, "hint");
    Pause(300);
    ASSERT_TRUE(client.x.Click(client.window.window, mx + 125, my + 238));
    ASSERT_TRUE(WaitForBody(road, 0x032D, body)) << client.Stderr();
    kit::LeBytes golden;
    golden.I64(100).U8(0).U8(5).Text("", 6).U8(0).Text("hint", 50).U8(0);
    EXPECT_EQ(body.size(), 68u);
    EXPECT_EQ(body, kit::CardVector(golden));

    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(10, code)) << client.Stderr();
    client.process.Kill();
}

}  // namespace card_game_hall_road
