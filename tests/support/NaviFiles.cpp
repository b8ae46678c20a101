#include "support/NaviFiles.h"

#include "support/LeBytes.h"

#include <initializer_list>

namespace kit {

void NaviSoup::AddQuad(float x0, float z0, float x1, float z1, float y) {
    const int32_t base = VertCount();
    for (float v : {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0}) verts.push_back(v);
    // Both triangles face up (+y) with the winding Recast expects.
    for (int32_t i : {0, 1, 2, 0, 2, 3}) tris.push_back(base + i);
    for (int k = 0; k < 2; ++k)
        for (float n : {0.0f, 1.0f, 0.0f}) normals.push_back(n);
}

NaviSoup FlatSquare(float size, int cells) {
    NaviSoup soup;
    const float step = size / float(cells);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) soup.AddQuad(x * step, z * step, (x + 1) * step, (z + 1) * step, 0.0f);
    return soup;
}

NaviSoup LCorridor(float length, float width) {
    NaviSoup soup;
    soup.AddQuad(0, 0, length, width, 0.0f);
    soup.AddQuad(length - width, width, length, length, 0.0f);
    return soup;
}

std::unique_ptr<KavelRecast::KavelNaviMeshMgr> BuildNaviMesh(const NaviSoup& soup, const NaviSettings& s) {
    auto manager = std::make_unique<KavelRecast::KavelNaviMeshMgr>();
    manager->m_tileSize = s.tileSize;
    manager->m_cellSize = s.cellSize;
    manager->m_cellHeight = s.cellHeight;
    manager->m_agentHeight = s.agentHeight;
    manager->m_agentRadius = s.agentRadius;
    manager->m_agentMaxClimb = s.agentMaxClimb;
    manager->m_agentMaxSlope = s.agentMaxSlope;
    // Small fixtures: regions of a few cells are kept.
    manager->m_regionMinSize = 2;
    manager->m_regionMergeSize = 4;
    float bmin[3], bmax[3];
    if (!manager->CreateTiledMesh(soup.verts.data(), soup.VertCount(), soup.tris.data(), soup.normals.data(),
                                  soup.TriCount(), s.word1, s.word2, bmin, bmax))
        return nullptr;
    manager->BuildAllTiles();
    return manager;
}

std::string NaviFileBytes(const NaviSoup& soup, const NaviSettings& s, const std::vector<NaviTileRecord>& tiles,
                          int32_t version, int32_t tileCountWord) {
    LeBytes b;
    b.I32(version).I32(soup.VertCount());
    for (float v : soup.verts) b.F32(v);
    b.I32(soup.TriCount());
    for (int32_t i : soup.tris) b.I32(i);
    for (float n : soup.normals) b.F32(n);
    b.I32(s.tileSize).F32(s.cellSize).F32(s.cellHeight).F32(s.agentHeight).F32(s.agentRadius).F32(s.agentMaxClimb);
    b.F32(s.agentMaxSlope).I32(16384).I32(tileCountWord >= 0 ? tileCountWord : int32_t(tiles.size()));
    b.I32(s.word1).I32(s.word2);
    for (const NaviTileRecord& t : tiles) b.I32(t.x).I32(t.z).I32(int32_t(t.bytes.size())).Bytes(t.bytes);
    return b.Str();
}

namespace {

// The 84-byte header of a tile of the library generation: tag, version, polygons, vertices, links
// used (run-time, 0), link capacity, detail meshes, detail vertices, detail triangles, box, six
// pointer words of the writer.
void TileHeader(LeBytes& b, int32_t polys, int32_t verts, int32_t maxLinks, int32_t dmeshes, int32_t dverts,
                int32_t dtris, const float bmin[3], const float bmax[3]) {
    b.U8(0x54).U8(0x56).U8(0x41).U8(0x4E);  // 'N' << 24 | 'A' << 16 | 'V' << 8 | 'T', little-endian
    b.I32(2).I32(polys).I32(verts).I32(0).I32(maxLinks).I32(dmeshes).I32(dverts).I32(dtris);
    for (int i = 0; i < 3; ++i) b.F32(bmin[i]);
    for (int i = 0; i < 3; ++i) b.F32(bmax[i]);
    b.Zeros(24);
}

// One 30-byte polygon: six vertex indices, six neighbour words, the run-time link fields (first link,
// link count), vertex count, flags 1 and a padding byte.
void TilePoly(LeBytes& b, std::initializer_list<uint16_t> v, std::initializer_list<uint16_t> n) {
    for (size_t i = 0; i < 6; ++i) b.U16(i < v.size() ? v.begin()[i] : 0);
    for (size_t i = 0; i < 6; ++i) b.U16(i < n.size() ? n.begin()[i] : 0);
    b.U16(0).U8(0).U8(uint8_t(v.size())).U8(1).Zeros(1);
}

}  // namespace

