#include "MapPicture.h"

#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// A 5 x 7 capital font: each glyph is seven rows of five bits, the high bit on the left.
struct Glyph {
    char c;
    uint8_t rows[7];
};
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* FindGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

class Picture {
public:
    Picture(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0xFF000000u) {}
    void Put(int x, int y, uint32_t rgb) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | rgb;
    }
    void Rect(int x, int y, int w, int h, uint32_t rgb) {
        for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
            for (int col = std::max(0, x); col < std::min(width, x + w); ++col) Put(col, row, rgb);
    }
    void Disc(int cx, int cy, int r, uint32_t rgb) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) Put(cx + x, cy + y, rgb);
    }
    void Line(int x0, int y0, int x1, int y1, int thickness, uint32_t rgb) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (x1 - x0) * s / std::max(1, steps), y = y0 + (y1 - y0) * s / std::max(1, steps);
            Disc(x, y, thickness / 2, rgb);
        }
    }
    void Ring(int cx, int cy, int r, int thickness, uint32_t rgb) {
        const int inner = std::max(0, r - thickness);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r && x * x + y * y > inner * inner) Put(cx + x, cy + y, rgb);
    }
    // Even-odd fill of a closed polygon, sampled at pixel centres.
    void Poly(const std::vector<std::pair<int, int>>& points, uint32_t rgb) {
        for (int row = 0; row < height; ++row) {
            const double y = row + 0.5;
            std::vector<double> crossings;
            for (size_t i = 0; i < points.size(); ++i) {
                const auto [x0, y0] = points[i];
                const auto [x1, y1] = points[(i + 1) % points.size()];
                if ((y0 <= y) == (y1 <= y)) continue;
                crossings.push_back(x0 + (y - y0) * (x1 - x0) / double(y1 - y0));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                for (int col = int(std::ceil(crossings[i] - 0.5)); col + 0.5 <= crossings[i + 1]; ++col) Put(col, row, rgb);
        }
    }
    // A one-pixel edge in rgb on every pixel of the ground colour that touches a drawn one, so that a
    // shape stands out at icon size.
    void Outline(uint32_t ground, uint32_t rgb) {
        const std::vector<uint32_t> before = pixels;
        const auto drawn = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < width && y < height && (before[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu) != ground;
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!drawn(x, y) && (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1))) Put(x, y, rgb);
    }
    // A card suit (heart, diamond, spade or club) centred on cx, cy, size pixels high, from discs
    // and polygons.
    bool Suit(int cx, int cy, int size, uint32_t rgb, const std::string& name) {
        const double s = size / 2.0;
        const auto at = [&](double x, double y) { return std::pair<int, int>(int(std::lround(cx + x * s)), int(std::lround(cy + y * s))); };
        const int half = int(std::lround(s / 2)), lobe = int(std::lround(s * 0.42));
        const auto stem = [&] { Poly({at(0, 0.2), at(0.35, 1), at(-0.35, 1)}, rgb); };
        if (name == "heart") {
            Disc(at(-0.5, -0.35).first, at(-0.5, -0.35).second, half, rgb);
            Disc(at(0.5, -0.35).first, at(0.5, -0.35).second, half, rgb);
            Poly({at(-1, -0.2), at(1, -0.2), at(0, 1)}, rgb);
        } else if (name == "diamond") {
            Poly({at(0, -1), at(0.72, 0), at(0, 1), at(-0.72, 0)}, rgb);
        } else if (name == "spade") {
            Disc(at(-0.48, 0.15).first, at(-0.48, 0.15).second, half, rgb);
            Disc(at(0.48, 0.15).first, at(0.48, 0.15).second, half, rgb);
            Poly({at(-0.98, 0.05), at(0.98, 0.05), at(0, -1)}, rgb);
            Disc(at(0, 0.1).first, at(0, 0.1).second, half, rgb);
            stem();
        } else if (name == "club") {
            for (const auto& [x, y] : {std::pair{0.0, -0.48}, std::pair{-0.5, 0.12}, std::pair{0.5, 0.12}})
                Disc(at(x, y).first, at(x, y).second, lobe, rgb);
            Rect(at(-0.12, -0.3).first, at(0, -0.3).second, std::max(1, int(std::lround(s * 0.24))), int(std::lround(s * 0.6)), rgb);
            stem();
        } else {
            return false;
        }
        return true;
    }
    // Text centred on x with its top at y, each font dot a scale x scale square, on a dark outline
    // so that it reads on any ground.
    void Label(int x, int y, int scale, uint32_t rgb, const std::string& text) {
        const int advance = 6 * scale, left = x - (int(text.size()) * advance - scale) / 2;
        for (const bool outline : {true, false})
            for (size_t i = 0; i < text.size(); ++i) {
                const Glyph* g = FindGlyph(text[i]);
                if (!g) continue;
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col) {
                        if (!(g->rows[row] & (0x10 >> col))) continue;
                        const int px = left + int(i) * advance + col * scale, py = y + row * scale;
                        if (outline) Rect(px - 1, py - 1, scale + 2, scale + 2, 0x101010);
                        else Rect(px, py, scale, scale, rgb);
                    }
            }
    }
    // The interface faces below draw over the whole picture around its ground colour, which keeps
    // most of the area (a suite finds a window or a gauge by that colour): the drawing lies in the
    // edges, bevels, highlights and a sparse grain.
    static uint32_t Scale(uint32_t rgb, int percent) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) out |= uint32_t(std::min(255, int((rgb >> shift) & 0xFF) * percent / 100)) << shift;
        return out;
    }
    // percent of the way to white.
    static uint32_t Lift(uint32_t rgb, int percent) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const int c = int((rgb >> shift) & 0xFF);
            out |= uint32_t(c + (255 - c) * percent / 100) << shift;
        }
        return out;
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu; }
    void Clear(int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = 0;
    }
    void Edge(int x, int y, int w, int h, uint32_t light, uint32_t dark) {
        Rect(x, y, w, 1, light);
        Rect(x, y, 1, h, light);
        Rect(x, y + h - 1, w, 1, dark);
        Rect(x + w - 1, y, 1, h, dark);
    }
    // One grain dot in every 6 x 6 cell, lighter and darker by turns: a woven cloth on a backdrop.
    // Faint and sparse, so that the ground keeps nearly all of the picture when it is scaled.
    void Grain(int x, int y, int w, int h, uint32_t ground) {
        const uint32_t light = Lift(ground, 8), dark = Scale(ground, 92);
        for (int row = y + 2; row < y + h - 2; row += 6)
            for (int col = x + 2 + ((row - y) / 6 % 2) * 3; col < x + w - 2; col += 6)
                Put(col, row, ((col - x) / 6 + (row - y) / 6) % 2 ? light : dark);
    }
    // A window frame or a backdrop: a dark rim, then a frame's raised bevel and shaded band or a
    // backdrop's grain; the body keeps the ground. The rim stops short of the corners, which keep
    // the ground out to the picture's own corner (a frame's as studs with their inner edges drawn),
    // so the ground spans the whole picture as the window's own colour did. Thin: the suites find a
    // window by its colour's box or its first long run.
    void Frame(uint32_t ground, bool bevel) {
        const int least = std::min(width, height);
        if (!bevel) Grain(0, 0, width, height, ground);
        Edge(0, 0, width, height, Scale(ground, 30), Scale(ground, 30));
        if (bevel && least >= 8) {
            Edge(1, 1, width - 2, height - 2, Lift(ground, 45), Scale(ground, 50));
            Edge(2, 2, width - 4, height - 4, Scale(ground, 75), Scale(ground, 75));
        }
        const int stud = bevel && least >= 40 ? std::clamp(least / 12, 5, 14) : std::min(3, least / 4);
        if (stud < 2) return;
        for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{width - stud, 0}, std::pair{0, height - stud},
                                     std::pair{width - stud, height - stud}}) {
            Rect(cx, cy, stud, stud, ground);
            if (!bevel || least < 40) continue;
            // The inner sides: the one towards the middle of the picture.
            Rect(cx == 0 ? stud - 1 : cx, cy, 1, stud, Scale(ground, 35));
            Rect(cx, cy == 0 ? stud - 1 : cy, stud, 1, Scale(ground, 35));
            Rect(cx + stud / 2 - 1, cy + stud / 2 - 1, 2, 2, Lift(ground, 55));
        }
        // The top row and the left column keep the ground: a window's finder takes its first pixels
        // of the window's colour, reading from the top left, for its corner.
        Rect(0, 0, width, 1, ground);
        Rect(0, 0, 1, height, ground);
    }
    // Piece K (row by row) of a frame nine pieces of this size make: the rim, bevel and band of a
    // frame three times the picture's size around the ground, without grain, so the edge pieces
    // and the middle tile cleanly; the middle one is the ground alone.
    void NinePart(uint32_t ground, int piece) {
        Picture whole(3 * width, 3 * height);
        whole.Rect(0, 0, whole.width, whole.height, ground);
        whole.Edge(0, 0, whole.width, whole.height, Scale(ground, 30), Scale(ground, 30));
        whole.Edge(1, 1, whole.width - 2, whole.height - 2, Lift(ground, 45), Scale(ground, 50));
        const uint32_t band = Scale(ground, 75);
        whole.Edge(2, 2, whole.width - 4, whole.height - 4, band, band);
        const int col = piece % 3, row = piece / 3;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Put(x, y, whole.At(col * width + x, row * height + y));
    }
    // A push face: a bevel, raised with a highlight under its top edge, brighter and rimmed on hover,
    // turned (sunken) when pressed, grey-rimmed and hatched when disabled.
    bool Button(uint32_t ground, const std::string& state) {
        const int t = 1;
        const bool hover = state == "hover";
        const uint32_t light = Lift(ground, hover ? 75 : 50), dark = Scale(ground, 45);
        if (state == "normal" || hover) {
            for (int k = 0; k < t; ++k) Edge(k, k, width - 2 * k, height - 2 * k, light, dark);
            Rect(t, t, width - 2 * t, 1, Lift(ground, hover ? 45 : 25));
            if (hover) Edge(0, 0, width, height, Lift(ground, 90), Lift(ground, 90));
        } else if (state == "pressed") {
            for (int k = 0; k < t; ++k) Edge(k, k, width - 2 * k, height - 2 * k, dark, light);
            Rect(t, t, width - 2 * t, 1, Scale(ground, 70));
            Rect(t, t, 1, height - 2 * t, Scale(ground, 70));
        } else if (state == "disabled") {
            const uint32_t grey = 0x707070;
            Edge(0, 0, width, height, grey, 0x404040);
            for (int row = 1; row < height - 1; ++row)
                for (int col = 1 + row % 4; col < width - 1; col += 4) Put(col, row, Scale(ground, 75));
        } else {
            return false;
        }
        return true;
    }
    // A gauge's fill: along a wide one, a dark line on both long sides, a highlight band under one
    // and a shadow band over the other; a thin one (under 12 pixels across) keeps its colour from
    // side to side (the suites count a bar's pixels as it fills) and is capped at both ends. The
    // window cuts or stretches the fill along its length.
    void Gauge(uint32_t ground) {
        const bool across = width >= height;
        const int side = across ? height : width, length = across ? width : height;
        const int band = std::max(1, side / 8);
        const auto strip = [&](int from, int thickness, uint32_t rgb) {
            if (across) Rect(0, from, length, thickness, rgb);
            else Rect(from, 0, thickness, length, rgb);
        };
        if (side >= 12) {
            strip(0, 1, Scale(ground, 35));
            strip(side - 1, 1, Scale(ground, 35));
            strip(1, band, Lift(ground, 40));
            strip(side - 1 - band, band, Scale(ground, 65));
        } else if (across) {
            Rect(0, 0, 1, height, Scale(ground, 55));
            Rect(width - 1, 0, 1, height, Scale(ground, 55));
        } else {
            Rect(0, 0, width, 1, Scale(ground, 55));
            Rect(0, height - 1, width, 1, Scale(ground, 55));
        }
    }
    // A cell or field: sunken, its dark edge on the top and left, its light edge below and right.
    void Cell(uint32_t ground) { Edge(0, 0, width, height, Scale(ground, 40), Lift(ground, 30)); }
    // A speech bubble: rounded corners see-through, a dark outline, a light line inside its top.
    void Bubble(uint32_t ground) {
        const int r = std::clamp(std::min(width, height) / 5, 2, 12);
        const uint32_t line = Scale(ground, 45);
        const auto inside = [&](int x, int y) {
            const int dx = x < r ? r - x : x >= width - r ? x - (width - 1 - r) : 0;
            const int dy = y < r ? r - y : y >= height - r ? y - (height - 1 - r) : 0;
            return dx * dx + dy * dy <= r * r;
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!inside(x, y)) Clear(x, y);
                else if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) Put(x, y, line);
            }
        if (height > 6) Rect(r, 2, width - 2 * r, 1, Lift(ground, 60));
    }
    // A marker, badge, sprite or portrait: shaded along its bottom and right edges with a glint in
    // its upper left, and lit along its top and left when it is large enough to spare them; the
    // rest, most of a small marker, keeps its colour (the suites count a marker's pixels).
    void Mark(uint32_t ground) {
        if (std::min(width, height) < 24) {
            // A dot or a small badge: its lower right corner shaded and a glint.
            Put(width - 1, height - 1, Scale(ground, 55));
            if (std::min(width, height) >= 6) Put(width / 4, height / 4, Lift(ground, 75));
            return;
        }
        Rect(0, height - 1, width, 1, Scale(ground, 55));
        Rect(width - 1, 0, 1, height, Scale(ground, 55));
        if (width >= 32 && height >= 32) {
            Rect(0, 0, width - 1, 1, Lift(ground, 45));
            Rect(0, 0, 1, height - 1, Lift(ground, 45));
        }
        if (std::max(width, height) <= 48)
            Rect(width / 4, height / 4, std::max(1, width / 10), std::max(1, height / 10), Lift(ground, 75));
    }
    void Into(gfx::ImageData& image) const {
        std::vector<uint8_t> level(pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            for (int k = 0; k < 4; ++k) level[i * 4 + size_t(k)] = uint8_t(pixels[i] >> (8 * k));
        image.format = gfx::fmt::A8R8G8B8;
        image.width = uint32_t(width);
        image.height = uint32_t(height);
        image.levels.assign(1, std::move(level));
    }

    int width, height;
    std::vector<uint32_t> pixels;
};

