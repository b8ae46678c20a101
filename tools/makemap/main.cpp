// kavel-makemap SRC GAME: turns every SRC/world/X-Z.txt (a readable description of a map piece, see
// data/world/0-0.txt) into the piece folder GAME/world/X-Z/: height map, light map, attribute grid,
// layer file of version 3.0 with its alpha maps and ".ilc" leaf index lists, the layer textures in
// GAME/world/texture/, the tile's ".map" header with its entity and sound placement files, and the mini
// map's sixteen pictures of the piece in GAME/world/minimap/ (its ground and water seen from above); and
// SRC/world/pref/base.txt and ui.txt into the map preference files GAME/world/pref/base.prf and ui.prf; SRC/world/npc/placements.txt
// into the NPC and statue placement files; every SRC/world/region/X-Z.rdf.txt into the tile's region
// grid GAME/world/region/X-Z.rdf ("fill REGION ROOM" for every cell, then "rect CX0 CZ0 CX1 CZ1
// REGION ROOM" for the cells CX0 <= cx < CX1, CZ0 <= cz < CZ1, cz counted from the tile's south
// edge); every SRC/world/instancezone/NAME.txt (a dungeon map, piece lines, on tile (6, 5)) into
// GAME/world/InstanceZone/NAME/ with files named NAME, and SRC/world/region/instancezone/NAME.rdf.txt
// into GAME/world/region/instancezone/NAME.rdf. The files are written
// by the test kit's writers of these formats.
#include "support/TerrainFiles.h"
#include "support/TextureFiles.h"
#include "support/WorldFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string name, texture;
    float tiling = 1.0f, angle = 0.0f;
    int maskSide = 0;
    std::vector<uint8_t> mask;
};

struct Piece {
    int x = 0, z = 0;
    float mapVersion = 0.0f;  // 0: no ".map" header
    std::string entityFile;
    std::vector<kit::PlacementDesc> entities, sounds;
    int heightSide = 0;
    std::vector<double> heights;
    int lightSide = 0;
    std::vector<uint32_t> light;  // 0xRRGGBB
    int attributeSide = 0;
    std::vector<uint8_t> attributes;
    // Each texture's colour and, for a speckled one, its second colour.
    std::map<std::string, std::pair<uint32_t, std::optional<uint32_t>>> textures;
    std::vector<Layer> layers;
    // The header's water: none, or its level (world height) and colour (0xAARRGGBB), and the name of
    // the foam picture its shore's waves draw (none when empty).
    std::optional<std::pair<float, uint32_t>> water;
    std::string foam;
};

bool Fail(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "kavel-makemap: %s: %s\n", where.c_str(), why.c_str());
    return false;
}

// The next line that is neither blank nor a comment.
bool NextLine(std::istream& in, std::string& line) {
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        return true;
    }
    return false;
}

// side rows of side words, each turned into a value by parse.
template <typename T, typename Parse>
bool ReadGrid(std::istream& in, int side, std::vector<T>& out, Parse parse, const std::string& where) {
    if (side < 1 || side > 64) return Fail(where, "grid side must be 1..64");
    out.clear();
    for (int row = 0; row < side; ++row) {
        std::string line, word;
        if (!NextLine(in, line)) return Fail(where, "grid ends early");
        std::istringstream words(line);
        int count = 0;
        while (words >> word) {
            T value;
            if (!parse(word, value)) return Fail(where, "bad value \"" + word + "\"");
            out.push_back(value);
            ++count;
        }
        if (count != side) return Fail(where, "a grid row needs " + std::to_string(side) + " values");
    }
    return true;
}

bool ParseNumber(const std::string& word, double& value, double low, double high) {
    try {
        size_t used = 0;
        value = std::stod(word, &used);
        return used == word.size() && value >= low && value <= high;
    } catch (...) {
        return false;
    }
}

