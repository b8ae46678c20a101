// Feeds arbitrary bytes to the sky meshes' ".x" reader and the DDS volume reader: every index the
// mesh reader hands back lies inside its vertex list, and a volume holds exactly its texels.
#include "platform/gfx/TextureFile.h"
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
    gfx::VolumeImageData volume;
    if (gfx::ReadDdsVolume(data, size, volume) &&
        volume.bytes.size() != size_t(volume.width) * volume.height * volume.depth * volume.bytesPerTexel)
        std::abort();
    return 0;
}
