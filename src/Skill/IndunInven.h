#pragma once
// The elemental dungeon's rewards before they become real items: three inventories of 18 slots of
// virtual items made from type words (0 special rewards, 2 dice results, 1 the rewards moved there
// when a claim cannot go on), claimed one by one through the item slot manager. The local player
// owns one; every new elemental dungeon replaces it with an empty one.
#include "Network/NuvorID.h"
#include "item/InventorySlotManager.h"

#include <cstdint>

class NuvorItem;
struct QR_ITEM;

class CIndunInven : public CInventorySlotManager {
public:
    static constexpr int kInventories = 3, kSlots = 18;

    CIndunInven();
    ~CIndunInven() override;

    void AddIndunItem(int inv, uint32_t typeWord, int slot);
    void RemoveIndunItem(int inv, int slot);
    void ClearIndunInventory(int inv);
    // Every reward of inv into the first empty slot of inventory 1; one that finds none stays.
    void MoveToInventory1(int inv);
    // The item of the first slot whose key is key; null when none.
    NuvorItem* FindItemById(int inv, const NuvorID2& key) const;
    NuvorItem* GetIndunItem(int inv, int slot) const;
    // Window 427 open exactly while inventory 1 holds an item.
    void UpdateAlertWindow();
    // The automatic claim: walks slots 17 to 0, one 0x2512 round trip per item.
    void ClaimNext(int inv);
    // The 0x2512 answer for an item of inventory inv; always E_FAIL (ignored).
    int32_t OnClaimAnswer(int inv, uint8_t result, const QR_ITEM& record);

    // The dungeon a claim names: the game frame's current dungeon, which is also kept; without one,
    // the dungeon last kept.
    uint32_t ClaimDungeonId();

    uint32_t dungeonId = 0;
    int claimCursor[kInventories] = {-1, -1, -1};
    bool claimRunning[kInventories] = {false, false, false};
    // The general page's slot whose item the page window's tip shows; -1 for none.
    int hoveredSlot = -1;
};

// The key of the game frame's current dungeon; 0 outside one.
uint32_t CurrentDungeonKey();
