/*
 * Carries navigation tiles between stored bytes, the in-memory NavtTile and Detour's tile data.
 * ReadTile and TileFromPolyMesh each fill a NavtTile; WriteTile turns one into bytes, and
 * ConvertTile snaps it to grid cells and hands it to Detour's builder. WriteTile and ConvertTile
 * lean on the index and range rules that ReadTile enforces, so a tile filled in another way must
 * keep them too. Failing steps return false with a reason in error and may leave the tile partly
 * filled.
 */
#include "platform/navigation/NavTile.h"

#include "platform/navigation/NavBytes.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::nav {
namespace {

constexpr uint16_t kNullIndex = 0xffff;  // Recast's "nothing here"
// The same value as Recast's RC_WALKABLE_AREA, the highest area id that fits Detour's six area
// bits.
constexpr unsigned char kWalkableArea = 63;

// Sizes the polygon section with its padding: one polygon's 30 bytes take 32, two polygons' 60
// stay 60.
size_t Pad4(size_t n) { return (n + 3) & ~size_t(3); }
using Reader = ByteReader;
using Writer = ByteWriter;

// Returns false so that a check can set its reason and leave in one statement.
bool Fail(std::string& error, const char* text) {
    error = text;
    return false;
}

// Portal sides of this format and Recast's directions map onto each other the same way both ways.
uint16_t SwapPortalSide(uint16_t side) { return side == 0 ? 2 : side == 2 ? 0 : side; }

// Finite and within any world's reach: Detour squares distances in single precision, and a square
// that overflows makes its nearest-edge search come back empty.
bool Finite(const float* v, size_t n) {
    // Two coordinates differ by at most 2e7, so a 3D squared distance stays near 1.2e15, far below
    // the float limit of about 3.4e38.
    constexpr float kMaxCoordinate = 1.0e7f;
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxCoordinate) return false;
    return true;
}

// Squared 2D distance from p to the segment a-b.
float DistanceToSegmentSq(const float p[2], const float a[2], const float b[2]) {
    const float abx = b[0] - a[0], abz = b[1] - a[1];
    float dx = p[0] - a[0], dz = p[1] - a[1];
    const float length = abx * abx + abz * abz;
    float t = abx * dx + abz * dz;
    // Clamping keeps the closest point between the ends: for p (5,0), a (0,0), b (2,0), t is 10/4
    // = 2.5, clamped to 1, and the squared distance is 9. A segment of no length takes t = 0,
    // which avoids 0/0 and measures to a.
    t = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 0.0f;
    dx = a[0] + t * abx - p[0];
    dz = a[1] + t * abz - p[1];
    return dx * dx + dz * dz;
}

// True when both ends of a detail edge lie on the same edge of the polygon's outline (within a
// little of the tile's float precision).
bool OnOneOutlineEdge(const float a[2], const float b[2], const float outline[][2], int count) {
    constexpr float kNearSq = 0.001f * 0.001f;
    // j trails i and starts at the last corner, so the closing edge is tested as well. Both ends
    // must be near the same edge: ends on two different edges would describe a diagonal through
    // the inside.
    for (int i = 0, j = count - 1; i < count; j = i++)
        if (DistanceToSegmentSq(a, outline[j], outline[i]) < kNearSq &&
            DistanceToSegmentSq(b, outline[j], outline[i]) < kNearSq)
            return true;
    return false;
}

}  // namespace

bool HasTileTag(const uint8_t* data, size_t size) {
    if (!data || size < 8) return false;
    // Only the first 8 bytes are looked at, so a true answer says nothing about the counts or
    // sections after them.
    Reader r(data, 8);
    int32_t tag = 0, version = 0;
    return r.I32(tag) && r.I32(version) && tag == kTileTag && version == kTileVersion;
}

