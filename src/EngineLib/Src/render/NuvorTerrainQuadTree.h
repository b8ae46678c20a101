#pragma once
// The drawable ground of one map piece. The tree's upper levels down to its 8 x 8 blocks (64 x 64
// cells) are built with it; below a block the 16 leaves (16 x 16 cells, 17 x 17 vertices) and their
// bounds-only sub-leaves are built when the camera comes near and given back after the block has
// stayed far for more than 30 seconds. Each frame the tree picks the leaves in view and within the
// draw distance, orders them front to back, drops those wholly behind nearer ground (a horizon over
// the screen's columns) and draws the rest through the terrain effect, each leaf in view at the coarsest
// level of detail its ground allows (terraingeometry::LeafLodList).
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "EngineLib/Src/render/ShoreStrips.h"
#include "EngineLib/Src/render/TerrainGeometry.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class NuvorMapPiece;
class NuvorTerrainManager;
struct NuvorWaterQNode;
class ShaderEffect;

struct LayerSlot {
    int32_t start = 0;
    int32_t vertexBase = 0;
    int32_t count = 0;  // 0 absent, 1536 the whole leaf (shared list), else the block's own indices
    NuvorStaticIndexBuffer* indexBuffer = nullptr;
};

// A block index buffer shared by the layer slots of one block; freed when the last slot lets go.
struct SharedIndexBuffer {
    NuvorStaticIndexBuffer* buffer = nullptr;
    int32_t references = 0;
};

struct NuvorTerrainQNode {
    static constexpr int32_t kFullLeaf = terraingeometry::kFullLeafIndices;

    // c0 (x min, z min), c1 (x max, z min), c2 (x min, z max), c3 (x max, z max).
    gfx::Vector3 corners[4];
    int16_t level = 0, leafX = 0, leafZ = 0, distance = 0;
    gfx::Vector3 centre;
    float radius = 0.0f;
    int32_t frustumState = 0;  // 1: the children are tested against the frustum
    // Fitted plane height = -(nx x) - (nz z) + offset, within +/- deviation of every sample.
    float planeX = 0.0f, planeZ = 0.0f, offset = 0.0f, deviation = 0.0f;
    NuvorTerrainQNode* parent = nullptr;
    NuvorTerrainQNode* children[4] = {};  // 0 (x low, z low), 1 (x low, z high), 2 (x high, z low), 3
    PooledVertexBuffer* vertexBuffer = nullptr;
    int32_t baseVertex = 0;
    int32_t startIndex = 0, vertexBase = 0;
    int32_t slotCounter = 0;
    LayerSlot slots[4];
    SharedIndexBuffer* slotIndexBuffers[4] = {};
    // Leaves of the single-pass path: how far the ground lies from each coarser level's triangles
    // (height units), and the level and finer-neighbour edges (terraingeometry::LeafEdge) of this frame.
    float lodError[terraingeometry::kLodLevels] = {};
    int8_t lodLevel = 0;
    uint8_t lodFinerEdges = 0;
    // Block nodes: the shore strip's buffers.
    NuvorStaticBuffer* shoreVertices = nullptr;
    NuvorStaticIndexBuffer* shoreIndices = nullptr;
    int32_t shoreStart = 0, shoreBaseVertex = 0, shoreIndexCount = 0, shoreVertexCount = 0;

    bool HasChildren() const { return children[0] != nullptr; }
    void Reset();
};

// Nodes of all trees; a taken node comes back reset.
class NuvorTerrainQNodePool : public PoolTemplateClass<NuvorTerrainQNode> {
public:
    static constexpr uint32_t kStartCount = 200;
    NuvorTerrainQNodePool() : PoolTemplateClass<NuvorTerrainQNode>(kStartCount) {}
    NuvorTerrainQNode* Take();
    // Gives the node and its subtree back, dropping their buffer references (a vertex buffer whose
    // last reference goes returns to vertexBuffers).
    void GiveBack(NuvorTerrainQNode* node, NuvorTerrainVertexBufferPool* vertexBuffers);
    // Vertex buffers returned to their pool by give-backs so far.
    static int32_t ReturnedVertexBuffers();
};

// The highest screen point of nearer ground, per screen column (pixels upward from the bottom).
class NuvorOcclusionHorizon {
public:
    NuvorOcclusionHorizon(int32_t width, int32_t height) { Reset(width, height); }
    void Reset(int32_t width, int32_t height);
    bool IsEdgeAbove(float x0, float y0, float x1, float y1) const;
    void RaiseAlongEdge(float x0, float y0, float x1, float y1);
    int32_t GetWidth() const { return m_width; }
    float At(int32_t column) const { return m_heights[size_t(column)]; }

private:
    int32_t m_width = 0, m_height = 0;
    std::vector<float> m_heights;
};

