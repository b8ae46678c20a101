#pragma once
// The guild requests (groups 0x1C and 0x21) that windows and answered boxes send. Each writes its
// body field by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>
#include <span>
#include <string>

enum GuildRequestOpcode : uint32_t {
    kGuildFoundOpcode = 0x1C01,
    kGuildDissolveOpcode = 0x1C02,
    kGuildGetInfoOpcode = 0x1C03,
    kGuildJoinRequestOpcode = 0x1C04,
    kGuildJoinAnswerOpcode = 0x1C05,
    kGuildLeaveOpcode = 0x1C06,
    kGuildExpelOpcode = 0x1C07,
    kGuildFindMemberOpcode = 0x1C0D,
    kGuildSetAuthorityOpcode = 0x1C0E,
    kGuildInviteNameOpcode = 0x1C08,
    kGuildChangeGradeOpcode = 0x1C09,
    kGuildChangeGrade2Opcode = 0x1C0A,
    kGuildSetNoticeOpcode = 0x1C0B,
    kGuildSetAllyNoticeOpcode = 0x1C0C,
    kGuildMemberListOpcode = 0x1C17,
    kGuildRankInfoOpcode = 0x1C18,
    kGuildRankFindOpcode = 0x1C19,
    kGuildInviteName2Opcode = 0x1C1C,
    kGuildOtherMemberListOpcode = 0x1C1D,
    kGuildMemberList2Opcode = 0x1C26,
    kAllianceReplyOpcode = 0x1C10,
    kGuildMarkRequestOpcode = 0x1C16,
    kGuildSecedeOpcode = 0x1C1A,
    kGuildWarGuildsOpcode = 0x1C20,
    kGuildWarListOpcode = 0x1C21,
    kGuildWarSituationOpcode = 0x1C22,
    // The guild data's own requests: alliances, the guild rate, challenges and wars, relations.
    kGuildAllianceAskOpcode = 0x1C0F,
    kGuildAllianceEndOpcode = 0x1C11,
    kGuildChallengeOpcode = 0x1C12,
    kGuildChallengeRefuseOpcode = 0x1C13,
    kGuildChallengeAcceptOpcode = 0x1C14,
    kGuildLevelRateOpcode = 0x1C1F,
    kGuildWarEndAskOpcode = 0x1C23,
    kGuildWarEndAnswerOpcode = 0x1C24,
    kGuildRelationsOpcode = 0x1C25,
    kGuildFoundWithQuestOpcode = 0x2101,
    kOldGuildInviteOpcode = 0x210D,
    kOldGuildInviteReplyOpcode = 0x210E,
    kOldGuildNamedMemberOpcode = 0x210F,
    kOldGuildLeaveOpcode = 0x2110,
    kGuildChartPlaceOpcode = 0x2111,
    kOldGuildSetMemberOpcode = 0x2113,
    kGuildMessageNoticeOpcode = 0x2116,
    kGuildBroadcastOpcode = 0x2117,
    kGuildRankAddOpcode = 0x2118,
    kGuildRankDeleteOpcode = 0x2119,
    kGuildRankEntriesOpcode = 0x211A,
    kGuildBulletinOpcode = 0x211B,
    kGuildDonationOpcode = 0x211C,
    kGuildDonationLogClearOpcode = 0x211D,
    kGuildDonationLogOpcode = 0x211E,
    kGuildBulletinClearOpcode = 0x211F,
    kGuildRateOpcode = 0x2120,
    kGuildPointBuyOpcode = 0x212B,
};

