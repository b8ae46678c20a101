/*
 * Checks the readers that turn DDS, Targa and common image files into pixel levels, and the call
 * that makes a device texture from them. The kit writes files from a description, the reader takes
 * the bytes, and the pixels are compared with the checker pattern the kit drew from. Damaged files
 * are made by cutting the bytes, patching header fields or writing a header by hand. Pixels are
 * compared as 32-bit values with alpha in the top byte and blue in the lowest.
 */
#include "platform/gfx/TextureFile.h"

#include "platform/gfx/RecordingDevice.h"
#include "support/LeBytes.h"
#include "support/TextureFiles.h"

#include <stb/stb_image_write.h>
#include <gtest/gtest.h>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace texture_file_tests {

using namespace gfx;

// The pointer is into the string, so the string must outlive its use.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Reads one pixel of a level with 4 bytes per pixel and no padding between rows; other formats
// would give a wrong offset. A level's width is halved per step but never below 1: in an image 8
// wide, level 2 is 2 wide, so pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12.
uint32_t Pixel32(const ImageData& image, uint32_t level, uint32_t x, uint32_t y) {
    const uint32_t w = std::max(1u, image.width >> level);
    const uint8_t* p = &image.levels[level][(size_t(y) * w + x) * 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(DdsReader, EveryLayoutAndItsMipChain) {
    const struct {
        kit::DdsLayout layout;
        uint32_t format;
        // The 32 pixels take 128 bytes at 4 each and 64 at 2 each. The compressed formats store
        // two blocks of 4 x 4, at 8 bytes each for DXT1 and 16 for DXT3 and DXT5.
        uint32_t levelZeroBytes;  // for 8 x 4
    } cases[] = {
        {kit::DdsLayout::A8R8G8B8, fmt::A8R8G8B8, 128}, {kit::DdsLayout::X8R8G8B8, fmt::X8R8G8B8, 128},
        {kit::DdsLayout::R5G6B5, fmt::R5G6B5, 64},      {kit::DdsLayout::A1R5G5B5, fmt::A1R5G5B5, 64},
        {kit::DdsLayout::A4R4G4B4, fmt::A4R4G4B4, 64},  {kit::DdsLayout::DXT1, fmt::DXT1, 16},
        {kit::DdsLayout::DXT3, fmt::DXT3, 32},          {kit::DdsLayout::DXT5, fmt::DXT5, 32},
        // Layouts with no device format of their own become A8R8G8B8 / X8R8G8B8.
        {kit::DdsLayout::R8G8B8, fmt::X8R8G8B8, 128},   {kit::DdsLayout::A8B8G8R8, fmt::A8R8G8B8, 128},
        {kit::DdsLayout::L8, fmt::X8R8G8B8, 128},      {kit::DdsLayout::A8, fmt::A8R8G8B8, 128},
    };
    for (const auto& c : cases) {
        kit::DdsDesc desc;
        desc.layout = c.layout;
        desc.width = 8;
        desc.height = 4;
        // The full chain for this size: 8 x 4, 4 x 2, 2 x 1 and 1 x 1. The last two are smaller
        // than a compressed block.
        desc.levels = 4;
        const std::string file = kit::DdsFile(desc);
        ImageData image;
        std::string reason;
        ASSERT_TRUE(ReadDds(Bytes(file), file.size(), image, &reason)) << int(c.layout) << " " << reason;
        EXPECT_EQ(image.format, c.format) << int(c.layout);
        EXPECT_EQ(image.width, 8u);
        EXPECT_EQ(image.height, 4u);
        ASSERT_EQ(image.levels.size(), 4u) << int(c.layout);
        EXPECT_EQ(image.levels[0].size(), c.levelZeroBytes) << int(c.layout);
    }
    // Converted pixels keep their colours.
    kit::DdsDesc desc;
    desc.layout = kit::DdsLayout::A8B8G8R8;
    desc.levels = 2;
    const std::string file = kit::DdsFile(desc);
    ImageData image;
    ASSERT_TRUE(ReadDds(Bytes(file), file.size(), image));
    // This layout stores red and blue the other way round from A8R8G8B8, so equal pixels show that
    // the two were swapped, on the second level too.
    EXPECT_EQ(Pixel32(image, 0, 3, 1), kit::CheckerPixels(3, 1, 0));
    EXPECT_EQ(Pixel32(image, 1, 1, 2), kit::CheckerPixels(1, 2, 1));
}

TEST(DdsReader, LengthsAndCountsAreCheckedAgainstTheFile) {
    kit::DdsDesc desc;
    desc.width = desc.height = 8;
    desc.levels = 2;
    ImageData image;
    // A header claiming ten levels over data for two keeps the two that are there.
    desc.declaredLevels = 10;
    std::string file = kit::DdsFile(desc);
    ASSERT_TRUE(ReadDds(Bytes(file), file.size(), image));
    EXPECT_EQ(image.levels.size(), 2u);
    // A cut second level is dropped; a cut first level is no image.
    desc.declaredLevels = 0;
    desc.cutBytes = 1;
    file = kit::DdsFile(desc);
    ASSERT_TRUE(ReadDds(Bytes(file), file.size(), image));
    EXPECT_EQ(image.levels.size(), 1u);
    // With a single level the missing byte now falls in level 0, so nothing usable is left.
    desc.levels = 1;
    file = kit::DdsFile(desc);
    EXPECT_FALSE(ReadDds(Bytes(file), file.size(), image));
    // Header fields at their offsets of the byte table: size 124 at 4, height at 12, width at 16,
    // pixel-format size 32 at 76.
    file = kit::DdsFile({});
    // Every patch is applied to a fresh copy of a good file, so the one changed field is the
    // reason for the refusal. The width appears twice, as zero and as 268435456.
    for (const auto& [offset, value] : {std::pair<size_t, uint32_t>{4, 123}, {12, 0}, {16, 0}, {16, 0x10000000u}, {76, 31}}) {
        std::string bad = file;
        // Writes the value with its lowest byte first, as DDS headers store it: 123 becomes 7B 00
        // 00 00.
        for (int i = 0; i < 4; ++i) bad[offset + i] = char(value >> (8 * i));
        EXPECT_FALSE(ReadDds(Bytes(bad), bad.size(), image)) << offset;
    }
    // One byte short of the 4-byte mark and 124-byte header together.
    EXPECT_FALSE(ReadDds(Bytes(file), 127, image));
    EXPECT_FALSE(ReadDds(nullptr, 0, image));
}

// Reads the same picture in all eight combinations of packing, row order and depth. The expected
// pixels do not change with the row order, so the reader must turn bottom-first files over. The
// sides of 5 and 3 differ, which would reveal swapped axes.
TEST(TargaReader, OrientationDepthsAndRuns) {
    for (bool rle : {false, true})
        for (bool top : {false, true})
            for (uint32_t bits : {24u, 32u}) {
                kit::TargaDesc desc;
                desc.width = 5;
                desc.height = 3;
                desc.bits = bits;
                desc.rle = rle;
                desc.topFirst = top;
                const std::string file = kit::TargaFile(desc);
                ImageData image;
                std::string reason;
                ASSERT_TRUE(ReadTarga(Bytes(file), file.size(), image, &reason)) << reason;
                EXPECT_EQ(image.format, bits == 32 ? fmt::A8R8G8B8 : fmt::X8R8G8B8);
                for (uint32_t y = 0; y < 3; ++y)
                    for (uint32_t x = 0; x < 5; ++x)
                        EXPECT_EQ(Pixel32(image, 0, x, y), kit::CheckerPixels(x, y, 0) | 0xFF000000u)
                            << rle << top << bits << " " << x << "," << y;
            }
}

TEST(TargaReader, TruncatedAndOverlongDataIsRefused) {
    kit::TargaDesc desc;
    desc.rle = true;
    const std::string file = kit::TargaFile(desc);
    ImageData image;
    // A Targa header is 18 bytes, so these cuts leave the header whole and some pixel data after
    // it.
    for (size_t cut = 1; cut < file.size() - 18; cut += 3)
        EXPECT_FALSE(ReadTarga(Bytes(file), file.size() - cut, image)) << cut;
    // A repeat packet running past the last pixel.
    kit::LeBytes bad;
    // Image type 10 is run-length true colour; the image is 2 x 1 at 24 bits.
    bad.U8(0).U8(0).U8(10).Zeros(5).U16(0).U16(0).U16(2).U16(1).U8(24).U8(0);
    // The low seven bits hold the run length less one, so this packet repeats its colour 5 times
    // in an image of 2 pixels.
    bad.U8(0x80 | 4).U8(1).U8(2).U8(3);
    EXPECT_FALSE(ReadTarga(Bytes(bad.Str()), bad.Size(), image));
    // A few bytes claiming a huge run-length image are refused before any image is made, as is a
    // side beyond the largest texture.
    kit::LeBytes huge;
    // 8192 x 8192 pixels at 4 bytes would need 256 MB, while the 23 bytes here hold a single
    // packet of 128 pixels.
    huge.U8(0).U8(0).U8(10).Zeros(5).U16(0).U16(0).U16(8192).U16(8192).U8(32).U8(8);
    huge.U8(0xFF).U32(0xFF102030u);
    EXPECT_FALSE(ReadTarga(Bytes(huge.Str()), huge.Size(), image));
    kit::LeBytes wide;
    // All 27000 bytes for 9000 pixels are present, so the width alone causes the refusal.
    wide.U8(0).U8(0).U8(2).Zeros(5).U16(0).U16(0).U16(9000).U16(1).U8(24).U8(0).Zeros(27000);
    EXPECT_FALSE(ReadTarga(Bytes(wide.Str()), wide.Size(), image));
    // Unknown image type, zero size.
    std::string other = kit::TargaFile({});
    // The byte at offset 2 is the image type.
    other[2] = 7;
    EXPECT_FALSE(ReadTarga(Bytes(other), other.size(), image));
    EXPECT_FALSE(ReadTarga(Bytes(file), 17, image));
}

TEST(ImageLoader, CommonFormatsThroughStbAndTheDeviceMakesTheTexture) {
    // A 2 x 2 PNG.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0};
    std::string png;
    // The writer may hand over its output in pieces, so the callback appends each one. The final 8
    // is the row length, 2 pixels of 4 bytes.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); },
                           &png, 2, 2, 4, rgba, 8);
    ImageData image;
    ASSERT_TRUE(ReadImage(Bytes(png), png.size(), image));
    EXPECT_EQ(image.format, fmt::A8R8G8B8);
    EXPECT_EQ(Pixel32(image, 0, 0, 0), 0xFFFF0000u);
    // The third pixel was written as the bytes 0, 0, 255, 128, which is blue with alpha 0x80.
    EXPECT_EQ(Pixel32(image, 0, 0, 1), 0x800000FFu);

    RecordingDevice device;
    ASSERT_EQ(device.Init(), result::Ok);
    // Only its address is used, as a window handle that is not null.
    static int window;
    ASSERT_EQ(device.SetWindow(&window, &window, &window), result::Ok);
    ASSERT_EQ(device.CreateDevice(0, true, 640, 480, nullptr, nullptr, nullptr), result::Ok);
    Texture* texture = nullptr;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device, png.data(), uint32_t(png.size()), 0, 0, 0, 0, fmt::Unknown,
                                              pool::Managed, &texture),
              result::Ok);
    // The PNG holds one image, so the 1 x 1 level below it was made while creating the texture.
    EXPECT_EQ(texture->Levels(), 2u);
    texture->Release();
    EXPECT_EQ(CreateTextureFromFileInMemoryEx(device, "nothing", 7, 0, 0, 0, 0, fmt::Unknown, pool::Managed, &texture),
              result::InvalidData);
    // The variable still held the released texture from above, so null shows that a failed call
    // clears it.
    EXPECT_EQ(texture, nullptr);
    // Compressed levels on a device without block compression arrive decompressed.
    device.textureFormats.erase(fmt::DXT1);
    kit::DdsDesc desc;
    desc.layout = kit::DdsLayout::DXT1;
    const std::string dds = kit::DdsFile(desc);
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device, dds.data(), uint32_t(dds.size()), 0, 0, 1, 0, fmt::Unknown,
                                              pool::Managed, &texture),
              result::Ok);
    EXPECT_EQ(texture->Format(), fmt::A8R8G8B8);
    texture->Release();
}

}  // namespace texture_file_tests
}  // namespace
