#pragma once
// Card-game message bodies written from the message tables, field by field (not from the readers):
// the hall's open answer, the room list, the 216-byte room state and the enter-room answer, the
// seat, turn, bet, result and four-card notices.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

struct CardSeatBytes {
    uint32_t id = 0, number = 0;
    uint8_t state = 1;
    int64_t money = 0;
    std::string name;
};

struct CardRoomBytes {
    int16_t number = 0;
    uint8_t locked = 0, players = 0, seats = 5;
    std::string title;
    uint8_t stake = 0;
};

struct CardResultBytes {
    uint32_t id = 0, number = 0;
    uint8_t cards[8] = {};  // (suit, rank) pairs
    int64_t newMoney = 0;
    uint32_t winner = 0, carryOver = 0;
};

inline std::vector<uint8_t> CardVector(const LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

// 0x0328 (13): u8 code, u64 money, u32 game number.
inline std::vector<uint8_t> CardOpenAnswer(uint8_t code, int64_t money, uint32_t number) {
    return CardVector(LeBytes().U8(code).I64(money).U32(number));
}

// 0x032B (517): u8 result, u8 page, u8 pages, u8 count, nine 57-byte rooms.
inline std::vector<uint8_t> CardRoomListAnswer(uint8_t page, uint8_t pages, uint8_t count,
                                               const std::vector<CardRoomBytes>& rooms, uint8_t result = 0) {
    LeBytes b;
    b.U8(result).U8(page).U8(pages).U8(count);
    for (size_t i = 0; i < 9; ++i) {
        const CardRoomBytes r = i < rooms.size() ? rooms[i] : CardRoomBytes{};
        b.At(4 + 57 * i).I16(r.number).U8(r.locked).U8(r.players).U8(r.seats).Text(r.title, 51).U8(r.stake);
    }
    return CardVector(b);
}

// The 216-byte room state: u8 count, owner pair at 1, lead pair at 9, i64 stake at 17, u8 cards dealt
// at 25, five 38-byte seats from 26 (u32 id, u32 number, u8 state, i64 money, char[21] name).
inline LeBytes CardRoomStateBytes(uint32_t ownerId, uint32_t ownerNumber, uint32_t leadId, uint32_t leadNumber,
                             int64_t stake, uint8_t dealt, const std::vector<CardSeatBytes>& seats, uint8_t count = 5) {
    LeBytes b;
    b.U8(count).U32(ownerId).U32(ownerNumber).U32(leadId).U32(leadNumber).I64(stake).U8(dealt);
    for (size_t s = 0; s < 5; ++s) {
        const CardSeatBytes e = s < seats.size() ? seats[s] : CardSeatBytes{};
        b.At(26 + 38 * s).U32(e.id).U32(e.number).U8(e.id ? e.state : 0).I64(e.money).Text(e.name, 21);
    }
    return b;
}

// 0x032E (268): u8 result, char[51] title, the room state.
inline std::vector<uint8_t> CardEnterRoomAnswer(const std::string& title, const LeBytes& state, uint8_t result = 0) {
    return CardVector(LeBytes().U8(result).Text(title, 51).Bytes(state.Str()));
}

// 0x0330 (38): u32 id, u32 number, i64 money, char[21] name, u8 seat.
inline std::vector<uint8_t> CardSeatJoin(const CardSeatBytes& seat, uint8_t index) {
    return CardVector(LeBytes().U32(seat.id).U32(seat.number).I64(seat.money).Text(seat.name, 21).U8(index));
}

// 0x033B (17): u32 id, u32 number, u8 allowed actions, u64 amount.
inline std::vector<uint8_t> CardBettingBegin(uint32_t id, uint32_t number, uint8_t mask, int64_t amount) {
    return CardVector(LeBytes().U32(id).U32(number).U8(mask).I64(amount));
}

// 0x033D (41): u32 id, u32 number, u8 action, u64 table total, u64 seat money, u64 seat stake,
// u64 the action's amount.
inline std::vector<uint8_t> CardBetNotice(uint32_t id, uint32_t number, uint8_t bits, int64_t total, int64_t money,
                                          int64_t stake, int64_t amount) {
    return CardVector(LeBytes().U32(id).U32(number).U8(bits).I64(total).I64(money).I64(stake).I64(amount));
}

// 0x0341 (160): five 32-byte entries (u32 id, u32 number, four (suit, rank) pairs, i64 new money,
// u32 winner, u32 carry-over).
inline std::vector<uint8_t> CardResultBroadcast(const std::vector<CardResultBytes>& entries) {
    LeBytes b;
    for (size_t i = 0; i < 5; ++i) {
        const CardResultBytes e = i < entries.size() ? entries[i] : CardResultBytes{};
        b.At(32 * i).U32(e.id).U32(e.number);
        for (uint8_t c : e.cards) b.U8(c);
        b.I64(e.newMoney).U32(e.winner).U32(e.carryOver);
    }
    return CardVector(b);
}

// 0x0348 (8): four (suit, rank) pairs.
inline std::vector<uint8_t> CardFourCards(const std::vector<uint8_t>& pairs) {
    LeBytes b;
    for (size_t i = 0; i < 8; ++i) b.U8(i < pairs.size() ? pairs[i] : 0);
    return CardVector(b);
}

// 0x0329, 0x032A, 0x034D (1): u8 result.
inline std::vector<uint8_t> CardResultAnswer(uint8_t result) { return {result}; }

// 0x0331 (4): u32 result.
inline std::vector<uint8_t> CardRoomExitAnswer(uint32_t result) { return CardVector(LeBytes().U32(result)); }

// 0x034B (9): u8 result, u64 money.
inline std::vector<uint8_t> CardMoneyAnswer(uint8_t result, int64_t money) { return CardVector(LeBytes().U8(result).I64(money)); }

// 0x032C (217): u8 result, then the room state (its count byte the seat count).
inline std::vector<uint8_t> CardRoomInfoAnswer(uint8_t result, const LeBytes& state) {
    return CardVector(LeBytes().U8(result).Bytes(state.Str()));
}

// 0x0334 (40): five character ids, then their five game numbers, in order of play.
inline std::vector<uint8_t> CardReadyBroadcast(const std::vector<std::pair<uint32_t, uint32_t>>& keys) {
    LeBytes b;
    for (size_t i = 0; i < 5; ++i) b.At(4 * i).U32(i < keys.size() ? keys[i].first : 0);
    for (size_t i = 0; i < 5; ++i) b.At(20 + 4 * i).U32(i < keys.size() ? keys[i].second : 0);
    return CardVector(b);
}

// 0x0336 (8): the lead's u32 id, u32 number.
inline std::vector<uint8_t> CardStartNotice(uint32_t id, uint32_t number) { return CardVector(LeBytes().U32(id).U32(number)); }

// 0x0337 (3): u8 card index, the card (suit, rank).
inline std::vector<uint8_t> CardGiveCard(uint8_t index, uint8_t suit, uint8_t rank) { return {index, suit, rank}; }

}  // namespace kit
