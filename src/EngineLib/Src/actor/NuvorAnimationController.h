#pragma once
// The animation mixer of one model instance. Deliberately without a virtual destructor: its pool
// deletes it as this very class.
#include <cstdint>

class NuvorAnimationController {
public:
    float step = 0.0f;
    int32_t option = 0;
};
