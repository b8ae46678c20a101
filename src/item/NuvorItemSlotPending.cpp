// The item uses that wait on a confirmation box (the box's answer sends them or lets the item go)
// and the ends of the single-item uses that a box can also cancel.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/RegionMgr.h"

namespace {


void PendingShowItemError(int code) { NuvorItemManager::ShowError(code); }

}  // namespace

void NuvorItemSlotManager::SetPendingExtraItem(NuvorItem* item, NuvorItem* second) {
    request.useItem = item;
    pendingExtraItem2 = second;
    if (item) item->inUse = true;
    if (second) second->inUse = true;
}

NuvorItem* NuvorItemSlotManager::ReleasePendingFlags() {
    request.requestPending = 0;
    if (request.useItem) request.useItem->inUse = false;
    if (request.recipeItem) request.recipeItem->inUse = false;
    if (pendingExtraItem2) pendingExtraItem2->inUse = false;
    return request.useItem;
}

// The waiting item must still lie in the bags; the lock and a pending request refuse.
bool NuvorItemSlotManager::SendPendingItemRef(uint32_t opcode, NuvorItem* item) {
    if (!item) return false;
    int inven = -1, slot = -1;
    if (!Locate(item, inven, slot)) {
        if (request.useItem == item) request.useItem = nullptr;
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        PendingShowItemError(reason);
        return false;
    }
    if (request.requestPending) return false;
    ItemRequestBlock block;
    block.Ref(item);
    CDisposer* core = CDisposer::GetInstance();
    if (!core || core->SendProtocol(opcode, block.Data(), NuvorID2()) != 0) return false;
    request.requestPending = 1;
    request.opcode = opcode;
    request.itemId = item->GetId().id;
    item->inUse = true;
    return true;
}

