// The card-game rules on a recording table: hand ranks and names of the three games, the turn
// order and seat numbers, deals, bets, stakes with carry-over and the turn countdown.
#include "EntityObject/PlayerEntity.h"
#include "Interface3/MiniGame/BadugiPokerRule.h"
#include "Interface3/MiniGame/SutdaRule.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Actor/SceneGraph.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace card_game_rules_test {

// These two make up the local player's CardPlayerKey. SetUp gives the id to the player entity and
// the number to all three rules, and the tests seat and address the local player by the same pair,
// so both must stay in step everywhere.
constexpr uint32_t kLocalId = 5, kLocalNumber = 77;

// A table that records the calls the rules make.
class RecordingTable : public CUIBadugiPokerPlay {
public:
    RecordingTable() : CUIBadugiPokerPlay(nullptr, nullptr) {}
    // Counts the call and then lets the base class do its own work. The three overrides below
    // replace the base instead, so for them nothing but the record is kept.
    void AddChipToPot() override {
        ++chips;
        CUIBadugiPokerPlay::AddChipToPot();
    }
    void AddGameText(const std::string& text, int colour) override { lines.push_back({text, colour}); }
    void ShowSeatBet(int position, int64_t amount) override { seatBets.push_back({position, amount}); }
    void ShowOwnHand() override { ++ownHandShown; }
    int chips = 0, ownHandShown = 0;
    std::vector<std::pair<std::string, int>> lines;
    std::vector<std::pair<int, int64_t>> seatBets;
};

// The sutda rule gets a table of its own kind, apart from the one the two poker rules share. Each
// gain is recorded before the base class shows it, so a test can read the amount itself.
class SutdaTable : public CUISutdaPlay {
public:
    SutdaTable() : CUISutdaPlay(nullptr, nullptr) {}
    void ShowGameGain(int64_t amount) override {
        gains.push_back(amount);
        CUISutdaPlay::ShowGameGain(amount);
    }
    std::vector<int64_t> gains;
};

// Fills the seats from index 0 in list order; an empty {} entry leaves a gap at that index. The
// list must fit room.seats, since the index is not checked. The first seat becomes both owner and
// lead, so a test that wants another lead sets room.lead afterwards. The default stake of 100 is
// what turns 1000 into 900 in the tests below.
CardRoomState Room(std::initializer_list<CardSeatEntry> seats, int dealt = 0, int64_t stake = 100) {
    CardRoomState room;
    room.stake = stake;
    room.cardsDealt = dealt;
    int s = 0;
    for (const CardSeatEntry& e : seats) room.seats[s++] = e;
    room.owner = room.lead = room.seats[0].key;
    return room;
}

class CardGameRules : public ::testing::Test {
protected:
    // The rules and windows reach the scene and the local player through globals, so these are set
    // before any rule is used.
    void SetUp() override {
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kLocalId).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        // The casts give both pointers one type, which the braced list needs. The comma joins the
        // two calls into a single loop body.
        for (CCardGameRule* rule : {static_cast<CCardGameRule*>(&badugi), static_cast<CCardGameRule*>(&three)})
            rule->SetGameNumber(kLocalNumber), rule->AttachPlayWindow(&table);
        sutda.SetGameNumber(kLocalNumber);
        sutda.AttachPlayWindow(&sutdaTable);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the globals are cleared
        // while the world they point into still exists.
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // State 1 sits at the table without being in the running game, 2 is playing and 3 has folded;
    // the test of a room entered mid-game shows the difference.
    static CardSeatEntry Seat(uint32_t id, uint32_t number, uint8_t state, int64_t money = 1000) {
        return CardSeatEntry{CardPlayerKey{id, number}, state, money, "p" + std::to_string(id)};
    }
    // Names a hand held by the local player in seat 0. The cards are written after EnterRoom
    // because that call sets up the seats from the room. The text starts as "untouched" so that a
    // rule which leaves it alone can be told from one that clears it.
    std::string Hand(CCardGameRule& rule, std::initializer_list<int> cards) {
        CardRoomState room = Room({Seat(kLocalId, kLocalNumber, 2)});
        rule.EnterRoom(room);
        int j = 0;
        for (int c : cards) rule.seats[0].cards[j++] = c;
        std::string text = "untouched";
        rule.MakeHandText(0, text, false);
        return text;
    }

