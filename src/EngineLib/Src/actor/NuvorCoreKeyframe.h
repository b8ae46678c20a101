#pragma once
// One keyframe of an animation track; a track holds its keyframes as one array.
#include <cstdint>

class NuvorCoreKeyframe {
public:
    virtual ~NuvorCoreKeyframe() = default;

    float time = 0.0f;
    float translation[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    float scale[3] = {1, 1, 1};
};