bool ReadTile(const uint8_t* data, size_t size, NavtTile& tile, std::string& error) {
    // Starting from an empty tile keeps anything of an earlier read from surviving.
    tile = NavtTile();
    if (!data || size < size_t(kTileHeaderSize)) return Fail(error, "tile shorter than its header");
    if (!HasTileTag(data, size)) return Fail(error, "tile does not begin with the tag NAVT and version 2");
    Reader r(data, size);
    // Results of the header reads can be ignored because the size was checked above: 8 bytes of
    // tag and version, 28 of counts, 24 of box and 24 of pointer words make the 84.
    r.Skip(8);
    int32_t npolys, nverts, usedLinks, maxLinks, ndmeshes, ndverts, ndtris;
    r.I32(npolys), r.I32(nverts), r.I32(usedLinks), r.I32(maxLinks), r.I32(ndmeshes), r.I32(ndverts), r.I32(ndtris);
    for (int i = 0; i < 3; ++i) r.F32(tile.bmin[i]);
    for (int i = 0; i < 3; ++i) r.F32(tile.bmax[i]);
    r.Skip(24);
    if (npolys <= 0) return Fail(error, "tile without polygons");
    if (npolys > kMaxPolysPerTile) return Fail(error, "tile holds more than 256 polygons");
    if (nverts < 3 || maxLinks < 0 || ndverts < 0 || ndtris < 0) return Fail(error, "negative or too small count");
    // Detour numbers a tile's vertices below 0xffff.
    if (nverts >= kNullIndex) return Fail(error, "tile holds more vertices than a polygon can name");
    if (usedLinks < 0 || usedLinks > maxLinks) return Fail(error, "links used outside the link capacity");
    if (ndmeshes != 0 && ndmeshes != npolys) return Fail(error, "detail mesh count differs from polygon count");
    if (!Finite(tile.bmin, 3) || !Finite(tile.bmax, 3)) return Fail(error, "tile box not finite");
    for (int i = 0; i < 3; ++i)
        if (tile.bmin[i] > tile.bmax[i]) return Fail(error, "tile box turned inside out");
    // Every section must fit in the bytes left before anything is allocated.
    const uint64_t need = uint64_t(nverts) * 12 + Pad4(uint64_t(npolys) * kPolySize) + uint64_t(maxLinks) * kLinkSize +
                          uint64_t(ndmeshes) * 8 + uint64_t(ndverts) * 12 + uint64_t(ndtris) * 4;
    // The counts are known to be non-negative here and the sum is 64-bit, so it cannot wrap. Once
    // it passes, the section reads below cannot run short, which is why their results are ignored.
    // Four vertices and one polygon without links or details need 48 + 32 = 80 bytes.
    if (need > r.Left()) return Fail(error, "tile counts claim more bytes than the tile holds");

    tile.verts.resize(size_t(nverts) * 3);
    for (float& f : tile.verts) r.F32(f);
    if (!Finite(tile.verts.data(), tile.verts.size())) return Fail(error, "vertex not finite");
    tile.polys.resize(size_t(npolys));
    for (NavtPoly& p : tile.polys) {
        uint16_t firstLink;
        uint8_t linkCount;
        // All six slots are read, but only the first vertCount are checked below. The rest keep
        // whatever the file held, so loops over a polygon must stop at vertCount.
        for (uint16_t& v : p.v) r.U16(v);
        for (uint16_t& n : p.n) r.U16(n);
        r.U16(firstLink), r.U8(linkCount), r.U8(p.vertCount), r.U8(p.flags), r.Skip(1);
        if (p.vertCount < 3 || p.vertCount > kVertsPerPoly) return Fail(error, "polygon vertex count out of range");
        if (int(firstLink) + linkCount > maxLinks) return Fail(error, "polygon links outside the link capacity");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.v[j] >= nverts) return Fail(error, "polygon vertex index out of range");
            const uint16_t n = p.n[j];
            // With the portal bit set, the remaining bits are a side: 0x8002 is side 2, 0x8004 is
            // refused. Without it the value is an index plus one, so npolys itself is valid and
            // names the last polygon.
            if (n & kPortalFlag) {
                if ((n & ~kPortalFlag) > 3) return Fail(error, "portal side out of range");
            } else if (n > npolys) {
                return Fail(error, "polygon neighbour out of range");
            }
        }
    }
    // The 84-byte header and the 12-byte vertices are multiples of 4, so this skips exactly the
    // padding that Pad4 counted in the size check.
    r.AlignTo4();
    // Only the capacity is kept, so that WriteTile can reserve an equally long link section.
    tile.linkCapacity = maxLinks;
    r.Skip(size_t(maxLinks) * kLinkSize);
    tile.detailMeshes.resize(size_t(ndmeshes));
    for (NavtDetailMesh& d : tile.detailMeshes) r.U16(d.vertBase), r.U16(d.vertCount), r.U16(d.triBase), r.U16(d.triCount);
    tile.detailVerts.resize(size_t(ndverts) * 3);
    for (float& f : tile.detailVerts) r.F32(f);
    if (!Finite(tile.detailVerts.data(), tile.detailVerts.size())) return Fail(error, "detail vertex not finite");
    tile.detailTris.resize(size_t(ndtris) * 4);
    for (uint8_t& b : tile.detailTris) r.U8(b);
    for (size_t i = 0; i < tile.detailMeshes.size(); ++i) {
        const NavtDetailMesh& d = tile.detailMeshes[i];
        const NavtPoly& poly = tile.polys[i];
        const int nv = poly.vertCount;
        if (int(d.vertBase) + d.vertCount > ndverts || int(d.triBase) + d.triCount > ndtris)
            return Fail(error, "detail mesh out of range");
        // Triangle corners are single bytes that number the polygon's own vertices and the extra
        // ones together, so a polygon of 6 vertices may have at most 249 extra. Detour also keeps
        // both detail counts in bytes.
        if (d.vertCount > 255 - nv || d.triCount > 255) return Fail(error, "detail mesh too large");
        // Detour's nearest-point search needs at least one triangle per polygon.
        if (d.triCount == 0) return Fail(error, "detail mesh without triangles");
        // Corners of the polygon's outline and of its detail triangles, 2D on x and z.
        float outline[kVertsPerPoly][2];
        for (int j = 0; j < nv; ++j) {
            outline[j][0] = tile.verts[size_t(poly.v[j]) * 3];
            outline[j][1] = tile.verts[size_t(poly.v[j]) * 3 + 2];
        }
        // Indices below nv pick the polygon's own vertices and the rest run on into the detail
        // vertices: with nv 4 and vertBase 10, index 3 is the fourth corner and index 6 is detail
        // vertex 12. The index must be range-checked before the call.
        auto corner = [&](uint8_t index, float out[2]) {
            const float* v = index < nv ? &tile.verts[size_t(poly.v[index]) * 3]
                                        : &tile.detailVerts[(size_t(d.vertBase) + index - nv) * 3];
            out[0] = v[0];
            out[1] = v[2];
        };
        bool touchesOutline = false;
        for (int t = d.triBase; t < d.triBase + d.triCount; ++t) {
            uint8_t* tri = &tile.detailTris[size_t(t) * 4];
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= nv + d.vertCount) return Fail(error, "detail triangle index out of range");
            float c[3][2];
            for (int k = 0; k < 3; ++k) corner(tri[k], c[k]);
            // The stored byte is replaced, not merged. Edge e sets bit 2e, where Detour looks for
            // its boundary flag, so edges 0 and 2 on the outline give 1 + 16 = 17.
            tri[3] = 0;
            for (int e = 0; e < 3; ++e)
                if (OnOneOutlineEdge(c[e], c[(e + 1) % 3], outline, nv)) tri[3] |= uint8_t(1u << (2 * e));
            // One outline edge anywhere in the mesh is enough; single triangles may lie wholly
            // inside.
            touchesOutline = touchesOutline || tri[3] != 0;
        }
        // Detour finds the nearest point of a polygon that a point lies beside on these edges.
        if (!touchesOutline) return Fail(error, "detail mesh without an edge on its polygon's outline");
    }
    return true;
}

