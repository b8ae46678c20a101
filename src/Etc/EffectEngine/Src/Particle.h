#pragma once
// One particle of a particle system: a record of the shared particle pool.
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"
#include "platform/gfx/Math.h"

#include <array>
#include <cstdint>

struct CParticle {
    int sized = 0;
    float width = 0.0f, height = 0.0f;
    gfx::Vector3 position, emissionPosition;
    gfx::Vector3 baseDirection;  // emission direction times emission speed
    std::array<int, 4> colour{255, 255, 255, 255};  // red, green, blue, alpha
    float timeToLive = 0.0f, totalTimeToLive = 0.0f;
    uint8_t flagA = 0, flagB = 0;
    int state = 0;  // 0 normal, 2 dying
    int variant = 0;
    int emitterIndex = 0;
    gfx::Vector3 acceleration, velocity;
    CTextureFrameAnimator animator;

    // A released record: every field zero.
    void Clear() {
        *this = CParticle();
        colour = {0, 0, 0, 0};
    }
};