// The founding request: the name (at most 17 characters, zero-padded to 18 bytes) and the key of the
// character who founds it; with the guild quest switched on, the completed guild quest follows
// (0x2101, 30 bytes), else 0x1C01 (26 bytes).
constexpr int kGuildNameField = 18;
struct GuildFoundRequest {
    std::string name;
    uint32_t npcType = 0, npcId = 0;
    bool withQuest = false;
    uint32_t quest = 0;
};
int SendGuildFound(const GuildFoundRequest& request);
// 0x1C04, 8 bytes: the invited player's id, the inviter's own id.
int SendGuildJoinRequest(uint32_t playerId, uint32_t ownId);
// 0x1C05, 9 bytes: u8 answer (1 yes, 0 no), the answering player's id, the inviter's id.
int SendGuildJoinAnswer(uint8_t answer, uint32_t ownId, uint32_t inviterId);
// 0x1C06, empty: the player leaves the guild.
int SendGuildLeave();
// 0x1C10, 5 bytes: u8 answer, the proposing guild's id.
int SendAllianceReply(uint8_t answer, uint32_t guildId);
// 0x1C1A, empty: the guild secedes from its alliance.
int SendGuildSecede();
// 0x210D, 4 bytes: the invited player's id (the old guild).
int SendOldGuildInvite(uint32_t playerId);
// 0x210E, 5 bytes: u8 answer, the inviter's id.
int SendOldGuildInviteReply(uint8_t answer, uint32_t inviterId);
// 0x2110, empty: the player leaves the old guild.
int SendOldGuildLeave();
// 0x2111, 7 bytes: the member's character id, u8 chart level, u16 place; (0, 0) takes the member off.
int SendGuildChartPlace(uint32_t characterId, uint8_t level, uint16_t place);
// 0x210F, 4 bytes: the member the master typed the name of.
int SendOldGuildNamedMember(uint32_t characterId);
// 0x2102, empty: the master disbands the old guild (its answer refreshes the guild skills).
int SendOldGuildDisband();
// 0x2113, 6 bytes: the member's character id, u8 rights, u8 grade.
int SendOldGuildSetMember(uint32_t characterId, uint8_t rights, uint8_t grade);
// 0x1C16, 4 bytes: the guild whose mark is asked for.
int SendGuildMarkRequest(int32_t guildId);
// 0x1C20, empty: the guilds the war NPC lists (the master asks).
int SendGuildWarGuildsRequest();
// 0x1C21, 1 byte: the war list, 0 the refused wars, 1 the applications.
int SendGuildWarListRequest(uint8_t which);
// 0x1C22, 1 byte: the war situation, 0 the guild's own, 1 its alliance's.
int SendGuildWarSituationRequest(uint8_t which);
// 0x1C07, 4 bytes: the member the master expels.
int SendGuildExpel(uint32_t characterId);
// 0x1C0D, 21 bytes: the member looked up by name (cut at a character's boundary to 20 bytes, zero-filled).
constexpr int kGuildMemberNameField = 21;
int SendGuildFindMember(const std::string& name);
// 0x1C0E, 5 bytes: the member's character id, u8 the authority bits.
int SendGuildSetAuthority(uint32_t characterId, uint8_t authority);
// The guild window's (18) requests. 0x1C02, empty: the master dissolves the guild.
int SendGuildDissolve();
// 0x1C03, 1 byte: the guild's record asked for, 0 the own guild, 1 the allied guild.
int SendGuildInfoRequest(uint8_t kind);
// 0x1C08 and, with switch 16, 0x1C1C: a player invited by name (21 bytes as the look-up's).
int SendGuildInviteName(const std::string& name);
int SendGuildInviteName2(const std::string& name);
// 0x1C09 and 0x1C0A, 4 bytes: the member whose grade goes up or down.
int SendGuildChangeGrade(uint32_t characterId);
int SendGuildChangeGrade2(uint32_t characterId);
// 0x1C0B (the guild's) and 0x1C0C (the alliance's), 101 bytes: the notice, cut at a character's boundary
// to 100 bytes, zero-filled.
constexpr int kGuildNoticeField = 101;
int SendGuildNotice(const std::string& text);
int SendGuildAllyNotice(const std::string& text);
// The member lists: 0x1C17 (the master's, in pages) and 0x1C26 empty; 0x1C1D, 4 bytes: the local player's id.
int SendGuildMemberList();
int SendGuildMemberList2();
int SendGuildOtherMemberList(uint32_t ownId);
// The formation: 0x1C18, 4 bytes: whose rank block; 0x1C19, 21 bytes: a member's found by name.
int SendGuildRankInfo(uint32_t characterId);
int SendGuildRankFind(const std::string& name);
// The guild message manager's requests (page 291 of window 287). Texts are cut at a character's boundary
// and zero-filled. 0x2116, 101 bytes: the notice (at most 100 bytes).
int SendGuildMessageNotice(const std::string& text);
// 0x2117, 103 bytes: the broadcast's text (101 bytes as the notice), u8 and u8 its two numbers.
int SendGuildBroadcast(const std::string& text, uint8_t first, uint8_t second);
// 0x2118, 124 bytes: a rank entry: the name (21 bytes, at most 20), u8 level, u8 class, the text (101
// bytes, at most 100); 0x2119, 21 bytes: the entry's name.
int SendGuildRankAdd(const std::string& name, uint8_t level, uint8_t classIndex, const std::string& text);
int SendGuildRankDelete(const std::string& name);
// 0x211B, 101 bytes: the bulletin's text.
int SendGuildBulletin(const std::string& text);
// 0x211C, 121 bytes: u8 the count, then for each item u32 type, u32 id, u8 inventory, u8 slot (at most
// ten), zero-filled.
struct GuildDonatedItem {
    uint32_t type = 0, id = 0;
    uint8_t inven = 0, slot = 0;
};
constexpr int kGuildDonationBlockSize = 121, kGuildDonationMaxItems = 10;
int SendGuildDonation(std::span<const GuildDonatedItem> items);
// 1 byte, 0: the rank entries (0x211A), the donation log (0x211E), the log cleared (0x211D), the
// bulletin cleared (0x211F).
int SendGuildRankEntriesRequest();
int SendGuildDonationLogRequest();
int SendGuildDonationLogClear();
int SendGuildBulletinClear();
// 0x2120, 4 bytes: the guild's rate (i32).
int SendGuildRate(int32_t rate);

// wallnet: 0x212B, 9 bytes: u8 the mode, i64 the amount (mode 2 buys that many guild points; the
// window's other modes ask with 0).
int SendGuildPointBuy(uint8_t mode, int64_t amount);
