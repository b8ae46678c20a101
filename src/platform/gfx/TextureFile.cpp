/*
 * Turns image bytes into device textures and writes textures back out as DDS. Readers for DDS,
 * Targa and the common picture formats fill an ImageData, whose levels run from largest to
 * smallest in one pixel format; the creating functions then adapt it to the device's formats and
 * size limits, bring its mip chain to the wanted length and copy it level by level into a locked
 * texture. Filtering goes through 32-bit BGRA pixels: LevelToArgb unpacks a level, HalveLevel
 * shrinks it and ArgbToLevel packs it again. Volume and cube textures have readers of their own
 * and take only the top level. The functions taking a path read the whole file and pass its bytes
 * to their in-memory counterparts.
 */
#include "platform/gfx/TextureFile.h"

#include "platform/FileSystem.h"
#include "platform/gfx/ImageBytes.h"

#include <squish.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

constexpr uint32_t kDdsMagic = 0x20534444u;  // "DDS "
constexpr uint32_t kDdsHeaderSize = 124;
// The pixels start at byte 128, after the 4-byte magic and the 124-byte header.
constexpr uint32_t kDdsDataOffset = 4 + kDdsHeaderSize;
constexpr uint32_t kDdsdMipMapCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;
// Largest image file the loader takes whole into memory.
constexpr int64_t kMaxImageFile = 256ll << 20;

using imagebytes::Expand8;
using imagebytes::Fail;
using imagebytes::Le16;
using imagebytes::Le32;

bool IsCompressed(uint32_t format) {
    return format == fmt::DXT1 || format == fmt::DXT2 || format == fmt::DXT3 || format == fmt::DXT5;
}

// Bit position and width of a channel mask.
void MaskShape(uint32_t mask, uint32_t& shift, uint32_t& bits) {
    shift = bits = 0;
    // An empty mask has to leave here, as the loop below would never find a set bit. Its width of
    // 0 tells the callers that the channel is absent.
    if (!mask) return;
    // For the mask 0x7E0 five zero bits are shifted out and six set bits are counted, giving shift
    // 5 and width 6.
    while (!(mask & 1u)) { mask >>= 1; ++shift; }
    while (mask & 1u) { mask >>= 1; ++bits; }
}

// The device format whose layout the masks name exactly, or Unknown.
uint32_t NativeFormat(uint32_t bitCount, uint32_t r, uint32_t g, uint32_t b, uint32_t a, bool alpha) {
    // A header may hold an alpha mask while its flags announce no alpha. Clearing the mask lets
    // such pixels match the layouts without alpha.
    if (!alpha) a = 0;
    struct Layout { uint32_t bits, r, g, b, a, format; };
    static const Layout layouts[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, fmt::A8R8G8B8}, {32, 0xFF0000, 0xFF00, 0xFF, 0, fmt::X8R8G8B8},
        {16, 0xF800, 0x7E0, 0x1F, 0, fmt::R5G6B5},                {16, 0x7C00, 0x3E0, 0x1F, 0x8000, fmt::A1R5G5B5},
        {16, 0x7C00, 0x3E0, 0x1F, 0, fmt::X1R5G5B5},              {16, 0xF00, 0xF0, 0xF, 0xF000, fmt::A4R4G4B4},
        {16, 0xF00, 0xF0, 0xF, 0, fmt::X4R4G4B4},
    };
    // All masks and the bit count must match, since the bytes of a match are used unconverted.
    // 32-bit pixels with red and blue exchanged match nothing here and go through ConvertByMasks.
    for (const Layout& l : layouts)
        if (l.bits == bitCount && l.r == r && l.g == g && l.b == b && l.a == a) return l.format;
    return fmt::Unknown;
}

// Pixels of some other uncompressed layout, into A8R8G8B8 (missing alpha is opaque; luminance
// goes to all three colours).
void ConvertByMasks(const uint8_t* src, uint32_t pixels, uint32_t bytesPerPixel, uint32_t r, uint32_t g, uint32_t b,
                    uint32_t a, bool luminance, uint8_t* dst) {
    uint32_t rs, rb, gs, gb, bs, bb, as, ab;
    MaskShape(r, rs, rb);
    MaskShape(g, gs, gb);
    MaskShape(b, bs, bb);
    MaskShape(a, as, ab);
    for (uint32_t i = 0; i < pixels; ++i, src += bytesPerPixel, dst += 4) {
        uint32_t v = 0;
        // Builds the pixel from its bytes lowest first, so the same masks work for 1 to 4 bytes
        // per pixel on any machine.
        for (uint32_t k = 0; k < bytesPerPixel; ++k) v |= uint32_t(src[k]) << (8 * k);
        uint32_t red = Expand8((v & r) >> rs, rb);
        // Luminance has a single channel, described by the red mask; the green and blue masks are
        // not consulted.
        uint32_t green = luminance ? red : Expand8((v & g) >> gs, gb);
        uint32_t blue = luminance ? red : Expand8((v & b) >> bs, bb);
        uint32_t alpha = a ? Expand8((v & a) >> as, ab) : 255;
        dst[0] = uint8_t(blue);
        dst[1] = uint8_t(green);
        dst[2] = uint8_t(red);
        dst[3] = uint8_t(alpha);
    }
}

