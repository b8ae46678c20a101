// kavel-maketex SRC GAME: turns every SRC/textures/<folder>/<name>.ppm (plain-text PPM, "P3") into
// GAME/<folder>/<name>.dds, 32-bit with its full mip chain, as the engine's texture loader reads them.
// A one-colour picture is a text file <name>.<ext>.solid holding "WIDTH HEIGHT RED GREEN BLUE": with
// ext "qtx" it becomes GAME/<folder>/<name>.qtx (the DDS bytes, which the qtx reader takes), with
// "emp" the image map GAME/<folder>/<name>.emp (the loading screens' tiles). A sixth word "targa"
// makes a qtx one an interface image (the Targa form below) in place of the DDS bytes.
// A <name>.qtx.ppm becomes the interface image GAME/<folder>/<name>.qtx: three stamp bytes, then an
// uncompressed 32-bit Targa file, bottom row first.
// A <name>.qtx.glyphs holding "HEIGHT WIDTH..." becomes a bitmap-font interface image of that
// height: one glyph per width, side by side, each closed by an opaque black marker pixel in the top
// row (the rest of that row white) and filled with a light pattern below it.
#include "platform/gfx/TextureFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The next number of a PPM text, skipping white space and "#" comments.
bool NextNumber(std::istream& in, long& value) {
    std::string token;
    while (in >> token) {
        if (token[0] == '#') {
            std::string rest;
            std::getline(in, rest);
            continue;
        }
        try {
            size_t used = 0;
            value = std::stol(token, &used);
            return used == token.size();
        } catch (...) {
            return false;
        }
    }
    return false;
}

bool ReadPlainPpm(const fs::path& path, gfx::ImageData& image, std::string& error) {
    std::ifstream in(path);
    std::string magic;
    if (!(in >> magic) || magic != "P3") {
        error = "not a plain PPM (P3)";
        return false;
    }
    long width = 0, height = 0, maxValue = 0;
    if (!NextNumber(in, width) || !NextNumber(in, height) || !NextNumber(in, maxValue) || width <= 0 || height <= 0 ||
        width > 4096 || height > 4096 || maxValue <= 0 || maxValue > 65535) {
        error = "bad PPM header";
        return false;
    }
    std::vector<uint8_t> level(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        long rgb[3];
        for (long& c : rgb)
            if (!NextNumber(in, c) || c < 0 || c > maxValue) {
                error = "PPM pixel data cut short or out of range";
                return false;
            }
        level[i * 4 + 0] = uint8_t(rgb[2] * 255 / maxValue);
        level[i * 4 + 1] = uint8_t(rgb[1] * 255 / maxValue);
        level[i * 4 + 2] = uint8_t(rgb[0] * 255 / maxValue);
        level[i * 4 + 3] = 255;
    }
    image.format = gfx::fmt::X8R8G8B8;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.levels.assign(1, std::move(level));
    return true;
}

bool ReadSolid(const fs::path& path, gfx::ImageData& image, std::string& error, bool& targa) {
    std::ifstream in(path);
    long width = 0, height = 0, rgb[3] = {};
    if (!NextNumber(in, width) || !NextNumber(in, height) || !NextNumber(in, rgb[0]) || !NextNumber(in, rgb[1]) ||
        !NextNumber(in, rgb[2]) || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        error = "expected WIDTH HEIGHT RED GREEN BLUE";
        return false;
    }
    std::string form;
    targa = (in >> form) && form == "targa";
    if (!form.empty() && !targa) {
        error = "the only word after the colour is \"targa\"";
        return false;
    }
    for (long c : rgb)
        if (c < 0 || c > 255) {
            error = "colour out of 0..255";
            return false;
        }
    std::vector<uint8_t> level(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < level.size(); i += 4) {
        level[i + 0] = uint8_t(rgb[2]);
        level[i + 1] = uint8_t(rgb[1]);
        level[i + 2] = uint8_t(rgb[0]);
        level[i + 3] = 255;
    }
    image.format = gfx::fmt::X8R8G8B8;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.levels.assign(1, std::move(level));
    return true;
}

bool ReadGlyphs(const fs::path& path, gfx::ImageData& image, std::string& error) {
    std::ifstream in(path);
    long height = 0, width = 0;
    std::vector<long> widths;
    if (!NextNumber(in, height) || height < 3 || height > 256) {
        error = "expected HEIGHT (3..256) and glyph widths";
        return false;
    }
    for (long w = 0; NextNumber(in, w);) {
        if (w < 1 || w > 256) {
            error = "glyph width out of 1..256";
            return false;
        }
        widths.push_back(w);
        width += w;
    }
    if (widths.empty() || width + 1 > 4096) {
        error = "no glyph widths, or the image would be wider than 4096";
        return false;
    }
    ++width;  // the first glyph starts at 0, each ends on its marker
    std::vector<uint8_t> level(size_t(width) * size_t(height) * 4, 0);
    auto put = [&](long x, long y, uint32_t argb) {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        level[at] = uint8_t(argb), level[at + 1] = uint8_t(argb >> 8), level[at + 2] = uint8_t(argb >> 16);
        level[at + 3] = uint8_t(argb >> 24);
    };
    for (long x = 0; x < width; ++x) put(x, 0, 0xFFFFFFFFu);
    long left = 0;
    for (size_t g = 0; g < widths.size(); ++g) {
        const long right = left + widths[g];
        put(right, 0, 0xFF000000u);
        for (long y = 1; y < height; ++y)
            for (long x = left + 1; x < right; ++x)
                put(x, y, ((x + y + long(g)) % 3) ? 0xFFF0E0A0u : 0xFFC08020u);
        left = right;
    }
    image.format = gfx::fmt::A8R8G8B8;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.levels.assign(1, std::move(level));
    return true;
}

