// FindPath on a 16 x 16-tile mesh whose tiles went through the "NAVT" writer and converter, against
// the same Recast polygon meshes turned into Detour tiles directly by the installed library.
#include "PathFind/KavelNaviMeshMgr.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace bench_navi {

constexpr int kTiles = 16;
constexpr int kTileCells = 16;
constexpr float kCell = 0.5f, kCellHeight = 0.25f;
// A tile is 16 cells of 0.5, so 8 units wide, and the 16 tiles a side span 128 units. The floor,
// the tile centres and the native mesh's tile size all derive from these constants, so both meshes
// keep the same grid.
constexpr float kTileWidth = kTileCells * kCell;
constexpr float kSide = kTiles * kTileWidth;

struct Meshes {
    std::unique_ptr<KavelRecast::KavelNaviMeshMgr> converted;
    dtNavMesh* native = nullptr;
    dtNavMeshQuery* nativeQuery = nullptr;
    // Start and end point of each trip, three floats each.
    std::vector<std::pair<std::vector<float>, std::vector<float>>> trips;
};

// A floor of 4 x 4 squares with walls across it that have gaps, so paths wind.
void Floor(std::vector<float>& verts, std::vector<int32_t>& tris, std::vector<float>& normals) {
    // 128 / 4 gives 32 squares a side.
    const int squares = int(kSide / 4);
    for (int z = 0; z < squares; ++z) {
        for (int x = 0; x < squares; ++x) {
            // The squares left out are the walls: columns 3, 9, 15, 21 and 27, open only in rows
            // 0, 7, 14, 21 and 28. A path crossing column 3 at row 10 has to turn to row 7 or 14.
            if (x % 6 == 3 && z % 7 != 0) continue;
            const float x0 = x * 4.0f, z0 = z * 4.0f, x1 = x0 + 4, z1 = z0 + 4;
            // Taken before the insert, so it indexes the first of this square's own four vertices;
            // neighbouring squares share none.
            const int32_t base = int32_t(verts.size() / 3);
            verts.insert(verts.end(), {x0, 0, z0, x0, 0, z1, x1, 0, z1, x1, 0, z0});
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            // One normal for each of the two triangles, not for each vertex.
            normals.insert(normals.end(), {0, 1, 0, 0, 1, 0});
        }
    }
}

