/*
 * Turns a chosen room and the item whose use is pending into one request; true means Send returned
 * 0.
 */
#include "Interface3/PvpDungeon/UIIndunRestrictDelete.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

bool CUIIndunRestrictDelete::SendDelete() {
    if (!roomChosen) return false;
    // Cleared before the item lookup, so one choice allows one attempt: even without an item, a
    // second call returns false until a room is chosen again.
    roomChosen = false;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    const NuvorItem* item = slots ? slots->request.useItem : nullptr;
    if (!item) return false;
    return worldmsg::Request()
               .U32(item->GetId().type)
               .U32(item->GetId().id)
               .U8(uint8_t(item->GetInven()))
               .U8(uint8_t(item->GetSlot()))
               .U32(chosenRoomId)
               .U8(chosenDungeonType)
               .Send(kDeleteOpcode) == 0;
}
