/*
 * Streams the world around a position: an update picks the tiles in reach, reads a tile's map
 * header, asks for its terrain piece, files its placements into cells, then creates the entities
 * of near cells and lets go of far ones. The single shared header reader is refilled for each
 * tile, so whatever needs its strings must run before the next load. A terrain entry with a
 * nonzero requestId marks a loaded tile; unloading sets it back to zero. Placement records usually
 * outlive the unload, so a return visit rebuilds entities without reading files. The per-frame
 * step separately drives weather, water reflection and shadows.
 */
#include "EntityManager/ClientWorld.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/FramePassClock.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "EngineLib/Src/render/NuvorSkyDome.h"
#include "app/state/DeveloperTrace.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityManager/NpcInfoManager.h"
#include "EntityManager/PlacementFile.h"
#include "EntityManager/WorldShadows.h"
#include "EntityObject/EntityTemplateDb.h"
#include "app/state/NuvorSystem.h"
#include "app/state/StartupTerrain.h"
#include "app/base/ConsoleVariables.h"
#include "app/base/DebugTrace.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "tables/RecordTable.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <filesystem>

// Set by the constructor and cleared by the destructor of the same world, which leaves it alone if
// another world has taken its place.
ClientWorldClass* g_pClientWorld = nullptr;
// Owned by the world. It holds the header that was read last, not one header per tile.
WorldMapInfo* g_pWorldMapInfo = nullptr;
// Runs 0 to 9 and wraps. It advances even in frames where drawing is off.
int g_WorldFrameCounter = 0;

namespace {

// Gives the shared stem of a tile's folder and files: x 12 and y 7 become "12-7".
std::string TileName(int32_t x, int32_t y) { return std::to_string(x) + "-" + std::to_string(y); }

// An empty file counts as missing, because the size has to be above zero; without a file system
// nothing exists.
bool FileExists(const std::string& path) {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    return files && files->GetFileSize(path.c_str()) > 0;
}

// Cuts toward zero, so -0.5 becomes 0 and not -1. NaN, infinities and values outside the int range
// give INT32_MIN, since casting them would be undefined; callers test for that value or reject it
// with a range check.
int32_t Trunc(double value) {
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}

// The part of a name after its last backslash.
std::string LastPart(const std::string& name) {
    const size_t cut = name.find_last_of('\\');
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The device's managed resources, let go after a tile clear or a preference switch.
void Evict() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device) device->EvictManagedResources();
}

}  // namespace

// ---------------------------------------------------------------- WorldMapInfo

WorldMapInfo::WorldMapInfo(const std::string& root)
    : textureFolder(root + "\\world\\texture\\"), developTextureFolder(root + "\\world\\developtexture\\"),
      rootFolder(root) {}

// Reads the fields strictly in file order and returns false on the first short read, leaving the
// members partly filled. Headers below version 1.1 end after the strings and count as complete,
// without water.
bool WorldMapInfo::ReadHeader(EngineMemoryFile& f) {
    if (!f.ReadFloat(&version) || !f.ReadInt(&tileX) || !f.ReadInt(&tileY)) return false;
    for (std::string& text : strings)
        if (!f.ReadStdString(text)) return false;
    // One reader serves every tile: an older header must not keep the last tile's water.
    std::fill(std::begin(values), std::end(values), 0);
    value6 = value7 = value8 = 0.0f;
    path1.clear();
    path2.clear();
    // The threshold is compared in double precision against the float version.
    if (double(version) < 1.1 - 1e-6) return true;
    // These numbers are stored as floats. One that doesn't fit an int becomes 0, so INT32_MIN
    // never reaches the colour packing.
    for (int i = 0; i < 5; ++i) {
        float value = 0.0f;
        if (!f.ReadFloat(&value)) return false;
        values[i] = Trunc(value) == INT32_MIN ? 0 : Trunc(value);
    }
    // Kept twice: as the float that becomes the water level, and cut to an int in values[5].
    if (!f.ReadFloat(&value6)) return false;
    values[5] = Trunc(value6) == INT32_MIN ? 0 : Trunc(value6);
    std::string p1, p2;
    if (!f.ReadStdString(p1) || !f.ReadStdString(p2)) return false;
    // No separator is added, so a path in the file has to start with its own backslash.
    path1 = rootFolder + p1;
    path2 = rootFolder + p2;
    return f.ReadFloat(&value7) && f.ReadFloat(&value8);
}

// Describes the header read last, so it must be called before the reader moves on to another tile.
void WorldMapInfo::FillWaterSettings(MapSettings& settings) const {
    settings.hasWater = values[0] != 0 ? 1 : 0;
    // Packs four bytes with values[4] on top: 255, 16, 32 and 48 in values[4], [1], [2] and [3]
    // give 0xFF102030. The parts are not masked, so a value above 255 would spill into its
    // neighbour.
    settings.waterColor = uint32_t(values[4]) << 24 | uint32_t(values[1]) << 16 | uint32_t(values[2]) << 8 | uint32_t(values[3]);
    settings.waterLevel = value6;
    // An empty path in the file leaves only the root folder here: no picture.
    settings.waterTexture1 = path1.size() > rootFolder.size() ? path1 : "";
    settings.waterTexture2 = path2.size() > rootFolder.size() ? path2 : "";
    settings.waterValueA = value7;
    settings.waterValueB = value8;
}

// Sets the folder and file name before opening, so they change even when the load fails. An
// instance name may contain subfolders: "a\b" gives the folder World\InstanceZone\a\b and the file
// b.map.
bool WorldMapInfo::Load(const std::string& name, bool instance) {
    mapFolder = rootFolder + (instance ? "\\World\\InstanceZone\\" : "\\World\\") + name + "\\";
    mapFileName = LastPart(name) + ".map";
    EngineMemoryFile file;
    if (!file.Open((mapFolder + mapFileName).c_str())) return false;
    // The result is held back until the file is closed, so a failed read closes it as well.
    const bool read = ReadHeader(file);
    file.Close();
    if (!read) return false;
    // An instance zone isn't compared: its name carries no tile numbers, and the requested ones
    // are left over from the last open-world tile.
    if (!instance && (tileX != requestedX || tileY != requestedY)) {
        // A header of another tile would put that tile's terrain and placements here: the tile is
        // refused, and each wrong pairing reported once.
        if (m_reportedMismatches.insert({requestedX, requestedY}).second)
            NuvorException(9, StringFormat("request %d %d : file %d %d", requestedX, requestedY, tileX, tileY), "ERR");
        // LoadTileEntities refuses an empty name here, so the refused header can't lead to another
        // tile's placements.
        strings[3].clear();
        return false;
    }
    return true;
}