    // Each listed number reads as "T" and the number, so an expected "T19301" proves which text
    // was looked up. The tables are declared before the rules that point to them, and so are
    // destroyed after them.
    kit::ChatTexts texts{19301, 19302, 19312, 19320, 19322, 19323, 19324, 19351, 19352, 19353, 19354, 19355, 19356, 19357,
                         19003, 19027, 13071};
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    RecordingTable table;
    SutdaTable sutdaTable;
    CSutdaRule sutda{nullptr};
    CBadugiPokerRule badugi{nullptr};
    C20BadugiPokerRule three{nullptr};
};

TEST_F(CardGameRules, SutdaRanksFollowTheOrderedTests) {
    struct Case {
        int a, b, rank;
    };
    // A card is its suit times 100 plus its number. Pairs rank 13 less the number: ones give 12,
    // fives 8, tens 3. Other hands go by the last digit of the sum: 9 is rank 19, 1 to 8 rank 20,
    // 0 rank 21. Named pairs must be tested first: 106 and 204 add up to 10, which would otherwise
    // be rank 21, not 18. A number above ten or an empty card gives 0.
    for (const Case c : {Case{403, 408, 1}, Case{303, 408, 20}, Case{201, 208, 2}, Case{203, 208, 2}, Case{201, 101, 12},
                         Case{110, 210, 3}, Case{104, 209, 23}, Case{404, 409, 24}, Case{103, 207, 22}, Case{101, 102, 13},
                         Case{106, 204, 18}, Case{102, 107, 19}, Case{105, 205, 8}, Case{102, 108, 21}, Case{414, 101, 0},
                         Case{0, 101, 0}, Case{111, 211, 0}}) {
        EXPECT_EQ(CSutdaRule::RankOf(c.a, c.b), c.rank) << c.a << "+" << c.b;
        // The same two cards swapped must give the same rank.
        EXPECT_EQ(CSutdaRule::RankOf(c.b, c.a), c.rank) << c.b << "+" << c.a;
    }
}

TEST_F(CardGameRules, SutdaHandTextsAndVoices) {
    EXPECT_EQ(Hand(sutda, {403, 408}), "T19301");
    // 3 and 8 make 11, so the points digit 1 goes before text 19300 + 20.
    EXPECT_EQ(Hand(sutda, {303, 408}), "1T19320");
    EXPECT_EQ(sutda.seats[0].handRank, 20);
    EXPECT_EQ(Hand(sutda, {414, 101}), "untouched");
    EXPECT_EQ(sutda.seats[0].handRank, 0);
    EXPECT_EQ(CSutdaRule::VoiceOf(1, ""), "MiniCardGame\\card_s\\card_s_g-38.wav");
    // Rank 20 covers several point counts, so its voice file is picked by the hand's text; the
    // other two ranks here need none.
    EXPECT_EQ(CSutdaRule::VoiceOf(20, "1T19320"), "MiniCardGame\\card_s\\card_s_kk_01T19320.wav");
    EXPECT_EQ(CSutdaRule::VoiceOf(24, ""), "MiniCardGame\\card_s\\card_s_m.wav");
}

// With the sample texts the hands read as their ranks: text 19300 + rank, the points' hand its digit
// before its word.
class SampleCardGameRules : public CardGameRules {
protected:
    // Built after the base fixture's texts and destroyed before them, so the sample wording is in
    // force during these tests.
    kit::SampleTexts sample;
};

TEST_F(SampleCardGameRules, SutdaHandsAreNamedByTheirRank) {
    EXPECT_EQ(Hand(sutda, {103, 206}), "Nine points");  // 3 and 6
    EXPECT_EQ(Hand(sutda, {104, 210}), "Four and ten");
    EXPECT_EQ(Hand(sutda, {110, 210}), "Ten pair");
    EXPECT_EQ(Hand(sutda, {101, 102}), "One and two");
    EXPECT_EQ(Hand(sutda, {403, 408}), "Light pair of 3 and 8");
    EXPECT_EQ(Hand(sutda, {303, 408}), "1-point hand");
    EXPECT_EQ(Hand(sutda, {102, 108}), "No points");
}

