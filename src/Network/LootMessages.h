#pragma once
// Opcode group 0x24: the loot boxes of the loot manager window (341) and the loot notice.
#include <cstdint>

class CDisposer;
class CProtocolData;

int Unflat_LootNotice(CProtocolData* packet);
int Unflat_LootList(CProtocolData* packet);
int Unflat_LootRecord(CProtocolData* packet);
int Unflat_LootAllList(CProtocolData* packet);
int Unflat_LootGetItem(CProtocolData* packet);
int Unflat_LootGetRecord(CProtocolData* packet);
void RegisterLootProtocols(CDisposer& core);
