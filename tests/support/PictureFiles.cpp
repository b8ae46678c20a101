/*
 * Turns a binary PPM into packed 0xRRGGBB pixels and such pixels into a PNG assembled chunk by
 * chunk, with zlib supplying the compression and the checksums.
 */
#include "support/PictureFiles.h"

#include <zlib.h>

#include <fstream>

namespace kit {

namespace {

constexpr int kMaxSide = 16384;  // wider than any screen the client draws

// PNG numbers are big-endian, so 258 goes out as 0, 0, 1, 2.
void PutU32(std::string& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(char(v >> shift));
}

// The length counts the body alone, while the CRC covers the type and the body.
void Chunk(std::string& png, const char* type, const std::string& body) {
    PutU32(png, uint32_t(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    PutU32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

}  // namespace

bool ReadPpm(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> picture.width >> picture.height >> maxValue) || magic != "P6" || maxValue != 255) return false;
    // Checked before the buffer is sized, which caps it at 16384 * 16384 * 3 bytes.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxSide || picture.height > kMaxSide) return false;
    // Takes the single whitespace byte after the maximum value; skipping more could eat pixels
    // whose value looks like a blank.
    in.get();
    std::vector<unsigned char> bytes(size_t(picture.width) * size_t(picture.height) * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
    picture.rgb.resize(bytes.size() / 3);
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
    std::string raw;
    for (int y = 0; y < picture.height; ++y) {
        // Each row starts with its filter type, 0 for none, so a 2 by 2 picture gives 2 * (1 + 6)
        // = 14 raw bytes.
        raw.push_back(0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.rgb[size_t(y) * size_t(picture.width) + size_t(x)];
            raw += {char(p >> 16), char(p >> 8), char(p)};
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9) != Z_OK)
        return false;
    // compress2 has replaced the bound with the real length; the unused tail must not enter the
    // chunk.
    packed.resize(packedSize);
    std::string header;
    PutU32(header, uint32_t(picture.width));
    PutU32(header, uint32_t(picture.height));
    // Bit depth 8, colour type 2 (RGB), then default compression, filtering and no interlacing.
    header += {8, 2, 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    return bool(out);
}
}  // namespace kit
