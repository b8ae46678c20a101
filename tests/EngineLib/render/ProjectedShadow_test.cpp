// Projected shadows on the recording device: the light the caster is seen from, the caster pass's
// clears, the terrain patches under a caster with their batches, the patch cache and the device
// loss that takes the textures away.
#include "EngineLib/Src/render/ProjectedShadow.h"

#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

void ExpectNear(const gfx::Vector3& a, const gfx::Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ProjectedShadowLight, SteepForLargeCastersAndNeverFlatterThanPointEight) {
    // Scale above 5: nearly straight, whatever the sun does.
    ExpectNear(ProjectedShadow::AdjustedLight(gfx::Vector3(1, 0, 0), 10.0f),
               gfx::Vector3(0.001f, 0.99f, 0.001f).Normalized());
    // A low sun keeps its azimuth and gets y = -0.8.
    const gfx::Vector3 low = ProjectedShadow::AdjustedLight(gfx::Vector3(0.5f, -0.3f, 0.5f), 1.0f);
    EXPECT_NEAR(low.y, -0.8f, 1e-5f);
    EXPECT_NEAR(low.x, low.z, 1e-5f);
    EXPECT_NEAR(low.Length(), 1.0f, 1e-5f);
    // A steep one is only normalised.
    ExpectNear(ProjectedShadow::AdjustedLight(gfx::Vector3(0.2f, -0.9f, 0.0f), 1.0f),
               gfx::Vector3(0.2f, -0.9f, 0.0f).Normalized());
    const gfx::Matrix4 b = ProjectedShadow::TextureBias();
    EXPECT_FLOAT_EQ(b._11, 0.5f);
    EXPECT_FLOAT_EQ(b._22, -0.5f);
    EXPECT_FLOAT_EQ(b._41, 0.50390625f);
    EXPECT_FLOAT_EQ(b._42, 0.50390625f);
}

struct ProjectedShadowFixture : ::testing::Test {
    kit::EngineReportRecorder reports;
    kit::BugReportRecorder bugs;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> terrain;
    std::unique_ptr<ProjectedShadow> shadow;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(kit::WithRenderTargets));
        terrain = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 4);
        terrain->SetCellSize(100.0f);
        shadow = std::make_unique<ProjectedShadow>();
        ASSERT_TRUE(shadow->AcquireTexture());
        ASSERT_TRUE(ShaderSystem::Instance().SelectEffect(21));
    }
    void TearDown() override {
        shadow.reset();
        terrain.reset();
    }
    size_t Draws() const { return engine.device->draws.size(); }
};

TEST_F(ProjectedShadowFixture, CasterPassClearsTheWholeTextureOnceThenOnlyInside) {
    NuvorMainRender& render = *engine.root->GetMainRender();
    EXPECT_EQ(render.ShadowUserCount(), 1u);
    EXPECT_TRUE(shadow->IsDirty());
    const size_t clears = engine.device->clears.size();
    const gfx::Matrix4 world = gfx::Translation(100.0f, 0.0f, 200.0f);
    ASSERT_TRUE(shadow->BeginCasterPass(world, 100.0f, 0.0f, 200.0f, 150, 4, 4, 4, 10.0f));
    EXPECT_EQ(engine.device->clears.size(), clears + 2);
    EXPECT_EQ(engine.device->clears.back().color, ProjectedShadow::kClearColour);
    EXPECT_FALSE(shadow->IsDirty());
    // Ortho width 512 x scale.
    EXPECT_NEAR(shadow->GetLightProjection()._11, 2.0f / 5120.0f, 1e-9f);
    NuvorCamera& camera = engine.Camera();
    EXPECT_EQ(camera.casterColor[0], 4.0f);
    EXPECT_EQ(camera.casterColor[3], 150.0f);
    EXPECT_EQ(camera.shadowProjectionDistance, 16800.0f);
    ASSERT_TRUE(shadow->EndCasterPass());
    ASSERT_TRUE(shadow->BeginCasterPass(world, 100.0f, 0.0f, 200.0f, 150, 4, 4, 4, 1.0f));
    EXPECT_EQ(engine.device->clears.size(), clears + 3);
    ASSERT_TRUE(shadow->EndCasterPass());

    // A device reset takes the texture: the shadow stays idle until it asks again.
    render.InvalidateDeviceObjects();
    EXPECT_FALSE(shadow->HoldsTexture());
    EXPECT_FALSE(shadow->BeginCasterPass(world, 0, 0, 0, 150, 4, 4, 4, 1.0f));
    render.RestoreDeviceObjects();
    EXPECT_TRUE(shadow->AcquireTexture());
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_TRUE(bugs.Reports().empty());
}

