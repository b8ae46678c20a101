#include "Interface/UIWindowStates.h"

#include "EntityObject/PlayerEntity.h"
#include "item/NuvorItemSlotManager.h"

void UIHeldItem::CancelHeldItem() {
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->ReleaseUseItem(m_item);
    m_item = nullptr;
}
