#pragma once
// The guild messages: group 0x1C (guild lists, relations, alliances, wars, marks) and group 0x21
// (the member table, membership notices, the guild record and its texts). Every answer updates the
// guild model (GuildDataManager) and shows its result code through it.
#include "Network/ProtocolData.h"

#include <cstdint>

class CDisposer;

void RegisterGuildProtocols(CDisposer& core);

// The largest entry counts that each list may carry.
namespace guildmsg {
constexpr int kGuildListMax = 50, kWarListMax = 10, kWarList2Max = 40, kMemberListMax = 100, kMemberTableMax = 160,
              kRelationsMax = 20;
// The count of entries of entrySize from offset 'at' that a body of 'size' bytes holds, at most max.
int ClampCount(int count, int max, int32_t size, int32_t at, int32_t entrySize);
// The organisation chart has ten rows, row L holding 2^(L-1) places numbered from 1; (0, 0) is
// off the chart. Any other place is refused.
constexpr int kChartLevels = 10;
bool IsChartPlace(int level, int index);
// The point purchase's answer (0x212B): byte 1 the mode (2 guild points, 0 and 1 skill points).
constexpr int kBuyPointsAnswerSize = 10;
// What the guild answers tell their windows.
enum Change : int {
    kPointsBought = 120,    // the point purchase windows (440, 441): the answer kept whole
    kRemainTimeSet = 121,   // the remaining time (468) counts from the kept value's seconds
    kWarListed = 122,       // the guild-war keeper (196): kept u8 count, then the war list answer
    kWarSituation = 123,    //   the same for the war situation answer
};
// The guild's result text of a code in the chat, as the guild's own answers post it (nothing before
// the guild data is made).
void PostGuildResult(int code);
}  // namespace guildmsg
