/*
 * Owns the bank's items, one per slot, and builds them from the server's records. FillFromRecords
 * creates each item and hands it to SetBankItem, which checks the slot against the current slot
 * count. That count must therefore be set before filling.
 */
#include "Interface3/Inventory/BankItemTable.h"

#include "Interface/MouseHandler.h"
#include "app/base/BugReport.h"
#include "item/NuvorItem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"

#include <cstdio>

namespace {
constexpr int kBankReportCode = 3962;
bool g_slotReported = false;
bool g_itemReported = false;
}  // namespace

BankItemTable::BankItemTable() = default;
BankItemTable::~BankItemTable() = default;

// Clamps to 0..kEntries, so -5 becomes 0. Loops and checks that stop at m_slotCount thus stay
// inside m_items.
void BankItemTable::SetSlotCount(int count) { m_slotCount = count < 0 ? 0 : count > kEntries ? kEntries : count; }

NuvorItem* BankItemTable::GetItem(int slot) const {
    return slot >= 0 && slot < kEntries ? m_items[size_t(slot)].get() : nullptr;
}

int BankItemTable::CountItems() const {
    int n = 0;
    for (const auto& item : m_items) n += item ? 1 : 0;
    return n;
}

// Takes ownership of a non-null item on every path: it ends up in the table or is deleted here.
void BankItemTable::SetBankItem(NuvorItem* item, int slot, int info) {
    if (!item) return;
    char body[256];
    if (slot < 0 || slot >= m_slotCount) {
        // Each kind of error is reported once per run of the program; the handling below still
        // happens each time.
        if (!g_slotReported) {
            g_slotReported = true;
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(SLOT) Slot:%d not Empty..ItemName: %s(%u) errinfoORdeposit:(%d)", slot,
                          item->GetName(), item->GetId().id, info);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        delete item;
        return;
    }
    std::unique_ptr<NuvorItem>& entry = m_items[size_t(slot)];
    if (entry) {
        if (!g_itemReported) {
            g_itemReported = true;
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(ITEM) Slot:%d not Empty..NewItemName: %s(%u)  OldItemName: %s(%u) "
                          "errinfoORdeposit:(%d)",
                          slot, item->GetName(), item->GetId().id, entry->GetName(), entry->GetId().id, info);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        // The newcomer wins: the item already in the slot is destroyed.
        entry.reset();
    }
    item->SetSlot(slot);
    item->inUse = false;
    entry.reset(item);
}

// Gives the item up without deleting it, so the caller must own it from here on. The slot count as
// result means it was not found.
int BankItemTable::RemoveItem(const NuvorItem* item) {
    for (int i = 0; i < m_slotCount; ++i) {
        if (item && m_items[size_t(i)].get() == item) {
            (void)m_items[size_t(i)].release();
            return i;
        }
    }
    return m_slotCount;
}

void BankItemTable::Clear() {
    // A bank item still on the cursor leaves it with the table.
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (auto& item : m_items) {
        // The cursor holds a plain pointer, so it has to let go before the item is destroyed.
        if (item && mouse && mouse->GetPickedObject() == item.get()) mouse->Clear();
        item.reset();
    }
}

int BankItemTable::FillFromRecords(const uint8_t* records, size_t size, int count) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    int taken = 0;
    for (int i = 0; i < count && items; ++i) {
        const size_t at = size_t(i) * QR_ITEM::kSize;
        QR_ITEM record;
        // A short buffer ends the loop: with a count of 3 but bytes for 2 records, the third would
        // end past the size and two are read.
        if (!records || at + QR_ITEM::kSize > size || !QR_ITEM::Read(records + at, QR_ITEM::kSize, record)) break;
        NuvorItem* item = items->CreateItem(record);
        if (!item) continue;
        item->SetAttribute(IAT_CUR_STACK, record.stack);
        SetBankItem(item, record.slot, 1);
        // SetBankItem may have deleted the item, so the pointer is only compared here, not
        // followed.
        taken += GetItem(record.slot) == item ? 1 : 0;
    }
    return taken;
}
