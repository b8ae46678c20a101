#pragma once
// The dungeon ranking records (0x2521 and 0x2523) read into rows: clear times, members with the
// leader first. Counts, ranks and names are the server's and are bounded here.
#include <cstdint>
#include <string>
#include <vector>

struct IndunRankRow {
    int rank = 0;  // 1..5
    int value1 = 0, value2 = 0;
    std::string comment;
    uint32_t leaderId = 0;
    uint32_t clearMs = 0;
    std::vector<std::string> names;  // the leader first, then the others in order
    std::string firstMember;         // member 0, whoever leads
};

// Minutes and seconds of a clear time; an hour or more shows 59 and 59.
void IndunClearTime(uint32_t ms, int& minutes, int& seconds);
// Digits drawn for a value: 1..3 below 1000, none for 1000 or more and below 0.
int IndunDigitCount(int value);
// The valid entries of a ranking answer: none unless its result byte is 0 and it is whole; at most
// five read, ranks outside 1..5 skipped.
std::vector<IndunRankRow> ReadIndunRanks(const std::vector<uint8_t>& record);
// The own-party notice; false when it is short.
bool ReadIndunOwnResult(const std::vector<uint8_t>& record, IndunRankRow& row, int& resultKind);
