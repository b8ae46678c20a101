#pragma once
// Requests of the NPC services that windows and answered boxes send (the opcodes stand in
// NpcServiceProtocols.h). Each writes its body field by field and returns 0 when the network core
// took it, 1 when it did not.
#include "Network/NuvorID.h"

#include <cstdint>
#include <vector>

class NuvorItem;

// 0x180E, 1 byte: 1 turns the player into an assassin, 0 turns the assassin back.
int SendChangeAttitude(bool toAssassin);
// 0x1818, 13 bytes: the NPC's key, u8 step, u32 value (the reset page asks with step 1, value 0).
int SendSkillResetInfo(const EntityKey& npc, uint8_t step, uint32_t value);
// 9 bytes each: the gathering object's key and u8 kind; 0x2301 for kinds 0-3, 0x230E for 0 and 5-9.
int SendGatherKind(const EntityKey& object, uint8_t kind);
int SendGatherKind2(const EntityKey& object, uint8_t kind);
// 0x180D, 8 bytes: the revival point, four zeros (the point the player returns to).
int SendReturnPointNotice(int32_t point);
// 0x1825, 8 bytes: the water temple NPC's id, four zeros.
int SendWaterTempleEnter(uint32_t npcId);
// 0x181C, 16 bytes: the NPC's key, u32 the stat mode, u32 the price.
int SendStatResetInfo(const EntityKey& npc, uint32_t mode, uint32_t price);
// 0x0354, 1 byte (0): the board game's balance.
constexpr uint32_t kBoardGameBalanceOpcode = 0x0354;
int SendBoardGameBalanceRequest();
// 0x2307, 1 byte (0): the recipe list of the player's craft.
int SendRecipeListRequest();
// 0x1824, 8 bytes: the banker's key (the money exchange's query).
int SendMoneyExchangeQuery(const EntityKey& npc);
// 0x1458, 20 bytes: the release scroll, then the bound item (each its type, id, inventory and slot).
int SendReleaseBelong(const NuvorItem& scroll, const NuvorItem& target);
// 0x1850, 18 bytes: u32 the mode, the material (type, id, inventory, slot; ten zeros without one), u32
// the material's code.
int SendStatusExchange(uint32_t mode, const NuvorItem* material, uint32_t code);
// 0x181E, no body of its own: back to the character choice.
int SendRestart();
// 0x212D, 1 byte: the guild compensation's sub-kind asked for (1 the attack-road page's).
int SendGuildCompensationRequest(uint8_t subKind);
// 0x212E, 1 byte: the compensation dungeon's offer of a kind accepted.
int SendGuildCompensationAccept(uint8_t kind);

// wallmodel: the reuse windows' requests.
// 0x1467, 101 bytes: u8 the count, the items' references (at most ten), zeros to the end.
int SendReuseRecycle(const std::vector<const NuvorItem*>& items);
// 0x146C, 95 bytes: u32 the combination's index, the two items' references, the third's or ten zero
// bytes, u8 the bonus count, the bonus items' references (at most six), zeros to the end.
int SendReuseCombination(uint32_t index, const NuvorItem& first, const NuvorItem& second, const NuvorItem* third,
                         const std::vector<const NuvorItem*>& bonus);

// wallnet: the NPC menu's requests.
// One zero byte: the experience recovery offer (0x182C), the area war NPC (0x222C), the bank PIN's
// state (0x1D18).
int SendExpRecoveryOffer();
int SendAreaWarNpcRequest();
int SendBankPinStatusRequest();
// 0x1A13, 8 bytes: the timed service's target (the NPC or the entity the player selected).
int SendTimedNpcService(const EntityKey& target);
// 0x2501, 2 bytes: the menu entry's pair (the dungeon entry); 0x2521, 1 byte: the rank list's kind.
int SendIndunEntry(uint8_t first, uint8_t second);
int SendIndunRankRequest(uint8_t kind);
// 0x1A1F, 8 bytes: the NPC's key (the server answers with its menu).
int SendNpcMenuRequest(const EntityKey& npc);
// 0x1D2A (0x1D2B for the extended bank), 9 bytes: the banker's key, u8 0; 0x1D2F, 8 bytes: the
// costume banker's key.
int SendBankOpen(const EntityKey& npc, bool extended);
int SendCostumeBankOpen(const EntityKey& npc);
// 0x180B, 16 bytes: the NPC's key, u32 the completed class-change quest, u32 the class to change to.
int SendClassChange(const EntityKey& npc, uint32_t quest, uint32_t nextClass);
// 0x180D, 8 bytes: the portal's value, the NPC's id (the return point set at an NPC).
int SendReturnPointAtNpc(uint32_t point, uint32_t npcId);
// 0x260C, 8 bytes: the local character's id, the NPC's id (the mail at an NPC).
int SendNpcMail(uint32_t characterId, uint32_t npcId);
// 0x1847, 5 bytes: u8 the paid service, the NPC's id.
int SendPaidNpcService(uint8_t service, uint32_t npcId);
