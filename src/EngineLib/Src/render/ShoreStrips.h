#pragma once
// The shore strips of one terrain block: flat strips on the water level along the line where the
// ground meets the water, from 80 units inland out over the water, with a texture coordinate that
// runs along the shore in cell units. Built leaf by leaf, turned into vertices once per block.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

struct ShorePoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // the crossing point moved 80 units inland, on the water level
    float nx = 0.0f, nz = 0.0f;          // unit, from the shore toward the water
    uint32_t vertexIndex = 0;            // its inner vertex; the outer one follows
    int32_t linkCount = 0;
    bool hasFirst = false, hasSecond = false;
    std::pair<int32_t, int32_t> first{}, second{};
    bool visited = false;
};

// 36-byte shore vertex: position, normal (0, 1, 0), diffuse 0xFFFFFFFF, u, v.
struct ShoreVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
};

class ShoreStripBuilder {
public:
    static constexpr float kInland = 80.0f;
    static constexpr float kProbe = 50.0f;
    static constexpr float kOuterV = 1.2f;
    // Ground height at a world point of the piece, and at a sample (x, z) of the 513 x 513 grid.
    using HeightAt = std::function<float(float x, float z)>;
    using SampleAt = std::function<float(int32_t x, int32_t z)>;

    void Clear();
    // True when every one of the leaf's 16 x 16 samples is at or above the level: no water shows.
    static bool IsLeafExempt(const SampleAt& sample, int32_t leafX, int32_t leafZ, float level);
    // The segments of a leaf's cells (cell size, its integer part for the leaf origin).
    void BuildSegments(int32_t leafX, int32_t leafZ, float cellSize, float level, const SampleAt& sample,
                       const HeightAt& ground);
    // The vertices of the collected points (shore width w, 1 / cell size s); false when the points do
    // not form consistent lines.
    bool BuildVertices(float width, float cellSize);

    // The fade of wave phase G with wave state H: half of G + 1 while rising, a falling table else.
    static float Fade(float phase, float state);

    // Points are keyed by their integer world (z, x): neighbouring cells share a crossing point.
    using Key = std::pair<int32_t, int32_t>;
    const std::map<Key, ShorePoint>& Points() const { return m_points; }
    const std::vector<ShoreVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint16_t>& Indices() const { return m_indices; }
    uint32_t VertexCount() const { return m_vertexCount; }

private:
    void Write(ShorePoint& point, float u, float width);

    std::map<Key, ShorePoint> m_points;
    std::vector<ShoreVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    uint32_t m_vertexCount = 0;
};
