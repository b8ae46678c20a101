#pragma once
// The terrain of the current map, held as a grid of map pieces keyed x + 64 z, and the ground
// queries every part of the game asks of it (height, normal, attribute bits) for any world point.
// It also owns what all pieces share: the sizes of the grid, the folders and the texture and index
// list caches of the terrain layers.
//
// Pieces are built on the actor-cache loader thread and handed over with SetPiece; the main thread
// queries them. The piece table is guarded by the manager's lock, and a piece taken from the table
// stays alive while its taker holds it, so replacing or removing it never pulls it from under a query.
// The thread that made the manager keeps the pieces it asked last (one a place of a 4 x 4 pattern of
// pieces), with the table's generation then, and asks them again without the lock while it stands.
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/TerrainGeometry.h"
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Nuvor3D;
class NuvorMapPiece;
class LayerTextureCache;
class AlphaTextureMap;
class LeafIndexListCache;
class NuvorTerrainQNodePool;
class NuvorWaterQNodePool;
class NuvorOcclusionHorizon;
namespace gfx { class RenderToSurface; }

// The settings of the map piece loaded next; each piece starts with a copy.
struct MapSettings {
    uint8_t hasWater = 0;
    std::string waterTexture1, waterTexture2;
    float waterLevel = 0.0f;
    float waterValueA = 0.0f;
    float waterValueB = 0.0f;
    uint32_t waterColor = 0;
    int32_t pieceX = 0, pieceZ = 0;
    std::string heightMapName;
    std::string pieceFolder;  // below the data root, ending with a backslash
    std::string layerFileName;
    std::string lightMapName;
    std::string attributeFileName;
    std::string reserved;
};

struct PieceEntry {
    int32_t requestId = 0;  // the world's own loading request
    int32_t pieceX = 0, pieceZ = 0;
    std::shared_ptr<NuvorMapPiece> piece;
};

class NuvorTerrainManager : public Singleton<NuvorTerrainManager>, public NuvorDeviceObjectClient {
public:
    static constexpr int32_t kCellsPerPiece = 512;
    static constexpr int32_t kSamplesPerPiece = 513;
    static constexpr int32_t kCellsPerLeaf = 16;
    static constexpr int32_t kLeavesPerPiece = 32;
    static constexpr int32_t kKeyStride = 64;
    static constexpr double kKeepSeconds = 30.0;
    static constexpr int32_t kBlockCells = 64;
    static constexpr int32_t kNearBlocks = 2;

    // Unsigned arithmetic: a piece far outside the world (a bad position) gives some key, not an overflow.
    static int32_t KeyOf(int32_t pieceX, int32_t pieceZ) {
        return int32_t(uint32_t(pieceX) + uint32_t(kKeyStride) * uint32_t(pieceZ));
    }

    // world: the game's world object (opaque to the engine, not owned).
    NuvorTerrainManager(Nuvor3D* root, void* world, int32_t gridSize);
    virtual ~NuvorTerrainManager();
    NuvorTerrainManager(const NuvorTerrainManager&) = delete;
    NuvorTerrainManager& operator=(const NuvorTerrainManager&) = delete;

    // ---- configuration (by the world, before any piece is loaded) ----
    void SetCellSize(float cellSize);
    void SetDrawDistance(int32_t leaves) { m_drawDistance = leaves; }
    void SetHeightRange(float minimum, float maximum) {
        m_minHeight = minimum;
        m_maxHeight = maximum;
    }
    void SetFolders(const std::string& rootPath, const std::string& developTextureFolder,
                    const std::string& textureFolder);
    void SetPieceBounds(int32_t boundX, int32_t boundZ) {
        m_boundX = boundX;
        m_boundZ = boundZ;
    }
    // What the next map piece is built from; filled by the loader thread under its own lock.
    MapSettings& GetMapSettings() { return m_mapSettings; }

    float GetCellSize() const { return m_cellSize; }
    int32_t GetPieceWidth() const { return m_pieceWidth; }
    int32_t GetPieceDepth() const { return m_pieceDepth; }
    float GetMinHeight() const { return m_minHeight; }
    float GetMaxHeight() const { return m_maxHeight; }
    int32_t GetDrawDistance() const { return m_drawDistance; }
    int32_t GetLayerLimit() const { return m_layerLimit; }
    const std::string& GetRootPath() const { return m_rootPath; }
    const std::string& GetDevelopTextureFolder() const { return m_developTextureFolder; }
    const std::string& GetTextureFolder() const { return m_textureFolder; }
    Nuvor3D* GetRoot() const { return m_root; }
    void* GetWorld() const { return m_world; }
    LayerTextureCache& GetLayerTextureCache() { return *m_layerTextures; }
    AlphaTextureMap& GetAlphaTextureMap() { return *m_alphaTextures; }
    LeafIndexListCache& GetLeafIndexListCache() { return *m_leafIndexLists; }