// Writes the sections in the order ReadTile expects them. Counts come from the vector sizes, so
// the header agrees with the data, but indices and limits are not checked here.
std::vector<uint8_t> WriteTile(const NavtTile& tile) {
    Writer w;
    w.U32(uint32_t(kTileTag));
    w.U32(kTileVersion);
    w.U32(uint32_t(tile.polys.size()));
    w.U32(uint32_t(tile.verts.size() / 3));
    w.U32(0);  // links used: run-time
    w.U32(uint32_t(tile.linkCapacity));
    w.U32(uint32_t(tile.detailMeshes.size()));
    w.U32(uint32_t(tile.detailVerts.size() / 3));
    w.U32(uint32_t(tile.detailTris.size() / 4));
    for (float f : tile.bmin) w.F32(f);
    for (float f : tile.bmax) w.F32(f);
    for (int i = 0; i < 6; ++i) w.U32(0);
    for (float f : tile.verts) w.F32(f);
    for (const NavtPoly& p : tile.polys) {
        for (uint16_t v : p.v) w.U16(v);
        for (uint16_t n : p.n) w.U16(n);
        // First link and link count go out as zero, which fits any capacity when the tile is read
        // back.
        w.U16(0), w.U8(0), w.U8(p.vertCount), w.U8(p.flags), w.U8(0);
    }
    w.Pad();
    // Growing the buffer appends the link section as zero bytes: a capacity of 7 adds 84.
    w.Bytes().resize(w.Bytes().size() + size_t(tile.linkCapacity) * kLinkSize, 0);
    for (const NavtDetailMesh& d : tile.detailMeshes) w.U16(d.vertBase), w.U16(d.vertCount), w.U16(d.triBase), w.U16(d.triCount);
    for (float f : tile.detailVerts) w.F32(f);
    for (uint8_t b : tile.detailTris) w.U8(b);
    // Bytes() gives a reference, so without the move the whole buffer would be copied.
    return std::move(w.Bytes());
}

