#include "Interface3/NpcService/UIOtherClientStore.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

bool CUIOtherClientStore::CanBuy(const NuvorItem* goods) const {
    if (!goods || CUIPartyBootyDivision::IsMoneyStakedIn(m_manager)) return false;
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    const int64_t price = int64_t(goods->GetAttribute(IAT_PRICE)) * goods->GetAttribute(IAT_CUR_STACK);
    if (!status || status->money < price) {
        NuvorItemManager::ShowError(3);
        return false;
    }
    return true;
}

bool CUIOtherClientStore::Buy(int slot, const NuvorItem* goods) {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots || !goods || ownerKey.id == 0) return false;
    return slots->RequestBuyItem(ownerKey, 0, slot, goods->GetId().type, goods->GetAttribute(IAT_CUR_STACK), false);
}
