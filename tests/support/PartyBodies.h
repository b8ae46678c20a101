#pragma once
// Bodies of the party messages the server sends (opcode group 0x17), laid out from their byte tables.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// A member record (56 bytes): object id, name, life, maximum life, mana, maximum mana, level, aura
// grade, 8 bytes.
struct PartyMemberBytes {
    uint32_t type = 0x30100, id = 0;
    std::string name;
    int32_t life = 100, maxLife = 100, mana = 50, maxMana = 50;
    int16_t level = 1;
    uint8_t aura = 0;
    std::string Bytes() const {
        return LeBytes().U32(type).U32(id).Text(name, 21).I32(life).I32(maxLife).I32(mana).I32(maxMana).I16(level)
            .U8(aura).Zeros(8).Str();
    }
};

// 0x1703 (340 bytes) and, with the kill count, 0x1715 (345 bytes): six records (the leader first),
// the party value at 336.
inline std::vector<uint8_t> PartyListAnswer(const std::vector<PartyMemberBytes>& members, uint32_t value = 0,
                                            bool withKills = false, uint32_t kills = 0) {
    LeBytes b(withKills ? 345 : 340);
    for (size_t i = 0; i < members.size() && i < 6; ++i) b.At(56 * i).Bytes(members[i].Bytes());
    b.At(336).U32(value);
    if (withKills) b.U32(kills);
    return BytesOf(b);
}

// 0x1704 (60 bytes): a word, then the new member's record.
inline std::vector<uint8_t> PartyMemberAdded(const PartyMemberBytes& member) {
    return BytesOf(LeBytes().U32(0).Bytes(member.Bytes()));
}

// 0x1701 (8 bytes): the inviter's id and a word.
inline std::vector<uint8_t> PartyInviteNotice(uint32_t inviterId) { return BytesOf(LeBytes().U32(inviterId).U32(0)); }

// 0x170C (29 bytes): the inviter's id, a word, the inviter's name.
inline std::vector<uint8_t> PartyInviteByNameNotice(uint32_t inviterId, const std::string& name) {
    return BytesOf(LeBytes().U32(inviterId).U32(0).Text(name, 21));
}

// 0x1702 (10 bytes): result, refused flag, a word, the other player's id.
inline std::vector<uint8_t> PartyReplyAnswer(uint8_t result, uint8_t refused, uint32_t otherId) {
    return BytesOf(LeBytes().U8(result).U8(refused).U32(0).U32(otherId));
}

// 0x170D (52 bytes): result, refused flag, 29 bytes, the other player's name.
inline std::vector<uint8_t> PartyReplyByNameAnswer(uint8_t result, uint8_t refused, const std::string& name) {
    return BytesOf(LeBytes().U8(result).U8(refused).Zeros(29).Text(name, 21));
}

// 0x1706 (9 bytes): the party word, the member's id, the put-out flag.
inline std::vector<uint8_t> PartyMemberRemoved(uint32_t word, uint32_t memberId, bool putOut) {
    return BytesOf(LeBytes().U32(word).U32(memberId).U8(putOut ? 1 : 0));
}

// 0x1707 (4 bytes): the party is no more.
inline std::vector<uint8_t> PartyDisbanded() { return std::vector<uint8_t>(4, 0); }

// 0x170A (20 bytes): the party word, the member's id, its position.
inline std::vector<uint8_t> PartyMemberPosition(uint32_t word, uint32_t memberId, float x, float y, float z) {
    return BytesOf(LeBytes().U32(word).U32(memberId).F32(x).F32(y).F32(z));
}

// One player of a party-matching list page (72 bytes): id, name, class code, level, registration text.
struct MatchingEntryBytes {
    uint32_t id = 0;
    std::string name;
    uint32_t job = 0;
    int16_t level = 1;
    std::string text;
};

// 0x1710 (728 bytes): result, category, page, page count, entry count, ten entries.
inline std::vector<uint8_t> PartyMatchingPage(uint8_t result, uint8_t category, uint16_t page, uint16_t pages,
                                              const std::vector<MatchingEntryBytes>& entries) {
    LeBytes b(728);
    b.At(0).U8(result).U8(category).U16(page).U16(pages).U16(uint16_t(entries.size() < 10 ? entries.size() : 10));
    for (size_t i = 0; i < entries.size() && i < 10; ++i) {
        const MatchingEntryBytes& e = entries[i];
        b.At(8 + 72 * i).U32(e.id).Text(e.name, 21).U32(e.job).I16(e.level).Text(e.text, 41);
    }
    return BytesOf(b);
}

// 0x170E (3 bytes): a byte, the party's kill count.
inline std::vector<uint8_t> PartyKillCount(uint16_t kills) { return BytesOf(LeBytes().U8(0).U16(kills)); }

}  // namespace kit
