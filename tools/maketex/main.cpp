// kavel-maketex SRC GAME: turns every SRC/textures/<folder>/<name>.ppm (plain-text PPM, "P3") into
// GAME/<folder>/<name>.dds, 32-bit with its full mip chain, as the engine's texture loader reads them.
// A one-colour picture is a text file <name>.<ext>.solid holding "WIDTH HEIGHT RED GREEN BLUE": with
// ext "qtx" it becomes GAME/<folder>/<name>.qtx (the DDS bytes, which the qtx reader takes), with
// "emp" the image map GAME/<folder>/<name>.emp (the loading screens' tiles). A sixth word "targa"
// makes a qtx one an interface image (the Targa form below) in place of the DDS bytes.
// A <name>.qtx.ppm becomes the interface image GAME/<folder>/<name>.qtx: three stamp bytes, then an
// uncompressed 32-bit Targa file, bottom row first.
// A <name>.qtx.glyphs holding "[colour R G B] HEIGHT WIDTH..." becomes a bitmap-font interface image
// of that height: one glyph per width, side by side, each closed by an opaque black marker pixel in
// the top row (the rest of that row white), its picture below (the digits, the style words, the minus
// sign) drawn in the colour with a black outline on a transparent ground.
// A <name>.qtx.map is a map picture, icon or interface face drawn from shapes, labels and faces
// (MapPicture.h), written as an interface image like a <name>.qtx.ppm; one declared "plain" carries
// its reason in the Targa's comment; each "also W H" line writes the same picture drawn at that size
// as <name>_<W>x<H>.qtx beside it. Outside the bitmaps folder (the loading screens' tiles) it is
// written as the DDS bytes of a texture, with its mip chain; a <name>.emp.map as an image map (the
// start screen's tiles).
// A <name>.skin file is the interface skin: one picture a line, "FILE STYLE WIDTH HEIGHT", each drawn
// as an interface image GAME/<folder>/FILE (see PaintSkin for the styles).
#include "MapPicture.h"
#include "platform/gfx/TargaComment.h"
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The 5 x 7 strokes of the characters a bitmap font draws: each row's five bits, the highest first.
struct GlyphStrokes {
    char c;
    uint8_t rows[7];
};
constexpr GlyphStrokes kStrokes[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'*', {0x04, 0x15, 0x0E, 0x1F, 0x0E, 0x15, 0x04}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
};
// What each glyph of a set shows: the digits, the words of the evade, block and resist styles with
// the icon (a star) between them, and the minus sign; the narrow glyphs between stay empty.
const char* GlyphText(size_t glyph) {
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (glyph < 10) return kDigits[glyph];
    switch (glyph) {
        case 10: return "MISS";
        case 11: return "BLOCK";
        case 12: return "*";
        case 13: return "RESIST";
        case 35: return "-";
        default: return "";
    }
}
const uint8_t* StrokesOf(char c) {
    for (const GlyphStrokes& s : kStrokes)
        if (s.c == c) return s.rows;
    return nullptr;
}

