#pragma once
// One loaded square of the map: 512 x 512 cells with 513 x 513 height samples, its light map, its
// texture layers, its attribute grid and its navigation mesh, all loaded by the constructor from the
// files the terrain manager's map settings name. Once built it answers the ground queries in
// piece-local coordinates.
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "platform/gfx/Math.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NuvorImageTexture;
class TerrainAttributeMap;
class TerrainLayerSet;
class NuvorTerrainQuadTree;
class NuvorWaterQuadTree;

// A piece's height record: its height samples and the three layer grids its blend picture (the
// light map) is made from. The grids are let go as soon as the picture exists, so a loaded piece
// normally holds none. Releasing the record frees what it still holds.
struct NuvorHeightMap {
    NuvorHeightMap() = default;
    ~NuvorHeightMap();
    NuvorHeightMap(const NuvorHeightMap&) = delete;
    NuvorHeightMap& operator=(const NuvorHeightMap&) = delete;
    int32_t width = 0, height = 0;
    std::vector<float> heights;
    std::unique_ptr<NuvorImageTexture> blendTexture;
    int32_t layerSize = 512;
    std::vector<uint8_t> layers[3];  // red, green, blue; only while the blend picture is built
};

class NuvorMapPiece {
public:
    static constexpr int32_t kSamples = NuvorTerrainManager::kSamplesPerPiece;
    static constexpr int32_t kCells = NuvorTerrainManager::kCellsPerPiece;
    static constexpr int32_t kHeaderedSize = 8 + kSamples * kSamples * 2;  // 526346
    static constexpr int32_t kDefaultLightMapSize = 512;
    static constexpr uint8_t kDefaultLight = 200;
    static constexpr float kShoreWidth = 700.0f;

    // Loads the piece the manager's map settings describe. A piece whose height map could not be
    // read is reported and comes out not loaded; the loader drops it.
    explicit NuvorMapPiece(NuvorTerrainManager* manager);
    virtual ~NuvorMapPiece();
    NuvorMapPiece(const NuvorMapPiece&) = delete;
    NuvorMapPiece& operator=(const NuvorMapPiece&) = delete;

    bool IsLoaded() const { return m_loaded; }
    // Why the piece did not load ("" when it did).
    const std::string& GetFailure() const { return m_failure; }

    float GetHeight(float localX, float localZ) const;
    int32_t GetNormal(float localX, float localZ, gfx::Vector3& normal) const;
    // Sample (gx, gz), each clamped to 1..511.
    float GetGridHeight(int32_t gridX, int32_t gridZ) const;
    int32_t GetGridNormal(int32_t gridX, int32_t gridZ, gfx::Vector3& normal) const;
    // The samples of row gz (clamped to 1..511), indexed by gx; null without a height map. For loops
    // over many samples, which clamp gx themselves as GetGridHeight does.
    const float* GetGridRow(int32_t gridZ) const {
        if (m_heightMap.heights.empty()) return nullptr;
        return m_heightMap.heights.data() + size_t(kSamples) * size_t(std::clamp(gridZ, 1, kCells - 1));
    }
    float GetShoreWidth() const { return m_shoreWidth; }

    const MapSettings& GetSettings() const { return m_settings; }
    int32_t GetPieceX() const { return m_pieceX; }
    int32_t GetPieceZ() const { return m_pieceZ; }
    double GetKeepUntil() const { return m_keepUntil.load(std::memory_order_relaxed); }
    void SetKeepUntil(double seconds) { m_keepUntil.store(seconds, std::memory_order_relaxed); }
    int32_t GetHeightWidth() const { return m_heightMap.width; }
    int32_t GetHeightDepth() const { return m_heightMap.height; }
    NuvorImageTexture* GetLightMapTexture() const { return m_heightMap.blendTexture.get(); }
    int32_t GetLightMapSize() const { return m_heightMap.layerSize; }
    TerrainAttributeMap* GetAttributeMap() const { return m_attributes.get(); }
    TerrainLayerSet* GetLayers() const { return m_layers.get(); }
    // The navigation mesh manager the game made for this piece (opaque to the engine), or null.
    void* GetNavigationMesh() const { return m_navigationMesh; }
    NuvorTerrainManager* GetManager() const { return m_manager; }
    NuvorTerrainQuadTree* GetTree() const { return m_tree.get(); }
    // The water surface, when the map settings give the piece water.
    NuvorWaterQuadTree* GetWater() const { return m_water.get(); }
    // Every frame: the tree streams its blocks around the piece-local camera point.
    void UpdateStreaming(float x, float y, float z, int32_t blockSize, int32_t nearBlocks, int32_t onePerCall);
    // Selects, culls and draws the ground seen from the piece-local camera point; false without a tree.
    bool Render(float x, float z);

    // The navigation file of a piece: folder + "x-z.navi".
    static std::string NavigationFileName(const std::string& folder, int32_t pieceX, int32_t pieceZ);

private:
    bool LoadHeightMap(const std::string& folder, const std::string& name);
    bool ReadHeightSamples(const std::string& path, std::vector<uint16_t>& samples);
    void ConvertHeights(const std::vector<uint16_t>& samples);
    void LoadLightMap(const std::string& folder, const std::string& name);
    void BuildLightMapTexture();
    bool LoadNavigationMesh(const std::string& folder, int32_t pieceX, int32_t pieceZ);
    void Fail(const std::string& text);
    // A file of the piece folder named by the map settings, or "" when the name would leave it.
    std::string PiecePath(const std::string& folder, const std::string& name) const;
    // The triangle under (lx, lz): the cell size, the point's offset in its cell, the two diagonal
    // corners and the third corner (h00 of the near triangle, h11 of the far one).
    struct Triangle {
        float c, u, v, h10, h01, h;
        bool far;
    };
    Triangle TriangleAt(float localX, float localZ) const;
    float Sample(int32_t x, int32_t z) const { return m_heightMap.heights[size_t(x) + size_t(kSamples) * size_t(z)]; }

    MapSettings m_settings;
    float m_shoreWidth = 0.0f;
    int32_t m_pieceX = 0, m_pieceZ = 0;
    std::atomic<double> m_keepUntil{0.0};
    NuvorHeightMap m_heightMap;
    std::unique_ptr<TerrainAttributeMap> m_attributes;
    void* m_navigationMesh = nullptr;
    std::unique_ptr<TerrainLayerSet> m_layers;
    std::unique_ptr<NuvorTerrainQuadTree> m_tree;
    std::unique_ptr<NuvorWaterQuadTree> m_water;
    NuvorTerrainManager* m_manager;
    bool m_loaded = false;
    std::string m_failure;
};
