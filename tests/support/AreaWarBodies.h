#pragma once
// The area-occupation war's notices (group 0x22) that are bytes alone; the demo world sends them too:
// the war state, the guilds' scores and the war's end.
#include "support/LeBytes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kit {

// 0x2201: the war state (1, 2 before the fight, 3 running, 4 over) and the count kept with it.
inline std::vector<uint8_t> AreaWarStateNotice(uint8_t state, uint8_t count) { return {state, count}; }

// 0x2220 (40 bytes): a word, the entry count, the seconds left, then the entries of 10 bytes: a word
// (1 here), the guild's id and its score. At most three entries are written; count < 0 sends their
// number, any other count is sent as it stands (a larger one is what the windows must cut).
inline std::vector<uint8_t> AreaWarScoresNotice(int32_t remainSeconds, const std::vector<std::pair<uint32_t, uint32_t>>& scores,
                                                int32_t count = -1) {
    LeBytes b(40);
    b.At(0).I16(0).I32(count < 0 ? int32_t(scores.size()) : count).I32(remainSeconds);
    for (size_t k = 0; k < scores.size() && k < 3; ++k) b.At(10 + 10 * k).U16(1).U32(scores[k].first).U32(scores[k].second);
    return BytesOf(b);
}

// 0x220F (56 bytes): the winning guild's id.
inline std::vector<uint8_t> AreaWarResultNotice(uint32_t winner) { return BytesOf(LeBytes(56).At(0).U32(winner)); }

}  // namespace kit
