#pragma once
// The texture layers of a map piece: each layer is a tiling texture blended over the layers below
// through a 512 x 512 alpha map. The set keeps, per leaf (16 x 16 cells), which layers appear there
// and, for the per-layer drawing path, up to four triangle index lists per leaf naming only the
// triangles a layer covers. Older layer files carry their alpha maps and the lists are computed at
// load; version 2.0 stores the lists in the layer file, 3.0 and later in ".ilc" files read on demand
// through the terrain manager's cache.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class EngineMemoryFile;
class NuvorImageTexture;
class NuvorMapPiece;
class NuvorTerrainManager;

namespace terrainleaf {
constexpr int32_t kMaxLeavesPerSide = 32;
constexpr int32_t kCellsPerLeaf = 16;
constexpr int32_t kVerticesPerSide = kCellsPerLeaf + 1;
constexpr int32_t kVertexCount = kVerticesPerSide * kVerticesPerSide;  // 289
constexpr int32_t kFullLeafIndices = kCellsPerLeaf * kCellsPerLeaf * 6;  // 1536
constexpr int32_t kSlots = 4;
constexpr int32_t kAlphaSize = 512;
}  // namespace terrainleaf

struct LeafIndexSlot {
    int32_t count = 0;
    std::vector<uint16_t> indices;  // empty when count is 0
};

// The index lists of one leaf: slot s belongs to the s-th layer (in layer order) present there.
struct LeafIndexLists {
    int32_t key = 0;
    LeafIndexSlot slots[terrainleaf::kSlots];

    int32_t TotalCount() const;
    // Four {int32 count, count x uint16 index}; false for a short record, a count outside 0..1536 or
    // an index outside the leaf's 289 vertices.
    bool Read(EngineMemoryFile& file);
};

// The .ilc records of the pieces' leaves, most recently used last; starts again from empty once it
// holds more than 2,097,152 indices.
class LeafIndexListCache {
public:
    static constexpr int64_t kResetTotal = 0x200000;

    static int32_t KeyOf(int32_t pieceX, int32_t pieceZ, int32_t leafX, int32_t leafZ) {
        return pieceZ * 1000000 + pieceX * 10000 + leafZ * 100 + leafX;
    }
    // "lay%d-%d.ilc" of the 4 x 4 leaves holding a leaf, in the folder "layer\" of the piece folder.
    static std::string FileNameOf(int32_t leafX, int32_t leafZ);

    // The lists of a leaf, reading its file when not cached; null when the file is missing or bad
    // (reported once per file). Valid until the next Get.
    const LeafIndexLists* Get(const std::string& pieceFolder, int32_t pieceX, int32_t pieceZ, int32_t leafX,
                              int32_t leafZ);
    size_t GetRecordCount() const { return m_records.size(); }
    int64_t GetTotal() const { return m_total; }
    int32_t GetFileReads() const { return m_fileReads; }

private:
    void Clear();

    std::list<LeafIndexLists> m_records;
    std::unordered_map<int32_t, std::list<LeafIndexLists>::iterator> m_byKey;
    int64_t m_total = 0;
    int32_t m_fileReads = 0;
    std::set<std::string> m_reported;
};

// The process's 1024-byte empty-flag blocks (entry [leaf x * 32 + leaf z]); blocks are not cleared.
struct LayerMaskBlock {
    uint8_t flags[terrainleaf::kMaxLeavesPerSide * terrainleaf::kMaxLeavesPerSide];
};
class LayerMaskPool : public PoolTemplateClass<LayerMaskBlock> {
public:
    static constexpr uint32_t kStartCount = 20;
    static LayerMaskPool& Instance();

private:
    LayerMaskPool() : PoolTemplateClass<LayerMaskBlock>(kStartCount) {}
};

// A layer texture by name: texture folder + name with the extension ".qtx", lower-cased.
struct TerrainTexture {
    std::string name;
    ResHandle handle;
    // False (reported, the handle stays the reserved value) when the texture cannot be resolved.
    bool Load(const std::string& textureFolder, const std::string& textureName);
};

class LayerTextureCache {
public:
    explicit LayerTextureCache(NuvorTerrainManager* manager) : m_manager(manager) {}
    void Load(const std::string& name);
    // The device texture of a cached name, loaded on demand; null when unknown or unresolved.
    gfx::Texture* Find(const std::string& name);
    size_t GetCount();
    ResHandle GetHandle(const std::string& name);

private:
    std::mutex m_lock;
    std::map<std::string, TerrainTexture> m_entries;
    NuvorTerrainManager* m_manager;
};

