// The card hall of the demo world on the real client, by clicks as a person plays it. The card table's
// road goes by hand from a new character on the README's run command (the consigner, then the dealer
// right of it, walked up to); the baccarat walk comes to the demo's gate straight with its first
// character (its reveal shortened by the server's option). Both have the demo's content switches (153:
// the card games, 30: baccarat). The card dealer, right-clicked, opens the hall's channel page. Its Sutda
// button enters the two-card channel, whose lobby lists the dealer's table; the room's row and Join
// seat the player with three residents on the table page; the demo starts the round and deals; once
// the two cards show face up, the ping button bets and the demo plays the round to its result,
// paying the pot into the character's row. Its baccarat button opens the baccarat hall; the first
// table's row and Enter seat the player; once the demo opens the betting, a chip and the prince's
// box bet 10,000, which the demo takes; the round ends (the demo's reveal shortened) and the hall's
// chat names the amount paid. At the card table a line typed into the room's chat (a click on its
// input below its list) comes back in the room's list, and a resident of the table answers. No
// request of a walk goes unanswered.
#include "support/ClientProcess.h"
#include "support/DemoClientRoad.h"
#include "support/DemoServerLink.h"
#include "support/DemoWalk.h"
#include "support/GameRoad.h"
#include "support/RoadChecks.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace demo_cards_road {

constexpr int kWaitMs = 20000;
// The lobby's half second of click lock, waited out by the test's clock with room for a starved
// client: its frames' steps follow its smoothed frame rate and fall behind on two busy cores.
constexpr auto kLobbyClickLock = std::chrono::milliseconds(2000);
constexpr uint32_t kDealer = 0x500E7, kDealerId = 731, kConsigner = 0x50020;
constexpr float kDealerDx = 600, kDealerDz = 100;  // from the start point: right of the consigner
constexpr uint32_t kFrameColour = 0x163C28;  // cardgame_frame.qtx: the hall's pages
constexpr uint32_t kFeltColour = 0x145A32;   // cardtable_felt.qtx: the table page
constexpr uint32_t kBaccaratFrame = 0x145A28;  // bakara_frame.qtx: the baccarat hall and table

// The game folder's picture of a card of the table map: "card_" suit letter, "_", rank part.
std::string CardPicture(const std::string& game, int suit, int rank) {
    const std::string part = rank == 1 ? "a" : rank == 11 ? "j" : rank == 12 ? "q" : rank == 13 ? "k" : std::to_string(rank);
    return game + "/bitmaps/interface4/bakara/card_" + std::string(1, "chds"[suit - 1]) + "_" + part + ".qtx";
}

