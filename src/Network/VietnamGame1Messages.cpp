/*
 * Translates the WOLNAMPONG card game's messages between the network core and the game document,
 * CVietnamGame1Doc. On the way out, the Flat_ functions trace a request and leave the packing to
 * the shared packers. On the way in, an Unflat_ handler returns 1 if the body is too short;
 * otherwise it decodes fixed offsets, traces them, passes them to the document if one exists and
 * returns 0. No game state is kept here: it belongs to the document, and tracing depends on a
 * console variable. RegisterVietnamGame1Protocols has to run before any of this takes effect.
 */
#include "Network/VietnamGame1Messages.h"

#include "MiniGame/VietnamGame1Doc.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "app/base/ConsoleVariables.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr short kDebugLineType = 21;
using Doc = CVietnamGame1Doc;

// Exactly 2 turns the trace on; 1 or 3 leaves it off. The variable is read on each call, so a
// change takes effect at once.
bool Logging() { return GetCVarValue("VG1LOG") == 2.0; }

// Declared apart from its definition because GCC does not accept an attribute in this position on
// a definition. It lets the compiler check the arguments against the format string, counted from
// 1.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    // Callers have evaluated their arguments by now, which is why packers that must first assemble
    // values test Logging() themselves.
    if (!Logging()) return;
    char line[256];
    va_list args;
    va_start(args, format);
    // Cuts the line at 255 characters and always terminates it, so a long title shortens the trace
    // and cannot overrun the buffer.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    worldmsg::Post(line, kDebugLineType);
}

// Reads one 4-byte id per seat starting at offset at. The caller must have checked the length:
// from offset 1, five seats end at byte 20 and need 21 bytes. The array reference makes the
// compiler reject an array of another size.
void Ids(const MessageBody& body, int32_t at, int32_t (&ids)[Doc::kSeats]) {
    for (int k = 0; k < Doc::kSeats; ++k) ids[k] = body.I32(at + 4 * k);
}

// Copies a card's two bytes uninterpreted; the caller vouches for the length.
void Card(const MessageBody& body, int32_t at, uint8_t (&card)[2]) {
    card[0] = body.U8(at);
    card[1] = body.U8(at + 1);
}

int Flat_Create(CProtocolData* packet, const void* argumentBlock) {
    // Checked before the trace, which reads the block directly.
    if (!argumentBlock) return 1;
    const auto* block = static_cast<const uint8_t*>(argumentBlock);
    if (Logging()) {
        int64_t stake = 0;
        // Assembles the stake from little-endian bytes, whatever the machine's byte order: 10 27
        // followed by six zeros gives 0x2710, that is 10000.
        for (int i = 0; i < 8; ++i) stake |= int64_t(block[i]) << (8 * i);
        // strnlen stops at the field's size, so a title that fills its field without a zero byte
        // is not read past its end.
        const std::string title(reinterpret_cast<const char*>(block + 8),
                                strnlen(reinterpret_cast<const char*>(block + 8), kWolnampongTitleSize));
        Log("send WOLNAMPONG_CREATE: %" PRId64 ", %s ", stake, title.c_str());
    }
    return Flat_Bytes59(packet, argumentBlock);
}

int Flat_Enter(CProtocolData* packet, const void* argumentBlock) {
    // The null test guards only the trace; a null block still goes on to Flat_Bytes4.
    if (argumentBlock && Logging()) {
        const auto* b = static_cast<const uint8_t*>(argumentBlock);
        // The top byte is widened to uint32_t before the shift, since a value from 0x80 up would
        // otherwise be shifted into the sign bit of an int.
        Log("send WOLNAMPONG_ENTER: Leader:%x", unsigned(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24));
    }
    return Flat_Bytes4(packet, argumentBlock);
}

int Flat_Start(CProtocolData* packet, const void* argumentBlock) {
    Log("send WOLNAMPONG_START");
    return Flat_Empty(packet, argumentBlock);
}

// The block is the bet as eight little-endian bytes. They are decoded for the trace alone; the
// packer gets the block itself.
int Flat_Betting(CProtocolData* packet, const void* argumentBlock) {
    if (argumentBlock && Logging()) {
        const auto* b = static_cast<const uint8_t*>(argumentBlock);
        uint64_t money = 0;
        for (int i = 0; i < 8; ++i) money |= uint64_t(b[i]) << (8 * i);
        Log("send WOLNAMPONG_BETTING money:%" PRIu64, money);
    }
    return Flat_Bytes8(packet, argumentBlock);
}

