#pragma once
// The requests of the composition pages (window 38) and of the reinforce windows (392, 555, 571).
// Each writes its record field by field, zero-filled to the size its packer copies, and returns 0
// when the network core took it, 1 when it did not (or the record would not fit).
#include "Network/NuvorID.h"

#include <cstddef>
#include <cstdint>
#include <span>

class NuvorItem;

// Opcodes of the composition pages: the second of each pair is sent instead while content switch 121
// is on.
enum CompositionRequestOpcode : uint32_t {
    kComposeRareOpcode = 0x1427,
    kComposeRareExOpcode = 0x143B,
    kComposeMultiOpcode = 0x1428,
    kComposeMultiExOpcode = 0x143C,
    kComposeUpgradeOpcode = 0x1429,
    kComposeUpgradeExOpcode = 0x143D,
    kComposePotionOpcode = 0x1D29,
    kComposePotionExOpcode = 0x1D2C,
    kComposeAscentSkillOpcode = 0x1442,
    kComposeOptionItemOpcode = 0x144D,
};

constexpr size_t kComposeRareRequestSize = 62;
constexpr size_t kComposeMultiRequestSize = 278;
constexpr size_t kComposeUpgradeRequestSize = 38;
constexpr size_t kComposePotionRequestSize = 445;
constexpr size_t kComposeAscentSkillRequestSize = 59;
constexpr size_t kComposeOptionItemRequestSize = 623;
// Entries a record holds: set rows of the multi-composition, potion rows, option-item materials.
constexpr size_t kComposeMultiRows = 5;
constexpr size_t kComposePotionRows = 10;
constexpr size_t kComposeOptionItemMaterials = 10;

// A row of a composition: the recipe's product and its materials (a null item is ten zero bytes).
struct CompositionRow {
    uint32_t makeItem = 0;
    const NuvorItem* first = nullptr;
    const NuvorItem* second = nullptr;
    const NuvorItem* third = nullptr;  // the row's special or charm slot, where it has one
};

// 0x1427 (0x143B), 62 bytes: u32 NPC type, u32 NPC id, u32 product, the two materials, the two charms,
// the special item (item references: u32 type, u32 id, u8 inventory, u8 slot).
int SendRareComposition(bool ex, const EntityKey& npc, const CompositionRow& row, const NuvorItem* charm1,
                        const NuvorItem* charm2);
// 0x1429 (0x143D), 38 bytes: u32 NPC id, u32 product, the two materials, the special item.
int SendUpgradeComposition(bool ex, uint32_t npcId, const CompositionRow& row);
// 0x1428 (0x143C), 278 bytes: u32 NPC type, u32 NPC id, then per row u32 product, the two materials,
// 20 zero bytes and the third item.
int SendMultiComposition(bool ex, const EntityKey& npc, std::span<const CompositionRow> rows);
// 0x1D29 (0x1D2C), 445 bytes: u32 NPC id, u8 row count, then per row u32 product, the two materials and
// 20 zero bytes.
int SendPotionComposition(bool ex, uint32_t npcId, std::span<const CompositionRow> rows);
// 0x1442, 59 bytes: u32 NPC id, u32 the result's item type, u8 material count, the materials.
int SendAscentSkillComposition(uint32_t npcId, uint32_t resultType, std::span<const NuvorItem* const> materials);
// 0x144D, 623 bytes: u32 NPC type, u32 NPC id, ten item records (an empty one where no material stands,
// its inventory and slot 255), u32 product, u8 the recipe's material count.
int SendOptionItemComposition(const EntityKey& npc, std::span<const NuvorItem* const> materials, uint32_t makeItem,
                              uint8_t materialCount);

// 0x1453, 33 bytes: the work item's reference, the side item's (zeros without one), u8 the chosen row's
// option, u16 its value, then the ticket's u8 inventory, u8 slot, u32 type, u32 id (zeros without one).
int SendItemReinforce(const NuvorItem& work, const NuvorItem* side, uint8_t option, uint16_t value, const NuvorItem* ticket);
// 0x1472, 21 bytes: the work item's and the scroll's references, u8 the level asked for.
int SendSafeReinforce(const NuvorItem& work, const NuvorItem& scroll, uint8_t level);