// The demo with the client in the game before the dealer (by hand, or at the demo's gate), and the way
// into the card hall.
class DemoHallWalk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        if (byHand) {
            ASSERT_TRUE(walk.Begin("gambler", why)) << why;
            w = client.window.width, h = client.window.height;
            // The consigner (right of the guide), then the dealer a few steps on, right of it.
            ASSERT_TRUE(walk.WalkUpTo(kConsigner, w / 4, 0, why)) << why;
            ASSERT_TRUE(walk.WalkUpTo(kDealer, w / 4, 0, why)) << why;
        } else {
            ASSERT_TRUE(demo.Start(serverOptions, why)) << why;
            // Demo walked up to the dealer beforehand: 200 nearer the camera than it.
            ASSERT_TRUE(kit::BuyAndStand(demo, {}, kDealerDx, kDealerDz - 200, why)) << why;
            ASSERT_TRUE(kit::ShowClientAtDemoGate(demo, walk.root, client, why)) << why;
            ASSERT_TRUE(client.process.WaitForStderr(kit::GameRoad::kGameFrameTrace, kWaitMs)) << client.Stderr();
            ASSERT_TRUE(client.process.WaitForStderr("set file: laid-out interface on screen", kWaitMs)) << client.Stderr();
        }
        w = client.window.width, h = client.window.height;
        cx = w / 2 - 210, cy = h / 2 - 150;
    }
    void TearDown() override {
        if (!byHand) {
            client.process.Kill();
            kit::StopWith(demo, SIGTERM);
        }
    }
    // The demo's lines: its own process's, or (by hand) the script's, which passes them on.
    std::string DemoLog() { return byHand ? client.Stderr() : demo.process.Stderr(); }
    bool Logged(const std::string& text) {
        return kit::Eventually([&] { return DemoLog().find(text) != std::string::npos; }, kWaitMs);
    }
    std::string Unanswered() { return byHand ? walk.Unanswered() : kit::DemoUnanswered(demo); }
    // Pixels of the tool tip's dark ground in the 100 x 50 above a point, where a tip at the pointer
    // stands.
    int TipGroundAbove(int x, int y) { return shot.CountIn(0x1A1F2A, 6, x - 40, y - 50, 100, 50); }
    bool Shows(uint32_t colour, int x, int y, int width, int height, const char* name) {
        return kit::Eventually([&] {
            if (!shot.Read(client.x, client.window)) return false;
            shot.SaveIfAsked(name);
            return shot.CountIn(colour, 10, x, y, width, height) > width * height / 4;
        }, kWaitMs);
    }
    // The dealer stands ahead, beyond the player's figure: right-clicked, the hall's channel page (420 x
    // 300, centred) opens.
    void OpenTheHall() {
        char hover[64];
        std::snprintf(hover, sizeof hover, "hover entity 0x%08X %u at ", kDealer, kDealerId);
        int x = 0, y = 0;
        ASSERT_TRUE(kit::PointAtTrace(client, hover, x, y, -h / 16, 0)) << client.Stderr();
        ASSERT_TRUE(client.x.Click(client.window.window, x, y, 3));
        ASSERT_TRUE(Logged("bytes) card dealer: the card hall opened (")) << DemoLog();
        ASSERT_TRUE(Shows(kFrameColour, cx, cy, 420, 300, "demo-cards-hall")) << client.Stderr();
        kit::LetATickPass(client);
    }

    bool byHand = false;
    std::vector<std::string> serverOptions{"--fresh"};
    kit::DemoServer demo;
    kit::HandWalk walk;
    kit::ShownClient& client = walk.client;
    kit::WindowShot shot;
    int w = 0, h = 0, cx = 0, cy = 0;  // the window, the channel page
};

class DemoCardsRoadClient : public DemoHallWalk {
protected:
    DemoCardsRoadClient() { byHand = true; }
};
// The reveal shortened to 2 s: the round's end comes while the client still turns the cards.
class DemoBaccaratRoadClient : public DemoHallWalk {
protected:
    DemoBaccaratRoadClient() { serverOptions = {"--fresh", "--baccarat-reveal", "2"}; }
};

