#pragma once
// The shape of a character's item storage and the local rules of moving items in it: six
// inventories (0 the thirty equipment positions, 1 the main inventory, 2-4 the bags worn in
// equipment slots 15-17, 5 the bag worn in slot 29), which equipment slot takes which item kind,
// how the two hands combine and how worn bags open and close their inventories. The server stays
// the authority on every move; these rules only keep the local picture sound.
#include "item/InventorySlotManager.h"

#include <cstdint>

class CPlayerItemSlotBaseManager : public CInventorySlotManager {
public:
    static constexpr int kInventoryCount = 6;
    static constexpr int kEquipmentInven = 0, kEquipmentSlots = 30;
    static constexpr int kMainInven = 1, kMainSlots = 60;
    static constexpr int kWeaponCategory = 40;

    CPlayerItemSlotBaseManager();
    ~CPlayerItemSlotBaseManager() override;

    // All results: 1 done, 0 refused.
    virtual int EquipFromInven(int equipSlot, int inven, int slot);
    // PlaceInEquipSlot for an item that lies in no slot yet.
    virtual int EquipItem(int equipSlot, NuvorItemBase* item);
    virtual int UnequipToInven(int equipSlot, int inven, int slot);
    // Exchanges the equipped item with the one at (inven, slot); both go back on a failed put.
    virtual int SwapEquipWithInven(int equipSlot, int inven, int slot);
    // The first empty slot of the open inventories 1 to 5.
    virtual int FindFreeSlot(int& inven, int& slot) const;
    // The first item of that type (its id's type word) that can take count more.
    virtual NuvorItemBase* FindStackTarget(uint32_t itemType, int count) const;
    // Whether the item may stand in that equipment slot now, the other hand as it is.
    virtual int CanEquipInSlot(int equipSlot, const NuvorItemBase* item) const;

    // Into an empty equipment slot when the rules allow it; a bag also opens its inventory.
    int PlaceInEquipSlot(int equipSlot, NuvorItemBase* item);
    // The stacks of that item type in inventories 1 to 5.
    int CountItemsOfType(uint32_t itemType) const;
    int HasItemInSlots18To21() const;
    int HasItemInSlots23To26() const;
    // Empties every inventory (its items deleted) and forgets bags and slot counts.
    void ResetInventories();
    void ReopenBuiltInInventories();

    // The inventory a bag in this equipment slot opens; -1 for a slot that holds no bag.
    static int BagInventoryOf(int equipSlot);
};
