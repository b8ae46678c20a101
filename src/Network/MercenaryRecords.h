#pragma once
// The fixed records of the mercenary windows, read and written field by field, little-endian.
// Texts are zero-terminated within their field; a field the server filled to the end is cut at its
// width.
#include <cstdint>
#include <string>

namespace merc {

uint32_t GetU32(const uint8_t* p);
uint64_t GetU64(const uint8_t* p);
void PutU32(uint8_t* p, uint32_t v);
void PutU64(uint8_t* p, uint64_t v);
std::string GetText(const uint8_t* p, int width);
// At most width - 1 characters and a zero; the rest of the field is zeroed.
void PutText(uint8_t* p, int width, const std::string& text);

}  // namespace merc

// A registered mercenary: the rows of 0x1A32 and the body of the register request.
struct MercenaryRecord {
    static constexpr int kSize = 148;
    int32_t typeWord = 0, id = 0;  // id non-zero: a used row
    std::string name;              // 21 at 8
    int32_t number = 0;            // at 29
    int32_t guildId = 0;           // at 33
    std::string guildName;         // 18 at 37
    std::string message;           // 93 at 55

    bool Used() const { return id != 0; }
    static MercenaryRecord Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// A commission as requester, mercenary and target see it: the core of 0x1A36-0x1A39 and 0x1A41.
struct MercenaryCommission {
    static constexpr int kSize = 140;
    enum State : int32_t { kNew = 0, kWithdrawn = 1, kRefused = 4, kAccepted = 5 };
    int32_t number = -1;
    int32_t requesterType = 0, requesterId = 0;
    std::string requesterName;  // 21 at 12
    int32_t mercenaryType = 0, mercenaryId = 0;
    std::string mercenaryName;  // 21 at 41
    int32_t targetType = 0, targetId = 0;
    std::string targetName;     // 21 at 70
    int32_t guildId = 0;        // at 91
    std::string guildName;      // 18 at 95
    int64_t reward = 0;         // at 113
    int32_t state = 0;          // at 121
    uint8_t count = 0;          // at 125; 14 zero bytes follow

    static MercenaryCommission Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// One row of the mercenary ranking (0x1A31).
struct MercenaryRankEntry {
    static constexpr int kSize = 149;
    uint8_t rank = 0;       // 0: an empty row
    std::string name;       // within 9..33
    int32_t guildId = 0;    // at 34
    std::string guildName;  // within 38..140
    int64_t points = 0;     // at 141

    static MercenaryRankEntry Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// The kill ranking (0x1462) holds its hundred rows at once.
constexpr int kKillRankingRows = 100;
// One row of the kill ranking.
struct KillRankEntry {
    static constexpr int kSize = 48;
    uint8_t rank = 0;       // 0: an empty row
    std::string name;       // 21 at 1
    int32_t guildId = 0;    // at 22
    std::string guildName;  // 18 at 26
    int32_t value = 0;      // at 44

    static KillRankEntry Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// A contract the local player holds as a mercenary (0x1A3D).
struct CommissionRow {
    static constexpr int kSize = 113;
    int32_t number = 0;      // 0: an empty row
    std::string firstName;   // 21 at 12
    std::string secondName;  // 21 at 41
    int32_t guildId = 0;     // at 62
    std::string guildName;   // 18 at 66
    int32_t state = 0;       // at 92

    bool Used() const { return number != 0; }
    static CommissionRow Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// A contract the local player commissioned (0x1A3A).
struct ProgressRow {
    static constexpr int kSize = 78;
    int32_t number = 0;
    int32_t used = 0;          // at 8: non-zero a used row
    uint32_t playerId = 0;     // at 16: the tracked player
    std::string playerName;    // 21 at 20
    int32_t guildId = 0;       // at 41
    std::string guildName;     // 18 at 45
    uint8_t recallCount = 0;   // at 71
    int32_t state = 0;         // at 72
    uint8_t online = 0;        // at 77

    bool Used() const { return used != 0; }
    static ProgressRow Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};
