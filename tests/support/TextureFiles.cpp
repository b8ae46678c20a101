/*
 * Builds texture, image-map and packed-block files in memory as byte strings, and decodes DXT1
 * blocks back to pixels. DDS and Targa writers pull colours from the description's pixel function
 * as 0xAARRGGBB and reorder or reduce them to the file's layout. The DDS path takes masks first,
 * writes the header from them, then one mip chain, which is repeated for faces or slices before
 * the end is cut. Falsified counts and sizes alter header fields only, so readers can be tried on
 * files whose header and data disagree.
 */
#include "support/TextureFiles.h"

#include "support/LeBytes.h"

#include <squish.h>
#include <zlib.h>

#include <algorithm>

namespace kit {

namespace {

// Packs the first character lowest, so a little-endian write puts the text in reading order:
// "DXT1" becomes 0x31545844. The uint8_t casts stop a negative char from spreading sign bits over
// the other bytes.
constexpr uint32_t FourCC(const char* t) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

// A non-zero fourCC is what DdsFile takes as the sign of block compression; bits is then 0 and
// must not be used for a pitch.
struct Masks {
    uint32_t pfFlags, fourCC, bits, r, g, b, a;
};

Masks MasksOf(DdsLayout layout) {
    // DDPF_ALPHAPIXELS 0x1, DDPF_ALPHA 0x2, DDPF_FOURCC 0x4, DDPF_RGB 0x40, DDPF_LUMINANCE 0x20000.
    switch (layout) {
    case DdsLayout::A8R8G8B8: return {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    case DdsLayout::X8R8G8B8: return {0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
    case DdsLayout::R5G6B5: return {0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0};
    case DdsLayout::A1R5G5B5: return {0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
    case DdsLayout::A4R4G4B4: return {0x41, 0, 16, 0xF00, 0xF0, 0xF, 0xF000};
    case DdsLayout::R8G8B8: return {0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0};
    case DdsLayout::A8B8G8R8: return {0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u};
    case DdsLayout::L8: return {0x20000, 0, 8, 0xFF, 0, 0, 0};
    case DdsLayout::A8: return {0x2, 0, 8, 0, 0, 0, 0xFF};  // DDPF_ALPHA
    case DdsLayout::DXT1: return {0x4, FourCC("DXT1"), 0, 0, 0, 0, 0};
    case DdsLayout::DXT3: return {0x4, FourCC("DXT3"), 0, 0, 0, 0, 0};
    case DdsLayout::DXT5: return {0x4, FourCC("DXT5"), 0, 0, 0, 0, 0};
    }
    return {};
}

// Keeps the top bits of an 8-bit channel, without rounding: 0xC0 at 5 bits is 192 >> 3 = 24. bits
// must lie in 1 to 8.
uint32_t Channel(uint32_t argb, int shift, int bits) { return ((argb >> shift) & 0xFF) >> (8 - bits); }

// Must agree with the masks in MasksOf, since a reader finds the channels by them. Compressed
// layouts write nothing here.
void PutPixel(LeBytes& out, DdsLayout layout, uint32_t argb) {
    switch (layout) {
    case DdsLayout::A8R8G8B8: out.U32(argb); break;
    case DdsLayout::X8R8G8B8: out.U32(argb & 0xFFFFFF); break;
    // The light checker colour 0xFFC0003F gives red 24, green 0, blue 7, so 0xC007.
    case DdsLayout::R5G6B5: out.U16(uint16_t(Channel(argb, 16, 5) << 11 | Channel(argb, 8, 6) << 5 | Channel(argb, 0, 5))); break;
    case DdsLayout::A1R5G5B5:
        // The single alpha bit is the top bit of the 8-bit alpha: 0x80 and above stay opaque, 0x7F
        // becomes clear.
        out.U16(uint16_t((argb >> 31) << 15 | Channel(argb, 16, 5) << 10 | Channel(argb, 8, 5) << 5 | Channel(argb, 0, 5)));
        break;
    case DdsLayout::A4R4G4B4:
        out.U16(uint16_t(Channel(argb, 24, 4) << 12 | Channel(argb, 16, 4) << 8 | Channel(argb, 8, 4) << 4 | Channel(argb, 0, 4)));
        break;
    case DdsLayout::R8G8B8: out.U8(uint8_t(argb)).U8(uint8_t(argb >> 8)).U8(uint8_t(argb >> 16)); break;
    case DdsLayout::A8B8G8R8:
        // Swaps red and blue while alpha and green stay in place: 0xFFC0003F becomes 0xFF3F00C0.
        out.U32((argb & 0xFF00FF00u) | (argb >> 16 & 0xFF) | (argb & 0xFF) << 16);
        break;
    // Luminance is the red channel alone; green and blue are dropped.
    case DdsLayout::L8: out.U8(uint8_t(argb >> 16)); break;
    case DdsLayout::A8: out.U8(uint8_t(argb >> 24)); break;
    default: break;
    }
}

}  // namespace

// Squares of 2 x 2 pixels. Red and blue are complements, so swapped channels show, and green tells
// the mip level: 40 at level 1, 80 at level 2, wrapping to 24 at level 7.
uint32_t CheckerPixels(uint32_t x, uint32_t y, uint32_t level) {
    const bool dark = ((x / 2) + (y / 2)) % 2 != 0;
    const uint32_t shade = dark ? 0x40 : 0xC0;
    return 0xFF000000u | shade << 16 | (level * 40 & 0xFF) << 8 | (0xFF - shade);
}

std::string DdsFile(const DdsDesc& desc) {
    const Masks m = MasksOf(desc.layout);
    const bool compressed = m.fourCC != 0;
    LeBytes out;
    out.Bytes("DDS ");
    // DDSD_CAPS 0x1 | HEIGHT 0x2 | WIDTH 0x4 | PIXELFORMAT 0x1000, MIPMAPCOUNT 0x20000, PITCH 0x8 / LINEARSIZE 0x80000.
    const uint32_t declared = desc.declaredLevels ? desc.declaredLevels : desc.levels;
    uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000 | (declared > 1 ? 0x20000 : 0) | (compressed ? 0x80000 : 0x8) |
                     (desc.depth ? 0x800000 : 0);
    const uint32_t blockBytes = desc.layout == DdsLayout::DXT1 ? 8 : 16;
    // Compressed textures give the byte size of the whole top level, others the bytes of one row.
    // An 8 x 8 DXT1 level is 2 * 2 * 8 = 32, and an 8 pixel wide A8R8G8B8 row is also 32.
    const uint32_t pitch = compressed ? std::max(1u, (desc.width + 3) / 4) * std::max(1u, (desc.height + 3) / 4) * blockBytes
                                      : desc.width * (m.bits / 8);
    // The 124 counts the header after the magic: 28 bytes here, 44 reserved, 32 of pixel format
    // and 20 of caps. A single level is written as count 0.
    out.U32(124).U32(flags).U32(desc.height).U32(desc.width).U32(pitch).U32(desc.depth).U32(declared > 1 ? declared : 0);
    out.Zeros(44);
    out.U32(32).U32(m.pfFlags).U32(m.fourCC).U32(m.bits).U32(m.r).U32(m.g).U32(m.b).U32(m.a);
    // DDSCAPS_TEXTURE 0x1000, COMPLEX 0x8 and MIPMAP 0x400000 with levels.
    // DDSCAPS2_CUBEMAP 0x200 with all six faces 0xFC00, VOLUME 0x200000.
    out.U32(0x1000 | (declared > 1 ? 0x400008 : 0)).U32(desc.cube ? 0xFE00 : desc.depth ? 0x200000 : 0).U32(0).U32(0).U32(0);
    // Marks where the pixel data starts, so that the chain can be copied without the header.
    const size_t header = out.Str().size();

    uint32_t w = desc.width, h = desc.height;
    // Runs over the levels really written, not the declared count. Levels asked for beyond 1 x 1
    // repeat that size.
    for (uint32_t level = 0; level < desc.levels; ++level) {
        if (compressed) {
            // squish reads bytes in the order red, green, blue, alpha, so the packed colour is
            // taken apart instead of copied.
            std::vector<uint8_t> rgba(size_t(w) * h * 4);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t c = desc.pixels(x, y, level);
                    uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                    p[0] = uint8_t(c >> 16);
                    p[1] = uint8_t(c >> 8);
                    p[2] = uint8_t(c);
                    p[3] = uint8_t(c >> 24);
                }
            const int kind = desc.layout == DdsLayout::DXT1 ? squish::kDxt1 : desc.layout == DdsLayout::DXT3 ? squish::kDxt3 : squish::kDxt5;
            // Storage is counted in whole 4 x 4 blocks, so a 2 x 2 or 1 x 1 level still takes a
            // full block. The buffer must have this size before compression writes into it.
            std::string blocks(size_t(squish::GetStorageRequirements(int(w), int(h), kind)), '\0');
            squish::CompressImage(rgba.data(), int(w), int(h), blocks.data(), kind);
            out.Bytes(blocks);
        } else {
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) PutPixel(out, desc.layout, desc.pixels(x, y, level));
        }
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    std::string bytes = out.Str();
    // Every slice or face holds the same chain.
    const std::string chain = bytes.substr(header);
    // Starts at 1 because the first chain is already there: a cube gets five more, a depth of 4
    // three more. cube wins over depth when both are set.
    for (uint32_t copy = 1; copy < (desc.cube ? 6u : std::max(1u, desc.depth)); ++copy) bytes += chain;
    // The minimum keeps the unsigned subtraction from wrapping; a cut longer than the file leaves
    // it empty.
    bytes.resize(bytes.size() - std::min(desc.cutBytes, bytes.size()));
    return bytes;
}

// Overwrites in place, so the length and later offsets stay as in the DDS. A shorter stamp leaves
// the remaining magic: "Q" gives "QDS ".
std::string QtxFile(const DdsDesc& desc, const std::string& stamp) {
    std::string bytes = DdsFile(desc);
    for (size_t i = 0; i < 3 && i < stamp.size() && i < bytes.size(); ++i) bytes[i] = stamp[i];
    return bytes;
}

std::string TargaFile(const TargaDesc& desc) {
    LeBytes out;
    // ID length, colour-map type 0, image type 2 (true colour) or 10 (run-length true colour).
    out.U8(desc.idLength).U8(0).U8(desc.rle ? 10 : 2);
    out.Zeros(5);  // colour-map fields
    out.U16(0).U16(0).U16(uint16_t(desc.width)).U16(uint16_t(desc.height)).U8(uint8_t(desc.bits));
    // The low bits give the alpha depth, and 0x20 marks the first row as the top one; it must
    // match the row order chosen in pixelBytes.
    out.U8(uint8_t((desc.bits == 32 ? 8 : 0) | (desc.topFirst ? 0x20 : 0)));
    out.Zeros(desc.idLength);
    const uint32_t bytesPerPixel = desc.bits / 8;
    auto pixelBytes = [&](uint32_t x, uint32_t fileRow) {
        // The file row is turned into a picture row: with height 4 and bottom-first order, file
        // row 0 reads y = 3.
        const uint32_t y = desc.topFirst ? fileRow : desc.height - 1 - fileRow;
        const uint32_t c = desc.pixels(x, y, 0);
        std::string p;
        p += char(c);
        p += char(c >> 8);
        p += char(c >> 16);
        if (bytesPerPixel == 4) p += char(c >> 24);
        return p;
    };
    for (uint32_t row = 0; row < desc.height; ++row) {
        uint32_t x = 0;
        while (x < desc.width) {
            if (!desc.rle) {
                out.Bytes(pixelBytes(x++, row));
                continue;
            }
            // Runs of equal pixels as repeat packets, the rest as raw packets of one pixel.
            uint32_t run = 1;
            while (x + run < desc.width && run < 128 && pixelBytes(x + run, row) == pixelBytes(x, row)) ++run;
            if (run > 1) {
                // The low seven bits hold the run less one, hence the limit of 128; two equal
                // pixels give 0x81. Runs stop at the row's end.
                out.U8(uint8_t(0x80 | (run - 1))).Bytes(pixelBytes(x, row));
            } else {
                out.U8(0).Bytes(pixelBytes(x, row));
            }
            x += run;
        }
    }
    return out.Str();
}

// The stamp goes before the Targa header, moving every offset by three. It is cut or padded with Q
// to exactly three bytes: "AB" becomes "ABQ".
std::string TargaQtxFile(const TargaDesc& desc, const std::string& stamp) {
    std::string head = stamp.substr(0, 3);
    head.resize(3, 'Q');
    return head + TargaFile(desc);
}

std::string SequenceListFile(const std::vector<std::string>& frames, std::optional<int32_t> count) {
    LeBytes out;
    // Tests for presence, not value, so an explicit count of 0 is written even when names follow.
    out.I32(count ? *count : int32_t(frames.size()));
    for (const std::string& frame : frames) out.I32(int32_t(frame.size())).Bytes(frame);
    return out.Str();
}

void FailTextureCreations(gfx::RecordingDevice& device, std::initializer_list<gfx::Result> results) {
    // Appends behind results already queued, keeping the given order.
    for (gfx::Result r : results) device.textureResults.push_back(r);
}

std::string EmpFile(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue) {
    const uint32_t rgb = uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
    return EmpFile(width, height, [rgb](uint32_t, uint32_t) { return rgb; });
}

// Rows have no padding, so the size is 15 + 3 * width * height: 27 bytes for 2 x 2. A zero width
// or height leaves the header alone.
std::string EmpFile(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t x, uint32_t y)>& pixel) {
    std::string s;
    const auto le32 = [&s](uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
    };
    le32(3);
    s += "EMP";
    le32(width);
    le32(height);
    // Rows bottom first, each pixel blue, green, red.
    for (uint32_t y = height; y-- > 0;)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t rgb = pixel(x, y);
            s += char(rgb & 0xFF);
            s += char(rgb >> 8 & 0xFF);
            s += char(rgb >> 16 & 0xFF);
        }
    return s;
}

// The caller must supply 8 bytes for each block, counting partly covered edge blocks as whole.
std::vector<uint32_t> DecodeDxt1(const uint8_t* blocks, uint32_t width, uint32_t height) {
    std::vector<uint32_t> out(size_t(width) * height, 0);
    // Scales 5 or 6 bits to the full 0 to 255 range, rounding down: 31 becomes 255, 16 becomes
    // 131.
    const auto expand = [](uint32_t c, uint8_t rgb[3]) {
        rgb[0] = uint8_t(((c >> 11) & 31) * 255 / 31);
        rgb[1] = uint8_t(((c >> 5) & 63) * 255 / 63);
        rgb[2] = uint8_t((c & 31) * 255 / 31);
    };
    const uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            const uint8_t* b = blocks + (size_t(by) * bw + bx) * 8;
            const uint32_t c0 = uint32_t(b[0] | b[1] << 8), c1 = uint32_t(b[2] | b[3] << 8);
            uint8_t p[4][4];  // palette: r, g, b, a
            uint8_t e0[3], e1[3];
            expand(c0, e0);
            expand(c1, e1);
            for (int k = 0; k < 3; ++k) {
                p[0][k] = e0[k];
                p[1][k] = e1[k];
                // The order of the packed end colours picks the mode. With c0 above c1, ends 255
                // and 0 give 170 and 85; otherwise entry 2 is their middle, 127, and entry 3 is
                // transparent black.
                p[2][k] = c0 > c1 ? uint8_t((2 * e0[k] + e1[k]) / 3) : uint8_t((e0[k] + e1[k]) / 2);
                p[3][k] = c0 > c1 ? uint8_t((e0[k] + 2 * e1[k]) / 3) : 0;
            }
            p[0][3] = p[1][3] = p[2][3] = 255;
            p[3][3] = c0 > c1 ? 255 : 0;
            const uint32_t bits = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 4; ++x) {
                    const uint32_t px = bx * 4 + x, py = by * 4 + y;
                    // Edge blocks reach past the picture: at width 6 the second block covers
                    // columns 4 to 7, and 6 and 7 are skipped.
                    if (px >= width || py >= height) continue;
                    // Two bits a pixel, row by row: column 1 of row 2 is index 9, at bit 18.
                    const uint8_t* c = p[(bits >> (2 * (y * 4 + x))) & 3];
                    out[size_t(py) * width + px] = uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
                }
        }
    return out;
}


