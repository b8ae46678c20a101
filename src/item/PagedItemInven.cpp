/*
 * Keeps the items in a vector of owning pointers sized once at construction, so replacing,
 * clearing or destroying a slot frees its item; the two waiting inventories pass their opcodes,
 * delete text and mall flag to a shared base.
 */
#include "item/PagedItemInven.h"

#include "Network/ItemMessages.h"
#include "item/NuvorItem.h"

// A negative count becomes 0, since converted to size_t it would ask for a huge vector.
CPagedItemInven::CPagedItemInven(int slotCount) : m_slots(size_t(slotCount > 0 ? slotCount : 0)) {}

// Defined here because unique_ptr needs the complete NuvorItem to delete it, and the header only
// forward-declares it.
CPagedItemInven::~CPagedItemInven() = default;

NuvorItem* CPagedItemInven::GetItem(int slot) const {
    return slot >= 0 && slot < GetSlotCount() ? m_slots[size_t(slot)].get() : nullptr;
}

bool CPagedItemInven::SetItem(int slot, std::unique_ptr<NuvorItem> item) {
    if (slot < 0 || slot >= GetSlotCount()) return false;
    m_slots[size_t(slot)] = std::move(item);
    return true;
}

void CPagedItemInven::Clear() {
    for (auto& slot : m_slots) slot.reset();
}

int CPagedItemInven::CountItems() const {
    int n = 0;
    for (const auto& slot : m_slots) n += slot ? 1 : 0;
    return n;
}

int CPagedItemInven::FindItemById(uint32_t id) const {
    for (int i = 0; i < GetSlotCount(); ++i)
        if (m_slots[size_t(i)] && m_slots[size_t(i)]->GetId().id == id) return i;
    return -1;
}

CEventItemInven::CEventItemInven()
    : CWaitingItemInven({RCM_EVENT_ITEM_LIST, RCM_EVENT_ITEM_PAGE, "EventItem Delete", false}) {}

CMallItemInven::CMallItemInven() : CWaitingItemInven({RCM_MALL_ITEM_LIST, RCM_MALL_ITEM_PAGE, "MallItem Delete", true}) {}