std::string OneQuadTile(float x0, float z0, float side, float y) {
    LeBytes b;
    const float bmin[3] = {x0, y, z0}, bmax[3] = {x0 + side, y + 1, z0 + side};
    // One polygon, 4 vertices, 4 links, one detail mesh, no detail vertices, 2 detail triangles.
    TileHeader(b, 1, 4, 4, 1, 0, 2, bmin, bmax);
    for (float v : {x0, y, z0, x0, y, z0 + side, x0 + side, y, z0 + side, x0 + side, y, z0}) b.F32(v);
    TilePoly(b, {0, 1, 2, 3}, {});
    b.Zeros(2);  // after an odd count of polygons
    b.Zeros(4 * 12);
    // Detail mesh: no own vertices, triangles 0 and 1.
    b.U16(0).U16(0).U16(0).U16(2);
    // Detail triangles over the polygon's vertices; the fourth byte as the old writer left it.
    b.U8(0).U8(1).U8(2).U8(0).U8(0).U8(2).U8(3).U8(0);
    return b.Str();
}

std::string TwoQuadTile() {
    LeBytes b;
    const float bmin[3] = {0, 0, 0}, bmax[3] = {8, 1, 8};
    TileHeader(b, 2, 6, 8, 2, 0, 4, bmin, bmax);
    for (float v : {0, 0, 0, 0, 0, 8, 4, 0, 8, 4, 0, 0, 8, 0, 8, 8, 0, 0}) b.F32(v);
    // Polygon 0's third edge (vertices 2-3) is polygon 1's first (3-2): each names the other + 1.
    TilePoly(b, {0, 1, 2, 3}, {0, 0, 2, 0});
    TilePoly(b, {3, 2, 4, 5}, {1, 0, 0, 0});
    b.Zeros(8 * 12);
    b.U16(0).U16(0).U16(0).U16(2);
    b.U16(0).U16(0).U16(2).U16(2);
    for (int poly = 0; poly < 2; ++poly) b.U8(0).U8(1).U8(2).U8(0).U8(0).U8(2).U8(3).U8(0);
    return b.Str();
}

std::string InnerDetailTile() {
    LeBytes b;
    const float bmin[3] = {0, 0, 0}, bmax[3] = {8, 1, 8};
    // The quad of OneQuadTile(0, 0, 8, 0), its detail mesh four vertices inside it and two
    // triangles over them alone: no detail edge lies on the polygon's outline.
    TileHeader(b, 1, 4, 4, 1, 4, 2, bmin, bmax);
    for (float v : {0, 0, 0, 0, 0, 8, 8, 0, 8, 8, 0, 0}) b.F32(v);
    TilePoly(b, {0, 1, 2, 3}, {});
    b.Zeros(2);
    b.Zeros(4 * 12);
    b.U16(0).U16(4).U16(0).U16(2);
    for (float v : {2, 0, 2, 2, 0, 6, 6, 0, 6, 6, 0, 2}) b.F32(v);
    b.U8(4).U8(5).U8(6).U8(0x3f).U8(4).U8(6).U8(7).U8(0x3f);
    return b.Str();
}

NaviSettings OneQuadSettings() {
    NaviSettings s;
    s.tileSize = 16;  // tile width 16 x 0.5 = 8
    return s;
}

NaviSoup OneQuadSoup() {
    NaviSoup soup;
    soup.AddQuad(0, 0, 8, 8, 0.0f);
    return soup;
}

}  // namespace kit

namespace kit {

std::string NpcFileBytes(const std::vector<NpcPlacement>& records, float version, bool header) {
    LeBytes b;
    if (header) b.I32(11).Bytes("KAVELENTITY").F32(version);
    for (const NpcPlacement& r : records) {
        b.I32(7).I32(8).U32(r.typeWord).I32(r.id).F32(r.x).F32(r.y).F32(r.z);
        b.F32(0).F32(1.5f).F32(0).F32(1).F32(1).F32(1);
        if (header && version >= 1.0f) b.I32(1).I32(2).I32(3).I32(4);
    }
    return b.Str();
}

}  // namespace kit