// One 32-bit level halved by a box filter (odd edges repeat their last pixel).
std::vector<uint8_t> HalveLevel(const std::vector<uint8_t>& src, uint32_t w, uint32_t h) {
    // A side of 1 stays 1, and the clamps below then make both samples of a pair the same pixel. A
    // row of 5 gives 2 pixels, from columns 0-1 and 2-3.
    uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
    std::vector<uint8_t> out(size_t(nw) * nh * 4);
    for (uint32_t y = 0; y < nh; ++y) {
        uint32_t y0 = std::min(h - 1, y * 2), y1 = std::min(h - 1, y * 2 + 1);
        for (uint32_t x = 0; x < nw; ++x) {
            uint32_t x0 = std::min(w - 1, x * 2), x1 = std::min(w - 1, x * 2 + 1);
            for (uint32_t c = 0; c < 4; ++c) {
                uint32_t sum = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                               src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
                // Adding 2 rounds to nearest instead of down: 10, 10, 11 and 11 sum to 42, and 44
                // / 4 gives 11.
                out[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
        }
    }
    return out;
}

// Sixteen-bit layouts by their channel masks.
struct Layout16 {
    uint32_t format, r, g, b, a;
};
// Returns an entry of a static table, so the pointer stays valid and nobody frees it. Null means
// that the format is not one of these 16-bit layouts.
const Layout16* FindLayout16(uint32_t format) {
    static const Layout16 layouts[] = {
        {fmt::R5G6B5, 0xF800, 0x7E0, 0x1F, 0},          {fmt::X1R5G5B5, 0x7C00, 0x3E0, 0x1F, 0},
        {fmt::A1R5G5B5, 0x7C00, 0x3E0, 0x1F, 0x8000},   {fmt::A4R4G4B4, 0xF00, 0xF0, 0xF, 0xF000},
        {fmt::X4R4G4B4, 0xF00, 0xF0, 0xF, 0},
    };
    for (const Layout16& l : layouts)
        if (l.format == format) return &l;
    return nullptr;
}

int SquishFlags(uint32_t format) {
    // DXT2 shares the block layout of DXT3 and differs only in its colours being premultiplied by
    // alpha, so both use the same codec. Callers test IsCompressed first, as any other format
    // would also come out as DXT3.
    return format == fmt::DXT1 ? squish::kDxt1 : format == fmt::DXT5 ? squish::kDxt5 : squish::kDxt3;
}

// Swaps the red and blue bytes of 32-bit pixels (squish works on RGBA, the device on BGRA bytes).
void SwapRedBlue(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}

// One level of any format the loader makes as A8R8G8B8 pixels; false for a format it does not know.
bool LevelToArgb(uint32_t format, const std::vector<uint8_t>& level, uint32_t w, uint32_t h,
                 std::vector<uint8_t>& out) {
    // The size tests in each branch demand a level without row padding and of exactly the expected
    // length. They also guard the decoders, which are given no length of their own.
    const size_t pixels = size_t(w) * h;
    if (format == fmt::A8R8G8B8 || format == fmt::X8R8G8B8) {
        // The layout is already the wanted one, so the bytes are copied as they are, including the
        // unused fourth byte of X8R8G8B8.
        out = level;
        return out.size() == pixels * 4;
    }
    if (IsCompressed(format)) {
        if (level.size() != LevelSize(format, w, h)) return false;
        out.assign(pixels * 4, 0);
        squish::DecompressImage(out.data(), int(w), int(h), level.data(), SquishFlags(format));
        // squish delivers RGBA, so red and blue change places before anyone reads the result as
        // BGRA.
        SwapRedBlue(out);
        return true;
    }
    const Layout16* l = FindLayout16(format);
    if (!l || level.size() != pixels * 2) return false;
    out.assign(pixels * 4, 0);
    ConvertByMasks(level.data(), uint32_t(pixels), 2, l->r, l->g, l->b, l->a, false, out.data());
    return true;
}

// A8R8G8B8 pixels back into the level bytes of the format (LevelToArgb's formats).
std::vector<uint8_t> ArgbToLevel(uint32_t format, std::vector<uint8_t> argb, uint32_t w, uint32_t h) {
    // The pixels come by value: this branch can hand them straight back, and the compressed one
    // can swap their channels without touching the caller's copy.
    if (format == fmt::A8R8G8B8 || format == fmt::X8R8G8B8) return argb;
    if (IsCompressed(format)) {
        std::vector<uint8_t> blocks(size_t(LevelSize(format, w, h)));
        SwapRedBlue(argb);
        squish::CompressImage(argb.data(), int(w), int(h), blocks.data(), SquishFlags(format));
        return blocks;
    }
    const Layout16* l = FindLayout16(format);
    const size_t pixels = size_t(w) * h;
    std::vector<uint8_t> out(pixels * 2);
    // Scales an 8-bit value to the width of the mask with rounding and moves it into place. For
    // 200 and the mask 0xF800, (200 * 31 + 127) / 255 is 24, shifted by 11 to 0xC000. A one-bit
    // alpha is set from 128 upwards, and an absent channel gives 0.
    auto pack = [](uint32_t value8, uint32_t mask) -> uint32_t {
        uint32_t shift, bits;
        MaskShape(mask, shift, bits);
        if (!bits) return 0;
        const uint32_t max = (1u << bits) - 1;
        return ((value8 * max + 127) / 255) << shift;
    };
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &argb[i * 4];
        const uint32_t v = pack(p[2], l->r) | pack(p[1], l->g) | pack(p[0], l->b) | pack(p[3], l->a);
        // Low byte first, the order in which ConvertByMasks puts a pixel together.
        out[i * 2] = uint8_t(v);
        out[i * 2 + 1] = uint8_t(v >> 8);
    }
    return out;
}

// Compressed levels into A8R8G8B8, for a device without block compression.
bool Decompress(ImageData& image) {
    // The sizes are followed down the chain, because a level holds only bytes and LevelToArgb
    // needs the level's own width and height. On failure the earlier levels are already unpacked
    // while the format still names the blocks, so the image must be dropped, as the loader does.
    uint32_t w = image.width, h = image.height;
    for (std::vector<uint8_t>& level : image.levels) {
        std::vector<uint8_t> argb;
        if (!LevelToArgb(image.format, level, w, h, argb)) return false;
        level.swap(argb);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    image.format = fmt::A8R8G8B8;
    return true;
}

bool HasMagic(const uint8_t* data, size_t size, const char* magic, size_t length) {
    // The length is tested first, so that short data is not read past its end.
    return size >= length && std::memcmp(data, magic, length) == 0;
}

}  // namespace

// Counts the levels down to 1 by 1, led by the longer side: 256 by 64 has 9 levels, and so has 300
// by 200, through 150, 75, 37, 18, 9, 4, 2 and 1.
uint32_t FullChainLevels(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    for (uint32_t s = std::max(width, height); s > 1; s >>= 1) ++levels;
    return levels;
}

uint64_t LevelSize(uint32_t format, uint32_t width, uint32_t height) {
    if (IsCompressed(format)) {
        // Blocks cover 4 by 4 pixels and partial ones count whole: 10 by 10 pixels of DXT1 take 3
        // * 3 * 8 = 72 bytes, and a 1 by 1 level still takes one block.
        uint64_t blocks = uint64_t(std::max(1u, (width + 3) / 4)) * std::max(1u, (height + 3) / 4);
        return blocks * (format == fmt::DXT1 ? 8 : 16);
    }
    return uint64_t(width) * height * fmt::BytesPerPixel(format);
}

// Works out the stored format first, then walks the levels from the largest down. Formats the
// device knows keep their bytes; the rest are converted to 32-bit pixels while the levels are
// read.
bool ReadDds(const uint8_t* data, size_t size, ImageData& out, std::string* reason) {
    out = ImageData{};
    if (!data || size < kDdsDataOffset) return Fail(reason, "shorter than a DDS header");
    if (Le32(data) != kDdsMagic) return Fail(reason, "no DDS magic");
    // From here offsets count from the header and not from the magic, so they are 4 less than the
    // positions in the data.
    const uint8_t* h = data + 4;
    if (Le32(h) != kDdsHeaderSize || Le32(h + 72) != 32) return Fail(reason, "bad DDS header size");
    const uint32_t flags = Le32(h + 4), height = Le32(h + 8), width = Le32(h + 12);
    const uint32_t pfFlags = Le32(h + 76), fourCC = Le32(h + 80), bitCount = Le32(h + 84);
    const uint32_t rMask = Le32(h + 88), gMask = Le32(h + 92), bMask = Le32(h + 96), aMask = Le32(h + 100);
    const uint32_t caps2 = Le32(h + 108);
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return Fail(reason, "bad DDS size");
    if (caps2 & (kCaps2CubeMap | kCaps2Volume)) return Fail(reason, "DDS is not a 2D texture");
    // A header may announce a chain and give a count of 0, which is read as one level.
    uint32_t levels = (flags & kDdsdMipMapCount) ? std::max(1u, Le32(h + 24)) : 1;
    // A larger count is cut to the full chain, where both sides have reached 1: a count of 20 for
    // a 256 by 256 picture becomes 9.
    levels = std::min(levels, FullChainLevels(width, height));

    uint32_t fileFormat = fmt::Unknown, sourceBytes = 0;
    bool convert = false, luminance = false;
    if (pfFlags & kPfFourCC) {
        if (fourCC != fmt::DXT1 && fourCC != fmt::DXT2 && fourCC != fmt::DXT3 && fourCC != fmt::DXT5)
            return Fail(reason, "unsupported DDS compression");
        // The block layout is the same, so the bytes are kept and only the name changes. The
        // colours stay premultiplied by alpha, as DXT2 stores them.
        fileFormat = fourCC == fmt::DXT2 ? fmt::DXT3 : fourCC;
    } else if (pfFlags & (kPfRgb | kPfLuminance | kPfAlpha)) {
        if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
            return Fail(reason, "unsupported DDS bit count");
        sourceBytes = bitCount / 8;
        const bool alpha = (pfFlags & (kPfAlphaPixels | kPfAlpha)) != 0;
        // Layouts without a device format of their own (24-bit, luminance, alpha only, other masks)
        // become 32-bit pixels.
        fileFormat = (pfFlags & kPfRgb) ? NativeFormat(bitCount, rMask, gMask, bMask, aMask, alpha) : fmt::Unknown;
        if (fileFormat == fmt::Unknown) {
            convert = true;
            luminance = (pfFlags & kPfLuminance) != 0;
            // The converted pixels have a fourth byte in either case; the format tells whether it
            // carries the picture's alpha or is mere filling.
            fileFormat = alpha && aMask ? fmt::A8R8G8B8 : fmt::X8R8G8B8;
            if ((pfFlags & kPfRgb) && !(rMask | gMask | bMask)) return Fail(reason, "DDS without colour masks");
        }
    } else {
        return Fail(reason, "unsupported DDS pixel format");
    }

    size_t offset = kDdsDataOffset;
    uint32_t w = width, hgt = height;
    for (uint32_t level = 0; level < levels; ++level) {
        // A level that will be converted is measured by its stored pixel size, not by the 4 bytes
        // it grows to: 100 by 10 pixels of 24 bits take 3000 bytes, rows following each other
        // without padding.
        uint64_t bytes = IsCompressed(fileFormat) ? LevelSize(fileFormat, w, hgt) : uint64_t(w) * hgt * sourceBytes;
        // Since offset moves only over levels that passed this test, it cannot exceed size and the
        // subtraction cannot wrap.
        if (bytes > size - offset) {
            if (level == 0) return Fail(reason, "DDS data shorter than its first level");
            break;  // a chain cut short keeps the levels that are whole
        }
        std::vector<uint8_t> pixels;
        if (convert) {
            pixels.resize(size_t(w) * hgt * 4);
            const bool alpha = (pfFlags & (kPfAlphaPixels | kPfAlpha)) != 0;
            ConvertByMasks(data + offset, w * hgt, sourceBytes, rMask, gMask, bMask, alpha ? aMask : 0, luminance,
                           pixels.data());
        } else {
            pixels.assign(data + offset, data + offset + bytes);
        }
        out.levels.push_back(std::move(pixels));
        offset += size_t(bytes);
        w = std::max(1u, w / 2);
        hgt = std::max(1u, hgt / 2);
    }
    out.format = fileFormat;
    out.width = width;
    out.height = height;
    return true;
}

// Hands PNG, JPEG, BMP and GIF bytes to stb_image and turns its RGBA result into one BGRA level.
// The length limit is there because stb_image takes the size as an int.
bool ReadCommonImage(const uint8_t* data, size_t size, ImageData& out, std::string* reason) {
    out = ImageData{};
    if (!data || size == 0 || size > size_t(INT32_MAX)) return Fail(reason, "no image bytes");
    int w = 0, h = 0, channels = 0;
    // Reads the header alone, so the size limits below apply before memory for the pixels is
    // taken.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels)) return Fail(reason, "not a readable image");
    // A few compressed bytes may claim a huge picture: the decoder would make it before failing.
    if (w <= 0 || h <= 0 || uint32_t(w) > kMaxTextureSide || uint32_t(h) > kMaxTextureSide ||
        uint64_t(w) * uint64_t(h) > uint64_t(4096) * 4096)
        return Fail(reason, "bad image size");
    // Four channels are asked for whatever the picture has, while channels still reports the
    // picture's own number; the choice of format below relies on that.
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!rgba) return Fail(reason, "image data cannot be decoded");
    std::vector<uint8_t> level(size_t(w) * h * 4);
    for (size_t i = 0; i < level.size(); i += 4) {
        level[i] = rgba[i + 2];
        level[i + 1] = rgba[i + 1];
        level[i + 2] = rgba[i];
        level[i + 3] = rgba[i + 3];
    }
    stbi_image_free(rgba);
    // Two channels are grey with alpha and four are colour with alpha. One or three have no alpha,
    // and stb_image filled the fourth byte with 255.
    out.format = (channels == 2 || channels == 4) ? fmt::A8R8G8B8 : fmt::X8R8G8B8;
    out.width = uint32_t(w);
    out.height = uint32_t(h);
    out.levels.push_back(std::move(level));
    return true;
}

