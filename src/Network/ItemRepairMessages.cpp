/*
 * Applies the server's repair and durability answers to the local player's items and status, and
 * reports the results in chat. Each reader checks the minimum body length first, so the fixed
 * offsets below it are covered; the variable entry lists are checked again entry by entry in
 * ApplyDurabilities. Items are reached through the local player's slot manager, and without a
 * player the item updates are skipped. The registration at the end links each opcode to its packer
 * and reader.
 */
#include "Network/ItemRepairMessages.h"
#include "Network/WorldMessageKit.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRepairTextOne = 2004004, kRepairTextAll = 2004005, kRepairTextByItem = 2004006;

NuvorItemSlotManager* RepairSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// count entries of 14 bytes from at: the item at (inventory, slot) takes the new durability. The
// count is cut to the entries the body holds.
void ApplyDurabilities(const MessageBody& in, int32_t at, int count, int most) {
    NuvorItemSlotManager* slots = RepairSlots();
    if (!slots) return;
    count = std::min(count, most);
    for (int i = 0; i < count; ++i) {
        // Entries lie back to back: with at = 24, entry 2 starts at 24 + 2 * 14 = 52.
        const int32_t entry = at + i * kRepairEntrySize;
        // The first entry the body doesn't wholly hold ends the loop; those before it stay
        // applied. An empty slot only skips its own entry.
        if (!in.Has(entry, kRepairEntrySize)) return;
        if (NuvorItem* item = slots->GetItem(in.U8(entry), in.U8(entry + 1)))
            item->SetAttribute(kAttributeDurability, in.I32(entry + 2));
    }
}

void ShowItemError(int code) {
    // The longest int takes 11 characters, which makes 42 bytes with the terminator, so 64 never
    // cuts the text.
    char text[64];
    std::snprintf(text, sizeof text, "Undefined Error CUIRepair : [%d]", code);
    worldmsg::Post(text, 12);
}

}  // namespace

int Unflat_ItemRepair(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, RCM_ITEM_REPAIR, 24, "Item Answer Error")) return 1;
    const int result = in.U8(0), mode = in.I32(1), count = in.U8(5);
    NuvorItemSlotManager* slots = RepairSlots();
    NuvorItem* repairItem = slots ? slots->GetItem(in.U8(14), in.U8(15)) : nullptr;
    // Comes before the result check, so a refused repair by item frees the repairing item too.
    if (repairItem && mode == 2) repairItem->inUse = false;
    if (result != 0) {
        ShowItemError(result);
        return 0;
    }
    if (mode == 0) {
        // A single repair reads exactly one entry, whatever the count byte says, and returns
        // before the weight update.
        ApplyDurabilities(in, 24, 1, kRepairEntries);
        worldmsg::Post(worldmsg::Text(kRepairTextOne), 6);
        return 0;
    }
    ApplyDurabilities(in, 24, count, kRepairEntries);
    if (mode == 1) {
        worldmsg::Post(worldmsg::Text(kRepairTextAll), 6);
    } else if (mode == 2 && slots && repairItem) {
        // A stack of one is deleted, never left at 0.
        const int stack = repairItem->GetAttribute(IAT_CUR_STACK);
        // A stack of 3 becomes 2. After the deletion repairItem must not be used again, which is
        // why the stack is read beforehand.
        if (stack > 1) repairItem->SetCurStack(stack - 1, "Repair by Item Result");
        else slots->DeleteSlotItem(repairItem, 16392, "Network/NetGameFunction2", "Repair by Item Result");
        worldmsg::Post(worldmsg::Text(kRepairTextByItem), 6);
    }
    // Has to follow the stack change above, so that the weight counts what is left.
    if (slots) slots->UpdateWeight();
    return 0;
}

int Unflat_ItemDurability(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, RCM_ITEM_DURABILITY, 9, "Item Notice Error")) return 1;
    // The count byte can say up to 255, but at most 59 entries are applied, ending at byte 9 + 59
    // * 14 = 835.
    ApplyDurabilities(in, 9, in.U8(0), kDurabilityEntries);
    return 0;
}

// The 85 bytes are the result (1), six base values (24), twelve values (48), two 16-bit values
// (4), one 32-bit value (4) and four single bytes. The length check comes first, so even a refusal
// must have the full size.
int Unflat_ItemRepairStatus(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, RCM_ITEM_REPAIR_STATUS, 85, "Item Answer Error")) return 1;
    if (in.U8(0) != 0) {
        ShowItemError(in.U8(0));
        return 0;
    }
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (!status) return 0;
    for (int i = 0; i < 6; ++i) status->baseValues[i] = in.I32(1 + 4 * i);
    int32_t twelve[12];
    for (int i = 0; i < 12; ++i) twelve[i] = in.I32(25 + 4 * i);
    // The twelve values are consecutive in the body but not in the record, so they are split by
    // index: twelve[9], read from byte 25 + 36 = 61, is the maximum mana.
    std::copy(twelve, twelve + 8, status->valuesA);
    status->valueB = twelve[8];
    status->maxMana = twelve[9];
    status->valuesC[0] = twelve[10];
    status->valuesC[1] = twelve[11];
    // The cast restores the sign: 0xFFFF is stored as -1.
    status->moveSpeed = int16_t(in.U16(73));
    status->valueD = int16_t(in.U16(75));
    status->valueE = in.I32(77);
    for (int i = 0; i < 4; ++i) status->bytesG[i] = in.U8(81 + i);
    return 0;
}

int Unflat_ItemWindow407(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, RCM_ITEM_WINDOW_407, 5, "Item Answer Error")) return 1;
    if (in.U8(0) != 0) NuvorItemManager::ShowError(in.U8(0));
    return 0;
}

int Unflat_ItemWindow408(CProtocolData* packet) {
    const MessageBody in(packet);
    if (MessageBodyTooShort(in, RCM_ITEM_WINDOW_408, 1, "Item Answer Error")) return 1;
    if (in.U8(0) != 0) NuvorItemManager::ShowError(in.U8(0));
    // Runs after a refusal as well as a success, so an error doesn't leave the request pending.
    if (NuvorItemSlotManager* slots = RepairSlots()) slots->ClearPendingRequest();
    return 0;
}

void RegisterItemRepairProtocols(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_ITEM_REPAIR, Flat_Bytes14, Unflat_ItemRepair, link0);
    // A null packer marks an opcode that is only received here.
    RegisterProtocolKind(core, RCM_ITEM_DURABILITY, nullptr, Unflat_ItemDurability, link0);
    RegisterProtocolKind(core, RCM_ITEM_REPAIR_STATUS, nullptr, Unflat_ItemRepairStatus, link0);
    RegisterProtocolKind(core, RCM_ITEM_WINDOW_407, Flat_Bytes16, Unflat_ItemWindow407, link0);
    RegisterProtocolKind(core, RCM_ITEM_WINDOW_408, Flat_Bytes16, Unflat_ItemWindow408, link0);
    // Reserved: requests nobody sends, answers read and dropped.
    RegisterProtocolKind(core, RCM_ITEM_RESERVED_1, Flat_Bytes12, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_ITEM_RESERVED_2, Flat_Bytes12, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_ITEM_RESERVED_3, Flat_Empty, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_ITEM_RESERVED_4, nullptr, Flat_Empty, link0);
}