// The requested numbers must be stored before Load, which compares the header against them.
bool WorldMapInfo::LoadTile(int32_t x, int32_t y) {
    requestedX = x;
    requestedY = y;
    return Load(TileName(x, y), false);
}

// ---------------------------------------------------------------- terrain entity and holder

TerrainEntityClass::TerrainEntityClass(Nuvor3D* root, void* holder) {
    key = EntityKey(0xE0000u, 1u);
    m_terrain = new NuvorTerrainManager(root, holder, 10);
}

// The terrain manager is a plain owning pointer, so it is deleted here by hand.
TerrainEntityClass::~TerrainEntityClass() { delete m_terrain; }

WorldTerrainHolder::WorldTerrainHolder(Nuvor3D* root, ClientWorldClass* world)
    : m_root(root), m_world(world), m_entity(std::make_unique<TerrainEntityClass>(root, this)) {}

// The renderer holds the dome as a plain pointer. It is taken back before m_dome is destroyed, and
// only if the renderer still points at this dome.
WorldTerrainHolder::~WorldTerrainHolder() {
    NuvorMainRender* render = m_root ? m_root->GetMainRender() : nullptr;
    if (render && render->GetSkyDome() == m_dome.get()) render->SetSkyDome(nullptr);
}

// Gives the terrain its dimensions and folders, replacing an unusable preference with a default so
// that later divisions by the cell size stay valid.
void WorldTerrainHolder::ConfigureTerrain(const MapPrefClass& prefs, const WorldMapInfo& info) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return;
    // A record without terrain values (no base.prf) keeps the open world's 512-unit cells.
    const bool usable = std::isfinite(prefs.cellSize) && prefs.cellSize >= 1.0f && prefs.cellSize <= 4096.0f;
    terrain->SetCellSize(usable ? prefs.cellSize : 512.0f);
    // Clamped first, then cut to whole pieces: 3.7 becomes 3, 100 becomes 64, and anything below
    // 1, or not finite, falls back to 4.
    const float range = std::isfinite(prefs.pageRange) ? std::clamp(prefs.pageRange, 0.0f, 64.0f) : 0.0f;
    terrain->SetDrawDistance(range >= 1.0f ? int32_t(range) : 4);
    // The two heights are taken together or not at all, since an equal or reversed pair would
    // describe an empty range.
    const bool heights = std::isfinite(prefs.minHeight) && std::isfinite(prefs.maxHeight) && prefs.maxHeight > prefs.minHeight;
    terrain->SetHeightRange(heights ? prefs.minHeight : 0.0f, heights ? prefs.maxHeight : 12800.0f);
    terrain->SetFolders(info.rootFolder, info.developTextureFolder, info.textureFolder);
    terrain->SetPieceBounds(16, 16);
}

// Can be called again without harm: an existing environment is kept, and an existing dome ends the
// call early.
void WorldTerrainHolder::CreateSky(const MapPrefClass& prefs) {
    (void)prefs;
    if (!m_root) return;
    // The engine root's environment (attached at start-up) is the world's; one is made when none is there.
    if (!m_root->GetSky()) m_root->AttachSky(new NuvorEnvironment(m_root));
    if (m_dome) return;
    m_dome = std::make_unique<NuvorSkyDome>(m_root, std::string(m_root->GetRootPath()) + "\\", "");
    // The renderer borrows the dome; ownership stays in m_dome, and the destructor undoes this
    // link.
    if (NuvorMainRender* render = m_root->GetMainRender()) render->SetSkyDome(m_dome.get());
    // From here on the values are gathered just for the trace line, and nothing later depends on
    // them.
    const NuvorLensFlare& flare = m_dome->GetLensFlare();
    int images = 0;
    for (int i = 1; i <= 3; ++i) images += flare.HasImage(i) ? 1 : 0;
    const NuvorCloudLayer* clouds = m_root->GetMainRender() ? m_root->GetMainRender()->GetCloudLayer() : nullptr;
    int cloudPictures = 0;
    for (int slot = 0; slot < 2; ++slot) cloudPictures += clouds && clouds->GetSlotTexture(slot) ? 1 : 0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "sky dome: %u vertices, cloud shell %s, cloud picture %s; lens flare: %d elements, %d image(s); "
                  "cloud layer: %d picture(s), shell model %s",
                  m_dome->HasDome() ? m_dome->GetDome()->VertexCount() : 0u, m_dome->HasCloudMesh() ? "loaded" : "missing",
                  m_dome->GetCloudTexture() ? "loaded" : "missing", flare.GetElementCount(), images, cloudPictures,
                  clouds && clouds->HasModel() ? "loaded" : "missing");
    DeveloperTrace(line);
}

// Inside the water texture's frame: the ground and then the mirrored entities, both cut at the water
// level under the camera so nothing below the surface shows in its reflection.
void WorldTerrainHolder::RenderReflectedScene(NuvorTerrainManager& terrain) {
    gfx::RenderDevice* device = terrain.GetRenderDevice();
    float level = 0.0f;
    if (!device) return;
    if (!terrain.GetCameraWaterLevel(level)) {
        if (!m_waterLevelReported) NuvorTrace("reflection: no water height under the camera\n");
        // Set on the first miss and not reset here, so the message appears once per holder and not
        // in each frame.
        m_waterLevelReported = true;
        return;
    }
    // The plane stands for y - level >= 0. At level 100 a point at height 120 gives 20 and stays,
    // while one at 80 gives -20 and is cut.
    const float plane[4] = {0.0f, 1.0f, 0.0f, -level};
    device->SetClipPlane(0, plane);
    device->SetRenderState(gfx::rs::ClipPlaneEnable, 1);
    // Shader passes do not see the device's clip plane: their projection is cut at the same plane.
    NuvorCamera* camera = terrain.GetCamera();
    // The camera may be absent; then the device plane alone does the cutting and the entity offset
    // below counts as 0.
    if (camera) {
        camera->clipPlane = gfx::Plane{0.0f, 1.0f, 0.0f, -level};
        camera->reflectionClip = true;
    }
    terrain.RenderPieces();
    // The entities are cut a little lower, by the camera's clip offset.
    const float entityLevel = level - (camera ? camera->clipOffset : 0.0f);
    // With level 100 and a clip offset of 5 the entities are cut at 95. The device and the camera
    // both need the new plane, or fixed and shader passes would cut at different heights.
    const float entityPlane[4] = {0.0f, 1.0f, 0.0f, -entityLevel};
    device->SetClipPlane(0, entityPlane);
    if (camera) camera->clipPlane = gfx::Plane{0.0f, 1.0f, 0.0f, -entityLevel};
    if (SceneGraphClass* scene = m_world ? m_world->GetSceneGraph() : nullptr) scene->RenderReflections();
    // Both switches must be off again before the normal view is drawn, or it would be cut at the
    // water too. The early returns above leave before either is turned on.
    if (camera) camera->reflectionClip = false;
    device->SetRenderState(gfx::rs::ClipPlaneEnable, 0);
}

