#pragma once
// One submesh of a model instance's mesh.
#include <cstdint>

class NuvorCoreSubmesh;

class NuvorSubmesh {
public:
    virtual ~NuvorSubmesh() = default;

    int32_t coreSubmeshIndex = -1;
    uint32_t renderId = 0;
    NuvorCoreSubmesh* coreSubmesh = nullptr;
};
