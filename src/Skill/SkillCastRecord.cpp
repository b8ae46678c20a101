/*
 * Converts a cast record to and from its 33 packed bytes, building each integer byte by byte so
 * that the result depends on neither the host's byte order nor alignment. FromBytes and ToBytes
 * must keep the same offsets, and neither checks the buffer's length.
 */
#include "Skill/SkillCastRecord.h"

#include <cstring>

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

SkillCastRecord SkillCastRecord::FromBytes(const uint8_t* b) {
    SkillCastRecord r;
    r.caster = EntityKey(U32(b), U32(b + 4));
    r.castSkillId = uint16_t(b[8] | b[9] << 8);
    r.castType = b[10];
    for (int i = 0; i < 3; ++i) {
        // The floats sit at offsets 11, 15 and 19; memcpy moves their bits without a numeric
        // conversion.
        const uint32_t bits = U32(b + 11 + 4 * i);
        std::memcpy(&r.targetPosition[i], &bits, 4);
    }
    r.level = b[23];
    r.targetCount = b[24];
    r.primaryTarget = EntityKey(U32(b + 25), U32(b + 29));
    return r;
}

void SkillCastRecord::ToBytes(uint8_t* out) const {
    PutU32(out, caster.type);
    PutU32(out + 4, caster.id);
    out[8] = uint8_t(castSkillId);
    out[9] = uint8_t(castSkillId >> 8);
    out[10] = castType;
    for (int i = 0; i < 3; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &targetPosition[i], 4);
        PutU32(out + 11 + 4 * i, bits);
    }
    out[23] = level;
    out[24] = targetCount;
    PutU32(out + 25, primaryTarget.type);
    PutU32(out + 29, primaryTarget.id);
}

