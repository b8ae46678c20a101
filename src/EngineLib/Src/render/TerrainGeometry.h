#pragma once
// What every terrain and water leaf is drawn from: the index lists all leaves share (one strip per
// terrain leaf, one per water leaf, and the full-leaf triangle list of the per-layer path), each
// laid out sixteen times in one buffer so a block's sixteen leaves draw from it with their own start
// index; the pools of block vertex buffers; and the LOD ramp table the terrain tree keeps.
#include "EngineLib/Src/actor/NuvorStaticBuffer.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace terraingeometry {
constexpr int32_t kCopies = 16;  // leaves per block
constexpr int32_t kTerrainCells = 16, kWaterCells = 4;
constexpr int32_t kTerrainSide = kTerrainCells + 1, kWaterSide = kWaterCells + 1;
constexpr int32_t kTerrainLeafVertices = kTerrainSide * kTerrainSide;  // 289
constexpr int32_t kWaterLeafVertices = kWaterSide * kWaterSide;        // 25
constexpr int32_t kFullLeafIndices = kTerrainCells * kTerrainCells * 6;  // 1536
constexpr int32_t kPoolBuffers = 64;
constexpr int32_t kIndexScratch = 65536;

// The strip over an n x n leaf (n even) in the paired-row vertex order: 2(n+1)n + 4(n-1) indices.
std::vector<uint16_t> LeafStripList(int32_t n);
// Two triangles per cell of a 16 x 16 leaf over row-major vertices (17 r + c).
std::vector<uint16_t> FullLeafTriangleList();
// copies lists one after another, copy k with k x vertexStride added to each index (16-bit).
std::vector<uint16_t> Replicate(const std::vector<uint16_t>& list, int32_t copies, int32_t vertexStride);

// Leaves whose ground a coarser triangulation follows closely enough are drawn with fewer triangles:
// at level L a terrain leaf's cells are taken 2^L x 2^L at a time (level 0 is the whole strip). The
// tree keeps neighbouring leaves within one level of each other; an edge that meets a finer neighbour
// takes that neighbour's vertices, so no crack opens between them.
constexpr int32_t kLodLevels = 4;  // levels 1..4 beyond the whole strip
constexpr int32_t kLodEdgeMasks = 16;
// The edges of a leaf as the mask bits name them: row 0 (z low), row 16 (z high), column 0 (x low),
// column 16 (x high).
enum LeafEdge : uint32_t { kEdgeZLow = 1, kEdgeZHigh = 2, kEdgeXLow = 4, kEdgeXHigh = 8 };
// A terrain leaf's vertex (row r along z, column c along x) in the paired-row order the strip reads.
int32_t PairedVertex(int32_t r, int32_t c);
// The triangle list of a terrain leaf at level 1..4 over the paired-row order, the edges in finer
// (one level lower) set in finerEdges; the winding and the cells' diagonal those of the strip.
std::vector<uint16_t> LeafLodList(int32_t level, uint32_t finerEdges);
// How far (in height) the ground of a leaf's 17 x 17 samples (row-major, row along z) lies from its
// triangulation at each level 1..4: the largest difference at any sample, never less than a finer
// level's.
void LeafLodErrors(const float* heights, float errors[kLodLevels]);
}  // namespace terraingeometry

// Every coarser list of a terrain leaf in one buffer: level 1..4 by edge mask, one copy each (a leaf
// draws it with its own first vertex as the base).
struct TerrainLodLists {
    NuvorStaticIndexBuffer* buffer = nullptr;
    int32_t start[terraingeometry::kLodLevels][terraingeometry::kLodEdgeMasks] = {};
    int32_t count[terraingeometry::kLodLevels][terraingeometry::kLodEdgeMasks] = {};
    void Build(gfx::RenderDevice* device);
    void Release();
};

// One shared list on the device: its buffer, the start index its lock gave and its count (per leaf
// for the strips, all copies for the full-leaf list).
struct TerrainSharedList {
    NuvorStaticIndexBuffer* buffer = nullptr;
    int32_t start = 0;
    int32_t count = 0;
    // Uploads the copies of list into a buffer of exactly their length.
    void Build(gfx::RenderDevice* device, const std::vector<uint16_t>& copies, int32_t keptCount);
    void Release();
};

// A block vertex buffer shared by the nodes of one block; back to its pool when the last lets go.
struct PooledVertexBuffer {
    NuvorStaticBuffer* buffer = nullptr;
    int32_t references = 0;
};

// Static vertex buffers of one form and size, made up front and recycled by the loader and main
// threads (a stack: the buffer given back last goes out first). Grows by ten and hands out an
// eleventh when it runs empty.
class NuvorTerrainVertexBufferPool {
public:
    static constexpr int32_t kGrowth = 10;
    NuvorTerrainVertexBufferPool(gfx::RenderDevice* device, const NuvorVertexForm& form, int32_t count,
                                 int32_t verticesPerBuffer);
    virtual ~NuvorTerrainVertexBufferPool();
    NuvorTerrainVertexBufferPool(const NuvorTerrainVertexBufferPool&) = delete;
    NuvorTerrainVertexBufferPool& operator=(const NuvorTerrainVertexBufferPool&) = delete;

    PooledVertexBuffer* Take();
    // Takes a buffer and copies count vertices in; baseVertex gets the lock's first vertex.
    PooledVertexBuffer* TakeAndFill(int32_t count, const void* vertices, int32_t& baseVertex);
    void GiveBack(PooledVertexBuffer* buffer);

    size_t GetFreeCount();
    int32_t GetMadeCount() const { return m_made; }
    int32_t GetVerticesPerBuffer() const { return m_verticesPerBuffer; }
    const NuvorVertexForm& GetForm() const { return m_form; }

private:
    PooledVertexBuffer* Make();

    std::vector<PooledVertexBuffer*> m_free;
    NuvorVertexForm m_form;
    int32_t m_verticesPerBuffer;
    gfx::RenderDevice* m_device;
    int32_t m_made = 0;
    std::mutex m_lock;
};

// The water surface's block buffers: 25 vertices of 36 bytes per leaf.
class NuvorWaterVertexBufferPool : public NuvorTerrainVertexBufferPool {
public:
    NuvorWaterVertexBufferPool(gfx::RenderDevice* device, int32_t count, int32_t verticesPerBuffer)
        : NuvorTerrainVertexBufferPool(device, vertexform::Static36, count, verticesPerBuffer) {}
};

// Six ramps i = 0..5 of 2^i + 1 rows and 9 columns (one per halving of 512): row r holds r / 2^i,
// with the ends pulled in by the column's margin so neighbouring levels never meet exactly.
class TerrainLodRampTable {
public:
    static constexpr int32_t kTables = 6, kColumns = 9;
    TerrainLodRampTable();
    int32_t Rows(int32_t table) const { return (1 << table) + 1; }
    float At(int32_t table, int32_t row, int32_t column) const {
        return m_ramps[size_t(table)][size_t(row) * kColumns + size_t(column)];
    }

private:
    std::vector<float> m_ramps[kTables];
};
