// The chunky triangle index, the navigation mesh manager and the ".navi" readers and writer.
#include "PathFind/ChunkyTriMesh.h"
#include "PathFind/KavelNaviMeshMgr.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "PathFind/NaviMeshRegistry.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/EngineReports.h"
#include "support/NaviFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using KavelRecast::KavelNaviMeshMgr;
using KavelRecast::KavelNaviMeshStream;

// ---- chunky triangle index

TEST(ChunkyTriMesh, LeavesSplitInHalvesAndTouchingRectanglesOverlap) {
    const kit::NaviSoup row = [] {
        kit::NaviSoup soup;
        for (int i = 0; i < 129; ++i) soup.AddQuad(float(i), 0, float(i + 1), 1, 0);  // 258 triangles
        return soup;
    }();
    ChunkyTriMesh mesh;
    ASSERT_TRUE(CreateChunkyTriMesh(row.verts.data(), row.tris.data(), 256, 256, mesh));
    EXPECT_EQ(mesh.nnodes, 1);
    EXPECT_EQ(mesh.nodes[0].n, 256);

    ASSERT_TRUE(CreateChunkyTriMesh(row.verts.data(), row.tris.data(), 257, 256, mesh));
    ASSERT_EQ(mesh.nnodes, 3);
    EXPECT_EQ(mesh.nodes[0].i, -3);
    EXPECT_EQ(mesh.nodes[1].n, 128);
    EXPECT_EQ(mesh.nodes[2].n, 129);
    EXPECT_EQ(mesh.maxTrisPerChunk, 129);
    // The x extent is larger: the left leaf holds the left triangles.
    EXPECT_FLOAT_EQ(mesh.nodes[1].bmin[0], 0.0f);
    EXPECT_LE(mesh.nodes[1].bmax[0], mesh.nodes[2].bmin[0] + 1.0f);

    int32_t ids[4];
    // A rectangle touching the right leaf's left edge from outside the left leaf's box reports it.
    const float touchMin[2] = {mesh.nodes[2].bmax[0], 0}, touchMax[2] = {mesh.nodes[2].bmax[0] + 5, 1};
    ASSERT_EQ(GetChunksOverlappingRect(mesh, touchMin, touchMax, ids, 4), 1);
    EXPECT_EQ(ids[0], 2);
    const float beyondMin[2] = {mesh.nodes[2].bmax[0] + 0.01f, 0}, beyondMax[2] = {500, 1};
    EXPECT_EQ(GetChunksOverlappingRect(mesh, beyondMin, beyondMax, ids, 4), 0);
    const float allMin[2] = {-1, -1}, allMax[2] = {1000, 1000};
    EXPECT_EQ(GetChunksOverlappingRect(mesh, allMin, allMax, ids, 4), 2);
    ASSERT_EQ(GetChunksOverlappingRect(mesh, allMin, allMax, ids, 1), 1);
    EXPECT_EQ(ids[0], 1);
}

// ---- manager

class NaviMeshTest : public ::testing::Test {
protected:
    static std::unique_ptr<KavelNaviMeshMgr> LoadedQuad() {
        auto manager = std::make_unique<KavelNaviMeshMgr>();
        kit::TempDataRoot root;
        const std::string path = root.WriteFile(
            "quad.navi", kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(),
                                            {{0, 0, kit::OneQuadTile(0, 0, 8, 0)}}));
        KavelNaviMeshStream stream;
        if (!stream.Load(path.c_str(), manager.get())) return nullptr;
        return manager;
    }
};

TEST_F(NaviMeshTest, HandWrittenNaviLoadsAndPathsOnOnePolygonAreStraight) {
    auto manager = LoadedQuad();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(KavelNaviMeshStream::CountTiles(manager.get()), 1);
    EXPECT_EQ(manager->m_tileSize, 16);
    EXPECT_EQ(manager->GetFileWord2(), 0x22);
    const float start[3] = {1, 0, 1}, end[3] = {7, 0, 6}, box[3] = {1, 1, 1};
    const plat::nav::PolyRef* polys;
    const float* points;
    int npolys = 0, npoints = 0;
    bool incomplete = true;
    ASSERT_TRUE(manager->FindPath(start, end, polys, npolys, points, npoints, box, box, &incomplete));
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(npolys, 1);
    ASSERT_EQ(npoints, 2);
    EXPECT_NEAR(points[0], 1, 1e-4);
    EXPECT_NEAR(points[5], 6, 1e-4);
    // A point left of or below the bounds has no tile.
    float tmin[3], tmax[3];
    int tx, tz;
    const float left[3] = {-0.1f, 0, 1}, below[3] = {1, 0, -0.1f}, inside[3] = {7.9f, 0, 0.1f};
    EXPECT_FALSE(manager->GetTilePos(left, tmin, tmax, tx, tz));
    EXPECT_FALSE(manager->GetTilePos(below, tmin, tmax, tx, tz));
    ASSERT_TRUE(manager->GetTilePos(inside, tmin, tmax, tx, tz));
    EXPECT_EQ(tx, 0);
    EXPECT_FLOAT_EQ(tmax[0], 8.0f);
}