// "[colour R G B] HEIGHT WIDTH...": each glyph's picture is its text in the colour, scaled up from
// 5 x 7 strokes as far as its box allows and outlined in black, on a transparent ground.
bool ReadGlyphs(const fs::path& path, gfx::ImageData& image, std::string& error) {
    std::ifstream in(path);
    long height = 0, width = 0;
    long rgb[3] = {255, 255, 255};
    std::streampos start = in.tellg();
    std::string first;
    while (in >> first && first[0] == '#') std::getline(in, first);
    if (first == "colour") {
        for (long& c : rgb)
            if (!NextNumber(in, c) || c < 0 || c > 255) {
                error = "expected colour R G B (0..255)";
                return false;
            }
    } else {
        in.clear();
        in.seekg(start);
    }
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
    std::vector<uint8_t> stroke(size_t(width) * size_t(height), 0);
    auto inStroke = [&](long x, long y) { return stroke[size_t(y) * size_t(width) + size_t(x)] != 0; };
    for (long x = 0; x < width; ++x) put(x, 0, 0xFFFFFFFFu);
    const uint32_t ink = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
    // One size for every one-character glyph (a narrow "1" drawn smaller than its neighbours reads
    // as another figure): the largest that fits the narrowest of them.
    auto fitScale = [&](long boxW, long n) { return std::min((height - 3) / 7, (boxW - 2) / (6 * n - 1)); };
    long characterScale = height;
    for (size_t g = 0; g < widths.size(); ++g)
        if (std::string(GlyphText(g)).size() == 1) characterScale = std::min(characterScale, fitScale(widths[g] - 1, 1));
    long left = 0;
    for (size_t g = 0; g < widths.size(); ++g) {
        const long right = left + widths[g];
        put(right, 0, 0xFF000000u);
        const std::string text = GlyphText(g);
        // The glyph's box is (left + 1 .. right - 1) x (1 .. height - 1); one pixel of it is outline.
        const long boxW = right - left - 1, boxH = height - 1, n = long(text.size());
        const long scale = n == 1 ? characterScale : n ? fitScale(boxW, n) : 0;
        if (scale >= 1) {
            const long textW = (6 * n - 1) * scale, textH = 7 * scale;
            const long x0 = left + 1 + (boxW - textW) / 2, y0 = 1 + (boxH - textH) / 2;
            for (long i = 0; i < n; ++i) {
                const uint8_t* rows = StrokesOf(text[size_t(i)]);
                for (long r = 0; rows && r < 7; ++r)
                    for (long c = 0; c < 5; ++c)
                        if (rows[r] & (0x10 >> c))
                            for (long dy = 0; dy < scale; ++dy)
                                for (long dx = 0; dx < scale; ++dx) {
                                    const long x = x0 + (6 * i + c) * scale + dx, y = y0 + r * scale + dy;
                                    put(x, y, ink);
                                    stroke[size_t(y) * size_t(width) + size_t(x)] = 1;
                                }
            }
            // The outline: every clear pixel of the box beside a stroke.
            std::vector<std::pair<long, long>> outline;
            for (long y = 1; y < height; ++y)
                for (long x = left + 1; x < right; ++x) {
                    if (inStroke(x, y)) continue;
                    bool beside = false;
                    for (long dy = -1; dy <= 1 && !beside; ++dy)
                        for (long dx = -1; dx <= 1 && !beside; ++dx) {
                            const long nx = x + dx, ny = y + dy;
                            beside = nx > left && nx < right && ny >= 1 && ny < height && inStroke(nx, ny);
                        }
                    if (beside) outline.emplace_back(x, y);
                }
            for (const auto& [x, y] : outline) put(x, y, 0xFF101010u);
        }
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
// bits), then the rows bottom first in B, G, R, A order; a comment (a picture one colour by design
// says why) in the Targa 2.0 trailer after them.
std::vector<uint8_t> TargaQtx(const gfx::ImageData& image, const std::string& comment = {}) {
    std::vector<uint8_t> targa = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t v : {image.width, image.height}) {
        targa.push_back(uint8_t(v));
        targa.push_back(uint8_t(v >> 8));
    }
    targa.push_back(32);
    targa.push_back(8);
    const std::vector<uint8_t>& pixels = image.levels[0];
    for (uint32_t row = image.height; row-- > 0;)
        targa.insert(targa.end(), pixels.begin() + std::ptrdiff_t(row * image.width * 4),
                     pixels.begin() + std::ptrdiff_t((row + 1) * image.width * 4));
    if (!comment.empty()) gfx::AppendTargaComment(targa, comment);
    targa.insert(targa.begin(), {'Q', 'I', 'M'});
    return targa;
}

// The skin's pictures are drawn into A8R8G8B8 pixels, top row first.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), 0) {}
    void Put(int x, int y, uint32_t argb) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = argb;
    }
    void Fill(int x, int y, int w, int h, uint32_t argb) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) Put(col, row, argb);
    }
    // A top-to-bottom blend from one colour to another.
    void Gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
        for (int row = 0; row < h; ++row) {
            const int t = h > 1 ? row * 256 / (h - 1) : 0;
            uint32_t c = 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                const int a = int((top >> shift) & 0xFF), b = int((bottom >> shift) & 0xFF);
                c |= uint32_t(a + (b - a) * t / 256) << shift;
            }
            Fill(x, y + row, w, 1, c);
        }
    }
    // A one-pixel edge: light on the top and left, dark on the bottom and right (swapped: sunken).
    void Bevel(int x, int y, int w, int h, uint32_t light, uint32_t dark) {
        Fill(x, y, w, 1, light);
        Fill(x, y, 1, h, light);
        Fill(x, y + h - 1, w, 1, dark);
        Fill(x + w - 1, y, 1, h, dark);
    }
    void Border(int x, int y, int w, int h, uint32_t argb) { Bevel(x, y, w, h, argb, argb); }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    // A filled triangle pointing up, down, left or right ('u', 'd', 'l', 'r') in the middle.
    void Arrow(char way, uint32_t argb) {
        const int size = std::max(2, std::min(m_width, m_height) / 3);
        const int cx = m_width / 2, cy = m_height / 2;
        for (int i = 0; i < size; ++i) {
            const int from = -i, to = i;
            for (int j = from; j <= to; ++j) {
                const int along = i - size / 2;
                if (way == 'u') Put(cx + j, cy + along, argb);
                if (way == 'd') Put(cx + j, cy - along, argb);
                if (way == 'l') Put(cx + along, cy + j, argb);
                if (way == 'r') Put(cx - along, cy + j, argb);
            }
        }
    }
    // A check mark of thick strokes.
    void Check(uint32_t argb) {
        const int w = m_width, h = m_height, t = std::max(1, std::min(w, h) / 8);
        auto stroke = [&](int x0, int y0, int x1, int y1) {
            const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            for (int s = 0; s <= steps; ++s) {
                const int x = x0 + (x1 - x0) * s / std::max(1, steps), y = y0 + (y1 - y0) * s / std::max(1, steps);
                Fill(x - t / 2, y - t / 2, t + 1, t + 1, argb);
            }
        };
        stroke(w * 2 / 10, h * 5 / 10, w * 4 / 10, h * 7 / 10);
        stroke(w * 4 / 10, h * 7 / 10, w * 8 / 10, h * 25 / 100);
    }
    void Into(gfx::ImageData& image) const {
        std::vector<uint8_t> level(m_pixels.size() * 4);
        for (size_t i = 0; i < m_pixels.size(); ++i)
            for (int k = 0; k < 4; ++k) level[i * 4 + size_t(k)] = uint8_t(m_pixels[i] >> (8 * k));
        image.format = gfx::fmt::A8R8G8B8;
        image.width = uint32_t(m_width);
        image.height = uint32_t(m_height);
        image.levels.assign(1, std::move(level));
    }