// The texture keeps a silhouette only for the key of the pass that drew it, and only while it holds
// that picture: a new key, a texture given back or taken by a device reset draw it again.
TEST_F(ProjectedShadowFixture, ATextureHoldsItsCasterOnlyForThePassThatDrewIt) {
    const std::vector<uint32_t> key = {1, 2, 3}, other = {1, 2, 4};
    EXPECT_FALSE(shadow->HoldsCaster(key));  // nothing drawn yet
    shadow->rendered = true;
    EXPECT_FALSE(shadow->HoldsCaster(key));  // drawn, but from what is not known
    shadow->SetCasterKey(key);
    EXPECT_TRUE(shadow->HoldsCaster(key));
    EXPECT_FALSE(shadow->HoldsCaster(other));
    EXPECT_FALSE(shadow->HoldsCaster({}));

    NuvorMainRender& render = *engine.root->GetMainRender();
    render.InvalidateDeviceObjects();
    EXPECT_FALSE(shadow->HoldsCaster(key));
    render.RestoreDeviceObjects();
    ASSERT_TRUE(shadow->AcquireTexture());
    shadow->rendered = true;
    EXPECT_FALSE(shadow->HoldsCaster(key));  // a texture from the pool holds nothing of it
    shadow->SetCasterKey(key);
    shadow->ReleaseTexture();
    ASSERT_TRUE(shadow->AcquireTexture());
    shadow->rendered = true;
    EXPECT_FALSE(shadow->HoldsCaster(key));
    shadow->SetCasterKey(key);
    shadow->Reset();
    EXPECT_FALSE(shadow->HoldsCaster(key));
}

TEST_F(ProjectedShadowFixture, LostDeviceAndNightDrawNothing) {
    engine.Device().SetDeviceLost(true);
    const size_t clears = engine.device->clears.size();
    EXPECT_FALSE(shadow->BeginCasterPass(gfx::Matrix4::Identity(), 0, 0, 0, 150, 4, 4, 4, 1.0f));
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, false, nullptr);
    EXPECT_EQ(engine.device->clears.size(), clears);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_TRUE(shadow->GetPatches().empty());
    engine.Device().SetDeviceLost(false);
}

TEST_F(ProjectedShadowFixture, ADisplayModeChangeLeavesTheEffectNoFreedShadowTexture) {
    engine.Camera().SetLookAt(900.0f, 800.0f, 400.0f, 1000.0f, 0.0f, 1000.0f);
    shadow->SetupProjection(gfx::Translation(1000.0f, 0.0f, 1000.0f), 0, 0, 0, 1.0f);
    ShaderEffect& effect = ShaderSystem::Instance().GetEffect(21);
    gfx::Texture* texture = shadow->GetTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect.GetTexture("Tex0"), texture);
    texture->AddRef();  // the test's own hold, to look at it afterwards
    // The mode change takes the shadow textures back with the device.
    NuvorMainRender& render = *engine.root->GetMainRender();
    render.InvalidateDeviceObjects();
    render.RestoreDeviceObjects();
    EXPECT_EQ(shadow->GetTexture(), nullptr);
    // Other draws take the device's stages over.
    for (uint32_t stage = 0; stage < gfx::RenderDevice::kMaxStages; ++stage) engine.device->SetTexture(stage, nullptr);
    // The effect still names the texture and holds it: it is not freed under the effect.
    EXPECT_EQ(effect.GetTexture("Tex0"), texture);
    EXPECT_EQ(texture->Release(), 1u);
    // The next pass of the effect binds whatever it holds; a new texture replaces the old hold.
    ASSERT_TRUE(ShaderSystem::Instance().SelectEffect(21));
    ASSERT_TRUE(shadow->AcquireTexture());
    shadow->SetupProjection(gfx::Translation(1000.0f, 0.0f, 1000.0f), 0, 0, 0, 1.0f);
    EXPECT_EQ(effect.GetTexture("Tex0"), shadow->GetTexture());
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, false, nullptr);
    ASSERT_GE(Draws(), 1u);
    EXPECT_EQ(engine.device->draws.back().texture0, shadow->GetTexture());
}