bool Colour(std::istream& in, uint32_t& rgb) {
    int c[3];
    if (!(in >> c[0] >> c[1] >> c[2])) return false;
    for (int v : c)
        if (v < 0 || v > 255) return false;
    rgb = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
    return true;
}

}  // namespace

bool MapPictureAlsoSizes(const std::filesystem::path& path, std::vector<std::pair<int, int>>& sizes, std::string& error) {
    sizes.clear();
    std::ifstream file(path);
    if (!file) {
        error = "cannot read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream in(line);
        std::string word, rest;
        if (!(in >> word) || word != "also") continue;
        int w = 0, h = 0;
        if (!(in >> w >> h) || (in >> rest) || w < 1 || h < 1 || w > 2048 || h > 2048) {
            error = "line " + std::to_string(number) + ": also WIDTH HEIGHT (1..2048)";
            return false;
        }
        sizes.emplace_back(w, h);
    }
    return true;
}

bool ReadMapPicture(const std::filesystem::path& path, gfx::ImageData& image, std::string& error, std::string& oneColour,
                    int width, int height) {
    oneColour.clear();
    std::ifstream file(path);
    if (!file) {
        error = "cannot read";
        return false;
    }
    std::unique_ptr<Picture> picture;
    uint32_t ground = 0;  // the last "fill" colour: what "outline" draws around
    bool compressed = false;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        auto fail = [&](const char* what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (word == "size") {
            int w = 0, h = 0;
            if (picture || !(in >> w >> h) || w < 1 || h < 1 || w > 2048 || h > 2048)
                return fail("\"size WIDTH HEIGHT\" (1..2048) comes first, once");
            picture = width > 0 && height > 0 ? std::make_unique<Picture>(width, height) : std::make_unique<Picture>(w, h);
            continue;
        }
        if (word == "also") continue;  // read by MapPictureAlsoSizes
        if (!picture) return fail("\"size\" comes first");
        uint32_t rgb = 0;
        int x = 0, y = 0, a = 0, b = 0, c = 0;
        if (word == "fill") {
            if (!Colour(in, rgb)) return fail("fill RED GREEN BLUE");
            picture->Rect(0, 0, picture->width, picture->height, rgb);
            ground = rgb;
        } else if (word == "poly") {
            std::vector<std::pair<int, int>> points;
            if (!Colour(in, rgb)) return fail("poly RED GREEN BLUE X Y X Y X Y...");
            while (in >> x >> y) points.emplace_back(x, y);
            if (points.size() < 3 || !in.eof()) return fail("poly RED GREEN BLUE X Y X Y X Y... (three points or more)");
            picture->Poly(points, rgb);
        } else if (word == "ring") {
            if (!(in >> x >> y >> a >> b) || a < 0 || a > 2048 || b < 1 || !Colour(in, rgb))
                return fail("ring X Y RADIUS THICKNESS RED GREEN BLUE");
            picture->Ring(x, y, a, b, rgb);
        } else if (word == "outline") {
            if (!Colour(in, rgb)) return fail("outline RED GREEN BLUE");
            picture->Outline(ground, rgb);
        } else if (word == "rect") {
            if (!(in >> x >> y >> a >> b) || !Colour(in, rgb)) return fail("rect X Y WIDTH HEIGHT RED GREEN BLUE");
            picture->Rect(x, y, a, b, rgb);
        } else if (word == "disc") {
            if (!(in >> x >> y >> a) || a < 0 || a > 2048 || !Colour(in, rgb)) return fail("disc X Y RADIUS RED GREEN BLUE");
            picture->Disc(x, y, a, rgb);
        } else if (word == "line") {
            if (!(in >> x >> y >> a >> b >> c) || c < 1 || c > 64 || !Colour(in, rgb))
                return fail("line X0 Y0 X1 Y1 THICKNESS (1..64) RED GREEN BLUE");
            picture->Line(x, y, a, b, c, rgb);
        } else if (word == "suit") {
            std::string name;
            if (!(in >> x >> y >> a) || a < 2 || a > 2048 || !Colour(in, rgb) || !(in >> name) ||
                !picture->Suit(x, y, a, rgb, name))
                return fail("suit X Y SIZE RED GREEN BLUE heart|diamond|spade|club");
        } else if (word == "label") {
            std::string text;
            if (!(in >> x >> y >> a) || a < 1 || a > 16 || !Colour(in, rgb) || !std::getline(in >> std::ws, text) || text.empty())
                return fail("label X Y SCALE (1..16) RED GREEN BLUE TEXT");
            for (char ch : text)
                if (!FindGlyph(ch)) return fail("a label holds letters, digits, spaces and - . ' only");
            picture->Label(x, y, a, rgb, text);
        } else if (word == "frame" || word == "backdrop") {
            picture->Frame(ground, word == "frame");
        } else if (word == "button") {
            std::string state;
            if (!(in >> state) || !picture->Button(ground, state)) return fail("button normal|hover|pressed|disabled");
        } else if (word == "ninepart") {
            if (!(in >> a) || a < 0 || a > 8) return fail("ninepart K (0..8, row by row)");
            picture->NinePart(ground, a);
        } else if (word == "gauge") {
            picture->Gauge(ground);
        } else if (word == "cell") {
            picture->Cell(ground);
        } else if (word == "bubble") {
            picture->Bubble(ground);
        } else if (word == "mark") {
            picture->Mark(ground);
        } else if (word == "compressed") {
            compressed = true;
        } else if (word == "clear") {
            // See-through all over: the shapes after it stand alone on what the window draws under them.
            for (uint32_t& pixel : picture->pixels) pixel = 0;
            ground = 0;
        } else if (word == "lit") {
            if (!Colour(in, rgb)) return fail("lit RED GREEN BLUE");
            picture->Edge(0, 0, picture->width, picture->height, rgb, rgb);
        } else if (word == "sunk") {
            if (!(in >> a) || a < 0 || a > 8 || !Colour(in, rgb)) return fail("sunk INSET (0..8) RED GREEN BLUE");
            picture->Rect(a, a, picture->width - 2 * a, 2, rgb);
            picture->Rect(a, a, 2, picture->height - 2 * a, rgb);
        } else if (word == "plain") {
            if (!std::getline(in >> std::ws, oneColour) || oneColour.empty()) return fail("plain WHY (one colour by design)");
        } else {
            return fail("unknown word (size, fill, rect, disc, ring, poly, line, outline, suit, label, frame, backdrop, "
                        "button, ninepart, gauge, cell, bubble, mark, lit, sunk, clear, plain, compressed, also)");
        }
    }
    if (!picture) {
        error = "no \"size\" line";
        return false;
    }
    picture->Into(image);
    if (compressed) {
        // DXT1 blocks (squish takes RGBA bytes; the level holds B, G, R, A).
        std::vector<uint8_t> rgba = image.levels[0];
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
        std::vector<uint8_t> blocks(size_t((image.width + 3) / 4) * ((image.height + 3) / 4) * 8);
        squish::CompressImage(rgba.data(), int(image.width), int(image.height), blocks.data(), squish::kDxt1);
        image.format = gfx::fmt::DXT1;
        image.levels.assign(1, std::move(blocks));
    }
    return true;
}
