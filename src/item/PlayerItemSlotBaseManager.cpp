/*
 * Moves items between the equipment slots and the bag inventories by checking the rules first,
 * then writing the slots, and undoing the writes when a later step fails. Equipping goes through
 * PlaceInEquipSlot, which asks CanEquipInSlot and, for a bag, also opens the inventory that
 * belongs to its slot. Taking a bag off closes that inventory again, so a worn bag and its open
 * inventory go together. The searches for free slots and stacks start at the main inventory and
 * leave the equipment out.
 */
#include "item/PlayerItemSlotBaseManager.h"

#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"

#include <initializer_list>

namespace {

bool OneOf(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

// A null item reads as kind 0, which none of the slot rules accept.
int BaseKindOf(const NuvorItemBase* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : 0; }

// The category is the high word of the type: 0x00280005 gives 0x28, which is 40, the weapon
// category. The item must not be null.
int CategoryOf(const NuvorItemBase* item) { return int(item->GetId().type >> 16); }

// A weapon that may be held together with a second-hand kind 18 item.
bool HasAttackAniOne(const NuvorItemBase* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    return script && script->attackAni == 1;
}

// The kinds of every equipment slot but the two hands.
bool SlotAcceptsKind(int equipSlot, int kind) {
    // Slots 5 and 6 end in the default refusal because CanEquipInSlot decides the hands before it
    // gets here.
    switch (equipSlot) {
    case 0: return OneOf(kind, {15, 230});
    case 1: return OneOf(kind, {13, 228});
    case 2: return OneOf(kind, {14, 229});
    case 3: return OneOf(kind, {16, 231});
    case 4: return OneOf(kind, {17, 232});
    case 7: return OneOf(kind, {22, 97});
    case 8: return kind == 23;
    case 9: case 10: case 11: case 12: return OneOf(kind, {19, 20, 21, 95, 221});
    case 13: return OneOf(kind, {29, 30, 34, 167, 219, 220});
    case 14: return OneOf(kind, {85, 88, 96, 117});
    case 15: case 16: case 17: case 29: return kind == kItemKindBag;
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
        // Ten slots map to ten consecutive kinds: slot 18 takes 135, slot 22 takes 139 and slot 27
        // takes 144.
        return kind == 135 + (equipSlot - 18);
    case 28: return kind == 109;
    default: return false;
    }
}

}  // namespace

CPlayerItemSlotBaseManager::CPlayerItemSlotBaseManager() {
    CreateInventories(kInventoryCount);
    // Only the equipment and main inventories open at once; the other four wait for a worn bag.
    ReopenBuiltInInventories();
}

CPlayerItemSlotBaseManager::~CPlayerItemSlotBaseManager() = default;

int CPlayerItemSlotBaseManager::BagInventoryOf(int equipSlot) {
    // Slots 15, 16 and 17 give inventories 2, 3 and 4.
    if (equipSlot >= 15 && equipSlot <= 17) return equipSlot - 13;
    return equipSlot == 29 ? 5 : -1;
}

// Each hand is judged against what the other holds, and both branches apply the same pairs, so the
// order of equipping does not matter. Kind 1 goes with main-hand kinds 2, 3 and 4, kind 18 with a
// main weapon whose attackAni is 1, and kind 253 with any weapon. A change to one branch needs the
// same change in the other.
int CPlayerItemSlotBaseManager::CanEquipInSlot(int equipSlot, const NuvorItemBase* item) const {
    if (!item || equipSlot < 0 || equipSlot >= kEquipmentSlots) return 0;
    const int kind = BaseKindOf(item);
    if (equipSlot == 5) {
        if (CategoryOf(item) != kWeaponCategory) return 0;
        const NuvorItemBase* other = GetSlotItem(kEquipmentInven, 6);
        if (!other) return 1;
        switch (BaseKindOf(other)) {
        case 1: return OneOf(kind, {2, 3, 4}) ? 1 : 0;
        case 18: return HasAttackAniOne(item) ? 1 : 0;
        case 253: return 1;
        default: return 0;
        }
    }
    if (equipSlot == 6) {
        if (kind == 253) return 1;
        if (kind != 1 && kind != 18) return 0;
        const NuvorItemBase* main = GetSlotItem(kEquipmentInven, 5);
        if (!main) return 1;
        if (kind == 1) return OneOf(BaseKindOf(main), {2, 3, 4}) ? 1 : 0;
        return HasAttackAniOne(main) ? 1 : 0;
    }
    return SlotAcceptsKind(equipSlot, kind) ? 1 : 0;
}

// The target slot must be empty. The item is put in first and a bag's inventory opened after it;
// if that inventory still holds items or does not open, the slot is cleared again, so 0 means the
// item was not equipped.
int CPlayerItemSlotBaseManager::PlaceInEquipSlot(int equipSlot, NuvorItemBase* item) {
    if (!item || GetSlotItem(kEquipmentInven, equipSlot) || !CanEquipInSlot(equipSlot, item)) return 0;
    if (!SetSlotItem(kEquipmentInven, equipSlot, item)) return 0;
    if (BaseKindOf(item) != kItemKindBag) return 1;
    const int bagInven = BagInventoryOf(equipSlot);
    if (bagInven >= 0 && GetItemCount(bagInven) == 0 && OpenByBag(bagInven, item)) return 1;
    ClearSlot(kEquipmentInven, equipSlot);
    return 0;
}

int CPlayerItemSlotBaseManager::EquipItem(int equipSlot, NuvorItemBase* item) {
    return item ? PlaceInEquipSlot(equipSlot, item) : 0;
}

int CPlayerItemSlotBaseManager::EquipFromInven(int equipSlot, int inven, int slot) {
    NuvorItemBase* item = GetSlotItem(inven, slot);
    if (!item || !PlaceInEquipSlot(equipSlot, item)) return 0;
    // The source is emptied only after the item was placed, so a refusal leaves it where it was.
    ClearSlot(inven, slot);
    return 1;
}

int CPlayerItemSlotBaseManager::UnequipToInven(int equipSlot, int inven, int slot) {
    NuvorItemBase* item = GetSlotItem(kEquipmentInven, equipSlot);
    if (!item || GetSlotItem(inven, slot)) return 0;
    const int bagInven = BagInventoryOf(equipSlot);
    // A bag comes off only when its inventory is empty and closes; otherwise items would lie in an
    // inventory with no bag behind it.
    if (bagInven >= 0 && (GetItemCount(bagInven) != 0 || !CloseInventory(bagInven))) return 0;
    if (!SetSlotItem(inven, slot, item)) return 0;
    ClearSlot(kEquipmentInven, equipSlot);
    return 1;
}

int CPlayerItemSlotBaseManager::SwapEquipWithInven(int equipSlot, int inven, int slot) {
    // Bag slots are refused because a swap neither closes the old bag's inventory nor opens the
    // new one's.
    if (BagInventoryOf(equipSlot) >= 0) return 0;
    NuvorItemBase* equipped = GetSlotItem(kEquipmentInven, equipSlot);
    NuvorItemBase* other = GetSlotItem(inven, slot);
    if (!equipped || !other || !CanEquipInSlot(equipSlot, other)) return 0;
    // Both slots are emptied before either put. If one put fails, both are emptied again and the
    // two items return to their old places.
    ClearSlot(kEquipmentInven, equipSlot);
    ClearSlot(inven, slot);
    const bool inPlace = SetSlotItem(kEquipmentInven, equipSlot, other);
    const bool outPlace = SetSlotItem(inven, slot, equipped);
    if (inPlace && outPlace) return 1;
    ClearSlot(kEquipmentInven, equipSlot);
    ClearSlot(inven, slot);
    SetSlotItem(kEquipmentInven, equipSlot, equipped);
    SetSlotItem(inven, slot, other);
    return 0;
}

// Lower inventories are tried first and closed ones skipped. On 0, inven and slot keep their old
// values.
int CPlayerItemSlotBaseManager::FindFreeSlot(int& inven, int& slot) const {
    for (int i = kMainInven; i < kInventoryCount; ++i) {
        if (!IsInventoryOpen(i)) continue;
        const int empty = FindEmptySlot(i);
        if (empty >= 0) {
            inven = i;
            slot = empty;
            return 1;
        }
    }
    return 0;
}

// The whole count must fit into one stack: with a maximum of 50 and 45 held, 5 fits and 6 does
// not. The sum is taken in 64 bits so that a large count cannot overflow it.
NuvorItemBase* CPlayerItemSlotBaseManager::FindStackTarget(uint32_t itemType, int count) const {
    for (int i = kMainInven; i < kInventoryCount; ++i)
        for (int s = 0; s < GetSlotCount(i); ++s) {
            NuvorItemBase* item = GetSlotItem(i, s);
            if (item && item->GetId().type == itemType &&
                int64_t(item->GetAttribute(IAT_MAX_STACK)) >= int64_t(count) + item->GetAttribute(IAT_CUR_STACK))
                return item;
        }
    return nullptr;
}

// Adds up stack sizes, not slots: stacks of 20 and 5 give 25. Worn items are not counted.
int CPlayerItemSlotBaseManager::CountItemsOfType(uint32_t itemType) const {
    int total = 0;
    for (int i = kMainInven; i < kInventoryCount; ++i)
        for (int s = 0; s < GetSlotCount(i); ++s)
            if (const NuvorItemBase* item = GetSlotItem(i, s); item && item->GetId().type == itemType)
                total += item->GetAttribute(IAT_CUR_STACK);
    return total;
}

int CPlayerItemSlotBaseManager::HasItemInSlots18To21() const {
    for (int s = 18; s <= 21; ++s)
        if (GetSlotItem(kEquipmentInven, s)) return 1;
    return 0;
}

int CPlayerItemSlotBaseManager::HasItemInSlots23To26() const {
    for (int s = 23; s <= 26; ++s)
        if (GetSlotItem(kEquipmentInven, s)) return 1;
    return 0;
}

// The equipment and main inventories lose their slots as well, so ReopenBuiltInInventories must
// run before they are used again.
void CPlayerItemSlotBaseManager::ResetInventories() {
    for (int i = 0; i < GetInventoryCount(); ++i) ClearInventory(i);
}

void CPlayerItemSlotBaseManager::ReopenBuiltInInventories() {
    OpenInventory(kEquipmentInven, kEquipmentSlots);
    OpenInventory(kMainInven, kMainSlots);
}
