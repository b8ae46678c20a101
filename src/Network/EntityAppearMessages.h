#pragma once
// Things coming into view and leaving it: one appear message per kind (ground items, NPCs,
// environment objects, players, traps, guild-war statues), the leave message and the honour notice
// of a listed player. Each appear becomes one entity-appear record handed to the scene graph.
#include "Network/Disposer.h"

constexpr uint32_t kNewItemOpcode = 0x1201;
constexpr uint32_t kNewNpcOpcode = 0x1202;
constexpr uint32_t kNewAiNpcOpcode = 0x1203;
constexpr uint32_t kDelEntityOpcode = 0x1204;
constexpr uint32_t kNewEnvOpcode = 0x1208;
constexpr uint32_t kNewPlayerOpcode = 0x1209;
constexpr uint32_t kNewTrapOpcode = 0x120B;
constexpr uint32_t kNewStatueOpcode = 0x120C;
constexpr uint32_t kNewNpc2Opcode = 0x120D;
constexpr uint32_t kSummonItemPetOpcode = 0x120E;
constexpr uint32_t kHonorNoticeOpcode = 0x1215;
constexpr uint32_t kMsg1216Opcode = 0x1216;
constexpr uint32_t kTradeSearchOpcode = 0x1217;
constexpr uint32_t kMsg1218Opcode = 0x1218;
constexpr uint32_t kMsg120AOpcode = 0x120A;  // 20 bytes, not used
// The fixed part of a player appear; skill states, affects, guild, title and stall text follow.
constexpr int32_t kNewPlayerSize = 237;

// Requests other groups answer, sent from here.
constexpr uint32_t kKillList2Opcode = 0x1A30;
constexpr uint32_t kHonorStatusOpcode = 0x1464;
constexpr uint32_t kBattlefieldTeamOpcode = 0x2807;

void RegisterEntityAppearProtocols(CDisposer& core);

int Unflat_MapNewItem(CProtocolData* packet);
int Unflat_MapNewNpc(CProtocolData* packet);
int Unflat_MapNewAiNpc(CProtocolData* packet);
int Unflat_MapDelEntity(CProtocolData* packet);
int Unflat_MapNewEnv(CProtocolData* packet);
int Unflat_MapNewPlayer(CProtocolData* packet);
int Unflat_MapNewTrap(CProtocolData* packet);
int Unflat_MapNewStatue(CProtocolData* packet);
int Unflat_MapNewNpc2(CProtocolData* packet);
int Unflat_MapHonorNotice(CProtocolData* packet);