std::string PackedBlock(const std::string& data, bool deflate, int32_t packedDelta, int32_t unpackedDelta) {
    std::string body = data;
    if (deflate) {
        // compress needs the worst-case room up front and then sets length to the bytes used, to
        // which the body is shrunk.
        uLongf length = compressBound(uLong(data.size()));
        body.assign(length, '\0');
        compress(reinterpret_cast<Bytef*>(body.data()), &length, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
        body.resize(length);
    }
    LeBytes b;
    // The sum is made in 64 signed bits so a negative delta works: 10 bytes with -3 declare 7. The
    // body itself stays complete.
    b.U32(0xFEDCBA98u).U32(deflate ? 1 : 0).U32(uint32_t(int64_t(body.size()) + packedDelta));
    b.U32(uint32_t(int64_t(data.size()) + unpackedDelta)).Bytes(body);
    return b.Str();
}

std::string ChallengeNotice(uint32_t id, uint32_t value, const std::string& block, std::optional<uint32_t> length) {
    LeBytes b(8012);
    b.At(0).U32(id).U32(value).U32(length ? *length : uint32_t(block.size()));
    // 12 header bytes and 8000 of data fill the 8012. A longer block is cut, yet the default
    // length still gives its full size.
    b.At(12).Bytes(block.substr(0, 8000));
    return b.Str();
}

}  // namespace kit
