#pragma once
// The local player's experience notice and the conqueror level-up.
#include "Network/Disposer.h"

constexpr uint32_t kCharacterExpOpcode = 0x1809;
constexpr uint32_t kConquerorLevelOpcode = 0x1845;

void RegisterCharacterLevelProtocols(CDisposer& core);

int Unflat_CharacterExp(CProtocolData* packet);
int Unflat_ConquerorLevel(CProtocolData* packet);
