#pragma once
// The PK state and kill lists of the local player, the pair aura, and how characters look and
// move: costume options, riding states, sitting and standing, social actions, state flags, aura
// grades, marks and name notices.
#include "Network/Disposer.h"
#include "Network/EntityAppearMessages.h"

// What the kill lists and the riding states tell their windows: the honor window (136) and the
// recall recharge (119) draw the kill lists again; the skill state window (26) runs or drops its first
// timed bar, the mount's summoning.
namespace pvpaction {
enum Change : int {
    kKillListsChanged = 780,
    kSummoningStarted,  // the value: the summoning's seconds
    kSummoningEnded,
};
}  // namespace pvpaction

constexpr uint32_t kKillListOpcode = 0x1A01;
constexpr uint32_t kPkStateOpcode = 0x1A02;
constexpr uint32_t kReleaseMurdererOpcode = 0x1A15;
constexpr uint32_t kKillListNearOpcode = 0x1A43;
constexpr uint32_t kPairAuraOpcode = 0x1828;
constexpr uint32_t kCharOptionOpcode = 0x1A16;
constexpr uint32_t kCharOptionBroadcastOpcode = 0x1A17;
constexpr uint32_t kVehicleStateOpcode = 0x1816;
constexpr uint32_t kSitOpcode = 0x1802;
constexpr uint32_t kSitNoticeOpcode = 0x1803;
constexpr uint32_t kStandOpcode = 0x1804;
constexpr uint32_t kStandNoticeOpcode = 0x1805;
constexpr uint32_t kSocialActionOpcode = 0x1A0E;
// 12 bytes: the target's key, u32 the animation (a social action toward the selected target).
int SendSocialAction(const EntityKey& target, uint32_t animation);
constexpr uint32_t kSocialActionNoticeOpcode = 0x1A0F;
constexpr uint32_t kStateFlagsOpcode = 0x180F;
constexpr uint32_t kGuildMarkStateOpcode = 0x1820;
constexpr uint32_t kEntityStateBytesOpcode = 0x1821;
constexpr uint32_t kEntityMarkOpcode = 0x1835;
constexpr uint32_t kAuraGradeOpcode = 0x184F;
constexpr uint32_t kNameNoticeOpcode = 0x1A18;
constexpr uint32_t kNameNotice2Opcode = 0x1A19;

class NetEntityClass2;

void RegisterPvPActionProtocols(CDisposer& core);

// The costume option bits on an entity's meshes: costume slots 7, 8, 14 and 28, armour 1-4.
void ApplyCostumeOptions(NetEntityClass2* entity, uint32_t bits);

int Unflat_KillList(CProtocolData* packet);
int Unflat_KillList2(CProtocolData* packet);
int Unflat_PkState(CProtocolData* packet);
int Unflat_KillListNear(CProtocolData* packet);
int Unflat_PairAura(CProtocolData* packet);
int Unflat_CharOption(CProtocolData* packet);
int Unflat_CharOptionBroadcast(CProtocolData* packet);
int Unflat_RidingAnswer(CProtocolData* packet);
int Unflat_VehicleState(CProtocolData* packet);
int Unflat_SitNotice(CProtocolData* packet);
int Unflat_StandNotice(CProtocolData* packet);
int Unflat_SocialActionNotice(CProtocolData* packet);
int Unflat_StateFlags(CProtocolData* packet);
int Unflat_GuildMarkState(CProtocolData* packet);
int Unflat_EntityStateBytes(CProtocolData* packet);
int Unflat_EntityMark(CProtocolData* packet);
int Unflat_AuraGrade(CProtocolData* packet);
int Unflat_NameNotice(CProtocolData* packet);
int Unflat_NameNotice2(CProtocolData* packet);
