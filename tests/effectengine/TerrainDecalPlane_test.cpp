// Ground decals on a terrain piece whose height rises with x (a quarter unit per unit): the grid's
// bands end on the 512-unit lines, corners float 10 over the ground, a turned decal is laid again
// on the ground under its turned corners, and drawing queues one effect quad per grid unit with the
// decal texture of the manager.
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "effectengine/KavelTerrainDecalPlane.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSide = 513;

struct DecalOnTerrain : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> terrain;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        terrain = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 10);
        terrain->SetCellSize(4.0f);
        terrain->SetHeightRange(0.0f, 65535.0f);
        terrain->SetDrawDistance(4);
        const std::string rootPath = engine.root->GetRootPath();
        terrain->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
        terrain->SetPieceBounds(16, 16);
        std::vector<uint16_t> samples(size_t(kSide) * kSide);
        for (int32_t z = 0; z < kSide; ++z)
            for (int32_t x = 0; x < kSide; ++x) samples[size_t(z) * kSide + x] = uint16_t(x);
        root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(kSide, kSide, samples));
        MapSettings& s = terrain->GetMapSettings();
        s = MapSettings();
        s.pieceFolder = rootPath + "\\world\\0-0\\";
        s.heightMapName = "h.hgt";
        auto piece = std::make_shared<NuvorMapPiece>(terrain.get());
        ASSERT_TRUE(piece->IsLoaded());
        terrain->SetPiece(NuvorTerrainManager::KeyOf(0, 0), piece);
        NuvorParticleRender::Shared().Clear();
    }
    void TearDown() override {
        NuvorParticleRender::Shared().Clear();
        terrain.reset();
    }
    static float Ground(float x) { return x / 4.0f; }
};

TEST_F(DecalOnTerrain, BandsEndOnTerrainLinesAndCornersFollowTheGround) {
    KavelTerrainDecalPlane decal;
    decal.BuildMesh(Vector3(1000, 0, 1000), 100, 100, false);
    EXPECT_FALSE(decal.IsBuilt());  // not enabled
    decal.SetEnabled(true);
    decal.BuildMesh(Vector3(1000, 0, 1000), 100, 100, false);
    ASSERT_TRUE(decal.IsBuilt());

    // Row 7 would run 1020-1030 and crosses 1024: it stops there and row 8 starts there.
    const auto& row7 = decal.GetQuad(7, 0);
    EXPECT_FLOAT_EQ(row7.corners[1].z, 1020.0f);
    EXPECT_FLOAT_EQ(row7.corners[0].z, 1024.0f);
    EXPECT_FLOAT_EQ(row7.uv[0].v, 0.74f);
    EXPECT_FLOAT_EQ(decal.GetQuad(8, 0).corners[1].z, 1024.0f);
    EXPECT_FLOAT_EQ(decal.GetQuad(8, 0).corners[0].z, 1040.0f);
    // Columns along x have no line to cross here: ten steps of 10, u from 0 to 1.
    const auto& last = decal.GetQuad(9, 9);
    EXPECT_FLOAT_EQ(last.corners[3].x, 1050.0f);
    EXPECT_FLOAT_EQ(last.uv[3].u, 1.0f);
    EXPECT_FLOAT_EQ(decal.GetQuad(0, 0).corners[1].x, 950.0f);
    EXPECT_FLOAT_EQ(decal.GetQuad(0, 0).uv[1].u, 0.0f);
    for (const auto* q : {&row7, &last})
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(q->corners[c].y, Ground(q->corners[c].x) + 10.0f);
            EXPECT_EQ(q->colours[c], 0xFFFFFFFFu);
        }

    // A rectangle reaching past the loaded piece fails and stays undrawn.
    decal.BuildMesh(Vector3(2040, 0, 1000), 100, 100, false);
    EXPECT_FALSE(decal.IsBuilt());
    decal.BuildMesh(Vector3(-5000, 0, 1000), 100, 100, false);
    EXPECT_FALSE(decal.IsBuilt());
}

TEST_F(DecalOnTerrain, APlacedDecalIsTurnedAndLaidOnTheGroundUnderItsCorners) {
    KavelTerrainDecalPlane decal;
    decal.SetEnabled(true);
    const Vector3 centre(1000, 0, 600);
    const float quarter = 3.14159265f / 2.0f;
    decal.Place(centre, Vector3(0, quarter, 0), 64, 32, 200);
    ASSERT_TRUE(decal.IsBuilt());
    EXPECT_EQ(decal.GetAlpha(), 200);
    // Unturned corner 2 of unit (0, 0) is (968, 584); a quarter turn swaps the half sizes.
    const gfx::Vector3& corner = decal.GetQuad(0, 0).corners[1];
    EXPECT_NEAR(std::fabs(corner.x - centre.x), 16.0f, 0.01f);
    EXPECT_NEAR(std::fabs(corner.z - centre.z), 32.0f, 0.01f);
    EXPECT_NEAR(corner.y, Ground(corner.x) + 1.0f, 0.01f);
    EXPECT_EQ(decal.GetQuad(5, 5).colours[2], 0xC8FFFFFFu);
}

TEST_F(DecalOnTerrain, DrawingQueuesOneQuadPerUnitWithTheManagersTexture) {
    KavelTerrainDecalPlaneTextureManager textures;
    ASSERT_EQ(textures.GetCount(), 14u);
    EXPECT_STREQ(KavelTerrainDecalPlaneTextureManager::FileName(5), "BG_Etc_FootLineL_A01.qtx");
    EXPECT_TRUE(textures.GetTexture(14).IsNull());
    EXPECT_TRUE(textures.GetTexture(-1).IsNull());
    const ResHandle right = textures.GetTexture(6);
    ASSERT_FALSE(right.IsNull());
    EXPECT_FALSE(right == textures.GetTexture(5));

    KavelTerrainDecalPlane decal;
    decal.SetEnabled(true);
    decal.BuildMesh(Vector3(500, 0, 500), 40, 40, false);
    ASSERT_TRUE(decal.IsBuilt());
    decal.Render(6);
    EXPECT_TRUE(NuvorParticleRender::Shared().GetQueued().empty());  // no texture of its own yet
    decal.SetTexture(right);
    decal.Render(6);
    const auto& queued = NuvorParticleRender::Shared().GetQueued();
    ASSERT_EQ(queued.size(), 100u);
    EXPECT_EQ(queued[0].textureHandle[0], int(right.word1));
    EXPECT_EQ(queued[0].textureHandle[1], int(right.word2));
    EXPECT_FLOAT_EQ(queued[99].corners[3].position.x, 520.0f);
    const int plain = queued[0].drawMode;
    decal.RenderBlended(6);
    ASSERT_EQ(queued.size(), 200u);
    EXPECT_NE(queued[100].drawMode, plain);

    // A copy draws the same grid; a disabled plane draws nothing.
    KavelTerrainDecalPlane copy = decal;
    NuvorParticleRender::Shared().Clear();
    copy.Render(6);
    EXPECT_EQ(NuvorParticleRender::Shared().GetQueued().size(), 100u);
    copy.SetEnabled(false);
    NuvorParticleRender::Shared().Clear();
    copy.Render(6);
    EXPECT_TRUE(NuvorParticleRender::Shared().GetQueued().empty());
}

}  // namespace
