// The card-game messages against the game-server double with window 331 and its manager alive: the
// request lock, request bodies byte for byte, and the answers' texts, boxes and checks.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MiniGame/BadugiPokerRule.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/SutdaRule.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/CardGameMessages.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "support/CardGameBodies.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ProtocolDispatch.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace card_game_messages_test {

using Bytes = std::vector<uint8_t>;
// A player at the card table is named by a pair of id and number. The id is the one the local
// entity is built with, and the number reaches the client in the open answer, so bodies about the
// local seat must carry both.
constexpr uint32_t kLocalId = 1, kLocalNumber = 700;

// Connects a real dispatcher to a game-server double and drives the card games from both sides.
// Requests go out through the manager or the current rule and are read back as frames with Sent,
// while answers are fed to the registered handlers with Dispatch. The handlers change state shared
// by the window's hall data, the manager's page and lock and the rule's seats, and the tests read
// it there. A typical run dispatches the open answer, enters a channel, enters a room and then
// plays.
class CardGameMessages : public ::testing::Test {
protected:
    void SetUp() override {
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kLocalId).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        // The globals point at the fixture's own world and player, and TearDown clears them before
        // those members are destroyed.
        g_pPlayerEntity = local;
        RegisterCardGameProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        // Turns on switch 153, which the money exchange request depends on. It uses the same
        // service tag as set just above.
        contents.RegisterContent(153, 1, TAG_9_9_9_9, -1);
        // The window is handed to ui, and the fixture keeps plain pointers to it and to its
        // manager. Neither is deleted in TearDown.
        window = new CUICardGame(&ui);
        ui.AddWindow(window);
        cards = window->GetCardGameManager();
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // Takes the frames out of the double, so a later Sent or NothingSent sees just what was sent
    // after this call.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        // Without the flush a request still waiting in the send queue would look like no request
        // at all.
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    int Dispatch(uint32_t opcode, const Bytes& body) { return kit::DispatchBody(core, opcode, body); }
    // Gathers the lines of all open boxes in one list, so an empty result also stands for boxes
    // without text. Tests close old boxes first when they compare a new answer.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.GetBoxes())
            for (const auto& line : box->GetLines()) texts.push_back(line.text);
        return texts;
    }
    // Empties the recorded chat as it reads, so a loop over several answers compares each with its
    // own line.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines;
        for (const auto& line : chat.lines) lines.push_back(line.text);
        chat.lines.clear();
        return lines;
    }
    // Into the Sutda lobby of channel 1: the channel answer asks for room-list page 1.
    void EnterChannel(int type) {
        cards->RequestEnterChannel(type);
        ASSERT_EQ(Sent(1).size(), 1u);
        ASSERT_EQ(Dispatch(RCM_CARD_CHANNEL, {0}), 0);
        // This second frame is the room-list request that the channel answer triggers. It has to
        // be taken here, or the next Sent in the calling test would receive it in place of its own
        // frame.
        ASSERT_EQ(Sent(1).size(), 1u);
        // The empty list answers that request, so the caller starts in the lobby with nothing
        // outstanding.
        ASSERT_EQ(Dispatch(RCM_CARD_ROOM_LIST, kit::CardRoomListAnswer(1, 1, 0, {})), 0);
    }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{19059, 19072, 19083, 19084, 19085, 19029, 19003, 19006, 19007, 19027, 19093, 70404, 19100,
                         19022, 19023};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    kit::GameServerDouble server;
    CUICardGame* window = nullptr;
    CCardGameManager* cards = nullptr;
};