void WorldTerrainHolder::UpdateSky() {
    // The reflection pass: the mirrored sky drawn into the water texture, and the mirrored ground and
    // figures while the options' water reflection is on (off, the water shows the sky alone).
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (terrain && m_dome) {
        // Read once and handed to both the begin and the end call, so the pair works with the same
        // answer.
        const bool visible = terrain->IsWaterVisible();
        // EndReflection belongs to a begin that returned true; on false nothing is drawn and
        // nothing is ended.
        if (terrain->BeginReflection(visible)) {
            FramePassClock::Switch(FramePassClock::kSky);
            m_dome->RenderSky(0.05f);
            FramePassClock::Switch(FramePassClock::kWater);
            const NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
            if (device && device->IsReflectionOn()) RenderReflectedScene(*terrain);
            terrain->EndReflection(visible);
        }
    }
    FramePassClock::Switch(FramePassClock::kSky);
    // The flare is outside the reflection block, so it is drawn whether or not there is any water.
    if (m_dome) m_dome->RenderFlare();
    FramePassClock::Switch(FramePassClock::kStep);
}

// ---------------------------------------------------------------- the world

ClientWorldClass::ClientWorldClass(Nuvor3D* root, EntityTemplateDb* templates)
    : m_slots(std::make_unique<TileSlot[]>(size_t(kSlotTiles * kSlotTiles))), m_root(root), m_templates(templates) {
    // Fills the presence table that LoadTile consults, so it has to be done before the first
    // position update.
    ScanTiles();
    const std::string rootPath = root ? root->GetRootPath() : "";
    // The preferences come first because both the terrain set-up and the sky take them as input.
    m_prefs.Load(rootPath + "\\world\\pref\\base.prf");
    m_prefs.Apply(true);
    // A reader left by an earlier world is dropped before the new one takes its place; deleting
    // null does nothing.
    delete g_pWorldMapInfo;
    g_pWorldMapInfo = new WorldMapInfo(rootPath);
    m_terrain = std::make_unique<WorldTerrainHolder>(root, this);
    m_terrain->ConfigureTerrain(m_prefs, *g_pWorldMapInfo);
    m_terrain->CreateSky(m_prefs);
    NuvorTrace("nuvor world class\n");
    if (NuvorCamera* camera = root ? root->GetCamera() : nullptr) camera->SetFarPlane(80000.0f);
    // From here the world can be found through the global, also by code that runs while the scene
    // graph is being built. m_sceneGraph is still null at that time.
    g_pClientWorld = this;
    m_sceneGraph = std::make_unique<SceneGraphClass>(root, this, templates, Vector3(), 10000.0f, 108140.0f, 15000.0f,
                                                     500.0f);
    m_terrain->UpdateSky();
    // The character and statue placements, read when the player first enters the world.
    if (!CNpcInfoManager::HasInstance()) m_npcInfo = std::make_unique<CNpcInfoManager>();
    // Ownership is taken only of a manager made here. If one already exists the pointer stays null
    // and the destructor leaves that instance alone.
    if (!CStatueInfoManager::HasInstance()) m_statueInfo = std::make_unique<CStatueInfoManager>();
}

// Tears down in order of dependence: loader pieces, placed entities, preference lights, managers,
// scene graph, terrain and at last the header reader. The engine root has to outlive the world,
// since the terrain holder still reaches its renderer.
ClientWorldClass::~ClientWorldClass() {
    // The loaders' pieces go before the terrain they were built for.
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->ClearMapPieces();
    CEntityFactory* factory = CEntityFactory::GetInstance();
    for (int s = 0; s < kSlotTiles * kSlotTiles; ++s)
        for (PlacementCell& cell : m_slots[size_t(s)].cells) {
            for (auto& record : cell.records) {
                if (!record->entity) continue;
                // A light leaves the light list here, on the main thread, before the deleter has it.
                if (record->key.Kind() == 13) record->entity->OnHidden();
                // The scene graph lets go of the entity before the factory releases it, so the
                // graph isn't left with a pointer to a released object.
                if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(record->entity);
                if (factory) factory->ReleaseEntity(record->entity);
                record->entity = nullptr;
            }
            cell.records.clear();
        }
    RemovePrefLights();
    m_statueInfo.reset();
    m_npcInfo.reset();
    m_sceneGraph.reset();
    m_terrain.reset();
    if (g_pWorldMapInfo) {
        delete g_pWorldMapInfo;
        g_pWorldMapInfo = nullptr;
    }
    if (g_pClientWorld == this) g_pClientWorld = nullptr;
}

// Returns 0 when there is no terrain. Callers treat that as "no usable size" and stop, or fall
// back to the smallest load radius.
float ClientWorldClass::CellSize() const {
    NuvorTerrainManager* terrain = GetTerrainManager();
    return terrain ? terrain->GetCellSize() : 0.0f;
}

// Records for each tile of the grid which files exist, so later updates can pass over empty tiles
// without touching the disk.
void ClientWorldClass::ScanTiles() {
    const std::string rootPath = m_root ? m_root->GetRootPath() : "";
    m_presence.clear();
    // Loose files: a tile without its folder has neither file, and one folder test spares two lookups.
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    // In pack mode there are no folders to test, so each tile is looked up by file name instead.
    const bool loose = !files || !files->IsPackMode();
    const std::string realWorld = loose ? plat::ResolvePath(rootPath + "\\world") : std::string();
    std::error_code error;
    // Without a world folder the loop below marks the whole grid as empty and makes no further
    // lookups. The error_code form of is_directory reports failure as false and doesn't throw.
    const bool anyWorld = !loose || std::filesystem::is_directory(realWorld, error);
    for (int32_t x = 0; x < kGrid; ++x)
        for (int32_t y = 0; y < kGrid; ++y) {
            const std::string name = TileName(x, y), folder = rootPath + "\\world\\" + name + "\\";
            uint32_t bits = 0;
            if (!anyWorld || (loose && !std::filesystem::is_directory(realWorld + "/" + name, error))) {
                m_presence[uint32_t(x + kGrid * y)] = 0;
                continue;
            }
            if (FileExists(folder + name + ".map")) bits |= kMapFileBit;
            if (FileExists(folder + name + "Sound.eti")) bits |= kSoundFileBit;
            m_presence[uint32_t(x + kGrid * y)] = bits;
        }
}