bool TileFromPolyMesh(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, NavtTile& tile, std::string& error) {
    tile = NavtTile();
    // The loop below steps through the polygons at a fixed 12 values each, 6 vertices and 6
    // neighbours, which is right only for this nvp.
    if (mesh.nvp != kVertsPerPoly) return Fail(error, "polygon mesh is not of 6 vertices per polygon");
    if (mesh.npolys <= 0) return Fail(error, "polygon mesh is empty");
    if (mesh.npolys > kMaxPolysPerTile) return Fail(error, "tile holds more than 256 polygons");
    if (detail.nmeshes != mesh.npolys) return Fail(error, "detail mesh count differs from polygon count");
    std::memcpy(tile.bmin, mesh.bmin, sizeof tile.bmin);
    std::memcpy(tile.bmax, mesh.bmax, sizeof tile.bmax);
    tile.verts.resize(size_t(mesh.nverts) * 3);
    for (int i = 0; i < mesh.nverts; ++i) {
        const unsigned short* v = &mesh.verts[i * 3];
        // Cells become positions: with bmin 10 and cs 0.5, cell 4 lies at 12. ConvertTile undoes
        // this with the same box and cell sizes.
        tile.verts[i * 3 + 0] = mesh.bmin[0] + v[0] * mesh.cs;
        tile.verts[i * 3 + 1] = mesh.bmin[1] + v[1] * mesh.ch;
        tile.verts[i * 3 + 2] = mesh.bmin[2] + v[2] * mesh.cs;
    }
    tile.polys.resize(size_t(mesh.npolys));
    int edges = 0;
    for (int i = 0; i < mesh.npolys; ++i) {
        const unsigned short* src = &mesh.polys[i * 2 * kVertsPerPoly];
        NavtPoly& p = tile.polys[i];
        p.flags = 1;
        for (int j = 0; j < kVertsPerPoly; ++j) {
            // Recast fills unused slots with the null index, so the first one ends the polygon.
            if (src[j] == kNullIndex) break;
            p.v[j] = src[j];
            const unsigned short n = src[kVertsPerPoly + j];
            // An edge without a neighbour holds 0xffff, which has the portal bit set too. It takes
            // this branch, its low four bits give 15, and it ends as 0, no neighbour. A real
            // portal has a direction up to 3: Recast's 0x8000 becomes 0x8002 here.
            if (n & kPortalFlag) {
                const unsigned short dir = n & 0xf;
                p.n[j] = dir <= 3 ? uint16_t(kPortalFlag | SwapPortalSide(dir)) : 0;
            } else {
                p.n[j] = uint16_t(n + 1);
            }
            ++p.vertCount;
        }
        edges += p.vertCount;
    }
    // One link slot per polygon edge: a quad and a triangle make 7.
    tile.linkCapacity = edges;
    // Recast's detail meshes begin with the polygon's own vertices; this format leaves them out.
    tile.detailMeshes.resize(size_t(detail.nmeshes));
    for (int i = 0; i < detail.nmeshes; ++i) {
        // Four numbers per mesh: first vertex, vertex count, first triangle, triangle count.
        const unsigned int* m = &detail.meshes[i * 4];
        const int nv = tile.polys[i].vertCount;
        // A mesh needs at least nv vertices, because the first nv are dropped below and the stored
        // count is what remains.
        if (int(m[1]) < nv || m[0] + m[1] > unsigned(detail.nverts) || m[2] + m[3] > unsigned(detail.ntris))
            return Fail(error, "detail mesh out of range");
        NavtDetailMesh& d = tile.detailMeshes[i];
        d.vertBase = uint16_t(tile.detailVerts.size() / 3);
        d.vertCount = uint16_t(m[1] - nv);
        d.triBase = uint16_t(tile.detailTris.size() / 4);
        d.triCount = uint16_t(m[3]);
        // Triangle indices need no shift after the drop: those below nv still mean the polygon's
        // own vertices, and nv is the first extra one.
        tile.detailVerts.insert(tile.detailVerts.end(), detail.verts + (m[0] + nv) * 3, detail.verts + (m[0] + m[1]) * 3);
        tile.detailTris.insert(tile.detailTris.end(), detail.tris + m[2] * 4, detail.tris + (m[2] + m[3]) * 4);
        // Tested after each append, so the next mesh's bases fit 16 bits, and a count too big for
        // its cast above ends in failure here.
        if (tile.detailVerts.size() / 3 > 0xffff || tile.detailTris.size() / 4 > 0xffff)
            return Fail(error, "detail mesh too large");
    }
    return true;
}

