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
// 0x0106 notice (10 bytes): the pet item reference of the pet that died.
inline std::vector<uint8_t> PetDeadNotice(const PetItemRef& ref) { return PetRefBody(ref); }
// 0x0115 answer (20 bytes): code, the pet item's id at 1, its inventory and slot, its feed experience
// (low byte at 7, high byte at 8), its hunger at 9, its rebirth count at 11, the owner's money at 12.
inline std::vector<uint8_t> PetReviveAnswer(uint8_t code, uint32_t itemId, uint8_t inventory, uint8_t slot,
                                            uint16_t feedExp, uint16_t hunger, uint8_t rebirths, int64_t money) {
    return BytesOf(LeBytes(20).At(0).U8(code).U32(itemId).U8(inventory).U8(slot).U8(uint8_t(feedExp & 0xFF))
                       .U8(uint8_t(feedExp >> 8)).U16(hunger).U8(rebirths).I64(money));
}

// 0x011E answer (25 bytes): code, the revival scroll used (type, id, inventory, slot) at 1, the revived
// pet's item reference at 11, its feed experience (low byte at 21, high byte at 22), its hunger at 23.
inline std::vector<uint8_t> PetReviveByScrollAnswer(uint8_t code, const PetItemRef& scroll, const PetItemRef& pet,
                                                    uint16_t feedExp, uint16_t hunger) {
    return BytesOf(LeBytes(25).At(0).U8(code).Bytes(scroll.Bytes()).Bytes(pet.Bytes()).U8(uint8_t(feedExp & 0xFF))
                       .U8(uint8_t(feedExp >> 8)).U16(hunger));
}

}  // namespace kit
