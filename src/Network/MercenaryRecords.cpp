/*
 * Converts the mercenary and ranking records between their packed wire bytes and structs. Each
 * Read and Write pair shares one set of fixed offsets, so a changed offset has to change in both.
 * The merc helpers do the byte work and check no lengths: the caller must supply at least the
 * record's kSize bytes. Each Write zeroes the whole record first, so bytes that no field covers go
 * out as zero, whatever was there when the record was read.
 */
#include "Network/MercenaryRecords.h"

#include <cstring>

namespace merc {

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never reaches a
// sign bit. The bytes 32 1A 00 00 give 0x1A32.
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t GetU64(const uint8_t* p) { return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32; }

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

// strnlen stops at the width, so a field without a zero is never read past its end; such a 21-byte
// field gives 21 characters.
std::string GetText(const uint8_t* p, int width) {
    const char* field = reinterpret_cast<const char*>(p);
    return std::string(field, strnlen(field, size_t(width)));
}

// The width must be at least 1. In a 21-byte field a text of 20 characters goes in whole, while
// one of 21 or more is cut to 20, so the last byte stays the zero from memset.
void PutText(uint8_t* p, int width, const std::string& text) {
    std::memset(p, 0, size_t(width));
    std::memcpy(p, text.data(), text.size() < size_t(width) ? text.size() : size_t(width - 1));
}

}  // namespace merc

using namespace merc;

// The seven fields fill all 148 bytes without a gap, which leaves several integers unaligned, such
// as number at 29; reading byte by byte makes that harmless.
MercenaryRecord MercenaryRecord::Read(const uint8_t* p) {
    MercenaryRecord r;
    r.typeWord = int32_t(GetU32(p));
    r.id = int32_t(GetU32(p + 4));
    r.name = GetText(p + 8, 21);
    r.number = int32_t(GetU32(p + 29));
    r.guildId = int32_t(GetU32(p + 33));
    r.guildName = GetText(p + 37, 18);
    r.message = GetText(p + 55, 93);
    return r;
}

void MercenaryRecord::Write(uint8_t* p) const {
    std::memset(p, 0, kSize);
    PutU32(p, uint32_t(typeWord));
    PutU32(p + 4, uint32_t(id));
    PutText(p + 8, 21, name);
    PutU32(p + 29, uint32_t(number));
    PutU32(p + 33, uint32_t(guildId));
    PutText(p + 37, 18, guildName);
    PutText(p + 55, 93, message);
}

MercenaryCommission MercenaryCommission::Read(const uint8_t* p) {
    MercenaryCommission c;
    // Replaces the default of -1, so a record of zero bytes reads as number 0.
    c.number = int32_t(GetU32(p));
    c.requesterType = int32_t(GetU32(p + 4));
    c.requesterId = int32_t(GetU32(p + 8));
    c.requesterName = GetText(p + 12, 21);
    c.mercenaryType = int32_t(GetU32(p + 33));
    c.mercenaryId = int32_t(GetU32(p + 37));
    c.mercenaryName = GetText(p + 41, 21);
    c.targetType = int32_t(GetU32(p + 62));
    c.targetId = int32_t(GetU32(p + 66));
    c.targetName = GetText(p + 70, 21);
    c.guildId = int32_t(GetU32(p + 91));
    c.guildName = GetText(p + 95, 18);
    c.reward = int64_t(GetU64(p + 113));
    c.state = int32_t(GetU32(p + 121));
    c.count = p[125];
    return c;
}

void MercenaryCommission::Write(uint8_t* p) const {
    std::memset(p, 0, kSize);
    PutU32(p, uint32_t(number));
    PutU32(p + 4, uint32_t(requesterType));
    PutU32(p + 8, uint32_t(requesterId));
    PutText(p + 12, 21, requesterName);
    PutU32(p + 33, uint32_t(mercenaryType));
    PutU32(p + 37, uint32_t(mercenaryId));
    PutText(p + 41, 21, mercenaryName);
    PutU32(p + 62, uint32_t(targetType));
    PutU32(p + 66, uint32_t(targetId));
    PutText(p + 70, 21, targetName);
    PutU32(p + 91, uint32_t(guildId));
    PutText(p + 95, 18, guildName);
    // The cast keeps the bit pattern, so a negative reward survives the trip: -1 goes out as eight
    // FF bytes and reads back as -1.
    PutU64(p + 113, uint64_t(reward));
    PutU32(p + 121, uint32_t(state));
    p[125] = count;
}

