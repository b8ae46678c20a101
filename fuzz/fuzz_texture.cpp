// Feeds arbitrary bytes to the texture readers: as a DDS, as a DDS cube map, as a Targa, through the
// loader's own choice of reader (by the bytes' magic, including PNG, JPEG, BMP and GIF; a qtx with its
// stamp restored; a Targa qtx past its three stamp bytes), and on into a device texture of the
// recording device, stamped and as they are; the stamped bytes also into an old adapter's texture
// (halved to its size, compressed levels unpacked) and, as the sky's noise and the lobby's
// surroundings are read, into a volume and a cube texture.
#include "FuzzDevice.h"
#include "platform/gfx/TextureFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::ImageData image;
    gfx::ReadDds(data, size, image);
    gfx::ReadTarga(data, size, image);
    gfx::CubeImageData cube;
    if (gfx::ReadDdsCube(data, size, cube) && cube.bytes.size() != size_t(cube.size) * cube.size * 24) __builtin_trap();
    if (size >= 4) gfx::ReadTarga(data + 3, size - 3, image);

    // The reader the loader picks by the bytes' own magic (DDS, PNG, JPEG, BMP, GIF, else Targa).
    gfx::ReadImage(data, size, image);
    std::vector<uint8_t> qtx(data, data + size);
    if (qtx.size() >= 3) std::memcpy(qtx.data(), "DDS", 3);
    gfx::Texture* texture = nullptr;
    if (!qtx.empty() &&
        gfx::Succeeded(gfx::CreateTextureFromFileInMemoryEx(fuzzkit::RecordingDevice(), qtx.data(), uint32_t(qtx.size()), 0, 0, 0, 0,
                                                             gfx::fmt::Unknown, gfx::pool::Managed, &texture)))
        texture->Release();
    texture = nullptr;
    if (!qtx.empty() &&
        gfx::Succeeded(gfx::CreateTextureFromFileInMemoryEx(fuzzkit::SmallRecordingDevice(), qtx.data(), uint32_t(qtx.size()), 0, 0, 0, 0,
                                                             gfx::fmt::Unknown, gfx::pool::Managed, &texture)))
        texture->Release();
    texture = nullptr;
    if (gfx::Succeeded(gfx::CreateVolumeTextureFromFileInMemory(fuzzkit::RecordingDevice(), qtx.data(), uint32_t(qtx.size()), &texture)))
        texture->Release();
    texture = nullptr;
    if (gfx::Succeeded(gfx::CreateCubeTextureFromFileInMemory(fuzzkit::RecordingDevice(), qtx.data(), uint32_t(qtx.size()), &texture)))
        texture->Release();
    texture = nullptr;
    if (size > 0 && gfx::Succeeded(gfx::CreateTextureFromFileInMemoryEx(fuzzkit::RecordingDevice(), data, uint32_t(size), 0, 0, 0, 0,
                                                                        gfx::fmt::Unknown, gfx::pool::Managed, &texture)))
        texture->Release();
    return 0;
}
