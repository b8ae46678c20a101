#pragma once
// The client's view of the map around the player: which map tiles exist, loading the tiles near the
// player (terrain through the terrain manager, placement files into its own tile slots), unloading
// idle ones, the special tile (5,1) and instance zones, and the per-frame world step (clock,
// weather, lights, shadows).
#include "EntityManager/EntityAppearRecord.h"
#include "EntityManager/MapPref.h"
#include "EntityObject/EntityObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Nuvor3D;
class EngineMemoryFile;
class EntityTemplateDb;
class SceneGraphClass;
class CNpcInfoManager;
class CStatueInfoManager;
class NuvorTerrainManager;
class ClientWorldClass;
struct MapSettings;

// The header of the last ".map" file read.
class WorldMapInfo {
public:
    static constexpr int32_t kNoTile = -1;

    explicit WorldMapInfo(const std::string& rootFolder);
    // Reads the header of the tile or zone `name` (open world: "\World\name\", instance:
    // "\World\InstanceZone\name\"). An open-world header that names another tile than the requested
    // one is reported once and refused.
    bool Load(const std::string& name, bool instance);
    // Stores (x, y) as the requested tile and loads its header in the open world.
    bool LoadTile(int32_t x, int32_t y);
    // The header fields from memory; false when the file ends before them.
    bool ReadHeader(EngineMemoryFile& file);
    // The tile's water as the terrain takes it: value 1 the flag, values 2..5 the colour, value 6 the
    // level, the two paths the surface's pictures ("" when the header names none), values 7 and 8.
    void FillWaterSettings(MapSettings& settings) const;

    std::string textureFolder, developTextureFolder, rootFolder;
    std::string mapFolder, mapFileName;
    float version = 0.0f;
    int32_t tileX = kNoTile, tileY = kNoTile;
    std::string strings[5];  // [3]: the entity placement file name ("" = none)
    int32_t values[6] = {};  // values 1..5 truncated, then value 6
    float value6 = 0.0f;     // value 6 as the file holds it
    std::string path1, path2;
    float value7 = 0.0f, value8 = 0.0f;
    int32_t requestedX = kNoTile, requestedY = kNoTile;

private:
    std::set<std::pair<int32_t, int32_t>> m_reportedMismatches;
};
extern WorldMapInfo* g_pWorldMapInfo;

// One grid cell of a tile slot: the placement records whose position falls in it.
struct PlacementCell {
    std::vector<std::unique_ptr<PlacementRecord>> records;  // file order
    bool materialised = false;
    float materialisedAt = 0.0f;
};

struct TileSlot {
    static constexpr int kCells = 16;
    bool loaded = false;
    PlacementCell cells[kCells * kCells];  // cellX x 16 + cellZ
};

// The world's terrain entity (kind 14, id 1): it owns the engine's terrain manager.
class TerrainEntityClass : public EntityObjectClass {
public:
    TerrainEntityClass(Nuvor3D* root, void* holder);
    ~TerrainEntityClass() override;
    NuvorTerrainManager* GetTerrainManager() const { return m_terrain; }

private:
    NuvorTerrainManager* m_terrain = nullptr;
};

// Holds the terrain entity (and with it the terrain manager) and configures it from the map
// preferences; the sky is the engine root's.
class NuvorSkyDome;
class WorldTerrainHolder {
public:
    WorldTerrainHolder(Nuvor3D* root, ClientWorldClass* world);
    ~WorldTerrainHolder();
    void ConfigureTerrain(const MapPrefClass& prefs, const WorldMapInfo& info);
    void CreateSky(const MapPrefClass& prefs);
    void UpdateSky();
    // The ground and the scene's mirrored entities drawn into the begun reflection frame.
    void RenderReflectedScene(NuvorTerrainManager& terrain);
    TerrainEntityClass* GetTerrainEntity() const { return m_entity.get(); }
    NuvorTerrainManager* GetTerrainManager() const { return m_entity ? m_entity->GetTerrainManager() : nullptr; }
    ClientWorldClass* GetWorld() const { return m_world; }
    NuvorSkyDome* GetSkyDome() const { return m_dome.get(); }

private:
    Nuvor3D* m_root;
    ClientWorldClass* m_world;
    std::unique_ptr<TerrainEntityClass> m_entity;
    std::unique_ptr<NuvorSkyDome> m_dome;
    bool m_waterLevelReported = false;
};

class ClientWorldClass {
public:
    static constexpr int32_t kGrid = 64;
    static constexpr int32_t kSlotTiles = 16;
    static constexpr uint32_t kMapFileBit = 2, kSoundFileBit = 4;
    static constexpr int32_t kSingleTileX = 5, kSingleTileY = 1;
    static constexpr int32_t kZoneTileX = 6, kZoneTileY = 5;
    static constexpr double kIdleSeconds = 120.0;
    static constexpr double kKeepSeconds = 30.0;
    static constexpr size_t kLruPieces = 6;
    static constexpr double kBlockingGraceSeconds = 5.0;
    static constexpr int kMaterialiseRadius = 7;
    static constexpr float kReleaseDelay = 30.0f;
    static constexpr uint32_t kMaxRecordNumber = 65535;