TEST_F(NaviMeshTest, ForeignOrOccupiedTilesAreRefusedAndTheMeshStaysAsItWas) {
    auto manager = LoadedQuad();
    ASSERT_NE(manager, nullptr);
    kit::EngineReportRecorder reports;
    std::string foreign = kit::OneQuadTile(0, 0, 8, 0);
    foreign[4] = 1;  // version 1
    const std::string again = kit::OneQuadTile(0, 0, 8, 0);
    EXPECT_FALSE(manager->AddTile(1, 0, std::vector<uint8_t>(foreign.begin(), foreign.end())));
    EXPECT_FALSE(manager->AddTile(0, 0, std::vector<uint8_t>(again.begin(), again.end())));
    std::string big = again;
    big[8] = 1, big[9] = 1;  // 257 polygons
    EXPECT_FALSE(manager->AddTile(2, 0, std::vector<uint8_t>(big.begin(), big.end())));
    EXPECT_TRUE(reports.Any("more than 256 polygons"));
    EXPECT_EQ(KavelNaviMeshStream::CountTiles(manager.get()), 1);
    const float center[3] = {4, 0, 4}, box[3] = {1, 1, 1};
    EXPECT_TRUE(manager->HasPolyNear(center, box));
}

TEST_F(NaviMeshTest, FlatSquareBuiltByRecastPathsLikeTheLoadedQuad) {
    // One tile built by Recast over the same square as the hand-written quad.
    auto built = kit::BuildNaviMesh(kit::OneQuadSoup(), kit::OneQuadSettings());
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(KavelNaviMeshStream::CountTiles(built.get()), 1);
    auto loaded = LoadedQuad();
    const float start[3] = {2, 0, 2}, end[3] = {6, 0, 5}, box[3] = {2, 2, 2};
    for (KavelNaviMeshMgr* m : {built.get(), loaded.get()}) {
        const plat::nav::PolyRef* polys;
        const float* points;
        int npolys = 0, npoints = 0;
        bool incomplete = true;
        ASSERT_TRUE(m->FindPath(start, end, polys, npolys, points, npoints, box, box, &incomplete));
        EXPECT_FALSE(incomplete);
        ASSERT_EQ(npoints, 2);  // open floor: straight from start to end
        EXPECT_NEAR(points[3], 6, 0.01);
        EXPECT_NEAR(points[5], 5, 0.01);
    }
    // The build log names its stages.
    built->EnableBuildLog(true);
    const float center[3] = {4, 0, 4};
    ASSERT_TRUE(built->BuildTile(center, 0, 0));
    const auto& log = built->GetBuildLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Building navigation:");
    EXPECT_EQ(log.back().rfind("TOTAL: ", 0), 0u) << log.back();
}