int Flat_GiveUp(CProtocolData* packet, const void* argumentBlock) {
    Log("send WOLNAMPONG_GIVEUP");
    return Flat_Empty(packet, argumentBlock);
}

int Flat_ReserveLeave(CProtocolData* packet, const void* argumentBlock) {
    Log("send WOLNAMPONG_RESERVELEAVE");
    return Flat_Empty(packet, argumentBlock);
}

int Unflat_Create(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_CREATE, 1, "WOLNAMPONG_CREATE")) return 1;
    Log("recv WOLNAMPONG_CREATE: %d", int(body.U8(0)));
    if (Doc* doc = Doc::GetInstance()) doc->OnCreateAnswer(body.U8(0));
    return 0;
}

int Unflat_CreateBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    // The 63 bytes are the leader's id (4), the title field (51) and the stake (8), which is why
    // the stake is read at 4 + 51 = 55.
    if (MessageBodyTooShort(body, WOLNAMPONG_CREATE_BROADCAST, 63, "WOLNAMPONG_CREATE_BROADCAST")) return 1;
    const int32_t leader = body.I32(0);
    const std::string title = body.Text(4, kWolnampongTitleSize);
    const uint64_t stake = body.U64(55);
    Log("recv WOLNAMPONG_CREATE_BROADCAST: Leader:%x, %s, stakes:%" PRIu64, unsigned(leader), title.c_str(), stake);
    if (Doc* doc = Doc::GetInstance()) doc->OnCreateBroadcast(leader, title, int64_t(stake));
    return 0;
}

int Unflat_Enter(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_ENTER, 21, "WOLNAMPONG_ENTER")) return 1;
    int32_t ids[Doc::kSeats];
    // The result takes byte 0, so the ids start at 1; in the room broadcasts, which carry no
    // result, they start at 0.
    Ids(body, 1, ids);
    Log("recv WOLNAMPONG_ENTER: ret:%d", int(body.U8(0)));
    for (int32_t id : ids) Log("continue: %x", unsigned(id));
    if (Doc* doc = Doc::GetInstance()) doc->OnEnterAnswer(body.U8(0), ids);
    return 0;
}

int Unflat_EnterRoomBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_ENTER_ROOM_BROADCAST, 20, "WOLNAMPONG_ENTER_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    int32_t ids[Doc::kSeats];
    Ids(body, 0, ids);
    for (int32_t id : ids) Log("recv WOLNAMPONG_ENTER_ROOM_BROADCAST: %x", unsigned(id));
    if (doc) doc->OnEnterRoomBroadcast(ids);
    return 0;
}

int Unflat_EnterBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_ENTER_BROADCAST, 8, "WOLNAMPONG_ENTER_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    // The member's id comes first in the body and the leader's at 4. The trace names them in the
    // opposite order, while the document gets them in body order.
    Log("recv WOLNAMPONG_ENTER_BROADCAST Leader:%x, Member:%x", unsigned(body.U32(4)), unsigned(body.U32(0)));
    if (doc) doc->OnEnterBroadcast(body.I32(0), body.I32(4));
    return 0;
}

// Carries one id for each seat, in the layout of the enter-room broadcast, and not just a single
// id.
int Unflat_LeaveBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_LEAVE_BROADCAST, 20, "WOLNAMPONG_LEAVE_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    int32_t ids[Doc::kSeats];
    Ids(body, 0, ids);
    for (int32_t id : ids) Log("recv WOLNAMPONG_LEAVE_BROADCAST member:%x", unsigned(id));
    if (doc) doc->OnLeaveBroadcast(ids);
    return 0;
}

int Unflat_ChangeStateBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_CHANGESTATE_BROADCAST, 8, "WOLNAMPONG_CHANGESTATE_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    Log("recv WOLNAMPONG_CHANGESTATE_BROADCAST Leader:%x, NumMember:%x", unsigned(body.U32(0)), unsigned(body.U32(4)));
    if (doc) doc->OnChangeStateBroadcast(body.I32(0), body.I32(4));
    return 0;
}

