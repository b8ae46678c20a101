/*
 * Holds a level's input triangles and the tiled navigation mesh made from them, builds tiles with
 * Recast, and answers path and ray queries. Settings come first, then CreateTiledMesh copies the
 * geometry, sorts it into a chunk tree and opens an empty mesh, which AddTile fills with ready
 * data or BuildTile with newly built data. A build runs triangles through heightfield, regions,
 * contours and polygon meshes to a byte block, keeping its intermediate results in members under
 * the build lock. Path queries write into shared static buffers, so a result lasts only until the
 * next query of the same kind.
 */
#include "PathFind/KavelNaviMeshMgr.h"

#include "EngineLib/Src/render/NuvorException.h"

#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace KavelRecast {

// Recast's context: the log lines (when enabled) and accumulated stage timers in microseconds.
class KavelNaviBuildContext : public rcContext {
public:
    // The base constructor turns on both logging and timers; only the log is switched off again,
    // so stage times are still measured while no lines are kept.
    KavelNaviBuildContext() : rcContext(true) { enableLog(false); }
    std::vector<std::string> lines;

protected:
    void doResetLog() override { lines.clear(); }
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        lines.emplace_back(msg, size_t(len));
    }
    void doResetTimers() override {
        for (auto& t : m_acc) t = 0;
    }
    void doStartTimer(const rcTimerLabel label) override { m_start[label] = Clock::now(); }
    void doStopTimer(const rcTimerLabel label) override {
        // Adds to the total, since one stage can start and stop several times within a build. Each
        // label has its own start time, so different stages may nest.
        m_acc[label] += int(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_start[label]).count());
    }
    int doGetAccumulatedTime(const rcTimerLabel label) const override { return m_acc[label]; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start[RC_MAX_TIMERS];
    int m_acc[RC_MAX_TIMERS] = {};
};

