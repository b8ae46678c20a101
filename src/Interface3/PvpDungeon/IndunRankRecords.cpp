/*
 * Turns the raw bytes of the dungeon ranking messages into IndunRankRow values and helps to
 * display their clear times. The two Read functions check the record's size once and then read at
 * fixed offsets, sharing ReadMembers for the block of six members that ends both layouts.
 */
#include "Interface3/PvpDungeon/IndunRankRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// Numbers are put together byte by byte, lowest first, so neither the machine's byte order nor
// alignment matters.
uint16_t U16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
uint32_t U32(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }

// Up to the first zero of a zero-terminated field, at most width - 1 bytes: the last byte is the
// terminator's even when the peer left it out.
std::string FieldText(const uint8_t* at, size_t fieldWidth) {
    const size_t width = fieldWidth - 1;
    const auto* end = static_cast<const uint8_t*>(std::memchr(at, 0, width));
    return std::string(reinterpret_cast<const char*>(at), end ? size_t(end - at) : width);
}

constexpr size_t kMemberSize = 25;

// Six members from `at`: the one with the leader's id first, the others after it in order.
void ReadMembers(const uint8_t* at, IndunRankRow& row) {
    std::string leader;
    std::vector<std::string> others;
    bool found = false;
    for (size_t k = 0; k < 6; ++k) {
        const uint8_t* member = at + k * kMemberSize;
        std::string name = FieldText(member + 4, 21);
        if (k == 0) row.firstMember = name;
        // Only the first match counts as leader. If none matches, the first name stays empty and
        // the sixth member is dropped, so names holds six entries with the leader's place in front
        // either way.
        if (!found && U32(member) == row.leaderId) {
            leader = std::move(name);
            found = true;
        } else if (others.size() < 5) {
            others.push_back(std::move(name));
        }
    }
    row.names.clear();
    row.names.push_back(found ? leader : std::string());
    for (auto& n : others) row.names.push_back(std::move(n));
}

}  // namespace

void IndunClearTime(uint32_t ms, int& minutes, int& seconds) {
    const uint32_t s = ms / 1000;
    // 754321 ms become 12 minutes and 34 seconds. From one hour on the result stays at 59:59.
    if (s < 3600) {
        minutes = int(ms / 60000);
        seconds = int(s % 60);
    } else {
        minutes = seconds = 59;
    }
}

// Zero means the value does not fit in three digits or is negative.
int IndunDigitCount(int value) {
    if (value < 0 || value >= 1000) return 0;
    return value < 10 ? 1 : value < 100 ? 2 : 3;
}

std::vector<IndunRankRow> ReadIndunRanks(const std::vector<uint8_t>& record) {
    constexpr size_t kEntrySize = 207;
    std::vector<IndunRankRow> rows;
    // Room for all five entries is required even when count is lower, so no read below can pass
    // the end.
    if (record.size() < 4 + 5 * kEntrySize || record[0] != 0) return rows;
    const int count = std::min<int>(U16(&record[2]), 5);
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = &record[4 + size_t(i) * kEntrySize];
        IndunRankRow row;
        row.rank = int16_t(U16(e));
        // An entry with a rank outside 1 to 5 is left out, so there can be fewer rows than count.
        if (row.rank < 1 || row.rank > 5) continue;
        row.value1 = int16_t(U16(e + 2));
        row.value2 = int16_t(U16(e + 4));
        row.comment = FieldText(e + 8, 41);
        row.leaderId = U32(e + 49);
        row.clearMs = U32(e + 53);
        ReadMembers(e + 57, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ReadIndunOwnResult(const std::vector<uint8_t>& record, IndunRankRow& row, int& resultKind) {
    // 168 is the 18 bytes before the members plus six times 25. On a short record the row and
    // resultKind stay untouched.
    if (record.size() < 168) return false;
    const uint8_t* r = record.data();
    resultKind = r[1];
    row.rank = int16_t(U16(r + 2));
    row.value1 = int16_t(U16(r + 4));
    row.value2 = int16_t(U16(r + 6));
    row.leaderId = U32(r + 10);
    row.clearMs = U32(r + 14);
    ReadMembers(r + 18, row);
    return true;
}
