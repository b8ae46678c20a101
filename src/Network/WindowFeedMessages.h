#pragma once
// Notices and answers the client only hands to a window: the honour notice, the trade search,
// the hunting guide, the assassin kill feeds, the recall questions and the recall list value.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kRecallQuestionOpcode = 0x1304;
constexpr uint32_t kRecallListValueOpcode = 0x1306;
constexpr uint32_t kRecallMarkOpcode = 0x130C;
constexpr uint32_t kRecallItemOpcode = 0x130E;
constexpr uint32_t kPetDamageNoticeOpcode = 0x130F;
constexpr uint32_t kMsg1311Opcode = 0x1311;
constexpr uint32_t kMsg1312Opcode = 0x1312;
constexpr uint32_t kMsg1313Opcode = 0x1313;
constexpr uint32_t kMsg1314Opcode = 0x1314;
constexpr uint32_t kRecallQuestion2Opcode = 0x131B;
// The recall question box: accepting sends the recall acceptance with the requester's value.
constexpr int kRecallQuestionBoxKind = 20;

// The older trade search answer 0x1217: result, a 21-byte name, a word, the rest.
constexpr int32_t kOldTradeSearchAnswerSize = 38;

// What the window feeds tell their windows (the answer kept whole where said): the honor window (136),
// the trade search (48), the hunting assistant (336), the recall recharge (119) and the assassin's kill
// points (375).
namespace feed {
enum Change : int {
    kPlayerConnection = 700,  // the board's player connection
    kTradeSearchResult,       // kept whole
    kServerBlock,             // kept whole
    kRecallAnswered,          // the recall's wait ends
    kRecallRefresh,           // the recall list is drawn again
    kOwnPoints,               // kept whole
    kKillList,                // kept whole
    kKillNotice,              // kept whole
};
}  // namespace feed
struct FeedBoard {
    struct Connection {
        uint32_t playerId = 0;
        bool online = false;
    } connection;
};
FeedBoard& GetFeedBoard();
// The chat line of a recall result code, some with a system voice (nothing for 7-11 and 14).
void ShowRecallResult(int code);

void RegisterWindowFeedProtocols(CDisposer& core);
// Accepting a recall question: 0x1305 with the requester value the box keeps.
int SendRecallAccept(int32_t requester);
// 0x1306, 9 bytes: the recall list's value, the requester's id, u8 1 (the list's question accepted);
// the recall window's paid pick at an NPC sends the same shape with the NPC's id and the picked character.
int SendRecallListAnswer(uint32_t value, uint32_t requester);
// 0x130E, 14 bytes: the recall item's key, u8 its container, u8 its slot, the picked character's id.
int SendRecallItemPick(const NuvorID2& item, uint8_t container, uint8_t slot, uint32_t target);

int Unflat_Msg1216(CProtocolData* packet);
int Unflat_TradeSearch(CProtocolData* packet);
int Unflat_Msg1218(CProtocolData* packet);
int Unflat_RecallQuestion(CProtocolData* packet);
int Unflat_RecallListValue(CProtocolData* packet);
int Unflat_RecallMark(CProtocolData* packet);
int Unflat_RecallItem(CProtocolData* packet);
int Unflat_PetDamageNotice(CProtocolData* packet);
int Unflat_Msg1311(CProtocolData* packet);
int Unflat_Msg1312(CProtocolData* packet);
int Unflat_Msg1313(CProtocolData* packet);
int Unflat_Msg1314(CProtocolData* packet);
