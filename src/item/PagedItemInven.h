#pragma once
// An inventory the server fills on request (event items, mall items, instance-dungeon items): a
// fixed number of slots owning their items. Created empty by the player that asks for it.
#include "item/InventorySlotManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class NuvorItem;
struct QR_ITEM;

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

// The items the server keeps waiting for the player (the event and the mall inventory): one
// inventory of 30 slots, and the number of items the server reports waiting, later the number held.
// The mini map shows the container's mark while that number is above 0.
class CWaitingItemInven : public CInventorySlotManager {
public:
    static constexpr int kSlots = 30;
    ~CWaitingItemInven() override;

    int GetCount() const { return m_count; }
    void SetCount(int count);
    // The record's item at the record's slot of inventory 0; none for a record of type 0, a slot
    // outside the inventory or a taken slot.
    NuvorItem* AddItem(const QR_ITEM& record);
    NuvorItem* GetItem(int slot) const;
    // Reported when the slot holds nothing; the item the mouse carries lets go of the mouse.
    void DeleteItem(int slot);
    void DeleteItems(int count);
    // The list (empty body) and page (one byte) requests; true once handed to the network core.
    bool RequestList() const;
    bool RequestPage(int page) const;

protected:
    struct Kind {
        uint32_t listOpcode, pageOpcode;
        const char* deleteSubject;
        bool mall;
    };
    explicit CWaitingItemInven(const Kind& kind);

private:
    void UpdateMark() const;
    Kind m_kind;
    int m_count = 0;
};

class CEventItemInven : public CWaitingItemInven {
public:
    CEventItemInven();
};

class CMallItemInven : public CWaitingItemInven {
public:
    CMallItemInven();
};