void PutI32(std::vector<uint8_t>& out, int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// An ".emp" image map: length-prefixed "EMP", width, height, rows of blue-green-red bottom row first.
std::vector<uint8_t> WriteEmp(const gfx::ImageData& image) {
    std::vector<uint8_t> out;
    PutI32(out, 3);
    out.insert(out.end(), {'E', 'M', 'P'});
    PutI32(out, int32_t(image.width));
    PutI32(out, int32_t(image.height));
    const std::vector<uint8_t>& bgra = image.levels[0];
    for (uint32_t row = image.height; row-- > 0;)
        for (uint32_t x = 0; x < image.width; ++x) {
            const size_t at = (size_t(row) * image.width + x) * 4;
            out.insert(out.end(), {bgra[at], bgra[at + 1], bgra[at + 2]});
        }
    return out;
}

// The stamp and Targa header (18 bytes: no image id, no colour map, type 2, size, 32 bits, 8 alpha
// bits), then the rows bottom first in B, G, R, A order.
std::vector<uint8_t> TargaQtx(const gfx::ImageData& image) {
    std::vector<uint8_t> out = {'Q', 'I', 'M', 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t v : {image.width, image.height}) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    out.push_back(32);
    out.push_back(8);
    const std::vector<uint8_t>& pixels = image.levels[0];
    for (uint32_t row = image.height; row-- > 0;)
        out.insert(out.end(), pixels.begin() + std::ptrdiff_t(row * image.width * 4),
                   pixels.begin() + std::ptrdiff_t((row + 1) * image.width * 4));
    return out;
}

}  // namespace

// A DDS cube map of one level from a picture of its six square faces stacked top to bottom (+x,
// -x, +y, -y, +z, -z), 32-bit X8R8G8B8.
std::vector<uint8_t> WriteCube(const gfx::ImageData& image) {
    std::vector<uint8_t> out;
    const auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t side = image.width;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    u32(124);
    u32(0x1 | 0x2 | 0x4 | 0x8 | 0x1000);
    u32(side);
    u32(side);
    u32(side * 4);
    u32(0);
    u32(0);
    for (int i = 0; i < 11; ++i) u32(0);
    u32(32);
    u32(0x40);
    u32(0);
    u32(32);
    u32(0xFF0000);
    u32(0xFF00);
    u32(0xFF);
    u32(0);
    u32(0x1000 | 0x8);  // a complex texture
    u32(0x200 | 0xFC00);  // a cube with all six faces
    u32(0);
    u32(0);
    u32(0);
    out.insert(out.end(), image.levels[0].begin(), image.levels[0].end());
    return out;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-maketex SRC GAME\n");
        return 2;
    }
    const fs::path source = fs::path(argv[1]) / "textures", game = argv[2];
    if (!fs::is_directory(source)) return 0;
    int failures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const bool solid = entry.path().extension() == ".solid";
        const bool glyphs = entry.path().extension() == ".glyphs";
        if (!entry.is_regular_file() || (entry.path().extension() != ".ppm" && !solid && !glyphs)) continue;
        const std::string kind = solid ? entry.path().stem().extension().string() : ".dds";
        if (kind != ".dds" && kind != ".qtx" && kind != ".emp") {
            std::fprintf(stderr, "kavel-maketex: %s: a .solid picture is named NAME.qtx.solid or NAME.emp.solid\n",
                         entry.path().c_str());
            ++failures;
            continue;
        }
        gfx::ImageData image;
        std::string error;
        bool targa = false;
        const bool read = glyphs  ? ReadGlyphs(entry.path(), image, error)
                          : solid ? ReadSolid(entry.path(), image, error, targa)
                                  : ReadPlainPpm(entry.path(), image, error);
        if (!read) {
            std::fprintf(stderr, "kavel-maketex: %s: %s\n", entry.path().c_str(), error.c_str());
            ++failures;
            continue;
        }
        fs::path target = game / fs::relative(entry.path(), source);
        target.replace_extension("");  // the source's ".ppm", ".solid" or ".glyphs"
        std::vector<uint8_t> dds;
        if (solid) {
            if (kind == ".emp") {
                dds = WriteEmp(image);
            } else if (targa) {
                dds = TargaQtx(image);
            } else {
                gfx::BuildMipChain(image);
                dds = gfx::WriteDds(image);
            }
        } else if (target.extension() == ".cube") {
            if (image.height != image.width * 6) {
                std::fprintf(stderr, "kavel-maketex: %s: a cube picture is six square faces, one under the other\n",
                             entry.path().c_str());
                ++failures;
                continue;
            }
            dds = WriteCube(image);
            target.replace_extension(".dds");
        } else if (target.extension() == ".qtx") {
            dds = TargaQtx(image);
        } else {
            gfx::BuildMipChain(image);
            dds = gfx::WriteDds(image);
            target.replace_extension(".dds");
        }
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dds.data()), std::streamsize(dds.size()));
        if (!out) {
            std::fprintf(stderr, "kavel-maketex: cannot write %s\n", target.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