// Bytes 1 to 8 are not read, and Write sends them as zero.
MercenaryRankEntry MercenaryRankEntry::Read(const uint8_t* p) {
    MercenaryRankEntry e;
    e.rank = p[0];
    e.name = GetText(p + 9, 25);
    e.guildId = int32_t(GetU32(p + 34));
    e.guildName = GetText(p + 38, 103);
    e.points = int64_t(GetU64(p + 141));
    return e;
}

void MercenaryRankEntry::Write(uint8_t* p) const {
    std::memset(p, 0, kSize);
    p[0] = rank;
    PutText(p + 9, 25, name);
    PutU32(p + 34, uint32_t(guildId));
    PutText(p + 38, 103, guildName);
    PutU64(p + 141, uint64_t(points));
}

KillRankEntry KillRankEntry::Read(const uint8_t* p) {
    KillRankEntry e;
    e.rank = p[0];
    e.name = GetText(p + 1, 21);
    e.guildId = int32_t(GetU32(p + 22));
    e.guildName = GetText(p + 26, 18);
    e.value = int32_t(GetU32(p + 44));
    return e;
}

void KillRankEntry::Write(uint8_t* p) const {
    std::memset(p, 0, kSize);
    p[0] = rank;
    PutText(p + 1, 21, name);
    PutU32(p + 22, uint32_t(guildId));
    PutText(p + 26, 18, guildName);
    PutU32(p + 44, uint32_t(value));
}

// Bytes 4 to 11, 33 to 40, 84 to 91 and 96 to 112 have no field here, so reading a row and writing
// it again does not reproduce them.
CommissionRow CommissionRow::Read(const uint8_t* p) {
    CommissionRow r;
    r.number = int32_t(GetU32(p));
    r.firstName = GetText(p + 12, 21);
    r.secondName = GetText(p + 41, 21);
    r.guildId = int32_t(GetU32(p + 62));
    r.guildName = GetText(p + 66, 18);
    r.state = int32_t(GetU32(p + 92));
    return r;
}

void CommissionRow::Write(uint8_t* p) const {
    std::memset(p, 0, kSize);
    PutU32(p, uint32_t(number));
    PutText(p + 12, 21, firstName);
    PutText(p + 41, 21, secondName);
    PutU32(p + 62, uint32_t(guildId));
    PutText(p + 66, 18, guildName);
    PutU32(p + 92, uint32_t(state));
}

ProgressRow ProgressRow::Read(const uint8_t* p) {
    ProgressRow r;
    r.number = int32_t(GetU32(p));
    // Used() tests this word and not number, so a row with a number but zero here counts as empty.
    r.used = int32_t(GetU32(p + 8));
    r.playerId = GetU32(p + 16);
    r.playerName = GetText(p + 20, 21);
    r.guildId = int32_t(GetU32(p + 41));
    r.guildName = GetText(p + 45, 18);
    r.recallCount = p[71];
    r.state = int32_t(GetU32(p + 72));
    r.online = p[77];
    return r;
}

// Bytes 4 to 7, 12 to 15, 63 to 70 and 76 belong to no field and stay zero from the memset, which
// therefore has to come first.
void ProgressRow::Write(uint8_t* p) const {
    std::memset(p, 0, kSize);
    PutU32(p, uint32_t(number));
    PutU32(p + 8, uint32_t(used));
    PutU32(p + 16, playerId);
    PutText(p + 20, 21, playerName);
    PutU32(p + 41, uint32_t(guildId));
    PutText(p + 45, 18, guildName);
    p[71] = recallCount;
    PutU32(p + 72, uint32_t(state));
    p[77] = online;
}
