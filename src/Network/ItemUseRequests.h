#pragma once
// Item uses that windows and answered boxes send for an item at its bag place. Each writes its body
// field by field and returns 0 when the network core took it, 1 when it did not.
#include "Network/NuvorID.h"

#include <cstdint>
#include <vector>

class NuvorItem;

// 10 bytes each: the item's key, u8 inventory, u8 slot.
int SendReleaseMurdererItem(const NuvorID2& item, uint8_t inventory, uint8_t slot);  // 0x1A15
int SendExpRecoveryItemAt(const NuvorID2& item, uint8_t inventory, uint8_t slot);    // 0x181F
// 0x141C, 14 bytes: the item's key, u8 inventory, u8 slot, u32 the class to change to.
int SendClassChangeItem(const NuvorID2& item, uint8_t inventory, uint8_t slot, uint32_t nextClass);
// 0x1459: the counted item's use, its request block (EIHItemEtc::kUseRequestSize bytes) as the box kept it.
int SendCountedItemUse(const uint8_t* block);
// 0x145A, 17 bytes: u8 the count of chosen entries, their indexes (kItemOpenEntries bytes, zero-padded;
// more are left out). No entries give the opening up.
int SendItemOpenTake(const std::vector<uint8_t>& indexes);
// 0x1503, 4 bytes: the money dropped on the ground.
int SendDropMoney(uint32_t amount);
// The costume booster: 0x231D, 21 bytes: the costume's key, inventory and slot, the booster's, u8 the
// socket; 0x231E, 11 bytes: the costume's and the socket emptied.
int SendCostumeBoosterInsert(const NuvorItem& costume, const NuvorItem& booster, uint8_t socket);
int SendCostumeBoosterRemove(const NuvorItem& costume, uint8_t socket);
// 0x1439, 18 bytes: the NPC's key, the item's kind (its type's high word), the item's id, u8 inventory,
// u8 slot (the cron exchange).
int SendCronChange(const EntityKey& npc, const NuvorItem& item);