TEST_F(CardGameMessages, TheLockDropsGuardedRequestsUntilAnAnswerOrFortySeconds) {
    // Without a channel the room list sends nothing and the lock stays free.
    cards->RequestRoomList(1, 0);
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(cards->IsBusy());
    // A guarded request sets the lock; a second one is dropped.
    cards->RequestMoneyInfo();
    ASSERT_EQ(Sent(1).size(), 1u);
    // The lock belongs to the manager, not to one kind of request: while the money request waits,
    // the recharge request is dropped and not queued.
    EXPECT_TRUE(cards->IsBusy());
    cards->RequestRechargeInfo();
    EXPECT_TRUE(NothingSent());
    // The channel request sets the lock without testing it: it goes out.
    cards->RequestEnterChannel(1);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, RCM_CARD_CHANNEL);
    EXPECT_EQ(sent[0].body, Bytes{1});
    // The money answer frees it.
    ASSERT_EQ(Dispatch(RCM_CARD_MONEY, kit::CardVector(kit::LeBytes().U8(0).I64(1234))), 0);
    // The answer frees the lock and fills the hall's money in one step, so no Update is needed in
    // between.
    EXPECT_FALSE(cards->IsBusy());
    EXPECT_EQ(window->hall.money, 1234);
    // No answer within 40 s: the lock lets go.
    cards->RequestMoneyInfo();
    ASSERT_EQ(Sent(1).size(), 1u);
    // Waiting time adds up over the Update calls. After 39 s the lock still holds, and the next
    // 1.5 s bring it to 40.5 s, past the limit of 40.
    window->Update(39.0f);
    EXPECT_TRUE(cards->IsBusy());
    window->Update(1.5f);
    EXPECT_FALSE(cards->IsBusy());
}

TEST_F(CardGameMessages, ExitOffTheChannelPageDoesNothingAndAnswersOne) {
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUICardGame::kWindowId));
    EXPECT_TRUE(window->IsInGame());
    EnterChannel(1);
    EXPECT_EQ(cards->GetPage(), 2);
    // The result is 1 here and also when the exit really goes out below, so a caller cannot tell
    // from it whether anything happened. The frame and the window have to be checked.
    EXPECT_EQ(cards->RequestExit(), 1);
    EXPECT_TRUE(NothingSent());
    EXPECT_TRUE(ui.IsWindowOpen(CUICardGame::kWindowId));
    // Back on page 1 the exit goes out and the window closes.
    cards->RequestLeaveChannel();
    ASSERT_EQ(Sent(1).size(), 1u);
    ASSERT_EQ(Dispatch(0x032A, {0}), 0);
    // Once the leave answer is handled, the page is 1 and no rule is current. Code that uses
    // GetCurrentRule must therefore expect null outside a channel.
    EXPECT_EQ(cards->GetPage(), 1);
    EXPECT_EQ(cards->GetCurrentRule(), nullptr);
    EXPECT_EQ(cards->RequestExit(), 1);
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, RCM_CARD_CLOSE);
    // No answer to the close request has been dispatched, so the window closes when the request is
    // sent and does not wait for the server.
    EXPECT_FALSE(ui.IsWindowOpen(CUICardGame::kWindowId));
    EXPECT_FALSE(window->IsInGame());
}

TEST_F(CardGameMessages, RequestBodiesAreTheTablesBytes) {
    cards->RequestMakeRoom("Friday table with a title longer than fifty bytes, cut here", "secret7", 3, 0x0102030405);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, RCM_CARD_MAKE_ROOM);
    // Texts take a fixed width and a zero byte after it. The password secret7 has seven bytes and
    // is cut to six, and the title is cut to its first fifty, which end at the comma. The amount
    // comes first as eight bytes, low byte first.
    EXPECT_EQ(sent[0].body, kit::CardVector(kit::LeBytes()
                                                .I64(0x0102030405)
                                                .U8(1)
                                                .U8(3)
                                                .Text("secret", 6)
                                                .U8(0)
                                                .Text("Friday table with a title longer than fifty bytes,", 50)
                                                .U8(0)));
    // No answer to the room request is dispatched, so the lock is freed by hand; otherwise the
    // enter request would be dropped.
    cards->ClearBusy();
    cards->RequestEnterRoom(0x0203, "pw");
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    // A short password is padded to the same six bytes plus zero, so the room number stays at a
    // fixed offset. 0x0203 goes out as 3, 2.
    EXPECT_EQ(sent[0].body, kit::CardVector(kit::LeBytes().Text("pw", 6).U8(0).U16(0x0203)));
}

