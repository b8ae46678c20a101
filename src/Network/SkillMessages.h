#pragma once
// The skill messages: learning and using skills, the server's notices of every cast and affect on
// any entity, guild skills and their points, skill grades, and the summon consent. The answers and
// notices become calls on the entity's skill slots, net commands, chat lines and windows.
#include "Network/Disposer.h"
#include "Network/ProtocolData.h"

#include <cstdint>
#include <string>

constexpr uint32_t kSkillLearnOpcode = 0x1601;
constexpr uint32_t kSkillUseOpcode = 0x1602;
constexpr uint32_t kSkillCastOpcode = 0x1603;
constexpr uint32_t kSkillAffectOpcode = 0x1604;
constexpr uint32_t kSkillReinforceOpcode = 0x1606;
constexpr uint32_t kSkillCastStopOpcode = 0x1608;
constexpr uint32_t kSkillAffectEndOpcode = 0x1609;
constexpr uint32_t kSkillUseWithItemsOpcode = 0x160A;
constexpr uint32_t kSkillUseExOpcode = 0x160B;
constexpr uint32_t kSkillGuildPointsOpcode = 0x160C;
constexpr uint32_t kSkillAffectExOpcode = 0x160D;
constexpr uint32_t kSkillTeleportOpcode = 0x160E;
constexpr uint32_t kSkillSummonAskOpcode = 0x160F;
constexpr uint32_t kSkillEraseOpcode = 0x1610;
constexpr uint32_t kSkillGuildListOpcode = 0x1611;
constexpr uint32_t kSkillGuildLevelOpcode = 0x1612;
constexpr uint32_t kSkillReinforce2Opcode = 0x1613;
constexpr uint32_t kSkillGradeOpcode = 0x1615;
constexpr uint32_t kSkillReturnOpcode = 0x1616;
constexpr uint32_t kSkillItemMadeOpcode = 0x1617;
constexpr uint32_t kSkillPartyWarpAskOpcode = 0x1618;
constexpr uint32_t kGuildOldSkillRefreshOpcode = 0x2102;

void RegisterSkillProtocols(CDisposer& core);

// Requests; each gives 0 when the network core took it.
int SendSkillLearn(uint16_t kind);
// mode 1 (0 for a skill used on oneself whose slot's use byte is 2); the position only for skills
// aimed at the own position.
int SendSkillUse(uint8_t mode, uint16_t kind, uint32_t targetId, uint8_t targetFlag, const float position[3]);
int SendSkillCastStop(uint16_t kind);
// The skill windows' item requests 0x1606, 0x1613 and 0x1616: item identity, inventory and slot
// bytes, skill id (12 bytes).
int SendSkillItemRequest(uint32_t opcode, const uint8_t block[12]);
// The 52-byte use of a skill that takes items along (0x160A), built by the caller.
constexpr int kSkillUseWithItemsSize = 52;
int SendSkillUseWithItems(const uint8_t body[kSkillUseWithItemsSize]);
int SendGuildSkillPoints(uint32_t mode);
// The guild area order of 0x160B (11 bytes): kind, target, value, flag.
int SendSkillUseEx(uint16_t kind, uint32_t targetId, uint32_t value, uint8_t flag);
// The message form of 0x160B (skills 36871, 36874, 41094, 41116): send 1 or cancel 0 with the text.
int SendSkillMessage(uint16_t kind, bool send, const std::string& text);
// The yes or no of a guild skill dialog without text: kind, the answer as a 16-bit value, 13 bytes.
int SendGuildSkillAnswer(uint16_t kind, bool yes);
bool IsSkillMessageKind(uint16_t kind);
// The erase window's 0x160B (13 bytes: affect kind, item identity, inventory, slot, mode) and the
// end of an erase affect (0x1609, the affect kind).
int SendSkillErase(const uint8_t block[13]);
int SendEraseAffectEnd(uint16_t kind);

int Unflat_SkillLearn(CProtocolData* body);
int Unflat_SkillUse(CProtocolData* body);
int Unflat_SkillCast(CProtocolData* body);
int Unflat_SkillAffect(CProtocolData* body);
int Unflat_SkillUseEx(CProtocolData* body);
int Unflat_SkillGuildPoints(CProtocolData* body);
int Unflat_SkillAffectEx(CProtocolData* body);
int Unflat_SkillTeleport(CProtocolData* body);
int Unflat_SkillSummonAsk(CProtocolData* body);
int Unflat_SkillErase(CProtocolData* body);
int Unflat_SkillGuildList(CProtocolData* body);
int Unflat_SkillGuildLevel(CProtocolData* body);
int Unflat_SkillReinforce(CProtocolData* body);
int Unflat_SkillReinforce2(CProtocolData* body);
int Unflat_SkillGrade(CProtocolData* body);
int Unflat_SkillReturn(CProtocolData* body);
int Unflat_SkillPartyWarpAsk(CProtocolData* body);
int Unflat_GuildOldSkillRefresh(CProtocolData* body);

// The portal warp's skill (window 180 waits for its answer).
constexpr uint16_t kPortalWarpSkill = 4115;
// The erase affects, on the player while the erase window (181) may erase the learned abilities.
constexpr uint16_t kEraseAffect1 = 4133, kEraseAffect2 = 4152;
constexpr int kEraseAnswerSize = 182;
// What an accepted erase answer changes on the player: byte 0 result, byte 1 mode, a 176-byte status
// record from byte 2, the skill points at 178.
void ApplyEraseResult(const uint8_t* block, int size);

namespace skillmsg {
// What the skill answers tell their windows.
enum Change : int {
    kReinforceAnswered = 110,   // the skill window (14): a reinforcement's answer on the skill board
    kReinforce2Answered = 111,  //   the second reinforcement's, with its expiry
    kReturnAnswered = 112,      //   a returned skill's
    kGatherGaugeEnded = 113,    // the skill state window drops the gathering's timed bar
    kRobberyFailed = 114,       // the robber window (342) ends in failure
    kPortalWarpAnswered = 115,  // the portal warp (180) no longer waits for its skill's answer
    kEraseEnded = 116,          // the erase window gives its item back and clears its modes
    kExpiryCheck = 117,         // the skill window announces a reinforced skill that runs out within a day
};
}  // namespace skillmsg

// The last reinforcement or return answer, for the skill window.
struct SkillBoard {
    int32_t result = 0;
    bool success = false;
    int32_t expiry = 0;
};
SkillBoard& GetSkillBoard();
