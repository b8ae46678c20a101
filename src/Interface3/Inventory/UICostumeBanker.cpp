#include "Interface3/Inventory/UICostumeBanker.h"

#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "app/ServerTime.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <cstdio>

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

void CUICostumeBanker::SetServiceState(int active, uint32_t endTime, int kindByte, int expired) {
    serviceKindByte = kindByte;
    ShowServicePeriod(active, endTime, expired);
}

void CUICostumeBanker::ShowServicePeriod(int active, uint32_t endTime, int expired) {
    serviceActive = active;
    serviceEndTime = endTime;
    if (expired) {
        servicePeriodText = hud::GameText(14004);
        return;
    }
    if (!active) {
        servicePeriodText.clear();
        return;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    CServerTime::GetDateTimeParts(int64_t(endTime), &year, &month, &day, &hour, &minute);
    char text[64];
    std::snprintf(text, sizeof text, "%d. %d. %d %02d:%02d", year, month, day, hour, minute);
    servicePeriodText = text;
}
