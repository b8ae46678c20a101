#include "support/NaviFiles.h"

#include "support/LeBytes.h"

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

std::string OneQuadTile(float x0, float z0, float side, float y) {
    LeBytes b;
    // Header: tag, version, polygons 1, vertices 4, link capacity 4, links used 0, detail meshes 1,
    // detail vertices 0, detail triangles 2, box, six pointer slots.
    b.Bytes("NAVT").I32(2).I32(1).I32(4).I32(4).I32(0).I32(1).I32(0).I32(2);
    b.F32(x0).F32(y).F32(z0).F32(x0 + side).F32(y + 1).F32(z0 + side);
    b.Zeros(24);
    // Vertices.
    for (float v : {x0, y, z0, x0, y, z0 + side, x0 + side, y, z0 + side, x0 + side, y, z0}) b.F32(v);
    // The polygon (30 bytes): vertices 0..3, no neighbours, link fields, 4 vertices, flags 1, a
    // padding byte; the section is padded to 32.
    for (uint16_t v : {0, 1, 2, 3, 0, 0}) b.U16(v);
    for (int i = 0; i < 6; ++i) b.U16(0);
    b.U16(0).U8(0).U8(4).U8(1).Zeros(1);
    b.Zeros(2);
    // Four empty link slots.
    b.Zeros(4 * 12);
    // Detail mesh: no own vertices, triangles 0 and 1.
    b.U16(0).U16(0).U16(0).U16(2);
    // Detail triangles over the polygon's vertices.
    b.U8(0).U8(1).U8(2).U8(0).U8(0).U8(2).U8(3).U8(0);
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
