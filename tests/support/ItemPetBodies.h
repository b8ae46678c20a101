#pragma once
// Bodies of the item-pet messages (group 0x01), laid out from their byte tables: the 10-byte pet item
// reference most requests carry, and the answers a server sends. One builder a message.
#include "support/LeBytes.h"

#include <cstdint>
#include <vector>

namespace kit {

// The pet item reference (10 bytes): the item's two identity words, its inventory and slot.
struct PetItemRef {
    uint32_t type = 0, id = 0;
    uint8_t inventory = 0, slot = 0;
    std::string Bytes() const { return LeBytes().U32(type).U32(id).U8(inventory).U8(slot).Str(); }
};
inline std::vector<uint8_t> PetRefBody(const PetItemRef& ref) { return BytesOf(LeBytes().Bytes(ref.Bytes())); }

// 0x0101 answer (38 bytes): code, level (shown + 1), life time at 6, feed experience at 10, action rest
// at 14, hunger time at 32, rebirth count at 37.
inline std::vector<uint8_t> PetInfoAnswer(uint8_t code, uint8_t level, int32_t lifeTime, int32_t feedExp, int32_t rest,
                                          int32_t hunger, uint8_t rebirths) {
    return BytesOf(LeBytes(38).At(0).U8(code).U8(level).At(6).I32(lifeTime).I32(feedExp).I32(rest).At(32).I32(hunger)
                       .At(37).U8(rebirths));
}
// 0x0102 answer (17 bytes): code, the reference at 1, a byte, the out flag at 12 (non-zero: out and
// following), 4 bytes.
inline std::vector<uint8_t> PetSummonAnswer(uint8_t code, const PetItemRef& ref, uint8_t out) {
    return BytesOf(LeBytes(17).At(0).U8(code).Bytes(ref.Bytes()).At(12).U8(out));
}
// 0x0103 answer (11 bytes): code, the reference.
inline std::vector<uint8_t> PetDismissAnswer(uint8_t code, const PetItemRef& ref) {
    return BytesOf(LeBytes(11).At(0).U8(code).Bytes(ref.Bytes()));
}
// 0x0104 answer (8 bytes): code, the eaten food's item id at 1, 2 bytes, the food's stack left at 7
// (0: the last piece was eaten).
inline std::vector<uint8_t> PetFoodAnswer(uint8_t code, uint32_t foodId, uint8_t stackLeft) {
    return BytesOf(LeBytes(8).At(0).U8(code).U32(foodId).At(7).U8(stackLeft));
}
// 0x0107 and 0x010A answers (1 byte): the code.
inline std::vector<uint8_t> PetCodeAnswer(uint8_t code) { return {code}; }
// 0x0108 answer (13 bytes): code, x, a word, z: where the pet carries its owner.
inline std::vector<uint8_t> PetMoveAnswer(uint8_t code, float x, float z) {
    return BytesOf(LeBytes().U8(code).F32(x).U32(0).F32(z));
}

}  // namespace kit
