#include "Interface3/Inventory/ItemExplain.h"

#include "EntityObject/PlayerEntity.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

NuvorItem* ExplainedItem::Find() const {
    if (direct) return directItem;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? slots->GetItem(inventory, slot) : nullptr;
}