TEST_F(CardGameRules, BadugiKindsNameTheirHands) {
    struct Case {
        std::vector<int> cards;
        int kind;
        std::string text;
    };
    // The kind depends on how many cards differ in both suit and number. In {101, 102, 303, 404}
    // the first two share a suit, so three count and the text names the highest, 4. In {101, 105,
    // 201, 209} only two can count, and the lower choice, 105 with 201, makes it a 5. Four cards
    // of one suit give kind 1 and no text.
    const std::vector<Case> cases = {
        {{101, 202, 303, 404}, 7, "T19353,T19356"},
        {{101, 202, 303, 405}, 6, "T19353,T19355"},
        {{101, 202, 304, 405}, 5, "T19353,T19354"},
        {{101, 202, 303, 413}, 4, "T19353,KT19357"},
        {{101, 102, 303, 404}, 3, "T19352,4T19357"},
        {{101, 105, 201, 209}, 2, "T19351,5T19357"},
        {{101, 102, 103, 104}, 1, ""},
    };
    for (const Case& c : cases) {
        int codes[4] = {c.cards[0], c.cards[1], c.cards[2], c.cards[3]};
        std::string text;
        EXPECT_EQ(CBadugiPokerRule::HandKind(codes, text), c.kind) << c.cards[3];
        EXPECT_EQ(text, c.text);
    }
    // The number sets bit 13 - number, so a one gives 1 << 12 = 4096 and a thirteen gives 1: low
    // cards weigh more. The suit adds a high bit of its own. A face-down card, 1000, has only a
    // high bit, and 99, which has no suit, is worth 0.
    EXPECT_EQ(CBadugiPokerRule::BadugiValue(1000), 0x40000);
    EXPECT_EQ(CBadugiPokerRule::BadugiValue(201), 0x80000 | 4096);
    EXPECT_EQ(CBadugiPokerRule::BadugiValue(313), 0x20000 | 1);
    EXPECT_EQ(CBadugiPokerRule::BadugiValue(99), 0);
    EXPECT_EQ(Hand(badugi, {101, 202, 303, 404}), "T19353,T19356");
    EXPECT_EQ(badugi.seats[0].handRank, 7);
}

TEST_F(CardGameRules, ThreeCardPointsStopAtAFaceDownCard) {
    // Cards above ten count as ten: 7 + 10 + 5 = 22.
    EXPECT_EQ(Hand(three, {107, 211, 305}), "22");
    EXPECT_EQ(three.seats[0].handRank, 22);
    EXPECT_EQ(Hand(three, {107, 1000, 305}), "");
    EXPECT_EQ(three.seats[0].handRank, 0);
    EXPECT_EQ(Hand(three, {101, 213, 0}), "");
}

TEST_F(CardGameRules, SubModeMapsOneToThreeAndKeepsOthers) {
    badugi.SetSubMode(2);
    EXPECT_EQ(badugi.subMode, 2);
    badugi.SetSubMode(1);
    EXPECT_EQ(badugi.subMode, 3);
    // Mode 4 is not accepted, yet the call still raises the table's exchange counter and leaves
    // the exchange allowed.
    const int counter = table.exchangeCounter;
    badugi.SetSubMode(4);
    EXPECT_EQ(badugi.subMode, 3);
    EXPECT_EQ(table.shownSubMode, 3);
    EXPECT_EQ(table.exchangeCounter, counter + 1);
    EXPECT_EQ(badugi.exchangeAllowed, 1);
}

TEST_F(CardGameRules, TheTurnOrderStartsAtTheLocalSeatAndNumbersFromTheLead) {
    CardRoomState room = Room({Seat(10, 1, 1), {}, Seat(kLocalId, kLocalNumber, 1), Seat(30, 3, 1), {}});
    room.lead = CardPlayerKey{30, 3};
    badugi.EnterRoom(room);
    // Empty seats keep their place in the order as -1, so the count is 5 with three players. From
    // local seat 2 the order runs 2, 3, 4, 0, 1. Seat numbers skip the gaps and start at the lead:
    // seat 3 is 0, seat 0 is 1, seat 2 is 2.
    EXPECT_EQ(badugi.turnCount, 5);
    EXPECT_EQ(badugi.turnOrder[0].seat, 2);
    EXPECT_EQ(badugi.turnOrder[1].seat, 3);
    EXPECT_EQ(badugi.turnOrder[2].seat, -1);
    EXPECT_EQ(badugi.turnOrder[3].seat, 0);
    EXPECT_EQ(badugi.seats[3].seatNumber, 0);
    EXPECT_EQ(badugi.seats[0].seatNumber, 1);
    EXPECT_EQ(badugi.seats[2].seatNumber, 2);
    EXPECT_EQ(badugi.GetPositionOfSeatNumber(2), 0);
}

