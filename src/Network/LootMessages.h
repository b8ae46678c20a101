#pragma once
// Opcode group 0x24: the loot boxes of the loot manager window (341) and the loot notice.
#include "Network/LootRequests.h"

#include <cstdint>

class CDisposer;
class CProtocolData;

int Unflat_LootNotice(CProtocolData* packet);
int Unflat_LootList(CProtocolData* packet);
int Unflat_LootRecord(CProtocolData* packet);
int Unflat_LootAllList(CProtocolData* packet);
int Unflat_LootGetItem(CProtocolData* packet);
int Unflat_LootGetRecord(CProtocolData* packet);

// Sizes of the loot bodies.
namespace loot {
constexpr int32_t kEntrySize = 164;
constexpr int32_t kEntries = 6;
constexpr int32_t kListAnswerSize = 5 + kEntries * kEntrySize;  // 989
constexpr int32_t kRecordRowSize = 40;
constexpr int32_t kRecordAnswerSize = 4 + kRecordRows * kRecordRowSize;  // 404
constexpr int32_t kAllItems = 30;
constexpr int32_t kAllListAnswerSize = 2 + kAllItems * 61;  // 1832
constexpr int32_t kGetItemAnswerSize = 62;
constexpr int32_t kGetRecordAnswerSize = 18;
constexpr int32_t kNoticeSize = 9;
constexpr int32_t kGetRecordRequestSize = 44;

// What the loot window (341) is told: a refusal's code (kept as a value), or an answer kept whole.
enum Change : int { kRefused, kList, kRecord, kAllList, kGetItem, kGetRecord };
}  // namespace loot

void RegisterLootProtocols(CDisposer& core);