// The start, give-up and reserve-leave answers: a 4-byte result that only frees the wait.
template <uint32_t Opcode>
int Unflat_RequestAnswer(CProtocolData* packet) {
    static constexpr const char* kNames[] = {"WOLNAMPONG_START", "WOLNAMPONG_GIVEUP", "WOLNAMPONG_RESERVELEAVE"};
    // Any opcode other than start and give-up gets the reserve-leave name, so instantiating the
    // template for a further opcode needs a new case here.
    const char* name = Opcode == WOLNAMPONG_START ? kNames[0] : Opcode == WOLNAMPONG_GIVEUP ? kNames[1] : kNames[2];
    MessageBody body(packet);
    if (MessageBodyTooShort(body, Opcode, 4, name)) return 1;
    Doc* doc = Doc::GetInstance();
    Log("recv %s ret:%d", name, int(body.I32(0)));
    // The result value goes to the trace only; the document learns that an answer came, not
    // whether the request succeeded.
    if (doc) doc->OnRequestAnswer();
    return 0;
}

int Unflat_StartBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    // 72 bytes: stake (8), id of the first player (4) and five seat entries of 12 each.
    if (MessageBodyTooShort(body, WOLNAMPONG_START_ROOM_BROADCAST, 72, "WOLNAMPONG_START_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    const uint64_t stake = body.U64(0);
    const int32_t first = body.I32(8);
    Doc::StartEntry entries[Doc::kSeats];
    Log("recv WOLNAMPONG_START_ROOM_BROADCAST first:%x, stake:%" PRIu64, unsigned(first), stake);
    for (int k = 0; k < Doc::kSeats; ++k) {
        // An entry is a 4-byte id followed by 8 bytes of money. For seat 2 the id is at 12 + 24 =
        // 36 and the money at 40; the last entry ends at byte 71.
        entries[k].id = body.I32(12 + 12 * k);
        entries[k].money = int64_t(body.U64(16 + 12 * k));
        Log("continue Player:%x, PlayerMoney:%" PRId64, unsigned(entries[k].id), entries[k].money);
    }
    if (doc) doc->OnStartBroadcast(int64_t(stake), first, entries);
    return 0;
}

int Unflat_AssignCards(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_ASSIGN_ROOM_BROADCAST, 8, "WOLNAMPONG_ASSIGN_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    uint8_t card1[2], card2[2];
    // Behind the player's id lie two cards of two bytes each, at 4 and 6, which fills the 8 bytes
    // checked above.
    Card(body, 4, card1);
    Card(body, 6, card2);
    Log("recv WOLNAMPONG_ASSIGN_ROOM_BROADCAST player:%x, card1:%d %d, card2:%d %d", unsigned(body.U32(0)),
        int(card1[0]), int(card1[1]), int(card2[0]), int(card2[1]));
    if (doc) doc->OnAssignCards(body.I32(0), card1, card2);
    return 0;
}

int Unflat_AutoGiveUp(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, AUTOGIVEUP_ROOM_BROADCAST, 20, "AUTOGIVEUP_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    int32_t ids[Doc::kSeats];
    Ids(body, 0, ids);
    // Names five ids one by one, so it has to be changed together with kSeats; the loops elsewhere
    // adapt by themselves.
    Log("recv AUTOGIVEUP_ROOM_BROADCAST player:%x, %x, %x, %x, %x", unsigned(ids[0]), unsigned(ids[1]), unsigned(ids[2]),
        unsigned(ids[3]), unsigned(ids[4]));
    if (doc) doc->OnAutoGiveUp(ids);
    return 0;
}

int Unflat_StartBetting(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_STARTBETTING_ROOM_BROADCAST, 4, "WOLNAMPONG_STARTBETTING_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    Log("recv WOLNAMPONG_STARTBETTING_ROOM_BROADCAST player:%x", unsigned(body.U32(0)));
    if (doc) doc->OnStartBetting(body.I32(0));
    return 0;
}

int Unflat_Betting(CProtocolData* packet) {
    MessageBody body(packet);
    // The four bytes are a result that is only traced. OnBetAnswer takes no argument, and the
    // bet's figures arrive in the room broadcast.
    if (MessageBodyTooShort(body, WOLNAMPONG_BETTING, 4, "WOLNAMPONG_BETTING")) return 1;
    Doc* doc = Doc::GetInstance();
    Log("recv WOLNAMPONG_BETTING ret:%d", int(body.I32(0)));
    if (doc) doc->OnBetAnswer();
    return 0;
}

int Unflat_BetBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_BETTING_ROOM_BROADCAST, 23, "WOLNAMPONG_BETTING_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    uint8_t card[2];
    Card(body, 4, card);
    const uint8_t code = body.U8(6);
    // The fields are packed without padding: id (4), card (2) and code (1) put the stake at 7 and
    // the money at 15, ending at 23. Both are read unsigned for the trace and handed on as signed.
    const uint64_t stake = body.U64(7), money = body.U64(15);
    Log("recv WOLNAMPONG_BETTING_ROOM_BROADCAST player:%x, Card1:%d %d, Money:%" PRIu64 ", Ret:%d, Stakes:%" PRIu64,
        unsigned(body.U32(0)), int(card[0]), int(card[1]), money, int(code), stake);
    if (doc) doc->OnBetBroadcast(body.I32(0), card, code, int64_t(stake), int64_t(money));
    return 0;
}