bool ParseHexByte(const std::string& word, uint8_t& value) {
    if (word.empty() || word.size() > 2) return false;
    try {
        size_t used = 0;
        const unsigned long v = std::stoul(word, &used, 16);
        value = uint8_t(v);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

bool ParseColour(const std::string& word, uint32_t& value) {
    std::istringstream in(word);
    std::string part;
    value = 0;
    int parts = 0;
    while (std::getline(in, part, ',')) {
        double c;
        if (!ParseNumber(part, c, 0, 255) || ++parts > 3) return false;
        value = value << 8 | uint32_t(c);
    }
    return parts == 3;
}

// An instance zone lies on tile (6, 5) whatever its name.
bool ReadPiece(const fs::path& path, Piece& piece, bool instance = false) {
    const std::string where = path.string();
    if (instance) {
        piece.x = 6;
        piece.z = 5;
    } else if (std::sscanf(path.stem().string().c_str(), "%d-%d", &piece.x, &piece.z) != 2 || piece.x < 0 ||
               piece.z < 0 || piece.x > 63 || piece.z > 63) {
        return Fail(where, "the file name must be X-Z.txt with X and Z in 0..63");
    }
    std::ifstream in(path);
    std::string line;
    while (NextLine(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "heights") {
            words >> piece.heightSide;
            auto parse = [](const std::string& w, double& v) { return ParseNumber(w, v, 0, 65535); };
            if (!ReadGrid(in, piece.heightSide, piece.heights, parse, where)) return false;
        } else if (key == "light") {
            words >> piece.lightSide;
            if (!ReadGrid(in, piece.lightSide, piece.light, ParseColour, where)) return false;
        } else if (key == "attributes") {
            words >> piece.attributeSide;
            if (!ReadGrid(in, piece.attributeSide, piece.attributes, ParseHexByte, where)) return false;
        } else if (key == "texture") {
            std::string name, colour, second;
            uint32_t rgb, rgb2;
            if (!(words >> name >> colour) || !ParseColour(colour, rgb))
                return Fail(where, "texture NAME r,g,b [r,g,b]");
            std::optional<uint32_t> speckle;
            if (words >> second) {
                if (!ParseColour(second, rgb2)) return Fail(where, "texture NAME r,g,b [r,g,b]");
                speckle = rgb2;
            }
            piece.textures[name] = {rgb, speckle};
        } else if (key == "layer") {
            Layer layer;
            if (!(words >> layer.name >> layer.texture >> layer.tiling >> layer.angle))
                return Fail(where, "layer NAME TEXTURE TILING ANGLE");
            std::string maskLine, maskKey;
            if (!NextLine(in, maskLine)) return Fail(where, "a layer needs its mask");
            std::istringstream mask(maskLine);
            if (!(mask >> maskKey >> layer.maskSide) || maskKey != "mask") return Fail(where, "mask N after a layer");
            if (!ReadGrid(in, layer.maskSide, layer.mask, ParseHexByte, where)) return false;
            piece.layers.push_back(std::move(layer));
        } else if (key == "map") {
            if (!(words >> piece.mapVersion) || piece.mapVersion <= 0.0f) return Fail(where, "map VERSION [ENTITYFILE]");
            words >> piece.entityFile;
        } else if (key == "water") {
            std::string colour;
            double level, alpha;
            std::string levelWord, alphaWord;
            uint32_t rgb;
            if (!(words >> levelWord >> colour >> alphaWord) || !ParseNumber(levelWord, level, -1e6, 1e6) ||
                !ParseColour(colour, rgb) || !ParseNumber(alphaWord, alpha, 0, 255))
                return Fail(where, "water LEVEL r,g,b ALPHA [FOAM]");
            piece.water = std::make_pair(float(level), uint32_t(alpha) << 24 | rgb);
            words >> piece.foam;
        } else if (key == "entity" || key == "sound") {
            kit::PlacementDesc record;
            std::string type;
            if (!(words >> type >> record.number >> record.position[0] >> record.position[1] >> record.position[2]))
                return Fail(where, key + " TYPEWORD NUMBER X Y Z [AX AY AZ SX SY SZ]");
            // A trigger's volume is its scale: the angles and scale may follow the position.
            float extra[6];
            if (words >> extra[0]) {
                for (int i = 1; i < 6; ++i)
                    if (!(words >> extra[i])) return Fail(where, key + " TYPEWORD NUMBER X Y Z [AX AY AZ SX SY SZ]");
                std::copy(extra, extra + 3, record.angles);
                std::copy(extra + 3, extra + 6, record.scale);
            }
            try {
                record.typeWord = uint32_t(std::stoul(type, nullptr, 16));
            } catch (...) {
                return Fail(where, "bad type word \"" + type + "\"");
            }
            (key == "entity" ? piece.entities : piece.sounds).push_back(record);
        } else {
            return Fail(where, "unknown line \"" + line + "\"");
        }
    }
    if (piece.heightSide < 2) return Fail(where, "heights need a grid of at least 2 x 2");
    return true;
}

// A grid of side x side values spread bilinearly over a square of n x n points.
template <typename Get>
double Spread(int side, int n, int x, int z, Get get) {
    if (side == 1) return get(0, 0);
    const double gx = double(x) * (side - 1) / (n - 1), gz = double(z) * (side - 1) / (n - 1);
    const int x0 = std::min(int(gx), side - 2), z0 = std::min(int(gz), side - 2);
    const double u = gx - x0, v = gz - z0;
    return get(x0, z0) * (1 - u) * (1 - v) + get(x0 + 1, z0) * u * (1 - v) + get(x0, z0 + 1) * (1 - u) * v +
           get(x0 + 1, z0 + 1) * u * v;
}

// The block of an N x N grid holding cell (x, z) of 512.
int Block(int side, int cell) { return cell * side / 512; }

bool WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out) || Fail(path.string(), "cannot write");
}

