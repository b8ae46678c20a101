#pragma once
// Item uses that windows and answered boxes send for an item at its bag place. Each writes its body
// field by field and returns 0 when the network core took it, 1 when it did not.
#include "Network/NuvorID.h"

#include <cstddef>
#include <cstdint>
#include <string>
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
// The auto-check: 0x141E, 14 bytes: the check scroll's key, u8 inventory, u8 slot, u32 the accused
// player's id; 0x182B, 4 bytes: the reported player's id; 0x1420, 169 bytes: u32 the challenge, u32 the
// answering character's id, the answer's text (161 bytes, cut and zero-padded).
int SendAutoCheckAccuse(const NuvorItem& scroll, uint32_t playerId);
int SendAutoCheckReport(uint32_t playerId);
constexpr size_t kAutoSystemAnswerSize = 169;
int SendAutoSystemAnswer(uint32_t challengeId, uint32_t characterId, const std::string& answer);
// 0x1B25, 21 bytes: a game master reports the player of a name (its 21-byte field, cut to 20).
int SendGmReportPlayer(const std::string& name);
// 0x1503, 4 bytes: the money dropped on the ground.
int SendDropMoney(uint32_t amount);
// The costume booster: 0x231D, 21 bytes: the costume's key, inventory and slot, the booster's, u8 the
// socket; 0x231E, 11 bytes: the costume's and the socket emptied.
int SendCostumeBoosterInsert(const NuvorItem& costume, const NuvorItem& booster, uint8_t socket);
int SendCostumeBoosterRemove(const NuvorItem& costume, uint8_t socket);
// 0x1439, 18 bytes: the NPC's key, the item's kind (its type's high word), the item's id, u8 inventory,
// u8 slot (the cron exchange).
int SendCronChange(const EntityKey& npc, const NuvorItem& item);
