#pragma once
// Bodies of the instance-dungeon messages (group 0x25), laid out from their byte tables. One builder
// a message; the demo world answers with them and the tests send and read them.
#include "support/LeBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// 0x2501 answer (27 bytes): result, a byte, u32 dungeon type, 21 bytes not read.
inline std::vector<uint8_t> IndunEnterPartyAnswer(uint8_t result, uint32_t dungeonType) {
    return BytesOf(LeBytes(27).At(0).U8(result).U8(0).U32(dungeonType));
}
// 0x2503 / 0x2504 (11 bytes): u32 result, entry mode, dungeon type, dungeon kind, u32 dungeon key.
inline std::vector<uint8_t> IndunInfoBody(uint32_t result, uint8_t entryMode, uint8_t dungeonType, uint8_t kind,
                                          uint32_t key) {
    return BytesOf(LeBytes().U32(result).U8(entryMode).U8(dungeonType).U8(kind).U32(key));
}
// 0x2505 request (5 bytes): key, entry mode; answer (5 bytes): result, u32 map id.
inline std::vector<uint8_t> IndunEnterRequest(uint32_t key, uint8_t entryMode) {
    return BytesOf(LeBytes().U32(key).U8(entryMode));
}
inline std::vector<uint8_t> IndunEnterAnswer(uint8_t result, uint32_t mapId) {
    return BytesOf(LeBytes().U8(result).U32(mapId));
}
// 0x2506 request (9 bytes): entry mode, key, map id; answer (14 bytes): result, dungeon kind, the
// place the player arrives at.
inline std::vector<uint8_t> IndunStageRequest(uint8_t entryMode, uint32_t key, uint32_t mapId) {
    return BytesOf(LeBytes().U8(entryMode).U32(key).U32(mapId));
}
inline std::vector<uint8_t> IndunStageAnswer(uint8_t result, uint8_t kind, float x, float y, float z) {
    return BytesOf(LeBytes().U8(result).U8(kind).F32(x).F32(y).F32(z));
}
// 0x2513 request (8 bytes): key, map id: the dungeon map is loaded.
inline std::vector<uint8_t> IndunMapLoadedRequest(uint32_t key, uint32_t mapId) {
    return BytesOf(LeBytes().U32(key).U32(mapId));
}
// 0x2513 and 0x2508 answers (4 bytes, not read).
inline std::vector<uint8_t> IndunAck() { return std::vector<uint8_t>(4, 0); }
// 0x2507 request (4 bytes): the exit portal's value; answer (12 bytes): the place back in the world.
inline std::vector<uint8_t> IndunLeaveRequest(int32_t portal) { return BytesOf(LeBytes().I32(portal)); }
inline std::vector<uint8_t> IndunPlaceBody(float x, float y, float z) { return BytesOf(LeBytes().F32(x).F32(y).F32(z)); }
// 0x250B request (4 bytes): key; answer (24 bytes): mission kind, element A, element B, stage number,
// the mission's count, the stage value.
inline std::vector<uint8_t> IndunKeyBody(uint32_t key) { return BytesOf(LeBytes().U32(key)); }
inline std::vector<uint8_t> IndunStageInfoBody(int32_t mission, int32_t elementA, int32_t elementB, int32_t stage,
                                               int32_t count, int32_t value) {
    return BytesOf(LeBytes().I32(mission).I32(elementA).I32(elementB).I32(stage).I32(count).I32(value));
}
// 0x250C (4 bytes): the mission's count reached.
inline std::vector<uint8_t> IndunStageCountBody(uint32_t count) { return BytesOf(LeBytes().U32(count)); }
// 0x250D (12 bytes): event type, its start (server seconds), its length in seconds.
inline std::vector<uint8_t> IndunStageEventBody(uint32_t type, uint32_t start, uint32_t seconds) {
    return BytesOf(LeBytes().U32(type).U32(start).U32(seconds));
}
// 0x250E (81 bytes): the stage reward window's score at 8 and rate (f32) at 12.
inline std::vector<uint8_t> IndunStageRewardBody(int32_t score, float rate) {
    return BytesOf(LeBytes(81).At(8).I32(score).F32(rate));
}
// 0x2529 (25 bytes): the name of who cleared the stage, the clear value.
inline std::vector<uint8_t> IndunClearedBody(const std::string& name, int32_t value) {
    return BytesOf(LeBytes().Text(name, 21).I32(value));
}
// 0x2520 (28 bytes): kind, three reel records of 9 bytes (i32 symbol, u8 count, i16 bonus, i16 extra).
inline std::vector<uint8_t> IndunDiceBody(uint8_t kind, const std::array<int32_t, 3>& symbols) {
    LeBytes b;
    b.U8(kind);
    for (int32_t symbol : symbols) b.I32(symbol).U8(1).U16(0).U16(0);
    return BytesOf(b);
}
// One reel record of the dice notice in full.
struct DiceReelBytes {
    int32_t value = 0;
    uint8_t count = 0;
    int16_t bonus = 0, extra = 0;
};
inline std::vector<uint8_t> IndunDiceReelsBody(uint8_t kind, const std::array<DiceReelBytes, 3>& reels) {
    LeBytes b;
    b.U8(kind);
    for (const DiceReelBytes& r : reels) b.I32(r.value).U8(r.count).U16(uint16_t(r.bonus)).U16(uint16_t(r.extra));
    return BytesOf(b);
}
// 0x2522 (8 bytes): the closed dungeon's key, 4 bytes.
inline std::vector<uint8_t> IndunClosedBody(uint32_t key) { return BytesOf(LeBytes().U32(key).U32(0)); }

// 0x251A answer (1,108 bytes): result, 23 bytes, i32 count at 24, 11-byte entries from 28 (u8 first,
// u8 state, u8 dungeon type, u32 room id, u32 end time).
struct IndunRoomBytes {
    uint8_t first = 0, state = 0, dungeonType = 0;
    uint32_t roomId = 0, endTime = 0;
};
inline std::vector<uint8_t> IndunListBody(uint8_t result, const std::vector<IndunRoomBytes>& rooms) {
    LeBytes b(1108);
    b.At(0).U8(result).At(24).I32(int32_t(rooms.size()));
    for (size_t i = 0; i < rooms.size() && i < 98; ++i)
        b.At(28 + 11 * i).U8(rooms[i].first).U8(rooms[i].state).U8(rooms[i].dungeonType).U32(rooms[i].roomId)
            .U32(rooms[i].endTime);
    return BytesOf(b);
}
// 0x251B answer (1,984 bytes): result, 3 bytes, six 33-byte members from 4 (char[21] name, four u8
// values, u32 kind word, u32 id).
struct IndunMemberBytes {
    std::string name;
    uint8_t values[4] = {};
    uint32_t kindWord = 0, id = 0;
};
inline std::vector<uint8_t> IndunMemberListBody(uint8_t result, const std::vector<IndunMemberBytes>& members) {
    LeBytes b(1984);
    b.At(0).U8(result);
    for (size_t i = 0; i < members.size() && i < 6; ++i) {
        const IndunMemberBytes& m = members[i];
        b.At(4 + 33 * i).Text(m.name, 21).U8(m.values[0]).U8(m.values[1]).U8(m.values[2]).U8(m.values[3]).U32(m.kindWord)
            .U32(m.id);
    }
    return BytesOf(b);
}

}  // namespace kit