// The pixel functions of the texture writers take no state: the picture being written is here.
uint32_t g_colour = 0;
const Layer* g_layer = nullptr;
uint32_t g_speckle = 0;
uint32_t FlatPixels(uint32_t, uint32_t, uint32_t) { return 0xFF000000u | g_colour; }
// A fixed scatter of the two colours: every pixel a blend by a hash of its place, so the ground
// shows its grain at every mip level.
uint32_t SpecklePixels(uint32_t x, uint32_t y, uint32_t level) {
    uint32_t h = (x + 1) * 0x9E3779B1u ^ (y + 1) * 0x85EBCA77u ^ (level + 1) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    const uint32_t t = h & 0xFF;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = g_colour >> shift & 0xFF, b = g_speckle >> shift & 0xFF;
        out |= ((a * (255 - t) + b * t) / 255) << shift;
    }
    return out;
}
uint32_t MaskPixels(uint32_t x, uint32_t y, uint32_t) {
    // Texture row y is row z, as in the alpha maps the engine builds in memory.
    const int z = int(y);
    const uint32_t a = g_layer->mask[size_t(Block(g_layer->maskSide, z) * g_layer->maskSide +
                                            Block(g_layer->maskSide, int(x)))];
    return a << 24 | a << 16 | a << 8 | a;
}

