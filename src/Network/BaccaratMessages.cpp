/*
 * Turns baccarat answers and notices into calls on the baccarat model. Each handler checks the
 * body size first and returns 1 when it is too short; otherwise it reads fixed byte offsets and
 * returns 0, even when there is no model to tell. Two handlers also write money to the player
 * entity, and they do so before calling the model, so the entity already holds the new amounts
 * when the model reacts. RegisterBaccaratProtocols ties the handlers to their opcodes.
 */
#include "Network/BaccaratMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "MiniGame/BaccaratData.h"
#include "MiniGame/VietnamGame1Doc.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

namespace {

// The body is read unsigned; the cast keeps the same 64 bits, so an amount sent as a negative
// number comes out negative.
int64_t I64(const MessageBody& body, int32_t at) { return int64_t(body.U64(at)); }

// The table values: the timer, then total, secondTotal and limit of each area.
void ReadTotals(const MessageBody& body, int32_t at, uint32_t& timer, BaccaratAreaTotals (&areas)[3]) {
    // Reads 76 bytes from `at` without a check of its own, so the caller must have tested the body
    // size: 4 for the timer and 3 * 24 for the areas.
    timer = body.U32(at);
    for (int i = 0; i < 3; ++i) {
        // Skips the timer, then 24 bytes per earlier area: with `at` 1, area 2 starts at 1 + 4 +
        // 48 = 53 and its limit ends at byte 76.
        const int32_t base = at + 4 + 24 * i;
        areas[i].total = I64(body, base);
        areas[i].secondTotal = I64(body, base + 8);
        areas[i].limit = I64(body, base + 16);
    }
}

int Unflat_Open(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_OPEN, kBaccaratOpenSize, "RCM_BACCARAT_OPEN")) return 1;
    const int32_t counts[3] = {body.I32(1), body.I32(5), body.I32(9)};
    // One result byte, three 4-byte counts and an 8-byte amount at 13 make up the 21 bytes checked
    // above.
    if (CUIBaccaratData* model = BaccaratData()) model->OnOpenHallAnswer(body.U8(0), counts, I64(body, 13));
    return 0;
}

int Unflat_Notice(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_NOTICE, kBaccaratNoticeSize, "RCM_BACCARAT_NOTICE")) return 1;
    // Set whatever the first byte says, and even when no model exists. The same amount at offset 9
    // goes to the model below.
    if (g_pPlayerEntity) g_pPlayerEntity->gameMoney = I64(body, 9);
    if (CUIBaccaratData* model = BaccaratData()) model->OnPlayerResult(body.U8(0), I64(body, 1), I64(body, 9));
    return 0;
}

int Unflat_ExchangeIn(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_EXCHANGE_IN, kBaccaratExchangeSize, "RCM_BACCARAT_EXCHANGE_IN")) return 1;
    // A refused exchange carries no money to believe.
    if (body.U8(0) == 0 && g_pPlayerEntity) {
        // The status record can be absent while the entity exists; the game money is then still
        // updated.
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = I64(body, 9);
        g_pPlayerEntity->gameMoney = I64(body, 17);
    }
    if (CUIBaccaratData* model = BaccaratData())
        model->OnGameMoneyToMoneyAnswer(body.U8(0), I64(body, 1), I64(body, 9), I64(body, 17));
    // Ends the document's waiting state for a refused exchange too, and whether or not there is a
    // model. Leaving it inside the success branch would keep the document waiting after a refusal.
    if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) doc->ClearWaiting();
    return 0;
}

int Unflat_Table(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_TABLE, kBaccaratTableValuesSize, "RCM_BACCARAT_TABLE")) return 1;
    uint32_t timer = 0;
    BaccaratAreaTotals areas[3];
    ReadTotals(body, 0, timer, areas);
    if (CUIBaccaratData* model = BaccaratData()) model->OnTableTick(timer, areas);
    return 0;
}

int Unflat_Cards(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_CARDS, kBaccaratCardsSize, "RCM_BACCARAT_CARDS")) return 1;
    // Three single bytes come first, and the card bytes start at 3. With the size of 15 checked,
    // 12 bytes are there to read from that pointer.
    if (CUIBaccaratData* model = BaccaratData()) model->OnCardsDealt(body.U8(0), body.U8(1), body.U8(2), body.Bytes(3));
    return 0;
}

int Unflat_SelectTable(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_SELECT_TABLE, kBaccaratSelectTableSize, "RCM_BACCARAT_SELECT_TABLE"))
        return 1;
    if (CUIBaccaratData* model = BaccaratData()) model->OnEnterChannelAnswer(body.U8(0), body.U8(1));
    return 0;
}

int Unflat_LeaveTable(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_LEAVE_TABLE, 1, "RCM_BACCARAT_LEAVE_TABLE")) return 1;
    if (CUIBaccaratData* model = BaccaratData()) model->OnLeaveTableAnswer(body.U8(0));
    return 0;
}

// The bet answer and the other players' table update share {result, table values, game money}.
template <uint32_t Opcode>
int Unflat_TableAnswer(CProtocolData* packet) {
    // One body serves both opcodes, chosen at compile time: the result at 0, the table values from
    // 1 to 76, the game money at 77, 85 bytes in all.
    MessageBody body(packet);
    const char* name = Opcode == RCM_BACCARAT_BET ? "RCM_BACCARAT_BET" : "RCM_BACCARAT_TABLE_VALUES";
    if (MessageBodyTooShort(body, Opcode, kBaccaratBetAnswerSize, name)) return 1;
    uint32_t timer = 0;
    BaccaratAreaTotals areas[3];
    ReadTotals(body, 1, timer, areas);
    CUIBaccaratData* model = BaccaratData();
    if (!model) return 0;
    // The model gets a separate call for the player's own bet, since the two messages are
    // otherwise read alike.
    if (Opcode == RCM_BACCARAT_BET) model->OnPlaceBetAnswer(body.U8(0), timer, areas, I64(body, 77));
    else model->OnTableUpdate(body.U8(0), timer, areas, I64(body, 77));
    return 0;
}

int Unflat_State(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_BACCARAT_STATE, 1, "RCM_BACCARAT_STATE")) return 1;
    if (CUIBaccaratData* model = BaccaratData()) model->OnRoundStateNotice(body.U8(0));
    return 0;
}

}  // namespace

// The template handler is registered twice, once per opcode; its template argument must match the
// opcode beside it, or a bet answer would reach the model as a table update.
void RegisterBaccaratProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_BACCARAT_OPEN, Flat_Bytes1, Unflat_Open, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_NOTICE, Flat_Empty, Unflat_Notice, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_EXCHANGE_IN, Flat_Bytes8, Unflat_ExchangeIn, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_TABLE, Flat_Empty, Unflat_Table, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_CARDS, Flat_Empty, Unflat_Cards, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_SELECT_TABLE, Flat_Bytes1, Unflat_SelectTable, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_LEAVE_TABLE, Flat_Bytes1, Unflat_LeaveTable, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_BET, Flat_Bytes9, Unflat_TableAnswer<RCM_BACCARAT_BET>, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_TABLE_VALUES, Flat_Bytes1, Unflat_TableAnswer<RCM_BACCARAT_TABLE_VALUES>,
                         link0);
    RegisterProtocolKind(core, RCM_BACCARAT_STATE, Flat_Empty, Unflat_State, link0);
}
