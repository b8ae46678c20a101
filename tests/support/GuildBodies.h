#pragma once
// Bodies of the guild messages, laid out from their byte tables: guild list entries (0x1C20, 73
// bytes), the war lists (0x1C21, 773; 0x1C22, 3323), relations (0x1C25, 331; the map login's 0xD10B, 322), member-table entries (0x2104, 49)
// and the guild mark answer (0x1C16: guild id, then a 1,068-byte 16 x 16 Targa with its footer).
#include "support/LeBytes.h"

#include <cstdint>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kit {

struct GuildListEntryBytes {
    int32_t id = 0;
    std::string name;
    int16_t members = 0;
    std::string master;
    uint8_t level = 1;
    int32_t ally = 0;
    std::string allyName;
    int16_t allyMembers = 0;
    uint8_t listNumber = 0, openToChallenge = 0, openToAlliance = 0;
    std::string Bytes() const {
        return LeBytes().I32(id).Text(name, 18).I16(members).Text(master, 21).U8(level).I32(ally).Text(allyName, 18)
            .I16(allyMembers).U8(listNumber).U8(openToChallenge).U8(openToAlliance).Str();
    }
};

// 0x1C20: result, page, last page, 2 bytes, count, then the entries (the body holds 50 of them).
inline std::vector<uint8_t> GuildListBody(uint8_t page, uint8_t lastPage, const std::vector<GuildListEntryBytes>& entries,
                                          int declared = -1) {
    LeBytes b;
    b.U8(0).U8(page).U8(lastPage).U16(0).U8(uint8_t(declared >= 0 ? declared : int(entries.size())));
    for (const auto& e : entries) b.Bytes(e.Bytes());
    b.Zeros(73 * (50 - entries.size()));
    return std::vector<uint8_t>(b.Str().begin(), b.Str().end());
}

// 0x1C21 (773 bytes): result, flag, count, ten 77-byte entries: the guild list entry's first 70
// bytes, list number, war state, war list byte, war list value (seconds).
struct WarListEntry {
    GuildListEntryBytes guild;
    uint8_t listNumber = 0, warState = 0, warListByte = 0;
    int32_t seconds = 0;
};
inline std::vector<uint8_t> WarListBody(uint8_t flag, const std::vector<WarListEntry>& entries, int declared = -1) {
    LeBytes b;
    b.U8(0).U8(flag).U8(uint8_t(declared >= 0 ? declared : int(entries.size())));
    for (const auto& e : entries)
        b.Bytes(e.guild.Bytes().substr(0, 70)).U8(e.listNumber).U8(e.warState).U8(e.warListByte).I32(e.seconds);
    b.Zeros(77 * (10 - entries.size()));
    return std::vector<uint8_t>(b.Str().begin(), b.Str().end());
}

// 0x1C22 (3323 bytes): result, flag, count, forty 83-byte entries: the guild list entry's first 70
// bytes, two situation values, the situation byte, war list value 2 (seconds).
struct WarSituationEntry {
    GuildListEntryBytes guild;
    int32_t value1 = 0, value2 = 0;
    uint8_t situationByte = 0;
    int32_t seconds = 0;
};
inline std::vector<uint8_t> WarSituationBody(uint8_t flag, const std::vector<WarSituationEntry>& entries) {
    LeBytes b;
    b.U8(0).U8(flag).U8(uint8_t(entries.size()));
    for (const auto& e : entries)
        b.Bytes(e.guild.Bytes().substr(0, 70)).I32(e.value1).I32(e.value2).U8(e.situationByte).I32(e.seconds);
    b.Zeros(83 * (40 - entries.size()));
    return std::vector<uint8_t>(b.Str().begin(), b.Str().end());
}

using GuildPairs = std::vector<std::pair<int32_t, int32_t>>;  // (guild, its ally)

inline void AppendPairs(LeBytes& b, const GuildPairs& pairs) {
    for (const auto& [g, ally] : pairs) b.I32(g).I32(ally);
    b.Zeros(8 * (20 - pairs.size()));
}

// 0x1C25: result, guild A, count, 20 pairs, guild B, count, 20 pairs.
inline std::vector<uint8_t> GuildRelationsBody(int32_t a, const GuildPairs& first, int32_t b, const GuildPairs& second,
                                               uint8_t result = 0) {
    LeBytes out;
    out.U8(result).I32(a).U8(uint8_t(first.size()));
    AppendPairs(out, first);
    out.I32(b).U8(uint8_t(second.size()));
    AppendPairs(out, second);
    return std::vector<uint8_t>(out.Str().begin(), out.Str().end());
}

