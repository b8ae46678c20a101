#pragma once
// An inventory the server fills on request (event items, mall items, instance-dungeon items): a
// fixed number of slots owning their items. Created empty by the player that asks for it.
#include <cstdint>
#include <memory>
#include <vector>

class NuvorItem;

class CPagedItemInven {
public:
    explicit CPagedItemInven(int slotCount);
    virtual ~CPagedItemInven();
    CPagedItemInven(const CPagedItemInven&) = delete;
    CPagedItemInven& operator=(const CPagedItemInven&) = delete;

    int GetSlotCount() const { return int(m_slots.size()); }
    // Null for an empty slot or an index outside the inventory.
    NuvorItem* GetItem(int slot) const;
    // Takes the item; false (the item is deleted) for an index outside the inventory.
    bool SetItem(int slot, std::unique_ptr<NuvorItem> item);
    void Clear();
    int CountItems() const;
    // The slot of the item with that id; -1 when none holds it.
    int FindItemById(uint32_t id) const;

private:
    std::vector<std::unique_ptr<NuvorItem>> m_slots;
};

class CEventItemInven : public CPagedItemInven {
public:
    static constexpr int kSlots = 24;
    CEventItemInven() : CPagedItemInven(kSlots) {}
};

class CMallItemInven : public CPagedItemInven {
public:
    static constexpr int kSlots = 24;
    CMallItemInven() : CPagedItemInven(kSlots) {}
};
