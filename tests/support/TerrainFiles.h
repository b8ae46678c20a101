#pragma once
// Writers of the terrain files of a map piece, field by field from the formats' byte tables: height
// maps (headered and bare), light maps, attribute grids, layer files (1.0, 2.0, 3.0) and leaf index
// list files (".ilc"). The sample map tool and the fuzz seeds use them too, so they depend on nothing
// but LeBytes.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Headered height map: int32 width, int32 height, then width x height uint16 samples, row 0 (z = 0)
// first, each row x = 0 first. samples are given in that order.
std::string HeightMapHeadered(int32_t width, int32_t height, const std::vector<uint16_t>& samples);
// Bare height map: side x side uint16 samples stored last row first. samples are given row 0 first.
std::string HeightMapBare(int32_t side, const std::vector<uint16_t>& samples);
// Light map: int32 width, int32 height, then the red, green and blue planes (row = z).
std::string LightMapFile(int32_t width, int32_t height, const std::vector<uint8_t>& red,
                         const std::vector<uint8_t>& green, const std::vector<uint8_t>& blue);
// Attribute grid: tag string, float version, int32 rows, int32 columns, rows x columns bytes (row = x).
std::string AttributeFile(int32_t rows, int32_t columns, const std::vector<uint8_t>& grid,
                          const std::string& tag = "KAVELATTR", float version = 1.0f);

// The four index lists of one leaf (slot s: the s-th layer present there).
struct LeafListsDesc {
    std::vector<uint16_t> slots[4];
};
// The 1536 indices of a whole leaf: cell (r, c) as (Q, Q + 17, Q + 1), (Q + 1, Q + 17, Q + 18).
std::vector<uint16_t> FullLeafIndices();

struct LayerDesc {
    std::string layerName = "layer";
    std::string textureName = "grass.dds";
    float tiling = 1.0f;
    float angle = 0.0f;
    int32_t disabled = 0;
    std::vector<uint8_t> emptyFlags;  // leaves x leaves, entry [x * leaves + z]; empty: all 0
    std::vector<uint8_t> alpha;       // below 2.0: 512 x 512 (row = z); empty: all 0
    std::string alphaFileName;        // 2.0 and later
};
// A layer file; table (exactly 2.0 only) holds leaves x leaves records in file order (z outer, x inner).
std::string LayerFile(float version, int32_t leaves, const std::vector<LayerDesc>& layers,
                      const std::vector<LeafListsDesc>& table = {});
// A ".ilc" file of 16 records: leaf row r = 0..3 outer, column k = 0..3 inner.
std::string IndexListFile(const std::vector<LeafListsDesc>& records);

}  // namespace kit
