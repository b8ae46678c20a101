#include "MiniGame/CharacterTypeIndex.h"

namespace {
// In index order: each race's male code (bit 0x80) before the female one; the 0x174000 group tells
// its three forms apart by bits 0x20 and 0x40.
constexpr uint32_t kTypeCodes[17] = {0x170180, 0x170100, 0x170280, 0x170200, 0x170480, 0x170400,
                                     0x170880, 0x170800, 0x171080, 0x171000, 0x172080, 0x172000,
                                     0x174020, 0x174040, 0x174060, 0x178080, 0x178000};
}  // namespace

int32_t GetCharacterTypeIndex(uint32_t code) {
    for (int32_t i = 0; i < 17; ++i)
        if (kTypeCodes[i] == code) return i;
    return -1;
}