TEST_F(DemoCardsRoadClient, TheDealerOpensTheHallAndARoundAtTheDealersTableIsPlayedToItsResult) {
    ASSERT_NO_FATAL_FAILURE(OpenTheHall());

    // The Sutda button (control 3 at 20, 60): the channel, then its room list.
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 110, cy + 72, 1));
    ASSERT_TRUE(Logged("bytes) card channel entered (")) << DemoLog();
    ASSERT_TRUE(Logged("bytes) card room list (")) << DemoLog();

    // The lobby (640 x 480, centred): the dealer's table on the list's first row (at 10, 40); its row
    // asks for the room's seats, Join (control 3 at 420, 70) enters it.
    const int lx = w / 2 - 320, ly = h / 2 - 240;
    // Its band left of where the hall's page stood, which has the lobby's colour too: a starved client
    // still showed the page over the meadow while the lobby's whole rectangle held enough of it.
    ASSERT_TRUE(Shows(kFrameColour, lx, ly, cx - lx, 480, "demo-cards-lobby")) << client.Stderr();
    ASSERT_TRUE(Shows(kFrameColour, lx, ly, 640, 480, "demo-cards-lobby")) << client.Stderr();
    // The lobby covers the meadow, whose people walk on: it is still once it drew what came, two
    // looks a drawn frame apart the same (a starved client may draw none between two quick looks).
    kit::WindowShot before;
    auto lobbyStill = [&] {
        return kit::Eventually([&] {
            const bool still = kit::ReadDrawnShot(client, shot) && before.width == shot.width &&
                               kit::ChangedIn(shot, before, lx, ly, 640, 480) == 0;
            before = shot;
            return still;
        }, kWaitMs);
    };
    ASSERT_TRUE(lobbyStill()) << client.Stderr();
    // The pointer still where the Sutda button was: that button's tip went with its page.
    EXPECT_EQ(TipGroundAbove(cx + 110, cy + 72), 0) << "the Sutda button's tip over the lobby";
    // The table's row (the list's first, 18 high below its 20-pixel header) holds its white text
    // within the row, clear of its lower edge (a title-sized font stood cut there).
    {
        auto whiteIn = [&](int y) {  // light pixels on the list's dark green, the letters' edges too
            int n = 0;
            for (int x = lx + 10; x < lx + 388; ++x) {
                const uint32_t p = shot.At(x, y);
                n += (p >> 16 & 0xFF) > 140 && (p >> 8 & 0xFF) > 140 && (p & 0xFF) > 140 ? 1 : 0;
            }
            return n;
        };
        const int rowTop = ly + 40 + 20;
        int text = 0;
        // The list may be still a moment before the answer's row is drawn into it.
        kit::Eventually([&] {
            if (!shot.Read(client.x, client.window)) return false;
            text = 0;
            for (int y = rowTop + 2; y < rowTop + 15; ++y) text += whiteIn(y);
            return text > 60;
        }, kWaitMs);
        EXPECT_GT(text, 60) << "no text in the table's row";
        EXPECT_EQ(whiteIn(rowTop + 16) + whiteIn(rowTop + 17), 0) << "the row's text runs to its edge";
        if (HasFailure()) shot.SaveIfAsked("demo-cards-row");
    }
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 120, ly + 69, 1));
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(Logged("bytes) card room info (")) << DemoLog();
    ASSERT_TRUE(lobbyStill()) << client.Stderr();
    shot.SaveIfAsked("demo-cards-room");
    // The chosen row keeps its text, a gold rim around it (a bar of button faces striped over it), and
    // the room's values right of the lobby's list stand beside their names (room, state, stake and
    // players at 420, 110 to 170; the values from 490).
    {
        const int rowTop = ly + 40 + 20;
        EXPECT_GT(shot.CountIn(0xF0D278, 8, lx + 10, rowTop, 388, 18), 300) << "no rim around the chosen row";
        EXPECT_GT(shot.CountLightIn(lx + 60, rowTop + 3, 200, 12), 40) << "the chosen row's name";
        EXPECT_EQ(shot.CountIn(0x826432, 10, lx + 10, rowTop + 2, 388, 14), 0) << "a button face over the chosen row";
        for (int i = 0; i < 4; ++i) EXPECT_GT(shot.CountLightIn(lx + 420, ly + 110 + 20 * i, 66, 18), 8) << "detail " << i << "'s name";
        EXPECT_GT(shot.CountLightIn(lx + 490, ly + 150, 140, 18), 8) << "the stake's value";
    }
    // A click locks the lobby's buttons for half a second of its frames' time.
    ASSERT_TRUE(kit::Eventually([&] { return std::chrono::steady_clock::now() - clicked > kLobbyClickLock; }, kWaitMs));
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 470, ly + 82, 1));
    ASSERT_TRUE(Logged("bytes) card room entered (")) << DemoLog();
    const int tx = w / 2 - 400, ty = h / 2 - 300;
    ASSERT_TRUE(Shows(kFeltColour, tx, ty, 800, 600, "demo-cards-table")) << client.Stderr();
    // Join's tip went with the lobby; the owner's Banish stands only beside a player: none at the
    // empty fifth seat (10, 270; its button at 142, 286).
    EXPECT_TRUE(kit::Eventually([&] { return shot.Read(client.x, client.window) && TipGroundAbove(lx + 470, ly + 82) == 0; }, kWaitMs))
        << "Join's tip over the table";
    EXPECT_EQ(shot.CountIn(0x96783C, 12, tx + 142, ty + 286, 50, 16), 0) << "a Banish at the empty seat";
    // The felt's wooden rim runs below the top line of the stake, the title and the gain (4 to 20).
    EXPECT_EQ(shot.CountIn(0x6E4623, 8, tx + 20, ty + 4, 760, 16), 0) << "the rim through the top line";

    // The demo starts the round and deals: the player's two cards show face up in its seat, and
    // its turn lights the bet buttons; ping (control 8 at 510, 572) bets the ante.
    // The match points into the log it was found in: the log outlives it.
    std::smatch dealt;
    std::string dealLog;
    ASSERT_TRUE(kit::Eventually([&] {
        dealLog = DemoLog();
        return std::regex_search(dealLog, dealt, std::regex(R"(card round 1 begins: (\d)-(\d+) and (\d)-(\d+) in hand)"));
    }, kWaitMs)) << DemoLog();
    const int suits[2] = {std::stoi(dealt[1]), std::stoi(dealt[3])}, ranks[2] = {std::stoi(dealt[2]), std::stoi(dealt[4])};
    // Each card lies in its slot (the seat's first two, at 310 and 354, 470) as its own picture: a
    // white card with its rank and suit, not another card's.
    double shown[2] = {};
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        shot.SaveIfAsked("demo-cards-dealt");
        for (int k = 0; k < 2; ++k)
            shown[k] = kit::PictureShownAt(shot, CardPicture(walk.root.Path(), suits[k], ranks[k]), tx + 310 + 44 * k, ty + 470);
        return shown[0] > 0.99 && shown[1] > 0.99;
    }, kWaitMs)) << dealt.str() << ": " << shown[0] << ", " << shown[1] << "\n" << client.Stderr();
    // A card a player reads: a white face with its rank and suit in the suit's ink (red hearts and
    // diamonds, black spades and clubs).
    for (int k = 0; k < 2; ++k) {
        const uint32_t ink = suits[k] == 2 || suits[k] == 3 ? 0xC8141E : 0x19191E;
        EXPECT_GT(shot.CountIn(0xFAFAF5, 8, tx + 310 + 44 * k, ty + 470, 40, 56), 40 * 56 / 2) << "card " << k;
        EXPECT_GT(shot.CountIn(ink, 12, tx + 310 + 44 * k, ty + 470, 40, 56), 120) << "card " << k;
    }
    const int other = suits[0] == 4 ? 1 : suits[0] + 1;  // the same rank in another suit is not what lies there
    EXPECT_LT(kit::PictureShownAt(shot, CardPicture(walk.root.Path(), other, ranks[0]), tx + 310, ty + 470), 0.99);
    // The hand's name stands in its button right of the cards (456, 470; 180 x 20), a caption on a
    // face; the owner's banish buttons (50 x 16 at each other seat's second row) read as a word of
    // six letters, not a bare "Out".
    constexpr uint32_t kTableButton = 0x96783C;  // cardtable_button.qtx: 150 120 60
    // A caption's strokes: the pale pixels (red above 190) inside a face, clear of its bevel.
    const auto caption = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int yy = y + 3; yy < y + h - 3; ++yy)
            for (int xx = x + 3; xx < x + w - 3; ++xx) n += (shot.At(xx, yy) >> 16 & 0xFF) > 190;
        return n;
    };
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kTableButton, 12, tx + 456, ty + 470, 180, 20) > 180 * 20 / 3 &&
               caption(tx + 456, ty + 470, 180, 20) > 20;
    }, kWaitMs)) << "no hand name beside the cards\n" << client.Stderr();
    const int banish = caption(tx + 610 + 132, ty + 270 + 16, 50, 16);
    EXPECT_GT(banish, 40) << "the banish button's caption";
    // The turn offers ping, half and die: their captions pale, those of the bets not offered dark
    // (Double at 300, 572, Check at 370, Call at 580, Full at 720; Ping at 510).
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window) || caption(tx + 510, ty + 572, 64, 24) < 20) return false;
        for (int x : {300, 370, 580, 720})
            if (caption(tx + x, ty + 572, 64, 24) > 0) return false;
        return true;
    }, kWaitMs)) << "the bets not offered read as the ones offered\n" << client.Stderr();
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 542, ty + 584, 1));
    ASSERT_TRUE(Logged("bytes) card bet: ping (")) << DemoLog();
    EXPECT_TRUE(Logged("'s card round 1: ")) << DemoLog();
    // The result: the winner's WIN (gold) lies below its seat's hand name (each seat's 182 x 16 line, 32
    // below the seat), and the own gain (710, 4) counts from the 10,000 the player sat down with: red
    // for a lost round, green for a won one (it read the whole purse as won).
    std::smatch pot;
    const std::string roundLog = DemoLog();
    ASSERT_TRUE(std::regex_search(roundLog, pot, std::regex(R"(card round 1: (\w+) takes the pot of \d+; gambler's money (\d+))")))
        << roundLog;
    constexpr uint32_t kWinGold = 0xDCAA28;
    constexpr int kSeatAt[5][2] = {{310, 420}, {610, 270}, {610, 50}, {10, 50}, {10, 270}};
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kWinGold, 10, tx, ty, 800, 600) > 400;
    }, kWaitMs)) << "no WIN at the result\n" << client.Stderr();
    shot.SaveIfAsked("demo-cards-result");
    for (const auto& seat : kSeatAt)
        EXPECT_EQ(shot.CountIn(kWinGold, 10, tx + seat[0], ty + seat[1] + 32, 182, 16), 0) << "WIN over the hand name at " << seat[0] << ", " << seat[1];
    const bool won = pot[1] == "gambler";
    EXPECT_EQ(won, std::stoll(pot[2]) > 10000) << pot.str();
    // The gain's strokes: red ones well above their green (a loss), green ones above their red (a win).
    const auto strokesOf = [&](bool green) {
        int n = 0;
        for (int y = ty + 4; y < ty + 20; ++y)
            for (int x = tx + 710; x < tx + 794; ++x) {
                const int r = shot.At(x, y) >> 16 & 0xFF, g = shot.At(x, y) >> 8 & 0xFF;
                n += green ? g > 150 && g > r + 80 : r > 150 && r > g + 80;
            }
        return n;
    };
    EXPECT_GT(strokesOf(won), 5) << pot.str();
    EXPECT_EQ(strokesOf(!won), 0) << pot.str();

    // The room's chat (its list at 10, 420 of the table, 280 x 140; its input, 16 high, right below):
    // a click on the input gives it the keys; a typed line goes out as the card room's (0x1F29) and
    // comes back into the list, and a resident of the table answers there too.
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 60, ty + 568, 1));
    ASSERT_TRUE(kit::LetATickPass(client));
    kit::WindowShot chatBefore;
    ASSERT_TRUE(chatBefore.Read(client.x, client.window));
    const size_t chats = client.process.CountInStderr("game room chat (");
    kit::TypeKeys(client, std::vector<const char*>{"g", "o", "o", "d", "space", "l", "u", "c", "k", "Return"});
    ASSERT_TRUE(client.process.WaitForMoreInStderr("bytes) game room chat (", chats, kWaitMs)) << DemoLog();
    EXPECT_TRUE(client.process.WaitForStderr("chat line 23: [1]gambler : good luck", kWaitMs)) << client.Stderr();
    EXPECT_TRUE(client.process.WaitForStderr("chat line 23: [1]Mira : Good luck, gambler.", kWaitMs)) << client.Stderr();
    // Below the round's lines they come into view (the list follows its newest line).
    size_t lines = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        lines = shot.Read(client.x, client.window) ? kit::ChangedIn(shot, chatBefore, tx + 16, ty + 426, 268, 130) : 0;
        shot.SaveIfAsked("demo-cards-chat");
        return lines >= 200;
    }, kWaitMs)) << lines << " pixels of the room's list changed\n" << client.Stderr();

    // Leave (640, 540; 70 x 24) takes the player from the table back to the lobby; its Back (530, 440)
    // to the channel page, whose Exit (300, 266) closes the hall.
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 675, ty + 552, 1));
    EXPECT_TRUE(Logged("bytes) card room left (")) << DemoLog();
    EXPECT_TRUE(Shows(kFrameColour, lx, ly, cx - lx, 480, "demo-cards-left")) << client.Stderr();
    ASSERT_TRUE(lobbyStill()) << client.Stderr();
    shot.SaveIfAsked("demo-cards-left");
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, lx + 580, ly + 452, 1));
    EXPECT_TRUE(Logged("bytes) card channel left (")) << DemoLog();
    // The channel page alone again: the lobby's band left of it is the meadow's.
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kFrameColour, 10, lx, ly, cx - lx, 480) < (cx - lx) * 480 / 10 &&
               shot.CountIn(kFrameColour, 10, cx, cy, 420, 300) > 420 * 300 / 4;
    }, kWaitMs)) << client.Stderr();
    shot.SaveIfAsked("demo-cards-channel-again");
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 350, cy + 278, 1));
    EXPECT_TRUE(Logged("bytes) card hall closed (")) << DemoLog();
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kFrameColour, 10, cx, cy, 420, 300) < 420 * 300 / 10;
    }, kWaitMs)) << client.Stderr();
    shot.SaveIfAsked("demo-cards-closed");
    EXPECT_EQ(DemoLog().find("There are no game rooms in this world."), std::string::npos);
    const std::string line = Unanswered();
    EXPECT_TRUE(line.empty()) << line;
}

