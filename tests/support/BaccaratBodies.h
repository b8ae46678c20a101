#pragma once
// Baccarat message bodies written from the message tables, field by field: the hall's open answer,
// the table's values (its tick and the bet answers), the cards, the round state and the player's result.
#include "support/LeBytes.h"

#include <cstdint>
#include <vector>

namespace kit {

// Per area (prince, bishop, townsman): total, second total, limit.
struct BaccaratArea {
    int64_t total = 0, second = 0, limit = 0;
};

inline std::vector<uint8_t> BaccaratVector(const LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

// 0x0301 (21): u8 result, three s32 user counts, s64 game money.
inline std::vector<uint8_t> BaccaratOpenAnswer(uint8_t result, int32_t users0, int32_t users1, int32_t users2, int64_t gameMoney) {
    return BaccaratVector(LeBytes().U8(result).I32(users0).I32(users1).I32(users2).I64(gameMoney));
}

// The 76-byte table values: u32 timer (ms), then the three areas.
inline LeBytes BaccaratTableValues(uint32_t timerMs, const BaccaratArea (&areas)[3]) {
    LeBytes b;
    b.U32(timerMs);
    for (const BaccaratArea& a : areas) b.I64(a.total).I64(a.second).I64(a.limit);
    return b;
}

// 0x0305 (76): the table values.
inline std::vector<uint8_t> BaccaratTick(uint32_t timerMs, const BaccaratArea (&areas)[3]) {
    return BaccaratVector(BaccaratTableValues(timerMs, areas));
}

// 0x0309, 0x030A (85): u8 result, the table values, s64 game money.
inline std::vector<uint8_t> BaccaratBetAnswer(uint8_t result, uint32_t timerMs, const BaccaratArea (&areas)[3], int64_t gameMoney) {
    return BaccaratVector(LeBytes().U8(result).Bytes(BaccaratTableValues(timerMs, areas).Str()).I64(gameMoney));
}

// 0x0306 (15): u8 winner, u8 prince points, u8 bishop points, three (suit, rank) cards of each.
inline std::vector<uint8_t> BaccaratCards(uint8_t winner, uint8_t princePoints, uint8_t bishopPoints,
                                          const uint8_t (&prince)[6], const uint8_t (&bishop)[6]) {
    LeBytes b;
    b.U8(winner).U8(princePoints).U8(bishopPoints);
    for (uint8_t v : prince) b.U8(v);
    for (uint8_t v : bishop) b.U8(v);
    return BaccaratVector(b);
}

// 0x0302 (17): u8 kind (31 the round's result), s64 amount (won above 0, lost below), s64 game money.
inline std::vector<uint8_t> BaccaratResultNotice(uint8_t kind, int64_t amount, int64_t gameMoney) {
    return BaccaratVector(LeBytes().U8(kind).I64(amount).I64(gameMoney));
}

// 0x0303, 0x0304 (25): u8 result, s64 amount, s64 money, s64 game money.
inline std::vector<uint8_t> BaccaratExchangeAnswer(uint8_t result, int64_t amount, int64_t money, int64_t gameMoney) {
    return BaccaratVector(LeBytes().U8(result).I64(amount).I64(money).I64(gameMoney));
}

}  // namespace kit