TEST_F(NaviMeshTest, LCorridorPathTurnsTheCornerAndAnUnreachableEndIsIncomplete) {
    kit::NaviSettings settings;
    settings.tileSize = 16;
    auto manager = kit::BuildNaviMesh(kit::LCorridor(24, 4), settings);
    ASSERT_NE(manager, nullptr);
    EXPECT_GT(KavelNaviMeshStream::CountTiles(manager.get()), 3);
    const float start[3] = {1.5f, 0, 2}, end[3] = {22, 0, 22.5f}, box[3] = {2, 2, 2};
    const plat::nav::PolyRef* polys;
    const float* points;
    int npolys = 0, npoints = 0;
    bool incomplete = true;
    ASSERT_TRUE(manager->FindPath(start, end, polys, npolys, points, npoints, box, box, &incomplete));
    EXPECT_FALSE(incomplete);
    EXPECT_GE(npoints, 3);  // around the inner corner
    EXPECT_NEAR(points[(npoints - 1) * 3 + 2], 22.5f, 0.1);
    // A mesh missing the corner tile: the path stops short.
    float corner[3] = {22, 0, 2};
    ASSERT_TRUE(manager->RemoveTile(corner));
    EXPECT_TRUE(manager->FindPath(start, end, polys, npolys, points, npoints, box, box, &incomplete));
    EXPECT_TRUE(incomplete);
    // Ray casts: straight down onto the floor hits half-way; along it nothing.
    const float above[3] = {2, 1, 2}, under[3] = {2, -1, 2};
    float t = 0;
    EXPECT_TRUE(manager->RaycastInput(above, under, t));
    EXPECT_NEAR(t, 0.5f, 1e-4);
    EXPECT_FALSE(manager->RaycastInput(under, above, t));  // from below: back faces are skipped
    // The mesh lies on top of the floor's cells (one cell height up).
    EXPECT_TRUE(manager->RaycastTiles(above, under, t, {0, 0, 4, 4}));
    EXPECT_NEAR(t, 0.5f - settings.cellHeight / 2, 0.01);
}

TEST_F(NaviMeshTest, BuildSettingsComeFromTheManagersSettings) {
    KavelNaviMeshMgr manager;  // the defaults
    manager.m_tileSize = 48;
    const kit::NaviSoup soup = kit::OneQuadSoup();
    float bmin[3], bmax[3];
    ASSERT_TRUE(manager.CreateTiledMesh(soup.verts.data(), soup.VertCount(), soup.tris.data(), soup.normals.data(),
                                        soup.TriCount(), 0, 0, bmin, bmax));
    const float tmin[3] = {0, -1, 0}, tmax[3] = {30.72f, 1, 30.72f};
    manager.buildNavigation(tmin, tmax);
    const rcConfig& c = manager.GetBuildConfig();
    EXPECT_EQ(c.walkableHeight, 8);
    EXPECT_EQ(c.walkableClimb, 2);
    EXPECT_EQ(c.walkableRadius, 2);
    EXPECT_EQ(c.maxEdgeLen, 18);
    EXPECT_EQ(c.minRegionArea, 2500);
    EXPECT_EQ(c.mergeRegionArea, 400);
    EXPECT_EQ(c.borderSize, 6);
    EXPECT_EQ(c.width, 48 + 12);
    EXPECT_NEAR(c.detailSampleDist, 10.24f, 1e-4);
    EXPECT_NEAR(c.detailSampleMaxError, 0.2f, 1e-6);
    EXPECT_NEAR(c.bmin[0], -6 * 0.64f, 1e-4);
    manager.m_detailSampleDist = 0.5f;
    manager.buildNavigation(tmin, tmax);
    EXPECT_EQ(manager.GetBuildConfig().detailSampleDist, 0.0f);
}

TEST_F(NaviMeshTest, FivePointPolygonsBuildNothing) {
    kit::NaviSettings settings;
    settings.tileSize = 16;
    auto manager = kit::BuildNaviMesh(kit::OneQuadSoup(), settings);
    ASSERT_NE(manager, nullptr);
    manager->m_vertsPerPoly = 5;
    const float tmin[3] = {0, -1, 0}, tmax[3] = {8, 1, 8};
    EXPECT_TRUE(manager->buildNavigation(tmin, tmax).empty());
    manager->m_vertsPerPoly = 6;
    EXPECT_FALSE(manager->buildNavigation(tmin, tmax).empty());
}

// ---- files

