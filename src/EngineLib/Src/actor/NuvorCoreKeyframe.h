#pragma once
// One keyframe of an animation track: the bone's pose relative to its parent at a time.
#include "platform/gfx/Math.h"

class NuvorCoreKeyframe {
public:
    virtual ~NuvorCoreKeyframe() = default;

    float time = 0.0f;  // seconds
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
};
