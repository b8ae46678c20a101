#pragma once
// The water surface of one map piece: a flat sheet at the map's water level, a quadtree parallel to
// the ground's. Blocks stream in and out around the camera, the visible leaves are selected every
// frame and drawn as one strip each from the shared water strip list; leaves whose ground lies
// wholly above the water are exempt and never drawn.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class NuvorMapPiece;
class NuvorTerrainManager;
class NuvorImageTexture;
struct PooledVertexBuffer;
namespace gfx {
class Texture;
}

struct NuvorWaterQNode {
    PooledVertexBuffer* vertexBuffer = nullptr;
    int32_t baseVertex = 0;
    uint8_t hidden = 0;  // written by the ground tree's occlusion pass
    uint8_t exempt = 0;  // every ground sample of the leaf at or above the water level
    NuvorWaterQNode* parent = nullptr;
    NuvorWaterQNode* children[4] = {};  // 0 (x low, z low), 1 (x low, z high), 2 (x high, z low), 3
    gfx::Vector3 corners[4];
    int16_t level = 0, leafX = 0, leafZ = 0, distance = 0;
    gfx::Vector3 centre;
    float radius = 0.0f;
    int32_t frustumState = 0;
    int32_t stripStart = 0, firstVertex = 0;

    bool HasChildren() const { return children[0] != nullptr; }
    void Reset() { *this = NuvorWaterQNode{}; }
};

// Nodes of all water trees; a taken node comes back reset.
class NuvorWaterQNodePool : public PoolTemplateClass<NuvorWaterQNode> {
public:
    NuvorWaterQNodePool() : PoolTemplateClass<NuvorWaterQNode>(200) {}
    NuvorWaterQNode* Take() {
        NuvorWaterQNode* node = Alloc();
        node->Reset();
        return node;
    }
    // The node with its subtree; a block buffer whose last user goes returns to its pool.
    void GiveBack(NuvorWaterQNode* node, NuvorTerrainManager* manager);
};

class NuvorWaterQuadTree {
public:
    static constexpr int32_t kBlocksPerSide = 8;
    static constexpr int32_t kLeavesPerSide = 32;
    static constexpr int32_t kVerticesPerSide = 5;
    static constexpr int32_t kBlockVertices = 400;
    static constexpr float kNearWater = 23000.0f;
    static constexpr int32_t kWaterEffect = 13;

    NuvorWaterQuadTree(NuvorMapPiece* piece, float valueA, float valueB, float level, const char* texture1,
                       const char* texture2, uint32_t colour);
    ~NuvorWaterQuadTree();
    NuvorWaterQuadTree(const NuvorWaterQuadTree&) = delete;
    NuvorWaterQuadTree& operator=(const NuvorWaterQuadTree&) = delete;

    // Piece-local camera position, block size in world units, near distance in blocks.
    void UpdateStreaming(float x, float y, float z, int32_t blockSize, int32_t nearBlocks, int32_t onePerCall);
    // The camera's leaf; true when some selected leaf's centre is nearer than 23000 to the eye.
    bool SelectVisible(int32_t cameraLeafX, int32_t cameraLeafZ);
    // The underwater tint covers the whole screen: only the camera's piece's water draws it.
    void AdvanceAndRender(float dt, bool tint = true);
    void Render(bool tint = true);
    bool IsPatchExempt(int32_t leafX, int32_t leafZ) const;
    NuvorWaterQNode* GetPatch(int32_t leafX, int32_t leafZ) const;

    float GetWaterLevel() const { return m_level; }
    uint32_t GetColour() const { return m_colour; }
    const std::vector<NuvorWaterQNode*>& GetVisible() const { return m_visible; }
    NuvorWaterQNode* GetBlock(int32_t i, int32_t j) const { return m_blocks[size_t(j) + size_t(i) * kBlocksPerSide]; }
    double GetBlockTime(int32_t i, int32_t j) const { return m_blockTimes[size_t(j) + size_t(i) * kBlocksPerSide]; }
    void SetBlockTime(int32_t i, int32_t j, double t) { m_blockTimes[size_t(j) + size_t(i) * kBlocksPerSide] = t; }
    // The picture built from the map's two water pictures (colour and alpha), or none: the surface
    // draws the reflection, and the shore strips draw their waves with this one.
    gfx::Texture* GetPicture() const;
    bool IsUnderwater() const { return m_underwater != 0; }
    float GetWaterTime() const { return m_time; }
    int32_t leafDraws = 0, tintDraws = 0;

    // Vertex (row, column) of a leaf: x, level, z, normal up, colour, u = column / 5, v = row / 5.
    static void LeafVertices(int32_t leafX, int32_t leafZ, int32_t cell, float level, uint32_t colour,
                             uint8_t out[25 * 36]);
    // Rows taken in pairs, interleaved column by column, then the last row alone.
    static void StripOrder(int32_t order[25]);

private:
    void Split(NuvorWaterQNode* node, bool upper);
    void BuildUpperLevels(NuvorWaterQNode* node);
    void BuildBlock(NuvorWaterQNode* node);
    void BuildLeafGeometry(NuvorWaterQNode* leaf);
    void ShareBlockBuffer(NuvorWaterQNode* node, PooledVertexBuffer* buffer, int32_t baseVertex);
    void ClearPatches(NuvorWaterQNode* node);
    void SelectNodes(NuvorWaterQNode* node);
    void DrawLeaves();
    void DrawUnderwaterTint();

    NuvorMapPiece* m_piece;
    NuvorTerrainManager* m_manager;
    uint32_t m_colour;
    float m_level;
    [[maybe_unused]] float m_valueA, m_valueB;  // the map settings' values, kept as given
    std::unique_ptr<NuvorImageTexture> m_texture;
    int32_t m_depth = 5, m_blockLevel = 3;
    NuvorWaterQNode* m_root = nullptr;
    NuvorWaterQNode* m_blocks[kBlocksPerSide * kBlocksPerSide] = {};
    double m_blockTimes[kBlocksPerSide * kBlocksPerSide] = {};
    NuvorWaterQNode* m_patches[kLeavesPerSide * kLeavesPerSide] = {};
    int32_t m_cameraLeafX = 0, m_cameraLeafZ = 0;
    float m_originX = 0.0f, m_originZ = 0.0f;
    std::vector<NuvorWaterQNode*> m_visible;
    std::vector<uint8_t> m_blockScratch;
    int32_t m_blockVertexCount = 0, m_stripOffset = 0;
    uint8_t m_underwater = 0;
    float m_time = 0.0f;
};