private:
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

// The skin's colours: a dark slate body with bronze edges, captions drawn over light text.
constexpr uint32_t kEdgeDark = 0xFF0C0E14u, kEdgeLight = 0xFFC8B478u, kBodyTop = 0xFF2C3444u,
                   kBodyBottom = 0xFF1A1F2Au, kInset = 0xFF10131Au, kInsetEdge = 0xFF5A6478u;

struct Face {
    uint32_t top, bottom, light, dark;
};
// A push face of a state: normal, hover (lighter), pressed (darker, sunken) or disabled (grey).
Face ButtonFace(const std::string& state) {
    if (state == "hover") return {0xFF607080u, 0xFF3A4450u, 0xFFF0D890u, 0xFF10141Cu};
    if (state == "pressed") return {0xFF1C2028u, 0xFF2E343Eu, 0xFF10141Cu, 0xFFC8B478u};
    if (state == "disabled") return {0xFF3A3C40u, 0xFF2C2E32u, 0xFF606266u, 0xFF1A1B1Eu};
    return {0xFF4E5A64u, 0xFF2C323Au, 0xFFC8B478u, 0xFF10141Cu};
}

// A qtx picture outside bitmaps/ (the loading screens' tiles) is a texture the engine's texture loader
// reads, as a one-colour qtx is: the DDS bytes with their mip chain, not the interface image's Targa.
bool TextureOutsideInterface(const fs::path& relative) {
    return relative.empty() || *relative.begin() != "bitmaps";
}

// The effects' pictures (bitmaps/effect) are read as DDS whatever their extension, as their solid
// pictures are written.
bool EffectTexture(const fs::path& relative) {
    auto part = relative.begin();
    return part != relative.end() && *part == "bitmaps" && ++part != relative.end() && *part == "effect";
}