// Counts from the presence table alone, so it is cheap and shows the state at the time of the
// scan.
std::string DescribeWorld(const ClientWorldClass& world) {
    int maps = 0, sounds = 0;
    for (int32_t x = 0; x < ClientWorldClass::kGrid; ++x)
        for (int32_t y = 0; y < ClientWorldClass::kGrid; ++y) {
            const uint32_t bits = world.GetPresence(x, y);
            // The comparison adds 1 or 0 to the count.
            maps += (bits & ClientWorldClass::kMapFileBit) != 0;
            sounds += (bits & ClientWorldClass::kSoundFileBit) != 0;
        }
    const MapPrefClass& prefs = world.GetPrefs();
    return StringFormat("client world: base.prf version %.2f, cell size %.0f, fog %.0f..%.0f, sky \"%s\"; %d tile(s) "
                        "with a map file, %d with a sound placement file",
                        prefs.GetVersion(), prefs.cellSize, prefs.hnear, prefs.hfar, prefs.skyName.c_str(), maps,
                        sounds);
}

// The range test must come before the key is formed: x = -1, y = 1 would otherwise produce the key
// of tile (kGrid - 1, 0). A tile without an entry reads as having no files.
uint32_t ClientWorldClass::GetPresence(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= kGrid || y >= kGrid) return 0;
    const auto it = m_presence.find(uint32_t(x + kGrid * y));
    return it == m_presence.end() ? 0 : it->second;
}

// Slots are laid out with x as the major index: tile (3, 5) is slot 3 * 16 + 5 = 53. The presence
// table uses the other order, x + kGrid * y, so the two indices can't be exchanged.
TileSlot* ClientWorldClass::GetSlot(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kSlotTiles || y >= kSlotTiles) return nullptr;
    return &m_slots[size_t(x * kSlotTiles + y)];
}

// The area check goes first because it can flip m_singleTileMode, which picks the branch below.
// Instance mode wins over both open-world modes.
void ClientWorldClass::UpdateAroundPosition(float x, float y, float z, int flag) {
    CheckPreferenceArea(x, z);
    if (m_instanceMode)
        UpdateInstanceZone(x, y, z, flag);
    else if (m_singleTileMode)
        UpdateSingleTile(x, y, z, flag);
    else
        UpdateTilesInRange(x, y, z, flag);
}

// Acts only when the position crosses into or out of the single tile; on other calls it returns
// before any file is read.
void ClientWorldClass::CheckPreferenceArea(float x, float z) {
    const float cell = CellSize();
    if (cell <= 0.0f) return;
    // Divides in two steps, to a whole cell and then to a tile: with 512-unit cells x = 70000 is
    // cell 136, which is then divided by kCellsPerPiece and cut again. ReadPlacements finds tiles
    // in the same way.
    const int32_t tx = Trunc(double(Trunc(x / cell)) / NuvorTerrainManager::kCellsPerPiece);
    const int32_t tz = Trunc(double(Trunc(z / cell)) / NuvorTerrainManager::kCellsPerPiece);
    const bool onSingle = tx == kSingleTileX && tz == kSingleTileY;
    if (onSingle == m_singleTileMode) return;
    // Loaded and applied in a separate object, then copied over m_prefs, so no values from the
    // earlier preferences linger.
    MapPrefClass fresh;
    fresh.Load(std::string(m_root ? m_root->GetRootPath() : "") + "\\world\\pref\\base.prf");
    fresh.Apply(true);
    m_prefs = fresh;
    EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (environment) environment->SetFixedDaylight(!onSingle);
    m_singleTileMode = onSingle;
    Evict();
}

// Until EndBlocking, the actor cache works synchronously and the load radius is 1. This is a flag
// and not a counter: the first EndBlocking ends it, however many calls began it.
void ClientWorldClass::BeginBlocking(int option) {
    (void)option;
    m_blocking = true;
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->SetSynchronous(true);
}

void ClientWorldClass::EndBlocking() {
    m_blocking = false;
    // GetLoadRadius measures its grace period from this moment, so the wider radius doesn't start
    // loading right after an entry.
    m_blockingEndedAt = NuvorPerformanceTime();
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->SetSynchronous(false);
}

// Returns how many tiles out to load, from 1 to 3. The small radius holds while blocking and for a
// short time after, which keeps the wait for the first ground brief.
int ClientWorldClass::GetLoadRadius() const {
    if (m_blocking || NuvorPerformanceTime() - m_blockingEndedAt < kBlockingGraceSeconds) return 1;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const int32_t side = Trunc(CellSize() * 64.0f);
    if (!camera || side <= 0) return 1;
    // With 512-unit cells a tile is 32768 wide, so a far plane of 80000 gives 2.44, cut to 2.
    const int32_t r = Trunc(camera->GetFar() / float(side));
    return r <= 0 ? 1 : std::min(r, 3);
}

// Offers the tiles of the terrain's range to LoadTile, which turns down those out of reach or
// already loaded.
void ClientWorldClass::UpdateTilesInRange(float x, float y, float z, int flag) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return;
    int32_t xMin, xMax, zMin, zMax;
    terrain->GetPieceRange(gfx::Vector3(x, y, z), xMin, xMax, zMin, zMax);
    const int radius = GetLoadRadius();
    const Vector3 position(x, y, z);
    // The range is clamped to the slot grid, so positions near or beyond the edge don't ask for
    // tiles without a slot.
    for (int32_t tx = std::max(xMin, 0); tx <= std::min(xMax, kSlotTiles - 1); ++tx)
        for (int32_t tz = std::max(zMin, 0); tz <= std::min(zMax, kSlotTiles - 1); ++tz)
            LoadTile(tx, tz, radius, position);
    // Runs after the tiles, so placements read just now can get their entities in the same update.
    UpdateCells(x, y, z, flag);
}

