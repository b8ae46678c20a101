// Feeds arbitrary bytes to the sky meshes' ".x" reader; every index it hands back must lie inside
// the vertex list it read.
#include "platform/gfx/XMesh.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::XMeshData mesh;
    if (gfx::ReadXMesh(data, size, mesh)) {
        for (uint32_t index : mesh.indices)
            if (index >= mesh.VertexCount()) std::abort();
        if (mesh.indices.size() % 3 != 0) std::abort();
    }
    return 0;
}
