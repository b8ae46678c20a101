#pragma once
// Our own reader of ".x" mesh files in place of the device library's loader: the first Mesh
// block's positions and triangle faces (polygons are fanned) of a text or binary file (32- or
// 64-bit floats). Compressed files are refused with their reason. Counts are bounded by the file's
// size.
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct XMeshData {
    static constexpr uint32_t kStride = 12;  // x, y, z floats
    std::vector<float> positions;            // 3 per vertex
    std::vector<uint32_t> indices;           // 3 per triangle
    uint32_t VertexCount() const { return uint32_t(positions.size() / 3); }
};

bool ReadXMesh(const uint8_t* data, size_t size, XMeshData& out, std::string* reason = nullptr);

}  // namespace gfx
