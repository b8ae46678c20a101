#pragma once
// The rolling value of the alive call, owned by the game frame: seeded from the character answer,
// advanced once per alive call, whose request carries the owner's id and the new value. The
// server runs the same rule on its side.
#include <cstdint>

class AliveCallIndex {
public:
    // The rule's modulus; the game server uses the same one.
    static constexpr uint32_t kShiftModulus = 5;

    AliveCallIndex() = default;
    virtual ~AliveCallIndex() = default;

    void Init(uint32_t seed, int32_t ownerId) {
        m_value = seed;
        m_ownerId = ownerId;
    }
    // The value rotated left by (value mod kShiftModulus) + 1 bits: a rotation keeps every bit,
    // so a non-zero value never falls to 0 (a plain shift would, and stay there). 0 stays 0.
    uint32_t Next() {
        const uint32_t count = (m_value % kShiftModulus) + 1;
        m_value = (m_value << count) | (m_value >> (32 - count));
        return m_value;
    }
    uint32_t GetValue() const { return m_value; }
    int32_t GetOwnerId() const { return m_ownerId; }

private:
    int32_t m_ownerId = 0;
    uint32_t m_value = 0;
};
