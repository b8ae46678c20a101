#pragma once
// The requests of the crafting windows (opcode group 0x23 and the watch's time; the opcodes stand in
// CraftMessages.h). Each writes its body field by field and returns 0 when the network core took it,
// 1 when it did not.
#include "Network/NuvorID.h"

#include <cstdint>
#include <span>

class NuvorItem;

// 0x1827, no body: the production watch's time.
int SendCraftWatchTimeRequest();
// 0x2308, 4 bytes: u32 the recipe whose state is asked for.
int SendRecipeStateRequest(uint32_t recipe);
// 0x230A, 4 bytes: u32 the recipe to produce.
int SendCraftStart(uint32_t recipe);
// An item stack an action of the production gauge spends.
struct CraftActionItem {
    NuvorID2 id;
    uint8_t inventory = 0;
    uint8_t slot = 0;
    uint8_t count = 0;
};
constexpr size_t kCraftActionItemsMax = 10;
// 0x230D, 111 bytes: u8 the count, then ten entries of u32 type, u32 id, u8 inventory, u8 slot, u8 count
// (zeros past the count). More than ten stacks are not sent (1).
int SendCraftActionItems(std::span<const CraftActionItem> items);
// 0x2315, 12 bytes: u32 the recipe, the NPC's u32 type and u32 id.
int SendProcessingRequest(uint32_t recipe, const EntityKey& npc);
// 0x2309, 18 bytes: the item's reference (u32 type, u32 id, u8 inventory, u8 slot), the NPC's type and id.
int SendExtraction(const NuvorItem& item, const EntityKey& npc);
// 0x230F, 31 bytes: the equipment's, the booster's and the side item's references (without a side item
// eight zeros, inventory 0, slot 255), u8 the level asked for.
int SendEquipReinforce(const NuvorItem& equipment, const NuvorItem& booster, const NuvorItem* side, uint8_t level);
// 0x2310 (0x2320 on a premium target), 21 bytes: the target's and the booster's references, u8 the socket.
int SendSlotBoost(bool premium, const NuvorItem& target, const NuvorItem& booster, uint8_t socket);
// 0x2322, 8 bytes: the NPC's type and id (the transcendence asked for).
int SendTranscendenceConfirm(const EntityKey& npc);
// 0x231F, 24 bytes: u32 the recipe, the stone's and the target's references.
int SendTranscendenceStone(uint32_t recipe, const NuvorItem& stone, const NuvorItem& target);
