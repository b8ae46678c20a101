// The Targa reader, the guild mark's narrower form of it, and the comment of a Targa 2.0 trailer.
#include "platform/gfx/ImageBytes.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/TargaComment.h"

#include <cstring>

namespace gfx {

// Tests the fixed form of a mark and leaves the decoding to ReadTarga. With no id field and no
// colour map allowed, the pixels must begin right after the 18-byte header, which is what makes
// the exact length test below possible.
bool ReadMarkTarga(const uint8_t* data, size_t size, uint32_t side, ImageData& out, std::string* reason) {
    out = ImageData{};
    if (!data || size < 18) return imagebytes::Fail(reason, "shorter than a Targa header");
    if (data[0] != 0 || data[1] != 0 || data[2] != 2) return imagebytes::Fail(reason, "not an uncompressed true-colour Targa");
    if (imagebytes::Le16(data + 12) != side || imagebytes::Le16(data + 14) != side || data[16] != 32)
        return imagebytes::Fail(reason, "not a 32-bit mark of its size");
    const size_t pixels = size_t(side) * side * 4;
    // Up to 26 bytes may follow the pixels, the length of a Targa 2.0 footer. A mark of side 16
    // has 1024 pixel bytes, so lengths from 1042 to 1068 pass.
    if (size < 18 + pixels || size > 18 + pixels + 26) return imagebytes::Fail(reason, "mark length does not match its size");
    // The length handed on ends at the last pixel, so ReadTarga sees no trailing bytes.
    return ReadTarga(data, 18 + pixels, out, reason);
}

// Decodes in two passes: the pixels are first unpacked to BGRA in the order the data stores them,
// then copied into a level whose first row is the top one. On failure out stays empty, because its
// fields are set only at the end.
bool ReadTarga(const uint8_t* data, size_t size, ImageData& out, std::string* reason) {
    out = ImageData{};
    if (!data || size < 18) return imagebytes::Fail(reason, "shorter than a Targa header");
    const uint32_t idLength = data[0], mapType = data[1], type = data[2];
    const uint32_t mapFirst = imagebytes::Le16(data + 3), mapLength = imagebytes::Le16(data + 5), mapBits = data[7];
    const uint32_t width = imagebytes::Le16(data + 12), height = imagebytes::Le16(data + 14), depth = data[16], descriptor = data[17];
    // Run-length types are the plain types plus 8, so 9, 10 and 11 become 1 (colour map), 2 (true
    // colour) and 3 (grey), and one set of pixel rules serves both forms.
    const bool rle = type >= 9;
    const uint32_t base = rle ? type - 8 : type;
    if (base != 1 && base != 2 && base != 3) return imagebytes::Fail(reason, "unsupported Targa image type");
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return imagebytes::Fail(reason, "bad Targa size");
    if (mapType > 1 || (base == 1 && mapType != 1)) return imagebytes::Fail(reason, "bad Targa colour map");
    if (base == 1 ? depth != 8 && depth != 16 : base == 3 ? depth != 8 : depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return imagebytes::Fail(reason, "unsupported Targa pixel depth");

    // The position may already lie past the data, since the id length comes from the header. It is
    // compared with size before any subtraction, because size - pos is unsigned and would wrap.
    size_t pos = 18 + idLength;
    std::vector<uint8_t> palette;  // BGRA per entry
    // A true-colour or grey image may carry a colour map too. It is read all the same, so that pos
    // ends up behind it, where the pixels begin.
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return imagebytes::Fail(reason, "bad Targa colour map");
        const uint32_t entryBytes = (mapBits + 7) / 8;
        if (pos > size || uint64_t(mapLength) * entryBytes > size - pos) return imagebytes::Fail(reason, "Targa colour map cut short");
        palette.resize(size_t(mapLength) * 4);
        for (uint32_t i = 0; i < mapLength; ++i) {
            const uint8_t* e = data + pos + size_t(i) * entryBytes;
            uint8_t* p = &palette[size_t(i) * 4];
            if (entryBytes == 2) {
                uint32_t v = imagebytes::Le16(e);
                p[0] = uint8_t(imagebytes::Expand8(v & 0x1F, 5));
                p[1] = uint8_t(imagebytes::Expand8((v >> 5) & 0x1F, 5));
                p[2] = uint8_t(imagebytes::Expand8((v >> 10) & 0x1F, 5));
                p[3] = 255;
            } else {
                p[0] = e[0];
                p[1] = e[1];
                p[2] = e[2];
                p[3] = entryBytes == 4 ? e[3] : 255;
            }
        }
        pos += size_t(mapLength) * entryBytes;
    }
    if (pos > size) return imagebytes::Fail(reason, "Targa data cut short");

    const uint32_t pixelBytes = (depth + 7) / 8;
    const uint32_t alphaBits = descriptor & 0x0F;
    // A 32-bit or 16-bit image counts as having alpha only when the descriptor's low four bits
    // announce some. Without them the fourth byte is ignored and the pixels become opaque, as many
    // writers leave it zero.
    const bool hasAlpha = (depth == 32 && alphaBits) || (depth == 16 && alphaBits) ||
                          (base == 1 && mapBits == 32);
    const size_t pixels = size_t(width) * height;
    // The data must be able to cover the image before the image is made: raw pixels one by one, runs
    // at most 128 pixels per packet of at least 1 + pixelBytes bytes.
    const uint64_t available = size - pos;
    // The division drops a partial packet, and the added 128 makes up for it, so this is only an
    // upper bound; the packet loop checks the exact lengths. With 4-byte pixels and 10 bytes left,
    // up to 10 / 5 * 128 + 128 = 384 pixels pass here.
    if (rle ? uint64_t(pixels) > available / (1 + pixelBytes) * 128 + 128 : uint64_t(pixels) * pixelBytes > available)
        return imagebytes::Fail(reason, "Targa data cut short");
    std::vector<uint8_t> image(pixels * 4);
    // Writes one stored pixel as BGRA at the given index. It returns false only for a colour index
    // outside the map; the callers have already made sure that the source bytes exist.
    auto put = [&](const uint8_t* src, size_t index) -> bool {
        uint8_t* d = &image[index * 4];
        if (base == 3) {
            d[0] = d[1] = d[2] = src[0];
            d[3] = 255;
        } else if (base == 1) {
            uint32_t entry = pixelBytes == 2 ? imagebytes::Le16(src) : src[0];
            // Indices count from mapFirst, so with mapFirst 16 the index 20 takes palette entry 4.
            // The lower bound is tested first to keep the unsigned subtraction from wrapping.
            if (entry < mapFirst || entry - mapFirst >= mapLength) return false;
            std::memcpy(d, &palette[size_t(entry - mapFirst) * 4], 4);
        } else if (pixelBytes == 2) {
            uint32_t v = imagebytes::Le16(src);
            d[0] = uint8_t(imagebytes::Expand8(v & 0x1F, 5));
            d[1] = uint8_t(imagebytes::Expand8((v >> 5) & 0x1F, 5));
            d[2] = uint8_t(imagebytes::Expand8((v >> 10) & 0x1F, 5));
            d[3] = hasAlpha ? ((v & 0x8000) ? 255 : 0) : 255;
        } else {
            d[0] = src[0];
            d[1] = src[1];
            d[2] = src[2];
            d[3] = pixelBytes == 4 && hasAlpha ? src[3] : 255;
        }
        return true;
    };
    if (!rle) {
        for (size_t i = 0; i < pixels; ++i)
            if (!put(data + pos + i * pixelBytes, i)) return imagebytes::Fail(reason, "Targa colour index outside its map");
    } else {
        size_t i = 0;
        while (i < pixels) {
            if (pos >= size) return imagebytes::Fail(reason, "Targa data cut short");
            const uint8_t header = data[pos++];
            // The low seven bits hold the count less one and the top bit tells the kind: 0x83 is
            // one pixel repeated 4 times, 0x03 is 4 separate pixels.
            const size_t count = (header & 0x7F) + 1u;
            // Packets may run on from one row to the next but not beyond the last pixel, which
            // keeps put inside the image.
            if (count > pixels - i) return imagebytes::Fail(reason, "Targa run past the image");
            if (header & 0x80) {
                if (pixelBytes > size - pos) return imagebytes::Fail(reason, "Targa data cut short");
                for (size_t k = 0; k < count; ++k)
                    if (!put(data + pos, i + k)) return imagebytes::Fail(reason, "Targa colour index outside its map");
                // A repeated pixel is stored once, so the position moves by one pixel whatever the
                // count.
                pos += pixelBytes;
            } else {
                if (count * pixelBytes > size - pos) return imagebytes::Fail(reason, "Targa data cut short");
                for (size_t k = 0; k < count; ++k)
                    if (!put(data + pos + k * pixelBytes, i + k)) return imagebytes::Fail(reason, "Targa colour index outside its map");
                pos += count * pixelBytes;
            }
            i += count;
        }
    }
    // Rows are stored bottom first unless the descriptor says top first; right-to-left is mirrored.
    const bool topFirst = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
    std::vector<uint8_t> level(pixels * 4);
    for (uint32_t y = 0; y < height; ++y) {
        // For a picture of height 4 stored bottom first, row 0 of the result comes from stored row
        // 3.
        uint32_t sy = topFirst ? y : height - 1 - y;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t sx = rightToLeft ? width - 1 - x : x;
            std::memcpy(&level[(size_t(y) * width + x) * 4], &image[(size_t(sy) * width + sx) * 4], 4);
        }
    }
    out.format = hasAlpha ? fmt::A8R8G8B8 : fmt::X8R8G8B8;
    out.width = width;
    out.height = height;
    out.levels.push_back(std::move(level));
    return true;
}

