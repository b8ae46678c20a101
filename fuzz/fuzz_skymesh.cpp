// Feeds arbitrary bytes to what the sky and its clouds load: the sky meshes' ".x" reader, and the DDS
// volume (cloud noise), cube map (lobby sky) and 2D (cloud layer, sky pictures) textures, each through the loader
// into a texture of the recording device, from memory and from a file as the renderer opens them.
// Every index the mesh reader hands back lies inside its vertex list, a volume holds exactly its
// texels and a cube its six faces.
#include "FuzzScratch.h"
#include "FuzzDevice.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/XMesh.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void ReleaseSkyTexture(gfx::Result result, gfx::Texture*& texture) {
    if (gfx::Succeeded(result) != (texture != nullptr)) std::abort();
    if (texture) texture->Release();
    texture = nullptr;
}

}  // namespace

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
    gfx::CubeImageData cube;
    if (gfx::ReadDdsCube(data, size, cube) && cube.bytes.size() != size_t(cube.size) * cube.size * 24) std::abort();

    if (size == 0) return 0;
    gfx::RecordingDevice& device = fuzzkit::RecordingDevice();
    gfx::Texture* texture = nullptr;
    ReleaseSkyTexture(gfx::CreateVolumeTextureFromFileInMemory(device, data, uint32_t(size), &texture), texture);
    ReleaseSkyTexture(gfx::CreateCubeTextureFromFileInMemory(device, data, uint32_t(size), &texture), texture);
    ReleaseSkyTexture(gfx::CreateTextureFromFileInMemoryEx(device, data, uint32_t(size), 0, 0, 0, 0, gfx::fmt::Unknown,
                                                           gfx::pool::Managed, &texture),
                      texture);
    // The renderer opens the noise volume, the lobby cube and the clouds by path.
    static const std::string path = fuzzkit::Scratch("fuzz-skymesh") + "/sky.dds";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ReleaseSkyTexture(gfx::CreateVolumeTextureFromFile(device, path.c_str(), &texture), texture);
    ReleaseSkyTexture(gfx::CreateCubeTextureFromFile(device, path.c_str(), &texture), texture);
    ReleaseSkyTexture(gfx::CreateTextureFromFile(device, path.c_str(), &texture), texture);
    return 0;
}
