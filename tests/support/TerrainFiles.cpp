/*
 * Builds the bytes of terrain files in memory: each writer appends its fields in file order to a
 * LeBytes and returns the resulting string, so saving it is left to the caller. PutString and
 * PutLeaf hold the two count-prefixed pieces, and PutLeaf serves both layer files and index lists.
 * Sizes written in headers are not checked against the vectors passed in, so the caller must keep
 * them in agreement.
 */
#include "support/TerrainFiles.h"

namespace kit {

namespace {

void PutString(LeBytes& out, const std::string& text) {
    // The length counts bytes and no terminator follows; an empty string is just a zero count.
    out.I32(int32_t(text.size())).Bytes(text);
}

void PutLeaf(LeBytes& out, const LeafListsDesc& leaf) {
    for (const std::vector<uint16_t>& slot : leaf.slots) {
        out.I32(int32_t(slot.size()));
        for (uint16_t index : slot) out.U16(index);
    }
}

}  // namespace

std::string HeightMapHeadered(int32_t width, int32_t height, const std::vector<uint16_t>& samples) {
    LeBytes out;
    out.I32(width).I32(height);
    for (uint16_t v : samples) out.U16(v);
    return out.Str();
}

std::string HeightMapBare(int32_t side, const std::vector<uint16_t>& samples) {
    LeBytes out;
    // Counting rows down puts the last row first while x keeps its order: side 2 with samples a,
    // b, c, d gives c, d, a, b. samples must hold side x side values.
    for (int32_t row = side - 1; row >= 0; --row)
        for (int32_t x = 0; x < side; ++x) out.U16(samples[size_t(row) * size_t(side) + size_t(x)]);
    return out.Str();
}

std::string LightMapFile(int32_t width, int32_t height, const std::vector<uint8_t>& red,
                         const std::vector<uint8_t>& green, const std::vector<uint8_t>& blue) {
    LeBytes out;
    out.I32(width).I32(height);
    for (const std::vector<uint8_t>* plane : {&red, &green, &blue})
        out.Bytes(std::string(plane->begin(), plane->end()));
    return out.Str();
}

std::string AttributeFile(int32_t rows, int32_t columns, const std::vector<uint8_t>& grid, const std::string& tag,
                          float version) {
    LeBytes out;
    PutString(out, tag);
    out.F32(version).I32(rows).I32(columns).Bytes(std::string(grid.begin(), grid.end()));
    return out.Str();
}

std::vector<uint16_t> FullLeafIndices() {
    std::vector<uint16_t> indices;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            // 16 cells need 17 vertices a side, hence the stride of 17. Cell (1, 2) has q = 19 and
            // gives 19, 36, 20, 20, 36, 37; the last cell reaches 288, the final vertex of 17 x
            // 17.
            const int q = r * 17 + c;
            for (int v : {q, q + 17, q + 1, q + 1, q + 17, q + 18}) indices.push_back(uint16_t(v));
        }
    return indices;
}

std::string LayerFile(float version, int32_t leaves, const std::vector<LayerDesc>& layers,
                      const std::vector<LeafListsDesc>& table) {
    LeBytes out;
    out.F32(version).I32(int32_t(layers.size())).I32(leaves);
    for (const LayerDesc& layer : layers) {
        PutString(out, layer.layerName);
        PutString(out, layer.textureName);
        out.F32(layer.tiling).F32(layer.angle).I32(layer.disabled);
        for (int32_t x = 0; x < leaves; ++x)
            for (int32_t z = 0; z < leaves; ++z) {
                const size_t at = size_t(x) * size_t(leaves) + size_t(z);
                out.U8(at < layer.emptyFlags.size() ? layer.emptyFlags[at] : 0);
            }
        if (version < 2.0f) {
            std::string alpha(512 * 512, '\0');
            // The alpha block has no length prefix, so it must be exactly 512 x 512 bytes: short
            // input stays zero-padded and extra bytes are dropped.
            for (size_t i = 0; i < layer.alpha.size() && i < alpha.size(); ++i) alpha[i] = char(layer.alpha[i]);
            out.Bytes(alpha);
        } else {
            PutString(out, layer.alphaFileName);
        }
    }
    if (version == 2.0f)
        for (const LeafListsDesc& leaf : table) PutLeaf(out, leaf);
    return out.Str();
}

std::string IndexListFile(const std::vector<LeafListsDesc>& records) {
    LeBytes out;
    for (const LeafListsDesc& leaf : records) PutLeaf(out, leaf);
    return out.Str();
}

}  // namespace kit
