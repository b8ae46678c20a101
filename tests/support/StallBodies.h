#pragma once
// Bodies of the street stall, stall purchase, trade search and consignment messages (group 0x1D),
// laid out by hand from the message tables' offsets, for the unit tests and the server double.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// One goods offer of the open-stall request 0x1D05 (15 bytes).
struct StallOfferBytes {
    uint32_t itemId = 0;
    uint8_t inventory = 0, slot = 0, stallSlot = 0;
    int64_t price = 0;
};

// 0x1D05 request, 417 bytes: +0 char[101] title, +101 u8 count, +102 21 offers of 15 bytes
// (u32 item id, u8 inventory, u8 slot, u8 stall slot, u32 price low, i32 price high).
inline std::vector<uint8_t> StallOpenRequestBytes(const std::string& title, const std::vector<StallOfferBytes>& offers) {
    LeBytes b(417);
    b.At(0).Text(title, 101);
    b.At(101).U8(uint8_t(offers.size()));
    for (size_t i = 0; i < offers.size(); ++i) {
        const StallOfferBytes& o = offers[i];
        b.At(102 + 15 * i).U32(o.itemId).U8(o.inventory).U8(o.slot).U8(o.stallSlot);
        b.U32(uint32_t(uint64_t(o.price))).I32(int32_t(uint64_t(o.price) >> 32));
    }
    return ToVector(b.Str());
}

// 0x1D09 request, 13 bytes: u32 stall owner id, u8 stall slot, u32 item type, u32 item id.
inline std::vector<uint8_t> StallBuyRequestBytes(uint32_t owner, uint8_t stallSlot, uint32_t type, uint32_t id) {
    return ToVector(LeBytes().U32(owner).U8(stallSlot).U32(type).U32(id).Str());
}

// 0x1D09 answer, 71 bytes: u8 result, the bought item's record (+1), u8 stall slot (+62), money low
// (+63) and high (+67).
inline std::vector<uint8_t> StallBuyAnswerBytes(uint8_t result, const QrItemBytes& item, uint8_t stallSlot, int64_t money) {
    LeBytes b(71);
    b.At(0).U8(result).At(1).Bytes(item.Bytes()).At(62).U8(stallSlot);
    b.At(63).U32(uint32_t(uint64_t(money))).At(67).I32(int32_t(uint64_t(money) >> 32));
    return ToVector(b.Str());
}

// 0x1D0A notice, 15 bytes: u8 stall slot, money low (+1) and high (+5), 2 bytes (+9), i32 (+11).
inline std::vector<uint8_t> StallSoldBytes(uint8_t stallSlot, int64_t money) {
    LeBytes b(15);
    b.At(0).U8(stallSlot).At(1).U32(uint32_t(uint64_t(money))).At(5).I32(int32_t(uint64_t(money) >> 32));
    b.At(9).U16(0x0102).At(11).I32(-7);
    return ToVector(b.Str());
}

// One goods record of 0x1D0C (70 bytes): the item record, u8 stall slot (+61), price low (+62)
// and high (+66).
struct StallGoodsBytes {
    QrItemBytes item;
    uint8_t stallSlot = 0;
    int64_t price = 0;
};

// 0x1D0C answer, 1472 bytes: u8 result, u8 count, 21 goods records of 70 bytes from +2.
inline std::vector<uint8_t> StallViewAnswerBytes(uint8_t result, uint8_t count, const std::vector<StallGoodsBytes>& goods) {
    LeBytes b(1472);
    b.At(0).U8(result).U8(count);
    for (size_t i = 0; i < goods.size() && i < 21; ++i) {
        const size_t at = 2 + 70 * i;
        b.At(at).Bytes(goods[i].item.Bytes()).At(at + 61).U8(goods[i].stallSlot);
        b.At(at + 62).U32(uint32_t(uint64_t(goods[i].price))).At(at + 66).I32(int32_t(uint64_t(goods[i].price) >> 32));
    }
    return ToVector(b.Str());
}

// 0x1D0D request, 51 bytes: char[28] search text, u8 search kind (0), 22 zero bytes.
inline std::vector<uint8_t> TradeSearchRequestBytes(const std::string& text) {
    LeBytes b(51);
    b.At(0).Text(text, 28);
    return ToVector(b.Str());
}

// One offer of 0x1D0D's answer (94 bytes): char[21] seller, the item record (+21), price low (+82)
// and high (+86), u32 room id (+90).
struct TradeOfferBytes {
    std::string seller;
    QrItemBytes item;
    int64_t price = 0;
    uint32_t room = 0;
};

// 0x1D0D answer, 1882 bytes: u8 result, u8 count, 20 offers of 94 bytes from +2.
inline std::vector<uint8_t> TradeSearchAnswerBytes(uint8_t result, uint8_t count, const std::vector<TradeOfferBytes>& offers) {
    LeBytes b(1882);
    b.At(0).U8(result).U8(count);
    for (size_t i = 0; i < offers.size() && i < 20; ++i) {
        const size_t at = 2 + 94 * i;
        b.At(at).Text(offers[i].seller, 21);
        b.At(at + 21).Bytes(offers[i].item.Bytes());
        b.At(at + 82).U32(uint32_t(uint64_t(offers[i].price))).At(at + 86).I32(int32_t(uint64_t(offers[i].price) >> 32));
        b.At(at + 90).U32(offers[i].room);
    }
    return ToVector(b.Str());
}

// 0x1D06 notice, 105 bytes: u32 player id, char[101] title (the whole field as given, so a test
// can fill it to the end without a terminator).
inline std::vector<uint8_t> StallTitleBytes(uint32_t player, const std::string& field) {
    LeBytes b(105);
    b.At(0).U32(player).At(4).Text(field, 101);
    return ToVector(b.Str());
}

// 0x1D1F notice, 16 bytes: u32 item type, u32 item id, i32, i32.
inline std::vector<uint8_t> ConsignSoldBytes(uint32_t type, uint32_t id) {
    return ToVector(LeBytes().U32(type).U32(id).I32(3).I32(0).Str());
}

}  // namespace kit
