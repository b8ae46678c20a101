#pragma once
// Texture files in place of the original's texture loader library: our own DDS reader
// (uncompressed layouts, DXT1/3/5, mip chains) and Targa reader, PNG/JPEG/BMP/GIF through
// stb_image, and the creation of a device texture from any of them. Every size, level count and
// data length comes from the file and is checked against the bytes actually there.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// "Default" of the loader's size and level arguments.
constexpr uint32_t kLoaderDefault = 0xFFFFFFFFu;
constexpr uint32_t kMaxTextureSide = 8192;

// A decoded image: its format and every level's bytes, level 0 first (rows top first, tightly packed;
// compressed levels as 4 x 4 blocks).
struct ImageData {
    uint32_t format = fmt::Unknown;
    uint32_t width = 0, height = 0;
    std::vector<std::vector<uint8_t>> levels;
};

// Each reader: false with a short reason when the bytes are not a whole image of its kind.
bool ReadDds(const uint8_t* data, size_t size, ImageData& out, std::string* reason = nullptr);

// The most detailed level of a DDS volume texture (uncompressed A8R8G8B8, X8R8G8B8 or 8-bit
// luminance): width x height x depth texels, slice by slice, rows top first.
struct VolumeImageData {
    uint32_t width = 0, height = 0, depth = 0;
    uint32_t format = 0;        // fmt::A8R8G8B8, fmt::X8R8G8B8, or 50 (L8)
    uint32_t bytesPerTexel = 0;
    std::vector<uint8_t> bytes;
};
bool ReadDdsVolume(const uint8_t* data, size_t size, VolumeImageData& out, std::string* reason = nullptr);
// The most detailed level of the six faces of a DDS cube map (32-bit layouts or DXT1/3/5), as
// A8R8G8B8 (X8R8G8B8 when the file has no alpha) faces in the order +x, -x, +y, -y, +z, -z.
struct CubeImageData {
    uint32_t size = 0;
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
};
bool ReadDdsCube(const uint8_t* data, size_t size, CubeImageData& out, std::string* reason = nullptr);
bool ReadTarga(const uint8_t* data, size_t size, ImageData& out, std::string* reason = nullptr);
// A guild mark: only an uncompressed 32-bit Targa of exactly side x side pixels, no image id and no
// colour map (an 18-byte header, the pixels, and at most a 26-byte footer after them). The header is
// checked before any pixel is read.
bool ReadMarkTarga(const uint8_t* data, size_t size, uint32_t side, ImageData& out, std::string* reason = nullptr);
// PNG, JPEG, BMP and GIF (first frame), as A8R8G8B8.
bool ReadCommonImage(const uint8_t* data, size_t size, ImageData& out, std::string* reason = nullptr);
// DDS by its magic, PNG/JPEG/BMP/GIF by theirs, anything else as Targa.
bool ReadImage(const uint8_t* data, size_t size, ImageData& out, std::string* reason = nullptr);

// Fills an image's chain down to 1 x 1 by box filtering its last level (16-bit and compressed
// levels through 32-bit pixels, stored back in the image's format).
void BuildMipChain(ImageData& image);
// Fills every level of a texture below srcLevel by box filtering, each from the one above (the
// effects library's box filter on a texture made in memory). InvalidCall for a missing or locked
// level or a format it cannot filter.
Result FilterTexture(Texture& texture, uint32_t srcLevel);
// Halves the image (dropping its first level where it has a smaller one) until it is no larger
// than the given sides (0: no limit); false for a format it cannot filter.
bool FitToSize(ImageData& image, uint32_t maxWidth, uint32_t maxHeight);
// A DDS file of the image with all its levels (32-bit layouts and DXT1/3/5); empty for other formats.
std::vector<uint8_t> WriteDds(const ImageData& image);
// A DDS file of a 2D texture's levels, converted to format (32-bit layouts, DXT1/3/5; a compressed
// texture is written as it is); empty for a volume, a cube or a format it cannot convert.
std::vector<uint8_t> WriteTextureDds(const Texture& texture, uint32_t format);

// Bytes of one level of a format (compressed formats in whole blocks); 0 for an unknown format.
uint64_t LevelSize(uint32_t format, uint32_t width, uint32_t height);
// Levels of a full chain down to 1 x 1.
uint32_t FullChainLevels(uint32_t width, uint32_t height);

// A texture from a whole image file in memory. width/height 0 or kLoaderDefault: the file's size,
// halved until it fits the device's largest texture (other sizes are refused); mipLevels 0 or
// kLoaderDefault: a full chain, else at most that many (levels the file lacks are box filtered);
// format Unknown: the file's own. InvalidData for bytes that are no image; the device's own result
// when it cannot make the texture.
Result CreateTextureFromFileInMemoryEx(RenderDevice& device, const void* data, uint32_t size, uint32_t width,
                                       uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t format,
                                       uint32_t pool, Texture** out);
// The same for a file on disk (path through the path resolver).
Result CreateTextureFromFileEx(RenderDevice& device, const char* path, uint32_t width, uint32_t height,
                               uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool, Texture** out);
Result CreateTextureFromFile(RenderDevice& device, const char* path, Texture** out);

// A volume texture from a DDS volume file (its most detailed level; 8-bit luminance spread to
// grey X8R8G8B8). InvalidData, with the reason, for bytes that are no volume.
Result CreateVolumeTextureFromFileInMemory(RenderDevice& device, const void* data, uint32_t size, Texture** out,
                                           std::string* reason = nullptr);
Result CreateVolumeTextureFromFile(RenderDevice& device, const char* path, Texture** out);
// A cube texture from a DDS cube map; InvalidData, with the reason, for bytes that are none.
Result CreateCubeTextureFromFileInMemory(RenderDevice& device, const void* data, uint32_t size, Texture** out,
                                         std::string* reason = nullptr);
Result CreateCubeTextureFromFile(RenderDevice& device, const char* path, Texture** out);

// An empty texture in memory, as the loader library makes one: a format the device cannot hold is
// replaced by its nearest relative (the byte-swapped 32-bit layouts by A8R8G8B8 and X8R8G8B8).
Result CreateTexture(RenderDevice& device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                     uint32_t format, uint32_t pool, Texture** out);

}  // namespace gfx