bool ConvertTile(const NavtTile& tile, const TileBuildParams& params, int tx, int tz, uint8_t*& data, int& size,
                 std::string& error) {
    data = nullptr;
    size = 0;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(params.cellSize > 0) || !(params.cellHeight > 0)) return Fail(error, "cell size or height not positive");
    const int nverts = int(tile.verts.size() / 3);
    const int npolys = int(tile.polys.size());
    if (npolys <= 0 || npolys > kMaxPolysPerTile) return Fail(error, "tile polygon count out of range");
    std::vector<unsigned short> cells(size_t(nverts) * 3);
    for (int i = 0; i < nverts; ++i) {
        for (int k = 0; k < 3; ++k) {
            const float step = k == 1 ? params.cellHeight : params.cellSize;
            // Rounds to the nearest cell, since a stored float rarely divides evenly: 12.01 with
            // bmin 10 and step 0.5 gives 4.02 and so cell 4. Double precision keeps the
            // subtraction from adding its own error.
            const double c = std::floor((double(tile.verts[i * 3 + k]) - tile.bmin[k]) / step + 0.5);
            // Also refuses NaN, and keeps 0xffff free as the null index. A vertex up to half a
            // cell below bmin still rounds to 0.
            if (!(c >= 0 && c < 0xffff)) return Fail(error, "vertex outside the tile box");
            cells[i * 3 + k] = (unsigned short)c;
        }
    }
    // Filled with the null index so that slots beyond vertCount read as unused, which is how
    // Detour finds where a polygon ends.
    std::vector<unsigned short> polys(size_t(npolys) * 2 * kVertsPerPoly, kNullIndex);
    for (int i = 0; i < npolys; ++i) {
        const NavtPoly& p = tile.polys[i];
        unsigned short* dst = &polys[size_t(i) * 2 * kVertsPerPoly];
        for (int j = 0; j < p.vertCount; ++j) {
            dst[j] = p.v[j];
            // Back to Recast's numbering: 3 becomes index 2, 0 becomes 0xffff, and portal 0x8000
            // becomes 0x8002.
            const uint16_t n = p.n[j];
            if (n & kPortalFlag)
                dst[kVertsPerPoly + j] = uint16_t(kPortalFlag | SwapPortalSide(n & 3));
            else
                dst[kVertsPerPoly + j] = n == 0 ? kNullIndex : uint16_t(n - 1);
        }
    }
    // Each polygon gets flag 1 whatever its stored flags hold. Detour's query filter rejects a
    // polygon with no flag in common with it, so zero would make them all unreachable.
    std::vector<unsigned short> flags(size_t(npolys), 1);
    std::vector<unsigned char> areas(size_t(npolys), kWalkableArea);
    std::vector<unsigned int> meshes;
    std::vector<float> dverts;
    // Puts each polygon's own vertices back in front of its extra ones, as Detour expects and the
    // reverse of what TileFromPolyMesh drops. Polygons of 4 and 5 corners with 1 and 0 extra
    // vertices get bases 0 and 5 and counts 5 and 5. Triangle bases stay, because the triangles
    // are passed on whole.
    if (!tile.detailMeshes.empty()) {
        meshes.resize(size_t(npolys) * 4);
        for (int i = 0; i < npolys; ++i) {
            const NavtPoly& p = tile.polys[i];
            const NavtDetailMesh& d = tile.detailMeshes[i];
            meshes[i * 4 + 0] = unsigned(dverts.size() / 3);
            meshes[i * 4 + 1] = unsigned(p.vertCount + d.vertCount);
            meshes[i * 4 + 2] = d.triBase;
            meshes[i * 4 + 3] = d.triCount;
            for (int j = 0; j < p.vertCount; ++j)
                dverts.insert(dverts.end(), &tile.verts[size_t(p.v[j]) * 3], &tile.verts[size_t(p.v[j]) * 3] + 3);
            dverts.insert(dverts.end(), tile.detailVerts.begin() + size_t(d.vertBase) * 3,
                          tile.detailVerts.begin() + size_t(d.vertBase + d.vertCount) * 3);
        }
    }
    dtNavMeshCreateParams p;
    // Fields not set below, such as the off-mesh connections, must read as zero or null.
    std::memset(&p, 0, sizeof p);
    // These pointers lead into local vectors and the tile; Detour copies what it needs during the
    // call, so they need not live longer.
    p.verts = cells.data();
    p.vertCount = nverts;
    p.polys = polys.data();
    p.polyFlags = flags.data();
    p.polyAreas = areas.data();
    p.polyCount = npolys;
    p.nvp = kVertsPerPoly;
    // Without detail meshes the pointers stay null and Detour triangulates the polygons itself.
    if (!meshes.empty()) {
        p.detailMeshes = meshes.data();
        p.detailVerts = dverts.data();
        p.detailVertsCount = int(dverts.size() / 3);
        p.detailTris = tile.detailTris.data();
        p.detailTriCount = int(tile.detailTris.size() / 4);
    }
    p.tileX = tx;
    p.tileY = tz;
    // The origin must be the bmin that the cells were measured from, or Detour would restore the
    // vertices shifted.
    std::memcpy(p.bmin, tile.bmin, sizeof p.bmin);
    std::memcpy(p.bmax, tile.bmax, sizeof p.bmax);
    p.walkableHeight = params.walkableHeight;
    p.walkableRadius = params.walkableRadius;
    p.walkableClimb = params.walkableClimb;
    p.cs = params.cellSize;
    p.ch = params.cellHeight;
    p.buildBvTree = true;
    unsigned char* out = nullptr;
    int outSize = 0;
    if (!dtCreateNavMeshData(&p, &out, &outSize)) return Fail(error, "Detour refused the tile");
    // Set only on success, so after any failure the caller has null and 0 and nothing to free.
    data = out;
    size = outSize;
    return true;
}

// Detour's builder allocates with dtAlloc, so the block must go back through dtFree, not delete or
// free.
void FreeTileData(uint8_t* data) { dtFree(data); }

}  // namespace plat::nav
