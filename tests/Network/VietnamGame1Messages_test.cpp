// The two-card betting game's messages and its room record: bodies written from the message table,
// seats matched by position or by player as each notice says, the debug lines of "VG1LOG" 2.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "MiniGame/CharacterTypeIndex.h"
#include "MiniGame/VietnamGame1Doc.h"
#include "Network/Disposer.h"
#include "Network/VietnamGame1Messages.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace vietnam_game1_test {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kLocal = 0x101, kOther = 0x202, kThird = 0x303;

Bytes Of(const kit::LeBytes& b) { return Bytes(b.Str().begin(), b.Str().end()); }

// Five ids, four bytes each and 20 in all, one per seat: id k speaks for seat k, and 0 names
// nobody there. The later-arrivals, leave and automatic give-up notices share this form.
Bytes Ids(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return Of(kit::LeBytes().U32(a).U32(b).U32(c).U32(d).U32(e));
}

// Notices are dispatched by opcode and body alone, so what they change is read back from doc and
// from the two players in the scene. kThird has no entity: it exists only as an id in a seat.
class TwoCardGame : public ::testing::Test {
protected:
    void SetUp() override {
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, kLocal).At(0, 0, 0).Insert(world.Scene()));
        other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, kOther).At(10, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        // The two amounts differ so that a mix-up shows: the room made by the local player must
        // have 2500, the game money, in seat 0, and not the 5000 of the status.
        local->GetStatus()->money = 5000;
        local->gameMoney = 2500;
        RegisterVietnamGame1Protocols(core);
    }
    void TearDown() override {
        // Both globals point into world, so they are cleared here, before the fixture's members
        // are destroyed.
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    int Dispatch(uint32_t opcode, const Bytes& body) { return kit::DispatchBody(core, opcode, body); }
    void Seat(uint32_t a, uint32_t b, uint32_t c = 0) {
        // A zero answer byte and five ids, 21 bytes. On failure the ASSERT leaves only this
        // helper, and the calling test runs on.
        ASSERT_EQ(Dispatch(WOLNAMPONG_ENTER, Of(kit::LeBytes().U8(0).U32(a).U32(b).U32(c).U32(0).U32(0))), 0);
    }

    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    CPlayer* other = nullptr;
    CVietnamGame1Doc doc;
};

TEST(CharacterTypeIndex, SeventeenCodesAndNothingElse) {
    // The position in this list is the expected index: 0x170180 gives 0, 0x170100 gives 1 and
    // 0x178000 gives 16. Reordering the list changes what is tested.
    const uint32_t codes[17] = {0x170180, 0x170100, 0x170280, 0x170200, 0x170480, 0x170400, 0x170880, 0x170800, 0x171080,
                                0x171000, 0x172080, 0x172000, 0x174020, 0x174040, 0x174060, 0x178080, 0x178000};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(GetCharacterTypeIndex(codes[i]), i) << std::hex << codes[i];
    // Near misses count as unknown: 0x170181 is one bit from the first code, and 0x174000 lacks
    // the low bits of its three listed neighbours.
    for (uint32_t code : {0x170000u, 0x174000u, 0x170181u, 0x30180u, 0u}) EXPECT_EQ(GetCharacterTypeIndex(code), -1) << code;
}

