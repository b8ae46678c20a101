/*
 * Swaps the world for a dungeon map and back, moving the player and the camera along. LoadStageMap
 * unloads the old map, looks up the directory name, loads the zone and its region files and then
 * places the player. ReturnToWorld does the reverse and ends with the camera in its world mode.
 * Both go through PlacePlayer, whose placePoint is later sent to the server as the leave position.
 */
#include "rules/IndunResourceMgr.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "rules/IndunSystem.h"
#include "tables/IndunTables.h"
#include "tables/RegionMgr.h"

CIndunResourceMgr::CIndunResourceMgr() {
    if (g_pPlayerEntity) {
        // Keeps where the player stood when the dungeon object was made; without a player the
        // point stays at zero.
        worldPoint[0] = g_pPlayerEntity->position.x;
        worldPoint[1] = g_pPlayerEntity->position.y;
        worldPoint[2] = g_pPlayerEntity->position.z;
    }
}

CIndunResourceMgr::~CIndunResourceMgr() {
    UnloadMap();
    SetCameraDungeonMode(false);
}

std::string CIndunResourceMgr::BaseName(const std::string& mapName) {
    const size_t slash = mapName.rfind('\\');
    // A name such as "maps\cave" gives "cave"; one without a backslash is returned whole.
    return slash == std::string::npos ? mapName : mapName.substr(slash + 1);
}

void CIndunResourceMgr::UnloadMap() {
    if (g_pClientWorld) g_pClientWorld->LeaveInstanceZone();
}

void CIndunResourceMgr::SetCameraDungeonMode(bool on) {
    if (HCamera* camera = HCamera::GetInstance()) camera->SetDungeonMode(on, on ? kDungeonZoom : kWorldZoom);
}

int CIndunResourceMgr::LoadStageMap(int id, float x, float y, float z) {
    UnloadMap();
    // Set before the lookup, so GetMapId gives the new id even when the map is unknown.
    mapId = id;
    CIndunMapMgr* maps = CIndunMapMgr::GetInstance();
    const IndunMapEntry* map = maps ? maps->Find(id) : nullptr;
    if (!map) return kIndunFail;
    size_t length = 0;
    while (length < sizeof map->DirectoryName && map->DirectoryName[length]) ++length;
    // The name may fill its whole array with no ending zero, so the length is counted within the
    // array's size.
    mapName.assign(map->DirectoryName, length);
    LoadIndunMap(mapName);
    PlacePlayer(x, y, z);
    return kIndunOk;
}

void CIndunResourceMgr::LoadIndunMap(const std::string& name) {
    // The world takes the full name, while the region files use only its base: "maps\cave"
    // registers "cave.rdf" and "cave_s.nrd".
    if (g_pClientWorld) g_pClientWorld->EnterInstanceZone(name);
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) {
        const std::string base = BaseName(name);
        regions->RegisterNamedBlockFile(base + ".rdf", kTileX, kTileY, 0);
        regions->RegisterNamedBlockFile(base + "_s.nrd", kTileX, kTileY, 1);
    }
    SetCameraDungeonMode(true);
}

void CIndunResourceMgr::PlacePlayer(float x, float y, float z) {
    // The raw point is kept first, so GetPlacePoint is right even without a player; the grounded
    // point replaces it below.
    placePoint[0] = x;
    placePoint[1] = y;
    placePoint[2] = z;
    if (!g_pPlayerEntity) return;
    Vector3 point(x, y, z);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(g_pPlayerEntity->key, point, nullptr, 100);
    placePoint[0] = point.x;
    placePoint[1] = point.y;
    placePoint[2] = point.z;
    // The move target becomes the new point too, so an older target does not pull the player away.
    g_pPlayerEntity->SetMoveTarget(point.x, point.y, point.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(g_pPlayerEntity, point.x, point.y, point.z);
    else g_pPlayerEntity->position = point;
    if (HCamera* camera = HCamera::GetInstance()) camera->Update(0.05f);
    // The jump is the server's own: it is not reported back as a move.
    g_pPlayerEntity->serverPosition = g_pPlayerEntity->position;
    // Nor does the player head back toward what it had selected on the map it left (the dungeon's
    // keeper, say).
    g_pPlayerEntity->EndApproachAfterTeleport();
}

void CIndunResourceMgr::ReturnToWorld(float x, float y, float z) {
    UnloadMap();
    // The world around the answered point is loaded before the player arrives there.
    if (g_pClientWorld) g_pClientWorld->EnterAt(x, y, z, 0);
    PlacePlayer(x, y, z);
    SetCameraDungeonMode(false);
}
