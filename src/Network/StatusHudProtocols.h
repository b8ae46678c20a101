#pragma once
// Requests of the player's status windows and the status answer that frees the stat request.
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "Network/SkillMessages.h"

#include <cstdint>

constexpr uint32_t kCancelAffectOpcode = kSkillAffectEndOpcode;
constexpr uint32_t kStatPointUseOpcode = 0x1807;
constexpr uint32_t kCharStatusUpdateOpcode = 0x1808;
// Several stat points at once: {u32 stat, u16 amount}.
constexpr uint32_t kStatPointsUseOpcode = 0x1844;
constexpr uint32_t kCharStatusOpcode = 0x1801;
constexpr uint32_t kCharStatusRefreshOpcode = 0x1A0B;
constexpr uint32_t kLifeManaOpcode = 0x1806;
constexpr uint32_t kLifeChangeOpcode = 0x1813;
constexpr uint32_t kManaChangeOpcode = 0x1814;
constexpr uint32_t kCharLevelOpcode = 0x180A;
constexpr uint32_t kExpRecoveryInfoOpcode = 0x182C;
constexpr uint32_t kExpRecoveryOpcode = 0x1817;
constexpr uint32_t kExpRecoveryItemOpcode = 0x181F;
constexpr uint32_t kClassGaugeOpcode = 0x1848;
// The experience-recovery question box; OK sends the recovery for the box's NPC.
constexpr int kExpRecoveryBoxKind = 28;

class CPlayer;

void RegisterStatusHudProtocols(CDisposer& core);
// 0 when the request went out (or was queued).
int SendCancelAffect(uint16_t affectKind);
int SendStatPointUse(int32_t statCode);
// 0x1844, 6 bytes: u32 the stat, u16 the points put on it.
int SendStatPointsUse(uint32_t stat, uint16_t points);
// 0x1808: +0 u32 type word, +4 u32 id, +8 the 192-byte status record.
int Unflat_CharStatusUpdate(CProtocolData* body);

// The character status notices: the local player's record, its refresh, life and mana, levels.
int Unflat_CharStatus(CProtocolData* packet);
int Unflat_CharStatusRefresh(CProtocolData* packet);
int Unflat_LifeMana(CProtocolData* packet);
int Unflat_LifeChange(CProtocolData* packet);
int Unflat_ManaChange(CProtocolData* packet);
int Unflat_CharLevel(CProtocolData* packet);
int Unflat_ClassGauge(CProtocolData* packet);
// The experience-recovery offer, the recovery and the recovery item.
int Unflat_ExpRecoveryInfo(CProtocolData* packet);
int Unflat_ExpRecovery(CProtocolData* packet);
int Unflat_ExpRecoveryItem(CProtocolData* packet);
// The lost experience kept from the offer times the reserved cost (-1 without reserved data).
uint64_t ExpRecoveryCost(const CPlayer& player);
// Sends the recovery when the player's money covers it; else text 2906 and the system voice.
int SendExpRecovery(const EntityKey& npc);
// The recovery item's box (kind 36): OK sends 0x181F with the item's place; any other answer ends
// the item's use with code 104. Both need the local player; the send also needs the item.
constexpr int kExpRecoveryItemBoxKind = 36;
int SendExpRecoveryItem(const NuvorID2& item);
void RefuseExpRecoveryItem(const NuvorID2& item);