// 0xD10B: count, 20 pairs, count, 20 pairs.
inline std::vector<uint8_t> LoginRelationsBody(const GuildPairs& own, const GuildPairs& ally) {
    LeBytes out;
    out.U8(uint8_t(own.size()));
    AppendPairs(out, own);
    out.U8(uint8_t(ally.size()));
    AppendPairs(out, ally);
    return std::vector<uint8_t>(out.Str().begin(), out.Str().end());
}

// A 16 x 16 uncompressed 32-bit Targa of one colour (BGRA), with the 26-byte footer: 1,068 bytes.
inline std::string MarkTarga(uint32_t argb) {
    LeBytes b;
    b.U8(0).U8(0).U8(2).Zeros(5).U16(0).U16(0).U16(16).U16(16).U8(32).U8(0x28);
    for (int i = 0; i < 256; ++i) b.U32(argb);
    b.U32(0).U32(0).Text("TRUEVISION-XFILE.", 18);
    return b.Str();
}

inline std::vector<uint8_t> GuildMarkBody(int32_t guild, const std::string& picture) {
    const std::string s = LeBytes().I32(guild).Bytes(picture).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A 49-byte member-table entry.
inline std::string MemberInfoBytes(uint32_t kindWord, uint32_t id, const std::string& name, uint8_t grade,
                                   uint8_t authority, uint8_t chartLevel = 0, int16_t chartIndex = 0) {
    return LeBytes().U32(id).U32(kindWord).U32(id).Text(name, 21).U8(30).U8(grade).U8(authority).I32(0).I32(0)
        .U8(chartLevel).I16(chartIndex).U8(1).U8(1).Str();
}

// A 49-byte guild member record of 0x2104: guild id, kind word, character id, name (21), level,
// grade, authority bits, contribution (i64), chart level, chart index (i16), online, second value.
inline std::string GuildMemberRecordBytes(uint32_t guild, uint32_t kindWord, uint32_t id, const std::string& name,
                                          uint8_t level, uint8_t grade, uint8_t authority, bool online) {
    return LeBytes().U32(guild).U32(kindWord).U32(id).Text(name, 21).U8(level).U8(grade).U8(authority).I64(0)
        .U8(0).I16(0).U8(online ? 1 : 0).U8(1).Str();
}

// 0x2104, 7,842 bytes: entry count, last-page flag, 160 member record slots.
inline std::vector<uint8_t> GuildMemberListBody(const std::vector<std::string>& records, bool lastPage) {
    LeBytes b(7842);
    b.At(0).U8(uint8_t(std::min<size_t>(records.size(), 160))).U8(lastPage ? 1 : 0);
    for (size_t i = 0; i < records.size() && i < 160; ++i) b.At(2 + 49 * i).Bytes(records[i]);
    return BytesOf(b);
}

// 0x2106, 55 bytes: a member who joined: its id, kind word, name (21), level, 3 bytes, the guild's id
// and name (18).
inline std::vector<uint8_t> MemberJoinedNotice(uint32_t member, uint32_t kindWord, const std::string& name, uint8_t level,
                                               int32_t guild, const std::string& guildName) {
    return BytesOf(LeBytes().U32(member).U32(kindWord).Text(name, 21).U8(level).Zeros(3).I32(guild).Text(guildName, 18));
}

// 0x2103, 245 bytes: guild id, name (18), notice (101), second text (101), two values, guild-skill
// points, flag A, grade authority, allied guild id, flag B, flags C.
inline std::vector<uint8_t> FullGuildRecordBody(int32_t guild, const std::string& name, const std::string& notice,
                                                uint32_t skillPoints = 0, int32_t ally = 0) {
    LeBytes b(245);
    b.At(0).I32(guild).Text(name, 18).Text(notice, 101).Text("", 101).U32(0).U32(0).U32(skillPoints).U8(0).U8(0).I32(ally);
    return BytesOf(b);
}

// 0x1C03, 168 bytes: result, kind (0 own guild, 1 the ally), master id, guild name (18), master
// name (21), member count, notice (101), ally guild name (18, kind 0 only). A text as long as its
// field fills it to its last byte with no terminator.
struct GuildInfoRecordBytes {
    uint8_t result = 0, kind = 0;
    int32_t masterId = 0;
    std::string name, master;
    int32_t members = 0;
    std::string notice, allyName;
    std::vector<uint8_t> Bytes() const {
        const std::string s = LeBytes().U8(result).U8(kind).I32(masterId).Text(name, 18).Text(master, 21).I32(members)
                                  .Text(notice, 101).Text(allyName, 18).Str();
        return std::vector<uint8_t>(s.begin(), s.end());
    }
};

// 0x1C0D, 7 bytes: result, the member's character id, the authority bits, one unused byte.
inline std::vector<uint8_t> MemberAuthorityBody(uint8_t result, uint32_t member, uint8_t bits) {
    const std::string s = LeBytes().U8(result).U32(member).U8(bits).U8(0).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A 30-byte formation entry: character id, name (21, zero-terminated), rank figure, online, second
// rank figure, level (signed 16-bit).
struct FormationEntryBytes {
    uint32_t id = 0;
    std::string name;
    uint8_t rank = 0, online = 1, rankExtra = 0;
    int16_t level = 0;
    std::string Bytes() const {
        return LeBytes().U32(id).Text(name, 21).U8(rank).U8(online).U8(rankExtra).I16(level).Str();
    }
};

// 0x1C18 / 0x1C19, 483 bytes: result, subject entry, master entry (id 0: none), ancestor count A,
// subordinate count S, then 14 entry slots: the ancestors from the top down, the subordinates, zeros.
// Counts other than the lists' sizes may be declared (the slots still hold only 14 entries).
inline std::vector<uint8_t> FormationBody(const FormationEntryBytes& subject, const FormationEntryBytes& master,
                                          const std::vector<FormationEntryBytes>& ancestors,
                                          const std::vector<FormationEntryBytes>& subordinates, int declaredA = -1,
                                          int declaredS = -1, uint8_t result = 0) {
    LeBytes b;
    b.U8(result).Bytes(subject.Bytes()).Bytes(master.Bytes());
    b.U8(uint8_t(declaredA >= 0 ? declaredA : int(ancestors.size())));
    b.U8(uint8_t(declaredS >= 0 ? declaredS : int(subordinates.size())));
    size_t slots = 0;
    for (const auto* list : {&ancestors, &subordinates})
        for (const auto& e : *list)
            if (slots < 14) b.Bytes(e.Bytes()), ++slots;
    b.Zeros(30 * (14 - slots));
    return std::vector<uint8_t>(b.Str().begin(), b.Str().end());
}

// A 34-byte rank member entry: type word, character id, name (21), level (i16), rank figure,
// grade, online.
inline std::string RankMemberBytes(uint32_t kindWord, uint32_t id, const std::string& name, int16_t level,
                                   uint8_t rank, uint8_t grade, bool online) {
    return LeBytes().U32(kindWord).U32(id).Text(name, 21).I16(level).U8(rank).U8(grade).U8(online ? 1 : 0).Str();
}

// 0x1C26 / 0x1C1D, 3,406 bytes: result, total (i16), count (i16), entry count, 100 entry slots.
inline std::vector<uint8_t> RankMemberListBody(int16_t total, int16_t count, const std::vector<std::string>& entries) {
    LeBytes b;
    b.U8(0).I16(total).I16(count).U8(uint8_t(entries.size()));
    for (const auto& e : entries) b.Bytes(e);
    b.Zeros(34 * (100 - entries.size()));
    return std::vector<uint8_t>(b.Str().begin(), b.Str().end());
}

// 0x1C17, 3,408 bytes: result, page, last page, member count (i16), online count (i16), entry count,
// 100 entry slots of 34 bytes.
inline std::vector<uint8_t> PagedRankMemberListBody(uint8_t page, uint8_t lastPage, int16_t total, int16_t online,
                                                    const std::vector<std::string>& entries, uint8_t result = 0) {
    LeBytes b;
    b.U8(result).U8(page).U8(lastPage).I16(total).I16(online).U8(uint8_t(entries.size()));
    for (const auto& e : entries) b.Bytes(e);
    b.Zeros(34 * (100 - entries.size()));
    return BytesOf(b);
}

// 0x212A, 52 bytes: a byte, guild id, allied guild id, guild name (18), master name (21), funds in
// units of 10,000 (i16), two bytes.
inline std::vector<uint8_t> GuildSummaryBody(int32_t guild, int32_t ally, const std::string& name,
                                             const std::string& master, int16_t funds) {
    return BytesOf(LeBytes().U8(0).I32(guild).I32(ally).Text(name, 18).Text(master, 21).I16(funds).U16(0));
}

// 0x210A, 26 bytes: the player's id, its guild id (0: none), the guild's name (18).
inline std::vector<uint8_t> PlayerGuildNotice(uint32_t player, int32_t guild, const std::string& name) {
    return BytesOf(LeBytes().U32(player).I32(guild).Text(name, 18));
}

}  // namespace kit
