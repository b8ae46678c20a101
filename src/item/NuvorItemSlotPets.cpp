/*
 * Walks the inventory grid slot by slot under the manager's recursive lock, either to find the
 * slot that holds the summoned pet's item or to record on the pet items whether their pets are
 * out.
 */
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/ItemPet.h"
#include "Network/ItemPetMessages.h"
#include "item/NuvorItem.h"

int NuvorItemSlotManager::FindActivePetItem(std::vector<NuvorItem*>& list) const {
    list.clear();
    // The summoned item is only compared by pointer, so one that lies in no slot gives 0 and an
    // empty list.
    const NuvorItem* current = itempet::SummonedPetItem();
    if (!current) return 0;
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = 0; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot); item && item == current) {
                list.push_back(item);
                return 1;
            }
    return 0;
}

void NuvorItemSlotManager::MarkPetItems(bool out) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = 0; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot) {
            NuvorItem* item = GetItem(inven, slot);
            if (!item || !IsPetItemKind(item->GetAttribute(0))) continue;
            // Items of other kinds keep their state, and the put-away stamp is added only when out
            // is false.
            item->petOut = out ? 1 : 0;
            if (!out) item->StampPetPutAway();
        }
}
