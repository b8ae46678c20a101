/*
 * Keeps one page of waiting items, of the mall or the event kind as m_kind says, and sends the
 * requests for the list and its pages. AddItem turns a record into an item that the inventory then
 * owns; DeleteItem and the destructor empty a slot before deleting its item, so no slot points at
 * freed memory. The count is stored apart from the slots, and SetCount also notifies the mini map
 * window.
 */
#include "item/PagedItemInven.h"

#include "EntityObject/MouseHandler.h"
#include "Network/WorldMessageKit.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdio>

namespace {
constexpr int kWaitingItemReport = 401;
}  // namespace

CWaitingItemInven::CWaitingItemInven(const Kind& kind) : m_kind(kind) {
    CreateInventories(1);
    OpenInventory(0, kSlots);
}

CWaitingItemInven::~CWaitingItemInven() {
    for (int slot = 0; slot < kSlots; ++slot)
        if (NuvorItem* item = GetItem(slot)) {
            ClearSlot(0, slot);
            delete item;
        }
}

NuvorItem* CWaitingItemInven::GetItem(int slot) const {
    return slot >= 0 && slot < kSlots ? static_cast<NuvorItem*>(GetSlotItem(0, slot)) : nullptr;
}

void CWaitingItemInven::SetCount(int count) {
    m_count = count;
    UpdateMark();
}

void CWaitingItemInven::UpdateMark() const {
    screens::TellWindow(screens::kMiniMapWindow,
                           m_kind.mall ? screens::kWaitingMallItemsChanged : screens::kWaitingEventItemsChanged);
}

NuvorItem* CWaitingItemInven::AddItem(const QR_ITEM& record) {
    // An occupied slot refuses the record, so a repeated one returns null and leaves the first
    // item in place.
    if (record.type == 0 || record.slot >= kSlots || GetItem(record.slot)) return nullptr;
    QR_ITEM placed = record;
    placed.inventory = 0;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItem(placed) : nullptr;
    if (!item) return nullptr;
    item->SetAttribute(IAT_CUR_STACK, placed.stack);
    if (!SetSlotItem(0, placed.slot, item)) {
        delete item;
        return nullptr;
    }
    return item;
}

void CWaitingItemInven::DeleteItem(int slot) {
    NuvorItem* item = GetItem(slot);
    if (!item) {
        char body[96];
        std::snprintf(body, sizeof body, "Not Have Item inven:0, slot:%d ", slot);
        SendBugReport(kWaitingItemReport, m_kind.deleteSubject, body);
        return;
    }
    // The mouse may still hold this item's pointer and has to let go before the delete below.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance())
        if (mouse->GetPickedItem() == item) mouse->Clear();
    ClearSlot(0, slot);
    delete item;
    // Counted after the slot is cleared, so the deleted item is no longer included.
    SetCount(GetItemCount(0));
}

// Covers the first count slots, not count items: with items in slots 0 and 2, a count of 2 deletes
// only slot 0. Empty slots are skipped here because DeleteItem reports them as a bug.
void CWaitingItemInven::DeleteItems(int count) {
    for (int slot = 0; slot < count && slot < kSlots; ++slot)
        if (GetItem(slot)) DeleteItem(slot);
}

bool CWaitingItemInven::RequestList() const { return worldmsg::Request().Send(m_kind.listOpcode) == 0; }

bool CWaitingItemInven::RequestPage(int page) const {
    return worldmsg::Request().U8(uint8_t(page)).Send(m_kind.pageOpcode) == 0;
}
