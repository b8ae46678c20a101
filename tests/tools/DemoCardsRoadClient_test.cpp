// The card hall of the demo world on the real client, by clicks as a person plays it: the client comes
// to the demo's gate straight with its first character and the demo's content switches (153: the
// card games). The card dealer, right-clicked, opens the hall's channel page; its Sutda button enters
// the two-card channel, whose lobby lists the dealer's table; the room's row and Join seat the
// player with three residents on the table page; the demo starts the round and deals; once the two
// cards show face up, the ping button bets and the demo plays the round to its result, paying the
// pot into the character's row. No request of the walk goes unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <regex>
#include <string>

namespace demo_cards_road {

constexpr int kWaitMs = 20000;
constexpr uint32_t kDealer = 0x500E7, kDealerId = 731;
constexpr uint32_t kFrameColour = 0x163C28;  // cardgame_frame.qtx: the hall's pages
constexpr uint32_t kFeltColour = 0x145A32;   // cardtable_felt.qtx: the table page

// The colour the sample-data script gives a card face of the table map (suit in red, rank in green).
uint32_t FaceColour(int suit, int rank) { return uint32_t(40 + 50 * suit) << 16 | uint32_t(18 * rank) << 8 | 160u; }

TEST(DemoCardsRoadClient, TheDealerOpensTheHallAndARoundAtTheDealersTableIsPlayedToItsResult) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    kit::TempDataRoot root;
    kit::ShownClient client;
    ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, root, client, why)) << why;
    ASSERT_TRUE(client.process.WaitForStderr(kit::GameRoad::kGameFrameTrace, kWaitMs)) << client.Stderr();
    ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", kWaitMs)) << client.Stderr();
    auto logged = [&](const std::string& text) {
        return kit::Eventually([&] { return demo.process.Stderr().find(text) != std::string::npos; }, kWaitMs);
    };
    const int w = client.window.width, h = client.window.height;
    kit::WindowShot shot;
    auto shows = [&](uint32_t colour, int x, int y, int width, int height, const char* name) {
        return kit::Eventually([&] {
            if (!shot.Read(client.x, client.window)) return false;
            shot.SaveIfAsked(name);
            return shot.CountIn(colour, 10, x, y, width, height) > width * height / 4;
        }, kWaitMs);
    };

    // The dealer stands right of the start point, beside the dungeon keeper: right-clicked, the hall's
    // channel page (420 x 300, centred) opens.
    char hover[64];
    std::snprintf(hover, sizeof hover, "hover entity 0x%08X %u\n", kDealer, kDealerId);
    int x = 0, y = 0;
    ASSERT_TRUE(kit::PointAtTrace(client, hover, x, y, h / 20, w / 4)) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
    ASSERT_TRUE(logged("bytes) card dealer: the card hall opened (")) << demo.process.Stderr();
    const int cx = w / 2 - 210, cy = h / 2 - 150;
    ASSERT_TRUE(shows(kFrameColour, cx, cy, 420, 300, "demo-cards-hall")) << client.Stderr();

    // The Sutda button (control 3 at 20, 60): the channel, then its room list.
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 110, cy + 72, 1));
    ASSERT_TRUE(logged("bytes) card channel entered (")) << demo.process.Stderr();
    ASSERT_TRUE(logged("bytes) card room list (")) << demo.process.Stderr();

    // The lobby (640 x 480, centred): the dealer's table on the list's first row (at 10, 40); its row
    // asks for the room's seats, Join (control 3 at 420, 70) enters it.
    const int lx = w / 2 - 320, ly = h / 2 - 240;
    ASSERT_TRUE(shows(kFrameColour, lx, ly, 640, 480, "demo-cards-lobby")) << client.Stderr();
    // The lobby covers the meadow, whose people walk on: it is still once it drew what came.
    kit::WindowShot before;
    auto lobbyStill = [&] {
        return kit::Eventually([&] {
            const bool still = shot.Read(client.x, client.window) && before.width == shot.width &&
                               kit::ChangedIn(shot, before, lx, ly, 640, 480) == 0;
            before = shot;
            return still;
        }, kWaitMs);
    };
    ASSERT_TRUE(lobbyStill()) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 120, ly + 69, 1));
    ASSERT_TRUE(logged("bytes) card room info (")) << demo.process.Stderr();
    ASSERT_TRUE(lobbyStill()) << client.Stderr();
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 470, ly + 82, 1));
    ASSERT_TRUE(logged("bytes) card room entered (")) << demo.process.Stderr();
    const int tx = w / 2 - 400, ty = h / 2 - 300;
    ASSERT_TRUE(shows(kFeltColour, tx, ty, 800, 600, "demo-cards-table")) << client.Stderr();

    // The demo starts the round and deals: the player's two cards show face up in its seat, and
    // its turn lights the bet buttons; ping (control 8 at 510, 572) bets the ante.
    std::smatch dealt;
    ASSERT_TRUE(kit::Eventually([&] {
        const std::string log = demo.process.Stderr();
        return std::regex_search(log, dealt, std::regex(R"(card round 1 begins: (\d)-(\d+) and (\d)-(\d+) in hand)"));
    }, kWaitMs)) << demo.process.Stderr();
    const int suits[2] = {std::stoi(dealt[1]), std::stoi(dealt[3])}, ranks[2] = {std::stoi(dealt[2]), std::stoi(dealt[4])};
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked("demo-cards-dealt");
        for (int k = 0; k < 2; ++k)
            if (shot.CountIn(FaceColour(suits[k], ranks[k]), 10, tx, ty + 380, 800, 220) < 600) return false;
        return true;
    }, kWaitMs)) << dealt.str() << "\n" << client.Stderr();
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 542, ty + 584, 1));
    ASSERT_TRUE(logged("bytes) card bet: ping (")) << demo.process.Stderr();
    EXPECT_TRUE(logged("'s card round 1: ")) << demo.process.Stderr();
    const std::string line = kit::DemoUnanswered(demo);
    EXPECT_TRUE(line.empty()) << line;
    client.process.Kill();
    kit::StopWith(demo, SIGTERM);
}

}  // namespace demo_cards_road
