#pragma once
// The area-occupation war's notices (group 0x22) that are bytes alone; the demo world sends them too:
// the war state, the applications, the area flags, the guilds' scores, the areas' owners and the war's
// end.
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// 0x2201: the war state (1, 2 before the fight, 3 running, 4 over) and the count kept with it.
inline std::vector<uint8_t> AreaWarStateNotice(uint8_t state, uint8_t count) { return {state, count}; }

// 0x2220 (40 bytes): a word, the entry count, the seconds left, then the entries of 10 bytes: a word
// (1 here), the guild's id and its score. At most three entries are written; count < 0 sends their
// number, any other count is sent as it stands (a larger one is what the windows must cut).
inline std::vector<uint8_t> AreaWarScoresNotice(int32_t remainSeconds, const std::vector<std::pair<uint32_t, uint32_t>>& scores,
                                                int32_t count = -1) {
    LeBytes b(40);
    b.At(0).I16(0).I32(count < 0 ? int32_t(scores.size()) : count).I32(remainSeconds);
    for (size_t k = 0; k < scores.size() && k < 3; ++k) b.At(10 + 10 * k).U16(1).U32(scores[k].first).U32(scores[k].second);
    return BytesOf(b);
}

// 0x2209 (5 bytes): the entry's code (0 entered, else an area-occupation result), the player's kill
// count in the war and 2 bytes.
inline std::vector<uint8_t> AreaWarEnterAnswer(uint8_t code, int16_t kills) {
    return BytesOf(LeBytes(5).At(0).U8(code).I16(kills));
}

// 0x220A (1 byte): the player leaves the war area for the portal it is bound to.
inline std::vector<uint8_t> AreaWarLeaveNotice() { return {0}; }

// 0x2223 (38 bytes): the result, the entry count and up to three points: point id, a value, the owner
// guild's id.
struct AreaWarOwner {
    uint32_t point = 0, value = 0, owner = 0;
};
inline std::vector<uint8_t> AreaWarOwnersAnswer(uint8_t result, const std::vector<AreaWarOwner>& owners) {
    LeBytes b(38);
    b.At(0).U8(result).U8(uint8_t(owners.size() < 3 ? owners.size() : 3));
    for (size_t k = 0; k < owners.size() && k < 3; ++k) b.At(2 + 12 * k).U32(owners[k].point).U32(owners[k].value).U32(owners[k].owner);
    return BytesOf(b);
}

// 0x220D (62 bytes): an item registered on a war object: the result (0 registered, else an
// area-occupation result) and the item's record, its stack what is left (0: used up).
inline std::vector<uint8_t> AreaWarRegisterAnswer(uint8_t result, const QrItemBytes& item) {
    return BytesOf(LeBytes(62).At(0).U8(result).Bytes(item.Bytes()));
}

// 0x222C (673 bytes): the war NPC's reward: the result (0 given, else an area-occupation result), the
// reward's item record (a refusal's is empty: inventory and slot 255), then ten records the client
// does not read.
inline std::vector<uint8_t> AreaWarRewardAnswer(uint8_t result, const QrItemBytes* item = nullptr) {
    QrItemBytes empty;
    empty.inventory = empty.slot = 255;
    empty.stack = 0;
    LeBytes b(673);
    b.At(0).U8(result).Bytes(item ? item->Bytes() : empty.Bytes());
    for (int k = 0; k < 10; ++k) b.Bytes(empty.Bytes());
    return BytesOf(b);
}

// 0x2202 (1 byte): the apply's result (0 applied; any other is shown as "The request was refused.").
inline std::vector<uint8_t> AreaWarApplyAnswer(uint8_t result) { return {result}; }

// 0x2203 (1 byte): the own application's result (0: the guild has applied).
inline std::vector<uint8_t> AreaWarOwnApplicationAnswer(uint8_t result) { return {result}; }