// Loads just the tile under the position and leaves its neighbours out. A position off the grid is
// refused inside LoadTile, but cells of tiles already loaded are still updated.
void ClientWorldClass::UpdateSingleTile(float x, float y, float z, int flag) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain || terrain->GetPieceWidth() <= 0) return;
    const int32_t tx = Trunc(x / float(terrain->GetPieceWidth())), tz = Trunc(z / float(terrain->GetPieceDepth()));
    LoadTile(tx, tz, GetLoadRadius(), Vector3(x, y, z));
    UpdateCells(x, y, z, flag);
}

// Returns true only when this call loaded the tile; false covers both "already loaded" and "can't
// be loaded". The cheap tests come first, because this runs for all candidate tiles on each
// update.
bool ClientWorldClass::LoadTile(int32_t x, int32_t y, int radius, const Vector3& position) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    // Tiles outside the 16 x 16 slots have no slot and are never loaded.
    if (!terrain || !GetSlot(x, y)) return false;
    float ox, oz;
    terrain->GetPieceOrigin(x, y, ox, oz);
    const int32_t side = Trunc(CellSize() * 64.0f);
    // The position is passed relative to the tile's own corner, in x and z alone; the height stays
    // as it is.
    if (!terrain->IsPieceInRange(position.x - ox, position.y, position.z - oz, side, radius)) return false;
    const int32_t key = NuvorTerrainManager::KeyOf(x, y);
    PieceEntry* entry = terrain->FindEntry(x, y);
    // An entry may remain with a requestId of 0 after an unload. It is then filled again, not
    // added a second time.
    if (entry && entry->requestId != 0) return false;
    if (!(GetPresence(x, y) & kMapFileBit)) return false;
    // This refills the shared header reader. The water settings and the placement file name used
    // further down come from this very read.
    if (!g_pWorldMapInfo || !g_pWorldMapInfo->LoadTile(x, y)) return false;
    if (!entry) {
        // The entry is handed over by value, so it has to be looked up again to get the one the
        // terrain holds.
        terrain->AddEntry(key, PieceEntry{});
        entry = terrain->FindEntry(x, y);
        if (!entry) return false;
    }
    entry->pieceX = x;
    entry->pieceZ = y;
    // The tile's map part: its terrain piece, built on the actor cache's loader (here, at once,
    // while blocking).
    const std::string rootPath = m_root ? m_root->GetRootPath() : "";
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (terrain->PeekPiece(x, y)) {
        // A piece still held (start-up's) serves as it is: a number of the world's own, which the
        // loaders never gave out, marks the part.
        entry->requestId = -(++m_partCounter);
    } else if (cache) {
        entry->requestId = cache->RequestMapPiece(x, y, rootPath);
    } else {
        // Without a cache the piece is built right here. The number is set beforehand, so a tile
        // whose settings can't be read still counts as loaded and isn't tried again on each
        // update.
        entry->requestId = ++m_partCounter;
        MapSettings settings;
        if (!terrain->PeekPiece(x, y) && PieceSettingsFor(rootPath, x, y, settings)) {
            g_pWorldMapInfo->FillWaterSettings(settings);
            terrain->LoadPiece(settings);
        }
    }
    // Depends on the header still being this tile's, so it must come before any other tile is
    // loaded.
    LoadTileEntities(x, y, TileName(x, y) + "Sound.eti");
    terrain->FindPiece(x, y);  // a piece already there counts as used now
    char line[48];
    std::snprintf(line, sizeof line, "world: map piece %d-%d loaded", int(x), int(y));
    DeveloperTrace(line);
    return true;
}

// Keeps one zone loaded at a fixed tile. If its map can't be read the call ends before the cells
// are updated, and the next update tries again.
void ClientWorldClass::UpdateInstanceZone(float x, float y, float z, int flag) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return;
    float ox, oz;
    terrain->GetPieceOrigin(kZoneTileX, kZoneTileY, ox, oz);
    const int32_t side = Trunc(CellSize() * 64.0f);
    PieceEntry* entry = terrain->FindEntry(kZoneTileX, kZoneTileY);
    // An entry alone isn't enough: its number is 0 after an unload, and then the zone has to be
    // loaded anew.
    const bool hasPart = entry && entry->requestId != 0;
    if (terrain->IsPieceInRange(x - ox, y, z - oz, side, GetLoadRadius()) && !hasPart) {
        if (!g_pWorldMapInfo || !g_pWorldMapInfo->Load(m_zoneName, true)) return;
        const int32_t key = NuvorTerrainManager::KeyOf(kZoneTileX, kZoneTileY);
        if (!entry) {
            terrain->AddEntry(key, PieceEntry{});
            entry = terrain->FindEntry(kZoneTileX, kZoneTileY);
            if (!entry) return;
        }
        entry->pieceX = kZoneTileX;
        entry->pieceZ = kZoneTileY;
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) {
            entry->requestId =
                cache->RequestMapPieceByName(kZoneTileX, kZoneTileY, m_zoneName, m_root ? m_root->GetRootPath() : "");
        } else {
            entry->requestId = ++m_partCounter;
            MapSettings settings;
            if (PieceSettingsIn(g_pWorldMapInfo->mapFolder, LastPart(m_zoneName), kZoneTileX, kZoneTileY, settings)) {
                g_pWorldMapInfo->FillWaterSettings(settings);
                terrain->LoadPiece(settings);
            }
        }
        LoadTileEntities(kZoneTileX, kZoneTileY, LastPart(m_zoneName) + "Sound.eti");
        // The keep time is put into the future, so the idle time AgeTileCache computes starts out
        // below zero. A piece still with the loader isn't found here and gets no such extension.
        if (std::shared_ptr<NuvorMapPiece> piece = terrain->FindPiece(kZoneTileX, kZoneTileY))
            piece->SetKeepUntil(NuvorPerformanceTime() + kKeepSeconds);
    }
    UpdateCells(x, y, z, flag);
}

void ClientWorldClass::EnterInstanceZone(const std::string& zoneName) {
    // The zone name comes from the server's tables: it must stay inside the instance-zone folder.
    if (zoneName.empty() || !plat::IsContainedRelativePath(zoneName)) {
        // A refused name changes nothing: the mode and any zone loaded before stay as they were.
        NuvorTrace("instance zone refused: %s\n", zoneName.c_str());
        return;
    }
    // The name and mode must be set before the update, which picks its branch from them. A zone
    // already loaded has to be left first, because its entry still counts as loaded and the new
    // name would then load nothing.
    m_zoneName = zoneName;
    m_instanceMode = true;
    BeginBlocking(0);
    // A fixed position stands in for the player's. It has to lie within reach of the zone tile, or
    // the update would request no ground.
    UpdateAroundPosition(1572864.0f, 0.0f, 1310720.0f, 0);
    EndBlocking();
}