TEST_F(CardGameMessages, TheRoomListFilterIsSentOnlyUnderSwitch186OnHighChannels) {
    struct Case {
        bool on;
        int channel;
        uint8_t filter;
    };
    // The caller passes filter 5 in all five cases. Channels 3, 6 and 9 send it while the switch
    // is on. Channel 1 sends 0 in spite of the switch, and channel 3 sends 0 when the switch is
    // off.
    for (const Case c : {Case{true, 3, 5}, Case{true, 6, 5}, Case{true, 9, 5}, Case{true, 1, 0}, Case{false, 3, 0}}) {
        contents.RegisterContent(186, c.on ? 1 : 0, TAG_9_9_9_9, -1);
        cards->ClearBusy();
        cards->RequestEnterChannel(c.channel);
        ASSERT_EQ(Sent(1).size(), 1u);
        // The channel request took the lock and gets no answer here. The room list is guarded and
        // would be dropped without this. It also shows that the request alone sets the channel the
        // list needs, before an answer arrives.
        cards->ClearBusy();
        cards->RequestRoomList(2, 5);
        const auto sent = Sent(1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, RCM_CARD_ROOM_LIST);
        // The body keeps its two bytes, page and filter, in either case; an unused filter is sent
        // as 0 and not left out.
        EXPECT_EQ(sent[0].body, (Bytes{2, c.filter})) << c.channel << " " << c.on;
    }
}

TEST_F(CardGameMessages, BetActionsAndBanishGoOutAsTabled) {
    RegisterNpcServiceProtocols(core);
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EnterChannel(1);
    CCardGameRule* rule = cards->GetCurrentRule();
    ASSERT_NE(rule, nullptr);
    // Indexed by action, and the bits do not follow the action's order: action 1 sends 32, while
    // action 2 sends 2. The loop goes one past the table, and action 7 must send 0.
    const uint8_t bits[7] = {1, 32, 2, 4, 8, 16, 64};
    for (int action = 0; action <= 7; ++action) {
        // Eight bets go out in a row without an answer between them, so betting is not held back
        // by the request lock.
        rule->SendBetAction(action);
        const auto sent = Sent(1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, RCM_CARD_BET);
        EXPECT_EQ(sent[0].body, Bytes{action < 7 ? bits[action] : uint8_t(0)}) << action;
    }
    // Banish: nothing without a target; with one, a chat line and {id, number}.
    cards->SendBanish();
    EXPECT_TRUE(NothingSent());
    // The target is set directly on the rule. It is sent as id and then number, four bytes each
    // with the low byte first, so 0x01020304 becomes 4, 3, 2, 1.
    rule->banishTarget = CardPlayerKey{0x01020304, 9};
    cards->SendBanish();
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, RCM_CARD_BANISH);
    EXPECT_EQ(sent[0].body, (Bytes{4, 3, 2, 1, 9, 0, 0, 0}));
    // Money exchange under switch 153: the amount low word first; the answer frees the lock.
    cards->RequestMoneyExchange(0x100000002);
    const auto exchange = Sent(1);
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].opcode, 0x0304u);
    // 0x100000002 is split into the low word 2 and the high word 1, which gives the same eight
    // bytes as one little-endian 64-bit value.
    EXPECT_EQ(exchange[0].body, (Bytes{2, 0, 0, 0, 1, 0, 0, 0}));
    // After the result code come two 32-bit values, of which the first lands in exchangeA, and two
    // 64-bit values, of which the last, 99, becomes the hall's money.
    ASSERT_EQ(Dispatch(0x0304, kit::CardVector(kit::LeBytes().U8(0).I32(7).I32(8).I64(1).I64(99))), 0);
    EXPECT_FALSE(cards->IsBusy());
    EXPECT_EQ(window->hall.money, 99);
    EXPECT_EQ(window->hall.exchangeA, 7);
}

