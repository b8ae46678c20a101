#pragma once
// The links a chat line carries to the server: their count, the kind of each slot (0 unused, 1
// item, 2 quest) and the item records and quest numbers of the used slots.
#include "item/QrItem.h"

#include <cstdint>

struct ChatLineLinks {
    static constexpr int kSlots = 3;
    int16_t linkCount = 0;
    uint8_t kinds[kSlots] = {};
    QR_ITEM items[kSlots];
    uint32_t quests[kSlots] = {};
};