// The mode is cleared before the unload, so the next position update goes back to the open world.
void ClientWorldClass::LeaveInstanceZone() {
    m_zoneName.clear();
    m_instanceMode = false;
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (terrain && terrain->FindEntry(kZoneTileX, kZoneTileY)) UnloadTile(kZoneTileX, kZoneTileY);
}

// The character and statue tables are filled before the first tiles are loaded. The update then
// runs in blocking mode, so the near ground is requested synchronously at radius 1.
void ClientWorldClass::EnterAt(float x, float y, float z, int blockingOption) {
    const std::string rootPath = m_root ? m_root->GetRootPath() : "";
    if (CNpcInfoManager* npcs = CNpcInfoManager::GetInstance()) npcs->LoadAll(true, rootPath, GetServiceIndex());
    if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance()) statues->Load(true, rootPath);
    BeginBlocking(blockingOption);
    UpdateAroundPosition(x, y, z, 0);
    EndBlocking();
    if (NuvorTerrainManager* terrain = GetTerrainManager()) DeveloperTrace(DescribeTerrain(*terrain).c_str());
}

// Lets go of the tile's entities but keeps the records of an ordinary tile. Its slot stays marked
// as loaded, so a later visit builds the entities again from memory.
void ClientWorldClass::ClearTile(int32_t x, int32_t y) {
    TileSlot* slot = GetSlot(x, y);
    if (slot && slot->loaded) {
        for (PlacementCell& cell : slot->cells) ClearCell(cell);
        // The instance tile is emptied, so the next zone reads its own placement files.
        if (x == kZoneTileX && y == kZoneTileY) {
            for (PlacementCell& cell : slot->cells) {
                // Must follow ClearCell, since the records hold the pointers through which the
                // entities are released.
                cell.records.clear();
                cell.materialised = false;
            }
            // Without this reset LoadTileEntities would return early and the next zone would stay
            // without placements.
            slot->loaded = false;
        }
    }
    Evict();
}

// Takes a tile down in reverse: entities first, then the loader's request, then the terrain piece.
void ClientWorldClass::UnloadTile(int32_t x, int32_t y) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return;
    ClearTile(x, y);
    if (PieceEntry* entry = terrain->FindEntry(x, y)) {
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->ReleaseMapPiece(entry->requestId);
        // Cleared after the number has been handed to the cache. Zero makes UpdateCells pass over
        // the tile and lets LoadTile fetch it again.
        entry->requestId = 0;
    }
    terrain->RemovePiece(NuvorTerrainManager::KeyOf(x, y));
}

void ClientWorldClass::UncacheTile(int32_t x, int32_t y) {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (terrain && terrain->FindEntry(x, y)) UnloadTile(x, y);
}

// Drops tiles idle for longer than kIdleSeconds, then at most one more if too many remain. A large
// surplus therefore shrinks by one tile per call.
void ClientWorldClass::AgeTileCache() {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return;
    const double now = NuvorPerformanceTime();
    struct Held {
        int32_t x, y;
        double idle;
    };
    // The candidates are collected first, because unloading removes pieces from the table that the
    // loop is walking.
    std::vector<Held> held;
    // Key order (x + 64 y), as the piece map walks; the idle time is read without touching the piece.
    for (int32_t y = 0; y < kGrid; ++y)
        for (int32_t x = 0; x < kGrid; ++x) {
            // The loader may be handing a piece over meanwhile: it is read under the table's lock.
            if (const std::shared_ptr<NuvorMapPiece> piece = terrain->PeekPiece(x, y))
                held.push_back({x, y, now - piece->GetKeepUntil()});
        }
    std::vector<Held> kept;
    for (const Held& h : held) {
        if (h.idle > kIdleSeconds) {
            NuvorTrace("uncache world timeout %d %d\n", h.x, h.y);
            UnloadTile(h.x, h.y);
        } else {
            kept.push_back(h);
        }
    }
    // Below the limit the call ends here, which also covers an empty list, so front() has an
    // element to return.
    if (kept.size() < kLruPieces) return;
    const Held* oldest = &kept.front();
    // The strict comparison keeps the first tile in key order when two have been idle equally
    // long.
    for (const Held& h : kept)
        if (h.idle > oldest->idle) oldest = &h;
    UnloadTile(oldest->x, oldest->y);
}

void ClientWorldClass::AgeTileCacheIfNotSingle() {
    if (!m_singleTileMode) AgeTileCache();
}

// Peeks at the piece, so asking doesn't count as use and can't keep a tile from ageing out. A
// piece that is held but not yet loaded is reported as not ready.
bool ClientWorldClass::IsTerrainReadyAt(const Vector3& position) const {
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return false;
    int32_t px, pz;
    terrain->GetPieceIndex(position.x, position.z, px, pz);
    const std::shared_ptr<NuvorMapPiece> piece = terrain->PeekPiece(px, pz);
    return piece && piece->IsLoaded();
}

// Advances weather, lights and waves before the reflection and shadow passes, which therefore draw
// this frame's state. With drawing off everything but the frame counter is skipped.
void ClientWorldClass::ProcessFrame(double dt) {
    g_WorldFrameCounter = (g_WorldFrameCounter + 1) % 10;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (device && device->noDraw) return;
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) {
        // Adds a fixed step of 0.5 per frame, whatever dt is, so in this mode the speed follows
        // the frame rate.
        if (GetCVarValue("LOCALMODE") != 0.0) environment->Tick(0.5f);
        environment->UpdateWeather(float(dt));
    }
    if (NuvorEnvironment* environment = m_root ? m_root->GetEnvironment() : nullptr) environment->UpdateLights();
    if (NuvorTerrainManager* terrain = GetTerrainManager()) terrain->AdvanceWaves(float(dt));
    const double start = NuvorPerformanceTime();
    if (m_terrain && m_terrain->GetTerrainEntity()) {
        // No projected shadows are drawn into the water's picture.
        NuvorClientShadowClass* shadow =
            m_root ? dynamic_cast<NuvorClientShadowClass*>(m_root->GetShadowObject()) : nullptr;
        // The flag is saved and put back afterwards, so shadows that were already off don't get
        // switched on. A missing shadow object, or one of another type, gives null and is passed
        // over.
        const bool shadowActive = shadow && shadow->active;
        if (shadow) shadow->active = false;
        m_terrain->UpdateSky();
        if (shadow) shadow->active = shadowActive;
    }
    FramePassClock::Switch(FramePassClock::kSunShadow);
    RenderShadowPass();
    FramePassClock::Switch(FramePassClock::kStep);
    NuvorTrace("process ter4 %f\n", NuvorPerformanceTime() - start);
}