TEST_F(CardGameMessages, TheOpenAnswerShowsItsCodesTextsOrOpensTheChannelPage) {
    struct Case {
        uint8_t code;
        std::string line;
    };
    // Three codes have a text of their own. Any other failure code, here 7, falls back to text
    // 19085 with the code itself filled in.
    for (const Case& c : {Case{50, "T19072"}, Case{40, "T19083"}, Case{49, "T19084"}, Case{7, "T19085 7"}}) {
        ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(c.code, 1, 2)), 0);
        EXPECT_EQ(TakeLines(), std::vector<std::string>{c.line});
        EXPECT_FALSE(ui.IsWindowOpen(CUICardGame::kWindowId));
    }
    // The amount does not fit in 32 bits, so a narrowing anywhere between the body and the hall
    // would show.
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 123456789012, kLocalNumber)), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUICardGame::kWindowId));
    EXPECT_EQ(window->GetShownPage(), 1);
    EXPECT_EQ(window->hall.money, 123456789012);
    // The number from the open answer goes to all three rules at once, before a channel is chosen,
    // so whichever rule becomes current can already recognise the local seat.
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(cards->GetRule(kind)->GetGameNumber(), kLocalNumber);
    // A short body changes nothing.
    EXPECT_NE(Dispatch(RCM_CARD_OPEN, Bytes(12, 0)), 0);
}

TEST_F(CardGameMessages, TheClosingNoticesOkClosesTheCardGameWindow) {
    // Outside the card games the notice shows nothing.
    ASSERT_EQ(Dispatch(RCM_CARD_CLOSE_NOTICE, {}), 0);
    // The notice is accepted with result 0 even though nothing is shown; being outside the card
    // games is not an error.
    EXPECT_TRUE(boxes.GetBoxes().empty());
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUICardGame::kWindowId));
    // A second notice replaces the first: one box.
    ASSERT_EQ(Dispatch(RCM_CARD_CLOSE_NOTICE, {}), 0);
    ASSERT_EQ(Dispatch(RCM_CARD_CLOSE_NOTICE, {}), 0);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    CUIMsgBox* notice = boxes.GetBoxes()[0].get();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"T19022", "T19023"}));
    // Another plain box of the same kind only informs: its OK leaves the card games open.
    CUIMsgBox* other = boxes.ShowMsgBox(CUIBase::kInnerWindowId, CUICardGame::kNoticeBoxKind, 0, 0, 0, 0, 0, 0, "x", true, false);
    // This box shares the window id and the kind with the notice. The close therefore has to hang
    // on the notice itself and not on its kind.
    ASSERT_NE(other, nullptr);
    other->OnResult(1);
    EXPECT_TRUE(ui.IsWindowOpen(CUICardGame::kWindowId));
    notice->OnResult(1);
    EXPECT_FALSE(ui.IsWindowOpen(CUICardGame::kWindowId));
    EXPECT_FALSE(window->IsInGame());
    // Page 0 is what the window reports once closed, as against page 1 after a successful open.
    EXPECT_EQ(window->GetShownPage(), 0);
}

TEST_F(CardGameMessages, ResultCodesShowTheirBoxesAndUnknownCodesNothing) {
    cards->RequestMoneyInfo();
    ASSERT_EQ(Sent(1).size(), 1u);
    // A failure code frees the lock just as a success does. If it did not, one refused request
    // would block the guarded ones until the 40 seconds ran out.
    ASSERT_EQ(Dispatch(RCM_CARD_MONEY, kit::CardVector(kit::LeBytes().U8(29).I64(0))), 0);
    EXPECT_FALSE(cards->IsBusy());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"T70404"});
    boxes.CloseAllBoxes();
    // An unknown code is dropped silently. It also arrives without a request waiting, and the
    // handler still returns 0.
    ASSERT_EQ(Dispatch(RCM_CARD_MONEY, kit::CardVector(kit::LeBytes().U8(200).I64(0))), 0);
    EXPECT_TRUE(BoxTexts().empty());
    // The channel answer 4 shows 19059.
    ASSERT_EQ(Dispatch(RCM_CARD_CHANNEL, {4}), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"T19059"});
    boxes.CloseAllBoxes();
    // The free-recharge offer: 34 and 35 are offers without money, not errors.
    ASSERT_EQ(Dispatch(RCM_CARD_WEB_MONEY, kit::CardVector(kit::LeBytes().U8(34).I64(5).U8(3))), 0);
    EXPECT_TRUE(BoxTexts().empty());
    // For 34 and 35 the amount 5 and the count 3 in the body are ignored. The amount becomes 0,
    // and the remaining count is 1 for code 34 and 0 for code 35. With code 0 the body's own
    // values, 5000 and 2, are taken.
    EXPECT_TRUE(window->hall.freeRechargeOpen);
    EXPECT_EQ(window->hall.freeAmount, 0);
    EXPECT_EQ(window->hall.freeRemaining, 1);
    ASSERT_EQ(Dispatch(RCM_CARD_WEB_MONEY, kit::CardVector(kit::LeBytes().U8(35).I64(5).U8(3))), 0);
    EXPECT_EQ(window->hall.freeRemaining, 0);
    EXPECT_TRUE(BoxTexts().empty());
    ASSERT_EQ(Dispatch(RCM_CARD_WEB_MONEY, kit::CardVector(kit::LeBytes().U8(0).I64(5000).U8(2))), 0);
    EXPECT_EQ(window->hall.freeAmount, 5000);
    EXPECT_EQ(window->hall.freeRemaining, 2);
}