int Unflat_GiveUpBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_GIVEUP_ROOM_BROADCAST, 4, "WOLNAMPONG_GIVEUP_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    // This trace prints the player's id in decimal, while the other handlers print ids in hex;
    // convert it when following one player through the log.
    Log("recv WOLNAMPONG_GIVEUP_ROOM_BROADCAST player:%d", int(body.I32(0)));
    if (doc) doc->OnGiveUpBroadcast(body.I32(0));
    return 0;
}

// Same 4-byte body as the give-up broadcast, a single player id, but passed to its own document
// call.
int Unflat_ReserveLeaveBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST, 4, "WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST")) return 1;
    Doc* doc = Doc::GetInstance();
    Log("recv WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST player:%x", unsigned(body.U32(0)));
    if (doc) doc->OnReserveLeaveBroadcast(body.I32(0));
    return 0;
}

}  // namespace

void RegisterVietnamGame1Protocols(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    // Requests get a packer that traces them, and their answers return under the same opcode.
    // Broadcasts are registered with Flat_Empty, as no body is built for them here.
    RegisterProtocolKind(core, WOLNAMPONG_CREATE, Flat_Create, Unflat_Create, link0);
    RegisterProtocolKind(core, WOLNAMPONG_CREATE_BROADCAST, Flat_Empty, Unflat_CreateBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_ENTER, Flat_Enter, Unflat_Enter, link0);
    RegisterProtocolKind(core, WOLNAMPONG_ENTER_ROOM_BROADCAST, Flat_Empty, Unflat_EnterRoomBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_ENTER_BROADCAST, Flat_Empty, Unflat_EnterBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_LEAVE_BROADCAST, Flat_Empty, Unflat_LeaveBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_CHANGESTATE_BROADCAST, Flat_Empty, Unflat_ChangeStateBroadcast, link0);
    // Start, give-up and reserve-leave share one answer template. Its argument must repeat the
    // opcode registered on the same line, since it selects the name used in the trace and the
    // length check.
    RegisterProtocolKind(core, WOLNAMPONG_START, Flat_Start, Unflat_RequestAnswer<WOLNAMPONG_START>, link0);
    RegisterProtocolKind(core, WOLNAMPONG_START_ROOM_BROADCAST, Flat_Empty, Unflat_StartBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_ASSIGN_ROOM_BROADCAST, Flat_Empty, Unflat_AssignCards, link0);
    RegisterProtocolKind(core, AUTOGIVEUP_ROOM_BROADCAST, Flat_Empty, Unflat_AutoGiveUp, link0);
    RegisterProtocolKind(core, WOLNAMPONG_STARTBETTING_ROOM_BROADCAST, Flat_Empty, Unflat_StartBetting, link0);
    RegisterProtocolKind(core, WOLNAMPONG_BETTING, Flat_Betting, Unflat_Betting, link0);
    RegisterProtocolKind(core, WOLNAMPONG_BETTING_ROOM_BROADCAST, Flat_Empty, Unflat_BetBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_GIVEUP, Flat_GiveUp, Unflat_RequestAnswer<WOLNAMPONG_GIVEUP>, link0);
    RegisterProtocolKind(core, WOLNAMPONG_GIVEUP_ROOM_BROADCAST, Flat_Empty, Unflat_GiveUpBroadcast, link0);
    RegisterProtocolKind(core, WOLNAMPONG_RESERVELEAVE, Flat_ReserveLeave,
                         Unflat_RequestAnswer<WOLNAMPONG_RESERVELEAVE>, link0);
    RegisterProtocolKind(core, WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST, Flat_Empty, Unflat_ReserveLeaveBroadcast, link0);
}