// ---------------------------------------------------------------- placement files

void ClientWorldClass::LoadTileEntities(int32_t tileX, int32_t tileY, const std::string& soundFileName) {
    // Reading a slot twice would append its records again, so a loaded slot is refused. strings[3]
    // is the placement file name from the header read just before.
    TileSlot* slot = GetSlot(tileX, tileY);
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!slot || !terrain || !g_pWorldMapInfo || g_pWorldMapInfo->strings[3].empty() || slot->loaded) return;
    float ox, oz;
    terrain->GetPieceOrigin(tileX, tileY, ox, oz);
    // Half a tile: with 512-unit cells 16384, against a tile width of 32768. UpdateCellsOfTile
    // divides by the same span, and the two must agree or placements would be looked for in the
    // wrong cell.
    const int32_t cellSpan = Trunc(CellSize() * 32.0f);
    // Returns with the slot still unmarked, so its placements can be read on a later load of the
    // tile.
    if (GetCVarValue("NOT_LOAD_WORLD_ETI") != 0.0) return;
    double start = NuvorPerformanceTime();
    LoadEntityFile(*slot, g_pWorldMapInfo->mapFolder + g_pWorldMapInfo->strings[3], ox, 0.0f, oz, cellSpan);
    NuvorTrace("loadingpreentity %f  \n", NuvorPerformanceTime() - start);
    start = NuvorPerformanceTime();
    // Adds to the same slot as the file above. The loaded test was made before both reads, so the
    // first file doesn't shut out the second, and a tile without sounds is simply left without
    // them.
    LoadEntityFile(*slot, g_pWorldMapInfo->mapFolder + soundFileName, ox, 0.0f, oz, cellSpan);
    NuvorTrace("loadingpresound %f  \n", NuvorPerformanceTime() - start);
}

bool ClientWorldClass::LoadEntityFile(TileSlot& slot, const std::string& path, float originX, float originY,
                                      float originZ, int32_t cellSpan) {
    if (!FileExists(path)) return false;
    EngineMemoryFile file;
    if (!file.Open(path.c_str())) return false;
    const bool read = file.m_BufSize > 0 && ReadPlacements(file, slot, originX, originY, originZ, cellSpan);
    file.Close();
    return read;
}

// Files the records of one placement file into the slot's cells until no further record can be
// read. Returning true means the file was walked through, not that any record was kept.
bool ClientWorldClass::ReadPlacements(EngineMemoryFile& file, TileSlot& slot, float originX, float originY,
                                      float originZ, int32_t cellSpan) {
    if (file.m_BufSize <= 0 || cellSpan <= 0) return false;
    const float version = ReadPlacementHeader(file);
    const float cellSize = CellSize();
    PlacementFileRecord placed;
    while (ReadPlacementRecord(file, version, placed)) {
        const float* p = placed.position;
        const float* a = placed.angles;
        const float* s = placed.scale;
        const int32_t typeWord = int32_t(placed.typeWord), number = placed.number;
        // File positions are relative to the tile's corner: with a span of 16384, x = 20000 falls
        // in cell 1. Slightly negative values are cut to cell 0 and kept, while unusable ones
        // become INT32_MIN and fail the range test below.
        const int32_t cellX = Trunc(p[0] / float(cellSpan)), cellZ = Trunc(p[2] / float(cellSpan));
        // The kind is the upper half of the type word: 0x60001 is kind 6.
        const uint32_t kind = uint32_t(typeWord) >> 16;
        if (kind == 5 || kind == 50 || kind == 51) continue;
        if (kind == 29 && GetCVarValue("SHOW_POTAL") == 0.0) continue;
        if (cellX < 0 || cellX > 15 || cellZ < 0 || cellZ > 15) continue;
        // Ids pack the tile above the record number: larger numbers would collide with another tile's.
        if (uint32_t(number) > kMaxRecordNumber) {
            // A negative number turns into a huge unsigned one in the test above, so it is dropped
            // here too.
            NuvorTrace("placement record number %u dropped\n", uint32_t(number));
            continue;
        }
        // Records are held by pointer, so their addresses stay valid when a cell's list grows; the
        // creation lists rely on that.
        auto record = std::make_unique<PlacementRecord>();
        record->position = Vector3(p[0] + originX, p[1] + originY, p[2] + originZ);
        record->angles = Vector3(a[0], a[1], a[2]);
        record->scale = Vector3(s[0], s[1], s[2]);
        int32_t tileX = 0, tileZ = 0;
        if (cellSize > 0.0f) {
            // The tile is taken from the world position and not from the slot, so a placement that
            // hangs over the edge gets the neighbour's tile number in its key.
            tileX = Trunc(double(Trunc(record->position.x / cellSize)) / NuvorTerrainManager::kCellsPerPiece);
            tileZ = Trunc(double(Trunc(record->position.z / cellSize)) / NuvorTerrainManager::kCellsPerPiece);
        }
        // Record 7 on tile (3, 5) gets the number (5 * 64 + 3) * 65536 + 7 = 21168135.
        record->key = EntityKey(uint32_t(typeWord), uint32_t(number) + uint32_t(tileZ * 64 + tileX) * 65536u);
        slot.cells[cellX * TileSlot::kCells + cellZ].records.push_back(std::move(record));
    }
    slot.loaded = true;
    return true;
}

void ClientWorldClass::UpdateCells(float x, float y, float z, int flag) {
    (void)flag;
    NuvorTerrainManager* terrain = GetTerrainManager();
    if (!terrain) return;
    // Kept in world coordinates for sorting by distance, while the cell test below works with
    // tile-local ones.
    m_cellCentre = Vector3(x, y, z);
    const int32_t tileSpan = Trunc(CellSize() * 64.0f);
    const int radius = GetLoadRadius();
    // Walks all slots and not just those in range, so cells the player has left behind can be let
    // go.
    for (int32_t tx = 0; tx < kSlotTiles; ++tx)
        for (int32_t tz = 0; tz < kSlotTiles; ++tz) {
            PieceEntry* entry = terrain->FindEntry(tx, tz);
            if (!entry || entry->requestId == 0) continue;
            float ox, oz;
            terrain->GetPieceOrigin(tx, tz, ox, oz);
            UpdateCellsOfTile(*GetSlot(tx, tz), x - ox, y, z - oz, tileSpan, radius);
        }
}