class NuvorTerrainQuadTree {
public:
    static constexpr int32_t kBlocksPerSide = 8;
    static constexpr int32_t kLeavesPerBlockSide = 4;
    static constexpr double kReleaseSeconds = 30.0;
    static constexpr float kProcessNear = 300.0f;
    static constexpr float kProcessWidening = 0.3f;

    explicit NuvorTerrainQuadTree(NuvorMapPiece* piece);
    ~NuvorTerrainQuadTree();
    NuvorTerrainQuadTree(const NuvorTerrainQuadTree&) = delete;
    NuvorTerrainQuadTree& operator=(const NuvorTerrainQuadTree&) = delete;

    // Halvings of cells until they are no more than a leaf's.
    static int32_t ComputeDepth(int32_t cells, int32_t cellsPerLeaf);

    // Builds blocks within nearBlocks of the camera (one per call when onePerCall is 1) and gives back
    // those far for more than 30 seconds. Piece-local camera position, block size in world units.
    void UpdateStreaming(float x, float y, float z, int32_t blockSize, int32_t nearBlocks, int32_t onePerCall);
    void BuildBlock(NuvorTerrainQNode* node);

    // The frame step: select and cull (Process), then draw (Render).
    void ProcessAndRender(int32_t cameraLeafX, int32_t cameraLeafZ, int32_t, int32_t);
    void Process(int32_t cameraLeafX, int32_t cameraLeafZ);
    void Render();

    // Drawing (single-pass or per-layer as the manager says).
    void RenderLayerPath();
    // The shore strips of the streamed-in blocks in view, one pass per wave; the water surface asks
    // for them when it draws.
    void RenderShore();
    int32_t shoreDraws = 0;
    void RenderSinglePass();
    // A coarser level is drawn where its triangles lie within this many pixels of the ground.
    static constexpr float kLodPixelError = 0.5f;
    // The visible leaves' levels: the coarsest whose error, seen from the eye, stays within
    // kLodPixelError, then lowered until no two neighbours are more than one level apart.
    void ChooseLodLevels();
    // Whether the leaf's ground lies wholly outside one side of the view (the matrix takes piece-local
    // points to clip space).
    static bool IsLeafOutsideView(const NuvorTerrainQNode& leaf, const gfx::Matrix4& worldViewProjection);
    // Leaves and triangles the last single pass drew.
    int32_t lastLeavesDrawn = 0, lastTrianglesDrawn = 0;
    // An 8-bit texel channel as the shading reads it from a texture (gBaseColour and gLightColour stand
    // in for a one-colour base texture and light map and must give the same picture).
    static float TexelChannel(uint32_t byte);
    int32_t CountLeafLayers(const NuvorTerrainQNode& leaf) const;
    int32_t BindLeafLayers(const NuvorTerrainQNode& leaf);
    gfx::Matrix4 LayerMatrix(int32_t layer) const;

    // Selection and culling.
    void SelectNodes(NuvorTerrainQNode* node);
    bool CullLeafByHorizon(NuvorTerrainQNode* leaf);
    bool IsSlabHidden(const NuvorTerrainQNode& node) const;
    bool IsWaterPatchHidden(const NuvorWaterQNode& patch) const;
    void AddSlabToHorizon(const NuvorTerrainQNode& node);
    static bool ClipEdgeToNearPlane(gfx::Vector4& a, gfx::Vector4& b);
    static void ToScreen(gfx::Vector4& point, float width, float height);
    bool IsEdgeHidden(gfx::Vector4 a, gfx::Vector4 b) const;
    void RaiseHorizonAlongEdge(gfx::Vector4 a, gfx::Vector4 b);

    void FitPlane(NuvorTerrainQNode& node, int32_t x0, int32_t z0, int32_t x1, int32_t z1) const;

