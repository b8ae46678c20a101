/*
 * Decodes the card games' incoming messages and passes their fields to the CardGameAnswers object.
 * A reader wraps the packet in a MessageBody, gets the manager through TakeCards or
 * TakeCardAnswer, which also check the body's size, and makes the matching On... call; a few
 * readers that need no fields ask CardGameManager directly. Answers to a request release the busy
 * lock with ClearBusy before anything else reaches the manager. The offsets are fixed by the
 * message layouts, so a changed field means changing the size constant and the offsets after it
 * together. RegisterCardGameProtocols ties each opcode to its writer and reader.
 */
#include "Network/CardGameMessages.h"

#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenPort.h"

#include <algorithm>

namespace {

// Reads the eight bytes unsigned and reinterprets them as signed, so a body field of all one bits
// becomes -1.
int64_t CardI64(const MessageBody& body, int32_t at) { return int64_t(body.U64(at)); }
// A key takes eight bytes, the entity id first and the game number four bytes later. The ready
// broadcast splits the two and can't use this.
CardPlayerKey CardKeyAt(const MessageBody& body, int32_t at) { return CardPlayerKey{body.U32(at), body.U32(at + 4)}; }
int CardCodeAt(const MessageBody& body, int32_t at) { return CardCodeOf(body.U8(at), body.U8(at + 1)); }

// The manager for a body of at least size bytes; null (and reported when short) otherwise.
CardGameAnswers* TakeCards(const MessageBody& body, uint32_t opcode, int32_t size, const char* subject) {
    // The manager is looked up before the size check, so a message that arrives without one is
    // dropped with no short-body report.
    CardGameAnswers* cards = CardGameManager();
    if (!cards) return nullptr;
    return MessageBodyTooShort(body, opcode, size, subject) ? nullptr : cards;
}

// An answer that frees the lock: a non-zero result shows its text instead.
CardGameAnswers* TakeCardAnswer(const MessageBody& body, uint32_t opcode, int32_t size, const char* subject,
                             int result) {
    // The size is tested before the result is acted on, so a failing answer must also have its
    // full length to release the lock and show its text.
    CardGameAnswers* cards = TakeCards(body, opcode, size, subject);
    if (!cards) return nullptr;
    // The lock is released for success and failure alike; otherwise a refused request would leave
    // the manager busy.
    cards->ClearBusy();
    if (result == 0) return cards;
    // Null tells the reader to stop, so an On... call behind this helper runs for result 0 only.
    cards->ShowResultText(result);
    return nullptr;
}

// Readers evaluate this as an argument, before TakeCardAnswer has checked the size, so it has to
// cope with an empty body itself. The 0 it then gives does not count as success, because the size
// check that follows rejects the body.
int CardResultOf(const MessageBody& body) { return body.Size() > 0 ? body.U8(0) : 0; }

// Reads the 216-byte room block that starts at the given offset; the caller must have checked that
// the body reaches that far. The head takes 26 bytes and the five seats 38 each: 26 + 5 * 38 =
// 216.
CardRoomState CardRoomStateAt(const MessageBody& body, int32_t at) {
    CardRoomState room;
    room.seatCount = body.U8(at);
    room.owner = CardKeyAt(body, at + 1);
    room.lead = CardKeyAt(body, at + 9);
    room.stake = CardI64(body, at + 17);
    room.cardsDealt = body.U8(at + 25);
    // All five entries are read whatever seatCount says. Seat 4 starts at 26 + 4 * 38 = 178 and
    // ends at 216, the end of the block. An entry is the key (8), the state (1), the money (8) and
    // the name (21).
    for (int s = 0; s < 5; ++s) {
        const int32_t e = at + 26 + s * kSeatEntrySize;
        room.seats[s].key = CardKeyAt(body, e);
        room.seats[s].state = body.U8(e + 8);
        room.seats[s].money = CardI64(body, e + 9);
        room.seats[s].name = body.Text(e + 17, 21);
    }
    return room;
}

// The one reader here that returns 1 when there is no manager or the body is short; the others
// return 0 even when they drop a message. The first byte goes on as the result without being
// tested, so a non-zero one shows no text here.
int Unflat_CardOpen(CProtocolData* packet) {
    MessageBody body(packet);
    CardGameAnswers* cards = TakeCards(body, RCM_CARD_OPEN, kCardOpenSize, "RCM_CARD_OPEN");
    if (!cards) return 1;
    cards->ClearBusy();
    cards->OnEnterCardGame(body.U8(0), CardI64(body, 1), body.U32(9));
    return 0;
}

// One result byte is the whole answer; entering the channel is reported only when it is 0.
int Unflat_CardChannel(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_CHANNEL, 1, "RCM_CARD_CHANNEL", CardResultOf(body)))
        cards->OnChannelEntered();
    return 0;
}