TEST_F(CardGameMessages, TheRoomListIsCheckedAgainstNineRoomsAndTheBody) {
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EnterChannel(1);
    // EnterChannel answered with page 1 of 1 and no rooms. The number of pages is kept as sent,
    // and just the shown page drops to 0.
    EXPECT_EQ(window->hall.listPage, 0) << "an empty page shows page 0";
    EXPECT_EQ(window->hall.listPages, 1);
    std::vector<kit::CardRoomBytes> rooms(9);
    for (int i = 0; i < 9; ++i) rooms[i] = kit::CardRoomBytes{int16_t(100 + i), 0, 2, 5, "room " + std::to_string(i), 1};
    // A count of 200 lists the nine the body holds.
    ASSERT_EQ(Dispatch(RCM_CARD_ROOM_LIST, kit::CardRoomListAnswer(2, 3, 200, rooms)), 0);
    ASSERT_EQ(window->hall.rooms.size(), 9u);
    EXPECT_EQ(window->hall.listPage, 2);
    EXPECT_EQ(window->hall.rooms[8].number, 108);
    EXPECT_EQ(window->hall.rooms[8].title, "room 8");
    // A body cut after three rooms lists three.
    Bytes cut = kit::CardRoomListAnswer(1, 3, 9, rooms);
    // The header takes 4 bytes and a room 57, so this leaves 4 + 171 + 20 = 195 bytes. The fourth
    // room has 20 of its 57 bytes and is left out, although the count still says nine. Listing the
    // whole rooms counts as success.
    cut.resize(4 + 57 * 3 + 20);
    ASSERT_EQ(Dispatch(RCM_CARD_ROOM_LIST, cut), 0);
    EXPECT_EQ(window->hall.rooms.size(), 3u);
}

TEST_F(CardGameMessages, SeatMarksWalkTheSeatsAndStopAtTheOneHoldingIt) {
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EnterChannel(1);
    // Players are listed in seat order with the local one first, so player 20 sits on seat 1. The
    // same pair leads the state bytes, which is why that seat holds the mark on entering.
    const auto state = kit::CardRoomStateBytes(20, 2, 20, 2, 100, 0,
                                          {{kLocalId, kLocalNumber, 1, 5000, "me"}, {20, 2, 1, 900, "owner"},
                                           {30, 3, 1, 800, "third"}});
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, kit::CardEnterRoomAnswer("table", state)), 0);
    EXPECT_EQ(cards->GetPage(), 8);
    EXPECT_TRUE(window->IsInRoom());
    CCardGameRule* rule = cards->GetCurrentRule();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->seats[1].owner, 1);
    // Seat 1 already holds the first mark: the walk ends there, seat 2 keeps a mark it had.
    rule->seats[2].owner = 1;
    auto* table = window->GetPlayWindow(1);
    // The answer names player 20 again. The walk passes seat 0, finds the mark already on seat 1
    // and stops, so the mark planted on seat 2 survives.
    ASSERT_EQ(Dispatch(RCM_CARD_SEAT_MARK, kit::CardVector(kit::LeBytes().U8(0).U32(20).U32(2))), 0);
    EXPECT_EQ(rule->seats[2].owner, 1);
    EXPECT_FALSE(table->banishButtons);
    // The local seat takes it: the others lose it, and the banish buttons show.
    ASSERT_EQ(Dispatch(RCM_CARD_SEAT_MARK, kit::CardVector(kit::LeBytes().U8(0).U32(kLocalId).U32(kLocalNumber))), 0);
    // With the local player named, the walk does not stop early: seat 0 takes the mark, and both
    // the old holder and the planted mark are cleared. The banish buttons follow the local seat's
    // mark.
    EXPECT_EQ(rule->seats[0].owner, 1);
    EXPECT_EQ(rule->seats[1].owner, 0);
    EXPECT_EQ(rule->seats[2].owner, 0);
    EXPECT_TRUE(table->banishButtons);
}