    // ---- piece table (under the manager's lock) ----
    // Entries stay until the manager goes; their pieces are taken through FindPiece, which holds them.
    PieceEntry* FindEntry(int32_t pieceX, int32_t pieceZ);
    // An existing entry is kept and the new one is not stored (false then).
    bool AddEntry(int32_t key, const PieceEntry& entry);
    // Stores the piece in the key's entry (made when absent). A piece it replaces is let go: it is
    // deleted once nobody holds it any more.
    void SetPiece(int32_t key, std::shared_ptr<NuvorMapPiece> piece);
    // Takes the piece out of the key's entry (the entry stays); the piece lives on while held.
    std::shared_ptr<NuvorMapPiece> RemovePiece(int32_t key);
    // The entry's piece, held for the caller; stamps its keep-until time now + 30 s.
    std::shared_ptr<NuvorMapPiece> FindPiece(int32_t pieceX, int32_t pieceZ);
    // The same without stamping it: for the loader and the tile cache's idle times.
    std::shared_ptr<NuvorMapPiece> PeekPiece(int32_t pieceX, int32_t pieceZ);
    // The loader's step for one piece: the settings become the manager's map settings, a piece is
    // built from them and, when it loaded, handed to the table. The piece, or null when refused.
    std::shared_ptr<NuvorMapPiece> LoadPiece(const MapSettings& settings);
    size_t GetEntryCount();
    size_t GetLoadedPieceCount();

    // ---- coordinates ----
    void GetPieceIndex(float x, float z, int32_t& pieceX, int32_t& pieceZ) const;
    void GetPieceOrigin(int32_t pieceX, int32_t pieceZ, float& x, float& z) const;
    void ToPieceLocal(float x, float z, float& localX, float& localZ) const;
    // Pieces within the draw distance of a position, clamped to the piece bounds; always true.
    bool GetPieceRange(const gfx::Vector3& position, int32_t& xMin, int32_t& xMax, int32_t& zMin, int32_t& zMax) const;
    // Whether some 64-cell block of a piece lies within blockDistance blocks of a piece-local point.
    bool IsPieceInRange(float localX, float y, float localZ, int32_t blockSize, int32_t blockDistance) const;

    // ---- ground queries ----
    bool GetHeight(float x, float z, float& height);
    bool GetNormal(float x, float z, gfx::Vector3& normal);
    bool GetAttribute(int32_t bit, float x, float y, float z);
    bool GetSampleHeight(int32_t sampleX, int32_t sampleZ, float& height);

    // The per-layer drawing path (layer index lists) is in force: devices without vertex and pixel
    // shader 2.0, and NVIDIA adapters.
    bool UsesLayerIndexLists() const;

    // True from the end of construction to the start of destruction.
    static bool IsAlive();

    // ---- drawing: what all pieces' trees share ----
    // The strip lists, the coarser leaf lists (single-pass path only) and the full-leaf list (per-layer
    // path only); made with the manager when its engine has a device, again after a device reset.
    void BuildLeafStrips();
    void BuildWaterStrips();
    const TerrainSharedList& GetLeafStrips() const { return m_leafStrips; }
    const TerrainSharedList& GetWaterStrips() const { return m_waterStrips; }
    const TerrainSharedList& GetFullLeafList() const { return m_fullLeafList; }
    const TerrainLodLists& GetLodLists() const { return m_lodLists; }
    NuvorTerrainVertexBufferPool* GetTerrainVertexBuffers() const { return m_terrainBuffers.get(); }
    NuvorWaterVertexBufferPool* GetWaterVertexBuffers() const { return m_waterBuffers.get(); }
    NuvorTerrainQNodePool& GetNodePool() { return *m_nodes; }
    NuvorWaterQNodePool& GetWaterNodePool() { return *m_waterNodes; }
    NuvorOcclusionHorizon* GetHorizon() const { return m_horizon.get(); }
    uint8_t* GetLeafScratch(int32_t which) { return m_leafScratch[which & 1].data(); }
    uint8_t* GetWaterScratch(int32_t which) { return m_waterScratch[which & 1].data(); }
    uint16_t* GetIndexScratch() { return m_indexScratch.data(); }
    gfx::RenderDevice* GetRenderDevice() const;
    // The engine's camera, null without one.
    class NuvorCamera* GetCamera() const;
    // The frame's streaming: every loaded piece within the draw distance of the camera builds the
    // blocks near it (one per piece and call) and gives back those long out of reach.
    void Update();
    // The frame's ground: the piece under the camera selects and draws its leaves. The pieces drawn.
    int32_t RenderPieces();
    // The ground of the camera's piece and of every loaded piece whose leaves the draw distance reaches
    // (the camera's first, so the nearer ground fills the depth buffer first), then every loaded
    // piece's water: RenderPieces draws both. RenderGround answers the pieces drawn.
    int32_t RenderGround();
    void RenderGroundWater();
    void RestoreDeviceObjects() override;
    void InvalidateDeviceObjects() override;

