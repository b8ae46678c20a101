#pragma once
// Bodies of the travel messages, laid out from their byte tables: the world map's memos (group 0x1E),
// the warp request and its answer (0x8002), the item use request a scroll sends (0x1414). One builder
// a message; the demo world answers with them and the tests send and read them.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// A map memo record (39 bytes): u16 x, u16 y (0..512 from the map's origin), u32 map, char[31] text.
struct MapMemoBytes {
    uint16_t x = 0, y = 0;
    uint32_t map = 0;
    std::string text;
    std::string Bytes() const { return LeBytes(39).At(0).U16(x).U16(y).U32(map).Text(text, 31).Str(); }
};

// 0x1E01 / 0x1E04 request: the record; 0x1E02 request (8 bytes): x, y, map.
inline std::vector<uint8_t> MemoRequestBody(const MapMemoBytes& memo) { return BytesOf(LeBytes().Bytes(memo.Bytes())); }
inline std::vector<uint8_t> MemoDeleteBody(uint16_t x, uint16_t y, uint32_t map) {
    return BytesOf(LeBytes().U16(x).U16(y).U32(map));
}

// 0x1E03 answer (587 bytes): result, count, fifteen memo records.
inline std::vector<uint8_t> MemoListBody(uint8_t result, const std::vector<MapMemoBytes>& memos) {
    LeBytes b(587);
    b.At(0).U8(result).U8(uint8_t(memos.size()));
    for (size_t i = 0; i < memos.size() && i < 15; ++i) b.At(2 + 39 * i).Bytes(memos[i].Bytes());
    return BytesOf(b);
}

// 0x8002 request (21 bytes): position, u8 warp kind, i32 value A (a portal's unique value for a
// teleport), i32 value B.
inline std::vector<uint8_t> WarpRequestBody(float x, float y, float z, uint8_t kind, int32_t valueA, int32_t valueB = 0) {
    return BytesOf(LeBytes().F32(x).F32(y).F32(z).U8(kind).I32(valueA).I32(valueB));
}
// 0x8002 answer (14 bytes): code (0: taken as it is; any other moves the player to the position and
// shows the code's text), a byte not read, the position.
inline std::vector<uint8_t> WarpAnswer(uint8_t code, float x, float y, float z) {
    return BytesOf(LeBytes().U8(code).U8(0).F32(x).F32(y).F32(z));
}

// 0x1E0D notice (20 bytes): an entity (type, id) moved to a position by the server.
inline std::vector<uint8_t> EntityTeleportBody(uint32_t type, uint32_t id, float x, float y, float z) {
    return BytesOf(LeBytes().U32(type).U32(id).F32(x).F32(y).F32(z));
}

// 0x1414 request (18 bytes): the item (type, id, inventory, slot), the target's type and id.
inline std::vector<uint8_t> ScrollUseBody(uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot, uint32_t targetType,
                                          uint32_t targetId) {
    return BytesOf(LeBytes().U32(type).U32(id).U8(inventory).U8(slot).U32(targetType).U32(targetId));
}

}  // namespace kit
