#pragma once
// Hand-written mercenary bodies, field by field from their byte tables: the five records
// (mercenary 148, commission 140, mercenary rank 149, commission row 113, progress row 78, and the
// 48-byte kill rank row) and the answers 0x1A31 (7452), 0x1A32 (1484), 0x1A3A (1565), 0x1A3D (344),
// 0x1A37 (143), 0x1A39 (144) and 0x1462 (4805).
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

inline std::vector<uint8_t> AsVector(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct MercenaryBytes {
    uint32_t typeWord = 0x30100, id = 0;
    std::string name, guild, message;
    int32_t number = 0, guildId = 0;
    std::string Bytes() const {
        return LeBytes().U32(typeWord).U32(id).Text(name, 21).I32(number).I32(guildId).Text(guild, 18)
            .Text(message, 93).Str();
    }
};

struct CommissionBytes {
    int32_t number = -1;
    uint32_t requesterType = 0, requesterId = 0, mercenaryType = 0, mercenaryId = 0, targetType = 0, targetId = 0;
    std::string requester, mercenary, target, guild;
    int32_t guildId = 0;
    int64_t reward = 0;
    int32_t state = 0;
    uint8_t count = 0;
    std::string Bytes() const {
        return LeBytes().I32(number).U32(requesterType).U32(requesterId).Text(requester, 21).U32(mercenaryType)
            .U32(mercenaryId).Text(mercenary, 21).U32(targetType).U32(targetId).Text(target, 21).I32(guildId)
            .Text(guild, 18).I64(reward).I32(state).U8(count).Zeros(14).Str();
    }
};

struct MercenaryRankBytes {
    uint8_t rank = 0;
    std::string name, guild;
    int32_t guildId = 0;
    int64_t points = 0;
    std::string Bytes() const {
        return LeBytes().U8(rank).Zeros(8).Text(name, 25).I32(guildId).Text(guild, 103).I64(points).Str();
    }
};

struct KillRankBytes {
    uint8_t rank = 0;
    std::string name, guild;
    int32_t guildId = 0, value = 0;
    std::string Bytes() const { return LeBytes().U8(rank).Text(name, 21).I32(guildId).Text(guild, 18).I32(value).Str(); }
};

struct CommissionRowBytes {
    int32_t number = 0, guildId = 0, state = 0;
    std::string first, second, guild;
    std::string Bytes() const {
        return LeBytes().I32(number).Zeros(8).Text(first, 21).Zeros(8).Text(second, 21).I32(guildId).Text(guild, 18)
            .Zeros(8).I32(state).Zeros(17).Str();
    }
};

struct ProgressRowBytes {
    int32_t number = 0, used = 1, guildId = 0, state = 0;
    uint32_t playerId = 0;
    std::string name, guild;
    uint8_t recalls = 0, online = 0;
    std::string Bytes() const {
        return LeBytes().I32(number).Zeros(4).I32(used).Zeros(4).U32(playerId).Text(name, 21).I32(guildId)
            .Text(guild, 18).Zeros(8).U8(recalls).I32(state).Zeros(1).U8(online).Str();
    }
};

template <class Row>
std::string Rows(const std::vector<Row>& rows) {
    std::string out;
    for (const Row& r : rows) out += r.Bytes();
    return out;
}

// 0x1A31: result, count, fifty 149-byte rows.
inline std::vector<uint8_t> MercenaryRankingAnswer(uint8_t result, uint8_t count, const std::vector<MercenaryRankBytes>& rows) {
    LeBytes b;
    b.U8(result).U8(count).Bytes(Rows(rows)).At(7452);
    return AsVector(b.Str());
}

// 0x1A32: result, page, row count, total, ten 148-byte rows.
inline std::vector<uint8_t> MercenaryListAnswer(uint8_t result, uint8_t page, uint8_t count, uint8_t total,
                                                const std::vector<MercenaryBytes>& rows) {
    LeBytes b;
    b.U8(result).U8(page).U8(count).U8(total).Bytes(Rows(rows)).At(1484);
    return AsVector(b.Str());
}

// 0x1A3A: result, i32 count, twenty 78-byte rows.
inline std::vector<uint8_t> ProgressListAnswer(uint8_t result, int32_t count, const std::vector<ProgressRowBytes>& rows) {
    LeBytes b;
    b.U8(result).I32(count).Bytes(Rows(rows)).At(1565);
    return AsVector(b.Str());
}

// 0x1A3D: result, i32 count, three 113-byte rows.
inline std::vector<uint8_t> CommissionListAnswer(uint8_t result, int32_t count, const std::vector<CommissionRowBytes>& rows) {
    LeBytes b;
    b.U8(result).I32(count).Bytes(Rows(rows)).At(344);
    return AsVector(b.Str());
}

// 0x1A37: the commission, u16, u8.
inline std::vector<uint8_t> RevengeOffer(const CommissionBytes& c, uint16_t echo16, uint8_t echo8) {
    return AsVector(LeBytes().Bytes(c.Bytes()).U16(echo16).U8(echo8).Str());
}

// 0x1A39: result, the commission (its decision code at body offset 122), three bytes.
inline std::vector<uint8_t> DealNotice(uint8_t result, const CommissionBytes& c) {
    return AsVector(LeBytes().U8(result).Bytes(c.Bytes()).Zeros(3).Str());
}

// 0x1462: result, i32 total, a hundred 48-byte rows.
inline std::vector<uint8_t> KillRankingAnswer(uint8_t result, int32_t total, const std::vector<KillRankBytes>& rows) {
    LeBytes b;
    b.U8(result).I32(total).Bytes(Rows(rows)).At(4805);
    return AsVector(b.Str());
}

}  // namespace kit
