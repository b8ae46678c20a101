#pragma once
// Bodies of the player trade messages (group 0x19), laid out by hand from the message table's
// offsets, for the unit tests and the demo server.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cstdint>
#include <vector>

namespace kit {

// 0x1901 both ways, 8 bytes: u32 inviting player id, u32 invited player id.
inline std::vector<uint8_t> TradeInviteBytes(uint32_t inviter, uint32_t invited) {
    return BytesOf(LeBytes().U32(inviter).U32(invited));
}

// 0x1902 request, 9 bytes: u8 answer (non-zero accepts), u32 inviter, u32 invited.
inline std::vector<uint8_t> TradeReplyRequestBytes(bool accept, uint32_t inviter, uint32_t invited) {
    return BytesOf(LeBytes().U8(accept ? 1 : 0).U32(inviter).U32(invited));
}

// 0x1902 answer, 10 bytes: u8 result, u8 accepted, u32 first player id, u32 second player id.
inline std::vector<uint8_t> TradeReplyBytes(uint8_t result, bool accepted, uint32_t first, uint32_t second) {
    return BytesOf(LeBytes().U8(result).U8(accepted ? 1 : 0).U32(first).U32(second));
}

// 0x1903 request, 10 bytes: u32 item type, u32 item id, u8 inventory, u8 slot.
inline std::vector<uint8_t> TradeAddItemRequestBytes(uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot) {
    return BytesOf(LeBytes().U32(type).U32(id).U8(inventory).U8(slot));
}

// 0x1903 answer, 67 bytes: u8 result, u32 player id of the offering side, u8 trade slot, the item record.
inline std::vector<uint8_t> TradeAddItemBytes(uint8_t result, uint32_t player, uint8_t tradeSlot, const QrItemBytes& item) {
    return BytesOf(LeBytes(67).At(0).U8(result).U32(player).U8(tradeSlot).Bytes(item.Bytes()));
}

// 0x1904 request, 8 bytes: the amount (low word, signed high word).
inline std::vector<uint8_t> TradeMoneyRequestBytes(int64_t amount) { return BytesOf(LeBytes().I64(amount)); }

// 0x1904 answer, 13 bytes: u8 result, u32 player id, the amount (low word, signed high word).
inline std::vector<uint8_t> TradeMoneyBytes(uint8_t result, uint32_t player, int64_t amount) {
    return BytesOf(LeBytes().U8(result).U32(player).I64(amount));
}

// 0x1905 answer, 6 bytes: u8 result, i32 player id, u8 trade slot.
inline std::vector<uint8_t> TradeTakeBackBytes(uint8_t result, uint32_t player, uint8_t tradeSlot) {
    return BytesOf(LeBytes().U8(result).U32(player).U8(tradeSlot));
}

// 0x1906 answer, 5 bytes: u8 reason, 4 bytes not read.
inline std::vector<uint8_t> TradeCancelBytes(uint8_t reason) { return BytesOf(LeBytes(5).At(0).U8(reason)); }

// 0x1907 answer, 5 bytes: u8, u32 player id of the side that confirmed.
inline std::vector<uint8_t> TradeConfirmBytes(uint32_t player) { return BytesOf(LeBytes().U8(0).U32(player)); }

// 0x1908 notice, 1842 bytes: the new money (low word, signed high word), i32 item count, 30 item
// records (the first count used).
inline std::vector<uint8_t> TradeCompleteBytes(int64_t money, const std::vector<QrItemBytes>& received) {
    LeBytes b(1842);
    b.At(0).I64(money).I32(int32_t(received.size()));
    for (size_t i = 0; i < received.size() && i < 30; ++i) b.At(12 + 61 * i).Bytes(received[i].Bytes());
    return BytesOf(b);
}

}  // namespace kit