// Targa has no magic at its start, so it is what remains when no other signature fits. The
// signatures hide no readable Targa: the second byte of each is above 1, a colour map type
// ReadTarga refuses.
bool ReadImage(const uint8_t* data, size_t size, ImageData& out, std::string* reason) {
    if (HasMagic(data, size, "DDS ", 4)) return ReadDds(data, size, out, reason);
    if (HasMagic(data, size, "\x89PNG", 4) || HasMagic(data, size, "\xFF\xD8\xFF", 3) || HasMagic(data, size, "BM", 2) ||
        HasMagic(data, size, "GIF8", 4))
        return ReadCommonImage(data, size, out, reason);
    return ReadTarga(data, size, out, reason);
}

// Adds only the levels that are missing and leaves those present untouched. If the format cannot
// be unpacked, the chain stays short without an error, so callers must go by the number of levels
// and not assume a full chain.
void BuildMipChain(ImageData& image) {
    if (image.levels.empty()) return;
    const uint32_t full = FullChainLevels(image.width, image.height);
    if (image.levels.size() >= full) return;
    const uint32_t last = uint32_t(image.levels.size()) - 1;
    // The size of the last level present, which is the source for the new ones: with 3 levels of a
    // 256 by 64 picture it is 64 by 16.
    uint32_t w = std::max(1u, image.width >> last), h = std::max(1u, image.height >> last);
    // Filtered as 32-bit pixels and stored back in the image's own format.
    std::vector<uint8_t> argb;
    if (!LevelToArgb(image.format, image.levels.back(), w, h, argb)) return;
    while (image.levels.size() < full) {
        // Each level is filtered from the unpacked pixels of the one before, not from its packed
        // bytes, so the loss of block compression or 16-bit rounding does not build up down the
        // chain.
        argb = HalveLevel(argb, w, h);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        image.levels.push_back(ArgbToLevel(image.format, argb, w, h));
    }
}

