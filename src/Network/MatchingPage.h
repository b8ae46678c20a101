#pragma once
// The party-matching list answer (0x1710, 728 bytes) as the model keeps it: result, band, page, page
// count, entry count and ten players. The matching window reads it from the answer kept for it.
#include "Network/PartyMessages.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One player of a list page (72 bytes on the wire).
struct MatchingEntry {
    uint32_t characterId = 0;
    std::string name;  // 21-byte field
    uint32_t jobCode = 0;
    int16_t level = 0;
    std::string text;  // 41-byte field
};

struct MatchingPage {
    static constexpr size_t kSize = kPartyMatchingPageSize, kHeader = 8, kEntrySize = 72;
    static constexpr int kMaxEntries = 10;
    uint8_t result = 0, category = 0;
    uint16_t page = 0, pageCount = 0, entryCount = 0;
    MatchingEntry entries[kMaxEntries];
    // What arrived of the answer: the entry count is cut to 10 and to the whole entries received.
    static MatchingPage Read(const uint8_t* body, size_t size);
    int UsableCount() const { return entryCount > kMaxEntries ? kMaxEntries : entryCount; }
};