TEST_F(CardGameMessages, CardsOfOtherSuitsBecomeNoneOrTheOwnCard) {
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EnterChannel(4);
    const auto state = kit::CardRoomStateBytes(kLocalId, kLocalNumber, kLocalId, kLocalNumber, 100, 0,
                                          {{kLocalId, kLocalNumber, 2, 5000, "me"}, {20, 2, 2, 900, "other"}});
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, kit::CardEnterRoomAnswer("table", state)), 0);
    CCardGameRule* rule = cards->GetCurrentRule();
    ASSERT_EQ(rule, cards->GetRule(2));
    // The bytes are pairs of suit and number, and a card is kept as suit * 100 + number. The pair
    // 4, 13 gives 413, while 5, 2 and 0, 9 have a suit outside 1 to 4 and give 0, which means no
    // card.
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI, kit::CardFourCards({1, 1, 5, 2, 4, 13, 0, 9})), 0);
    EXPECT_EQ(cards->GetPhase(), 3);
    EXPECT_EQ(rule->seats[0].cards[0], 101);
    EXPECT_EQ(rule->seats[0].cards[1], 0);
    EXPECT_EQ(rule->seats[0].cards[2], 413);
    EXPECT_EQ(rule->seats[0].cards[3], 0);
    // The answer carries the local hand alone. The other player's card gets the value 1000, which
    // no pair of suit 1 to 4 and number up to 13 can produce.
    EXPECT_EQ(rule->seats[1].cards[0], 1000);
    // The exchange answer keeps the own card where the suit is not one of the four.
    ASSERT_EQ(Dispatch(RCM_CARD_EXCHANGE, kit::CardVector(kit::LeBytes().U8(0).U8(1).Bytes(std::string("\x02\x05\x07\x01\x03\x03\x01\x02", 8)))), 0);
    // The pairs 2, 5 and 3, 3 and 1, 2 replace cards 0, 2 and 3. The second pair names suit 7, so
    // card 1 keeps what it had, and that was already 0 from the deal.
    EXPECT_EQ(rule->seats[0].cards[0], 205);
    EXPECT_EQ(rule->seats[0].cards[1], 0);
    EXPECT_EQ(rule->seats[0].cards[2], 303);
    EXPECT_EQ(rule->seats[0].cards[3], 102);
    // A card index beyond the slots is dropped.
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP, Bytes{4, 1, 1}), 0);
    // Index 4 is one past the four slots. The answer returns 0 and leaves the hand as the exchange
    // set it.
    EXPECT_EQ(rule->seats[0].cards[0], 205);
}