// Rebuilds the levels below srcLevel from it, leaving srcLevel itself and those above it alone. If
// a lock fails midway, the levels already written keep their new content.
Result FilterTexture(Texture& texture, uint32_t srcLevel) {
    if (srcLevel >= texture.Levels()) return result::InvalidCall;
    uint32_t w = std::max(1u, texture.Width() >> srcLevel), h = std::max(1u, texture.Height() >> srcLevel);
    std::vector<uint8_t> argb;
    if (!LevelToArgb(texture.Format(), texture.LevelData(srcLevel), w, h, argb)) return result::InvalidCall;
    for (uint32_t level = srcLevel + 1; level < texture.Levels(); ++level) {
        argb = HalveLevel(argb, w, h);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        const std::vector<uint8_t> bytes = ArgbToLevel(texture.Format(), argb, w, h);
        LockedRect rect;
        if (Failed(texture.LockRect(level, rect, 0))) return result::InvalidCall;
        // The copy is limited by the level's own storage as well as by the packed bytes, so a
        // difference between the two cannot write past the texture.
        std::memcpy(rect.bits, bytes.data(), std::min(bytes.size(), texture.LevelData(level).size()));
        texture.UnlockRect(level);
    }
    return result::Ok;
}

bool FitToSize(ImageData& image, uint32_t maxWidth, uint32_t maxHeight) {
    // A limit of 0 means no limit. Both sides are halved together to keep the proportions: 5000 by
    // 300 under a limit of 2048 goes to 2500 by 150 and then to 1250 by 75. The loop ends because
    // a side of 1 cannot exceed a limit that is set.
    while (!image.levels.empty() && ((maxWidth && image.width > maxWidth) || (maxHeight && image.height > maxHeight))) {
        if (image.levels.size() > 1) {
            // The file's own smaller level is the picture at half size.
            image.levels.erase(image.levels.begin());
        } else {
            std::vector<uint8_t> argb;
            // With a single level left, the smaller picture has to be made here. A format
            // LevelToArgb does not know fails the call instead of giving a picture that is too
            // large.
            if (!LevelToArgb(image.format, image.levels[0], image.width, image.height, argb)) return false;
            image.levels[0] = ArgbToLevel(image.format, HalveLevel(argb, image.width, image.height),
                                          std::max(1u, image.width / 2), std::max(1u, image.height / 2));
        }
        // Follows both branches, so width and height again describe levels[0] before the next
        // test.
        image.width = std::max(1u, image.width / 2);
        image.height = std::max(1u, image.height / 2);
    }
    return true;
}

