#pragma once
// Notices that feed the event and reward windows.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t kExpBonusFlagsOpcode = 0x1A44;  // 2 bytes: the experience bonuses in force

void RegisterEventRewardProtocols(CDisposer& core);

int Unflat_ExpBonusFlags(CProtocolData* packet);