Meshes& Build() {
    // Built on the first call and kept, so the library's repeated calls of either benchmark
    // neither rebuild the tiles nor change the trips.
    static Meshes meshes = [] {
        Meshes m;
        std::vector<float> verts, normals;
        std::vector<int32_t> tris;
        Floor(verts, tris, normals);
        m.converted = std::make_unique<KavelRecast::KavelNaviMeshMgr>();
        KavelRecast::KavelNaviMeshMgr& mgr = *m.converted;
        mgr.m_tileSize = kTileCells;
        mgr.m_cellSize = kCell;
        mgr.m_cellHeight = kCellHeight;
        mgr.m_agentRadius = 0.5f;
        mgr.m_agentMaxClimb = 0.5f;
        mgr.m_regionMinSize = 2;
        mgr.m_regionMergeSize = 4;
        float bmin[3], bmax[3];
        // Fills bmin, which the native mesh's origin and the tile centres below depend on.
        mgr.CreateTiledMesh(verts.data(), int32_t(verts.size() / 3), tris.data(), normals.data(),
                            int32_t(tris.size() / 3), 0, 0, bmin, bmax);

        m.native = dtAllocNavMesh();
        dtNavMeshParams params;
        std::memset(&params, 0, sizeof params);
        std::memcpy(params.orig, bmin, sizeof params.orig);
        params.tileWidth = params.tileHeight = kTileWidth;
        // 16384 tiles take 14 bits and 256 polygons 8, leaving 10 of a 32-bit polygon reference
        // for the salt, the fewest that init accepts. Raising either limit makes init fail with
        // such references.
        params.maxTiles = 16384;
        params.maxPolys = 256;
        m.native->init(&params);
        // Each tile once through the manager (converted) and once from its polygon mesh directly.
        for (int z = 0; z < kTiles; ++z) {
            for (int x = 0; x < kTiles; ++x) {
                const float center[3] = {bmin[0] + (x + 0.5f) * kTileWidth, bmin[1], bmin[2] + (z + 0.5f) * kTileWidth};
                if (!mgr.BuildTile(center, 0, 0)) continue;
                const rcPolyMesh& pm = *mgr.GetPolyMesh();
                // Detour's filter passes a polygon only if it shares a flag bit with the include
                // flags, so this 1 has to match setIncludeFlags(1) in the native benchmark.
                std::vector<unsigned short> flags(size_t(pm.npolys), 1);
                std::vector<unsigned char> areas(size_t(pm.npolys), 63);
                dtNavMeshCreateParams p;
                // The zeroed fields also mean no detail mesh and no off-mesh links; Detour then
                // triangulates each polygon itself.
                std::memset(&p, 0, sizeof p);
                p.verts = pm.verts;
                p.vertCount = pm.nverts;
                p.polys = pm.polys;
                p.polyFlags = flags.data();
                p.polyAreas = areas.data();
                p.polyCount = pm.npolys;
                p.nvp = pm.nvp;
                p.tileX = x;
                // Detour's tile y runs along the world's z axis.
                p.tileY = z;
                rcVcopy(p.bmin, pm.bmin);
                rcVcopy(p.bmax, pm.bmax);
                p.walkableHeight = mgr.m_agentHeight;
                p.walkableRadius = mgr.m_agentRadius;
                p.walkableClimb = mgr.m_agentMaxClimb;
                // The polygon mesh's vertices are whole cells from bmin: an x of 10 lies 5.0 units
                // in, so cs and ch must be the sizes the tile was built with.
                p.cs = kCell;
                p.ch = kCellHeight;
                p.buildBvTree = true;
                unsigned char* data = nullptr;
                int size = 0;
                // A tile without polygons yields no data and is left out. With DT_TILE_FREE_DATA
                // the mesh owns the added data and frees it.
                if (dtCreateNavMeshData(&p, &data, &size)) m.native->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
            }
        }
        m.nativeQuery = dtAllocNavMeshQuery();
        m.nativeQuery->init(m.native, 2048);
        // The fixed seed gives both benchmarks the same 64 trips on every run.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coord(1.0f, kSide - 1.0f);
        for (int i = 0; i < 64; ++i)
            m.trips.push_back({{coord(random), 0, coord(random)}, {coord(random), 0, coord(random)}});
        return m;
    }();
    return meshes;
}

void BM_FindPathConverted(benchmark::State& state) {
    Meshes& m = Build();
    // Half extents: an end point looks for its polygon up to 2 units away on each axis.
    const float box[3] = {2, 2, 2};
    size_t i = 0, points = 0;
    for (auto _ : state) {
        const auto& trip = m.trips[i++ % m.trips.size()];
        const plat::nav::PolyRef* polys;
        const float* pts;
        int npolys = 0, npoints = 0;
        m.converted->FindPath(trip.first.data(), trip.second.data(), polys, npolys, pts, npoints, box, box);
        points += size_t(npoints);
    }
    // Average path points a search; close values on both sides show that they do comparable work.
    state.counters["points"] = benchmark::Counter(double(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindPathConverted);

void BM_FindPathNative(benchmark::State& state) {
    Meshes& m = Build();
    const float box[3] = {2, 2, 2};
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    std::vector<dtPolyRef> path(512);
    std::vector<float> straight(512 * 3);
    size_t i = 0, points = 0;
    for (auto _ : state) {
        const auto& trip = m.trips[i++ % m.trips.size()];
        // An end with no polygon within the box leaves its reference 0; findPath then returns no
        // polygons, and the trip adds no points.
        dtPolyRef s = 0, e = 0;
        m.nativeQuery->findNearestPoly(trip.first.data(), box, &filter, &s, nullptr);
        m.nativeQuery->findNearestPoly(trip.second.data(), box, &filter, &e, nullptr);
        int n = 0, np = 0;
        m.nativeQuery->findPath(s, e, trip.first.data(), trip.second.data(), &filter, path.data(), &n, 512);
        // Options 0 asks for the corners only, without a point at each polygon edge crossed.
        if (n > 0)
            m.nativeQuery->findStraightPath(trip.first.data(), trip.second.data(), path.data(), n, straight.data(),
                                            nullptr, nullptr, &np, 512, 0);
        points += size_t(np);
    }
    state.counters["points"] = benchmark::Counter(double(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindPathNative);


// The same search over the same tiles, converted: at most half as much again for the converted tiles' layout
// (0.9-1.0x measured).
KAVEL_BENCH_PAIR("BM_FindPathConverted", "BM_FindPathNative", 1.5);

}  // namespace bench_navi
