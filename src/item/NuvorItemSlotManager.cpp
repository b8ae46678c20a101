#include "item/NuvorItemSlotManager.h"

#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"

#include <cmath>
#include <mutex>

NuvorItemSlotManager::NuvorItemSlotManager() {
    CreateInventories(kInventoryCount);
    OpenBuiltInInventories();
}

NuvorItemSlotManager::~NuvorItemSlotManager() = default;

void NuvorItemSlotManager::OpenBuiltInInventories() {
    OpenInventory(kEquipmentInven, kEquipmentSlots);
    OpenInventory(kMainInven, kMainSlots);
}

void NuvorItemSlotManager::Reset() {
    for (int inven = 0; inven < GetInventoryCount(); ++inven) ClearInventory(inven);
    OpenBuiltInInventories();
    ridingItemType = 0;
    ridingMode = 0;
    pendingRequest = 0;
    bagsFull = false;
    carriedWeight = 0;
}

NuvorItem* NuvorItemSlotManager::GetItem(int inven, int slot) const {
    return static_cast<NuvorItem*>(GetSlotItem(inven, slot));
}

void NuvorItemSlotManager::UpdateWeight() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    double total = 0.0;
    for (int inven = 0; inven < GetInventoryCount(); ++inven) {
        if (!IsInventoryOpen(inven) || GetNoWeightFlag(inven) != 0) continue;
        double sum = 0.0;
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (const NuvorItemBase* item = GetSlotItem(inven, slot))
                sum += double(item->GetAttribute(IAT_CUR_STACK)) * item->GetAttribute(IAT_WEIGHT);
        if (inven == kMainInven && GetWeightFactor(inven) != 0.0f) sum = std::round(sum * GetWeightFactor(inven));
        total += sum;
    }
    carriedWeight = int(total);
}
