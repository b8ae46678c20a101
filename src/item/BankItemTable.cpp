/*
 * Keeps the items of one bank window in 108 owning entries. FillFromRecords makes items from the
 * records of a list answer and passes them through SetBankItem, which refuses slots at or above
 * the slot count; that count starts at 0, so SetSlotCount has to come first. MoveItem, SwapItems,
 * SetStackCounts and SplitStack then change the entries, while ChooseDropRequest picks which
 * request a drop asks for and changes nothing. An item that lands in another entry gets its new
 * slot number written into it.
 */
#include "item/BankItemTable.h"

#include "EntityObject/MouseHandler.h"
#include "app/base/BugReport.h"
#include "item/NuvorItem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"

#include <cstdio>

namespace {
constexpr int kBankReportCode = 3962;
// Both flags are shared by all tables, so one table's report silences the same kind of report in
// the others until ForgetReports.
bool g_slotReported = false;
bool g_itemReported = false;
}  // namespace

BankItemTable::BankItemTable() = default;
BankItemTable::~BankItemTable() = default;

// The count limits SetBankItem and RemoveItem but not GetItem, which reaches all 108 entries: -3
// becomes 0, 120 becomes 108. Lowering it deletes nothing.
void BankItemTable::SetSlotCount(int count) { m_slotCount = count < 0 ? 0 : count > kEntries ? kEntries : count; }

NuvorItem* BankItemTable::GetItem(int slot) const {
    return slot >= 0 && slot < kEntries ? m_items[size_t(slot)].get() : nullptr;
}

int BankItemTable::CountItems() const {
    int n = 0;
    for (const auto& item : m_items) n += item ? 1 : 0;
    return n;
}

void BankItemTable::ForgetReports() { g_slotReported = g_itemReported = false; }

// Ownership passes in with the call: afterwards a non-null item is either held by the table or
// deleted, so a caller must find it again with GetItem before using it.
void BankItemTable::SetBankItem(NuvorItem* item, int slot, int info) {
    if (!item) return;
    char body[256];
    if (slot < 0 || slot >= m_slotCount) {
        if (!g_slotReported) {
            g_slotReported = true;
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(SLOT) Slot:%d not Empty..ItemName: %s(%u) errinfoORdeposiTab: (%d)", slot,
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
                          "Add Item To Bank Error(ITEM) Slot:%d not Empty..NewItemName: %s(%u)  OldItemName: %s(%u)  "
                          "errinfoORdeposiTab: (%d)",
                          slot, item->GetName(), item->GetId().id, entry->GetName(), entry->GetId().id, info);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        entry.reset();
    }
    item->SetSlot(slot);
    item->inUse = false;
    entry.reset(item);
}

// The entry is released, not reset, so the item survives the call. A null item gives the slot
// count, as an unknown one does.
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
        // The cursor is compared while the item still lives; deleting first would leave the cursor
        // pointing at freed memory.
        if (item && mouse && mouse->GetPickedObject() == item.get()) mouse->Clear();
        item.reset();
    }
}

int BankItemTable::FillFromRecords(const uint8_t* records, size_t size, int count) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    int taken = 0;
    // The answer has room for 108 records; a larger count reads no further.
    if (count > kEntries) count = kEntries;
    for (int i = 0; i < count && items; ++i) {
        const size_t at = size_t(i) * QR_ITEM::kSize;
        QR_ITEM record;
        // The whole record must fit before it is read. No later record could fit either, hence the
        // break, while an item that cannot be made costs just its own record.
        if (!records || at + QR_ITEM::kSize > size || !QR_ITEM::Read(records + at, QR_ITEM::kSize, record)) break;
        NuvorItem* item = items->CreateItem(record);
        if (!item) continue;
        item->SetAttribute(IAT_CUR_STACK, record.stack);
        SetBankItem(item, record.slot, 1);
        // An item refused for its slot was deleted by SetBankItem, so its slot does not hold it
        // and it is not counted.
        taken += GetItem(record.slot) == item ? 1 : 0;
    }
    return taken;
}

namespace {
bool IsBankSlot(int slot) { return slot >= 0 && slot < BankItemTable::kEntries; }
}  // namespace

bool BankItemTable::MoveItem(int from, int to) {
    if (!IsBankSlot(from) || !IsBankSlot(to) || from == to || !m_items[size_t(from)] || m_items[size_t(to)]) return false;
    m_items[size_t(to)] = std::move(m_items[size_t(from)]);
    m_items[size_t(to)]->SetSlot(to);
    return true;
}

bool BankItemTable::SwapItems(int a, int b) {
    if (!IsBankSlot(a) || !IsBankSlot(b) || a == b || !m_items[size_t(a)] || !m_items[size_t(b)]) return false;
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
    m_items[size_t(a)]->SetSlot(a);
    m_items[size_t(b)]->SetSlot(b);
    return true;
}

void BankItemTable::SetStackCounts(int from, int fromCount, int to, int toCount) {
    // Source and target are handled apart, so an empty source does not keep the target from
    // getting its count.
    if (IsBankSlot(from) && m_items[size_t(from)]) {
        if (fromCount == 0) {
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            if (mouse && mouse->GetPickedObject() == m_items[size_t(from)].get()) mouse->Clear();
            m_items[size_t(from)].reset();
        } else {
            m_items[size_t(from)]->SetAttribute(IAT_CUR_STACK, fromCount);
        }
    }
    if (IsBankSlot(to) && m_items[size_t(to)]) m_items[size_t(to)]->SetAttribute(IAT_CUR_STACK, toCount);
}

bool BankItemTable::SplitStack(uint32_t newItemId, int from, int fromCount, int to, int toCount) {
    if (!IsBankSlot(from) || !IsBankSlot(to) || from == to || !m_items[size_t(from)]) return false;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The new item is made before anything changes, so a failure leaves both slots untouched.
    NuvorItem* made = items ? items->CreateItemFromID2(NuvorID2{m_items[size_t(from)]->GetId().type, newItemId}) : nullptr;
    if (!made) return false;
    m_items[size_t(from)]->SetAttribute(IAT_CUR_STACK, fromCount);
    // A split names an empty target; an item still there gives way as a list answer's would.
    m_items[size_t(to)].reset(made);
    made->SetSlot(to);
    made->inUse = false;
    made->SetAttribute(IAT_CUR_STACK, toCount);
    return true;
}

BankItemTable::DropRequest BankItemTable::ChooseDropRequest(const NuvorItem& carried, int target) const {
    const NuvorItem* there = GetItem(target);
    if (!there) return DropRequest::kMove;
    if (there->GetId().type != carried.GetId().type) return DropRequest::kSwap;
    const int maxStack = carried.GetAttribute(IAT_MAX_STACK);
    // With a limit of 20, 15 there and 5 carried give 20 and merge; 6 carried give 21 and swap. A
    // limit of 1 or less swaps too.
    const int sum = there->GetAttribute(IAT_CUR_STACK) + carried.GetAttribute(IAT_CUR_STACK);
    return maxStack > 1 && sum <= maxStack ? DropRequest::kMerge : DropRequest::kSwap;
}
