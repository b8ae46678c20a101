/*
 * Keeps one Detour mesh and its query object, fed with tiles that arrive as bytes, are parsed,
 * converted and handed to Detour. The source bytes stay in a map keyed by grid cell, so the mesh
 * can be walked slot by slot and saved again; adding and removing keep that map in step with
 * Detour. Init must succeed first: until then the mesh and query pointers are null and calls
 * return false, zero or null. A route takes three calls in a row: nearest polygons for both ends,
 * the polygon path between them, then the straight points along it.
 */
#include "platform/navigation/TiledNavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace plat::nav {
namespace {
// Size of the query's node pool, which limits how far one search can spread; a path search that
// runs out ends with a partial route.
constexpr int kSearchNodes = 2048;
}

TiledNavMesh::TiledNavMesh() = default;

TiledNavMesh::~TiledNavMesh() {
    // The query refers to the mesh, so it goes first. Both Detour functions accept null, which
    // covers an object that was not initialised.
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
}

bool TiledNavMesh::Init(const float origin[3], float tileWidth, int maxPolysPerTile, const TileBuildParams& params) {
    // Init may be called again. The old mesh and bytes go before the arguments are checked, so a
    // failed call leaves an empty, not-ready object.
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
    m_query = nullptr;
    m_mesh = nullptr;
    m_navt.clear();
    // The negated comparison also refuses a NaN width, which a plain "tileWidth <= 0" would let
    // through.
    if (!(tileWidth > 0) || !std::isfinite(tileWidth) || maxPolysPerTile < 1 || maxPolysPerTile > kMaxPolysPerTile)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(origin[i])) return false;
    dtNavMeshParams p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.orig, origin, sizeof p.orig);
    p.tileWidth = tileWidth;
    p.tileHeight = tileWidth;
    p.maxTiles = kMaxTiles;
    p.maxPolys = maxPolysPerTile;
    // Mesh and query are built in locals and reach the members once both have succeeded, so
    // IsReady cannot report a half-built mesh.
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) return false;
    if (dtStatusFailed(mesh->init(&p))) {
        dtFreeNavMesh(mesh);
        return false;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kSearchNodes))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        return false;
    }
    m_mesh = mesh;
    m_query = query;
    m_params = params;
    std::memcpy(m_origin, origin, sizeof m_origin);
    m_tileWidth = tileWidth;
    m_filter = std::make_unique<dtQueryFilter>();
    // A polygon passes when bit 0 of its flags is set; no flag excludes one.
    m_filter->setIncludeFlags(1);
    m_filter->setExcludeFlags(0);
    return true;
}