// Draws one skin picture; false for an unknown style. A style is a kind and, after a '.', a state
// (normal, hover, pressed, disabled): panel, title, inset, gauge, slot.STATE, button.STATE,
// tab.STATE, check.STATE, mark, arrowup/arrowdown/arrowleft/arrowright.STATE, thumb.STATE, track,
// clear (a see-through face);
// or ninepart.0 to ninepart.8, hpart.0 to hpart.2, vpart.0 to vpart.2, htpart.0 to htpart.2, vtrack,
// htrack, sweep.K/N.
bool PaintSkin(const std::string& style, Canvas& c, int w, int h) {
    const size_t dot = style.find('.');
    // ninepart.K: piece K (row by row) of a frame drawn from nine pieces of this size, the edges
    // and the centre tiled.
    if (style.size() == 10 && style.compare(0, 9, "ninepart.") == 0 && style[9] >= '0' && style[9] <= '8') {
        const int piece = style[9] - '0', col = piece % 3, row = piece / 3;
        Canvas whole{3 * w, 3 * h};
        whole.Fill(0, 0, 3 * w, 3 * h, kBodyBottom);
        whole.Border(0, 0, 3 * w, 3 * h, kEdgeLight);
        whole.Border(1, 1, 3 * w - 2, 3 * h - 2, kEdgeDark);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.Put(x, y, whole.At(col * w + x, row * h + y));
        return true;
    }
    // hpart.K: the left end, tiled middle or right end (K = 0, 1, 2) of a sunken field of this height.
    if (style.size() == 7 && style.compare(0, 6, "hpart.") == 0 && style[6] >= '0' && style[6] <= '2') {
        const int piece = style[6] - '0';
        Canvas whole{3 * w, h};
        whole.Fill(0, 0, 3 * w, h, kInset);
        whole.Bevel(0, 0, 3 * w, h, kEdgeDark, kInsetEdge);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.Put(x, y, whole.At(piece * w + x, y));
        return true;
    }
    // vpart.K: the top end, tiled middle or bottom end (K = 0, 1, 2) of a scroll bar's raised thumb of
    // this width; the middle carries a grip ridge, so a long thumb shows ridges along its length.
    if (style.size() == 7 && style.compare(0, 6, "vpart.") == 0 && style[6] >= '0' && style[6] <= '2') {
        const int piece = style[6] - '0';
        const Face face = ButtonFace("normal");
        Canvas whole{w, 3 * h};
        for (int x = 0; x < w; ++x)
            whole.Fill(x, 0, 1, 3 * h, x * 2 < w ? face.top : face.bottom);
        whole.Bevel(0, 0, w, 3 * h, face.light, face.dark);
        if (w > 4) whole.Fill(2, h + h / 2, w - 4, 1, face.light);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.Put(x, y, whole.At(x, piece * h + y));
        return true;
    }
    // htpart.K: the left end, tiled middle or right end (K = 0, 1, 2) of a horizontal scroll bar's
    // raised thumb of this height, the vpart pieces turned on their side.
    if (style.size() == 8 && style.compare(0, 7, "htpart.") == 0 && style[7] >= '0' && style[7] <= '2') {
        const int piece = style[7] - '0';
        const Face face = ButtonFace("normal");
        Canvas whole{3 * w, h};
        for (int y = 0; y < h; ++y)
            whole.Fill(0, y, 3 * w, 1, y * 2 < h ? face.top : face.bottom);
        whole.Bevel(0, 0, 3 * w, h, face.light, face.dark);
        if (h > 4) whole.Fill(w + w / 2, 2, 1, h - 4, face.light);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.Put(x, y, whole.At(piece * w + x, y));
        return true;
    }
    // vtrack, htrack: a piece of a scroll bar's sunken track, tiled along the bar (down or across):
    // its rims run along the bar only, so the pieces join without a seam.
    if (style == "vtrack" || style == "htrack") {
        c.Fill(0, 0, w, h, kInset);
        const bool down = style == "vtrack";
        for (int k = 0; k < (down ? h : w); ++k) {
            if (down) {
                c.Put(0, k, kInsetEdge);
                c.Put(w - 1, k, kEdgeDark);
                if (k % 4 == 0 && w > 6) c.Put(w / 2, k, kBodyTop);
            } else {
                c.Put(k, 0, kInsetEdge);
                c.Put(k, h - 1, kEdgeDark);
                if (k % 4 == 0 && h > 6) c.Put(k, h / 2, kBodyTop);
            }
        }
        return true;
    }
    // sweep.K/N: frame K of N of a cool-down clock: the time still to run darkened, from twelve
    // o'clock round, inside a bronze ring.
    if (style.compare(0, 6, "sweep.") == 0) {
        int k = -1, n = 0;
        char slash = 0;
        std::istringstream numbers(style.substr(6));
        if (!(numbers >> k >> slash >> n) || slash != '/' || n < 1 || k < 0 || k >= n) return false;
        const double done = double(k) / n * 2.0 * 3.14159265358979;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double angle = std::atan2(x + 0.5 - w / 2.0, h / 2.0 - y - 0.5);
                if (angle < 0) angle += 2.0 * 3.14159265358979;
                if (angle >= done) c.Put(x, y, 0x90000000u);
            }
        // Inside the slot's own edge, which the overlay may lie under.
        if (w > 2 && h > 2) c.Border(1, 1, w - 2, h - 2, kEdgeLight);
        return true;
    }
    const std::string kind = style.substr(0, dot), state = dot == std::string::npos ? "normal" : style.substr(dot + 1);
    if (state != "normal" && state != "hover" && state != "pressed" && state != "disabled") return false;
    const Face face = ButtonFace(state);
    if (kind == "panel") {
        c.Gradient(0, 0, w, h, kBodyTop, kBodyBottom);
        c.Border(0, 0, w, h, kEdgeLight);
        if (w > 4 && h > 4) c.Border(1, 1, w - 2, h - 2, kEdgeDark);
    } else if (kind == "title") {
        // The window's own frame shows through; a bronze rule closes the bar below its caption.
        c.Fill(0, std::max(0, h - 2), w, std::min(h, 2), kEdgeLight);
    } else if (kind == "inset" || kind == "track" || kind == "gauge") {
        c.Fill(0, 0, w, h, kind == "gauge" ? 0xFF08090Cu : kInset);
        c.Border(0, 0, w, h, kEdgeLight);
    } else if (kind == "slot") {
        // A slot frames what the window draws in it (a cell, an icon): its inside stays see-through.
        // Its state shows on the edge alone, so an icon under it keeps its colours.
        c.Bevel(0, 0, w, h, state == "pressed" ? kEdgeLight : kEdgeDark, state == "normal" ? kInsetEdge : kEdgeLight);
    } else if (kind == "button" || kind == "tab" || kind == "thumb" || kind.rfind("arrow", 0) == 0) {
        c.Gradient(0, 0, w, h, face.top, face.bottom);
        c.Bevel(0, 0, w, h, face.light, face.dark);
        if (kind == "tab") c.Fill(1, h - 1, std::max(0, w - 2), 1, face.bottom);
        if (kind == "thumb")
            for (int k = -1; k <= 1; ++k) {
                if (w >= h) c.Fill(w / 2 + 2 * k, 3, 1, std::max(0, h - 6), face.light);
                else c.Fill(3, h / 2 + 2 * k, std::max(0, w - 6), 1, face.light);
            }
        if (kind.rfind("arrow", 0) == 0) {
            const std::string way = kind.substr(5);
            if (way != "up" && way != "down" && way != "left" && way != "right") return false;
            c.Arrow(way[0], state == "disabled" ? 0xFF707070u : 0xFFF0E0B0u);
        }
    } else if (kind == "check") {
        c.Fill(0, 0, w, h, state == "hover" ? 0xFF283044u : kInset);
        c.Bevel(0, 0, w, h, kEdgeDark, state == "pressed" ? kEdgeLight : kInsetEdge);
    } else if (kind == "clear") {
        // A hit area's face: nothing drawn over what the window shows there.
    } else if (kind == "mark") {
        c.Check(0xFFF0D070u);
    } else {
        return false;
    }
    return true;
}