int Unflat_CardChannelLeave(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_CHANNEL_LEAVE, 1, "RCM_CARD_CHANNEL_LEAVE", CardResultOf(body)))
        cards->OnLeaveChannel();
    return 0;
}

// Reads a four-byte head (result, page, page count, room count) followed by 57-byte room entries.
int Unflat_CardRoomList(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCardAnswer(body, RCM_CARD_ROOM_LIST, kRoomListHeader, "RCM_CARD_ROOM_LIST", CardResultOf(body));
    if (!cards) return 0;
    // At most nine rooms, and only those the body holds.
    const int count = std::min({int(body.U8(3)), kCardMaxRooms,
                                (body.Size() - kRoomListHeader) / kRoomEntrySize});
    // The head is known to be present, so the size quotient above can't be negative. A body of 128
    // bytes that announces five rooms gives (128 - 4) / 57 = 2, and two rooms are read.
    std::vector<CardRoomEntry> rooms;
    for (int i = 0; i < count; ++i) {
        const int32_t at = kRoomListHeader + i * kRoomEntrySize;
        CardRoomEntry room;
        // The room number is taken as signed 16 bits, so 0xFFFF arrives as -1.
        room.number = int16_t(body.U16(at));
        room.locked = body.U8(at + 2);
        room.players = body.U8(at + 3);
        room.seats = body.U8(at + 4);
        room.title = body.Text(at + 5, 51);
        room.stakeLevel = body.U8(at + 56);
        rooms.push_back(room);
    }
    // Called for an empty list too, so a page without rooms still reaches the manager.
    cards->OnRoomList(body.U8(1), body.U8(2), rooms);
    return 0;
}

// The room block follows the result byte, hence the offset 1 and the size 1 + 216 = 217.
int Unflat_CardRoomInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_ROOM_INFO, kRoomInfoSize, "RCM_CARD_ROOM_INFO", CardResultOf(body)))
        cards->OnRoomInfo(CardRoomStateAt(body, 1));
    return 0;
}

// Result byte, 51 bytes of title, then the room block at 1 + 51 = 52, for 268 bytes in all.
int Unflat_CardEnterRoom(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, kEnterRoomSize,
                                 "RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM", CardResultOf(body)))
        cards->OnEnterRoom(body.Text(1, 51), CardRoomStateAt(body, 52));
    return 0;
}

// A notice about a player, not an answer, so the busy lock stays as it is. The state of the entry
// is not in the message and keeps its default 0.
int Unflat_CardSeatJoin(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_SEAT_JOIN, kSeatNoticeSize, "RCM_CARD_SEAT_JOIN");
    if (!cards) return 0;
    CardSeatEntry player;
    player.key = CardKeyAt(body, 0);
    player.money = CardI64(body, 8);
    player.name = body.Text(16, 21);
    const int seat = body.U8(37);
    // A room state has five seats, so an index of 5 or more is dropped before it can reach the
    // manager.
    if (seat < 5) cards->OnPlayerJoined(seat, player);
    return 0;
}

