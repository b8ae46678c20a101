#pragma once
// The server's 33-byte cast notice (0x1603) as the skill slots and the net commands read it:
// caster key, skill kind, phase, 12 bytes the network layer keeps as the target point, skill level,
// number of targets, first target key. Little-endian, packed.
#include "Network/NuvorID.h"

#include <cstdint>

struct SkillCastRecord {
    static constexpr int kSize = 33;
    // Phases.
    static constexpr uint8_t kEnded = 1, kIntermediate = 2, kCastStart = 3, kActiveStart = 4;

    EntityKey caster;
    uint16_t castSkillId = 0;
    uint8_t castType = 0;  // the phase
    float targetPosition[3] = {};
    uint8_t level = 0;
    uint8_t targetCount = 0;
    EntityKey primaryTarget;

    // Reads the record field by field from 33 little-endian bytes.
    static SkillCastRecord FromBytes(const uint8_t* bytes);
    void ToBytes(uint8_t* out) const;
};
