#pragma once
// A player's item slots: six inventories (0 equipment with 30 slots, 1 main with 60, 2-5 the bags
// worn in equipment slots 15, 16, 17 and 29), the one pending item request of the player and its
// riding item. Pooled by the entity factory; every player takes one when constructed and gives it
// back when destroyed.
#include "item/InventorySlotManager.h"

#include <cstdint>

class NuvorItem;

class NuvorItemSlotManager : public CInventorySlotManager {
public:
    static constexpr int kInventoryCount = 6;
    static constexpr int kEquipmentInven = 0, kEquipmentSlots = 30;
    static constexpr int kMainInven = 1, kMainSlots = 60;

    NuvorItemSlotManager();
    ~NuvorItemSlotManager() override;
    // Back to the state of a fresh manager (every held item deleted) before it goes back to the pool.
    void Reset();

    // The item of a slot as an item (every slot of this manager holds NuvorItem objects).
    NuvorItem* GetItem(int inven, int slot) const;
    // Recomputes carriedWeight: stack x weight over the inventories without the no-weight flag,
    // inventory 1 scaled by its weight factor and rounded.
    void UpdateWeight();
    int GetCarriedWeight() const { return carriedWeight; }

    uint32_t ridingItemType = 0;  // 0: no riding item
    uint32_t ridingMode = 0;
    int32_t pendingRequest = 0;
    // Set by the inventory when no bag has room: nothing but money can be picked up.
    bool bagsFull = false;
    bool IsFull() const { return bagsFull; }

    int carriedWeight = 0;

private:
    void OpenBuiltInInventories();
};
