#pragma once
// A player's item slot manager: the one pending item request of the player and its riding item.
// Pooled by the entity factory; every player takes one when constructed and gives it back when
// destroyed.
#include <cstdint>

class NuvorItemSlotManager {
public:
    NuvorItemSlotManager() = default;
    // Back to the state of a fresh manager before it goes back to the pool.
    void Reset() {
        ridingItemType = 0;
        ridingMode = 0;
        pendingRequest = 0;
        bagsFull = false;
    }
    uint32_t ridingItemType = 0;  // 0: no riding item
    uint32_t ridingMode = 0;
    int32_t pendingRequest = 0;
    // Set by the inventory when no bag has room: nothing but money can be picked up.
    bool bagsFull = false;
    bool IsFull() const { return bagsFull; }
};
