#pragma once
// The siege castles' state: castles added and removed, a castle's state, a building's state, and
// the castle records of the map login.
#include "Network/Disposer.h"
#include "Network/MessageBody.h"

#include <cstdint>

constexpr uint32_t kSiegeCastleAddOpcode = 0x1E05;
constexpr uint32_t kSiegeCastleRemoveOpcode = 0x1E07;
constexpr uint32_t kSiegeCastleStateOpcode = 0x1E08;
constexpr uint32_t kSiegeBuildingStateOpcode = 0x1E0B;
constexpr int32_t kCastleRecordSize = 191;

void RegisterSiegeStateProtocols(CDisposer& core);

// One 191-byte castle record of the map login at `at`: the castle of its key is added (when the
// siege data knows it) and takes the record's state, gates and add-ons and its owner.
void ApplyLoginCastleRecord(const MessageBody& body, int32_t at);

int Unflat_SiegeCastleAdd(CProtocolData* packet);
int Unflat_SiegeCastleRemove(CProtocolData* packet);
int Unflat_SiegeCastleState(CProtocolData* packet);
int Unflat_SiegeBuildingState(CProtocolData* packet);
