#include "Interface3/Inventory/UICostumeBanker.h"

#include "Network/Disposer.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

namespace {
constexpr uint32_t kCostumeSlotsOpcode = 0x146F, kCostumePageOpcode = 0x1470;
constexpr int kCostumeBaseSlots = 54, kCostumeFullSlots = 108;
}  // namespace

bool CUICostumeBanker::UseExtensionItem(NuvorItem* item) {
    if (!item) return false;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    uint32_t opcode = 0;
    if (kind == 226) {
        if (slotCount - kCostumeBaseSlots >= item->GetAttribute(IAT_SLOT_NUM)) {
            NuvorItemManager::PostLine(NuvorItemManager::Text(14012), 12);
            return false;
        }
        opcode = kCostumeSlotsOpcode;
    } else if (kind == 227) {
        if (slotCount != kCostumeFullSlots) {
            NuvorItemManager::PostLine(NuvorItemManager::Text(14015), 12);
            return false;
        }
        opcode = kCostumePageOpcode;
    } else {
        return false;
    }
    ItemRequestBlock block;
    block.Ref(item);
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block.Data(), NuvorID2()) == 0;
}
