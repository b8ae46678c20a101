// The demo world's card hall, as a client's bytes: a talk to the card dealer opens the hall with the
// character's money; the two-card channel lists the dealer's table, whose room seats the player
// beside three residents; the server starts each round, deals two cards and offers the player's
// turn; a bet outside the offered choices is offered again; the round's result pays the pot and the
// character's money is kept across a restart. Other channels and rooms are refused.
#include "support/CardGameBodies.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <string>
#include <vector>

namespace demo_cards {

using kit::GameLink;

constexpr uint32_t kDealer = 0x500E7, kDealerId = 731;
constexpr uint8_t kHalf = 2, kPing = 4, kCall = 8, kDie = 16;
constexpr int64_t kAnte = 100;

std::vector<uint8_t> EnterRoomBody(int16_t room) { return kit::CardVector(kit::LeBytes(9).At(7).I16(room)); }

// The round's result for the player: the pot won or the money paid.
struct Round {
    int64_t money = 0;
    int winners = 0;
    bool playerWon = false;
};

Round PlayRound(GameLink& link, uint32_t own, uint8_t bet) {
    Round r;
    std::vector<uint8_t> b;
    EXPECT_TRUE(link.Next(0x0334, b, 8000)) << "readiness";
    EXPECT_EQ(kit::LeView(b).U32(0), own) << "the player is listed first";
    EXPECT_TRUE(link.Next(0x0336, b)) << "start";
    for (uint8_t k = 0; k < 2; ++k) {
        EXPECT_TRUE(link.Next(0x0337, b));
        EXPECT_EQ(b.size(), 3u);
        EXPECT_EQ(b.at(0), k);
        EXPECT_TRUE(b.at(1) >= 1 && b.at(1) <= 4 && b.at(2) >= 1 && b.at(2) <= 10) << int(b.at(1)) << "-" << int(b.at(2));
    }
    EXPECT_TRUE(link.Next(0x033B, b));
    EXPECT_EQ(b, kit::CardBettingBegin(own, own, kHalf | kPing | kDie, kAnte));
    EXPECT_TRUE(link.Send(0x033C, {bet}));
    if (bet != kDie) {
        EXPECT_TRUE(link.Next(0x033D, b, 10000, [&](const kit::LeView& v) { return v.U32(0) == own; }));
        EXPECT_EQ(b.at(8), bet);
    }
    EXPECT_TRUE(link.Next(0x0341, b));
    EXPECT_EQ(b.size(), 160u);
    const kit::LeView v(b);
    for (size_t at = 0; at < 160; at += 32) {
        r.winners += v.U32(at + 24) ? 1 : 0;
        if (v.U32(at) == own) r.money = v.I64(at + 16), r.playerWon = v.U32(at + 24) != 0;
    }
    return r;
}

TEST(DemoCards, TheDealerOpensTheHallTheServerPlaysRoundsAndThePotIsPaidAndKept) {
    kit::InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Gambler", why)) << why;
    GameLink& link = *game.link;
    const uint32_t own = uint32_t(game.id);
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Send(0x1A1F, kit::CardVector(kit::LeBytes().U32(kDealer).U32(kDealerId))));
    ASSERT_TRUE(link.Next(0x0328, b));
    EXPECT_EQ(b, kit::CardOpenAnswer(0, 10000, own));

    // The lobby before a channel, and the channels the hall does not play.
    ASSERT_TRUE(link.Ask(0x032B, {1, 0}, b));
    EXPECT_EQ(b.at(0), 4);
    for (uint8_t channel : {0, 3, 4, 9}) {
        ASSERT_TRUE(link.Ask(0x0329, {channel}, b));
        EXPECT_EQ(b, kit::CardResultAnswer(4)) << int(channel);
    }
    ASSERT_TRUE(link.Ask(0x0329, {1}, b));
    EXPECT_EQ(b, kit::CardResultAnswer(0));
    ASSERT_TRUE(link.Ask(0x032B, {1, 0}, b));
    ASSERT_EQ(b.size(), 517u);
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(3), 1) << "one room";
    EXPECT_EQ(kit::LeView(b).U16(4), 1);
    ASSERT_TRUE(link.Ask(0x032E, EnterRoomBody(2), b));
    EXPECT_EQ(b.at(0), 4) << "not the dealer's room";
    ASSERT_TRUE(link.Send(0x033C, {kPing}));
    EXPECT_FALSE(link.Next(0x033D, b, 300)) << "no bet before a round";

    ASSERT_TRUE(link.Ask(0x032E, EnterRoomBody(1), b));
    ASSERT_EQ(b.size(), 268u);
    ASSERT_EQ(b.at(0), 0);
    const kit::LeView room(b);
    EXPECT_EQ(room.U32(52 + 26), own);
    EXPECT_EQ(room.I64(52 + 26 + 9), 10000);
    std::vector<std::string> names;
    for (size_t s = 0; s < 5; ++s) names.push_back(room.Text(52 + 26 + 38 * s + 17, 21));
    EXPECT_EQ(names, (std::vector<std::string>{"Gambler", "Mira", "Odo", "Tamsin", ""}));

    // A call is not offered: the turn comes again; a ping then plays the round out. The pot is the
    // four antes and four pings.
    std::vector<uint8_t> turn;
    ASSERT_TRUE(link.Next(0x033B, turn, 8000));
    ASSERT_TRUE(link.Send(0x033C, {kCall}));
    ASSERT_TRUE(link.Next(0x033B, b));
    EXPECT_EQ(b, turn) << "offered again";
    ASSERT_TRUE(link.Send(0x033C, {kHalf | kPing}));
    ASSERT_TRUE(link.Next(0x033B, b));
    EXPECT_EQ(b, turn) << "two bits at once are no choice";
    ASSERT_TRUE(link.Send(0x033C, {kPing}));
    ASSERT_TRUE(link.Next(0x0341, b));
    const kit::LeView first(b);
    int64_t money = 0;
    int winners = 0;
    for (size_t at = 0; at < 160; at += 32) {
        winners += first.U32(at + 24) ? 1 : 0;
        if (first.U32(at) == own) money = first.I64(at + 16);
    }
    EXPECT_EQ(winners, 1);
    EXPECT_TRUE(money == 10000 - 200 || money == 10000 - 200 + 800) << money;
    ASSERT_TRUE(link.Next(0x1506, b));
    EXPECT_EQ(kit::LeView(b).I64(9), money);

    // The next round starts on its own; dying loses the ante alone.
    const Round died = PlayRound(link, own, kDie);
    EXPECT_EQ(died.money, money - kAnte);
    EXPECT_FALSE(died.playerWon);
    EXPECT_EQ(died.winners, 1);
    money = died.money;

    ASSERT_TRUE(link.Ask(0x034D, {0}, b));
    EXPECT_EQ(b.at(0), 4) << "the hall stays open while seated";
    ASSERT_TRUE(link.Ask(0x0331, {0}, b));
    EXPECT_EQ(b, kit::CardRoomExitAnswer(0));
    ASSERT_TRUE(link.Ask(0x032A, {0}, b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Ask(0x034D, {0}, b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();

    // The money is the character's: kept across a restart.
    game.link.reset();
    ASSERT_TRUE(kit::StopWith(game.demo, SIGTERM));
    ASSERT_TRUE(game.demo.Start({}, why)) << why;
    GameLink again(kit::GatePort(game.demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(again.Gate(listed));
    int64_t kept = 0;
    ASSERT_TRUE(again.Enter(game.id, kept));
    EXPECT_EQ(kept, money);
}

}  // namespace demo_cards
