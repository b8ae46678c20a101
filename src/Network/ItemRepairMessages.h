#pragma once
// The repair answers (0x145D, the durability notice 0x145C, the repair status 0x145E), the answers of
// windows 407 and 408 (0x1455, 0x1456) and the reserved item opcodes the client never acts on.
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t RCM_ITEM_REPAIR = 0x145D, RCM_ITEM_DURABILITY = 0x145C, RCM_ITEM_REPAIR_STATUS = 0x145E,
                   RCM_ITEM_WINDOW_407 = 0x1455, RCM_ITEM_WINDOW_408 = 0x1456, RCM_ITEM_RESERVED_1 = 0x1460,
                   RCM_ITEM_RESERVED_2 = 0x1461, RCM_ITEM_RESERVED_3 = 0x1463, RCM_ITEM_RESERVED_4 = 0x141F;
// Attribute 87: an item's durability.
constexpr int kAttributeDurability = 87;
constexpr int kRepairEntrySize = 14, kRepairEntries = 511, kDurabilityEntries = 59;

int Unflat_ItemRepair(CProtocolData* body);
int Unflat_ItemDurability(CProtocolData* body);
int Unflat_ItemRepairStatus(CProtocolData* body);
int Unflat_ItemWindow407(CProtocolData* body);
int Unflat_ItemWindow408(CProtocolData* body);

void RegisterItemRepairProtocols(CDisposer& core);
