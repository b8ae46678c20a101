#pragma once
// The area-occupation war's notices as the mini map takes them: statue owners, one (0x2222, 12
// bytes) or up to three at once (0x2223, 38 bytes); the own guild's target (0x2226, 17 bytes); an
// attack on a statue (0x222A, 13 bytes).
#include "Network/Disposer.h"

constexpr uint32_t kStatueOwnerOpcode = 0x2222;
constexpr uint32_t kStatueOwnersOpcode = 0x2223;
constexpr uint32_t kGuildTargetOpcode = 0x2226;
constexpr uint32_t kStatueAttackOpcode = 0x222A;
constexpr uint32_t kMapClickOpcode = 0x2224;
constexpr uint32_t kGuildMarkOpcode = 0x2225;

void RegisterMiniMapProtocols(CDisposer& core);
// i32 statue id, i32 value, i32 owner guild id.
int Unflat_StatueOwner(CProtocolData* body);
// u8 flag, u8 count, three entries of 12 bytes as above.
int Unflat_StatueOwners(CProtocolData* body);
// u8 area, i32 guild id, f32 x, y, z: to the guild-war map, then the mini map.
int Unflat_GuildTarget(CProtocolData* body);
// i32 area, i32 statue id, i32 (unused), u8 blink: the mini map's alert, a sound and a chat line.
int Unflat_StatueAttack(CProtocolData* body);
// u8 result of the guild master's map click (0x2224): any other than 0 is shown by the war map.
int Unflat_MapClick(CProtocolData* body);
// u8 area, i32 guild id, i16 x, i16 y (0x2225): the own or allied guild's mark on the war map.
int Unflat_GuildMark(CProtocolData* body);