    // ---- water shared by all pieces: reflection, underwater tint, wave phases ----
    static constexpr uint32_t kScreenQuadColor = 0x7F001244u;
    static constexpr uint32_t kScreenQuadFormat = 0x44;  // position with rhw, diffuse
    // Each phase falls slowly from 0 to -0.2, jumps to -1 and climbs back; the shore strips fade by them.
    float wavePhase[3] = {0.0f, -0.6f, -0.6f};
    float waveDirection[3] = {1.0f, -1.0f, 1.0f};
    void AdvanceWaves(float dt);
    // False (level 0) without a piece or without water there.
    bool GetWaterLevel(float x, float z, float& level);
    bool GetCameraWaterLevel(float& level);
    // 0 no piece, 1 dry or at most 10 below, 2 between, 3 100 or more below the water level.
    int32_t GetUnderwaterState(const gfx::Vector3& position);
    // The first step of the world's reflection pass: whether any piece's water can be seen.
    bool IsWaterVisible();
    // Every loaded piece draws its water surface and shore (after the ground); the camera's piece
    // alone draws the underwater tint.
    void RenderWater();
    // Draws the next scene into the water texture, mirrored about the water level under the camera.
    bool BeginReflection(bool visible);
    void EndReflection(bool visible);
    void ReleaseDeviceObjects();
    gfx::Texture* GetWaterTexture() const { return m_waterTexture; }
    gfx::VertexBuffer* GetScreenQuad() const { return m_screenQuad; }
    bool HasReflectionTarget() const { return m_reflection != nullptr; }
    float GetWaterLevelAtCamera() const { return m_waterLevelAtCamera; }

private:
    static void SetAlive(bool alive);
    void MakeScreenQuad();
    // The loaded pieces that have a water surface, taken under the table's lock.
    std::vector<std::shared_ptr<NuvorMapPiece>> WaterPieces();
    // report: a failure at construction is reported once.
    void MakeReflectionTarget(bool report);
    // Calls ask(piece, localX, localZ) with the piece under a world point and the point in its frame;
    // false when no piece is loaded there.
    template <typename Ask>
    bool AskPieceAt(float x, float z, Ask&& ask);
    // Keeps the piece kKeepSeconds from now.
    static void StampUse(NuvorMapPiece& piece);
    void ForgetLastAsked();

    Nuvor3D* m_root;
    void* m_world;
    MapSettings m_mapSettings;
    std::unique_ptr<LayerTextureCache> m_layerTextures;
    std::unique_ptr<AlphaTextureMap> m_alphaTextures;
    std::unique_ptr<LeafIndexListCache> m_leafIndexLists;
    int32_t m_boundX = 0, m_boundZ = 0;
    std::string m_rootPath, m_developTextureFolder, m_textureFolder;
    float m_cellSize = 0.0f;
    int32_t m_pieceWidth = 0, m_pieceDepth = 0;
    float m_minHeight = 0.0f, m_maxHeight = 0.0f;
    int32_t m_drawDistance = 0;
    int32_t m_layerLimit = 4;
    std::mutex m_lock;
    std::map<int32_t, PieceEntry> m_pieces;
    // Counts the changes of the table's pieces; changed under the lock.
    std::atomic<uint32_t> m_generation{0};
    // The owner thread's pieces asked last, held so that a replacement elsewhere cannot free them meanwhile.
    struct LastAsked {
        int32_t key = 0;
        uint32_t generation = 0;
        std::shared_ptr<NuvorMapPiece> piece;
    };
    static constexpr int32_t kLastAskedSpan = 4;
    LastAsked m_lastAsked[kLastAskedSpan * kLastAskedSpan];
    std::thread::id m_owner = std::this_thread::get_id();
    // Drawing.
    TerrainSharedList m_leafStrips, m_waterStrips, m_fullLeafList;
    TerrainLodLists m_lodLists;
    std::unique_ptr<NuvorTerrainVertexBufferPool> m_terrainBuffers;
    std::unique_ptr<NuvorWaterVertexBufferPool> m_waterBuffers;
    std::vector<uint8_t> m_leafScratch[2], m_waterScratch[2];
    std::vector<uint16_t> m_indexScratch;
    std::unique_ptr<NuvorTerrainQNodePool> m_nodes;
    std::unique_ptr<NuvorWaterQNodePool> m_waterNodes;
    std::unique_ptr<NuvorOcclusionHorizon> m_horizon;
    // Water.
    gfx::VertexBuffer* m_screenQuad = nullptr;
    gfx::RenderToSurface* m_reflection = nullptr;
    gfx::Texture* m_waterTexture = nullptr;
    gfx::Surface* m_waterSurface = nullptr;
    float m_waterLevelAtCamera = 0.0f;
    bool m_reflecting = false;
    float m_waterStep = 0.0f;
};
