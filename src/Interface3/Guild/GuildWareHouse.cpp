#include "Interface3/Guild/GuildWareHouse.h"

#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"

CGuildWareHouse::CGuildWareHouse() {
    CreateInventories(kPages);
    for (int page = 0; page < kPages; ++page) OpenInventory(page, kSlots);
}

CGuildWareHouse::~CGuildWareHouse() {
    for (int page = 0; page < kPages; ++page) DeletePageItems(page);
}

int CGuildWareHouse::ToPage(int code) {
    if (code >= 151 && code <= 159) return code - 151;
    if (code >= 170 && code <= 172) return code - 161;
    return kNoPage;
}

int CGuildWareHouse::ToPageCode(int page) {
    if (page >= 0 && page <= 8) return page + 151;
    if (page >= 9 && page <= 11) return page + 161;
    return kNoPage;
}

bool CGuildWareHouse::IsSamePageClass(int page1, int page2) {
    const auto special = [](int p) { return p >= 9 && p < kPages; };
    return (IsOrdinaryPage(page1) && IsOrdinaryPage(page2)) || (special(page1) && special(page2));
}

NuvorItem* CGuildWareHouse::FindItemById(uint32_t id, int* page, int* slot) const {
    for (int p = 0; p < kPages; ++p)
        for (int s = 0; s < kSlots; ++s) {
            auto* item = static_cast<NuvorItem*>(GetSlotItem(p, s));
            if (!item || item->GetId().id != id) continue;
            if (page) *page = p;
            if (slot) *slot = s;
            return item;
        }
    return nullptr;
}

void CGuildWareHouse::DeletePageItems(int page) {
    for (int s = 0; s < kSlots; ++s) {
        auto* item = static_cast<NuvorItem*>(GetSlotItem(page, s));
        if (!item) continue;
        ClearSlot(page, s);
        delete item;
    }
}

NuvorItem* CGuildWareHouse::AddItem(const QR_ITEM& record, int page, int slot) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItem(record) : nullptr;
    if (!item) return nullptr;
    item->SetAttribute(IAT_CUR_STACK, record.stack);
    if (!SetSlotItem(page, slot, item)) {
        delete item;
        return nullptr;
    }
    item->SetInven(page);
    item->SetSlot(slot);
    return item;
}
