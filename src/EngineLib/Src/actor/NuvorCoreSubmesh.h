#pragma once
// One submesh of a core mesh: its geometry and material, made by the mesh loading.
#include <cstdint>

class NuvorCoreSubmesh {
public:
    virtual ~NuvorCoreSubmesh() = default;

    int32_t materialId = -1;
    // Non-zero when the submesh has a light map.
    int32_t lightMap = 0;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
};