// Writes the 128-byte header field by field, then the levels as they stand, largest first and
// without padding. Only compressed and 32-bit formats are written; others give an empty result.
std::vector<uint8_t> WriteDds(const ImageData& image) {
    const bool compressed = IsCompressed(image.format);
    if (!compressed && image.format != fmt::A8R8G8B8 && image.format != fmt::X8R8G8B8) return {};
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t levels = uint32_t(image.levels.size());
    u32(kDdsMagic);
    u32(kDdsHeaderSize);
    // The first four bits declare caps, height, width and pixel format as present. 0x80000 says
    // that the size field two places further on is that of the whole top level, and 0x8 that it is
    // the length of one row.
    u32(0x1 | 0x2 | 0x4 | 0x1000 | (levels > 1 ? kDdsdMipMapCount : 0) | (compressed ? 0x80000 : 0x8));
    u32(image.height);
    u32(image.width);
    u32(compressed ? uint32_t(LevelSize(image.format, image.width, image.height)) : image.width * 4);
    u32(0);
    // A single level is written as count 0 with the mip flag off, which ReadDds takes as one
    // level.
    u32(levels > 1 ? levels : 0);
    for (int i = 0; i < 11; ++i) u32(0);
    u32(32);
    if (compressed) {
        u32(kPfFourCC);
        u32(image.format);
        // The bit count and the four masks mean nothing for blocks, yet their places must be
        // filled to keep the header at its fixed length.
        for (int i = 0; i < 5; ++i) u32(0);
    } else {
        const bool alpha = image.format == fmt::A8R8G8B8;
        u32(kPfRgb | (alpha ? kPfAlphaPixels : 0));
        u32(0);
        u32(32);
        u32(0xFF0000);
        u32(0xFF00);
        u32(0xFF);
        u32(alpha ? 0xFF000000u : 0);
    }
    // The texture capability, joined by the mipmap and complex bits when there is a chain. The
    // four zeros after it complete the 124 bytes.
    u32(0x1000 | (levels > 1 ? 0x400008 : 0));
    for (int i = 0; i < 4; ++i) u32(0);
    for (const std::vector<uint8_t>& level : image.levels) out.insert(out.end(), level.begin(), level.end());
    return out;
}

std::vector<uint8_t> WriteTextureDds(const Texture& texture, uint32_t format) {
    if (texture.IsVolume() || texture.IsCube()) return {};
    const uint32_t source = texture.Format();
    ImageData image;
    image.width = texture.Width();
    image.height = texture.Height();
    // Compressed levels are copied block for block, so the requested format counts only for
    // uncompressed textures.
    image.format = IsCompressed(source) ? source : format;
    for (uint32_t level = 0; level < texture.Levels(); ++level) {
        const uint32_t w = std::max(1u, image.width >> level), h = std::max(1u, image.height >> level);
        const std::vector<uint8_t>& bytes = texture.LevelData(level);
        if (IsCompressed(source)) {
            image.levels.push_back(bytes);
            continue;
        }
        // Rows one after the other, without the level's pitch.
        const uint32_t pitch = texture.LevelPitch(level), row = w * fmt::BytesPerPixel(source);
        // The last row need not be padded to the pitch. With 50 rows of 200 bytes at a pitch of
        // 256, 49 * 256 + 200 = 12744 bytes are enough.
        if (row == 0 || bytes.size() < size_t(pitch) * (h - 1) + row) return {};
        std::vector<uint8_t> packed;
        packed.reserve(size_t(row) * h);
        for (uint32_t y = 0; y < h; ++y) packed.insert(packed.end(), bytes.begin() + ptrdiff_t(size_t(y) * pitch),
                                                       bytes.begin() + ptrdiff_t(size_t(y) * pitch + row));
        std::vector<uint8_t> argb;
        if (!LevelToArgb(source, packed, w, h, argb)) return {};
        image.levels.push_back(ArgbToLevel(image.format, std::move(argb), w, h));
    }
    return WriteDds(image);
}

