#pragma once
// The walkable surface of one map piece: its triangle soup (local navigation units), the build
// settings, a chunky index over the soup and the tiled navigation mesh. The map piece makes one
// when it loads its ".navi" file and deletes it with the piece; path following asks it for the
// nearest polygon and for paths. Tile building, removal and ray casts serve the making of files.
#include "PathFind/ChunkyTriMesh.h"
#include "platform/navigation/TiledNavMesh.h"

#include <Recast.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KavelRecast {

// Recast's build log and timers for one manager.
class KavelNaviBuildContext;

class KavelNaviMeshMgr {
public:
    static constexpr int kTrisPerChunk = 256;
    static constexpr int kMaxPathPolys = 512;
    static constexpr int kMaxShortPath = 256;

    // The build time record: microseconds per stage of the last tile build.
    enum BuildTimer {
        kRasterize, kBuildCompact, kBuildContours, kTrace, kSimplify, kFilterBorder, kFilterWalkable,
        kFilterReachable, kBuildPolymesh, kBuildDistanceField, kDistance, kBlur, kBuildRegions, kWatershed,
        kExpand, kFindCatchmentBasins, kFilter, kBuildPolymeshDetail, kMergePolymeshes, kMergePolymeshDetails,
        kBuildTimerCount
    };

    struct TileRect {
        int minX, minZ, maxX, maxZ;
    };

    KavelNaviMeshMgr();
    virtual ~KavelNaviMeshMgr();
    KavelNaviMeshMgr(const KavelNaviMeshMgr&) = delete;
    KavelNaviMeshMgr& operator=(const KavelNaviMeshMgr&) = delete;

    void ResetDefaults();
    // The settings a navigation file stores: the tile size, then cell size, cell height, agent
    // height, agent radius, agent max climb and agent max slope.
    void SetFileSettings(int32_t tileSize, const float settings[6]);
    void ReleaseMesh();
    void ReleaseBuildData();

    // Geometry only (no mesh). Indices must name existing vertices; the tile size must be set.
    bool SetInputGeometry(const float* verts, int32_t nverts, const int32_t* tris, const float* normals, int32_t ntris,
                          float* bmin, float* bmax);
    // Geometry and an empty tiled mesh of kMaxTiles tiles over its bounds.
    bool CreateTiledMesh(const float* verts, int32_t nverts, const int32_t* tris, const float* normals, int32_t ntris,
                         int32_t word1, int32_t word2, float* bmin, float* bmax);
    int GetMaxTiles() const;
    // Adds a "NAVT" 2 tile (the mesh keeps the bytes); refused when (x, y) is taken, no slot is
    // free or the bytes are not a sound tile. A refused tile is reported with its place and reason.
    bool AddTile(int x, int y, std::vector<uint8_t> data);

    bool GetTilePos(const float* pos, float* tileMin, float* tileMax, int& tx, int& tz) const;
    bool GetTileBoundsAt(const float* pos, float* tileMin, float* tileMax) const;
    bool GetTileBounds(int tx, int tz, float* tileMin, float* tileMax) const;

    bool HasPolyNear(const float* center, const float* extents) const;
    // The polygons and string-pulled points (shared buffers, overwritten by the next call);
    // incomplete when the end was not reached or a buffer filled.
    bool FindPath(const float* start, const float* end, const plat::nav::PolyRef*& polys, int& npolys,
                  const float*& points, int& npoints, const float* startExtents, const float* endExtents,
                  bool* incomplete = nullptr) const;
    bool FindShortPath(const float* start, const float* end, const float* extents, const plat::nav::PolyRef*& polys,
                       int& npolys, const float*& points, int& npoints) const;

    bool BuildTile(const float* pos, float addMinY, float addMaxY);
    bool RemoveTile(const float* pos);
    // Builds every tile of the grid (for making files); the number of tiles added.
    int BuildAllTiles();
    // A new "NAVT" 2 tile for the box, or empty (see the build log).
    std::vector<uint8_t> buildNavigation(const float* tileMin, const float* tileMax);