TEST_F(TwoCardGame, EnteringSeatsEveryoneAndANonZeroAnswerOnlyEndsTheWait) {
    doc.waiting = 1;
    // The answer byte is 3, so the ids behind it are not used: seat 0 stays empty though the body
    // names kLocal, and waiting goes back to 0.
    ASSERT_EQ(Dispatch(WOLNAMPONG_ENTER, Of(kit::LeBytes().U8(3).U32(kLocal).U32(kOther).Zeros(12))), 0);
    EXPECT_EQ(doc.waiting, 0);
    EXPECT_EQ(doc.state, 0);
    EXPECT_EQ(doc.seats[0].id, 0);

    // Seated as the third: the table view starts at the own seat and wraps.
    ASSERT_EQ(Dispatch(WOLNAMPONG_ENTER, Of(kit::LeBytes().U8(0).U32(kOther).U32(kThird).U32(kLocal).Zeros(8))), 0);
    EXPECT_EQ(doc.state, CVietnamGame1Doc::kInRoom);
    EXPECT_TRUE(doc.IsInGame());
    EXPECT_EQ(doc.seats[2].id, int32_t(kLocal));
    // All five seats become kSeated, the two whose id is 0 included, so the state alone does not
    // tell that someone sits there.
    for (const auto& seat : doc.seats) EXPECT_EQ(seat.seatState, CVietnamGame1Doc::kSeated);
    // View place i shows seat (2 + i) % 5, because the local player holds seat 2.
    EXPECT_EQ(doc.GetViewOrder(), (std::array<int, 5>{2, 3, 4, 0, 1}));
    // Later arrivals fill only the empty seats, by position.
    ASSERT_EQ(Dispatch(WOLNAMPONG_ENTER_ROOM_BROADCAST, Ids(9, 9, 9, 0x404, 0x505)), 0);
    EXPECT_EQ(doc.seats[0].id, int32_t(kOther));
    EXPECT_EQ(doc.seats[3].id, 0x404);
    EXPECT_EQ(doc.seats[4].id, 0x505);
    // A short body is refused and changes nothing.
    Bytes shortLeave = Ids(kOther, 0, 0, 0, 0);
    shortLeave.pop_back();
    EXPECT_NE(Dispatch(WOLNAMPONG_LEAVE_BROADCAST, shortLeave), 0);
    EXPECT_EQ(doc.seats[0].id, int32_t(kOther));
}