namespace {
// The Targa 2.0 trailer: an extension area of 495 bytes (its size, a 41-byte author name, then the
// comments: four lines of 81 bytes, each ended by a zero), and a 26-byte footer (the extension
// area's offset, the developer area's, the signature).
constexpr size_t kExtensionBytes = 495, kAuthorBytes = 41, kCommentLines = 4, kCommentLineBytes = 81, kFooterBytes = 26;
constexpr char kSignature[] = "TRUEVISION-XFILE.";  // with its zero: 18 bytes
}  // namespace

// The caller's bytes stay as they are and the trailer goes behind them. If a trailer is already
// there, the new footer becomes the last one, and that is the one TargaComment reads.
void AppendTargaComment(std::vector<uint8_t>& targa, const std::string& text) {
    const size_t at = targa.size();
    targa.resize(at + kExtensionBytes, 0);
    targa[at] = uint8_t(kExtensionBytes);
    targa[at + 1] = uint8_t(kExtensionBytes >> 8);
    const size_t comments = at + 2 + kAuthorBytes;
    for (size_t i = 0; i < text.size() && i < kCommentLines * (kCommentLineBytes - 1); ++i)
        targa[comments + i / (kCommentLineBytes - 1) * kCommentLineBytes + i % (kCommentLineBytes - 1)] = uint8_t(text[i]);
    for (int shift = 0; shift < 32; shift += 8) targa.push_back(uint8_t(uint32_t(at) >> shift));
    for (int i = 0; i < 4; ++i) targa.push_back(0);
    // sizeof counts the closing zero, so the footer comes to 4 + 4 + 18 = 26 bytes, the length
    // TargaComment steps back by.
    targa.insert(targa.end(), kSignature, kSignature + sizeof kSignature);
}