// The result is four bytes wide here, not one, so the lock and the result text are handled in
// place instead of through TakeCardAnswer.
int Unflat_CardRoomExit(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_ROOM_EXIT, 4, "RCM_CARD_ROOM_EXIT");
    if (!cards) return 0;
    cards->ClearBusy();
    if (const int32_t result = body.I32(0)) cards->ShowResultText(result);
    else cards->OnLeftRoom();
    return 0;
}

// Asks for nine bytes although only the eight of the key are read.
int Unflat_CardSeatLeave(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCards(body, RCM_CARD_SEAT_LEAVE, 9, "RCM_CARD_SEAT_LEAVE")) cards->OnPlayerLeft(CardKeyAt(body, 0));
    return 0;
}

// The byte that says which role changes comes before the key here; the seat event has its byte
// after the key.
int Unflat_CardSeatMark(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCards(body, RCM_CARD_SEAT_MARK, 9, "RCM_CARD_SEAT_MARK"))
        cards->OnRoleChanged(body.U8(0), CardKeyAt(body, 1));
    return 0;
}

int Unflat_CardReady(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST, kReadySize,
                       "RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST");
    if (!cards) return 0;
    CardPlayerKey keys[5];
    // The body holds five entity ids and then five game numbers, not five pairs. Player 2 is put
    // together from offsets 8 and 28.
    for (int i = 0; i < 5; ++i) keys[i] = CardPlayerKey{body.U32(4 * i), body.U32(20 + 4 * i)};
    cards->OnReadyBroadcast(keys);
    return 0;
}

// Needs no body, so no size is checked. The null key is how the manager tells this answer from the
// start notice, which brings the lead's key.
int Unflat_CardStart(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = CardGameManager();
    if (!cards) return 0;
    cards->ClearBusy();
    cards->OnGameStart(nullptr);
    return 0;
}

// Releases the lock as well, although it also carries data. The key lives on this function's
// stack, so the pointer is good only during the call.
int Unflat_CardStartNotice(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_START_NOTICE, 8, "RCM_CARD_START_NOTICE");
    if (!cards) return 0;
    cards->ClearBusy();
    const CardPlayerKey lead = CardKeyAt(body, 0);
    cards->OnGameStart(&lead);
    return 0;
}

// Three bytes: the card index, the suit and the rank. CardCodeAt turns the last two into one code.
int Unflat_CardGiveCard(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP, 3, "RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP");
    // A card index beyond a seat's card slots is dropped.
    if (cards && body.U8(0) < kCardSlotCount) cards->OnGiveCard(body.U8(0), CardCodeAt(body, 1));
    return 0;
}

int Unflat_CardSeatEvent(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCards(body, RCM_CARD_SEAT_EVENT, 9, "RCM_CARD_SEAT_EVENT"))
        cards->OnSeatEvent(body.U8(8), CardKeyAt(body, 0));
    return 0;
}

// Two flag bytes, then four suit and rank pairs. The pairs are handed on raw, unlike the cards of
// the other messages, so the receiver has to convert them.
int Unflat_CardExchange(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_EXCHANGE, 10, "RCM_CARD_EXCHANGE");
    if (cards) cards->OnCardsChanged(body.U8(0) != 0, body.U8(1) != 0, body.Bytes(2));
    return 0;
}

// Key (8), option byte and amount (8) make up the 17 bytes required.
int Unflat_CardBettingBegin(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCards(body, RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN, kBettingBeginSize,
                           "RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN"))
        cards->OnBettingBegin(CardKeyAt(body, 0), body.U8(8), CardI64(body, 9));
    return 0;
}

// The bet notice: key, action bits, table total, seat money, seat stake, the action's amount.
int Unflat_CardBetNotice(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_BET_NOTICE, kBetNoticeSize, "RCM_CARD_BET_NOTICE");
    if (!cards) return 0;
    // The same notice ends a pending request, so the lock goes first, whoever's bet it reports.
    cards->ClearBusy();
    CardBet bet;
    bet.key = CardKeyAt(body, 0);
    bet.bits = body.U8(8);
    bet.pot = CardI64(body, 9);
    bet.seatMoney = CardI64(body, 17);
    bet.seatBet = CardI64(body, 25);
    bet.amount = CardI64(body, 33);
    cards->OnBetBroadcast(bet);
    return 0;
}

