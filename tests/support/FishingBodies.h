#pragma once
// Bodies of the fishing messages (0x030C to 0x0315), laid out from their byte tables: the requests a
// client sends and the answers a server sends. One builder a message.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cstdint>
#include <vector>

namespace kit {

// 0x030C, 0x030D, 0x0312 requests and their answers (1 byte each).
inline std::vector<uint8_t> FishingCodeAnswer(uint8_t code) { return {code}; }
// 0x030E request (26 bytes): the bait's and the rod's identity words, the bait's inventory and slot, the
// two gauge values.
inline std::vector<uint8_t> FishingCastBody(uint32_t baitType, uint32_t baitId, uint32_t rodType, uint32_t rodId,
                                            uint8_t inventory, uint8_t slot, uint32_t marker = 20, uint32_t track = 200) {
    return BytesOf(LeBytes().U32(baitType).U32(baitId).U32(rodType).U32(rodId).U8(inventory).U8(slot).U32(marker).U32(track));
}
// 0x030E answer (13 bytes): code, the line's start, the catch zone's offset, the play time in seconds.
inline std::vector<uint8_t> FishingCastAnswer(uint8_t code, int32_t line, int32_t zone, int32_t seconds) {
    return BytesOf(LeBytes().U8(code).I32(line).I32(zone).I32(seconds));
}
// 0x0310 request (4 bytes): the hook value.
inline std::vector<uint8_t> FishingHookBody(int32_t value) { return BytesOf(LeBytes().I32(value)); }
// 0x0310 and 0x0314 answers (62 bytes): code, the item record (empty: no item).
inline std::vector<uint8_t> FishingItemAnswer(uint8_t code, const QrItemBytes& item) {
    return BytesOf(LeBytes(62).At(0).U8(code).At(1).Bytes(item.Bytes()));
}
// 0x0314 request (10 bytes): the used item's identity words, inventory and slot.
inline std::vector<uint8_t> FishingRouletteBody(uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot) {
    return BytesOf(LeBytes().U32(type).U32(id).U8(inventory).U8(slot));
}
// 0x0315 notice (6 bytes): code, the bite flag, the play time.
inline std::vector<uint8_t> FishingBiteNotice(uint8_t code, uint8_t bite, int32_t seconds) {
    return BytesOf(LeBytes().U8(code).U8(bite).I32(seconds));
}

}  // namespace kit