TEST_F(DemoBaccaratRoadClient, TheHallsBaccaratButtonLeadsToTheFirstTableWhereABetOnThePrinceIsTaken) {
    ASSERT_NO_FATAL_FAILURE(OpenTheHall());
    // The channel page's baccarat button (20, 200; 120 x 24) opens the baccarat hall (500 x 300,
    // centred) with the house's welcome game money.
    ASSERT_TRUE(client.x.Click(client.window.window, cx + 80, cy + 212, 1));
    ASSERT_TRUE(Logged("bytes) baccarat hall opened (")) << demo.process.Stderr();
    const int bx = w / 2 - 250, by = h / 2 - 150;
    ASSERT_TRUE(Shows(kBaccaratFrame, bx, by, 500, 300, "demo-baccarat-hall")) << client.Stderr();

    // The first table's row (10, 48, under the column heads), then Enter (250, 190; 110 x 24): the table (800 x 600, centred).
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, bx + 60, by + 56, 1));
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, bx + 305, by + 202, 1));
    ASSERT_TRUE(Logged("bytes) baccarat table entered (")) << demo.process.Stderr();
    const int tx = w / 2 - 400, ty = h / 2 - 300;
    ASSERT_TRUE(Shows(kBaccaratFrame, tx + 20, ty + 440, 200, 60, "demo-baccarat-table")) << client.Stderr();

    // Once the demo opens the betting: a 10,000 chip (10, 560; 80 x 30), then the prince's box
    // (20, 390; 200 x 40) bets it; the accepted bet's line shows in the hall's chat (box 38 at 520,
    // 440; 270 x 100).
    ASSERT_TRUE(Logged("'s baccarat round 1: betting open")) << demo.process.Stderr();
    kit::LetATickPass(client);
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 50, ty + 575, 1));
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 120, ty + 410, 1));
    ASSERT_TRUE(Logged("bytes) baccarat bet (")) << demo.process.Stderr();
    EXPECT_TRUE(Logged(" bets 10000 on the prince")) << demo.process.Stderr();
    size_t line = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        line = shot.Read(client.x, client.window) ? kit::ChangedIn(shot, before, tx + 520, ty + 440, 270, 100) : 0;
        shot.SaveIfAsked("demo-baccarat-bet");
        return line >= 30;
    }, kWaitMs)) << line << "\n" << client.Stderr();

    // The betting's last seconds: the big countdown digit at the table's centre (60 x 80), a white
    // number on an orange disc (it was a flat orange block).
    int disc = 0, number = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        disc = shot.CountIn(0xE67814, 12, tx + 370, ty + 260, 60, 80);
        number = shot.CountIn(0xFFFFFF, 8, tx + 370, ty + 260, 60, 80);
        return disc > 60 * 80 / 3 && number > 150;
    }, kWaitMs)) << disc << ", " << number << "\n" << client.Stderr();
    shot.SaveIfAsked("demo-baccarat-countdown");

    // The betting closes, the cards are dealt and the round ends: the demo pays the bet into the game
    // money, and the hall's chat names the amount won or lost (a tie hands the bet back: no line).
    kit::WindowShot betShown;
    ASSERT_TRUE(betShown.Read(client.x, client.window));
    ASSERT_TRUE(Logged("'s baccarat round 1: the ")) << demo.process.Stderr();
    const std::string log = demo.process.Stderr();
    const bool even = log.find("'s result 0, game money", log.find("'s baccarat round 1: the ")) != std::string::npos;
    if (!even) {
        EXPECT_TRUE(kit::Eventually([&] {
            line = shot.Read(client.x, client.window) ? kit::ChangedIn(shot, betShown, tx + 520, ty + 440, 270, 100) : 0;
            shot.SaveIfAsked("demo-baccarat-paid");
            return line >= 30;
        }, kWaitMs)) << line << "\n" << client.Stderr();
        // The line tells the round's outcome: the side that won, then the amount won or lost.
        std::smatch result;
        ASSERT_TRUE(std::regex_search(log, result, std::regex(R"(round 1: the (\w+) wins \(\d+ to \d+\); \w+'s result (-?)10000,)")))
            << log;
        const std::string side = result[1].str();
        const std::string winner = "The " + side + " wins.";
        EXPECT_TRUE(client.process.WaitForStderr("chat line 19: " + winner + "\n", kWaitMs)) << client.Stderr();
        const std::string amount = result[2].str() == "-" ? "10,000 lost." : "10,000 won!";
        EXPECT_TRUE(client.process.WaitForStderr("chat line 19: " + amount + "\n", kWaitMs)) << client.Stderr();
    }
    // The history (box 18 at 70, 440; a row of 7-pixel cells for each side, named at their left) takes
    // the round: its first cell, in the winner's row, in that side's colour.
    std::smatch side;
    ASSERT_TRUE(std::regex_search(log, side, std::regex(R"(round 1: the (\w+) wins)"))) << log;
    const int row = side[1] == "prince" ? 0 : side[1] == "townsman" ? 1 : 2;
    constexpr uint32_t kSideColour[3] = {0x3264C8, 0x288C46, 0xB42D2D};
    int cell = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        cell = shot.Read(client.x, client.window) ? shot.CountIn(kSideColour[row], 12, tx + 70, ty + 440 + 20 * row, 7, 18) : 0;
        return cell > 7 * 18 / 2;
    }, kWaitMs)) << side.str() << ": " << cell << "\n" << client.Stderr();
    shot.SaveIfAsked("demo-baccarat-history");
    for (int r = 0; r < 3; ++r) EXPECT_GT(shot.CountLightIn(tx + 4, ty + 441 + 20 * r, 62, 18), 8) << "the history row " << r << "'s name";

    // The round paid, Leave (704, 2 at the title bar's end) takes the player back to the hall, whose Exit
    // (370, 190) closes it.
    // The client lets the player leave once the next round has begun: the paid round's bet still
    // counts until then ("You cannot leave after betting this round.").
    ASSERT_TRUE(Logged("'s baccarat round 2: betting open")) << demo.process.Stderr();
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, tx + 749, ty + 12, 1));
    EXPECT_TRUE(Logged("bytes) baccarat table left (")) << demo.process.Stderr();
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kBaccaratFrame, 10, tx, ty + 100, bx - tx, 400) < (bx - tx) * 400 / 10 &&
               shot.CountIn(kBaccaratFrame, 10, bx, by, 500, 300) > 500 * 300 / 4;
    }, kWaitMs)) << client.Stderr();
    shot.SaveIfAsked("demo-baccarat-left");
    kit::LetATickPass(client);
    ASSERT_TRUE(client.x.Click(client.window.window, bx + 425, by + 202, 1));
    EXPECT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && shot.CountIn(kBaccaratFrame, 10, bx, by, 500, 300) < 500 * 300 / 10;
    }, kWaitMs)) << client.Stderr();
    const std::string unanswered = kit::DemoUnanswered(demo);
    EXPECT_TRUE(unanswered.empty()) << unanswered;
}
}  // namespace demo_cards_road