TEST_F(CardGameMessages, ATurnBetAndResultRunThroughTheRule) {
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EnterChannel(1);
    const auto state = kit::CardRoomStateBytes(kLocalId, kLocalNumber, kLocalId, kLocalNumber, 100, 0,
                                          {{kLocalId, kLocalNumber, 1, 5000, "me"}, {20, 2, 1, 900, "other"}});
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, kit::CardEnterRoomAnswer("table", state)), 0);
    auto* rule = static_cast<CSutdaRule*>(cards->GetCurrentRule());
    auto* table = window->GetPlayWindow(1);
    // The body holds five ids and then five numbers, with zeros for the empty seats. Two players
    // match, so at a stake of 100 each the pot becomes 200.
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST,
                       kit::CardVector(kit::LeBytes().U32(kLocalId).U32(20).Zeros(12).U32(kLocalNumber).U32(2).Zeros(12))),
              0);
    EXPECT_EQ(rule->seats[0].state, 2);
    EXPECT_EQ(rule->pot, 200);
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_START, {0}), 0);
    // The stake leaves the seat's money at the start, 5000 - 100 = 4900, although the pot already
    // counted it when the players were ready.
    EXPECT_EQ(rule->seats[0].money, 4900);
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP, Bytes{0, 3, 1}), 0);
    // Automatic bet on: the first turn after the first card sends bit 2 when allowed, else 8.
    table->autoBet = true;
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN, kit::CardBettingBegin(kLocalId, kLocalNumber, 2 | 8, 100)), 0);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Bytes{2});
    // The automatic bet has answered the turn, so the buttons stay dark and the player cannot bet
    // a second time.
    for (bool lit : table->betEnabled) EXPECT_FALSE(lit);
    // Bit 2 is not offered this time, so the automatic bet falls back to 8.
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN, kit::CardBettingBegin(kLocalId, kLocalNumber, 8, 100)), 0);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Bytes{8});
    // Off: the options light their buttons.
    table->autoBet = false;
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN, kit::CardBettingBegin(kLocalId, kLocalNumber, 1 | 32, 300)), 0);
    // Buttons follow the order of the bet actions, not of the bits: bit 1 lights button 0 and bit
    // 32 lights button 1. Bit 2 belongs to button 2 and was not offered.
    EXPECT_TRUE(table->betEnabled[0]);
    EXPECT_TRUE(table->betEnabled[1]);
    EXPECT_FALSE(table->betEnabled[2]);
    EXPECT_EQ(rule->countdown, 7);
    // Pot, money and bet are taken from the notice as absolute values and not worked out from the
    // earlier ones. The notice also ends the turn: the countdown goes from 7 to -1 and the buttons
    // go dark.
    ASSERT_EQ(Dispatch(RCM_CARD_BET_NOTICE, kit::CardBetNotice(kLocalId, kLocalNumber, 1, 500, 4600, 300, 200)), 0);
    EXPECT_EQ(rule->pot, 500);
    EXPECT_EQ(rule->seats[0].money, 4600);
    EXPECT_EQ(rule->seats[0].bet, 300);
    EXPECT_EQ(rule->countdown, -1);
    for (bool lit : table->betEnabled) EXPECT_FALSE(lit);
    // The result: the local player wins with 3 and 8 of the bright suit.
    kit::CardResultBytes me{kLocalId, kLocalNumber, {4, 3, 4, 8}, 5100, 1, 0};
    kit::CardResultBytes other{20, 2, {1, 1, 2, 1}, 700, 0, 0};
    // The local player is listed second but must land on seat 0, so results are matched by id and
    // number and not by their place in the body.
    ASSERT_EQ(Dispatch(RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST, kit::CardResultBroadcast({other, me})), 0);
    EXPECT_EQ(cards->GetPhase(), 0);
    EXPECT_EQ(rule->seats[0].money, 5100);
    EXPECT_EQ(rule->seats[0].handRank, 1);
    // The gain leaves out the player's own bet: 5100 now, less 4600 held before and 300 staked, is
    // 200.
    EXPECT_EQ(rule->results[0].gain, 5100 - 300 - 4600);
    EXPECT_EQ(rule->seats[1].handRank, 12);
    EXPECT_TRUE(table->resultAnimOn);
}

// Arbitrary short bodies are refused by every handler without touching the table.
TEST_F(CardGameMessages, ShortBodiesChangeNothing) {
    ASSERT_EQ(Dispatch(RCM_CARD_OPEN, kit::CardOpenAnswer(0, 5000, kLocalNumber)), 0);
    EnterChannel(1);
    for (uint32_t opcode = RCM_CARD_OPEN; opcode <= RCM_CARD_WEB_MONEY; ++opcode) {
        const CProtocol* kind = core.FindProtocol(opcode);
        // Opcodes in this range need not all be registered, and a registered one may have no
        // unpack function.
        if (!kind || !kind->unpack) continue;
        // Filled with 0xFF, so the count and code fields that do fit hold their largest values. A
        // handler that took a count at its word would read far past these few bytes.
        for (size_t size : {size_t(0), size_t(1), size_t(7), size_t(40)}) kit::CallUnflat(kind->unpack, Bytes(size, 0xFF));
    }
    EXPECT_EQ(cards->GetRule(1)->turnCount, 0);
}

}  // namespace card_game_messages_test