// A lead who has moved to another seat since the turn order was built is at a position whose seat
// is now empty: the numbers stay as they were (this dereferenced the empty seat).
TEST_F(CardGameRules, ALeadWhoMovedSinceTheTurnOrderNumbersNothing) {
    CardRoomState room = Room({Seat(10, 1, 1), {}, Seat(kLocalId, kLocalNumber, 1), Seat(30, 3, 1), {}});
    room.lead = CardPlayerKey{30, 3};
    badugi.EnterRoom(room);
    ASSERT_EQ(badugi.seats[3].seatNumber, 0);
    ASSERT_EQ(badugi.seats[0].seatNumber, 1);
    // Only the seats change here; the turn order still has seat 3 at position 1 and -1 where seat
    // 4 would be.
    badugi.seats[4] = badugi.seats[3];
    badugi.seats[3] = CardSeat{};
    badugi.AssignSeatNumbers();
    EXPECT_EQ(badugi.seats[0].seatNumber, 1);
    EXPECT_EQ(badugi.seats[2].seatNumber, 2);
}

TEST_F(CardGameRules, ARoomEnteredMidGameShowsBacksForTheSeatsInTheGame) {
    // The newcomer (state 1) gets nothing; the folded seat gets backs and is marked folded.
    badugi.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 1), Seat(20, 2, 2), Seat(30, 3, 3)}, 3));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(badugi.seats[0].cards[j], 0);
        // 1000 is the face-down card. Three cards dealt fill slots 0 to 2, and the fourth stays
        // empty.
        EXPECT_EQ(badugi.seats[1].cards[j], j < 3 ? 1000 : 0);
        EXPECT_EQ(badugi.seats[2].cards[j], j < 3 ? 1000 : 0);
    }
    EXPECT_FALSE(table.folded[1]);
    EXPECT_TRUE(table.folded[2]);
    // A count beyond the card slots is kept within them.
    badugi.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 2)}, 250));
    EXPECT_EQ(badugi.seats[0].cards[3], 0);
}

TEST_F(CardGameRules, FoldAndCheckBetsAddNoChip) {
    badugi.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 2), Seat(20, 2, 2)}));
    for (int bits : {1, 16, 32, 64}) {
        const int before = table.chips;
        badugi.OnBetBroadcast(CardBet{CardPlayerKey{20, 2}, bits, 300, 100, 900, 100});
        EXPECT_EQ(table.chips - before, bits == 16 || bits == 32 ? 0 : 1) << bits;
    }
    // The pot is taken from the message and not added up, so it is still 300 after four bets.
    EXPECT_EQ(badugi.pot, 300);
    EXPECT_EQ(table.seatBets.back(), (std::pair<int, int64_t>{1, 100}));
}

TEST_F(CardGameRules, AfterACarryOverTheNextStartChargesNoStake) {
    sutda.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 1, 1000), Seat(20, 2, 1, 1000)}));
    // The three keys left out are zero and stand for empty seats, so the pot is two stakes of 100.
    const CardPlayerKey keys[5] = {{kLocalId, kLocalNumber}, {20, 2}};
    sutda.OnReady(keys);
    EXPECT_EQ(sutda.pot, 200);
    sutda.OnGameStart();
    EXPECT_EQ(sutda.seats[0].money, 900);
    // A drawn game: both records carry over, money stays.
    CardResult message[5];
    message[0].key = {kLocalId, kLocalNumber}, message[0].newMoney = 900, message[0].carryOver = 1;
    message[1].key = {20, 2}, message[1].newMoney = 900, message[1].carryOver = 1;
    sutda.ApplyResult(message);
    EXPECT_EQ(sutda.carryOver, 1);
    // An amount no stake could produce, so a recomputed pot would show.
    sutda.pot = 555;
    sutda.OnReady(keys);
    EXPECT_EQ(sutda.pot, 555) << "the ready broadcast keeps the carried pot";
    sutda.OnGameStart();
    EXPECT_EQ(sutda.seats[0].money, 900);
    // The start uses up the carry-over, so it spares the players one stake only.
    EXPECT_EQ(sutda.carryOver, 0);
    // The four-card game always charges.
    badugi.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 1, 1000)}));
    badugi.carryOver = 1;
    badugi.OnGameStart();
    EXPECT_EQ(badugi.seats[0].money, 900);
}

