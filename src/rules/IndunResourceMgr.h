#pragma once
// The map of a dungeon stage and the player's moves between it and the world. A dungeon map always
// lies on world tile (6, 5): the world keeps it as its instance map and the region grid takes the
// dungeon's region files as that tile's data. While a map is loaded the camera is in its dungeon
// mode with the longer zoom limit.
#include <string>

class CIndunResourceMgr {
public:
    static constexpr int kTileX = 6, kTileY = 5;
    static constexpr float kDungeonZoom = 15.0f, kWorldZoom = 3.0f;

    CIndunResourceMgr();
    virtual ~CIndunResourceMgr();
    CIndunResourceMgr(const CIndunResourceMgr&) = delete;
    CIndunResourceMgr& operator=(const CIndunResourceMgr&) = delete;

    // Unloads the current dungeon map, then loads mapId's and places the player at the point; an
    // unknown id fails with the old map already gone and the player not moved.
    int LoadStageMap(int mapId, float x, float y, float z);
    void LoadIndunMap(const std::string& name);
    // The point put on the ground, the player moved there without reporting the jump.
    void PlacePlayer(float x, float y, float z);
    // Back to the world, entered at the answered point.
    void ReturnToWorld(float x, float y, float z);

    // The region files' base: the name after its last backslash, the whole name without one.
    static std::string BaseName(const std::string& mapName);

    int GetMapId() const { return mapId; }
    void SetMapId(int id) { mapId = id; }
    const std::string& GetMapName() const { return mapName; }
    const float* GetPlacePoint() const { return placePoint; }
    const float* GetWorldPoint() const { return worldPoint; }

    // Unloads the current dungeon map (the world tile's instance map and its region data).
    static void UnloadMap();

private:
    static void SetCameraDungeonMode(bool on);

    int mapId = -1;
    std::string mapName;
    float placePoint[3] = {0, 0, 0};
    float worldPoint[3] = {0, 0, 0};
};
