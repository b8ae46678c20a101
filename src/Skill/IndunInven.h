#pragma once
// The instance dungeon's own inventory: created empty when the player enters a dungeon that keeps
// one, deleted when the dungeon ends.
#include "item/PagedItemInven.h"

#include <cstdint>

class CIndunInven : public CPagedItemInven {
public:
    static constexpr int kSlots = 12;
    CIndunInven() : CPagedItemInven(kSlots) {}
    // The dungeon whose rewards these are; sent with every claim of one of them.
    uint32_t dungeonId = 0;
    // The dungeon a claim names: the game frame's current dungeon, which is also kept; without
    // one, the dungeon last kept.
    uint32_t ClaimDungeonId();
};

// The key of the game frame's current dungeon; 0 outside one.
uint32_t CurrentDungeonKey();
