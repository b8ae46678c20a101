#pragma once
// The tiled navigation mesh on the installed Detour library, with the tiles of the navigation
// files ("NAVT" version 2, see NavTile.h) converted as they are added. Each tile keeps its
// "NAVT" bytes, so a mesh is written back in the format it was read in.
#include "platform/navigation/NavTile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace plat::nav {

using PolyRef = uint32_t;

class TiledNavMesh {
public:
    TiledNavMesh();
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    // Square tiles of tileWidth from origin; kMaxTiles tiles of at most kMaxPolysPerTile polygons.
    // Tiles join where their edges lie within the walkable climb of each other.
    bool Init(const float origin[3], float tileWidth, int maxPolysPerTile, const TileBuildParams& params);
    bool IsReady() const { return m_mesh != nullptr; }

    // Adds a "NAVT" tile at grid cell (x, z); refused (mesh unchanged) when the bytes are not a
    // sound "NAVT" 2 tile, the cell is taken or no slot is free.
    bool AddTile(int x, int z, std::vector<uint8_t> navt, std::string& error);
    // Removes the tile at (x, z); false when there is none.
    bool RemoveTile(int x, int z);
    bool HasTile(int x, int z) const;
    int MaxTiles() const;
    // The tile in slot i (slot order), or null for an empty slot.
    const std::vector<uint8_t>* SlotTile(int slot, int& x, int& z) const;

    bool FindNearestPoly(const float center[3], const float extents[3], PolyRef& ref, float nearest[3]) const;
    // Polygons from start to end; incomplete when the end was not reached or the buffer filled.
    bool FindPath(PolyRef startRef, PolyRef endRef, const float start[3], const float end[3], PolyRef* path,
                  int maxPath, int& count, bool& incomplete) const;
    // String-pulled points (3 floats each) along a polygon path.
    bool FindStraightPath(const float start[3], const float end[3], const PolyRef* path, int pathCount, float* points,
                          int maxPoints, int& count, bool& incomplete) const;
    // The detail triangles of tile (x, z), 9 floats each; false when there is no such tile.
    bool CollectTileTriangles(int x, int z, std::vector<float>& triangles) const;

private:
    bool QueryBoxIsSearchable(const float center[3], const float extents[3]) const;

    static constexpr double kMaxQueryTileCells = 4096;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    std::unique_ptr<dtQueryFilter> m_filter;
    TileBuildParams m_params;
    float m_origin[3] = {0, 0, 0};
    float m_tileWidth = 1;
    std::map<std::pair<int, int>, std::vector<uint8_t>> m_navt;
};

}  // namespace plat::nav
