#pragma once
// The guild messages: group 0x1C (guild lists, relations, alliances, wars, marks) and group 0x21
// (the member table, membership notices, the guild record and its texts). Every answer updates the
// guild model (GuildDataManager) and shows its result code through it.
#include "Network/ProtocolData.h"

#include <cstdint>

class CDisposer;

// The notices and answers of the groups that no request names (GuildRequests.h names the requests).
enum GuildNoticeOpcode : uint32_t {
    RCM_GUILD_GRADE_NOTIFY = 0x1C15,
    RCM_GUILD_1C1B = 0x1C1B,
    RCM_GUILD_WAREHOUSE_MONEY = 0x1C1E,
    RCM_GUILD_OLD_INFO = 0x2103,
    RCM_GUILD_OLD_MEMBER_LIST = 0x2104,
    RCM_GUILD_OLD_MEMBER_ONLINE = 0x2105,
    RCM_GUILD_OLD_MEMBER_JOINED = 0x2106,
    RCM_GUILD_OLD_MEMBER_LEFT = 0x2107,
    RCM_GUILD_OLD_NAME = 0x2108,
    RCM_GUILD_OLD_DISSOLVED = 0x2109,
    RCM_GUILD_OLD_PLAYER_GUILD = 0x210A,
    RCM_GUILD_OLD_PLAYER_LEFT = 0x210B,
    RCM_GUILD_OLD_NOTICE = 0x210C,
    RCM_GUILD_OLD_CHART_CHANGED = 0x2112,
    RCM_GUILD_OLD_MEMBER_CHANGED = 0x2114,
    RCM_GUILD_OLD_MEMBER_LEVEL = 0x2115,
    RCM_GUILD_OLD_GRADE_AUTHORITY = 0x2121,
    RCM_GUILD_MSG_NOTIFY = 0x2122,
    RCM_GUILD_OLD_TEXT2 = 0x2123,
    RCM_GUILD_OLD_MEMBER_VALUE = 0x2125,
    RCM_GUILD_OLD_FLAG_A = 0x2126,
    RCM_GUILD_MSG_27 = 0x2127,
    RCM_GUILD_OLD_CONTRIBUTION = 0x2128,
    RCM_GUILD_OLD_SKILL_POINTS = 0x2129,
    RCM_GUILD_OLD_TIMED_NOTICE = 0x212C,
    RCM_GUILD_OLD_REMAIN_TIME = 0x212F,
};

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

// people: what the guild answers tell the guild window (18), the guild window of the game (287) and
// the message manager it holds (page 291): the kept record of each change is named beside it.
namespace guildmsg {
// The message manager's request kinds: one pending bit each; the bit also picks the kind's texts.
enum MessageKind : uint32_t {
    kRate = 0x001, kNotice = 0x002, kBroadcast = 0x004, kBulletin = 0x008, kBulletinClear = 0x010,
    kDonation = 0x020, kLogRequest = 0x040, kLogClear = 0x080, kRankAdd = 0x100, kRankDelete = 0x200,
    kRankRequest = 0x400,
};
constexpr int kRankMax = 10, kLogMax = 30, kDonationSlots = 10;
constexpr int kDonationEntrySize = 10;
constexpr int kRankEntrySize = 131;        // a rank entry of the 0x211A answer
constexpr int kDonationLogEntrySize = 42;  // a donation log record of the 0x211E answer
// The formation answers (0x1C18, 0x1C19) are this long.
constexpr int kRankBlockSize = 483;
constexpr int kGuildInfoBlockSize = 168;
enum WindowChange : int {
    // The guild window (18).
    kGuildInfoAnswered = 280,   // kept whole: the guild's record (168 bytes)
    kMemberGradeSet,            // kept: u32 member, u8 grade
    kMemberListChanged,         // the rank member list shows the model's list again
    kOtherMemberListChanged,    // and the other guild's
    kMemberAuthorityAnswered,   // kept whole: the member lookup's answer (result first)
    kFormationAnswerCame,       // the own formation's request is answered
    kFormationAnswered,         // kept whole: the own rank block
    kFormationByNameAnswered,   // kept whole: a member's rank block found by name
    // The guild window of the game (287).
    kMembersCleared,            // the member page empties its list
    kMemberRemoved,             // kept value: the member who left
    kMemberRightsReloaded,      // the member page reads the members' rights again
    // Its message manager (291).
    kGuildTextsChanged,         // the guild's texts and settings in the model changed
    kGuildNoticeCame,           // and the notice is posted too (the model's guild message)
    kGuildBroadcastCame,        // kept whole: the broadcast's text
    kMessageAnswered,           // kept: u32 the request kind, u8 the result
    kRankEntriesListed,         // kept: u8 result, u8 count, the entries (the count held to what came)
    kDonationAnswered,          //   the same for the donation's slots
    kDonationLogListed,         //   and the donation log
    kRateAnswered,              // kept: u8 result (0xFF: the rate missing), i32 the rate
    kRankEntriesChanged,        // the rank entries changed: the manager asks for them again
};
}  // namespace guildmsg