void ExpectSameMeshes(const KavelNaviMeshMgr& a, const KavelNaviMeshMgr& b) {
    ASSERT_EQ(a.GetVertCount(), b.GetVertCount());
    ASSERT_EQ(a.GetTriCount(), b.GetTriCount());
    for (int i = 0; i < a.GetVertCount() * 3; ++i) EXPECT_EQ(a.GetVerts()[i], b.GetVerts()[i]);
    for (int i = 0; i < a.GetTriCount() * 3; ++i) {
        EXPECT_EQ(a.GetTris()[i], b.GetTris()[i]);
        EXPECT_EQ(a.GetNormals()[i], b.GetNormals()[i]);
    }
    EXPECT_EQ(a.m_tileSize, b.m_tileSize);
    EXPECT_EQ(a.m_cellSize, b.m_cellSize);
    EXPECT_EQ(a.m_cellHeight, b.m_cellHeight);
    EXPECT_EQ(a.m_agentHeight, b.m_agentHeight);
    EXPECT_EQ(a.m_agentRadius, b.m_agentRadius);
    EXPECT_EQ(a.m_agentMaxClimb, b.m_agentMaxClimb);
    EXPECT_EQ(a.m_agentMaxSlope, b.m_agentMaxSlope);
    EXPECT_EQ(a.GetFileWord1(), b.GetFileWord1());
    EXPECT_EQ(a.GetFileWord2(), b.GetFileWord2());
    ASSERT_EQ(KavelNaviMeshStream::CountTiles(&a), KavelNaviMeshStream::CountTiles(&b));
    const plat::nav::TiledNavMesh* ma = a.GetNavMesh();
    const plat::nav::TiledNavMesh* mb = b.GetNavMesh();
    for (int slot = 0; slot < ma->MaxTiles(); ++slot) {
        int x, z, x2, z2;
        const auto* ta = ma->SlotTile(slot, x, z);
        if (!ta) continue;
        bool found = false;
        for (int s2 = 0; s2 < mb->MaxTiles() && !found; ++s2) {
            const auto* tb = mb->SlotTile(s2, x2, z2);
            if (tb && x2 == x && z2 == z) {
                found = true;
                EXPECT_EQ(*ta, *tb);
            }
        }
        EXPECT_TRUE(found) << x << "," << z;
    }
}

TEST(NaviFiles, SaveThenLoadFromDiskAndFromThePackGiveTheSameMesh) {
    kit::NaviSettings settings;
    settings.tileSize = 16;
    auto built = kit::BuildNaviMesh(kit::LCorridor(24, 4), settings);
    ASSERT_NE(built, nullptr);
    kit::TempDataRoot root;
    // Writes below the game folder land in the user's data folder.
    const std::string written = root.Path() + "/world/3-7/3-7.navi";
    KavelNaviMeshStream stream;
    ASSERT_TRUE(stream.Save(written.c_str(), built.get()));
    const std::string path = plat::ResolveWritePath(written);

    KavelNaviMeshMgr fromDisk;
    ASSERT_TRUE(stream.Load(path.c_str(), &fromDisk));
    ExpectSameMeshes(*built, fromDisk);

    // The same file in a "world\" archive, read by the pack reader.
    kit::ArchiveSet archives(root);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plat::ReadWholeFile(path, saved));
    archives.Add("world\\", "world.pak").AddFile("3-7\\3-7.navi", saved);
    archives.Write();
    CTamFileSystem tam(true, true, archives.DataRoot().c_str(), false);
    KavelNaviMeshMgr fromPack;
    ASSERT_TRUE(LoadNaviFromTam((archives.DataRoot() + "world\\3-7\\3-7.navi").c_str(), &fromPack));
    ExpectSameMeshes(*built, fromPack);

    // A second load on the same manager replaces the first.
    ASSERT_TRUE(stream.Load(path.c_str(), &fromDisk));
    ExpectSameMeshes(*built, fromDisk);
}

TEST(NaviFiles, PackTilesOfUpTo10000BytesLoadAndLargerOnesAreReported) {
    kit::TempDataRoot root;
    std::string tile = kit::OneQuadTile(0, 0, 8, 0);
    const std::string exact = tile + std::string(10000 - tile.size(), '\0');
    const std::string over = exact + '\0';
    kit::ArchiveSet archives(root);
    auto& writer = archives.Add("world\\", "world.pak");
    writer.AddFile("exact.navi", kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(), {{0, 0, exact}}));
    writer.AddFile("over.navi", kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(),
                                                   {{0, 0, tile}, {1, 0, over}}));
    archives.Write();
    CTamFileSystem tam(true, true, archives.DataRoot().c_str(), false);
    kit::EngineReportRecorder reports;
    KavelNaviMeshMgr manager;
    EXPECT_TRUE(LoadNaviFromTam((archives.DataRoot() + "world\\exact.navi").c_str(), &manager));
    EXPECT_EQ(KavelNaviMeshStream::CountTiles(&manager), 1);
    EXPECT_FALSE(reports.Any("NaviTamStream OverFlow Buffer!!"));
    KavelNaviMeshMgr second;
    EXPECT_FALSE(LoadNaviFromTam((archives.DataRoot() + "world\\over.navi").c_str(), &second));
    EXPECT_TRUE(reports.Any("NaviTamStream OverFlow Buffer!!"));
    EXPECT_EQ(KavelNaviMeshStream::CountTiles(&second), 1);  // the tile before it stays
    EXPECT_FALSE(LoadNaviFromTam((archives.DataRoot() + "world\\missing.navi").c_str(), &second));
}