bool TiledNavMesh::AddTile(int x, int z, std::vector<uint8_t> navt, std::string& error) {
    if (!m_mesh) {
        error = "no navigation mesh";
        return false;
    }
    if (HasTile(x, z)) {
        error = "a tile already sits there";
        return false;
    }
    NavtTile tile;
    if (!ReadTile(navt.data(), navt.size(), tile, error)) return false;
    uint8_t* data = nullptr;
    int size = 0;
    if (!ConvertTile(tile, m_params, x, z, data, size, error)) return false;
    // With DT_TILE_FREE_DATA Detour owns the buffer after a successful add and frees it on
    // removal. After a failed add it still belongs to this function.
    if (dtStatusFailed(m_mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        FreeTileData(data);
        error = "no free tile slot";
        return false;
    }
    // Stored last, so a refused tile leaves no bytes behind.
    m_navt[{x, z}] = std::move(navt);
    return true;
}

bool TiledNavMesh::RemoveTile(int x, int z) {
    if (!m_mesh) return false;
    const dtTileRef ref = m_mesh->getTileRefAt(x, z, 0);
    if (!ref || dtStatusFailed(m_mesh->removeTile(ref, nullptr, nullptr))) return false;
    m_navt.erase({x, z});
    return true;
}

bool TiledNavMesh::HasTile(int x, int z) const { return m_mesh && m_mesh->getTileAt(x, z, 0) != nullptr; }

int TiledNavMesh::MaxTiles() const { return m_mesh ? m_mesh->getMaxTiles() : 0; }

const std::vector<uint8_t>* TiledNavMesh::SlotTile(int slot, int& x, int& z) const {
    if (!m_mesh || slot < 0 || slot >= m_mesh->getMaxTiles()) return nullptr;
    // The const view selects the overload of getTile that Detour makes public.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(m_mesh)->getTile(slot);
    if (!tile || !tile->header) return nullptr;
    // Detour calls the second grid coordinate y; here it is z. The outputs are written on success
    // alone, and the returned pointer holds until the tile is removed or Init runs again.
    auto it = m_navt.find({tile->header->x, tile->header->y});
    if (it == m_navt.end()) return nullptr;
    x = tile->header->x;
    z = tile->header->y;
    return &it->second;
}

bool TiledNavMesh::QueryBoxIsSearchable(const float center[3], const float extents[3]) const {
    // The search visits every tile cell the box covers, so a box (or a tile width read from a file)
    // that spans millions of cells would stall the caller; such a box finds nothing useful anyway.
    double cells = 1;
    for (int axis : {0, 2}) {
        if (!std::isfinite(center[axis]) || !std::isfinite(extents[axis]) || extents[axis] < 0) return false;
        // With origin 0, tile width 32, centre 40 and extent 20 the box runs from 20 to 60, so lo
        // is 0, hi is 1 and this axis covers 2 cells. Doubles keep huge boxes from overflowing the
        // count.
        const double lo = std::floor((double(center[axis]) - extents[axis] - m_origin[axis]) / m_tileWidth);
        const double hi = std::floor((double(center[axis]) + extents[axis] - m_origin[axis]) / m_tileWidth);
        if (hi < double(INT32_MIN) || lo > double(INT32_MAX)) return false;
        cells *= hi - lo + 1;
    }
    return std::isfinite(center[1]) && std::isfinite(extents[1]) && cells <= kMaxQueryTileCells;
}

bool TiledNavMesh::FindNearestPoly(const float center[3], const float extents[3], PolyRef& ref, float nearest[3]) const {
    ref = 0;
    if (!m_query || !QueryBoxIsSearchable(center, extents)) return false;
    dtPolyRef found = 0;
    float point[3] = {center[0], center[1], center[2]};
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested. On failure ref is 0 and nearest is untouched.
    if (dtStatusFailed(m_query->findNearestPoly(center, extents, m_filter.get(), &found, point)) || !found) return false;
    ref = found;
    if (nearest) std::memcpy(nearest, point, sizeof point);
    return true;
}

bool TiledNavMesh::FindPath(PolyRef startRef, PolyRef endRef, const float start[3], const float end[3], PolyRef* path,
                            int maxPath, int& count, bool& incomplete) const {
    count = 0;
    incomplete = false;
    if (!m_query || maxPath <= 0) return false;
    int n = 0;
    const dtStatus status = m_query->findPath(startRef, endRef, start, end, m_filter.get(), path, &n, maxPath);
    if (dtStatusFailed(status)) return false;
    // Both details come with a success status: the polygons in path are usable, but may stop short
    // of the end.
    incomplete = dtStatusDetail(status, DT_PARTIAL_RESULT) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    count = n;
    return n > 0;
}

bool TiledNavMesh::FindStraightPath(const float start[3], const float end[3], const PolyRef* path, int pathCount,
                                    float* points, int maxPoints, int& count, bool& incomplete) const {
    count = 0;
    incomplete = false;
    if (!m_query || pathCount <= 0 || maxPoints <= 0) return false;
    int n = 0;
    const dtStatus status =
        m_query->findStraightPath(start, end, path, pathCount, points, nullptr, nullptr, &n, maxPoints, 0);
    if (dtStatusFailed(status)) return false;
    incomplete = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    count = n;
    return n > 0;
}

bool TiledNavMesh::CollectTileTriangles(int x, int z, std::vector<float>& triangles) const {
    if (!m_mesh) return false;
    const dtMeshTile* tile = m_mesh->getTileAt(x, z, 0);
    if (!tile || !tile->header) return false;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Off-mesh connections have no detail triangles.
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        const dtPolyDetail& pd = tile->detailMeshes[i];
        for (int t = 0; t < pd.triCount; ++t) {
            // A detail triangle takes 4 bytes: three vertex indices and a flag byte, which is not
            // needed here.
            const unsigned char* tri = &tile->detailTris[(pd.triBase + t) * 4];
            for (int k = 0; k < 3; ++k) {
                // Indices below vertCount name the polygon's own corners, the rest its extra
                // detail vertices. With 5 corners, vertBase 10 and index 7, the vertex is detail
                // vertex 12, at float 36.
                const float* v = tri[k] < poly.vertCount ? &tile->verts[poly.verts[tri[k]] * 3]
                                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                // Appended without clearing, so a caller can gather several tiles in one vector.
                triangles.insert(triangles.end(), v, v + 3);
            }
        }
    }
    return true;
}

}  // namespace plat::nav
