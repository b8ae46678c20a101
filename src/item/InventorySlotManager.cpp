/*
 * Keeps rows of item pointers, each opened either as built-in or through a bag, and finds, places,
 * swaps and removes items in them. Most calls take the lock and reach their row through OpenSlots,
 * so a closed row and a bad index get the same neutral answer. The rows own their items:
 * destroying a row deletes them, while clearing a slot only detaches one. itemCount has to match
 * the occupied slots, so items should enter and leave through SetSlotItem and ClearSlot. The lock
 * is recursive because locked methods call one another.
 */
#include "item/InventorySlotManager.h"

#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"

#include <new>
#include <utility>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
constexpr int kWeightedInventory = 1;

bool IsWeaponKind(int kind) { return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235); }
bool IsArmorKind(int kind) { return (kind >= 13 && kind <= 18) || (kind >= 228 && kind <= 232) || kind == 253; }

}  // namespace

// A positive count answers at once; otherwise the slots are scanned too, so an item still blocks a
// reset or a close when the counter says zero.
bool InventorySlot::HoldsItem() const {
    if (itemCount > 0) return true;
    for (int i = 0; i < slotCount; ++i)
        if (items[size_t(i)]) return true;
    return false;
}

// Refusal changes nothing, so a count of 600 keeps the old row. Both callers screen out zero and
// negative counts first, which keeps slotCount equal to the size of items.
bool InventorySlot::Reset(int count) {
    if (count > kMaxSlots || HoldsItem()) return false;
    slotCount = count;
    items.assign(size_t(count > 0 ? count : 0), nullptr);
    return true;
}

bool InventorySlot::OpenByBag(NuvorItemBase* bag) {
    if (!bag || bagItem) return false;
    if (bag->GetAttribute(IAT_ITEM_TYPE) != kItemKindBag) return false;
    const int count = bag->GetAttribute(IAT_SLOT_NUM);
    // Reset is the last check and the first change. bagItem is set only after it, because that
    // pointer alone makes the row count as open. isOpen is not tested, so an empty built-in row
    // can take a bag and gets the bag's size.
    if (count <= 0 || !Reset(count)) return false;
    noWeight = bag->GetAttribute(IAT_NO_WEIGHT);
    noDrop = bag->GetAttribute(IAT_NO_DROP);
    bagItem = bag;
    return true;
}

void InventorySlot::Destroy() {
    for (NuvorItemBase* item : items) delete item;
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    std::vector<NuvorItemBase*>().swap(items);
    // The bag is only forgotten here, not deleted, as it is not one of this row's items.
    bagItem = nullptr;
    isOpen = slotCount = itemCount = noWeight = noDrop = 0;
}

CInventorySlotManager::CInventorySlotManager() = default;

CInventorySlotManager::~CInventorySlotManager() { DestroyInventories(); }

bool CInventorySlotManager::CreateInventories(int count) {
    Guard hold(m_lock);
    if (count <= 0) return false;
    // The new array is made before the old one goes, so a failed allocation leaves the existing
    // inventories and their items untouched.
    std::unique_ptr<InventorySlot[]> inventories(new (std::nothrow) InventorySlot[size_t(count)]);
    if (!inventories) return false;
    DestroyInventories();
    m_inventories = std::move(inventories);
    m_inventoryCount = count;
    return true;
}

void CInventorySlotManager::DestroyInventories() {
    Guard hold(m_lock);
    // InventorySlot has no destructor that deletes its items, so each row must be destroyed before
    // the array is released, or the items would leak.
    for (int i = 0; i < m_inventoryCount; ++i) m_inventories[size_t(i)].Destroy();
    m_inventories.reset();
    m_inventoryCount = 0;
}

// The returned pointer is good only while the caller holds the lock: DestroyInventories frees the
// array it points into.
InventorySlot* CInventorySlotManager::OpenSlots(int inven) const {
    if (!ValidIndex(inven)) return nullptr;
    InventorySlot& slots = m_inventories[size_t(inven)];
    return slots.IsOpen() ? &slots : nullptr;
}

int CInventorySlotManager::OpenInventory(int inven, int slotCount) {
    if (!ValidIndex(inven) || slotCount <= 0) return 0;
    Guard hold(m_lock);
    InventorySlot& slots = m_inventories[size_t(inven)];
    if (slots.IsOpen()) return 0;
    slots.isOpen = 1;
    // On a fresh row a count of 600 therefore gives an open inventory with 0 slots, where
    // FindEmptySlot returns -1 and SetSlotItem refuses everything.
    slots.Reset(slotCount);  // a count above 512 keeps the old one, the inventory stays open
    return 0;
}

bool CInventorySlotManager::OpenByBag(int inven, NuvorItemBase* bag) {
    Guard hold(m_lock);
    return ValidIndex(inven) && m_inventories[size_t(inven)].OpenByBag(bag);
}

bool CInventorySlotManager::CloseInventory(int inven) {
    if (!ValidIndex(inven)) return false;
    Guard hold(m_lock);
    InventorySlot& slots = m_inventories[size_t(inven)];
    // Only the built-in mark and held items refuse. A row that is already closed passes and
    // returns true.
    if (slots.isOpen || slots.HoldsItem()) return false;
    slots.slotCount = 0;
    std::vector<NuvorItemBase*>().swap(slots.items);
    slots.bagItem = nullptr;
    slots.noWeight = slots.noDrop = 0;
    return true;
}