// The shore's foam: row 0 is the wave's front, rows further down lie behind it toward the open water.
// The front wanders along the shore and the foam thins behind it into the lighter water it stirs up,
// flecked; the columns repeat (the picture spans two cells of the shore).
constexpr uint32_t kFoamSide = 64;
struct Foam {
    double alpha, foam;  // coverage, and how much of it is white foam rather than stirred water
};
Foam FoamAt(uint32_t x, uint32_t y) {
    const double a = 2.0 * 3.14159265358979 * double(x) / kFoamSide, t = double(y) / kFoamSide;
    const double front = 0.12 + 0.06 * std::sin(2.0 * a) + 0.035 * std::sin(5.0 * a + 1.3);
    const double d = t - front;
    if (d < 0.0) return {0.95 * std::clamp(1.0 + d / 0.1, 0.0, 1.0) * std::min(1.0, t / 0.04), 1.0};
    uint32_t h = (x + 1) * 0x9E3779B1u ^ (y + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    const double fleck = 0.75 + 0.25 * double(h & 0xFF) / 255.0;
    const double alpha = (0.95 * std::exp(-d / 0.05) + 0.45 * std::exp(-d / 0.3) * (1.0 - t)) * fleck;
    return {std::clamp(alpha, 0.0, 1.0), std::exp(-d / 0.08)};
}
uint32_t FoamColour(uint32_t x, uint32_t y) {
    const double f = FoamAt(x, y).foam;
    const auto mix = [f](double water, double foam) { return uint32_t(water + (foam - water) * f + 0.5); };
    return mix(150, 236) << 16 | mix(196, 244) << 8 | mix(210, 247);
}
uint32_t FoamAlpha(uint32_t x, uint32_t y) { return uint32_t(FoamAt(x, y).alpha * 255.0 + 0.5) << 16; }

// The mini map's pictures of a piece: the ground seen from above, one pixel a cell, as the client's
// mini map shows it in sixteen quarters of 128 x 128 (GAME/world/minimap/MiniMap_X-Z-K.qtx; picture K
// covers the quarter column K mod 4, west to east, and row K div 4, north to south). Each cell takes
// its layers' colours by their masks (a speckled texture's grain), the light map, a shading of its
// slopes lit from the north-west, a darker shade where the ground blocks the way, and the water's
// colour where the ground lies under the water's level.
constexpr int kQuarterSide = 128;
constexpr double kSampleToHeight = 12800.0 / 65535.0;  // the preferences' heights 0..12800
std::vector<uint32_t> g_minimap;  // 512 x 512, north row first
uint32_t g_quarterColumn = 0, g_quarterRow = 0;
uint32_t QuarterPixels(uint32_t x, uint32_t y, uint32_t) {
    return g_minimap[size_t(g_quarterRow * kQuarterSide + y) * 512 + g_quarterColumn * kQuarterSide + x];
}

uint32_t Grain(int x, int z) {
    uint32_t h = uint32_t(x + 1) * 0x9E3779B1u ^ uint32_t(z + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 0xFF;
}

std::vector<uint32_t> MiniMapPicture(const Piece& piece, const std::vector<uint16_t>& samples) {
    std::vector<uint32_t> picture(512 * 512);
    const auto height = [&](int x, int z) {
        x = std::clamp(x, 0, 512);
        z = std::clamp(z, 0, 512);
        return double(samples[size_t(z) * 513 + size_t(x)]) * kSampleToHeight;
    };
    const auto colourOf = [&](const std::string& texture, int x, int z, double rgb[3]) {
        const auto found = piece.textures.find(texture.substr(0, texture.find('.')));
        const uint32_t a = found == piece.textures.end() ? 0x808080u : found->second.first;
        const uint32_t b = found == piece.textures.end() ? a : found->second.second.value_or(a);
        const double t = double(Grain(x, z)) / 255.0;
        for (int c = 0; c < 3; ++c) rgb[c] = double(a >> (16 - 8 * c) & 0xFF) * (1 - t) + double(b >> (16 - 8 * c) & 0xFF) * t;
    };
    for (int row = 0; row < 512; ++row)
        for (int x = 0; x < 512; ++x) {
            const int z = 511 - row;
            double rgb[3] = {128, 128, 128};
            for (size_t i = 0; i < piece.layers.size(); ++i) {
                const Layer& layer = piece.layers[i];
                const double a = i == 0 ? 1.0 : layer.mask[size_t(Block(layer.maskSide, z) * layer.maskSide + Block(layer.maskSide, x))] / 255.0;
                if (a <= 0.0) continue;
                double own[3];
                colourOf(layer.texture, x, z, own);
                for (int c = 0; c < 3; ++c) rgb[c] = rgb[c] * (1 - a) + own[c] * a;
            }
            // A fine grain over every ground, so a one-colour floor still reads as ground.
            const double grain = 0.96 + 0.08 * double(Grain(z, x)) / 255.0;
            double light[3] = {1, 1, 1};
            if (piece.lightSide > 0)
                for (int c = 0; c < 3; ++c)
                    light[c] = Spread(piece.lightSide, 512, x, z, [&](int gx, int gz) {
                                   return double(piece.light[size_t(gz * piece.lightSide + gx)] >> (16 - 8 * c) & 0xFF);
                               }) / 215.0;
            // Slopes over two cells, steepened 24 times (the sample hills rise a few percent), lit from
            // the north-west.
            const double dx = (height(x + 1, z) - height(x - 1, z)) / 1024.0 * 24.0;
            const double dz = (height(x, z + 1) - height(x, z - 1)) / 1024.0 * 24.0;
            const double shade = std::clamp(1.0 + 0.7 * (dx * 0.7071 - dz * 0.7071) / std::sqrt(1.0 + dx * dx + dz * dz), 0.55, 1.35);
            const bool blocked = piece.attributeSide > 0 &&
                                 (piece.attributes[size_t(Block(piece.attributeSide, x) * piece.attributeSide + Block(piece.attributeSide, z))] & 1);
            for (int c = 0; c < 3; ++c) rgb[c] *= light[c] * shade * grain * (blocked ? 0.7 : 1.0);
            if (piece.water) {
                const double depth = double(piece.water->first) - height(x, z);
                if (depth > 0.0) {
                    // Deeper water shows less of its floor.
                    const uint32_t w = piece.water->second;
                    const double a = std::clamp(0.55 + depth / 2000.0, 0.55, 0.92);
                    for (int c = 0; c < 3; ++c) rgb[c] = rgb[c] * (1 - a) + double(w >> (16 - 8 * c) & 0xFF) * a;
                }
            }
            uint32_t argb = 0xFF000000u;
            for (int c = 0; c < 3; ++c) argb |= uint32_t(std::clamp(rgb[c] + 0.5, 0.0, 255.0)) << (16 - 8 * c);
            picture[size_t(row) * 512 + size_t(x)] = argb;
        }
    return picture;
}

bool WriteMiniMap(const Piece& piece, const fs::path& game, const std::vector<uint16_t>& samples) {
    g_minimap = MiniMapPicture(piece, samples);
    for (uint32_t k = 0; k < 16; ++k) {
        g_quarterColumn = k % 4;
        g_quarterRow = k / 4;
        kit::TargaDesc targa;
        targa.width = targa.height = kQuarterSide;
        targa.pixels = QuarterPixels;
        const std::string name = "MiniMap_" + std::to_string(piece.x) + "-" + std::to_string(piece.z) + "-" + std::to_string(k) + ".qtx";
        if (!WriteFile(game / "world" / "minimap" / name, kit::TargaQtxFile(targa))) return false;
    }
    return true;
}

// The piece's files in folder, each named name plus its extension.
bool MakePieceIn(const Piece& piece, const fs::path& game, const fs::path& folder, const std::string& name) {

    std::vector<uint16_t> samples(513 * 513);
    for (int z = 0; z < 513; ++z)
        for (int x = 0; x < 513; ++x)
            samples[size_t(z) * 513 + size_t(x)] = uint16_t(Spread(piece.heightSide, 513, x, z, [&](int gx, int gz) {
                return piece.heights[size_t(gz * piece.heightSide + gx)];
            }) + 0.5);
    if (!WriteFile(folder / (name + ".hgt"), kit::HeightMapHeadered(513, 513, samples))) return false;
    if (!WriteMiniMap(piece, game, samples)) return false;

    if (piece.lightSide > 0) {
        std::vector<uint8_t> planes[3];
        for (auto& plane : planes) plane.resize(512 * 512);
        for (int z = 0; z < 512; ++z)
            for (int x = 0; x < 512; ++x)
                for (int c = 0; c < 3; ++c)
                    planes[c][size_t(z) * 512 + size_t(x)] = uint8_t(Spread(piece.lightSide, 512, x, z, [&](int gx, int gz) {
                        return double(piece.light[size_t(gz * piece.lightSide + gx)] >> (16 - 8 * c) & 0xFF);
                    }) + 0.5);
        if (!WriteFile(folder / (name + ".lmp"), kit::LightMapFile(512, 512, planes[0], planes[1], planes[2])))
            return false;
    }

    if (piece.attributeSide > 0) {
        std::vector<uint8_t> grid(512 * 512);
        for (int x = 0; x < 512; ++x)
            for (int z = 0; z < 512; ++z)
                grid[size_t(x) * 512 + size_t(z)] = piece.attributes[size_t(
                    Block(piece.attributeSide, x) * piece.attributeSide + Block(piece.attributeSide, z))];
        if (!WriteFile(folder / (name + ".att"), kit::AttributeFile(512, 512, grid))) return false;
    }

    for (const auto& [textureName, colours] : piece.textures) {
        g_colour = colours.first;
        g_speckle = colours.second.value_or(colours.first);
        kit::DdsDesc desc;
        desc.width = desc.height = 16;
        desc.levels = 5;
        desc.pixels = colours.second ? SpecklePixels : FlatPixels;
        if (!WriteFile(game / "world" / "texture" / (textureName + ".qtx"), kit::QtxFile(desc))) return false;
    }

    if (!piece.layers.empty()) {
        // Alpha of a layer on a leaf: a leaf (16 cells) lies inside one mask block when N divides 32.
        auto alphaOn = [](const Layer& layer, int leafX, int leafZ) {
            return layer.mask[size_t(Block(layer.maskSide, leafZ * 16) * layer.maskSide + Block(layer.maskSide, leafX * 16))];
        };
        std::vector<kit::LayerDesc> layerRecords;
        for (const Layer& layer : piece.layers) {
            if (32 % layer.maskSide != 0) return Fail(name, "a mask side must divide 32");
            kit::LayerDesc record;
            record.layerName = layer.name;
            record.textureName = layer.texture;
            record.tiling = layer.tiling;
            record.angle = layer.angle;
            record.alphaFileName = layer.name + ".qtx";
            record.emptyFlags.resize(32 * 32);
            bool any = false;
            for (int x = 0; x < 32; ++x)
                for (int z = 0; z < 32; ++z) {
                    const bool empty = alphaOn(layer, x, z) == 0;
                    record.emptyFlags[size_t(x) * 32 + size_t(z)] = empty;
                    any |= !empty;
                }
            record.disabled = any ? 0 : 1;
            layerRecords.push_back(record);
            g_layer = &layer;
            kit::TargaDesc targa;
            targa.width = targa.height = 512;
            targa.pixels = MaskPixels;
            if (!WriteFile(folder / "layer" / record.alphaFileName, kit::TargaQtxFile(targa))) return false;
        }
        if (!WriteFile(folder / (name + ".lay"), kit::LayerFile(3.0f, 32, layerRecords))) return false;
        // One ".ilc" per 4 x 4 leaves: each layer present on a leaf covers it whole.
        const std::vector<uint16_t> whole = kit::FullLeafIndices();
        for (int fz = 0; fz < 8; ++fz)
            for (int fx = 0; fx < 8; ++fx) {
                std::vector<kit::LeafListsDesc> records(16);
                for (int r = 0; r < 4; ++r)
                    for (int k = 0; k < 4; ++k) {
                        int slot = 0;
                        for (const Layer& layer : piece.layers)
                            if (alphaOn(layer, fx * 4 + k, fz * 4 + r) != 0 && slot < 4)
                                records[size_t(r * 4 + k)].slots[slot++] = whole;
                    }
                const std::string file = "lay" + std::to_string(fx) + "-" + std::to_string(fz) + ".ilc";
                if (!WriteFile(folder / "layer" / file, kit::IndexListFile(records))) return false;
            }
    }
    if (piece.mapVersion > 0.0f) {
        kit::MapHeaderDesc header;
        header.version = piece.mapVersion;
        header.tileX = piece.x;
        header.tileY = piece.z;
        header.strings[3] = piece.entityFile;
        // Value 1 marks water; values 2..5 are its red, green, blue and alpha, value 6 its level.
        const uint32_t colour = piece.water ? piece.water->second : 0;
        header.values[0] = piece.water ? 1.0f : 0.0f;
        for (int i = 0; i < 3; ++i) header.values[1 + i] = float(colour >> (16 - 8 * i) & 0xFF);
        header.values[4] = float(colour >> 24);
        header.value6 = piece.water ? piece.water->first : 0.0f;
        header.path1 = header.path2 = "";
        if (piece.water && !piece.foam.empty()) {
            // The foam picture and its alpha picture, in the bitmap folder the water surface reads.
            header.path1 = piece.foam + ".emp";
            header.path2 = piece.foam + "_alpha.emp";
            if (!WriteFile(game / "bitmaps" / header.path1, kit::EmpFile(kFoamSide, kFoamSide, FoamColour)) ||
                !WriteFile(game / "bitmaps" / header.path2, kit::EmpFile(kFoamSide, kFoamSide, FoamAlpha)))
                return false;
        }
        header.value7 = header.value8 = 0.0f;
        if (!WriteFile(folder / (name + ".map"), kit::MapHeaderFile(header))) return false;
        if (!piece.entityFile.empty() &&
            !WriteFile(folder / piece.entityFile, kit::PlacementFile(true, 1.0f, piece.entities)))
            return false;
        if (!piece.sounds.empty() &&
            !WriteFile(folder / (name + "Sound.eti"), kit::PlacementFile(true, 1.0f, piece.sounds)))
            return false;
    }
    std::printf("kavel-makemap: %s\n", fs::relative(folder, game).string().c_str());
    return true;
}

bool MakePiece(const Piece& piece, const fs::path& game) {
    const std::string name = std::to_string(piece.x) + "-" + std::to_string(piece.z);
    return MakePieceIn(piece, game, game / "world" / name, name);
}

// SRC/world/instancezone/NAME.txt: a dungeon map (same lines as a piece) into
// GAME/world/InstanceZone/NAME/, its files named NAME.
bool MakeInstanceZones(const fs::path& source, const fs::path& game) {
    const fs::path folder = source / "instancezone";
    if (!fs::is_directory(folder)) return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        Piece piece;
        const std::string name = file.stem().string();
        if (!ReadPiece(file, piece, true) || !MakePieceIn(piece, game, game / "world" / "InstanceZone" / name, name))
            return false;
    }
    return true;
}

// SRC/world/pref/NAME.txt: "key values" lines into GAME/world/pref/NAME.prf (base: the world's,
// ui: the character screens').
bool MakePref(const fs::path& source, const fs::path& game, const std::string& name) {
    const fs::path path = source / "pref" / (name + ".txt");
    if (!fs::exists(path)) return true;
    const std::string where = path.string();
    std::ifstream in(path);
    kit::PrefDesc pref;
    std::string line;
    while (NextLine(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        bool ok = true;
        if (key == "version") {
            ok = bool(words >> pref.version);
        } else if (key == "fog") {
            ok = bool(words >> pref.hnear >> pref.hfar);
        } else if (key == "sun" || key == "light" || key == "charlight") {
            float* d = key == "sun" ? pref.sunDirection : key == "light" ? pref.light1Direction : pref.light3Direction;
            int32_t* c = key == "sun" ? pref.sunColor : key == "light" ? pref.light1Color : pref.light3Color;
            ok = bool(words >> d[0] >> d[1] >> d[2] >> c[0] >> c[1] >> c[2]);
        } else if (key == "ambient") {
            ok = bool(words >> pref.ambientColor[0] >> pref.ambientColor[1] >> pref.ambientColor[2]);
        } else if (key == "cellsize") {
            ok = bool(words >> pref.cellSize);
        } else if (key == "pagerange") {
            ok = bool(words >> pref.pageRange);
        } else if (key == "heights") {
            ok = bool(words >> pref.minHeight >> pref.maxHeight);
        } else if (key == "sky") {
            ok = bool(words >> pref.skyName);
        } else {
            return Fail(where, "unknown line \"" + line + "\"");
        }
        if (!ok) return Fail(where, "bad values in \"" + line + "\"");
    }
    if (!WriteFile(game / "world" / "pref" / (name + ".prf"), kit::PrefFile(pref))) return false;
    std::printf("kavel-makemap: world/pref/%s.prf\n", name.c_str());
    return true;
}

// SRC/world/npc/placements.txt: "npc X Y TYPEWORD NUMBER PX PY PZ" lines into the tiles' NPC files
// GAME/world/X-Y/X-Y.npc (an empty file for every other tile of 0-0 to 7-4), "statue TYPEWORD NUMBER PX PY PZ" lines into GAME/world/4-0/4-0.statue.
bool MakeCharacterPlacements(const fs::path& source, const fs::path& game) {
    const fs::path path = source / "npc" / "placements.txt";
    if (!fs::exists(path)) return true;
    const std::string where = path.string();
    std::ifstream in(path);
    std::map<std::pair<int, int>, std::vector<kit::PlacementDesc>> npcs;
    std::vector<kit::PlacementDesc> statues;
    std::string line;
    while (NextLine(in, line)) {
        std::istringstream words(line);
        std::string key, type;
        int x = 0, y = 0;
        kit::PlacementDesc record;
        words >> key;
        if (key == "npc" && !(words >> x >> y)) return Fail(where, "npc X Y TYPEWORD NUMBER PX PY PZ");
        if (key != "npc" && key != "statue") return Fail(where, "unknown line \"" + line + "\"");
        if (!(words >> type >> record.number >> record.position[0] >> record.position[1] >> record.position[2]))
            return Fail(where, key + ": TYPEWORD NUMBER PX PY PZ");
        try {
            record.typeWord = uint32_t(std::stoul(type, nullptr, 16));
        } catch (...) {
            return Fail(where, "bad type word \"" + type + "\"");
        }
        if (key == "npc")
            npcs[{x, y}].push_back(record);
        else
            statues.push_back(record);
    }
    // Every tile of the world has its character file, most of them empty: the client reads the
    // files of all its tiles when it enters the world, and a missing one is reported.
    for (int x = 0; x <= 7; ++x)
        for (int y = 0; y <= 4; ++y) npcs[{x, y}];
    for (const auto& [tile, records] : npcs) {
        const std::string name = std::to_string(tile.first) + "-" + std::to_string(tile.second);
        if (!WriteFile(game / "world" / name / (name + ".npc"), kit::PlacementFile(true, 1.0f, records))) return false;
        if (!records.empty())
            std::printf("kavel-makemap: world/%s/%s.npc (%zu characters)\n", name.c_str(), name.c_str(), records.size());
    }
    // The fishing tile's service variants.
    for (const char* variant : {"6-0_h.npc", "6-0_a.npc"})
        if (!WriteFile(game / "world" / "6-0" / variant, kit::PlacementFile(true, 1.0f, npcs[{6, 0}]))) return false;
    if (!statues.empty()) {
        if (!WriteFile(game / "world" / "4-0" / "4-0.statue", kit::PlacementFile(true, 1.0f, statues))) return false;
        std::printf("kavel-makemap: world/4-0/4-0.statue (%zu statues)\n", statues.size());
    }
    return true;
}

}  // namespace

// SRC/world/region/instancezone/NAME.rdf.txt: the dungeon's own grid, GAME/world/region/instancezone/NAME.rdf.
bool MakeRegionGrids(const fs::path& source, const fs::path& game, const std::string& sub = std::string()) {
    const fs::path folder = sub.empty() ? source / "region" : source / "region" / sub;
    if (!fs::is_directory(folder)) return true;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".rdf.txt";
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const std::string where = entry.path().string();
        std::vector<uint32_t> grid(512 * 512, 0);
        std::ifstream in(entry.path());
        std::string line;
        while (NextLine(in, line)) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            int x0 = 0, z0 = 0, x1 = 512, z1 = 512, region = 0, room = 0;
            if (key == "rect" && !(words >> x0 >> z0 >> x1 >> z1)) return Fail(where, "rect CX0 CZ0 CX1 CZ1 REGION ROOM");
            if (key != "rect" && key != "fill") return Fail(where, "unknown line \"" + line + "\"");
            if (!(words >> region >> room) || region < 0 || region > 0xFFF || room < 0 || room > 0xFFF)
                return Fail(where, key + ": REGION ROOM (0 to 4095)");
            for (int z = std::max(z0, 0); z < std::min(z1, 512); ++z)
                for (int x = std::max(x0, 0); x < std::min(x1, 512); ++x)
                    grid[size_t(z) * 512 + size_t(x)] = kit::RegionRoomCell(region, room);
        }
        std::vector<kit::GridCell> cells;
        cells.reserve(grid.size());
        for (int z = 0; z < 512; ++z)
            for (int x = 0; x < 512; ++x)
                if (const uint32_t value = grid[size_t(z) * 512 + size_t(x)]) cells.push_back({x, z, value});
        const std::string name = file.substr(0, file.size() - std::string(".txt").size());
        const fs::path target = sub.empty() ? game / "world" / "region" / name : game / "world" / "region" / sub / name;
        if (!WriteFile(target, kit::MakeRdfFile(cells))) return false;
        std::printf("kavel-makemap: %s\n", fs::relative(target, game).string().c_str());
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makemap SRC GAME\n");
        return 2;
    }
    const fs::path source = fs::path(argv[1]) / "world";
    const fs::path game = argv[2];
    if (!fs::is_directory(source)) return 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (!MakePref(source, game, "base") || !MakePref(source, game, "ui") || !MakeCharacterPlacements(source, game) ||
        !MakeRegionGrids(source, game) || !MakeRegionGrids(source, game, "instancezone") ||
        !MakeInstanceZones(source, game))
        return 1;
    for (const fs::path& file : files) {
        Piece piece;
        if (!ReadPiece(file, piece) || !MakePiece(piece, game)) return 1;
    }
    return 0;
}
