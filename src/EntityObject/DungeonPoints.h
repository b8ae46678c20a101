#pragma once
// The local player's dungeon points: the 64-bit balance of the dungeon score notice (0x251D), kept as
// its two 32-bit halves.
#include "EntityObject/PlayerEntity.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdint>

inline int64_t DungeonPoints() {
    if (!g_pPlayerEntity) return 0;
    return int64_t(uint64_t(g_pPlayerEntity->indunScore[0]) | uint64_t(g_pPlayerEntity->indunScore[1]) << 32);
}

inline void SetDungeonPoints(int64_t points) {
    if (!g_pPlayerEntity) return;
    g_pPlayerEntity->indunScore[0] = uint32_t(uint64_t(points));
    g_pPlayerEntity->indunScore[1] = uint32_t(uint64_t(points) >> 32);
}

// Ends the restriction item's pending use when its window closes or no room can be reset: the item
// is free again, no text is shown (the client's own failure, not a server code).
inline void EndPendingItemUse() {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (slots && slots->request.useItem) slots->ReleaseUseItem(slots->request.useItem);
}
