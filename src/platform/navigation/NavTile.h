#pragma once
// Navigation tiles as the navigation files store them: the tile data of the tiled navigation
// meshes the files were made with (tag "NAVT", version 2), written by a 32-bit program. The bytes
// are read field by field, checked against the tile's own counts and converted into the tile data
// of the installed Detour library.
//
// Layout (little-endian):
//   header, 84 bytes:
//     0  int32 tag 'N'<<24 | 'A'<<16 | 'V'<<8 | 'T' (the bytes 54 56 41 4E)    4  int32 version (2)
//     8  int32 polygon count P   12  int32 vertex count V   16  int32 links used (run-time, at most L)
//    20  int32 link capacity L   24  int32 detail mesh count M (0 or P)
//    28  int32 detail vertex count DV                       32  int32 detail triangle count DT
//    36  float32 bmin[3]   48  float32 bmax[3]   60  six 32-bit pointer words of the writer (not read)
//   vertices:  V x float32 (x, y, z), in the mesh's local units
//   polygons:  P x 30 bytes: uint16 v[6], uint16 n[6], uint16 first link, uint8 link count,
//              uint8 vertex count (3..6), uint8 flags, one padding byte; 2 padding bytes after an
//              odd count. n: 0 no neighbour, 1..P neighbour index + 1, 0x8000 | side a portal to
//              the next tile (side 0 x+, 1 z+, 2 x-, 3 z-). The link fields are run-time.
//   links:     L x 12 bytes, filled at run time by the writing program (not read)
//   detail meshes: M x uint16 (first detail vertex, detail vertex count, first triangle, triangle count)
//   detail vertices: DV x float32 (x, y, z), the polygon's own vertices not included
//   detail triangles: DT x 4 bytes: three indices (below the polygon's vertex count: its own
//              vertices, else its detail vertices) and a byte the reader does not trust: which
//              triangle edges lie on the polygon's outline is worked out from the vertices.
#include <cstdint>
#include <string>
#include <vector>

struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace plat::nav {

constexpr int32_t kTileTag = int32_t('N') << 24 | int32_t('A') << 16 | int32_t('V') << 8 | int32_t('T');
constexpr int kTileVersion = 2;
constexpr int kTileHeaderSize = 84;
constexpr int kPolySize = 30;
constexpr int kLinkSize = 12;
constexpr int kVertsPerPoly = 6;
// Polygon references are 32 bits: 14 tile bits for 16384 tiles leave 8 polygon bits.
constexpr int kMaxTiles = 16384;
constexpr int kMaxPolysPerTile = 256;
constexpr uint16_t kPortalFlag = 0x8000;

struct NavtPoly {
    uint16_t v[kVertsPerPoly] = {};
    uint16_t n[kVertsPerPoly] = {};
    uint8_t vertCount = 0;
    uint8_t flags = 0;
};

struct NavtDetailMesh {
    uint16_t vertBase = 0, vertCount = 0, triBase = 0, triCount = 0;
};

struct NavtTile {
    float bmin[3] = {}, bmax[3] = {};
    std::vector<float> verts;  // 3 per vertex
    std::vector<NavtPoly> polys;
    int linkCapacity = 0;
    std::vector<NavtDetailMesh> detailMeshes;
    std::vector<float> detailVerts;     // 3 per vertex
    std::vector<uint8_t> detailTris;    // 4 per triangle; the 4th: edge i on the outline at bits 2i
};

// What a converted tile needs besides its own bytes (world units of the mesh).
struct TileBuildParams {
    float cellSize = 0, cellHeight = 0;
    float walkableHeight = 0, walkableRadius = 0, walkableClimb = 0;
};

// True when the bytes begin with the tag and version 2.
bool HasTileTag(const uint8_t* data, size_t size);
// Reads and checks a whole tile: every count bounded by the bytes present, every index and
// reference in range, at most kMaxPolysPerTile polygons, and every detail mesh with at least one
// triangle edge on its polygon's outline (Detour's nearest-point search walks those edges). The
// outline bits of the detail triangles are set from the vertices. False with the reason in error.
bool ReadTile(const uint8_t* data, size_t size, NavtTile& tile, std::string& error);
std::vector<uint8_t> WriteTile(const NavtTile& tile);
// A tile from a Recast build (cell vertices, border already removed by Recast).
bool TileFromPolyMesh(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, NavtTile& tile, std::string& error);
// Detour tile data (owned by the caller, freed with FreeTileData) for grid cell (tx, tz): vertices
// back to cells of the tile box, neighbours and portals, detail meshes, flags 1, walkable area.
bool ConvertTile(const NavtTile& tile, const TileBuildParams& params, int tx, int tz, uint8_t*& data, int& size,
                 std::string& error);
void FreeTileData(uint8_t* data);

}  // namespace plat::nav