// Collects the records without creating anything, so the caller can sort those of several cells
// together. Records that already have an entity are passed over, which prevents duplicates.
void ClientWorldClass::MaterialiseCell(PlacementCell& cell, std::vector<PlacementRecord*>& created, float now) {
    for (auto& record : cell.records)
        if (!record->entity) created.push_back(record.get());
    cell.materialised = true;
    cell.materialisedAt = now;
}

// Works in three steps: mark the near cells and gather their records, create the entities in a
// chosen order, then clear far cells once their delay has run out.
void ClientWorldClass::UpdateCellsOfTile(TileSlot& slot, float localX, float y, float localZ, int32_t tileSpan,
                                         int radius) {
    (void)y;
    (void)radius;
    const int32_t half = tileSpan / 2;
    if (half <= 0) return;
    const int32_t px = Trunc(localX / float(half)), pz = Trunc(localZ / float(half));
    // An unusable position would make every cell look far away and start releasing entities, so
    // nothing is changed.
    if (px == INT32_MIN || pz == INT32_MIN) return;
    const float now = float(FrameClockNow());
    auto distance = [&](int cx, int cz) {
        const double dx = double(cx) - px, dz = double(cz) - pz;
        // The distance is cut to a whole number: an offset of (1, 1) is 1.41 and counts as 1, (2,
        // 2) is 2.83 and counts as 2. A cell thus stays within a radius until its true distance
        // reaches the next whole number.
        return int64_t(std::sqrt(dx * dx + dz * dz));
    };
    std::vector<PlacementRecord*> created;
    for (int cx = 0; cx < TileSlot::kCells; ++cx)
        for (int cz = 0; cz < TileSlot::kCells; ++cz) {
            PlacementCell& cell = slot.cells[cx * TileSlot::kCells + cz];
            if (!cell.materialised && distance(cx, cz) <= kMaterialiseRadius) MaterialiseCell(cell, created, now);
        }
    if (!created.empty()) {
        std::vector<PlacementRecord*> buildings, others;
        // Kind 6 is split off so that its entities are created before all the others, whatever
        // their distance.
        for (PlacementRecord* r : created) (r->key.Kind() == 6 ? buildings : others).push_back(r);
        const Vector3 c = m_cellCentre;
        auto near = [&c](const PlacementRecord* r) {
            // The sum of the x and z offsets is enough for ordering and needs no square root;
            // height plays no part.
            return std::fabs(c.x - r->position.x) + std::fabs(c.z - r->position.z);
        };
        // Nearest first, with records at equal distance staying in the order they were gathered.
        std::stable_sort(others.begin(), others.end(),
                         [&](const PlacementRecord* a, const PlacementRecord* b) { return near(a) < near(b); });
        const float reach = EntityTemplateDb::DefaultBoundingRadius(6);
        std::stable_sort(buildings.begin(), buildings.end(), [&](const PlacementRecord* a, const PlacementRecord* b) {
            return near(a) - reach < near(b) - reach;
        });
        CreatePlaced(buildings);
        CreatePlaced(others);
        m_placementCount += int32_t(created.size());
    }
    // In single-tile mode no cell is released by distance, so what has been created stays until
    // the tile is cleared.
    if (m_singleTileMode) return;
    for (int cx = 0; cx < TileSlot::kCells; ++cx)
        for (int cz = 0; cz < TileSlot::kCells; ++cz) {
            PlacementCell& cell = slot.cells[cx * TileSlot::kCells + cz];
            // The delay counts from the creation of the cell, not from the moment it was left. It
            // keeps a cell made just now from being dropped at once when the player moves along
            // its border.
            if (cell.materialised && distance(cx, cz) > kMaterialiseRadius && now - cell.materialisedAt >= kReleaseDelay)
                ClearCell(cell);
        }
}

void ClientWorldClass::CreatePlaced(std::vector<PlacementRecord*>& records) {
    CEntityFactory* factory = CEntityFactory::GetInstance();
    if (!factory) return;
    // Without a scene graph there is no setting to ask, so detail objects are created.
    const bool detail = !g_pSceneGraph || g_pSceneGraph->detailObjects;
    for (PlacementRecord* record : records) {
        const int kind = record->key.Kind();
        // The record keeps a null entity while its cell counts as materialised. Turning detail on
        // later therefore brings these objects back only after the cell has been cleared and made
        // again.
        if ((kind == 9 || kind == 20) && !detail) continue;
        // A copy is passed on because its scale may differ from the record's, which must keep the
        // values read from the file.
        PlacementRecord placement;
        placement.key = record->key;
        placement.position = record->position;
        placement.angles = record->angles;
        // Kind 30 alone uses the scale from the file; the others are created at scale 1.
        placement.scale = kind == 30 ? record->scale : Vector3(1.0f, 1.0f, 1.0f);
        placement.lightRadius = 0.0f;
        placement.lightColour[0] = placement.lightColour[1] = placement.lightColour[2] = 255.0f;
        record->entity = factory->CreateFromPlacement(placement);
    }
}

void ClientWorldClass::ClearCell(PlacementCell& cell) {
    // Until a placement has been counted there is nothing to release and the cell is left alone.
    // Once set, the flag stays on here, so later clears still run when the count is back at zero.
    if (m_placementCount != 0) m_releasing = true;
    if (!m_releasing) return;
    CEntityFactory* factory = CEntityFactory::GetInstance();
    for (auto& record : cell.records) {
        if (!record->entity) continue;
        // Kind 13 needs this call while the entity is still whole, before it leaves the scene
        // graph and goes to the factory.
        if (record->key.Kind() == 13) record->entity->OnHidden();
        if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(record->entity);
        if (factory) factory->ReleaseEntity(record->entity);
        --m_placementCount;
        // The null pointer is what lets MaterialiseCell pick this record again on the next
        // approach.
        record->entity = nullptr;
    }
    // Opens the cell for creation again; the records themselves stay in memory.
    cell.materialised = false;
}
