#pragma once
// The honor bodies that are bytes alone (the demo world answers with them too): the 78-byte kill-list
// entry, the 0x1A30 list notice (3909 bytes) and the 14-byte honor record of 0x1464.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// One kill-list entry, written field by field from its byte table.
struct KillEntryBytes {
    uint32_t typeWord = 0x30100;
    uint32_t id = 0;
    std::string name;        // 21 bytes, zero-terminated
    std::string guild;       // 17 bytes, empty: no guild
    int32_t guildId = 0;     // at 47
    uint8_t listKind = 1;    // at 51: non-zero kill list, 0 been-killed list
    uint8_t charges = 0;     // at 52
    uint8_t online = 0;      // at 53
    int64_t killTime = 0;    // at 62

    std::string Bytes() const {
        LeBytes b;
        b.U32(typeWord).U32(id).Text(name, 21).Text(guild, 17).Zeros(1).I32(guildId).U8(listKind).U8(charges)
            .U8(online).Zeros(8).I64(killTime).Zeros(8);
        return b.Str();
    }
};

// 0x1A30: result, list kind, count (as announced), three spare bytes, up to 50 entries, padded.
inline std::vector<uint8_t> KillListNotice(uint8_t result, uint8_t kind, int32_t count,
                                           const std::vector<KillEntryBytes>& entries) {
    LeBytes b;
    b.U8(result).U8(kind).I32(count).Zeros(3);
    for (const KillEntryBytes& e : entries) b.Bytes(e.Bytes());
    b.At(3909);
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The honor reward pages. 0x1468 (2112 bytes): result, the item count, the owner's id, the money,
// 30 item records (none here), then 265 bytes the pages do not read.
inline std::vector<uint8_t> HonorRewardListAnswer(uint8_t result, uint32_t owner, int64_t money) {
    return BytesOf(LeBytes(2112).At(0).U8(result).I32(0).U32(owner).I64(money));
}
// 0x1469 (3673 bytes): result, the item count, the money to take, 60 item records (none here).
inline std::vector<uint8_t> HonorDecideListAnswer(uint8_t result, int64_t money) {
    return BytesOf(LeBytes(3673).At(0).U8(result).I32(0).I64(money));
}
// 0x146A (9 bytes): result and the money taken.
inline std::vector<uint8_t> HonorMoneyTakenAnswer(uint8_t result, int64_t amount) {
    return BytesOf(LeBytes(9).At(0).U8(result).I64(amount));
}
// 0x1466 (21 bytes): result, the page's 10 bytes, the item's new type and id, its inventory and slot.
inline std::vector<uint8_t> HonorItemDecideAnswer(uint8_t result) { return BytesOf(LeBytes(21).At(0).U8(result)); }

// The 14-byte honor record of 0x1464.
inline std::vector<uint8_t> HonorRecord(int16_t kills, int16_t deaths, int16_t gameTime, int64_t cron) {
    const std::string s = LeBytes().I16(kills).I16(deaths).I16(gameTime).I64(cron).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace kit
