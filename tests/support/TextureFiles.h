#pragma once
// Writers of the engine's texture files for tests, made field by field from the file formats' own
// byte tables (DDS header, Targa header), apart from the readers: qtx files (a DDS with the stamp
// over its first three bytes), uncompressed or DXT1/3/5 with mip levels, Targa qtx files and the
// frame lists of texture sequences.
#include "platform/gfx/RecordingDevice.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// Colour of pixel (x, y) of mip level `level`, as 0xAARRGGBB.
using PixelFn = uint32_t (*)(uint32_t x, uint32_t y, uint32_t level);
uint32_t CheckerPixels(uint32_t x, uint32_t y, uint32_t level);

// Pixel layouts the DDS writer knows.
enum class DdsLayout { A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4, R8G8B8, A8B8G8R8, L8, A8, DXT1, DXT3, DXT5 };

struct DdsDesc {
    DdsLayout layout = DdsLayout::A8R8G8B8;
    uint32_t width = 8, height = 8;
    uint32_t levels = 1;          // written mip levels (mip-map count field when above 1)
    PixelFn pixels = CheckerPixels;
    uint32_t declaredLevels = 0;  // mip-map count written in the header when non-zero (may lie)
    size_t cutBytes = 0;          // bytes cut from the end of the file
    uint32_t depth = 0;           // a volume texture of this many slices (each the level chain) when non-zero
    bool cube = false;            // a cube map: six faces, each the level chain
};

// A DDS file ("DDS " magic).
std::string DdsFile(const DdsDesc& desc);
// The same with "QIM" (or any stamp) over its first three bytes.
std::string QtxFile(const DdsDesc& desc, const std::string& stamp = "QIM");

// A Targa file: 24- or 32-bit true colour, optionally run-length coded, rows bottom first unless topFirst.
struct TargaDesc {
    uint32_t width = 4, height = 4;
    uint32_t bits = 32;
    bool rle = false;
    bool topFirst = false;
    uint8_t idLength = 0;  // an image-ID field of this many bytes is written
    PixelFn pixels = CheckerPixels;
};
std::string TargaFile(const TargaDesc& desc);
// Three stamp bytes, then the Targa file.
std::string TargaQtxFile(const TargaDesc& desc, const std::string& stamp = "QIM");

// A packed block as the server wraps pictures in: uint32 magic 0xFEDCBA98, uint32 packed flag, uint32
// packed size, uint32 unpacked size, then the data (a zlib stream when deflated). The deltas falsify
// the header's two sizes.
std::string PackedBlock(const std::string& data, bool deflate, int32_t packedDelta = 0, int32_t unpackedDelta = 0);
// The image challenge notice (0x142B, 8012 bytes): uint32 challenge id, uint32 value, uint32 block
// length (the block's own size unless given), the block, zeros to the end.
std::string ChallengeNotice(uint32_t id, uint32_t value, const std::string& block,
                            std::optional<uint32_t> length = std::nullopt);

// A texture-sequence list: int32 frame count (the number of names unless given), then each frame
// name as an int32 length and its bytes, no terminator.
std::string SequenceListFile(const std::vector<std::string>& frames, std::optional<int32_t> count = std::nullopt);

// The recording device's texture creations fail with these results, one each, then succeed
// (NotAvailable, OutOfVideoMemory, InvalidCall, OutOfMemory, InvalidData...).
void FailTextureCreations(gfx::RecordingDevice& device, std::initializer_list<gfx::Result> results);

// An image map (.emp): the engine string "EMP" (int32 length 3 and the bytes), int32 width and
// height, then the rows bottom first, 3 bytes a pixel (blue, green, red) all of one colour.
std::string EmpFile(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue);
// The same of any picture: pixel(x, y) gives the 0xRRGGBB of column x, row y counted from the top.
std::string EmpFile(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t x, uint32_t y)>& pixel);

// DXT1 blocks (8 bytes: two RGB565 end colours, then 2-bit indices, row by row, low bits first)
// of a width x height level as 0xAARRGGBB pixels, rows top first.
std::vector<uint32_t> DecodeDxt1(const uint8_t* blocks, uint32_t width, uint32_t height);

}  // namespace kit