std::string TargaComment(const uint8_t* data, size_t size) {
    if (!data || size < 18 + kFooterBytes ||
        std::memcmp(data + size - sizeof kSignature, kSignature, sizeof kSignature) != 0)
        return {};
    const uint8_t* footer = data + size - kFooterBytes;
    const size_t at = size_t(footer[0]) | size_t(footer[1]) << 8 | size_t(footer[2]) << 16 | size_t(footer[3]) << 24;
    // The offset comes from the data, so it is held between the header and the footer before the
    // rest is measured; in the other order the subtraction could wrap. An offset of 0, meaning no
    // extension area, also ends here.
    if (at < 18 || at > size - kFooterBytes || size - kFooterBytes - at < kExtensionBytes ||
        imagebytes::Le16(data + at) < kExtensionBytes)
        return {};
    std::string text;
    for (size_t line = 0; line < kCommentLines; ++line) {
        const char* start = reinterpret_cast<const char*>(data + at + 2 + kAuthorBytes + line * kCommentLineBytes);
        // The lines are joined with nothing between them, which restores a text that
        // AppendTargaComment cut every 80 characters. The length limit holds even when a line
        // lacks its closing zero.
        text.append(start, strnlen(start, kCommentLineBytes - 1));
    }
    return text;
}

}  // namespace gfx
