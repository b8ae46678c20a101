#pragma once
// The statue-ownership notices of the area-occupation war as the mini map takes them: one statue
// (0x2222, 12 bytes) or up to three at once (0x2223, 38 bytes).
#include "Network/Disposer.h"

constexpr uint32_t kStatueOwnerOpcode = 0x2222;
constexpr uint32_t kStatueOwnersOpcode = 0x2223;

void RegisterMiniMapProtocols(CDisposer& core);
// i32 statue id, i32 value, i32 owner guild id.
int Unflat_StatueOwner(CProtocolData* body);
// u8 flag, u8 count, three entries of 12 bytes as above.
int Unflat_StatueOwners(CProtocolData* body);