// Five 32-byte records, all read even if fewer players took part: key (8), four suit and rank
// pairs (8), the new money (8) and two 32-bit flags. The name and the gain are not in the message
// and keep their defaults.
int Unflat_CardResult(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST, kResultSize,
                       "RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST");
    if (!cards) return 0;
    CardResult records[5];
    for (int i = 0; i < 5; ++i) {
        const int32_t at = i * kResultEntrySize;
        records[i].key = CardKeyAt(body, at);
        for (int j = 0; j < 4; ++j) records[i].cards[j] = CardCodeAt(body, at + 8 + 2 * j);
        records[i].newMoney = CardI64(body, at + 16);
        // The flags are 32 bits wide and any non-zero value counts. Comparing before storing
        // matters, since 256 cut to the uint8_t field would become 0.
        records[i].winner = body.U32(at + 24) != 0;
        records[i].carryOver = body.U32(at + 28) != 0;
    }
    cards->OnResultBroadcast(records);
    return 0;
}

// Deals a whole hand at once, as four pairs in slot order; the single-card message names its slot
// instead.
int Unflat_CardGiveCards(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI, 8,
                       "RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI");
    if (!cards) return 0;
    int four[4];
    for (int j = 0; j < 4; ++j) four[j] = CardCodeAt(body, 2 * j);
    cards->OnGiveCards(four);
    return 0;
}

int Unflat_CardSubMode(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCards(body, RCM_CARD_SUB_MODE, 1, "RCM_CARD_SUB_MODE")) cards->OnSubMode(body.U8(0));
    return 0;
}

// The credited amount stands at 1 and the money at 9, so 17 bytes are required even when the
// result is a failure.
int Unflat_CardWebRecharge(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_WEB_RECHARGE, 17, "RCM_CARD_WEB_RECHARGE", CardResultOf(body)))
        cards->OnWebRechargeResult(CardI64(body, 1), CardI64(body, 9));
    return 0;
}

int Unflat_CardMoney(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_MONEY, 9, "RCM_CARD_MONEY", CardResultOf(body)))
        cards->OnMoneyInfo(CardI64(body, 1));
    return 0;
}

int Unflat_CardTurn(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCards(body, RCM_CARD_TURN, 9, "RCM_CARD_TURN")) cards->OnSeatTimer(CardKeyAt(body, 0));
    return 0;
}

// The returned manager is ignored on purpose: releasing the lock and showing a failure's text is
// all this answer does.
int Unflat_CardClose(CProtocolData* packet) {
    MessageBody body(packet);
    TakeCardAnswer(body, RCM_CARD_CLOSE, 1, "RCM_CARD_CLOSE", CardResultOf(body));
    return 0;
}

// The result byte is followed by two 32-bit values and the money: 1 + 4 + 4 + 8 = 17.
int Unflat_CardFreeRecharge(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_FREE_RECHARGE, 17, "RCM_CARD_FREE_RECHARGE", CardResultOf(body)))
        cards->OnFreeRechargeResult(body.I32(1), body.I32(5), CardI64(body, 9));
    return 0;
}

// The body is not read; the arrival of the message alone releases the lock and opens the dialog.
int Unflat_CardCloseNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = CardGameManager()) {
        cards->ClearBusy();
        cards->OnNoticeDialog();
    }
    return 0;
}

// Only releases the busy lock; nothing from the body is used.
int Unflat_Card0350(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = CardGameManager()) cards->ClearBusy();
    return 0;
}

int Unflat_CardMoneyRefresh(CProtocolData* packet) {
    MessageBody body(packet);
    if (auto* cards = TakeCardAnswer(body, RCM_CARD_MONEY_REFRESH, 9, "RCM_CARD_MONEY_REFRESH", CardResultOf(body)))
        cards->OnWebRechargeInfo(CardI64(body, 1));
    return 0;
}