// Decodes the data, checks it against what the caller asked for, adapts it to the device and
// uploads it. The out pointer is cleared before anything can fail, so a failed call leaves null
// there.
Result CreateTextureFromFileInMemoryEx(RenderDevice& device, const void* data, uint32_t size, uint32_t width,
                                       uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t format,
                                       uint32_t pool, Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!data || size == 0) return result::InvalidCall;
    ImageData image;
    if (!ReadImage(static_cast<const uint8_t*>(data), size, image)) return result::InvalidData;
    // Both 0 and kLoaderDefault leave a value to the picture. A size or format that is given must
    // equal the picture's own, as nothing is scaled or converted to meet it.
    auto given = [](uint32_t v) { return v != 0 && v != kLoaderDefault; };
    if ((given(width) && width != image.width) || (given(height) && height != image.height)) return result::InvalidCall;
    if (given(format) && format != image.format) return result::InvalidCall;

    // Only compressed pictures have a fallback here. An uncompressed format the device lacks goes
    // on unchanged, and CreateTexture decides about it. This comes after the format comparison,
    // which is thus made with the picture's own format.
    if (!device.CheckDeviceFormat(0, devtype::Hal, fmt::X8R8G8B8, 0, rtype::Texture, image.format) &&
        IsCompressed(image.format) && !Decompress(image))
        return result::InvalidData;
    // A picture larger than the device takes is halved until it fits.
    const Caps& caps = device.GetDeviceCaps();
    // Fitting precedes the level count, because a halved picture has a shorter full chain.
    if (!FitToSize(image, caps.maxTextureWidth, caps.maxTextureHeight)) return result::NotAvailable;
    const uint32_t full = FullChainLevels(image.width, image.height);
    // Three levels asked of a 256 by 256 picture give 3, twenty give 9, and none given also means
    // all 9.
    const uint32_t wanted = given(mipLevels) ? std::min(mipLevels, full) : full;
    if (image.levels.size() > wanted) image.levels.resize(wanted);
    // Levels the file lacks are filtered down from its last one.
    if (image.levels.size() < wanted) {
        BuildMipChain(image);
        // BuildMipChain fills the chain down to 1 by 1 whatever was asked for, so the surplus is
        // cut off again.
        if (image.levels.size() > wanted) image.levels.resize(wanted);
    }

    Texture* texture = nullptr;
    // The number of levels really present is passed, not the wanted one, as BuildMipChain may have
    // left the chain short.
    Result r = device.CreateTexture(image.width, image.height, uint32_t(image.levels.size()), usage, image.format, pool,
                                    &texture);
    if (Failed(r)) return r;
    for (uint32_t level = 0; level < texture->Levels() && level < image.levels.size(); ++level) {
        LockedRect rect;
        if (Failed(texture->LockRect(level, rect, 0))) {
            // The texture has not reached the caller yet, so it is released here or it would leak.
            texture->Release();
            return result::InvalidCall;
        }
        const std::vector<uint8_t>& src = image.levels[level];
        std::memcpy(rect.bits, src.data(), std::min(src.size(), texture->LevelData(level).size()));
        texture->UnlockRect(level);
    }
    *out = texture;
    return result::Ok;
}

namespace {
// A picture file read whole: missing or empty is NotFound, one larger than any picture is InvalidData.
Result ReadImageFile(const char* path, std::vector<uint8_t>& bytes) {
    if (!path) return result::InvalidCall;
    const int64_t length = plat::FileSize(path);
    if (length <= 0) return result::NotFound;
    // The length is tested before reading, so an oversized file takes no memory. The limit of 256
    // MiB also lets the callers narrow the byte count to 32 bits without loss.
    if (length > kMaxImageFile) return result::InvalidData;
    if (!plat::ReadWholeFile(path, bytes) || bytes.empty()) return result::NotFound;
    return result::Ok;
}
}  // namespace

Result CreateTextureFromFileEx(RenderDevice& device, const char* path, uint32_t width, uint32_t height,
                               uint32_t mipLevels, uint32_t usage, uint32_t format, uint32_t pool, Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    std::vector<uint8_t> bytes;
    const Result read = ReadImageFile(path, bytes);
    if (Failed(read)) return read;
    return CreateTextureFromFileInMemoryEx(device, bytes.data(), uint32_t(bytes.size()), width, height, mipLevels,
                                           usage, format, pool, out);
}

