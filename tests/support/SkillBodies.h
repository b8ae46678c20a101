#pragma once
// Bodies of the skill messages the game server sends, laid out from their byte tables: the 36-byte
// affect record, the learn (0x1601) and use (0x1602) answers, a cast (0x1603) and an affect event
// (0x1604).
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The 36 bytes of an affect: u16 kind, u8 level, u32 elapsed ms, 4 bytes, u8 Type, u32 duration,
// u32 caster, 16 bytes.
inline std::string AffectRecordBytes(uint16_t kind, uint8_t level, uint32_t elapsedMs, uint32_t durationMs,
                                     uint32_t caster = 0, uint8_t type = 0) {
    return LeBytes().U16(kind).U8(level).U32(elapsedMs).Zeros(4).U8(type).U32(durationMs).U32(caster).Zeros(16).Str();
}

// 0x1601, 10 bytes: u32 result, u16 kind, u8 new level, u8 suspended flag, i16 skill points left.
inline std::vector<uint8_t> SkillLearnAnswer(uint32_t result, uint16_t kind, uint8_t level, int16_t pointsLeft) {
    return BytesOf(LeBytes().U32(result).U16(kind).U8(level).U8(0).I16(pointsLeft));
}

// 0x1602, 7 bytes: u32 result, u16 kind, a byte.
inline std::vector<uint8_t> SkillUseAnswer(uint32_t result, uint16_t kind) {
    return BytesOf(LeBytes().U32(result).U16(kind).U8(0));
}

// 0x1603, 33 bytes for one target: caster key, kind, event (4 fires), 12 bytes, phase, target
// count 1, the target's key.
inline std::vector<uint8_t> SkillCastBody(uint32_t casterType, uint32_t casterId, uint16_t kind, uint8_t event,
                                          uint32_t targetType, uint32_t targetId) {
    return BytesOf(LeBytes().U32(casterType).U32(casterId).U16(kind).U8(event).Zeros(12).U8(0).U8(1).U32(targetType)
                       .U32(targetId));
}

// 0x1604, 50 bytes: event (6 start, 7 end, 8 tick), the entity's key, the affect record, a value,
// the result.
inline std::vector<uint8_t> SkillAffectBody(uint8_t event, uint32_t type, uint32_t id, const std::string& affect,
                                            int32_t value, uint8_t result) {
    return BytesOf(LeBytes(50).At(0).U8(event).U32(type).U32(id).Bytes(affect.substr(0, 36)).At(45).I32(value).U8(result));
}

}  // namespace kit