    NuvorTerrainQNode* GetRoot() const { return m_root; }
    NuvorTerrainQNode* GetBlock(int32_t blockX, int32_t blockZ) const {
        return m_blocks[size_t(blockZ) + size_t(blockX) * kBlocksPerSide];
    }
    double GetBlockTime(int32_t blockX, int32_t blockZ) const {
        return m_blockTimes[size_t(blockZ) + size_t(blockX) * kBlocksPerSide];
    }
    void SetBlockTime(int32_t blockX, int32_t blockZ, double seconds) {
        m_blockTimes[size_t(blockZ) + size_t(blockX) * kBlocksPerSide] = seconds;
    }
    const TerrainLodRampTable& GetRamps() const { return m_ramps; }
    int32_t GetDepth() const { return m_depth; }
    int32_t GetBlockLevel() const { return m_blockLevel; }
    int32_t GetSide() const { return m_side; }
    const std::vector<NuvorTerrainQNode*>& GetVisible() const { return m_visible; }
    // Leaves the last frame step removed as hidden.
    int32_t GetLastCullCount() const { return m_lastCullCount; }
    NuvorOcclusionHorizon* GetHorizon() const;
    void SetViewProjection(const gfx::Matrix4& matrix, float width, float height) {
        m_viewProjection = matrix;
        m_screenWidth = width;
        m_screenHeight = height;
    }
    // The leaf a world point of the piece lies on.
    void SetCameraLeaf(int32_t leafX, int32_t leafZ) {
        m_cameraLeafX = leafX;
        m_cameraLeafZ = leafZ;
    }

private:
    void Split(NuvorTerrainQNode* node, bool upper);
    void FinishChild(NuvorTerrainQNode* child, NuvorTerrainQNode* parent);
    void BuildUpperLevels(NuvorTerrainQNode* node);
    void BuildLeafGeometry(NuvorTerrainQNode* leaf);
    void WriteLeafVertex(uint8_t* out, int32_t leafX, int32_t leafZ, int32_t row, int32_t column) const;
    void ShareBlockBuffers(NuvorTerrainQNode* node, PooledVertexBuffer* buffer, int32_t baseVertex,
                           SharedIndexBuffer* indices);
    void ReleaseBlockShore(NuvorTerrainQNode* block);
    // Where the piece has water: the segments of a leaf, and the block's strip buffers.
    void BuildShoreSegments(NuvorTerrainQNode* leaf);
    bool BuildShoreVertices(NuvorTerrainQNode* block);
    void CollectShoreNodes(NuvorTerrainQNode* node);
    void DrawShoreStrips();
    std::vector<NuvorTerrainQNode*> m_shoreNodes;
    // The leaf at its level: the strip (of that many triangles) at level 0, else its coarser list.
    void DrawLeaf(const NuvorTerrainQNode& leaf, int32_t stripPrimitives);
    const gfx::IndexBuffer* m_boundIndices = nullptr;
    void DrawSlot(NuvorTerrainQNode& leaf, int32_t slot);
    void DrawWholeLeaf(const NuvorTerrainQNode& leaf);
    void SetStream(const NuvorTerrainQNode& leaf);
    void StartEffect();
    bool IsLayerShown(size_t layer, const NuvorTerrainQNode& leaf) const;
    int16_t LeafDistance(const NuvorTerrainQNode& node) const;
    gfx::Vector4 Project(const gfx::Vector3& point) const;
    void SlabFace(const NuvorTerrainQNode& node, float lift, gfx::Vector3 out[4]) const;
    int16_t LeafIndexOf(float coordinate) const;

    NuvorMapPiece* m_piece;
    NuvorTerrainManager* m_manager;
    NuvorTerrainQNode* m_root = nullptr;
    int32_t m_depth = 0, m_blockLevel = 0, m_side = 0;
    float m_cellSize = 1.0f;
    float m_originX = 0.0f, m_originZ = 0.0f;
    TerrainLodRampTable m_ramps;
    int32_t m_cellsPerLeaf = 16;
    NuvorTerrainQNode* m_blocks[kBlocksPerSide * kBlocksPerSide] = {};
    double m_blockTimes[kBlocksPerSide * kBlocksPerSide] = {};
    int32_t m_cameraLeafX = 0, m_cameraLeafZ = 0;
    std::vector<NuvorTerrainQNode*> m_visible;
    gfx::Matrix4 m_viewProjection;
    float m_screenWidth = 0.0f, m_screenHeight = 0.0f;
    float m_eyeHeight = 0.0f;
    int32_t m_lastCullCount = 0;
    // Block build state.
    std::vector<uint8_t> m_blockVertices;
    int32_t m_blockVertexCount = 0, m_leafIndexBase = 0, m_blockIndexCount = 0;
    bool m_overflowReported = false;
    ShaderEffect* m_effect = nullptr;
    ShoreStripBuilder m_shore;
};
