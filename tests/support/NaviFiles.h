#pragma once
// Navigation fixtures: triangle soups built into tiles by Recast (through the manager and our
// "NAVT" writer), ".navi" files and a one-quad "NAVT" 2 tile written from the formats' byte tables.
#include "PathFind/KavelNaviMeshMgr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct NaviSoup {
    std::vector<float> verts;     // 3 per vertex
    std::vector<int32_t> tris;    // 3 per triangle
    std::vector<float> normals;   // 3 per triangle
    void AddQuad(float x0, float z0, float x1, float z1, float y);
    int32_t VertCount() const { return int32_t(verts.size() / 3); }
    int32_t TriCount() const { return int32_t(tris.size() / 3); }
};

// A flat square from (0, 0) of side `size` at height 0, cut into `cells` x `cells` quads.
NaviSoup FlatSquare(float size, int cells);
// An L-shaped corridor of width `width`: along x from (0, 0) to (length, width), then along z back
// from there to (length - width .. length, length).
NaviSoup LCorridor(float length, float width);

struct NaviSettings {
    int32_t tileSize = 32;
    float cellSize = 0.5f, cellHeight = 0.25f;
    float agentHeight = 1.5f, agentRadius = 0.5f, agentMaxClimb = 0.5f, agentMaxSlope = 45.0f;
    int32_t word1 = 0x11, word2 = 0x22;
};

// A manager with the soup's mesh and every tile built by Recast.
std::unique_ptr<KavelRecast::KavelNaviMeshMgr> BuildNaviMesh(const NaviSoup& soup, const NaviSettings& settings);

struct NaviTileRecord {
    int32_t x = 0, z = 0;
    std::string bytes;
};
// ".navi" bytes from the file's byte table.
std::string NaviFileBytes(const NaviSoup& soup, const NaviSettings& settings, const std::vector<NaviTileRecord>& tiles,
                          int32_t version = 2, int32_t tileCountWord = -1);

// Tiles of the library generation ("NAVT" 2), written from the format's byte table:
// one square polygon (x0, z0)..(x0 + side, z0 + side) at height y, with a two-triangle detail mesh;
// the tile box runs from (x0, y, z0) to (x0 + side, y + 1, z0 + side).
std::string OneQuadTile(float x0, float z0, float side, float y);
// The square 0..8 at height 0 as two neighbouring polygons, x 0..4 and x 4..8.
std::string TwoQuadTile();
// A crafted tile: the quad 0..8 whose detail triangles lie wholly inside it (every count and index
// in range, but no detail edge on the outline; their fourth bytes claim all three edges are).
std::string InnerDetailTile();
// The settings and soup that go with OneQuadTile(0, 0, 8, 0) as tile (0, 0).
NaviSettings OneQuadSettings();
NaviSoup OneQuadSoup();

}  // namespace kit

namespace kit {

// One placement record of a ".npc" file (version 0.5 files have no trailing words, 1.0 files four).
struct NpcPlacement {
    uint32_t typeWord = 0;
    int32_t id = 0;
    float x = 0, y = 0, z = 0;
};
// A placement file: with a version, the "KAVELENTITY" header first; without, records only.
std::string NpcFileBytes(const std::vector<NpcPlacement>& records, float version, bool header = true);

}  // namespace kit