// The gain shown after a result is what the local seat holds less what it came in with; the server's
// amounts may be anything.
TEST_F(CardGameRules, TheResultGainStopsAtTheEndsOfItsRange) {
    const struct { int64_t entry, end, gain; } cases[] = {
        {1000, 1500, 500}, {INT64_MIN, INT64_MAX, INT64_MAX}, {INT64_MAX, INT64_MIN, INT64_MIN}};
    for (const auto& c : cases) {
        sutda.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 1, c.entry)}));
        // Set after EnterRoom, which records the entry money itself. The second and third cases
        // would overflow a plain subtraction, so the gain is held at the nearest end of the range.
        sutda.moneyAtEntry = c.entry;
        CardResult message[5];
        message[0].key = {kLocalId, kLocalNumber}, message[0].newMoney = c.end;
        sutdaTable.gains.clear();
        sutda.ApplyResult(message);
        ASSERT_FALSE(sutdaTable.gains.empty()) << c.entry;
        EXPECT_EQ(sutdaTable.gains.back(), c.gain) << c.entry << " to " << c.end;
    }
    // Seated by the room's answer alone (no join notice for the player itself), the gain counts from
    // the money the player sat down with.
    sutda.moneyAtEntry = 0;
    sutda.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 1, 10000)}));
    CardResult lost[5];
    lost[0].key = {kLocalId, kLocalNumber}, lost[0].newMoney = 9800;
    sutda.ApplyResult(lost);
    ASSERT_FALSE(sutdaTable.gains.empty());
    // 9800 - 10000; had the entry money stayed 0, the gain would read 9800.
    EXPECT_EQ(sutdaTable.gains.back(), -200);
}

TEST_F(CardGameRules, TheCountdownCountsWholeSecondsOfFrameTime) {
    badugi.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 2), Seat(20, 2, 2)}));
    badugi.OnTurn(CardPlayerKey{20, 2}, 1, 100);
    EXPECT_EQ(badugi.countdown, 7);
    EXPECT_EQ(table.turnFlag[1], 1);
    // One step a frame at most: a 2.5 s frame lowers it by one, the rest carries to the next frames.
    badugi.TickTurnTimer(2.5f);
    // 2.5 s takes one step and leaves 1.5. The next 0.1 makes 1.6, enough for a second step, and
    // the last makes 0.7, which is too little for a third.
    EXPECT_EQ(badugi.countdown, 6);
    badugi.TickTurnTimer(0.1f);
    EXPECT_EQ(badugi.countdown, 5);
    badugi.TickTurnTimer(0.1f);
    EXPECT_EQ(badugi.countdown, 5);
    // A key without a position stops it.
    badugi.StartSeatTimer(CardPlayerKey{99, 9});
    // -1 means stopped, and later ticks must not count down from it.
    EXPECT_EQ(badugi.countdown, -1);
    badugi.TickTurnTimer(5.0f);
    EXPECT_EQ(badugi.countdown, -1);
}

TEST_F(CardGameRules, TheFirstOwnTurnAfterAnExchangeStageAllowsAChoice) {
    badugi.EnterRoom(Room({Seat(kLocalId, kLocalNumber, 2), Seat(20, 2, 2)}));
    badugi.OnGameStart();
    badugi.OnTurn(CardPlayerKey{kLocalId, kLocalNumber}, 1, 100);
    // The turn turns the exchange permission into a card choice and uses it up. The player's own
    // bet closes the choice, and the next turn opens none until SetSubMode allows an exchange
    // again.
    EXPECT_EQ(table.choiceAllowed, 1);
    EXPECT_EQ(badugi.exchangeAllowed, 0);
    badugi.OnBetBroadcast(CardBet{CardPlayerKey{kLocalId, kLocalNumber}, 1, 300, 100, 900, 100});
    EXPECT_EQ(table.choiceAllowed, 0);
    badugi.OnTurn(CardPlayerKey{kLocalId, kLocalNumber}, 1, 100);
    EXPECT_EQ(table.choiceAllowed, 0);
    badugi.SetSubMode(1);
    badugi.OnTurn(CardPlayerKey{kLocalId, kLocalNumber}, 1, 100);
    EXPECT_EQ(table.choiceAllowed, 1);
}

}  // namespace card_game_rules_test