TEST_F(TwoCardGame, StartCardsBetsAndGiveUpsMatchSeatsAsTheNoticesSay) {
    Seat(kLocal, kOther, kThird);
    // The start: entry 2 names seat 1's player, so seat 1 and seat 2 stay as they were.
    kit::LeBytes start;
    // Stake (8 bytes) and leader (4), then five entries of id and money at 12 bytes each: 8 + 4 +
    // 60 = 72.
    start.U64(300).U32(kOther);
    start.U32(kLocal).U64(1000).U32(kThird).U64(2000).U32(kOther).U64(3000).U32(0).U64(0).U32(0).U64(0);
    ASSERT_EQ(start.Size(), 72u);
    // A card put down beforehand shows what the start does to a seat it does not match: the 7 is
    // still there afterwards.
    doc.seats[1].PutCard(7, 7);
    ASSERT_EQ(Dispatch(WOLNAMPONG_START_ROOM_BROADCAST, Of(start)), 0);
    EXPECT_EQ(doc.stake, 300);
    EXPECT_EQ(doc.leaderId, int32_t(kOther));
    EXPECT_EQ(doc.state, CVietnamGame1Doc::kStarted);
    EXPECT_EQ(doc.seats[0].money, 1000);
    EXPECT_EQ(doc.seats[0].seatState, CVietnamGame1Doc::kInRound);
    EXPECT_EQ(doc.seats[1].money, 0);
    EXPECT_EQ(doc.seats[1].seatState, CVietnamGame1Doc::kSeated);
    EXPECT_EQ(doc.seats[1].cards[0][0], 7);

    // Cards go to the player's seat wherever it sits; a player without a seat changes nothing.
    ASSERT_EQ(Dispatch(WOLNAMPONG_ASSIGN_ROOM_BROADCAST, Of(kit::LeBytes().U32(kLocal).U8(1).U8(2).U8(3).U8(4))), 0);
    EXPECT_EQ(doc.seats[0].cards[0], (std::array<uint8_t, 2>{1, 2}));
    EXPECT_EQ(doc.seats[0].cards[1], (std::array<uint8_t, 2>{3, 4}));
    EXPECT_EQ(doc.seats[0].seatState, CVietnamGame1Doc::kCardsDealt);
    const auto before = doc.seats;
    ASSERT_EQ(Dispatch(WOLNAMPONG_ASSIGN_ROOM_BROADCAST, Of(kit::LeBytes().U32(0x999).U8(1).U8(2).U8(3).U8(4))), 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(doc.seats[size_t(k)].cards, before[size_t(k)].cards);

    // The turn, then the bet: the third card fills the last slot, a fourth is dropped while the
    // rest of the bet still counts.
    ASSERT_EQ(Dispatch(WOLNAMPONG_STARTBETTING_ROOM_BROADCAST, Of(kit::LeBytes().U32(kLocal))), 0);
    EXPECT_EQ(doc.turnPlayerId, int32_t(kLocal));
    EXPECT_EQ(doc.seats[0].seatState, CVietnamGame1Doc::kToBet);
    // One bet is 4 + 1 + 1 + 1 + 8 + 8 = 23 bytes, the card value given twice to fill both of its
    // bytes. The size check is an EXPECT since ASSERT does a plain return, which does not compile
    // in a lambda with a result.
    auto bet = [&](uint8_t card, uint8_t code, uint64_t stake, uint64_t money) {
        kit::LeBytes b;
        b.U32(kLocal).U8(card).U8(card).U8(code).U64(stake).U64(money);
        EXPECT_EQ(b.Size(), 23u);
        return Dispatch(WOLNAMPONG_BETTING_ROOM_BROADCAST, Of(b));
    };
    ASSERT_EQ(bet(5, 2, 400, 900), 0);
    EXPECT_EQ(doc.turnPlayerId, 0);
    EXPECT_EQ(doc.seats[0].cards[2], (std::array<uint8_t, 2>{5, 5}));
    EXPECT_EQ(doc.seats[0].lastBetCode, 2);
    EXPECT_EQ(doc.seats[0].money, 900);
    EXPECT_EQ(doc.seats[0].seatState, CVietnamGame1Doc::kDone);
    // Stake and money are replaced, not added up: the 300 of the start becomes 400, not 700.
    EXPECT_EQ(doc.stake, 400);
    ASSERT_EQ(bet(6, 3, 500, 800), 0);
    EXPECT_EQ(doc.seats[0].cards[2], (std::array<uint8_t, 2>{5, 5}));
    EXPECT_EQ(doc.seats[0].lastBetCode, 3);
    EXPECT_EQ(doc.seats[0].money, 800);
    EXPECT_EQ(doc.stake, 500);

    // The automatic give-up changes seat k only when id k is its player.
    ASSERT_EQ(Dispatch(AUTOGIVEUP_ROOM_BROADCAST, Ids(0, kThird, kThird, 0, 0)), 0);
    EXPECT_EQ(doc.seats[1].seatState, CVietnamGame1Doc::kSeated);
    EXPECT_EQ(doc.seats[2].seatState, CVietnamGame1Doc::kDone);
    ASSERT_EQ(Dispatch(WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST, Of(kit::LeBytes().U32(kOther))), 0);
    EXPECT_EQ(doc.seats[1].reserveLeave, 1);

    // The wait: the bet answer sets it, the other answers clear it.
    ASSERT_EQ(Dispatch(WOLNAMPONG_BETTING, Of(kit::LeBytes().U32(0))), 0);
    EXPECT_EQ(doc.waiting, 1);
    ASSERT_EQ(Dispatch(WOLNAMPONG_GIVEUP, Of(kit::LeBytes().U32(0))), 0);
    EXPECT_EQ(doc.waiting, 0);
    // One byte short of the 72, so the body is refused and the stake of the second bet stays.
    EXPECT_NE(Dispatch(WOLNAMPONG_START_ROOM_BROADCAST, Bytes(71, 0)), 0);
    EXPECT_EQ(doc.stake, 500);
}

TEST_F(TwoCardGame, RoomNoticesMarkThePlayersAndTheOwnLeaveEndsTheGame) {
    kit::LeBytes created;
    created.U32(kOther).Text("Lucky table", 51).U64(700);
    ASSERT_EQ(created.Size(), 63u);
    ASSERT_EQ(Dispatch(WOLNAMPONG_CREATE_BROADCAST, Of(created)), 0);
    EXPECT_EQ(other->roomLeaderId, kOther);
    EXPECT_EQ(other->roomTitle, "Lucky table");
    EXPECT_EQ(other->roomStake, 700);
    ASSERT_EQ(Dispatch(WOLNAMPONG_CHANGESTATE_BROADCAST, Of(kit::LeBytes().U32(kOther).U32(3))), 0);
    EXPECT_EQ(other->roomMemberCount, 3);
    // First the one who enters, then the leader of the room: local gets kOther as its leader.
    ASSERT_EQ(Dispatch(WOLNAMPONG_ENTER_BROADCAST, Of(kit::LeBytes().U32(kLocal).U32(kOther))), 0);
    EXPECT_EQ(local->roomLeaderId, kOther);

    // The own room: seat 0 with the game money.
    ASSERT_EQ(Dispatch(WOLNAMPONG_CREATE, {0}), 0);
    EXPECT_EQ(doc.state, CVietnamGame1Doc::kInRoom);
    EXPECT_EQ(doc.leaderId, int32_t(kLocal));
    EXPECT_EQ(doc.seats[0].id, int32_t(kLocal));
    EXPECT_EQ(doc.seats[0].money, 2500);
    ASSERT_EQ(Dispatch(WOLNAMPONG_ENTER_ROOM_BROADCAST, Ids(0, kOther, 0, 0, 0)), 0);
    for (int state = 0; state <= 13; ++state) {
        doc.state = state;
        EXPECT_EQ(doc.IsInGame(), state >= 1 && state <= 12) << state;
    }
    // The loop leaves 13 behind; without this line the later check that the room still stands
    // would fail.
    doc.state = CVietnamGame1Doc::kInRoom;

    // The other leaves (by position): its room marks go; the local player's leave ends the game
    // even without the room window.
    ASSERT_EQ(Dispatch(WOLNAMPONG_LEAVE_BROADCAST, Ids(0, kOther, 0, 0, 0)), 0);
    EXPECT_EQ(doc.seats[1].id, 0);
    EXPECT_EQ(other->roomLeaderId, 0u);
    EXPECT_TRUE(other->roomTitle.empty());
    EXPECT_EQ(doc.state, CVietnamGame1Doc::kInRoom);
    ASSERT_EQ(Dispatch(WOLNAMPONG_LEAVE_BROADCAST, Ids(kLocal, 0, 0, 0, 0)), 0);
    EXPECT_EQ(doc.seats[0].id, 0);
    EXPECT_EQ(doc.state, CVietnamGame1Doc::kNone);
    EXPECT_FALSE(doc.IsInGame());
}

TEST_F(TwoCardGame, DebugLinesOnlyWithTheVariableAtTwo) {
    kit::TextInputRig rig;
    kit::ChatTexts texts{1};
    CChatWindows sink;
    kit::RecordingChatWindow chat;
    CVariableManagerClass variables;
    ASSERT_EQ(Dispatch(WOLNAMPONG_GIVEUP_ROOM_BROADCAST, Of(kit::LeBytes().U32(kOther))), 0);
    variables.SetVariable("VG1LOG", "1");
    ASSERT_EQ(Dispatch(WOLNAMPONG_GIVEUP_ROOM_BROADCAST, Of(kit::LeBytes().U32(kOther))), 0);
    EXPECT_TRUE(chat.lines.empty());
    variables.SetVariable("VG1LOG", "2");
    // No seat has been filled in this test, yet the line appears: it does not depend on a match.
    // The player is printed in hexadecimal, 0x2A as 2a.
    ASSERT_EQ(Dispatch(WOLNAMPONG_ASSIGN_ROOM_BROADCAST, Of(kit::LeBytes().U32(0x2A).U8(1).U8(2).U8(3).U8(4))), 0);
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].type, 21);
    EXPECT_EQ(chat.lines[0].text, "recv WOLNAMPONG_ASSIGN_ROOM_BROADCAST player:2a, card1:1 2, card2:3 4");
}

TEST_F(TwoCardGame, TheRequestFormsCarryTheirFields) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    kit::LeBytes create;
    create.I64(250).Text("Room", kWolnampongTitleSize);
    // SendProtocol takes a pointer without a length, so the buffer must already have the full
    // request size; the check comes before the send for that reason.
    ASSERT_EQ(create.Size(), size_t(kWolnampongCreateRequestSize));
    ASSERT_EQ(core.SendProtocol(WOLNAMPONG_CREATE, create.Str().data(), g_NullNuvorID2), 0);
    // kOther, 0x202, in little-endian order.
    const uint8_t leader[4] = {0x02, 0x02, 0, 0};
    ASSERT_EQ(core.SendProtocol(WOLNAMPONG_ENTER, leader, g_NullNuvorID2), 0);
    ASSERT_EQ(core.SendProtocol(WOLNAMPONG_START, nullptr, g_NullNuvorID2), 0);
    const auto frames = kit::TakeSentFrames(core, server, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].body, Of(create));
    EXPECT_EQ(frames[1].body, Bytes(leader, leader + 4));
    // A request without a body still goes out as a frame of its own.
    EXPECT_TRUE(frames[2].body.empty());
}

}  // namespace vietnam_game1_test