void CInventorySlotManager::ClearInventory(int inven) {
    Guard hold(m_lock);
    if (ValidIndex(inven)) m_inventories[size_t(inven)].Destroy();
}

bool CInventorySlotManager::IsInventoryOpen(int inven) const {
    return ValidIndex(inven) && m_inventories[size_t(inven)].IsOpen();
}

int CInventorySlotManager::GetSlotCount(int inven) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    return slots ? slots->slotCount : 0;
}

int CInventorySlotManager::GetItemCount(int inven) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    return slots ? slots->itemCount : 0;
}

int CInventorySlotManager::GetEmptySlotCount(int inven) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    if (!slots) return 0;
    int empty = 0;
    // Counted from the slots themselves, so the result does not depend on itemCount.
    for (int i = 0; i < slots->slotCount; ++i) empty += slots->items[size_t(i)] ? 0 : 1;
    return empty;
}

int CInventorySlotManager::FindEmptySlot(int inven) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    if (!slots) return -1;
    for (int i = 0; i < slots->slotCount; ++i)
        if (!slots->items[size_t(i)]) return i;
    return -1;
}

NuvorItemBase* CInventorySlotManager::GetSlotItem(int inven, int slot) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    if (!slots || slot < 0 || slot >= slots->slotCount) return nullptr;
    return slots->items[size_t(slot)];
}

int CInventorySlotManager::GetNoWeightFlag(int inven) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    return slots ? slots->noWeight : 0;
}

int CInventorySlotManager::GetNoDropFlag(int inven) const {
    Guard hold(m_lock);
    const InventorySlot* slots = OpenSlots(inven);
    return slots ? slots->noDrop : 0;
}

bool CInventorySlotManager::SetNoWeightFlag(int inven, int value) {
    Guard hold(m_lock);
    InventorySlot* slots = OpenSlots(inven);
    if (!slots) return false;
    slots->noWeight = value;
    return true;
}

bool CInventorySlotManager::SetNoDropFlag(int inven, int value) {
    Guard hold(m_lock);
    InventorySlot* slots = OpenSlots(inven);
    if (!slots) return false;
    slots->noDrop = value;
    return true;
}

float CInventorySlotManager::GetWeightFactor(int inven) const {
    if (inven != kWeightedInventory || !IsInventoryOpen(inven)) return 0.0f;
    return m_inventories[size_t(inven)].weightFactor;
}

void CInventorySlotManager::SetWeightFactor(int inven, float value) {
    if (inven == kWeightedInventory && IsInventoryOpen(inven)) m_inventories[size_t(inven)].weightFactor = value;
}

// The item kind picks which script classes are tried, and the cast confirms the choice. Shields
// share the armour kinds, so an armour kind tries both classes. A kind whose script is of another
// class gives 0.
int CInventorySlotManager::GetTranscendenceType(const NuvorItemBase* item) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return 0;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    if (IsWeaponKind(kind)) {
        const auto* weapon = dynamic_cast<const CWeaponScript*>(script);
        return weapon ? weapon->transcendenceType : 0;
    }
    if (IsArmorKind(kind)) {
        if (const auto* armor = dynamic_cast<const CArmorScript*>(script)) return armor->transcendenceType;
        if (const auto* shield = dynamic_cast<const CShieldScript*>(script)) return shield->transcendenceType;
    }
    return 0;
}

int CInventorySlotManager::GetTranscendenceType(int inven, int slot) const {
    return GetTranscendenceType(GetSlotItem(inven, slot));
}

bool CInventorySlotManager::SetSlotItem(int inven, int slot, NuvorItemBase* item) {
    Guard hold(m_lock);
    InventorySlot* slots = OpenSlots(inven);
    // An occupied slot is refused because overwriting its pointer would lose an item the row owns.
    // On false the caller still owns the item.
    if (!item || !slots || slot < 0 || slot >= slots->slotCount || slots->items[size_t(slot)]) return false;
    slots->items[size_t(slot)] = item;
    ++slots->itemCount;
    return true;
}

bool CInventorySlotManager::ClearSlot(int inven, int slot) {
    Guard hold(m_lock);
    InventorySlot* slots = OpenSlots(inven);
    // The count drops only when an item was really there, so clearing the same slot twice cannot
    // push it below zero. The caller must keep its own pointer to the item, since the row no
    // longer deletes it.
    if (slots && slot >= 0 && slot < slots->slotCount && slots->items[size_t(slot)]) {
        slots->items[size_t(slot)] = nullptr;
        --slots->itemCount;
    }
    return true;
}

bool CInventorySlotManager::SwapSlots(int inven, int slotA, int slotB) {
    Guard hold(m_lock);
    InventorySlot* slots = OpenSlots(inven);
    if (!slots || slotA < 0 || slotB < 0 || slotA >= slots->slotCount || slotB >= slots->slotCount) return false;
    // These are references to the slots' pointers, so the swap changes the row itself. itemCount
    // stays right because both slots remain occupied, and the items are not told of their new
    // place. Naming the same occupied slot twice changes nothing and returns true.
    NuvorItemBase*& a = slots->items[size_t(slotA)];
    NuvorItemBase*& b = slots->items[size_t(slotB)];
    if (!a || !b) return false;
    std::swap(a, b);
    return true;
}