TEST(NaviFiles, DamagedFilesLoadNothing) {
    kit::TempDataRoot root;
    const kit::NaviSoup soup = kit::OneQuadSoup();
    const kit::NaviSettings settings = kit::OneQuadSettings();
    const std::string tile = kit::OneQuadTile(0, 0, 8, 0);
    KavelNaviMeshStream stream;
    {
        // Version 1 loads like 2; tile count 0 gives a mesh that finds no polygon.
        KavelNaviMeshMgr m;
        const std::string path = root.WriteFile("v1.navi", kit::NaviFileBytes(soup, settings, {}, 1));
        ASSERT_TRUE(stream.Load(path.c_str(), &m));
        const float center[3] = {4, 0, 4}, box[3] = {2, 2, 2};
        EXPECT_FALSE(m.HasPolyNear(center, box));
        EXPECT_EQ(KavelNaviMeshStream::CountTiles(&m), 0);
    }
    kit::NaviSettings zeroTile = settings;
    zeroTile.tileSize = 0;
    std::string beyond = kit::NaviFileBytes(soup, settings, {{0, 0, tile}});
    beyond.resize(beyond.size() - 1);
    std::string badIndex = kit::NaviFileBytes(soup, settings, {});
    badIndex[4 + 4 + 4 * 12 + 4] = 9;  // first triangle names vertex 9 of 4
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"tile size 0", kit::NaviFileBytes(soup, zeroTile, {{0, 0, tile}})},
        {"tile count beyond the file", kit::NaviFileBytes(soup, settings, {{0, 0, tile}}, 2, 1000)},
        {"tile record cut short", beyond},
        {"vertex count beyond the file", std::string("\2\0\0\0\xff\xff\xff\x0f", 8)},
        {"triangle index out of range", badIndex},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        KavelNaviMeshMgr m;
        const std::string path = root.WriteFile("bad.navi", c.bytes);
        EXPECT_FALSE(stream.Load(path.c_str(), &m)) << c.what;
    }
}

TEST(NaviFiles, TileOfTheLibraryGenerationLoadsAndPathsCrossIt) {
    kit::TempDataRoot root;
    const std::string path = root.WriteFile(
        "two.navi", kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(), {{0, 0, kit::TwoQuadTile()}}));
    KavelNaviMeshMgr manager;
    KavelNaviMeshStream stream;
    ASSERT_TRUE(stream.Load(path.c_str(), &manager));
    EXPECT_EQ(KavelNaviMeshStream::CountTiles(&manager), 1);
    const float start[3] = {1, 0, 4}, end[3] = {7, 0, 4}, box[3] = {1, 1, 1};
    const plat::nav::PolyRef* polys;
    const float* points;
    int npolys = 0, npoints = 0;
    bool incomplete = true;
    ASSERT_TRUE(manager.FindPath(start, end, polys, npolys, points, npoints, box, box, &incomplete));
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(npolys, 2);  // from the left polygon into the right one
    ASSERT_EQ(npoints, 2);
    EXPECT_NEAR(points[3], 7, 1e-4);
    EXPECT_NEAR(points[5], 4, 1e-4);
    // A point beside the mesh finds its nearest point on the outline.
    const float beside[3] = {9, 0, 4}, wide[3] = {2, 2, 2};
    EXPECT_TRUE(manager.HasPolyNear(beside, wide));
}

