#pragma once
// Item uses that windows and answered boxes send for an item at its bag place. Each writes its body
// field by field and returns 0 when the network core took it, 1 when it did not.
#include "Network/ItemUseMessages.h"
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

// wallmodel: the point resets an item starts (the gauge of window 245): the item's reference, and for
// the skills' reset one more byte, 1 for its second mode. 1 (nothing sent) for another opcode than
// RCM_ITEM_USE_STAT_RESET, RCM_ITEM_USE_SKILL_RESET and RCM_ITEM_USE_STAT_RESET_EX.
int SendPointResetUse(uint32_t opcode, const NuvorID2& item, uint8_t inventory, uint8_t slot, bool secondMode);
// RCM_ITEM_POINT_RESET_INFO (0x1416), 33 bytes: the NPC's key, u8 1 for the skill points (0 the stats), both materials' references,
// i32 the total value of the composition of window 245.
int SendPointResetComposition(const NuvorID2& npc, bool skillPoints, const NuvorItem& first, const NuvorItem& second,
                              int32_t total);

// wallmodel: the item windows' requests of an NPC service or an item pair.
// 0x1414, 18 bytes: the ticket's reference, the NPC's key (the dungeon ticket windows).
int SendTicketUse(const NuvorItem& ticket, const NuvorID2& npc);
// The safe reinforcement (0x1472) is the composition requests' SendSafeReinforce.
// 0x2324, 24 bytes: u32 0, the exchange item's reference, the accessory's.
int SendChangeAccessory(const NuvorItem& exchange, const NuvorItem& accessory);
// 0x1514, 26 bytes: the NPC's key, the goods' key, u8 inventory, u8 slot, u8 count, the coupon's id,
// u8 inventory, u8 slot, u8 1 for the trade mode 2 (the NPC trade's discounted buy).
int SendDiscountBuy(const NuvorID2& npc, const NuvorID2& goods, uint8_t inventory, uint8_t slot, uint8_t count,
                    const NuvorItem& coupon, bool secondMode);

// wallmodel: the item exchange of windows 363 and 364.
// 0x1450, 1 byte: the exchange page asked for.
int SendExchangePage(uint8_t page);
// 0x1451, 307 bytes: u8 the count, u8 0, five QR_ITEM records: the placed items first (null ones
// skipped, at most five), the rest zero but for their bag and slot bytes (0xFF).
constexpr int kExchangeSendRecords = 5;
int SendExchangeItems(const std::vector<const NuvorItem*>& items);

// wallmodel: the spirit weapon windows: the evolution (0x3003) and the feeding (0x3007), 20 bytes: the
// material's reference, the weapon's; the copy (0x3004), 30 bytes: the plain weapon's, the spirit
// weapon's, the third cell's or ten zero bytes.
int SendSpiritWeaponEvolve(const NuvorItem& material, const NuvorItem& weapon);
int SendSpiritWeaponFeed(const NuvorItem& material, const NuvorItem& weapon);
int SendSpiritWeaponCopy(const NuvorItem& plain, const NuvorItem& spirit, const NuvorItem* third);

// wallnet: the magic box window's requests. 0x140F, 8 bytes: the box's key (the window closed);
// 0x1412, 4 bytes: the box's id (every item taken).
int SendMagicBoxClose(const EntityKey& box);
int SendMagicBoxTakeAll(uint32_t boxId);