// Fills one level from ReadDdsVolume's texels. The target is written as one unbroken run of width
// * height * depth texels of 4 bytes, so it relies on rows and slices lying next to each other in
// the locked box.
Result CreateVolumeTextureFromFileInMemory(RenderDevice& device, const void* data, uint32_t size, Texture** out,
                                           std::string* reason) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    VolumeImageData image;
    if (!data || !ReadDdsVolume(static_cast<const uint8_t*>(data), size, image, reason)) return result::InvalidData;
    // Single-byte texels are widened to 32 bits, so the device is asked for a common format: a
    // grey of 0x40 becomes the bytes 40 40 40 FF.
    const bool grey = image.bytesPerTexel == 1;
    Texture* texture = nullptr;
    const Result r = device.CreateVolumeTexture(image.width, image.height, image.depth,
                                                grey ? fmt::X8R8G8B8 : image.format, &texture);
    if (Failed(r)) return r;
    LockedRect box{};
    if (Failed(texture->LockRect(0, box, 0))) {
        texture->Release();
        return result::Fail;
    }
    auto* target = static_cast<uint8_t*>(box.bits);
    const size_t texels = size_t(image.width) * image.height * image.depth;
    if (grey) {
        for (size_t i = 0; i < texels; ++i) {
            target[4 * i] = target[4 * i + 1] = target[4 * i + 2] = image.bytes[i];
            target[4 * i + 3] = 0xFF;
        }
    } else {
        std::memcpy(target, image.bytes.data(), texels * 4);
    }
    texture->UnlockRect(0);
    *out = texture;
    return result::Ok;
}

Result CreateVolumeTextureFromFile(RenderDevice& device, const char* path, Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    std::vector<uint8_t> bytes;
    const Result read = ReadImageFile(path, bytes);
    if (Failed(read)) return read;
    return CreateVolumeTextureFromFileInMemory(device, bytes.data(), uint32_t(bytes.size()), out);
}

// Asks the device whether it can hold the format and otherwise exchanges red and blue in the two
// layouts that have a counterpart. The texture's format may then differ from the requested one, so
// whoever fills it must go by the texture. Other formats are passed on unchanged.
Result CreateTexture(RenderDevice& device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                     uint32_t format, uint32_t pool, Texture** out) {
    const DeviceSettings& settings = device.GetDeviceSettings();
    const auto holds = [&](uint32_t f) {
        return device.CheckDeviceFormat(0, settings.deviceType, settings.adapterFormat, usage & usage::RenderTarget,
                                        rtype::Texture, f);
    };
    if (!holds(format)) {
        if (format == fmt::A8B8G8R8) format = fmt::A8R8G8B8;
        else if (format == fmt::X8B8G8R8) format = fmt::X8R8G8B8;
    }
    return device.CreateTexture(width, height, mipLevels, usage, format, pool, out);
}

Result CreateTextureFromFile(RenderDevice& device, const char* path, Texture** out) {
    // Leaves size, levels and format to the picture, which gives a full mip chain in the picture's
    // own format, in the managed pool.
    return CreateTextureFromFileEx(device, path, kLoaderDefault, kLoaderDefault, kLoaderDefault, 0, fmt::Unknown,
                                   pool::Managed, out);
}

namespace {

// Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t Le32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Returns false so that a reader can note the reason and leave in one statement. A null reason is
// allowed.
bool VolumeFail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

}  // namespace

// Offsets here count from the start of the data, magic included, so they are 4 higher than those
// in ReadDds: the height is at 12 here and at 8 there.
bool ReadDdsVolume(const uint8_t* data, size_t size, VolumeImageData& out, std::string* reason) {
    out = VolumeImageData{};
    constexpr size_t kHeader = 128;
    constexpr uint32_t kDepthFlag = 0x800000, kVolumeCaps = 0x200000;
    constexpr uint32_t kFourCC = 0x4, kRgb = 0x40, kLuminance = 0x20000;
    if (!data || size < kHeader || std::memcmp(data, "DDS ", 4) != 0) return VolumeFail(reason, "not a DDS file");
    if (Le32At(data + 4) != 124 || Le32At(data + 76) != 32) return VolumeFail(reason, "bad DDS header");
    const uint32_t flags = Le32At(data + 8), caps2 = Le32At(data + 112);
    if (!(flags & kDepthFlag) || !(caps2 & kVolumeCaps)) return VolumeFail(reason, "not a volume texture");
    const uint32_t height = Le32At(data + 12), width = Le32At(data + 16), depth = Le32At(data + 24);
    // The limit on each side also keeps the byte count below from overflowing: 4096 cubed times 4
    // is 2 to the power of 38, well within 64 bits.
    if (width == 0 || height == 0 || depth == 0 || width > 4096 || height > 4096 || depth > 4096)
        return VolumeFail(reason, "bad volume size");
    const uint32_t pfFlags = Le32At(data + 80), bits = Le32At(data + 88);
    const uint32_t r = Le32At(data + 92), g = Le32At(data + 96), b = Le32At(data + 100), a = Le32At(data + 104);
    if (pfFlags & kFourCC) return VolumeFail(reason, "compressed volume textures are not read");
    if ((pfFlags & kRgb) && bits == 32 && r == 0xFF0000u && g == 0xFF00u && b == 0xFFu) {
        out.format = a == 0xFF000000u ? fmt::A8R8G8B8 : fmt::X8R8G8B8;
        out.bytesPerTexel = 4;
    } else if ((pfFlags & kLuminance) && bits == 8) {
        // CreateVolumeTextureFromFileInMemory recognises this case by the one byte per texel and
        // does not pass this format to the device.
        out.format = 50;
        out.bytesPerTexel = 1;
    } else {
        return VolumeFail(reason, "unsupported volume pixel format");
    }
    const uint64_t bytes = uint64_t(width) * height * depth * out.bytesPerTexel;
    // Bytes beyond the top level are allowed, so a volume with mip levels is accepted and its
    // smaller ones are ignored.
    if (bytes > size - kHeader) return VolumeFail(reason, "volume data ends early");
    out.width = width;
    out.height = height;
    out.depth = depth;
    out.bytes.assign(data + kHeader, data + kHeader + bytes);
    return true;
}