namespace {

// Shared path buffers: queries come from the main thread only.
plat::nav::PolyRef g_pathPolys[KavelNaviMeshMgr::kMaxPathPolys];
float g_pathPoints[KavelNaviMeshMgr::kMaxPathPolys * 3];
// Short paths have buffers of their own, so a short search does not overwrite a FindPath result
// that a caller still holds.
plat::nav::PolyRef g_shortPolys[KavelNaviMeshMgr::kMaxShortPath];
float g_shortPoints[KavelNaviMeshMgr::kMaxShortPath * 3];

// Recast 1.5.1's timer for each stage of the record; -1 where the library has no such stage.
constexpr int kRecastTimer[KavelNaviMeshMgr::kBuildTimerCount] = {
    RC_TIMER_RASTERIZE_TRIANGLES, RC_TIMER_BUILD_COMPACTHEIGHTFIELD, RC_TIMER_BUILD_CONTOURS,
    RC_TIMER_BUILD_CONTOURS_TRACE, RC_TIMER_BUILD_CONTOURS_SIMPLIFY, RC_TIMER_FILTER_BORDER,
    RC_TIMER_FILTER_WALKABLE, -1, RC_TIMER_BUILD_POLYMESH, RC_TIMER_BUILD_DISTANCEFIELD,
    RC_TIMER_BUILD_DISTANCEFIELD_DIST, RC_TIMER_BUILD_DISTANCEFIELD_BLUR, RC_TIMER_BUILD_REGIONS,
    RC_TIMER_BUILD_REGIONS_WATERSHED, RC_TIMER_BUILD_REGIONS_EXPAND, -1, RC_TIMER_BUILD_REGIONS_FILTER,
    RC_TIMER_BUILD_POLYMESHDETAIL, RC_TIMER_MERGE_POLYMESH, RC_TIMER_MERGE_POLYMESHDETAIL};

void Sub(float* out, const float* a, const float* b) {
    out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}
void Cross(float* out, const float* a, const float* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Returns null when the allocation fails. The bytes are copied with memcpy, so T must be trivially
// copyable.
template <class T>
std::unique_ptr<T[]> CopyArray(const T* src, size_t count) {
    std::unique_ptr<T[]> out(new (std::nothrow) T[count]);
    if (out) std::memcpy(out.get(), src, count * sizeof(T));
    return out;
}

}  // namespace

KavelNaviMeshMgr::KavelNaviMeshMgr() : m_ctx(std::make_unique<KavelNaviBuildContext>()) { ResetDefaults(); }

// The two polygon meshes are freed here because ReleaseBuildData leaves them alone: m_pmesh
// outlives a build until the next one replaces it.
KavelNaviMeshMgr::~KavelNaviMeshMgr() {
    ReleaseBuildData();
    ReleaseMesh();
    rcFreePolyMeshDetail(m_dmesh);
    rcFreePolyMesh(m_pmesh);
}

void KavelNaviMeshMgr::ResetDefaults() {
    m_cellSize = 0.64f;
    m_cellHeight = 0.2f;
    m_agentHeight = 1.5f;
    m_agentRadius = 1.2f;
    m_agentMaxClimb = 0.3f;
    m_agentMaxSlope = 45.0f;
    m_regionMinSize = 50;
    m_regionMergeSize = 20;
    m_edgeMaxLen = 12;
    m_edgeMaxError = 1.3f;
    m_vertsPerPoly = 6;
    m_detailSampleDist = 16;
    m_detailSampleMaxError = 1.0f;
}

// Call this before the geometry is set: the tile grid and the mesh's tile width are computed from
// the tile size and cell size at that moment and do not follow later changes. The region, edge and
// detail settings keep their earlier values.
void KavelNaviMeshMgr::SetFileSettings(int32_t tileSize, const float settings[6]) {
    m_tileSize = tileSize;
    m_cellSize = settings[0];
    m_cellHeight = settings[1];
    m_agentHeight = settings[2];
    m_agentRadius = settings[3];
    m_agentMaxClimb = settings[4];
    m_agentMaxSlope = settings[5];
}

void KavelNaviMeshMgr::ReleaseMesh() {
    m_verts.reset();
    m_tris.reset();
    m_normals.reset();
    m_nverts = m_ntris = 0;
    m_chunkyMesh.reset();
    m_navMesh.reset();
}

// Every pointer is cleared after its release, so this may run at the start of a build, on a
// failure and in the destructor without freeing anything twice. Recast objects go back through
// Recast's own free functions, the flags through delete[].
void KavelNaviMeshMgr::ReleaseBuildData() {
    rcFreeHeightField(m_solid);
    m_solid = nullptr;
    delete[] m_triFlags;
    m_triFlags = nullptr;
    rcFreeCompactHeightfield(m_chf);
    m_chf = nullptr;
    rcFreeContourSet(m_cset);
    m_cset = nullptr;
}

// Checks everything before it copies, so later code can index vertices without range checks and
// the bounds are finite. A failed allocation can leave some of the arrays set; both callers answer
// a false result with ReleaseMesh.
bool KavelNaviMeshMgr::CopyGeometry(const float* verts, int32_t nverts, const int32_t* tris, const float* normals,
                                    int32_t ntris, float* bmin, float* bmax) {
    if (!verts || !tris || !normals || nverts <= 0 || ntris <= 0) return false;
    // Counted in 64 bits because three times the triangle count can exceed the int32 range.
    for (int64_t i = 0; i < int64_t(ntris) * 3; ++i)
        if (tris[i] < 0 || tris[i] >= nverts) return false;
    for (int64_t i = 0; i < int64_t(nverts) * 3; ++i)
        if (!std::isfinite(verts[i])) return false;
    m_verts = CopyArray(verts, size_t(nverts) * 3);
    m_tris = CopyArray(tris, size_t(ntris) * 3);
    m_normals = CopyArray(normals, size_t(ntris) * 3);
    if (!m_verts || !m_tris || !m_normals) return false;
    m_nverts = nverts;
    m_ntris = ntris;
    rcCalcBounds(m_verts.get(), nverts, bmin, bmax);
    return true;
}

// Rounds up so that a partly covered last tile still counts: 130 cells at 64 per tile give (130 +
// 63) / 64 = 3 tiles. The callers have already made sure that the tile size is positive.
void KavelNaviMeshMgr::ComputeTileGrid() {
    int gw = 0, gh = 0;
    rcCalcGridSize(m_meshBMin, m_meshBMax, m_cellSize, &gw, &gh);
    m_tilesX = (gw + m_tileSize - 1) / m_tileSize;
    m_tilesZ = (gh + m_tileSize - 1) / m_tileSize;
}

// Loads geometry without opening a navigation mesh: ReleaseMesh drops the old one, so tile and
// path calls return false afterwards, while RaycastInput works. The old geometry is freed before
// the new is copied, so the arguments must not point into this object's own arrays.
bool KavelNaviMeshMgr::SetInputGeometry(const float* verts, int32_t nverts, const int32_t* tris, const float* normals,
                                        int32_t ntris, float* bmin, float* bmax) {
    ReleaseMesh();
    float lo[3], hi[3];
    m_chunkyMesh = std::make_unique<ChunkyTriMesh>();
    // The order of the conditions matters: the chunk tree reads the copies that CopyGeometry makes
    // and relies on its index check. Writing the cell size test as a negated comparison also
    // rejects NaN.
    if (m_tileSize <= 0 || !(m_cellSize > 0) || !CopyGeometry(verts, nverts, tris, normals, ntris, lo, hi) ||
        !CreateChunkyTriMesh(m_verts.get(), m_tris.get(), m_ntris, kTrisPerChunk, *m_chunkyMesh)) {
        ReleaseMesh();
        return false;
    }
    // The bounds stay in locals until every step has succeeded, so a failure changes neither the
    // stored bounds nor the caller's.
    std::memcpy(m_meshBMin, lo, sizeof lo);
    std::memcpy(m_meshBMax, hi, sizeof hi);
    if (bmin) std::memcpy(bmin, lo, sizeof lo);
    if (bmax) std::memcpy(bmax, hi, sizeof hi);
    ComputeTileGrid();
    m_loaded = true;
    return true;
}

bool KavelNaviMeshMgr::CreateTiledMesh(const float* verts, int32_t nverts, const int32_t* tris, const float* normals,
                                       int32_t ntris, int32_t word1, int32_t word2, float* bmin, float* bmax) {
    ReleaseMesh();
    float lo[3], hi[3];
    // The tile grid divides by the tile size: a file without a positive one holds nothing usable.
    if (m_tileSize <= 0 || !(m_cellSize > 0) || !(m_cellHeight > 0) ||
        !CopyGeometry(verts, nverts, tris, normals, ntris, lo, hi)) {
        ReleaseMesh();
        return false;
    }
    m_fileWord1 = word1;
    m_fileWord2 = word2;
    std::memcpy(m_meshBMin, lo, sizeof lo);
    std::memcpy(m_meshBMax, hi, sizeof hi);
    if (bmin) std::memcpy(bmin, lo, sizeof lo);
    if (bmax) std::memcpy(bmax, hi, sizeof hi);
    plat::nav::TileBuildParams params;
    params.cellSize = m_cellSize;
    params.cellHeight = m_cellHeight;
    params.walkableHeight = m_agentHeight;
    params.walkableRadius = m_agentRadius;
    params.walkableClimb = m_agentMaxClimb;
    m_navMesh = std::make_unique<plat::nav::TiledNavMesh>();
    m_chunkyMesh = std::make_unique<ChunkyTriMesh>();
    // The mesh gets the same origin and tile width that GetTilePos uses, so both agree on which
    // tile a position belongs to. No tiles exist yet after this; they come from AddTile or
    // BuildTile.
    if (!m_navMesh->Init(lo, float(m_tileSize) * m_cellSize, plat::nav::kMaxPolysPerTile, params) ||
        !CreateChunkyTriMesh(m_verts.get(), m_tris.get(), m_ntris, kTrisPerChunk, *m_chunkyMesh)) {
        ReleaseMesh();
        return false;
    }
    ComputeTileGrid();
    m_loaded = true;
    return true;
}

int KavelNaviMeshMgr::GetMaxTiles() const { return m_navMesh ? plat::nav::kMaxTiles : 0; }

// Takes over the data, which is moved into the mesh call.
bool KavelNaviMeshMgr::AddTile(int x, int y, std::vector<uint8_t> data) {
    if (!m_navMesh) return false;
    std::string error;
    if (m_navMesh->AddTile(x, y, std::move(data), error)) return true;
    // Without the report a map piece would only walk nowhere, with no word of which tile was bad.
    char text[192];
    std::snprintf(text, sizeof text, "NaviMesh tile (%d, %d) refused: %s", x, y, error.c_str());
    NuvorException(10, text, "no function info", "PathFind/KavelNaviMeshMgr", __LINE__);
    return false;
}

bool KavelNaviMeshMgr::GetTilePos(const float* pos, float* tileMin, float* tileMax, int& tx, int& tz) const {
    const float w = float(m_tileSize) * m_cellSize;
    if (!(w > 0)) return false;
    // Rounding down, not truncating, sends a position just below the origin to tile -1, which is
    // then rejected, instead of to tile 0. With 64 cells of 0.64 a tile is 40.96 wide, so an
    // offset of 100 gives 2.44 and tile 2.
    const float fx = std::floor((pos[0] - m_meshBMin[0]) / w);
    const float fz = std::floor((pos[2] - m_meshBMin[2]) / w);
    // The negated comparisons also catch NaN. The upper limit keeps the cast to int and the later
    // tx + 1 within range; it does not tie the result to the grid, so a tile beyond m_tilesX or
    // m_tilesZ is still returned.
    if (!(fx >= 0) || !(fz >= 0) || fx > float(INT32_MAX / 2) || fz > float(INT32_MAX / 2)) return false;
    tx = int(fx);
    tz = int(fz);
    return GetTileBounds(tx, tz, tileMin, tileMax);
}

bool KavelNaviMeshMgr::GetTileBoundsAt(const float* pos, float* tileMin, float* tileMax) const {
    int tx, tz;
    return GetTilePos(pos, tileMin, tileMax, tx, tz);
}

// In height a tile spans the whole geometry; only x and z depend on the indices.
bool KavelNaviMeshMgr::GetTileBounds(int tx, int tz, float* tileMin, float* tileMax) const {
    if (tx < 0 || tz < 0) return false;
    const float w = float(m_tileSize) * m_cellSize;
    tileMin[0] = m_meshBMin[0] + float(tx) * w;
    tileMin[1] = m_meshBMin[1];
    tileMin[2] = m_meshBMin[2] + float(tz) * w;
    tileMax[0] = m_meshBMin[0] + float(tx + 1) * w;
    tileMax[1] = m_meshBMax[1];
    tileMax[2] = m_meshBMin[2] + float(tz + 1) * w;
    return true;
}

bool KavelNaviMeshMgr::HasPolyNear(const float* center, const float* extents) const {
    plat::nav::PolyRef ref = 0;
    return m_navMesh && m_navMesh->FindNearestPoly(center, extents, ref, nullptr);
}

// Snaps both ends to their nearest polygons, finds the polygon corridor between them, then pulls
// the corner points out of it. The counts are zeroed first, but a failure in the last step can
// leave npolys above zero, so the return value decides whether the result counts.
bool KavelNaviMeshMgr::FindPathInto(const float* start, const float* end, const float* startExtents,
                                    const float* endExtents, plat::nav::PolyRef* polyBuffer, int maxPolys,
                                    float* pointBuffer, int maxPoints, int& npolys, int& npoints,
                                    bool& incomplete) const {
    npolys = npoints = 0;
    incomplete = false;
    if (!m_navMesh) return false;
    plat::nav::PolyRef startRef = 0, endRef = 0;
    if (!m_navMesh->FindNearestPoly(start, startExtents, startRef, nullptr)) return false;
    if (!m_navMesh->FindNearestPoly(end, endExtents, endRef, nullptr)) return false;
    bool pathIncomplete = false, pointsIncomplete = false;
    if (!m_navMesh->FindPath(startRef, endRef, start, end, polyBuffer, maxPolys, npolys, pathIncomplete)) return false;
    if (!m_navMesh->FindStraightPath(start, end, polyBuffer, npolys, pointBuffer, maxPoints, npoints,
                                     pointsIncomplete))
        return false;
    // Either stage can stop short, the corridor or the list of points, and each marks the path as
    // incomplete.
    incomplete = pathIncomplete || pointsIncomplete;
    return true;
}

// The returned pointers lead to the shared buffers and are set on failure too. They must not be
// freed, and the next call overwrites what they show.
bool KavelNaviMeshMgr::FindPath(const float* start, const float* end, const plat::nav::PolyRef*& polys, int& npolys,
                                const float*& points, int& npoints, const float* startExtents,
                                const float* endExtents, bool* incomplete) const {
    bool partial = false;
    const bool ok = FindPathInto(start, end, startExtents, endExtents, g_pathPolys, kMaxPathPolys, g_pathPoints,
                                 kMaxPathPolys, npolys, npoints, partial);
    polys = g_pathPolys;
    points = g_pathPoints;
    if (incomplete) *incomplete = partial;
    return ok;
}

bool KavelNaviMeshMgr::FindShortPath(const float* start, const float* end, const float* extents,
                                     const plat::nav::PolyRef*& polys, int& npolys, const float*& points,
                                     int& npoints) const {
    bool partial = false;
    const bool ok = FindPathInto(start, end, extents, extents, g_shortPolys, kMaxShortPath, g_shortPoints,
                                 kMaxShortPath, npolys, npoints, partial);
    polys = g_shortPolys;
    points = g_shortPoints;
    // A path that fills either buffer counts as too long, so one with exactly kMaxShortPath
    // polygons or points fails as well.
    return ok && npolys < kMaxShortPath && npoints < kMaxShortPath;
}

// Holds the lock across the whole build because the tile box, the configuration and Recast's
// intermediate objects are members. The lock is recursive, since RemoveTile takes it again on the
// same thread.
bool KavelNaviMeshMgr::BuildTile(const float* pos, float addMinY, float addMaxY) {
    std::lock_guard<std::recursive_mutex> lock(m_buildLock);
    if (!m_navMesh) return false;
    int tx, tz;
    if (!GetTilePos(pos, m_tileBMin, m_tileBMax, tx, tz)) return false;
    m_tileBMin[1] += addMinY;
    m_tileBMax[1] += addMaxY;
    // The old tile goes before the build, so a build that then fails does not bring it back. The
    // result is ignored because the slot may simply have been empty.
    RemoveTile(pos);
    std::vector<uint8_t> data = buildNavigation(m_tileBMin, m_tileBMax);
    if (data.empty()) return false;
    return AddTile(tx, tz, std::move(data));
}

// Counts the tiles that were built and accepted; a tile without a result is passed over and the
// loop goes on. The lock is taken per tile, not for the whole run.
int KavelNaviMeshMgr::BuildAllTiles() {
    const float w = float(m_tileSize) * m_cellSize;
    int built = 0;
    for (int z = 0; z < m_tilesZ; ++z) {
        for (int x = 0; x < m_tilesX; ++x) {
            // Aims at the middle of the tile, half a tile from each edge, so float rounding cannot
            // push the lookup into a neighbour.
            const float center[3] = {m_meshBMin[0] + (float(x) + 0.5f) * w, m_meshBMin[1],
                                     m_meshBMin[2] + (float(z) + 0.5f) * w};
            if (BuildTile(center, 0.0f, 0.0f)) ++built;
        }
    }
    return built;
}

bool KavelNaviMeshMgr::RemoveTile(const float* pos) {
    std::lock_guard<std::recursive_mutex> lock(m_buildLock);
    if (!m_navMesh) return false;
    int tx, tz;
    if (!GetTilePos(pos, m_tileBMin, m_tileBMax, tx, tz)) return false;
    return m_navMesh->RemoveTile(tx, tz);
}

void KavelNaviMeshMgr::EnableBuildLog(bool on) { m_ctx->enableLog(on); }
// Gives out the live list, not a copy. A build does not clear it, so lines pile up over several
// builds until ClearBuildLog.
const std::vector<std::string>& KavelNaviMeshMgr::GetBuildLog() const { return m_ctx->lines; }
void KavelNaviMeshMgr::ClearBuildLog() { m_ctx->lines.clear(); }

// Lines longer than 255 characters are cut. The finished text is passed on through "%s", so a
// percent sign in it is not read as a format a second time.
void KavelNaviMeshMgr::LogLine(int category, const char* format, ...) const {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_ctx->log(rcLogCategory(category), "%s", text);
}

// Returns the finished tile as bytes, or an empty vector on any failure. It takes no lock itself,
// so the caller must hold m_buildLock. The two corners may be the member boxes, because only the
// copies in the configuration are widened.
std::vector<uint8_t> KavelNaviMeshMgr::buildNavigation(const float* tileMin, const float* tileMax) {
    std::vector<uint8_t> result;
    if (!m_verts || !m_tris || !m_chunkyMesh) return result;
    ReleaseBuildData();
    rcConfig& cfg = m_cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = m_cellSize;
    cfg.ch = m_cellHeight;
    cfg.walkableSlopeAngle = m_agentMaxSlope;
    // Turns world sizes into whole cells, rounding up so the agent is never taken for smaller than
    // it is. With the defaults, height 1.5 / 0.2 gives 8, climb 0.3 / 0.2 gives 2 and radius 1.2 /
    // 0.64 gives 2.
    cfg.walkableHeight = int(std::ceil(m_agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::ceil(m_agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(m_agentRadius / cfg.cs));
    // Rounds down: 12 / 0.64 gives 18 cells. The region settings below are side lengths that get
    // squared into areas, so 50 becomes 2500 cells.
    cfg.maxEdgeLen = int(m_edgeMaxLen / m_cellSize);
    cfg.maxSimplificationError = m_edgeMaxError;
    cfg.minRegionArea = int(m_regionMinSize * m_regionMinSize);
    cfg.mergeRegionArea = int(m_regionMergeSize * m_regionMergeSize);
    cfg.maxVertsPerPoly = int(m_vertsPerPoly);
    cfg.tileSize = m_tileSize;
    // The border adds cells on all four sides so that regions and contours at the tile's edge take
    // in the geometry beyond it. A radius of 2 cells gives a border of 6, and a tile of 64 cells
    // is built as 76 by 76. The box must grow by the same amount to match the grid.
    cfg.borderSize = cfg.walkableRadius * 2 + 2;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A sample distance below 0.9 turns height sampling off; otherwise it is scaled from cells to
    // world units.
    cfg.detailSampleDist = m_detailSampleDist < 0.9f ? 0 : m_cellSize * m_detailSampleDist;
    cfg.detailSampleMaxError = m_cellHeight * m_detailSampleMaxError;
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    cfg.bmin[0] -= float(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += float(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += float(cfg.borderSize) * cfg.cs;

    // Cleared up front, so after a failed build the stage times read zero, while m_totalBuildTime
    // and m_tileMemory still hold the values of the last build that got through.
    for (int32_t& t : m_buildTimes) t = 0;
    m_ctx->resetTimers();
    const auto started = std::chrono::steady_clock::now();
    LogLine(RC_LOG_PROGRESS, "Building navigation:");
    LogLine(RC_LOG_PROGRESS, " - %d x %d cells", cfg.width, cfg.height);
    LogLine(RC_LOG_PROGRESS, " - %.1fK verts, %.1fK tris", m_nverts / 1000.0f, m_ntris / 1000.0f);

    // Common way out for a failed stage: logs the reason, frees the intermediate objects and hands
    // back the empty vector that BuildTile takes as failure.
    auto fail = [&](const char* text) {
        LogLine(RC_LOG_ERROR, "%s", text);
        ReleaseBuildData();
        return std::vector<uint8_t>();
    };
    m_solid = rcAllocHeightfield();
    if (!m_solid) return fail("buildNavigation: Out of memory 'solid'.");
    if (!rcCreateHeightfield(m_ctx.get(), *m_solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("buildNavigation: Could not create solid heightfield.");
    // One flag per triangle, sized for the largest leaf so that every chunk can reuse the array.
    // The lower limit of 1 avoids a zero-length allocation.
    m_triFlags = new (std::nothrow) unsigned char[size_t(std::max(m_chunkyMesh->maxTrisPerChunk, 1))];
    if (!m_triFlags) {
        LogLine(RC_LOG_ERROR, "buildNavigation: Out of memory 'triangleFlags' (%d).", m_chunkyMesh->maxTrisPerChunk);
        ReleaseBuildData();
        return result;
    }
    // The search uses the widened box, since triangles that touch only the border must be
    // rasterised too.
    const float rectMin[2] = {cfg.bmin[0], cfg.bmin[2]};
    const float rectMax[2] = {cfg.bmax[0], cfg.bmax[2]};
    int32_t chunks[256];
    const int32_t nchunks = GetChunksOverlappingRect(*m_chunkyMesh, rectMin, rectMax, chunks, 256);
    m_tileTriCount = 0;
    for (int32_t i = 0; i < nchunks; ++i) {
        const ChunkyTriMeshNode& node = m_chunkyMesh->nodes[chunks[i]];
        const int* ctris = &m_chunkyMesh->tris[size_t(node.i) * 3];
        m_tileTriCount += node.n;
        // Recast only marks the triangles that are flat enough and leaves the others as they are,
        // so without clearing, steep ones would inherit marks from the previous chunk.
        std::memset(m_triFlags, 0, size_t(node.n));
        rcMarkWalkableTriangles(m_ctx.get(), cfg.walkableSlopeAngle, m_verts.get(), m_nverts, ctris, node.n,
                                m_triFlags);
        rcRasterizeTriangles(m_ctx.get(), m_verts.get(), m_nverts, ctris, m_triFlags, node.n, *m_solid,
                             cfg.walkableClimb);
    }
    delete[] m_triFlags;
    m_triFlags = nullptr;
    // The filters change the walkable marks on the solid spans, so they have to run before the
    // compact field is made from those spans.
    rcFilterLedgeSpans(m_ctx.get(), cfg.walkableHeight, cfg.walkableClimb, *m_solid);
    rcFilterWalkableLowHeightSpans(m_ctx.get(), cfg.walkableHeight, *m_solid);
    m_chf = rcAllocCompactHeightfield();
    if (!m_chf) return fail("buildNavigation: Out of memory 'chf'.");
    if (!rcBuildCompactHeightfield(m_ctx.get(), cfg.walkableHeight, cfg.walkableClimb, *m_solid, *m_chf))
        return fail("buildNavigation: Could not build compact data.");
    // Nothing after this reads the solid field, so it is freed early to keep peak memory down. The
    // compact field has to stay until the detail mesh has taken its heights from it.
    rcFreeHeightField(m_solid);
    m_solid = nullptr;
    // Regions are grown from the distance field, so it has to be computed first.
    if (!rcBuildDistanceField(m_ctx.get(), *m_chf)) return fail("buildNavigation: Could not build distance field.");
    if (!rcBuildRegions(m_ctx.get(), *m_chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("buildNavigation: Could not build regions.");
    m_cset = rcAllocContourSet();
    if (!m_cset) return fail("buildNavigation: Out of memory 'cset'.");
    if (!rcBuildContours(m_ctx.get(), *m_chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *m_cset))
        return fail("buildNavigation: Could not create contours.");
    // Frees the mesh kept from the previous build, which is not part of ReleaseBuildData.
    rcFreePolyMesh(m_pmesh);
    m_pmesh = rcAllocPolyMesh();
    if (!m_pmesh) return fail("buildNavigation: Out of memory 'pmesh'.");
    if (!rcBuildPolyMesh(m_ctx.get(), *m_cset, cfg.maxVertsPerPoly, *m_pmesh))
        return fail("buildNavigation: Could not triangulate contours.");
    rcFreePolyMeshDetail(m_dmesh);
    m_dmesh = rcAllocPolyMeshDetail();
    if (!m_dmesh) return fail("buildNavigation: Out of memory 'dmesh'.");
    if (!rcBuildPolyMeshDetail(m_ctx.get(), *m_pmesh, *m_chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *m_dmesh))
        return fail("buildNavigation: Could build polymesh detail.");
    rcFreeCompactHeightfield(m_chf);
    m_chf = nullptr;
    rcFreeContourSet(m_cset);
    m_cset = nullptr;

    // Recast 1.5.1 already gives the polygon vertices without the border.
    if (cfg.maxVertsPerPoly == plat::nav::kVertsPerPoly) {
        plat::nav::NavtTile tile;
        std::string error;
        if (!plat::nav::TileFromPolyMesh(*m_pmesh, *m_dmesh, tile, error)) {
            LogLine(RC_LOG_ERROR, "Could not build Detour navmesh.");
            LogLine(RC_LOG_ERROR, "%s", error.c_str());
        } else {
            // The tile carries the box the caller passed in, without the border, so neighbouring
            // tiles meet edge to edge.
            rcVcopy(tile.bmin, tileMin);
            rcVcopy(tile.bmax, tileMax);
            result = plat::nav::WriteTile(tile);
        }
    }
    m_tileMemory = float(result.size()) / 1024.0f;
    const auto finished = std::chrono::steady_clock::now();
    // Only the detail mesh goes here; the log below still reads the counts in m_pmesh.
    rcFreePolyMeshDetail(m_dmesh);
    m_dmesh = nullptr;
    for (int i = 0; i < kBuildTimerCount; ++i)
        m_buildTimes[i] = kRecastTimer[i] < 0 ? 0 : m_ctx->getAccumulatedTime(rcTimerLabel(kRecastTimer[i]));
    const float totalMs =
        float(std::chrono::duration_cast<std::chrono::microseconds>(finished - started).count()) / 1000.0f;
    struct Line {
        const char* label;
        BuildTimer timer;
    };
    static const Line kLines[] = {
        {"Rasterize", kRasterize}, {"Build Compact", kBuildCompact}, {"Filter Border", kFilterBorder},
        {"Filter Walkable", kFilterWalkable}, {"Filter Reachable", kFilterReachable},
        {"Build Distancefield", kBuildDistanceField}, {"  - distance", kDistance}, {"  - blur", kBlur},
        {"Build Regions", kBuildRegions}, {"  - watershed", kWatershed}, {"    - expand", kExpand},
        {"    - find catchment basins", kFindCatchmentBasins}, {"  - filter", kFilter},
        {"Build Contours", kBuildContours}, {"  - trace", kTrace}, {"  - simplify", kSimplify},
        {"Build Polymesh", kBuildPolymesh}, {"Build Polymesh Detail", kBuildPolymeshDetail},
        {"Merge Polymeshes", kMergePolymeshes}, {"Merge Polymesh Details", kMergePolymeshDetails},
        {"Build Polymesh", kBuildPolymesh}};
    // Indented labels are parts of the stage above them, so the shares do not add up to 100. A
    // stage of 500 microseconds in a 2 ms build prints as 0.5ms and 25.0%. A total of zero prints
    // 0 instead of dividing by it.
    for (const Line& line : kLines) {
        const float ms = float(m_buildTimes[line.timer]) / 1000.0f;
        LogLine(RC_LOG_PROGRESS, "%s: %.1fms (%.1f%%)", line.label, ms, totalMs > 0 ? ms * 100.0f / totalMs : 0.0f);
    }
    LogLine(RC_LOG_PROGRESS, "Polymesh: Verts:%d  Polys:%d", m_pmesh->nverts, m_pmesh->npolys);
    LogLine(RC_LOG_PROGRESS, "TOTAL: %.1fms", totalMs);
    m_totalBuildTime = totalMs;
    return result;
}

// Hits only from the side the normal ab x ac points to; a segment that is parallel or comes from
// behind gives d <= 0 and misses. The hit position t and the weights v and w stay multiplied by d,
// so the one division happens only on a hit. On a miss t may hold such an unscaled value and must
// not be used. For a = (0,0,0), b = (0,0,4), c = (4,0,0) and a segment from (1,3,1) to (1,-1,1), d
// is 64 and t is 48 / 64 = 0.75.
bool KavelNaviMeshMgr::IntersectSegmentTriangle(const float* p, const float* q, const float* a, const float* b,
                                                const float* c, float& t) {
    float ab[3], ac[3], qp[3], ap[3], norm[3], e[3];
    Sub(ab, b, a);
    Sub(ac, c, a);
    Sub(qp, p, q);
    Cross(norm, ab, ac);
    const float d = Dot(qp, norm);
    if (d <= 0.0f) return false;
    Sub(ap, p, a);
    t = Dot(ap, norm);
    if (t < 0.0f || t > d) return false;
    Cross(e, qp, ap);
    const float v = Dot(ac, e);
    if (v < 0.0f || v > d) return false;
    const float w = -Dot(ab, e);
    if (w < 0.0f || v + w > d) return false;
    t /= d;
    return true;
}

// Finds the nearest hit on the navigation mesh as a fraction of the segment, with t left at 1 when
// there is none. The rectangle's upper limits are exclusive. Because a hit must be below the
// current t, one exactly at the end point does not count.
bool KavelNaviMeshMgr::RaycastTiles(const float* start, const float* end, float& t, const TileRect& rect) const {
    t = 1.0f;
    if (!m_navMesh) return false;
    float dir[3];
    Sub(dir, end, start);
    bool hit = false;
    std::vector<float> tris;
    for (int x = rect.minX; x < rect.maxX; ++x) {
        for (int z = rect.minZ; z < rect.maxZ; ++z) {
            tris.clear();
            if (!m_navMesh->CollectTileTriangles(x, z, tris)) continue;
            // Nine floats make one triangle. Those facing away from the ray are dropped before the
            // full test.
            for (size_t i = 0; i + 9 <= tris.size(); i += 9) {
                const float* a = &tris[i];
                const float* b = &tris[i + 3];
                const float* c = &tris[i + 6];
                float ab[3], ac[3], n[3];
                Sub(ab, b, a);
                Sub(ac, c, a);
                Cross(n, ab, ac);
                if (Dot(n, dir) > 0) continue;
                float th;
                if (IntersectSegmentTriangle(start, end, a, b, c, th) && th < t) {
                    t = th;
                    hit = true;
                }
            }
        }
    }
    return hit;
}

// Tests every input triangle in turn without the chunk tree, so the cost grows with the whole
// level. It needs no navigation mesh.
bool KavelNaviMeshMgr::RaycastInput(const float* start, const float* end, float& t) const {
    t = 1.0f;
    if (!m_verts || !m_tris || !m_normals) return false;
    float dir[3];
    Sub(dir, end, start);
    bool hit = false;
    for (int32_t i = 0; i < m_ntris; ++i) {
        // This test uses the normals the caller supplied, while the intersection goes by vertex
        // order. A triangle can be hit only if both face the ray's start.
        if (Dot(&m_normals[size_t(i) * 3], dir) > 0) continue;
        const int32_t* tri = &m_tris[size_t(i) * 3];
        float th;
        if (IntersectSegmentTriangle(start, end, &m_verts[size_t(tri[0]) * 3], &m_verts[size_t(tri[1]) * 3],
                                     &m_verts[size_t(tri[2]) * 3], th) &&
            th < t) {
            t = th;
            hit = true;
        }
    }
    return hit;
}

}  // namespace KavelRecast
