#pragma once
// The guild requests (groups 0x1C and 0x21) that windows and answered boxes send. Each writes its
// body field by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>
#include <string>

enum GuildRequestOpcode : uint32_t {
    kGuildFoundOpcode = 0x1C01,
    kGuildJoinRequestOpcode = 0x1C04,
    kGuildJoinAnswerOpcode = 0x1C05,
    kGuildLeaveOpcode = 0x1C06,
    kAllianceReplyOpcode = 0x1C10,
    kGuildMarkRequestOpcode = 0x1C16,
    kGuildSecedeOpcode = 0x1C1A,
    kGuildWarGuildsOpcode = 0x1C20,
    kGuildWarListOpcode = 0x1C21,
    kGuildWarSituationOpcode = 0x1C22,
    kGuildFoundWithQuestOpcode = 0x2101,
    kOldGuildInviteOpcode = 0x210D,
    kOldGuildInviteReplyOpcode = 0x210E,
    kOldGuildNamedMemberOpcode = 0x210F,
    kOldGuildLeaveOpcode = 0x2110,
    kGuildChartPlaceOpcode = 0x2111,
    kOldGuildSetMemberOpcode = 0x2113,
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