// Alpha texture files by the name the layer file gives; pieces naming the same file share the
// first handle resolved.
class AlphaTextureMap {
public:
    // Null when the texture cannot be resolved.
    ResHandle Resolve(const std::string& pieceFolder, const std::string& name);
    size_t GetCount() const { return m_handles.size(); }

private:
    std::map<std::string, ResHandle> m_handles;
};

class TerrainLayer {
public:
    TerrainLayer();
    ~TerrainLayer();
    TerrainLayer(const TerrainLayer&) = delete;
    TerrainLayer& operator=(const TerrainLayer&) = delete;

    bool IsEmptyOn(int32_t leafX, int32_t leafZ) const {
        return emptyFlags->flags[leafX * terrainleaf::kMaxLeavesPerSide + leafZ] != 0;
    }
    void SetEmptyOn(int32_t leafX, int32_t leafZ, uint8_t empty) {
        emptyFlags->flags[leafX * terrainleaf::kMaxLeavesPerSide + leafZ] = empty;
    }

    std::unique_ptr<NuvorImageTexture> image;  // the in-memory alpha map (files below 2.0)
    ResHandle alphaHandle;                     // the alpha texture (2.0 and later)
    std::string layerName;
    std::string textureName;
    float tiling = 0.0f;
    float angle = 0.0f;
    LayerMaskBlock* emptyFlags;
    int32_t leavesPerSide = 0;
    int32_t disabled = 0;
};

class TerrainLayerSet {
public:
    explicit TerrainLayerSet(NuvorMapPiece* piece);
    ~TerrainLayerSet();
    TerrainLayerSet(const TerrainLayerSet&) = delete;
    TerrainLayerSet& operator=(const TerrainLayerSet&) = delete;

    // Reads a layer file. A missing file leaves the layers as they were (true); a damaged one, an
    // alpha map that cannot be made or resolved, or a leaf with more than four layers is reported
    // and leaves the set without layers (false).
    bool Load(const char* path);

    // The leaf's index lists (per-layer path): from the table below 3.0, from the .ilc cache from
    // 3.0 on; null when there are none.
    const LeafIndexLists* GetLeafIndexLists(int32_t leafX, int32_t leafZ);
    gfx::Texture* GetLayerTexture(size_t index);
    gfx::Texture* GetAlphaTexture(size_t index);

    size_t GetLayerCount() const { return m_layers.size(); }
    const TerrainLayer& GetLayer(size_t index) const { return *m_layers[index]; }
    float GetVersion() const { return m_version; }
    int32_t GetLeavesPerSide() const { return m_leavesPerSide; }
    bool HasIndexTable() const { return !m_table.empty(); }
    // Statistics of the last list build (files below 2.0).
    int32_t GetSkippedTriangles() const { return m_skippedTriangles; }
    int32_t GetCoveredLeaves() const { return m_coveredLeaves; }

    // Empty and disabled flags from the alpha maps; drops layers wholly hidden by later ones.
    void RemoveCoveredLeaves();
    // Per-leaf lists from the alpha maps; false (reported "LAYERFILTER FAILED") when more than four
    // layers have triangles on one leaf.
    bool BuildLayerIndexLists();

private:
    bool ReadLayers(EngineMemoryFile& file);
    bool ReadAlphaImage(EngineMemoryFile& file, TerrainLayer& layer);
    bool ReadIndexTable(EngineMemoryFile& file);
    void ClearLayers();
    void MakeTable();
    LeafIndexLists& TableAt(int32_t leafX, int32_t leafZ) {
        return m_table[size_t(leafX) * size_t(m_leavesPerSide) + size_t(leafZ)];
    }
    uint8_t Alpha(const TerrainLayer& layer, int32_t x, int32_t z) const;
    bool LockImages();
    void UnlockImages();

    std::vector<LeafIndexLists> m_table;  // [leaf x][leaf z]
    float m_version = 0.0f;
    int32_t m_leavesPerSide;
    std::vector<std::unique_ptr<TerrainLayer>> m_layers;
    int32_t m_alphaSize = terrainleaf::kAlphaSize;
    NuvorMapPiece* m_piece;
    int32_t m_skippedTriangles = 0;
    int32_t m_coveredLeaves = 0;
};