// One guild of the application list: its id, name, master, the "count/limit" column, a number, the
// allied guild's name and the bits of the areas it fights in.
struct AreaWarApplication {
    uint32_t guild = 0;
    std::string name, master, ally;
    int16_t count = 0, limit = 0, value = 0;
    uint8_t areas = 0;
};
// 0x2204 (4,268 bytes): the result, a byte, the page and the last page, a word, the entry count and
// up to 60 entries of 71 bytes.
inline std::vector<uint8_t> AreaWarApplicationsAnswer(uint8_t result, uint8_t page, uint8_t lastPage,
                                                      const std::vector<AreaWarApplication>& entries) {
    const size_t n = entries.size() < 60 ? entries.size() : 60;
    LeBytes b(4268);
    b.At(0).U8(result).U8(0).U8(page).U8(lastPage).U16(0).I16(int16_t(n));
    for (size_t k = 0; k < n; ++k) {
        const AreaWarApplication& e = entries[k];
        b.At(8 + 71 * k).U32(e.guild).Text(e.name, 18).Text(e.master, 21).I16(e.limit).I16(e.value).Text(e.ally, 18)
            .U8(e.areas).I16(e.count);
    }
    return BytesOf(b);
}

// 0x2219 (2 bytes): the own guild's area flags (bit 0 area 1, bit 1 area 2, bit 2 area 3) and a byte.
inline std::vector<uint8_t> AreaWarFlagsNotice(uint8_t areas) { return {areas, 0}; }

// 0x2222 (12 bytes): a point's new owner: the point's id, a value, the owner guild's id.
inline std::vector<uint8_t> AreaWarOwnerNotice(const AreaWarOwner& owner) {
    return BytesOf(LeBytes(12).At(0).U32(owner.point).U32(owner.value).U32(owner.owner));
}

// 0x2218 (35 bytes): the result, a byte, the guild's first and second points, a third value and a
// text (at most 20 characters, NUL-padded).
inline std::vector<uint8_t> AreaWarPointsAnswer(uint8_t result, uint32_t first, uint32_t second, int32_t third,
                                                const std::string& text) {
    LeBytes b(35);
    b.At(0).U8(result).U8(0).U32(first).U32(second).I32(third);
    for (size_t k = 0; k < text.size() && k < 20; ++k) b.At(14 + k).U8(uint8_t(text[k]));
    return BytesOf(b);
}

// 0x180D (5 bytes): the return point the player is bound to from now on (code 0, the portal's unique
// value).
inline std::vector<uint8_t> ReturnPointAnswer(uint8_t code, int32_t portal) {
    return BytesOf(LeBytes(5).At(0).U8(code).I32(portal));
}

// 0x220F (56 bytes): the winning guild's id.
inline std::vector<uint8_t> AreaWarResultNotice(uint32_t winner) { return BytesOf(LeBytes(56).At(0).U32(winner)); }

// 0x221B (16 bytes): a war object fell: its key, the striking guild's id and the guild that owned it.
inline std::vector<uint8_t> AreaWarDestroyedNotice(uint32_t type, uint32_t id, uint32_t attacker, uint32_t owner) {
    return BytesOf(LeBytes(16).At(0).U32(type).U32(id).U32(attacker).U32(owner));
}

// 0x221C (24 bytes): a war object's key, life, mana, owner guild's id and display value.
inline std::vector<uint8_t> AreaWarObjectStateNotice(uint32_t type, uint32_t id, int32_t life, int32_t mana,
                                                     uint32_t owner, int32_t value) {
    return BytesOf(LeBytes(24).At(0).U32(type).U32(id).I32(life).I32(mana).U32(owner).I32(value));
}

// 0x222A (13 bytes): a war object is under attack: the area, the attacking guild's id, the object's key.
inline std::vector<uint8_t> AreaWarAttackedNotice(uint8_t area, uint32_t attacker, uint32_t type, uint32_t id) {
    return BytesOf(LeBytes(13).At(0).U8(area).U32(attacker).U32(type).U32(id));
}

}  // namespace kit