// Codes 34 and 35 are offers without money, not errors.
int Unflat_CardWebMoney(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_WEB_MONEY, 10, "RCM_CARD_WEB_MONEY");
    if (!cards) return 0;
    // TakeCardAnswer does not fit here, as it would show a text for 34 and 35. Both pass an amount
    // of 0 and differ in the remaining count: 34 gives 1, 35 gives 0.
    cards->ClearBusy();
    const int code = body.U8(0);
    if (code == 0) cards->OnFreeRechargeInfo(CardI64(body, 1), body.U8(9));
    else if (code == 34) cards->OnFreeRechargeInfo(0, 1);
    else if (code == 35) cards->OnFreeRechargeInfo(0, 0);
    else cards->ShowResultText(code);
    return 0;
}

int Unflat_CardOneToOneChat(CProtocolData* packet) {
    MessageBody body(packet);
    auto* cards = TakeCards(body, RCM_CARD_ONE_TO_ONE_CHAT, kOneToOneIncomingHeader, "RCM_CARD_ONE_TO_ONE_CHAT");
    if (!cards) return 0;
    // The text length stands in the last two bytes of the 44-byte header and is capped at 160.
    const int length = std::min<int>(body.U16(42), kOneToOneMaxText);
    // The header was checked above, the text only here. A body with a 44-byte header, a length of
    // 20 and just 10 more bytes is dropped without a report.
    if (!body.Has(kOneToOneIncomingHeader, length)) return 0;
    cards->OnOneToOneChat(body.U8(0), worldmsg::Whole(body, kOneToOneIncomingHeader + length));
    return 0;
}

// The one-to-one record: 15 bytes, then its text of the length at 13 (at most 160 bytes).
int Flat_CardOneToOneChat(CProtocolData* packet, const void* argumentBlock) {
    // The block comes as a bare pointer with no size, so the caller must provide the 15-byte head
    // and as many text bytes as the length announces, up to 160.
    if (!packet || !argumentBlock) return 1;
    const auto* record = static_cast<const uint8_t*>(argumentBlock);
    // The length is stored low byte first: bytes 5 and 0 mean 5, and 15 + 5 = 20 bytes are
    // written.
    const int length = std::min<int>(record[13] | record[14] << 8, kOneToOneMaxText);
    return packet->WriteBytes(kOneToOneHeader + length, record) == 0 ? 0 : 1;
}

}  // namespace

// Asked afresh for each message instead of being kept, so no pointer outlives the window here.
// Callers must expect null.
CardGameAnswers* CardGameManager() { return screens::CardGame(); }

// Suit 3 with rank 11 gives 311, and suit 0 or 5 gives 0. Only the suit is checked, so the code
// can be split back into suit and rank as long as the rank stays below 100.
int CardCodeOf(uint8_t suit, uint8_t rank) { return suit >= 1 && suit <= 4 ? suit * 100 + rank : 0; }