TEST_F(ProjectedShadowFixture, TerrainPatchSpansTheCasterAndDrawsInOneBatch) {
    std::vector<ShadowVertex*> points;
    int32_t columns = 0, rows = 0;
    // Spacing 100, caster at x = 1000 with scale 1: from 600 to 1400 gives i0 6 and i1 15.
    ASSERT_EQ(shadow->CollectTerrainVertices(terrain.get(), points, gfx::Vector3(600, -600, 600),
                                             gfx::Vector3(1400, 600, 1400), columns, rows, 0xFFFFFFFFu),
              0.0f);
    EXPECT_EQ(columns, 10);
    EXPECT_EQ(rows, 10);
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points[0]->x, 600.0f);
    EXPECT_EQ(points[0]->y, 5.0f);  // no map piece: ground 0, lifted by 5
    EXPECT_EQ(points[1]->x, 700.0f);
    EXPECT_EQ(points[10]->z, 700.0f);
    for (ShadowVertex* v : points) ShadowVertexPool::Instance().Free(v);

    // A 4 x 3 patch: 12 vertices and 36 indices, 12 triangles in one draw.
    ShadowPatch patch;
    patch.columns = 4;
    patch.rows = 3;
    EXPECT_EQ(patch.VertexCount(), 12);
    EXPECT_EQ(patch.IndexCount(), 36);

    const uint32_t freeVertices = ShadowVertexPool::Instance().GetFreeCount();
    const uint32_t freePatches = ShadowPatchPool::Instance().GetFreeCount();
    engine.Camera().SetLookAt(900.0f, 800.0f, 400.0f, 1000.0f, 0.0f, 1000.0f);
    shadow->SetupProjection(gfx::Translation(1000.0f, 0.0f, 1000.0f), 0, 0, 0, 1.0f);
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, false, nullptr);
    ASSERT_EQ(Draws(), 1u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, uint32_t(9 * 9 * 2));
    // The receivers come relative to the eye: no world moves them again.
    EXPECT_EQ(engine.device->draws[0].world._41, 0.0f);
    EXPECT_EQ(engine.device->draws[0].world._42, 0.0f);
    EXPECT_EQ(engine.device->draws[0].world._43, 0.0f);
    EXPECT_EQ(engine.device->draws[0].texture0, shadow->GetTexture());
    // Everything went back to the pools.
    EXPECT_EQ(ShadowVertexPool::Instance().GetFreeCount(), freeVertices);
    EXPECT_EQ(ShadowPatchPool::Instance().GetFreeCount(), freePatches);
    EXPECT_TRUE(shadow->GetPatches().empty());

    // Scale 20 counts as 8: 6400 units, 66 columns.
    shadow->Project(terrain.get(), gfx::Vector3(10000.0f, 0.0f, 10000.0f), nullptr, 20.0f, false, nullptr);
    ASSERT_EQ(Draws(), 2u);
    EXPECT_EQ(engine.device->draws[1].primitiveCount, uint32_t(65 * 65 * 2));
}

TEST_F(ProjectedShadowFixture, CachedPatchesAreBuiltOnceAndFlushedWhenLarge) {
    ShadowPatchCache& cache = *engine.root->GetShadowPatchCache();
    int32_t id = 0;
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, true, &id);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(cache.GetBytes(), 10u * 10u * 36u);
    const uint32_t freeVertices = ShadowVertexPool::Instance().GetFreeCount();
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, true, &id);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(ShadowVertexPool::Instance().GetFreeCount(), freeVertices);  // nothing rebuilt
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, engine.device->draws[1].primitiveCount);

    // A miss while more than 512 KB are cached empties the cache; the counter goes on.
    while (cache.GetBytes() <= ShadowPatchCache::kFlushBytes) {
        int32_t fresh = 0;
        shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 8.0f, true, &fresh);
        ASSERT_GT(fresh, 2);
    }
    EXPECT_EQ(cache.Find(9999), nullptr);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetBytes(), 0u);
    int32_t again = 0;
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, true, &again);
    EXPECT_GT(again, 3);
}

TEST_F(ProjectedShadowFixture, PatchesAndTrianglesLargerThanABatchAreSplitWithoutOverrun) {
    // Batches of 25 vertices and 60 indices: the 10 x 10 patch goes in bands of 2 rows that share
    // their edge row.
    shadow->SetBatchMaxima(25, 60);
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), nullptr, 1.0f, false, nullptr);
    ASSERT_EQ(Draws(), 9u);
    uint32_t triangles = 0;
    for (const auto& d : engine.device->draws) triangles += d.primitiveCount;
    EXPECT_EQ(triangles, uint32_t(9 * 9 * 2));

    // Ten extra triangles in batches of at most 25 vertices: never a triangle cut in two.
    shadow->SetBatchMaxima(25, 65000);
    std::vector<ShadowVertex> extra(30);
    const size_t before = Draws();
    shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), &extra, 1.0f, false, nullptr);
    ASSERT_EQ(Draws(), before + 9 + 2);
    EXPECT_EQ(engine.device->draws[before + 9].primitiveCount, 8u);
    EXPECT_EQ(engine.device->draws[before + 10].primitiveCount, 2u);
}

