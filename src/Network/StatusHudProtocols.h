#pragma once
// Requests of the player's status windows and the status answer that frees the stat request.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kCancelAffectOpcode = 0x1609;
constexpr uint32_t kStatPointUseOpcode = 0x1807;
constexpr uint32_t kCharStatusUpdateOpcode = 0x1808;

void RegisterStatusHudProtocols(CDisposer& core);
// 0 when the request went out (or was queued).
int SendCancelAffect(uint16_t affectKind);
int SendStatPointUse(int32_t statCode);
// 0x1808: +0 u32 type word, +4 u32 id, +8 the 192-byte status record.
int Unflat_CharStatusUpdate(CProtocolData* body);
