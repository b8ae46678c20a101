#pragma once
// One submesh of a core mesh: its geometry and material, made by the mesh loading.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <string>

class NuvorCoreSubmesh {
public:
    virtual ~NuvorCoreSubmesh() = default;

    int32_t materialId = -1;
    // Non-zero when the submesh has a light map.
    int32_t lightMap = 0;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    // The material the mesh file names, and its handle once the core model has bound it.
    std::string materialName;
    ResHandle materialHandle;
};