// For each opcode the first function writes the outgoing body and the second reads the incoming
// one; Flat_Empty fills the side that has nothing to do. The number in a Flat_Bytes writer has to
// match the body built in CardGameRequests.cpp, so a request that grows needs a new writer here
// too.
void RegisterCardGameProtocols(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_CARD_OPEN, Flat_Bytes1, Unflat_CardOpen, link0);
    RegisterProtocolKind(core, RCM_CARD_CHANNEL, Flat_Bytes1, Unflat_CardChannel, link0);
    RegisterProtocolKind(core, RCM_CARD_CHANNEL_LEAVE, Flat_Bytes1, Unflat_CardChannelLeave, link0);
    RegisterProtocolKind(core, RCM_CARD_ROOM_LIST, Flat_Bytes2, Unflat_CardRoomList, link0);
    RegisterProtocolKind(core, RCM_CARD_ROOM_INFO, Flat_Bytes1, Unflat_CardRoomInfo, link0);
    // 68 bytes: stake (8), password flag (1), option (1), password field (7) and title field (51).
    RegisterProtocolKind(core, RCM_CARD_MAKE_ROOM, Flat_Bytes68, Flat_Empty, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, Flat_Bytes9, Unflat_CardEnterRoom, link0);
    RegisterProtocolKind(core, RCM_CARD_LOBBY_REQUEST, Flat_Bytes1, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_CARD_SEAT_JOIN, Flat_Empty, Unflat_CardSeatJoin, link0);
    RegisterProtocolKind(core, RCM_CARD_ROOM_EXIT, Flat_Bytes1, Unflat_CardRoomExit, link0);
    RegisterProtocolKind(core, RCM_CARD_SEAT_LEAVE, Flat_Empty, Unflat_CardSeatLeave, link0);
    RegisterProtocolKind(core, RCM_CARD_SEAT_MARK, Flat_Empty, Unflat_CardSeatMark, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST, Flat_Empty, Unflat_CardReady, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_START, Flat_Bytes1, Unflat_CardStart, link0);
    RegisterProtocolKind(core, RCM_CARD_START_NOTICE, Flat_Empty, Unflat_CardStartNotice, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP, Flat_Empty, Unflat_CardGiveCard, link0);
    RegisterProtocolKind(core, RCM_CARD_SEAT_EVENT, Flat_Empty, Unflat_CardSeatEvent, link0);
    RegisterProtocolKind(core, RCM_CARD_EXCHANGE, Flat_Bytes1, Unflat_CardExchange, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN, Flat_Empty, Unflat_CardBettingBegin, link0);
    RegisterProtocolKind(core, RCM_CARD_BET, Flat_Bytes1, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_CARD_BET_NOTICE, Flat_Empty, Unflat_CardBetNotice, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST, Flat_Empty, Unflat_CardResult, link0);
    // This answer and the next go to shared skip readers, so neither reaches the card-game
    // manager.
    RegisterProtocolKind(core, RCM_CARD_BANISH, Flat_Bytes8, Unflat_Skip1, link0);
    RegisterProtocolKind(core, RCM_CARD_0346, Flat_Empty, Unflat_Skip4, link0);
    RegisterProtocolKind(core, RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI, Flat_Empty, Unflat_CardGiveCards, link0);
    RegisterProtocolKind(core, RCM_CARD_SUB_MODE, Flat_Empty, Unflat_CardSubMode, link0);
    RegisterProtocolKind(core, RCM_CARD_WEB_RECHARGE, Flat_Bytes8, Unflat_CardWebRecharge, link0);
    RegisterProtocolKind(core, RCM_CARD_MONEY, Flat_Bytes1, Unflat_CardMoney, link0);
    RegisterProtocolKind(core, RCM_CARD_TURN, Flat_Empty, Unflat_CardTurn, link0);
    RegisterProtocolKind(core, RCM_CARD_CLOSE, Flat_Bytes1, Unflat_CardClose, link0);
    RegisterProtocolKind(core, RCM_CARD_FREE_RECHARGE, Flat_Bytes1, Unflat_CardFreeRecharge, link0);
    RegisterProtocolKind(core, RCM_CARD_CLOSE_NOTICE, Flat_Empty, Unflat_CardCloseNotice, link0);
    RegisterProtocolKind(core, RCM_CARD_0350, Flat_Bytes15, Unflat_Card0350, link0);
    RegisterProtocolKind(core, RCM_CARD_MONEY_REFRESH, Flat_Bytes1, Unflat_CardMoneyRefresh, link0);
    RegisterProtocolKind(core, RCM_CARD_WEB_MONEY, Flat_Bytes1, Unflat_CardWebMoney, link0);
    // The only kind here with a writer of its own, because the length of the talk record varies.
    RegisterProtocolKind(core, RCM_CARD_ONE_TO_ONE_CHAT, Flat_CardOneToOneChat, Unflat_CardOneToOneChat, link0);
}
