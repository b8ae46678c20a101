// The real client in the game frame against the server double with the card games switched on: from
// the channel page into the four-card channel, the double's enter-room answer (two seats) shows the
// table page; its readiness, start and four-card notices deal, and the local seat's faces show the
// cards' own pictures; choosing cards 0 and 2 and confirming sends 0x033A {5}; a turn lights the bet
// buttons and a click on the first sends 0x033C with its bit.
#include "support/CardGameBodies.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace card_table_road {

constexpr uint32_t kFrameColour = 0x163C28;  // cardgame_frame.qtx
constexpr uint32_t kFeltColour = 0x145A32;   // cardtable_felt.qtx
constexpr uint32_t kPartnerId = 9, kPartnerNumber = 42, kOwnNumber = 700;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The game folder's picture of a card of the table map: "card_" suit letter, "_", rank part.
std::string CardPicture(const kit::TempDataRoot& root, int suit, int rank) {
    const std::string part = rank == 1 ? "a" : rank == 11 ? "j" : rank == 12 ? "q" : rank == 13 ? "k" : std::to_string(rank);
    return root.Path() + "/bitmaps/interface4/bakara/card_" + std::string(1, "chds"[suit - 1]) + "_" + part + ".qtx";
}

TEST(CardTableRoadClient, EnterDealChooseConfirmAndBet) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable DeveloperContentSwitches 153,178,186\n")) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    const int W = client.window.width, H = client.window.height;
    const uint32_t own = uint32_t(road.scene.characterId);
    kit::WindowShot before, now;
    ASSERT_TRUE(kit::WaitForStillScreen(client, before));

    // The open answer shows the channel page; its four-card button (control 5 at 20, 112) enters
    // channel 4.
    ASSERT_TRUE(road.server.SendFrame(0x0328, kit::CardOpenAnswer(0, 5000, kOwnNumber)));
    const int cx = W / 2 - 210, cy = H / 2 - 150;
    EXPECT_TRUE(kit::Eventually([&] {
        return now.Read(client.x, client.window) && now.CountIn(kFrameColour, 10, cx, cy, 420, 300) > 420 * 300 / 3;
    }, 8000)) << client.Stderr();
    road.server.ClearReceived();
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 110, cy + 124));
    std::vector<uint8_t> body;
    ASSERT_TRUE(kit::WaitForBody(road, 0x0329, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{4}));
    ASSERT_TRUE(road.server.SendFrame(0x0329, {0}));
    body.clear();
    ASSERT_TRUE(kit::WaitForBody(road, 0x032B, body)) << client.Stderr();

    // The enter-room answer: a four-card room with the local player and one partner.
    const std::vector<kit::CardSeatBytes> seats = {{own, kOwnNumber, 2, 5000, "Me"},
                                                   {kPartnerId, kPartnerNumber, 2, 2500, "Mina"}};
    ASSERT_TRUE(road.server.SendFrame(
        0x032E, kit::CardEnterRoomAnswer("Badugi road", kit::CardRoomStateBytes(own, kOwnNumber, own, kOwnNumber, 100, 0, seats))));
    const int tx = W / 2 - 400, ty = H / 2 - 300;
    int felt = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        felt = now.Read(client.x, client.window) ? now.CountIn(kFeltColour, 10, tx, ty, 800, 600) : 0;
        return felt > 800 * 600 / 4;
    }, 8000)) << felt << "\n" << client.Stderr();
    now.SaveIfAsked("cards-table");

    // Readiness (the two keys), the start with the local lead, and the four cards.
    kit::LeBytes ready;
    ready.U32(own).U32(kPartnerId).U32(0).U32(0).U32(0).U32(kOwnNumber).U32(kPartnerNumber).U32(0).U32(0).U32(0);
    ASSERT_TRUE(road.server.SendFrame(0x0334, kit::CardVector(ready)));
    ASSERT_TRUE(road.server.SendFrame(0x0336, kit::CardVector(kit::LeBytes().U32(own).U32(kOwnNumber))));
    ASSERT_TRUE(road.server.SendFrame(0x0348, kit::CardFourCards({1, 1, 2, 5, 3, 9, 4, 13})));
    const int suits[4] = {1, 2, 3, 4}, ranks[4] = {1, 5, 9, 13};
    EXPECT_TRUE(kit::Eventually([&] {
        if (!now.Read(client.x, client.window)) return false;
        for (int k = 0; k < 4; ++k)
            if (kit::PictureShownAt(now, CardPicture(root, suits[k], ranks[k]), tx + 310 + 44 * k, ty + 470) < 0.99) return false;
        return true;
    }, 10000)) << client.Stderr();
    now.SaveIfAsked("cards-dealt");

    // The first own turn after the deal opens the card choice: cards 0 and 2 (their choice buttons
    // at 310 and 398, 450), then Change (control 92 at 640, 500).
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x033B, kit::CardBettingBegin(own, kOwnNumber, 1 | 2, 100)));
    Pause(800);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 330, ty + 478));
    Pause(300);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 418, ty + 478));
    Pause(300);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 675, ty + 512));
    body.clear();
    ASSERT_TRUE(kit::WaitForBody(road, 0x033A, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{5}));

    // The next turn lights the bet buttons; the first (control 7 at 300, 572) sends its bit.
    road.server.ClearReceived();
    ASSERT_TRUE(road.server.SendFrame(0x033B, kit::CardBettingBegin(own, kOwnNumber, 1 | 2, 100)));
    Pause(800);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 332, ty + 584));
    body.clear();
    ASSERT_TRUE(kit::WaitForBody(road, 0x033C, body)) << client.Stderr();
    EXPECT_EQ(body, (std::vector<uint8_t>{1}));

    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(10, code)) << client.Stderr();
    client.process.Kill();
}

}  // namespace card_table_road
