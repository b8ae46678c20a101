#pragma once
// Item containers: an array of inventories, each a row of up to 512 item slots, under one lock.
// The player's item slots, the guild warehouse, the event and mall inventories and the dungeon
// reward inventory derive from CInventorySlotManager. Items placed in slots belong to the container.
#include <memory>
#include <mutex>
#include <vector>

class NuvorItemBase;

struct InventorySlot {
    static constexpr int kMaxSlots = 512;

    // One entry a slot (slotCount of them), null = empty. Sized when the inventory opens: most
    // containers (every entity's item slots) never open most of their inventories.
    std::vector<NuvorItemBase*> items;
    NuvorItemBase* bagItem = nullptr;               // the bag that opened this inventory
    int isOpen = 0;                                 // 1: opened as a built-in inventory
    int slotCount = 0;
    int itemCount = 0;
    int noWeight = 0;  // bag attribute 56
    int noDrop = 0;    // bag attribute 57
    float weightFactor = 0.0f;

    bool IsOpen() const { return isOpen != 0 || bagItem != nullptr; }
    bool HoldsItem() const;
    // Opens the inventory through a bag (kind 28 with a slot count); refused when a bag is attached.
    bool OpenByBag(NuvorItemBase* bag);
    // New slot count, all slots emptied; refused above 512 slots or while the inventory holds an item.
    bool Reset(int count);
    // Deletes every held item of the used slots and clears the fields.
    void Destroy();
};

class CInventorySlotManager {
public:
    CInventorySlotManager();
    virtual ~CInventorySlotManager();
    CInventorySlotManager(const CInventorySlotManager&) = delete;
    CInventorySlotManager& operator=(const CInventorySlotManager&) = delete;

    // count closed inventories; false (and none) when count is not positive or cannot be allocated.
    bool CreateInventories(int count);
    void DestroyInventories();

    // Opens a closed inventory as built-in with slotCount slots. A count the inventory cannot take
    // leaves it open with its old count. Always 0.
    int OpenInventory(int inven, int slotCount);
    bool OpenByBag(int inven, NuvorItemBase* bag);
    // Closes an empty bag inventory; built-in inventories stay open.
    bool CloseInventory(int inven);
    // Deletes every item of the inventory and closes it, built-in or not.
    void ClearInventory(int inven);

    bool IsInventoryOpen(int inven) const;
    int GetSlotCount(int inven) const;
    int GetItemCount(int inven) const;
    int GetEmptySlotCount(int inven) const;
    // Lowest empty slot; -1 when full, closed or invalid.
    int FindEmptySlot(int inven) const;
    NuvorItemBase* GetSlotItem(int inven, int slot) const;
    int GetNoWeightFlag(int inven) const;
    bool SetNoWeightFlag(int inven, int value);
    bool SetNoDropFlag(int inven, int value);
    int GetNoDropFlag(int inven) const;
    // Inventory 1 only, when open; 0 and nothing otherwise.
    float GetWeightFactor(int inven) const;
    void SetWeightFactor(int inven, float value);
    // The "TranscendenceType" of a weapon, armour or shield item's script; 0 otherwise.
    int GetTranscendenceType(const NuvorItemBase* item) const;
    int GetTranscendenceType(int inven, int slot) const;

    // Places an item into an empty slot of an open inventory; the container owns it from then on.
    bool SetSlotItem(int inven, int slot, NuvorItemBase* item);
    // Empties an occupied slot without deleting its item; true in every case.
    bool ClearSlot(int inven, int slot);
    // Exchanges the items of two occupied slots.
    bool SwapSlots(int inven, int slotA, int slotB);

    int GetInventoryCount() const { return m_inventoryCount; }
    // The container lock, for derived managers' multi-step moves.
    std::recursive_mutex& Lock() const { return m_lock; }

protected:
    // The inventory when inven is valid and open; null otherwise. Call under the lock.
    InventorySlot* OpenSlots(int inven) const;
    bool ValidIndex(int inven) const { return inven >= 0 && inven < m_inventoryCount; }

    std::unique_ptr<InventorySlot[]> m_inventories;
    int m_inventoryCount = 0;
    mutable std::recursive_mutex m_lock;
};