// The receivers' program discards every pixel where the picture is clear: ground beyond the texels
// the caster pass drew is not drawn at all.
TEST_F(ProjectedShadowFixture, ReceiversAreDrawnOnlyWhereTheCasterPassDrewIntoThePicture) {
    const gfx::Matrix4 world = gfx::Translation(1000.0f, 0.0f, 1000.0f);
    std::string error;
    // The recording device's effects carry no programs: one stands in for the receivers'.
    const uint32_t receivers = engine.device->CreatePixelProgram("fragColor = vec4(0.0);", error);
    ASSERT_NE(receivers, 0u) << error;
    const auto project = [&](uint32_t readBack, uint32_t program) {
        engine.device->draws.clear();
        if (!shadow->BeginCasterPass(world, 1000.0f, 0.0f, 1000.0f, 150, 4, 4, 4, 1.0f)) return false;
        // The recording device reads back its clear colour: the silhouette's alpha over all of it.
        engine.device->clearColor = readBack;
        if (!shadow->EndCasterPass()) return false;
        engine.Camera().SetLookAt(900.0f, 800.0f, 400.0f, 1000.0f, 0.0f, 1000.0f);
        shadow->SetupProjection(world, 0, 0, 0, 1.0f);
        engine.device->SetPixelProgram(program);
        std::vector<ShadowVertex> extra(3);
        shadow->Project(terrain.get(), gfx::Vector3(1000.0f, 0.0f, 1000.0f), &extra, 1.0f, false, nullptr);
        return true;
    };
    // Nothing drawn into the picture: no receiver can show anything.
    ASSERT_TRUE(project(ProjectedShadow::kClearColour, receivers));
    EXPECT_EQ(Draws(), 0u);
    EXPECT_GT(shadow->GetDrawnPart()[0], shadow->GetDrawnPart()[2]);
    // The fixed stages discard nothing: they draw it all.
    ASSERT_TRUE(project(ProjectedShadow::kClearColour, 0));
    ASSERT_EQ(Draws(), 2u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, uint32_t(9 * 9 * 2));
    EXPECT_EQ(engine.device->draws[1].primitiveCount, 1u);
    // Drawn all over: the patch's triangles but those wholly beyond an edge of the picture (512
    // wide, the patch 800).
    ASSERT_TRUE(project(0x80050505u, receivers));
    ASSERT_GE(Draws(), 1u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, 96u);
    EXPECT_LT(shadow->GetDrawnPart()[0], 0.0f);
    EXPECT_GT(shadow->GetDrawnPart()[2], 1.0f);
    // On a graphics card the read-back would stall every caster's frame: nothing is read, even an empty
    // picture is taken as drawn all over (the triangles beyond its edges still left out).
    engine.device->readsBackWithoutStall = false;
    ASSERT_TRUE(project(ProjectedShadow::kClearColour, receivers));
    ASSERT_GE(Draws(), 1u);
    EXPECT_EQ(engine.device->draws[0].primitiveCount, 96u);
    EXPECT_EQ(shadow->GetDrawnPart()[0], 0.0f);
    EXPECT_EQ(shadow->GetDrawnPart()[2], 1.0f);
    // Given back, the texture's drawn part is forgotten with it.
    shadow->ReleaseTexture();
    EXPECT_EQ(shadow->GetDrawnPart()[0], 0.0f);
    EXPECT_EQ(shadow->GetDrawnPart()[2], 1.0f);
}

TEST_F(ProjectedShadowFixture, WithoutTerrainNothingIsDrawnNotEvenTheExtraTriangles) {
    std::vector<ShadowVertex> extra(3);
    shadow->Project(nullptr, gfx::Vector3(), &extra, 1.0f, false, nullptr);
    EXPECT_EQ(Draws(), 0u);
    // Given back, the object forgets its texture and starts over.
    shadow->Reset();
    EXPECT_FALSE(shadow->HoldsTexture());
    EXPECT_EQ(engine.root->GetMainRender()->ShadowUserCount(), 0u);
    EXPECT_EQ(shadow->projectionDistance, 16800.0f);
}

}  // namespace