// Takes the top level of each of the six faces and unpacks it to 32-bit pixels, the faces
// following one another in the order they are stored.
bool ReadDdsCube(const uint8_t* data, size_t size, CubeImageData& out, std::string* reason) {
    out = CubeImageData{};
    constexpr size_t kHeader = 128;
    constexpr uint32_t kCubeCaps = 0x200, kAllFaces = 0xFC00, kMipCount = 0x20000;
    constexpr uint32_t kFourCC = 0x4, kRgb = 0x40;
    if (!data || size < kHeader || std::memcmp(data, "DDS ", 4) != 0) return VolumeFail(reason, "not a DDS file");
    if (Le32At(data + 4) != 124 || Le32At(data + 76) != 32) return VolumeFail(reason, "bad DDS header");
    const uint32_t flags = Le32At(data + 8), caps2 = Le32At(data + 112);
    if (!(caps2 & kCubeCaps) || (caps2 & kAllFaces) != kAllFaces) return VolumeFail(reason, "not a full cube map");
    const uint32_t height = Le32At(data + 12), width = Le32At(data + 16);
    if (width == 0 || width != height || width > 2048) return VolumeFail(reason, "bad cube size");
    const uint32_t levels = (flags & kMipCount) ? std::max(1u, Le32At(data + 28)) : 1u;
    // A wrong count is refused here, not trimmed as in ReadDds, because the distance from one face
    // to the next is computed from it.
    if (levels > FullChainLevels(width, height)) return VolumeFail(reason, "bad mip count");
    const uint32_t pfFlags = Le32At(data + 80), bits = Le32At(data + 88);
    uint32_t format = 0;
    if (pfFlags & kFourCC) {
        const uint32_t fourCC = Le32At(data + 84);
        if (fourCC != fmt::DXT1 && fourCC != fmt::DXT2 && fourCC != fmt::DXT3 && fourCC != fmt::DXT5)
            return VolumeFail(reason, "unsupported cube pixel format");
        format = fourCC == fmt::DXT2 ? fmt::DXT3 : fourCC;
    } else if ((pfFlags & kRgb) && bits == 32 && Le32At(data + 92) == 0xFF0000u && Le32At(data + 96) == 0xFF00u &&
               Le32At(data + 100) == 0xFFu) {
        format = Le32At(data + 104) == 0xFF000000u ? fmt::A8R8G8B8 : fmt::X8R8G8B8;
    } else {
        return VolumeFail(reason, "unsupported cube pixel format");
    }
    // The bytes of one face with all its levels. For DXT1 at 4 by 4 with 3 levels that is 8 + 8 +
    // 8 = 24, so the third face starts at 128 + 48.
    uint64_t chain = 0;
    for (uint32_t l = 0; l < levels; ++l)
        chain += LevelSize(format, std::max(1u, width >> l), std::max(1u, height >> l));
    if (chain * 6 > size - kHeader) return VolumeFail(reason, "cube data ends early");
    const size_t face = size_t(width) * height * 4;
    out.size = width;
    // Compressed faces are unpacked below, so anything but X8R8G8B8 is reported as A8R8G8B8.
    out.format = format == fmt::X8R8G8B8 ? fmt::X8R8G8B8 : fmt::A8R8G8B8;
    out.bytes.reserve(face * 6);
    const uint64_t level0 = LevelSize(format, width, height);
    for (int f = 0; f < 6; ++f) {
        // Steps over whole chains, since a face's smaller levels lie between its top level and the
        // next face.
        const uint8_t* from = data + kHeader + size_t(chain) * size_t(f);
        std::vector<uint8_t> level(from, from + level0), argb;
        if (!LevelToArgb(format, level, width, height, argb) || argb.size() != face)
            return VolumeFail(reason, "unsupported cube pixel format");
        out.bytes.insert(out.bytes.end(), argb.begin(), argb.end());
    }
    return true;
}

Result CreateCubeTextureFromFileInMemory(RenderDevice& device, const void* data, uint32_t size, Texture** out,
                                         std::string* reason) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    CubeImageData image;
    if (!data || !ReadDdsCube(static_cast<const uint8_t*>(data), size, image, reason)) return result::InvalidData;
    Texture* texture = nullptr;
    const Result r = device.CreateCubeTexture(image.size, image.format, &texture);
    if (Failed(r)) return r;
    LockedRect box{};
    if (Failed(texture->LockRect(0, box, 0))) {
        texture->Release();
        return result::Fail;
    }
    // One copy fills all six faces, so it relies on the lock of level 0 exposing them one after
    // another, each of size * size * 4 bytes.
    std::memcpy(box.bits, image.bytes.data(), image.bytes.size());
    texture->UnlockRect(0);
    *out = texture;
    return result::Ok;
}

Result CreateCubeTextureFromFile(RenderDevice& device, const char* path, Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    std::vector<uint8_t> bytes;
    const Result read = ReadImageFile(path, bytes);
    if (Failed(read)) return read;
    return CreateCubeTextureFromFileInMemory(device, bytes.data(), uint32_t(bytes.size()), out);
}

}  // namespace gfx