// Why a skin picture is one colour throughout, for those that are by design; empty for the rest.
std::string OneColourStyle(const std::string& style, const Canvas& c, int width, int height) {
    if (style == "clear") return "see-through: a hit area's face draws nothing over the window";
    if (style == "ninepart.4") return "the tiled middle of a nine-part frame, whose edges are its other pieces";
    if (width != 1 && height != 1) return {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (c.At(x, y) != c.At(0, 0)) return {};
    return "a rule one pixel thin: its edge is all there is of it";
}

// Draws every picture of a skin file into folder; the number of failures (reported).
int MakeSkin(const fs::path& path, const fs::path& folder) {
    std::ifstream in(path);
    int failures = 0, lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::istringstream words(line);
        std::string file, style;
        long width = 0, height = 0;
        if (!(words >> file) || file[0] == '#') continue;
        std::string rest;
        const bool read = bool(words >> style >> width >> height) && !(words >> rest);
        const std::string where = path.string() + ":" + std::to_string(lineNumber) + ": ";
        if (!read || width <= 0 || height <= 0 || width > 2048 || height > 2048 || file.find('/') != std::string::npos ||
            file.find("..") != std::string::npos) {
            std::fprintf(stderr, "kavel-maketex: %sexpected FILE STYLE WIDTH HEIGHT (1..2048)\n", where.c_str());
            ++failures;
            continue;
        }
        Canvas canvas{int(width), int(height)};
        if (!PaintSkin(style, canvas, int(width), int(height))) {
            std::fprintf(stderr, "kavel-maketex: %sunknown style %s\n", where.c_str(), style.c_str());
            ++failures;
            continue;
        }
        gfx::ImageData image;
        canvas.Into(image);
        const std::vector<uint8_t> bytes = TargaQtx(image, OneColourStyle(style, canvas, int(width), int(height)));
        std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "kavel-maketex: cannot write %s\n", (folder / file).c_str());
            ++failures;
        }
    }
    return failures;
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
        const bool map = entry.path().extension() == ".map";
        if (entry.is_regular_file() && entry.path().extension() == ".skin") {
            const fs::path folder = game / fs::relative(entry.path().parent_path(), source);
            fs::create_directories(folder);
            failures += MakeSkin(entry.path(), folder);
            continue;
        }
        if (!entry.is_regular_file() || (entry.path().extension() != ".ppm" && !solid && !glyphs && !map)) continue;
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
        std::string oneColour;
        const bool read = map     ? ReadMapPicture(entry.path(), image, error, oneColour)
                          : glyphs  ? ReadGlyphs(entry.path(), image, error)
                          : solid ? ReadSolid(entry.path(), image, error, targa)
                                  : ReadPlainPpm(entry.path(), image, error);
        if (!read) {
            std::fprintf(stderr, "kavel-maketex: %s: %s\n", entry.path().c_str(), error.c_str());
            ++failures;
            continue;
        }
        fs::path target = game / fs::relative(entry.path(), source);
        target.replace_extension("");  // the source's ".ppm", ".solid", ".glyphs" or ".map"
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
        } else if (target.extension() == ".emp") {
            dds = WriteEmp(image);
        } else if (target.extension() == ".cube") {
            if (image.height != image.width * 6) {
                std::fprintf(stderr, "kavel-maketex: %s: a cube picture is six square faces, one under the other\n",
                             entry.path().c_str());
                ++failures;
                continue;
            }
            dds = WriteCube(image);
            target.replace_extension(".dds");
        } else if (target.extension() == ".qtx" && !TextureOutsideInterface(fs::relative(entry.path(), source)) &&
                   !EffectTexture(fs::relative(entry.path(), source))) {
            dds = TargaQtx(image, oneColour);
        } else if (target.extension() == ".qtx") {
            gfx::BuildMipChain(image);
            dds = gfx::WriteDds(image);
        } else {
            gfx::BuildMipChain(image);
            dds = gfx::WriteDds(image);
            target.replace_extension(".dds");
        }
        fs::create_directories(target.parent_path());
        const auto write = [&failures](const fs::path& to, const std::vector<uint8_t>& bytes) {
            std::ofstream out(to, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "kavel-maketex: cannot write %s\n", to.c_str());
                ++failures;
            }
        };
        write(target, dds);
        if (!map) continue;
        // The picture's other sizes, each written beside it under its size's name.
        std::vector<std::pair<int, int>> also;
        if (!MapPictureAlsoSizes(entry.path(), also, error)) {
            std::fprintf(stderr, "kavel-maketex: %s: %s\n", entry.path().c_str(), error.c_str());
            ++failures;
            continue;
        }
        if (!also.empty() && (target.extension() != ".qtx" || TextureOutsideInterface(fs::relative(entry.path(), source)))) {
            std::fprintf(stderr, "kavel-maketex: %s: only an interface picture (.qtx below bitmaps) has other sizes\n",
                         entry.path().c_str());
            ++failures;
            continue;
        }
        for (const auto& [w, h] : also) {
            gfx::ImageData sized;
            std::string plain;
            if (!ReadMapPicture(entry.path(), sized, error, plain, w, h)) {
                std::fprintf(stderr, "kavel-maketex: %s: %s\n", entry.path().c_str(), error.c_str());
                ++failures;
                continue;
            }
            fs::path variant = target;
            variant.replace_filename(target.stem().string() + "_" + std::to_string(w) + "x" + std::to_string(h) + ".qtx");
            write(variant, TargaQtx(sized, plain));
        }
    }
    return failures ? 1 : 0;
}