// A file whose every tile is refused can never give a path: both readers answer false and the
// report names the tile and why; a file with one good tile still loads, reporting the bad one.
TEST(NaviFiles, FilesWhoseTilesAreAllRefusedDoNotLoadAndSayWhy) {
    kit::TempDataRoot root;
    std::string wrongTag = kit::OneQuadTile(0, 0, 8, 0);
    wrongTag.replace(0, 4, "NAVT");  // the tag's letters in reading order, not the integer's bytes
    const struct {
        const char* name;
        std::string tile;
        const char* reason;
    } cases[] = {
        {"tag.navi", wrongTag, "NaviMesh tile (0, 0) refused: tile does not begin with the tag NAVT and version 2"},
        {"crafted.navi", kit::InnerDetailTile(),
         "NaviMesh tile (0, 0) refused: detail mesh without an edge on its polygon's outline"},
    };
    kit::ArchiveSet archives(root);
    auto& pack = archives.Add("world\\", "world.pak");
    for (const auto& c : cases)
        pack.AddFile(c.name, kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(), {{0, 0, c.tile}}));
    archives.Write();
    for (const auto& c : cases) {
        const std::string path =
            root.WriteFile(c.name, kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(), {{0, 0, c.tile}}));
        kit::EngineReportRecorder reports;
        KavelNaviMeshMgr manager;
        KavelNaviMeshStream stream;
        EXPECT_FALSE(stream.Load(path.c_str(), &manager)) << c.name;
        EXPECT_TRUE(reports.Any(c.reason)) << c.name;
        EXPECT_EQ(manager.GetNavMesh(), nullptr) << c.name;
        reports.Clear();
        CTamFileSystem tam(true, true, archives.DataRoot().c_str(), false);
        KavelNaviMeshMgr packed;
        EXPECT_FALSE(LoadNaviFromTam((archives.DataRoot() + "world\\" + c.name).c_str(), &packed)) << c.name;
        EXPECT_TRUE(reports.Any(c.reason)) << c.name;
    }
    kit::EngineReportRecorder reports;
    const std::string mixed = root.WriteFile(
        "mixed.navi", kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(),
                                         {{1, 0, kit::InnerDetailTile()}, {0, 0, kit::OneQuadTile(0, 0, 8, 0)}}));
    KavelNaviMeshMgr manager;
    KavelNaviMeshStream stream;
    EXPECT_TRUE(stream.Load(mixed.c_str(), &manager));
    EXPECT_EQ(KavelNaviMeshStream::CountTiles(&manager), 1);
    EXPECT_TRUE(reports.Any("NaviMesh tile (1, 0) refused"));
}

TEST(NaviFiles, GeometryOnlyFilesRoundTrip) {
    auto built = kit::BuildNaviMesh(kit::LCorridor(24, 4), kit::NaviSettings());
    ASSERT_NE(built, nullptr);
    kit::TempDataRoot root;
    const std::string written = root.Path() + "/soup.geo";
    KavelNaviMeshStream stream;
    ASSERT_TRUE(stream.SaveGeometry(written.c_str(), built.get()));
    const std::string path = plat::ResolveWritePath(written);
    KavelNaviMeshMgr m;
    m.m_tileSize = 16;
    ASSERT_TRUE(stream.LoadGeometry(path.c_str(), &m));
    EXPECT_EQ(m.GetNavMesh(), nullptr);
    EXPECT_EQ(m.GetTriCount(), built->GetTriCount());
    EXPECT_EQ(m.GetVerts()[3], built->GetVerts()[3]);
}

TEST(NaviFiles, MapPiecesLoadThroughTheEngineCallbacksAndAreFoundByTile) {
    kit::TempDataRoot root;
    const std::string path = root.WriteFile(
        "world/3-7/3-7.navi",
        kit::NaviFileBytes(kit::OneQuadSoup(), kit::OneQuadSettings(), {{0, 0, kit::OneQuadTile(0, 0, 8, 0)}}));
    InstallNavMeshCallbacks();
    const nuvor::EngineCallbacks& callbacks = nuvor::GetEngineCallbacks();
    ASSERT_NE(callbacks.loadNavMesh, nullptr);
    void* manager = callbacks.loadNavMesh(path.c_str());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(FindNaviMeshByTile(3, 7), manager);
    EXPECT_EQ(FindNaviMeshByTile(7, 3), nullptr);
    callbacks.releaseNavMesh(manager);
    EXPECT_EQ(FindNaviMeshByTile(3, 7), nullptr);
    EXPECT_EQ(callbacks.loadNavMesh((root.Path() + "/world/none.navi").c_str()), nullptr);
    int tx, tz;
    EXPECT_TRUE(NaviFileTile("a\\b12-3.navi", tx, tz));
    EXPECT_EQ(tx, 12);
    EXPECT_EQ(tz, 3);
    EXPECT_FALSE(NaviFileTile("x-3.navi", tx, tz));
    EXPECT_FALSE(NaviFileTile("1-2.nav", tx, tz));
}

}  // namespace