    ClientWorldClass(Nuvor3D* root, EntityTemplateDb* templates);
    virtual ~ClientWorldClass();
    Nuvor3D* GetRoot() const { return m_root; }
    EntityTemplateDb* GetTemplates() const { return m_templates; }
    SceneGraphClass* GetSceneGraph() const { return m_sceneGraph.get(); }
    NuvorTerrainManager* GetTerrainManager() const { return m_terrain ? m_terrain->GetTerrainManager() : nullptr; }
    WorldTerrainHolder* GetTerrainHolder() const { return m_terrain.get(); }

    // ---- tiles ----
    void ScanTiles();
    uint32_t GetPresence(int32_t x, int32_t y) const;
    void UpdateAroundPosition(float x, float y, float z, int flag);
    void CheckPreferenceArea(float x, float z);
    int GetLoadRadius() const;
    bool LoadTile(int32_t x, int32_t y, int radius, const Vector3& position);
    void UncacheTile(int32_t x, int32_t y);
    void ClearTile(int32_t x, int32_t y);
    void AgeTileCache();
    void AgeTileCacheIfNotSingle();
    void EnterAt(float x, float y, float z, int blockingOption);
    void EnterInstanceZone(const std::string& zoneName);
    void LeaveInstanceZone();
    bool IsTerrainReadyAt(const Vector3& position) const;
    void ProcessFrame(double dt);
    bool IsSingleTileMode() const { return m_singleTileMode; }
    bool IsInstanceMode() const { return m_instanceMode; }
    const std::string& GetZoneName() const { return m_zoneName; }
    const MapPrefClass& GetPrefs() const { return m_prefs; }
    // The shadow system's casters around the local player, in view (WorldShadows.cpp).
    void CollectShadowCasters();
    // The per-frame projected-shadow pass over the casters (WorldShadows.cpp).
    void RenderShadowPass();
    // Blocking loads (the actor cache loads at once): the load radius is 1 during one and for 5 s after.
    void BeginBlocking(int option);
    void EndBlocking();

    // ---- placement ----
    void LoadTileEntities(int32_t tileX, int32_t tileY, const std::string& soundFileName);
    // Reads one placement file into the slot's cells; false when it could not be read.
    bool LoadEntityFile(TileSlot& slot, const std::string& path, float originX, float originY, float originZ,
                        int32_t cellSpan);
    bool ReadPlacements(EngineMemoryFile& file, TileSlot& slot, float originX, float originY, float originZ,
                        int32_t cellSpan);
    void UpdateCells(float x, float y, float z, int flag);
    void UpdateCellsOfTile(TileSlot& slot, float localX, float y, float localZ, int32_t tileSpan, int radius);
    void ClearCell(PlacementCell& cell);
    TileSlot* GetSlot(int32_t x, int32_t y);
    int32_t GetPlacementCount() const { return m_placementCount; }
    // Drops one tile's placements and terrain; the gate frame lets go of its scene with it.
    void UnloadTile(int32_t x, int32_t y);

private:
    void MaterialiseCell(PlacementCell& cell, std::vector<PlacementRecord*>& created, float now);
    void CreatePlaced(std::vector<PlacementRecord*>& records);
    void UpdateTilesInRange(float x, float y, float z, int flag);
    void UpdateSingleTile(float x, float y, float z, int flag);
    void UpdateInstanceZone(float x, float y, float z, int flag);
    void EvictManagedResources();
    float CellSize() const;

    std::map<uint32_t, uint32_t> m_presence;
    int32_t m_placementCount = 0;
    bool m_releasing = false;
    std::unique_ptr<TileSlot[]> m_slots;
    MapPrefClass m_prefs;
    Nuvor3D* m_root;
    EntityTemplateDb* m_templates;
    std::unique_ptr<WorldTerrainHolder> m_terrain;
    bool m_singleTileMode = false;
    std::string m_zoneName;
    bool m_instanceMode = false;
    std::unique_ptr<SceneGraphClass> m_sceneGraph;
    std::unique_ptr<CNpcInfoManager> m_npcInfo;
    std::unique_ptr<CStatueInfoManager> m_statueInfo;
    int32_t m_partCounter = 0;
    bool m_blocking = false;
    double m_blockingEndedAt = -1.0e9;
    Vector3 m_cellCentre;  // the position cells are ordered around
};
extern ClientWorldClass* g_pClientWorld;
// One line on what the world found at start-up, for the developer trace.
std::string DescribeWorld(const ClientWorldClass& world);
extern int g_WorldFrameCounter;