    bool RaycastTiles(const float* start, const float* end, float& t, const TileRect& rect) const;
    bool RaycastInput(const float* start, const float* end, float& t) const;
    static bool IntersectSegmentTriangle(const float* p, const float* q, const float* a, const float* b,
                                         const float* c, float& t);

    // Recast's log: off until enabled; lines are kept until cleared.
    void EnableBuildLog(bool on);
    const std::vector<std::string>& GetBuildLog() const;
    void ClearBuildLog();

    // Geometry and state.
    plat::nav::TiledNavMesh* GetNavMesh() const { return m_navMesh.get(); }
    const float* GetVerts() const { return m_verts.get(); }
    const int32_t* GetTris() const { return m_tris.get(); }
    const float* GetNormals() const { return m_normals.get(); }
    int32_t GetVertCount() const { return m_nverts; }
    int32_t GetTriCount() const { return m_ntris; }
    const ChunkyTriMesh* GetChunkyMesh() const { return m_chunkyMesh.get(); }
    const float* GetMeshBoundsMin() const { return m_meshBMin; }
    const float* GetMeshBoundsMax() const { return m_meshBMax; }
    int GetTilesX() const { return m_tilesX; }
    int GetTilesZ() const { return m_tilesZ; }
    int32_t GetFileWord1() const { return m_fileWord1; }
    int32_t GetFileWord2() const { return m_fileWord2; }
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    float GetTotalBuildTime() const { return m_totalBuildTime; }
    float GetTileMemory() const { return m_tileMemory; }
    int32_t GetTileTriCount() const { return m_tileTriCount; }
    int32_t GetBuildTime(BuildTimer timer) const { return m_buildTimes[timer]; }
    const rcPolyMesh* GetPolyMesh() const { return m_pmesh; }
    // The configuration of the last tile build.
    const rcConfig& GetBuildConfig() const { return m_cfg; }

    // Settings (the file stores the tile size and the first six).
    int32_t m_tileSize = 0;
    float m_cellSize, m_cellHeight, m_agentHeight, m_agentRadius, m_agentMaxClimb, m_agentMaxSlope;
    float m_regionMinSize, m_regionMergeSize, m_edgeMaxLen, m_edgeMaxError, m_vertsPerPoly;
    float m_detailSampleDist, m_detailSampleMaxError;

private:
    bool CopyGeometry(const float* verts, int32_t nverts, const int32_t* tris, const float* normals, int32_t ntris,
                      float* bmin, float* bmax);
    void ComputeTileGrid();
    void LogLine(int category, const char* format, ...) const;
    bool FindPathInto(const float* start, const float* end, const float* startExtents, const float* endExtents,
                      plat::nav::PolyRef* polyBuffer, int maxPolys, float* pointBuffer, int maxPoints, int& npolys,
                      int& npoints, bool& incomplete) const;

    int32_t m_buildTimes[kBuildTimerCount] = {};
    std::unique_ptr<plat::nav::TiledNavMesh> m_navMesh;
    float m_totalBuildTime = 0;
    std::unique_ptr<float[]> m_verts;
    int32_t m_nverts = 0;
    rcConfig m_cfg{};
    std::unique_ptr<int32_t[]> m_tris;
    std::unique_ptr<float[]> m_normals;
    int32_t m_ntris = 0;
    std::unique_ptr<ChunkyTriMesh> m_chunkyMesh;
    int32_t m_tileTriCount = 0;
    float m_meshBMin[3] = {}, m_meshBMax[3] = {};
    int m_tilesX = 0, m_tilesZ = 0;
    float m_tileBMin[3] = {}, m_tileBMax[3] = {};
    int32_t m_fileWord1 = 0, m_fileWord2 = 0;
    bool m_loaded = false;
    rcHeightfield* m_solid = nullptr;
    unsigned char* m_triFlags = nullptr;
    rcCompactHeightfield* m_chf = nullptr;
    rcContourSet* m_cset = nullptr;
    rcPolyMesh* m_pmesh = nullptr;
    rcPolyMeshDetail* m_dmesh = nullptr;
    float m_tileMemory = 0;
    std::unique_ptr<KavelNaviBuildContext> m_ctx;
    mutable std::recursive_mutex m_buildLock;
};

}  // namespace KavelRecast
