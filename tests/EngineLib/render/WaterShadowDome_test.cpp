// The terrain manager's shared water (waves, underwater states, reflection pass, screen quad), the
// projected shadows, the sky dome with its lens flare, the post-processing scene target and the
// ".x" mesh reader, on the recording device.
#include "EngineLib/Src/render/DynamicBuffer.h"
#include "platform/gfx/RecordingDevice.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorPostProcess.h"
#include "EngineLib/Src/render/NuvorShadowClass.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorSkyDome.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/XMesh.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TextureFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include "EntityManager/ClientWorld.h"
#include "utility/OptionConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDomeSide = 513;
constexpr float kDomeCell = 64.0f;

std::string DomeLe32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char(v >> (8 * i));
    return out;
}

// An image map: engine string "EMP", width, height, rows of blue, green, red.
std::string Emp(int32_t w, int32_t h, uint8_t value) {
    std::string s = DomeLe32(3) + "EMP" + DomeLe32(uint32_t(w)) + DomeLe32(uint32_t(h));
    s.append(size_t(w) * size_t(h) * 3, char(value));
    return s;
}

// A hand-written text mesh: one quad (a fan of two triangles) and a triangle.
const char* const kTextMesh =
    "xof 0303txt 0032\n"
    "// a test mesh\n"
    "Frame Root {\n"
    " Mesh dome {\n"
    "  5;\n"
    "  1.0;2.0;3.0;,\n"
    "  -1.0;0.5;0.0;,\n"
    "  0.0;0.0;-2.5;,\n"
    "  4.0;4.0;4.0;,\n"
    "  1e1;-2E0;0.25;;\n"
    "  2;\n"
    "  4;0,1,2,3;,\n"
    "  3;4,3,2;;\n"
    " }\n"
    "}\n";

struct WaterFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> manager;
    void (*script)(gfx::RecordingDevice&) = kit::WithRenderTargets;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(script, (root.Path() + "/client").c_str()));
        manager = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 4);
        manager->SetCellSize(kDomeCell);
        manager->SetHeightRange(0.0f, 65535.0f);
        manager->SetDrawDistance(4);
        manager->SetPieceBounds(4, 4);
    }
    void TearDown() override { manager.reset(); }
    // A flat piece at (px, 0) of height 0, with water at the level when hasWater.
    std::shared_ptr<NuvorMapPiece> Piece(int32_t px, bool hasWater, float level, NuvorTerrainManager* into = nullptr) {
        const std::string folder = "world/" + std::to_string(px) + "-0/";
        root.WriteFile(folder + "h.hgt",
                       kit::HeightMapHeadered(kDomeSide, kDomeSide, std::vector<uint16_t>(size_t(kDomeSide) * kDomeSide, 0)));
        MapSettings s;
        s.pieceX = px;
        s.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\" + std::to_string(px) + "-0\\";
        s.heightMapName = "h.hgt";
        s.hasWater = hasWater ? 1 : 0;
        s.waterLevel = level;
        return (into ? into : manager.get())->LoadPiece(s);
    }
};

TEST_F(WaterFixture, WavePhasesRiseFallAndJump) {
    manager->wavePhase[0] = -0.01f;  // rising
    manager->wavePhase[1] = -0.19f;  // falling
    manager->waveDirection[1] = -1.0f;
    manager->wavePhase[2] = -0.5f;  // rising fast
    manager->AdvanceWaves(1.0f);
    EXPECT_EQ(manager->wavePhase[0], 0.0f);
    EXPECT_EQ(manager->waveDirection[0], -1.0f);
    EXPECT_EQ(manager->wavePhase[1], -1.0f);
    EXPECT_EQ(manager->waveDirection[1], 1.0f);
    EXPECT_FLOAT_EQ(manager->wavePhase[2], -0.4f);
    manager->AdvanceWaves(1.0f);
    EXPECT_FLOAT_EQ(manager->wavePhase[0], -0.029999999f);
    EXPECT_FLOAT_EQ(manager->wavePhase[1], -0.9f);
    EXPECT_FLOAT_EQ(manager->wavePhase[2], -0.3f);
    // The step is chosen where the phase stands: 0.05 above -0.2, 0.030000001 above -0.05.
    manager->wavePhase[2] = -0.15f;
    manager->AdvanceWaves(1.0f);
    EXPECT_FLOAT_EQ(manager->wavePhase[2], -0.1f);
    manager->wavePhase[2] = -0.04f;
    manager->AdvanceWaves(0.5f);
    EXPECT_FLOAT_EQ(manager->wavePhase[2], -0.04f + 0.5f * 0.030000001f);
}

TEST_F(WaterFixture, UnderwaterStatesAndLevels) {
    ASSERT_TRUE(Piece(0, true, 1000.0f));
    ASSERT_TRUE(Piece(1, false, 0.0f));
    const float dryX = 512.0f * kDomeCell + 100.0f;
    const struct { gfx::Vector3 at; int32_t state; } cases[] = {
        {{100, 995, 100}, 1}, {{100, 990, 100}, 1}, {{100, 950, 100}, 2}, {{100, 900.01f, 100}, 2},
        {{100, 900, 100}, 3}, {{dryX, -5000, 100}, 1}, {{-100000, 0, -100000}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(manager->GetUnderwaterState(c.at), c.state) << c.at.y;
    float level = -1.0f;
    EXPECT_TRUE(manager->GetWaterLevel(100, 100, level));
    EXPECT_EQ(level, 1000.0f);
    EXPECT_FALSE(manager->GetWaterLevel(dryX, 100, level));
    EXPECT_EQ(level, 0.0f);
}

TEST_F(WaterFixture, ReflectionMirrorsTheCameraAndRestoresIt) {
    ASSERT_TRUE(manager->HasReflectionTarget());
    ASSERT_NE(manager->GetWaterTexture(), nullptr);
    ASSERT_TRUE(Piece(1, false, 0.0f));
    NuvorCamera& camera = engine.Camera();
    const float x = 512.0f * kDomeCell + 100.0f;
    camera.SetLookAt(x, 50, 100, x + 100, 20, 100);
    EXPECT_FALSE(manager->BeginReflection(false));
    manager->EndReflection(true);  // after a refused begin: nothing
    EXPECT_EQ(camera.GetPosition().y, 50.0f);
    ASSERT_TRUE(manager->BeginReflection(true));
    // Over a piece without water the mirror plane is y = 0.
    EXPECT_EQ(camera.GetPosition().y, -50.0f);
    EXPECT_EQ(camera.GetTarget().y, -20.0f);
    EXPECT_TRUE(engine.Device().reflectionPass);
    EXPECT_EQ(engine.device->clears.back().color, 0xFFFFFFFFu);
    manager->EndReflection(true);
    EXPECT_FALSE(engine.Device().reflectionPass);
    EXPECT_EQ(camera.GetPosition().y, 50.0f);
    EXPECT_EQ(camera.GetTarget().y, 20.0f);
    EXPECT_EQ(engine.device->GetRenderTarget(), nullptr);
}

// The world's reflection frame draws the ground and the mirrored entities cut at the water under
// the camera (nothing below the surface shows in it); no water height, no cut and no drawing.
TEST_F(WaterFixture, TheWorldsReflectionIsCutAtTheWaterUnderTheCamera) {
    manager.reset();
    WorldTerrainHolder holder(engine.root.get(), nullptr);
    NuvorTerrainManager* terrain = holder.GetTerrainManager();
    ASSERT_NE(terrain, nullptr);
    terrain->SetCellSize(kDomeCell);
    terrain->SetHeightRange(0.0f, 65535.0f);
    terrain->SetDrawDistance(4);
    terrain->SetPieceBounds(4, 4);
    ASSERT_TRUE(terrain->HasReflectionTarget());
    ASSERT_TRUE(Piece(1, true, 300.0f, terrain));
    NuvorCamera& camera = engine.Camera();
    const float x = 512.0f * kDomeCell + 100.0f;
    camera.SetLookAt(x, 500, 100, x + 100, 400, 100);
    gfx::RecordingDevice& device = *engine.device;
    const float before[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.SetClipPlane(0, before);
    // The entities, drawn last, were cut the camera's clip offset below the water.
    camera.clipOffset = 25.0f;
    ASSERT_TRUE(terrain->BeginReflection(true));
    holder.RenderReflectedScene(*terrain);
    terrain->EndReflection(true);
    EXPECT_EQ(device.GetClipPlane(0)[1], 1.0f);
    EXPECT_EQ(device.GetClipPlane(0)[3], -275.0f);
    EXPECT_EQ(device.GetRenderState(gfx::rs::ClipPlaneEnable), 0u);
    // The shader passes' projection was cut at the same plane, and only during the frame.
    EXPECT_EQ(camera.clipPlane.b, 1.0f);
    EXPECT_EQ(camera.clipPlane.d, -275.0f);
    EXPECT_FALSE(camera.reflectionClip);
    // Beyond the loaded piece there is no water height: the frame goes on without a cut.
    device.SetClipPlane(0, before);
    camera.SetLookAt(x + 600.0f * kDomeCell, 500, 100, x + 600.0f * kDomeCell + 100, 400, 100);
    holder.RenderReflectedScene(*terrain);
    EXPECT_EQ(device.GetClipPlane(0)[1], 0.0f);
    EXPECT_EQ(device.GetRenderState(gfx::rs::ClipPlaneEnable), 0u);
}

// The options' water reflection decides what the world's reflection pass draws: on, the mirrored
// ground and figures (cut at the water) after the sky; off, the sky alone, so the water shows no
// mirrored world and the frame saves that drawing.
TEST_F(WaterFixture, TheReflectionPassFollowsTheOptionsWaterReflection) {
    manager.reset();
    root.WriteFile("shaderbin/skydome.x", kTextMesh);
    root.WriteFile("shaderbin/cloud.x", kTextMesh);
    WorldTerrainHolder holder(engine.root.get(), nullptr);
    holder.CreateSky(MapPrefClass{});
    NuvorTerrainManager* terrain = holder.GetTerrainManager();
    ASSERT_NE(terrain, nullptr);
    terrain->SetCellSize(kDomeCell);
    terrain->SetHeightRange(0.0f, 65535.0f);
    terrain->SetDrawDistance(4);
    const std::string rootPath = engine.root->GetRootPath();
    terrain->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
    terrain->SetPieceBounds(4, 4);
    // A pond: ground at 0 with its base layer, water at 300.
    root.WriteFile("world/0-0/h.hgt",
                   kit::HeightMapHeadered(kDomeSide, kDomeSide, std::vector<uint16_t>(size_t(kDomeSide) * kDomeSide, 0)));
    kit::LayerDesc base;
    base.alphaFileName = "a.qtx";
    root.WriteFile("world/0-0/t.lay", kit::LayerFile(3.0f, 32, {base}));
    MapSettings s;
    s.pieceFolder = rootPath + "\\world\\0-0\\";
    s.heightMapName = "h.hgt";
    s.layerFileName = "t.lay";
    s.hasWater = 1;
    s.waterLevel = 300.0f;
    ASSERT_TRUE(terrain->LoadPiece(s));
    NuvorCamera& camera = engine.Camera();
    camera.SetProjection(0.7f, 1024, 768, 50.0f, 100000.0f);
    camera.SetLookAt(4000.0f, 2000.0f, 4000.0f, 9000.0f, 300.0f, 9000.0f);
    for (int i = 0; i < 80; ++i) terrain->Update();  // one block a piece a call
    gfx::RecordingDevice& device = *engine.device;
    COptionConfig options(false, false);
    // The pass's draws: all of them, and those cut at the water (the mirrored ground and figures).
    auto pass = [&](bool on) {
        EXPECT_TRUE(options.SetWaterReflection(on));
        EXPECT_EQ(engine.root->GetDevice()->IsReflectionOn(), on);
        const size_t before = device.draws.size();
        holder.UpdateSky();
        size_t cut = 0;
        for (size_t i = before; i < device.draws.size(); ++i) cut += device.draws[i].rs[gfx::rs::ClipPlaneEnable] != 0;
        return std::pair{device.draws.size() - before, cut};
    };
    const auto [onDraws, onCut] = pass(true);
    const auto [offDraws, offCut] = pass(false);
    EXPECT_GT(onCut, 0u);
    EXPECT_EQ(offCut, 0u);
    EXPECT_EQ(offDraws, onDraws - onCut);
    EXPECT_GT(offDraws, 0u);  // the sky is still mirrored into the water
    EXPECT_EQ(pass(true), std::pair(onDraws, onCut));
}

TEST_F(WaterFixture, ScreenQuadCoversTheBackBuffer) {
    gfx::VertexBuffer* quad = manager->GetScreenQuad();
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->Length(), 80u);
    const float w = float(engine.Device().GetBackBufferWidth()), h = float(engine.Device().GetBackBufferHeight());
    const float expected[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
    for (int i = 0; i < 4; ++i) {
        float v[4];
        uint32_t colour;
        std::memcpy(v, quad->Data() + i * 20, 16);
        std::memcpy(&colour, quad->Data() + i * 20 + 16, 4);
        EXPECT_EQ(v[0], expected[i][0]);
        EXPECT_EQ(v[1], expected[i][1]);
        EXPECT_EQ(v[3], 1.0f);
        EXPECT_EQ(colour, 0x7F001244u);
    }
    manager->ReleaseDeviceObjects();
    EXPECT_EQ(manager->GetScreenQuad(), nullptr);
    manager->RestoreDeviceObjects();
    EXPECT_NE(manager->GetScreenQuad(), nullptr);
    EXPECT_TRUE(manager->HasReflectionTarget());
}

void NoRenderTargets(gfx::RecordingDevice& d) { d.renderTargetFormats.clear(); }

struct NoTargetFixture : WaterFixture {
    NoTargetFixture() { script = NoRenderTargets; }
};

TEST_F(NoTargetFixture, WithoutRenderTargetsThereIsNoReflectionAndNoReport) {
    EXPECT_FALSE(manager->HasReflectionTarget());
    EXPECT_FALSE(manager->BeginReflection(true));
    EXPECT_FALSE(reports.Any("watersurface"));
    // The options' water reflection cannot take, and the device's query stays off with its switch on.
    COptionConfig options(false, false);
    EXPECT_FALSE(options.SetWaterReflection(true));
    EXPECT_FALSE(options.waterReflection);
    engine.root->GetDevice()->reflectionSwitch = true;
    EXPECT_FALSE(engine.root->GetDevice()->IsReflectionOn());
}

// ---- projected shadows ----

struct ShadowFixture : WaterFixture {
    std::unique_ptr<NuvorShadowClass> shadow;
    void SetUp() override {
        WaterFixture::SetUp();
        root.WriteFile("bitmaps/effect/shadow.emp", Emp(4, 4, 200));
        root.WriteFile("bitmaps/effect/shadowalpha.emp", Emp(4, 4, 100));
        shadow = std::make_unique<NuvorShadowClass>(engine.root.get());
        ASSERT_TRUE(shadow->LoadTexture("shadow.emp", "shadowalpha.emp", "effect"));
        engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
    }
    void TearDown() override {
        shadow.reset();
        WaterFixture::TearDown();
    }
    void Add(const gfx::Vector3& at, float size = 1.0f) {
        ShadowCasterDescription d;
        d.size = size;
        d.terrain = manager.get();
        d.position = &at;
        shadow->AddCaster(d);
    }
    size_t Draws() const {
        size_t n = 0;
        for (const std::string& c : engine.device->calls) n += c == "Draw";
        return n;
    }
};

TEST(ShadowGrid, CellsGiveTwoTrianglesEach) {
    std::vector<uint16_t> out;
    NuvorShadowClass::AppendGridIndices(2, 2, 0, out);
    EXPECT_EQ(out, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    out.clear();
    NuvorShadowClass::AppendGridIndices(3, 2, 10, out);
    EXPECT_EQ(out, (std::vector<uint16_t>{10, 13, 11, 11, 13, 14, 11, 14, 12, 12, 14, 15}));
    NuvorShadowCaster caster;
    const gfx::Matrix4 m = NuvorShadowClass::CasterTextureMatrix(caster);  // identity view and projection
    EXPECT_EQ(m._41, 0.50390625f);
    EXPECT_EQ(m._42, 0.50390625f);
    EXPECT_EQ(m._11, 0.5f);
    EXPECT_EQ(m._22, -0.5f);
}

TEST_F(ShadowFixture, GridFollowsTheCellsAndLiftsAboveTheGround) {
    Add({5000, 0, 5000});
    ASSERT_EQ(shadow->GetCasterCount(), 1u);
    const NuvorShadowCaster& c = *shadow->GetCasters()[0];
    // x0 = trunc(4400 / 64) = 68, x1 = trunc(5600 / 64 + 1) = 88.
    EXPECT_EQ(c.nx, 21);
    EXPECT_EQ(c.nz, 21);
    EXPECT_EQ(c.vertices[0].x, 68.0f * 64.0f);
    EXPECT_EQ(c.vertices[0].y, 5.0f);  // no piece: ground 0
    EXPECT_EQ(c.vertices[0].diffuse, 0xFF010101u);
    // A box that comes out one point wide is dropped.
    manager->SetCellSize(4096.0f);
    Add({-2000, 0, 2000});
    EXPECT_EQ(shadow->GetCasterCount(), 1u);
}

TEST_F(ShadowFixture, BatchesSplitAtTheCapacitiesAndOversizedCastersAreSkipped) {
    for (int i = 0; i < 3; ++i) Add({5000.0f + 3000.0f * float(i), 0, 5000});
    shadow->vertexCapacity = 1000;  // two grids of 441 points fit one batch
    shadow->Render();
    EXPECT_EQ(shadow->lastBatches, 2);
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(shadow->GetCasterCount(), 0u);
    for (int i = 0; i < 2; ++i) Add({5000.0f + 3000.0f * float(i), 0, 5000});
    shadow->vertexCapacity = 441;  // a grid alone does not fit: never written past the lock
    shadow->Render();
    EXPECT_EQ(shadow->lastSkipped, 2);
    EXPECT_EQ(shadow->lastBatches, 0);
    EXPECT_EQ(Draws(), 3u);
}

TEST_F(ShadowFixture, DrawnIndicesAndVerticesMatchTheGrid) {
    Add({5000, 0, 5000});
    shadow->Render();
    NuvorDynamicBufferPair* pair = engine.root->GetMainRender()->GetBufferSetA();
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(pair->Indices().GetBuffer()->Data()) + pair->startIndex;
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 21, 1, 1, 21, 22}));
    EXPECT_EQ(pair->indexCount, 6 * 20 * 20);
    EXPECT_EQ(pair->vertexCount, 441);
}

TEST_F(ShadowFixture, NightSkipRefusesAndKeepsQueuedCasters) {
    Add({5000, 0, 5000});
    ASSERT_EQ(shadow->GetCasterCount(), 1u);
    auto* sky = new NuvorEnvironment(engine.root.get());
    engine.root->AttachSky(sky);
    engine.Device().daylight = true;
    sky->SetSunAngle(3.0f);
    ASSERT_TRUE(engine.Device().IsSunDown());
    Add({8000, 0, 5000});
    EXPECT_EQ(shadow->GetCasterCount(), 1u);
    shadow->Render();
    EXPECT_EQ(shadow->GetCasterCount(), 1u);
    EXPECT_EQ(Draws(), 0u);
    sky->SetSunAngle(0.5f);
    shadow->Render();
    EXPECT_EQ(shadow->GetCasterCount(), 0u);
    EXPECT_EQ(Draws(), 1u);
}

// ---- sky dome, lens flare, post-processing target ----

TEST(SkyDome, ReshapeSwapsScalesAndLowers) {
    float v[2][4] = {{1, 2, 3, 9}, {0, 0, 0, 7}};
    NuvorSkyDome::Reshape(reinterpret_cast<uint8_t*>(v), 2, 16);
    EXPECT_EQ(v[0][0], 100.0f);
    EXPECT_EQ(v[0][1], 300.0f);
    EXPECT_EQ(v[0][2], 200.0f);
    EXPECT_EQ(v[0][3], 9.0f);  // the rest of the vertex is left alone
    EXPECT_EQ(v[1][1], -60.0f);
}

TEST_F(WaterFixture, DomeLoadsItsMeshAndKeepsTheProjection) {
    root.WriteFile("shaderbin/skydome.x", kTextMesh);
    root.WriteFile("shaderbin/cloud.x", kTextMesh);
    NuvorSkyDome dome(engine.root.get(), std::string(engine.root->GetRootPath()) + "\\", "");
    ASSERT_TRUE(dome.HasDome());
    EXPECT_TRUE(dome.HasCloudMesh());
    const NuvorSkyMesh* mesh = dome.GetDome();
    ASSERT_EQ(mesh->VertexCount(), 5u);
    float p[3];
    std::memcpy(p, mesh->vertices.data(), 12);
    EXPECT_EQ(p[0], 100.0f);
    EXPECT_EQ(p[1], 300.0f);
    EXPECT_EQ(p[2], 200.0f);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 3, 2}));
    NuvorCamera& camera = engine.Camera();
    const gfx::Matrix4 before = camera.GetProjection();
    dome.RenderSky(0.05f);
    EXPECT_GT(dome.domeDraws, 0);
    EXPECT_EQ(camera.GetProjection(), before);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::FogEnable), 1u);
    EXPECT_FALSE(reports.Any("skydome"));
    // The flare: twelve elements and room for six 28-byte vertices each.
    const NuvorLensFlare& flare = dome.GetLensFlare();
    EXPECT_EQ(flare.GetElementCount(), 12);
    ASSERT_NE(flare.GetVertexBuffer(), nullptr);
    EXPECT_EQ(flare.GetVertexBuffer()->Length(), 12u * 168u);
    EXPECT_EQ(flare.GetVertexBuffer()->Format(), 0x144u);
    EXPECT_EQ(flare.GetElement(11).image, 3);
    EXPECT_EQ(flare.GetElement(11).position, -1.3f);
    EXPECT_GE(flare.GetRandomFactor(), 0.5f);
    EXPECT_LE(flare.GetRandomFactor(), 1.0f);
    // The flare's hook is drawn in the batcher's mode 35, and the device is left in mode 2.
    kit::TextQueue batcher;
    batcher.Sprites().Setup();
    engine.device->SetRenderState(gfx::rs::AlphaBlendEnable, 1);
    dome.RenderFlare();
    EXPECT_EQ(batcher.Sprites().GetRenderMode(), 2);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::AlphaBlendEnable), 0u);
    EXPECT_EQ(engine.device->GetTextureStageState(0, gfx::tss::ColorOp), gfx::tss::OpSelectArg1);
}

// Far from the origin (a tile 1.6 million units out) the dome still lies around the eye: its vertices
// keep their distance from it and lie before it where the view looks.
TEST_F(WaterFixture, TheDomeIsDrawnAroundTheEyeWhereverTheCameraStands) {
    root.WriteFile("shaderbin/skydome.x", kTextMesh);
    root.WriteFile("shaderbin/cloud.x", kTextMesh);
    NuvorSkyDome dome(engine.root.get(), std::string(engine.root->GetRootPath()) + "\\", "");
    ASSERT_TRUE(dome.HasDome());
    const gfx::Vector3 eye(1624320.0f, 5271.0f, 50525.0f);
    engine.Camera().SetLookAt(eye.x, eye.y, eye.z, eye.x, eye.y + 100.0f, eye.z + 1000.0f);
    const size_t before = engine.device->draws.size();
    dome.RenderSky(0.05f);
    ASSERT_GT(engine.device->draws.size(), before);
    const auto& draw = engine.device->draws.back();
    // The first vertex, (100, 300, 200) after reshaping, lies 374 from the eye, in front of it.
    const gfx::Vector4 seen = gfx::Transform(gfx::Vector4{100.0f, 300.0f, 200.0f, 1.0f}, draw.world * draw.view);
    EXPECT_NEAR(std::sqrt(seen.x * seen.x + seen.y * seen.y + seen.z * seen.z), std::sqrt(140000.0f), 0.5f);
    EXPECT_GT(seen.z, 0.0f);
}

TEST_F(WaterFixture, MissingDomeIsReportedOnceAndNotDrawn) {
    root.WriteFile("shaderbin/cloud.x", kTextMesh);
    engine.device->vertexBufferResults.push_back(gfx::result::OutOfVideoMemory);  // the flare's buffer
    NuvorSkyDome dome(engine.root.get(), std::string(engine.root->GetRootPath()) + "\\", "");
    EXPECT_FALSE(dome.HasDome());
    EXPECT_EQ(dome.GetLensFlare().GetVertexBuffer(), nullptr);
    dome.RenderSky(0.05f);
    dome.RenderFlare();
    EXPECT_EQ(dome.domeDraws, 0);
    int named = 0;
    for (const auto& r : reports.Reports()) named += r.body.find("skydome.x") != std::string::npos;
    EXPECT_EQ(named, 1);
}

TEST_F(WaterFixture, DisabledPostTargetLeavesTheDeviceAlone) {
    NuvorPostProcess* post = engine.root->GetMainRender()->GetPostProcess();
    ASSERT_NE(post, nullptr);
    EXPECT_FALSE(post->IsEnabled());
    const size_t clears = engine.device->clears.size();
    EXPECT_FALSE(post->BeginSceneTarget());
    EXPECT_EQ(engine.device->clears.size(), clears);
    EXPECT_EQ(engine.device->GetRenderTarget(), nullptr);
    // Enabled with its own target: bound and cleared black, the back buffer kept aside.
    post->SetEnabled(true);
    ASSERT_TRUE(post->IsEnabled());
    gfx::Surface* surface = nullptr;
    post->GetSceneTexture()->GetSurfaceLevel(0, &surface);
    EXPECT_TRUE(post->BeginSceneTarget());
    EXPECT_EQ(engine.device->GetRenderTarget(), surface);
    EXPECT_EQ(engine.device->clears.back().color, 0u);
    surface->Release();
    engine.device->SetRenderTarget(0, nullptr);
    gfx::Texture* texture = post->GetBloomTexture(1);
    gfx::LockedRect rect;
    ASSERT_EQ(texture->LockRect(0, rect, 0), gfx::result::Ok);
    std::memset(rect.bits, 0x7F, 4);
    texture->UnlockRect(0);
    EXPECT_EQ(post->ClearTexture(texture), 0);
    EXPECT_EQ(texture->LevelData(0)[0], 0u);
    post->ReleaseSurfaces();
    post->ReleaseSurfaces();  // every reference is cleared after its release
    EXPECT_EQ(post->GetSavedTarget(), nullptr);
}

// ---- the .x and DDS volume readers ----

// A DDS volume file from the format's byte table: magic, 124-byte header (flags at 8, height 12,
// width 16, depth 24, pixel format from 76: size 32, flags 80, four-cc 84, bits 88, masks 92..104,
// caps2 at 112), then the texels.
std::string DdsVolume(uint32_t w, uint32_t h, uint32_t d, uint32_t pfFlags, uint32_t bits, uint32_t fourCC,
                      const uint32_t masks[4], uint32_t caps2, size_t texelBytes) {
    std::string s = "DDS " + DomeLe32(124) + DomeLe32(0x1007 | 0x800000) + DomeLe32(h) + DomeLe32(w) + DomeLe32(0) + DomeLe32(d) + DomeLe32(1);
    for (int i = 0; i < 11; ++i) s += DomeLe32(0);
    s += DomeLe32(32) + DomeLe32(pfFlags) + DomeLe32(fourCC) + DomeLe32(bits);
    for (int i = 0; i < 4; ++i) s += DomeLe32(masks[i]);
    s += DomeLe32(0x1000) + DomeLe32(caps2) + DomeLe32(0) + DomeLe32(0) + DomeLe32(0);
    for (size_t i = 0; i < texelBytes; ++i) s += char(i & 0xFF);
    return s;
}

TEST(DdsVolumeReader, ReadsUncompressedVolumesAndRefusesTheRest) {
    const uint32_t argb[4] = {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}, none[4] = {0, 0, 0, 0};
    gfx::VolumeImageData v;
    std::string reason;
    std::string file = DdsVolume(4, 2, 3, 0x41, 32, 0, argb, 0x200000, 4 * 2 * 3 * 4);
    ASSERT_EQ(file.size(), 128u + 96u);
    ASSERT_TRUE(gfx::ReadDdsVolume(reinterpret_cast<const uint8_t*>(file.data()), file.size(), v, &reason)) << reason;
    EXPECT_EQ(v.width, 4u);
    EXPECT_EQ(v.height, 2u);
    EXPECT_EQ(v.depth, 3u);
    EXPECT_EQ(v.format, gfx::fmt::A8R8G8B8);
    EXPECT_EQ(v.bytes.size(), 96u);
    EXPECT_EQ(v.bytes[95], 95);
    file = DdsVolume(8, 8, 8, 0x20000, 8, 0, none, 0x200000, 512);
    ASSERT_TRUE(gfx::ReadDdsVolume(reinterpret_cast<const uint8_t*>(file.data()), file.size(), v, &reason)) << reason;
    EXPECT_EQ(v.bytesPerTexel, 1u);
    const struct { std::string bytes, reason; } bad[] = {
        {DdsVolume(4, 2, 3, 0x41, 32, 0, argb, 0x200000, 95), "ends early"},
        {DdsVolume(4, 2, 3, 0x41, 32, 0, argb, 0, 96), "not a volume"},
        {DdsVolume(4, 4, 4, 0x4, 0, 0x31545844u, none, 0x200000, 64), "compressed"},
        {DdsVolume(0x10000, 0x10000, 0x10000, 0x41, 32, 0, argb, 0x200000, 16), "size"},
        {"DDS short", "not a DDS"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(gfx::ReadDdsVolume(reinterpret_cast<const uint8_t*>(b.bytes.data()), b.bytes.size(), v, &reason));
        EXPECT_NE(reason.find(b.reason), std::string::npos) << reason;
    }
}

// A DDS cube map: the same header with caps2 0x200 | 0xFC00, six faces of one level (uncompressed
// 32-bit: face f's texels all hold colour f) or DXT1 blocks.
std::string DdsCube(uint32_t size, uint32_t caps2, bool dxt1, size_t cut = 0) {
    const uint32_t argb[4] = {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}, none[4] = {0, 0, 0, 0};
    std::string s = DdsVolume(size, size, 0, dxt1 ? 0x4 : 0x41, dxt1 ? 0 : 32, dxt1 ? 0x31545844u : 0,
                              dxt1 ? none : argb, caps2, 0);
    s.replace(8, 4, DomeLe32(0x1007));  // no depth
    for (uint32_t f = 0; f < 6; ++f) {
        if (dxt1) {
            // One block: both end colours pure red (0xF800), every index 0.
            for (uint32_t b = 0; b < ((size + 3) / 4) * ((size + 3) / 4); ++b) s += DomeLe32(0xF800F800u) + DomeLe32(0);
        } else {
            for (uint32_t i = 0; i < size * size; ++i) s += DomeLe32(0xFF000000u | (f * 0x10u));
        }
    }
    s.resize(s.size() - cut);
    return s;
}

TEST(DdsCubeReader, ReadsTheSixFacesAndRefusesTheRest) {
    gfx::CubeImageData cube;
    std::string reason;
    std::string file = DdsCube(2, 0x200 | 0xFC00, false);
    ASSERT_TRUE(gfx::ReadDdsCube(reinterpret_cast<const uint8_t*>(file.data()), file.size(), cube, &reason)) << reason;
    EXPECT_EQ(cube.size, 2u);
    EXPECT_EQ(cube.format, gfx::fmt::A8R8G8B8);
    ASSERT_EQ(cube.bytes.size(), 6u * 2 * 2 * 4);
    EXPECT_EQ(cube.bytes[5 * 16], 0x50);  // face 5's blue byte
    file = DdsCube(4, 0x200 | 0xFC00, true);
    ASSERT_TRUE(gfx::ReadDdsCube(reinterpret_cast<const uint8_t*>(file.data()), file.size(), cube, &reason)) << reason;
    ASSERT_EQ(cube.bytes.size(), 6u * 4 * 4 * 4);
    EXPECT_EQ(cube.bytes[2], 0xFF);  // red, decoded
    const struct { std::string bytes, reason; } bad[] = {
        {DdsCube(2, 0x200 | 0xFC00, false, 1), "ends early"},
        {DdsCube(2, 0x200 | 0x0C00, false), "not a full cube"},
        {DdsCube(2, 0x200 | 0xFC00, false).replace(12, 8, DomeLe32(4096) + DomeLe32(4096)), "size"},
        {DdsCube(2, 0x200 | 0xFC00, false).replace(12, 8, DomeLe32(2) + DomeLe32(4)), "size"},
        {"DDS short", "not a DDS"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(gfx::ReadDdsCube(reinterpret_cast<const uint8_t*>(b.bytes.data()), b.bytes.size(), cube, &reason));
        EXPECT_NE(reason.find(b.reason), std::string::npos) << reason;
    }
}

// The lobby cube map is made on the first call from "shaderbin\LobbyCube.dds"; while the file is
// missing every call tries again and gives null.
TEST(LobbyCube, MadeOnFirstUseAndRetriedWhileMissing) {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(kit::WithRenderTargets, (root.Path() + "/client").c_str()));
    NuvorMainRender& render = *engine.root->GetMainRender();
    EXPECT_EQ(render.GetLobbyCubeMap(), nullptr);
    root.WriteFile("shaderbin/LobbyCube.dds", DdsCube(2, 0x200 | 0xFC00, false));
    gfx::Texture* cube = render.GetLobbyCubeMap();
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsCube());
    EXPECT_EQ(cube->Width(), 2u);
    EXPECT_EQ(render.GetLobbyCubeMap(), cube);
}

// The cloud layer makes the noise volume a device texture (luminance spread to grey) and binds it
// on stage 3 with the cloud effect of a shader-model-2 device.
TEST(CloudNoise, TheNoiseVolumeIsADeviceTextureOnStageThree) {
    kit::TempDataRoot root;
    const uint32_t none[4] = {0, 0, 0, 0};
    root.WriteFile("shaderbin/noisevolume.dds", DdsVolume(4, 4, 2, 0x20000, 8, 0, none, 0x200000, 32));
    {
        kit::RecordingEngine engine;
        ASSERT_TRUE(engine.Start(
            [](gfx::RecordingDevice& d) {
                d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
                d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
            },
            (root.Path() + "/client").c_str()));
        NuvorCloudLayer* clouds = engine.root->GetMainRender()->GetCloudLayer();
        ASSERT_NE(clouds, nullptr);
        gfx::Texture* noise = clouds->GetNoiseVolume();
        ASSERT_NE(noise, nullptr);
        EXPECT_TRUE(noise->IsVolume());
        EXPECT_EQ(noise->Depth(), 2u);
        EXPECT_EQ(noise->Format(), gfx::fmt::X8R8G8B8);
        const std::vector<uint8_t>& texels = noise->LevelData(0);
        ASSERT_EQ(texels.size(), 4u * 4u * 2u * 4u);
        // Texel 21 (second slice) had luminance 21.
        EXPECT_EQ(texels[21 * 4], 21);
        EXPECT_EQ(texels[21 * 4 + 2], 21);
        EXPECT_EQ(texels[21 * 4 + 3], 0xFF);
        ShaderSystem& shaders = ShaderSystem::Instance();
        ASSERT_TRUE(shaders.SelectEffect(NuvorCloudLayer::kCloudEffect));
        shaders.SetMaterial(NuvorRenderRecord{}, 0.0f);
        EXPECT_EQ(engine.device->GetTexture(3), noise);
        shaders.EndEffect();
        shaders.OnResetDevice();
        // The renderer's own, made on the first request and kept.
        gfx::Texture* own = engine.root->GetMainRender()->GetNoiseVolume();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->LevelData(0), texels);
        EXPECT_EQ(engine.root->GetMainRender()->GetNoiseVolume(), own);
    }

    // A volume that is not one: reported, and no texture.
    kit::TempDataRoot broken;
    broken.WriteFile("shaderbin/noisevolume.dds", "DDS short");
    kit::EngineReportRecorder reports;
    kit::RecordingEngine other;
    ASSERT_TRUE(other.Start(nullptr, (broken.Path() + "/client").c_str()));
    EXPECT_EQ(other.root->GetMainRender()->GetCloudLayer()->GetNoiseVolume(), nullptr);
    EXPECT_EQ(other.root->GetMainRender()->GetNoiseVolume(), nullptr);
}

// ---- the .x reader ----

// A binary ".x" file written token by token: 16-bit token ids, little-endian payloads.
struct XBinary {
    std::string bytes;
    explicit XBinary(const char* width = "0032") { bytes = std::string("xof 0303bin ") + width; }
    XBinary& Word(uint16_t v) {
        bytes.push_back(char(v & 0xFF));
        bytes.push_back(char(v >> 8));
        return *this;
    }
    XBinary& Dword(uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(char((v >> (8 * k)) & 0xFF));
        return *this;
    }
    XBinary& Name(const std::string& text) {
        Word(1).Dword(uint32_t(text.size()));
        bytes += text;
        return *this;
    }
    XBinary& Integers(const std::vector<uint32_t>& values) {
        Word(6).Dword(uint32_t(values.size()));
        for (uint32_t v : values) Dword(v);
        return *this;
    }
    XBinary& Floats(const std::vector<float>& values) {
        Word(7).Dword(uint32_t(values.size()));
        for (float f : values) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            Dword(bits);
        }
        return *this;
    }
    XBinary& Doubles(const std::vector<double>& values) {
        Word(7).Dword(uint32_t(values.size()));
        for (double d : values) {
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            Dword(uint32_t(bits)).Dword(uint32_t(bits >> 32));
        }
        return *this;
    }
};

TEST(XMeshReader, ReadsBinaryFiles) {
    // A template named Mesh first (not an object), then a frame holding a named mesh: four
    // vertices, one quad fanned into two triangles and one triangle.
    XBinary x;
    x.Word(31).Name("Mesh").Word(10).Word(5);
    for (int k = 0; k < 4; ++k) x.Dword(0x3D82F70Au + k);
    x.Word(40).Name("nVertices").Word(20).Word(11);
    x.Name("Frame").Name("Root").Word(10).Name("Mesh").Name("Dome").Word(10);
    x.Integers({4}).Floats({0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}).Word(3).Dword(2).Integers({4, 0, 1, 2, 3, 3, 2, 1, 0});
    x.Word(11).Word(11);
    gfx::XMeshData mesh;
    std::string reason;
    ASSERT_TRUE(gfx::ReadXMesh(reinterpret_cast<const uint8_t*>(x.bytes.data()), x.bytes.size(), mesh, &reason))
        << reason;
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.positions[6], 1.0f);
    EXPECT_EQ(mesh.positions[8], 1.0f);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 2, 1, 0}));

    // 64-bit floats.
    XBinary wide("0064");
    wide.Name("Mesh").Word(10).Integers({3}).Doubles({0, 0, 0, 2.5, 0, 0, 0, 0, -4}).Integers({1, 3, 0, 1, 2}).Word(11);
    ASSERT_TRUE(gfx::ReadXMesh(reinterpret_cast<const uint8_t*>(wide.bytes.data()), wide.bytes.size(), mesh, &reason))
        << reason;
    EXPECT_EQ(mesh.positions[3], 2.5f);
    EXPECT_EQ(mesh.positions[8], -4.0f);

    // A list longer than the file, an unknown token, a face index past the vertices, no mesh.
    XBinary longList;
    longList.Name("Mesh").Word(10).Word(7).Dword(1000000).Dword(0);
    XBinary unknown;
    unknown.Word(99).Name("Mesh").Word(10);
    XBinary outside;
    outside.Name("Mesh").Word(10).Integers({1}).Floats({1, 2, 3}).Integers({1, 3, 0, 0, 1});
    XBinary none;
    none.Name("Frame").Word(10).Word(11);
    XBinary notANumber;  // a count given as a float that is no number
    notANumber.Name("Mesh").Word(10).Floats({std::numeric_limits<float>::quiet_NaN(), 0, 0, 0});
    const struct { std::string bytes, reason; } bad[] = {
        {longList.bytes, "vertex count"},
        {unknown.bytes, "unknown token"},
        {outside.bytes, "outside"},
        {none.bytes, "no Mesh"},
        {notANumber.bytes, "vertex count"},
        {XBinary("0016").bytes, "float size"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(gfx::ReadXMesh(reinterpret_cast<const uint8_t*>(b.bytes.data()), b.bytes.size(), mesh, &reason));
        EXPECT_NE(reason.find(b.reason), std::string::npos) << reason;
    }
}

TEST(XMeshReader, ReadsTextAndRefusesWhatItCannot) {
    gfx::XMeshData mesh;
    std::string reason;
    const std::string text = kTextMesh;
    ASSERT_TRUE(gfx::ReadXMesh(reinterpret_cast<const uint8_t*>(text.data()), text.size(), mesh, &reason)) << reason;
    EXPECT_EQ(mesh.VertexCount(), 5u);
    EXPECT_EQ(mesh.positions[12], 10.0f);
    EXPECT_EQ(mesh.positions[13], -2.0f);
    const struct { std::string bytes, reason; } bad[] = {
        {"xof 0303tzip0032 xxxxxxxx", "compressed"},
        {"xof 0303bzip0032 xxxxxxxx", "compressed"},
        {"xof 0303txt 0032 Mesh { 99999999; 1;2;3;; }", "vertex count"},
        {"xof 0303txt 0032 Mesh { 1; 1;2;3;; 1; 3;0,1,2;; }", "outside"},
        {"xof 0303txt 0032 Mesh { 2; 1;2;3;, 4;5;", "ends early"},
        {"not an x file at all", "not an x"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(gfx::ReadXMesh(reinterpret_cast<const uint8_t*>(b.bytes.data()), b.bytes.size(), mesh, &reason))
            << b.bytes;
        EXPECT_NE(reason.find(b.reason), std::string::npos) << reason;
    }
}

}  // namespace

// ---- the water surface tree ----

namespace {

constexpr int32_t kDomeBlock = 64 * 64;

struct WaterTreeFixture : WaterFixture {
    std::shared_ptr<NuvorMapPiece> FlatPiece(int32_t px, uint16_t height, float level) {
        const std::string folder = "world/" + std::to_string(px) + "-0/";
        root.WriteFile(folder + "h.hgt",
                       kit::HeightMapHeadered(kDomeSide, kDomeSide, std::vector<uint16_t>(size_t(kDomeSide) * kDomeSide, height)));
        MapSettings s;
        s.pieceX = px;
        s.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\" + std::to_string(px) + "-0\\";
        s.heightMapName = "h.hgt";
        s.hasWater = 1;
        s.waterLevel = level;
        s.waterColor = 0x80204060u;
        return manager->LoadPiece(s);
    }
    void LookDownFrom(float x, float y, float z) {
        engine.Camera().SetProjection(0.7f, 1024, 768, 50.0f, 100000.0f);
        engine.Camera().SetLookAt(x, y, z, x, y - 1.0f, z + 0.001f);
    }
};

TEST(WaterLeaf, VerticesAndStripOrder) {
    uint8_t grid[25 * 36];
    NuvorWaterQuadTree::LeafVertices(2, 3, 64, 500.0f, 0x11223344u, grid);
    float p[3], uv[2];
    uint32_t colour;
    std::memcpy(p, grid + 7 * 36, 12);  // row 1, column 2
    std::memcpy(&colour, grid + 7 * 36 + 24, 4);
    std::memcpy(uv, grid + 7 * 36 + 28, 8);
    EXPECT_EQ(p[0], 16.0f * 2 * 64 + 2 * 4 * 64);
    EXPECT_EQ(p[1], 500.0f);
    EXPECT_EQ(p[2], 16.0f * 3 * 64 + 1 * 4 * 64);
    EXPECT_EQ(colour, 0x11223344u);
    EXPECT_FLOAT_EQ(uv[0], 0.4f);
    EXPECT_FLOAT_EQ(uv[1], 0.2f);
    int32_t order[25];
    NuvorWaterQuadTree::StripOrder(order);
    EXPECT_EQ(std::vector<int32_t>(order, order + 6), (std::vector<int32_t>{0, 5, 1, 6, 2, 7}));
    EXPECT_EQ(std::vector<int32_t>(order + 20, order + 25), (std::vector<int32_t>{20, 21, 22, 23, 24}));
}

TEST_F(WaterTreeFixture, ExemptLeavesStreamingAndPatches) {
    auto atLevel = FlatPiece(0, 1000, 1000.0f);
    auto justBelow = FlatPiece(1, 1000, 1000.01f);
    ASSERT_TRUE(atLevel && atLevel->GetWater());
    NuvorWaterQuadTree* water = atLevel->GetWater();
    EXPECT_FALSE(water->GetBlock(0, 0)->HasChildren());
    EXPECT_TRUE(water->IsPatchExempt(0, 0));  // no patch yet
    water->UpdateStreaming(10.0f, 0.0f, 10.0f, kDomeBlock, 1, 0);  // flag clear: every near block
    for (auto [i, j] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) EXPECT_TRUE(water->GetBlock(i, j)->HasChildren());
    EXPECT_FALSE(water->GetBlock(2, 0)->HasChildren());
    ASSERT_NE(water->GetPatch(0, 0), nullptr);
    EXPECT_TRUE(water->IsPatchExempt(0, 0));  // every sample exactly at the level
    justBelow->GetWater()->UpdateStreaming(10.0f, 0.0f, 10.0f, kDomeBlock, 1, 1);
    EXPECT_FALSE(justBelow->GetWater()->IsPatchExempt(0, 0));  // 0.01 below: drawable
    EXPECT_FALSE(justBelow->GetWater()->GetBlock(0, 1)->HasChildren());  // one block per call
    // Far and built more than 30 s ago: given back, its patches cleared.
    water->SetBlockTime(0, 0, NuvorPerformanceTime() - 31.0);
    water->UpdateStreaming(7.5f * kDomeBlock, 0.0f, 7.5f * kDomeBlock, kDomeBlock, 1, 1);
    EXPECT_FALSE(water->GetBlock(0, 0)->HasChildren());
    EXPECT_EQ(water->GetPatch(0, 0), nullptr);
    EXPECT_TRUE(water->GetBlock(0, 1)->HasChildren());
}

TEST_F(WaterTreeFixture, SelectionIsStrictAtTwentyThreeThousandAndDraws) {
    auto piece = FlatPiece(0, 0, 1000.0f);
    NuvorWaterQuadTree* water = piece->GetWater();
    water->UpdateStreaming(10.0f, 0.0f, 10.0f, kDomeBlock, 0, 0);  // block (0, 0) alone
    LookDownFrom(512.0f, 1000.0f + 23000.0f, 512.0f);  // exactly 23000 above leaf (0, 0)'s centre
    EXPECT_FALSE(water->SelectVisible(0, 0));
    EXPECT_FALSE(water->GetVisible().empty());
    LookDownFrom(512.0f, 1000.0f + 22999.0f, 512.0f);
    EXPECT_TRUE(water->SelectVisible(0, 0));
    // A leaf beyond the draw distance is not selected even on screen.
    manager->SetDrawDistance(0);
    water->SelectVisible(0, 0);
    EXPECT_EQ(water->GetVisible().size(), 1u);
    manager->SetDrawDistance(4);
    water->SelectVisible(0, 0);
    const size_t visible = water->GetVisible().size();
    EXPECT_EQ(visible, 16u);
    water->GetPatch(1, 1)->hidden = 1;
    water->SelectVisible(0, 0);
    EXPECT_EQ(water->GetVisible().size(), visible - 1);
    water->AdvanceAndRender(0.5f);
    EXPECT_EQ(water->GetWaterTime(), 0.5f);
    EXPECT_GE(water->leafDraws, int32_t(visible - 1));
    EXPECT_EQ(water->tintDraws, 0);
    EXPECT_FALSE(water->IsUnderwater());
    // Exactly at the level is not under water; below it the tint is drawn.
    LookDownFrom(512.0f, 1000.0f, 512.0f);
    water->Render();
    EXPECT_FALSE(water->IsUnderwater());
    LookDownFrom(512.0f, 999.0f, 512.0f);
    water->Render();
    EXPECT_TRUE(water->IsUnderwater());
    EXPECT_EQ(water->tintDraws, 1);
    // The manager selects every piece's water for the reflection pass.
    LookDownFrom(512.0f, 2000.0f, 512.0f);
    EXPECT_TRUE(manager->IsWaterVisible());
}

// A piece away from the origin: its selection made before the reflection pass outlives the frame's
// later streaming, and its leaves are drawn where the piece lies, under the camera looking down.
TEST_F(WaterTreeFixture, APieceAwayFromTheOriginDrawsItsSelectedLeavesInItsPlace) {
    auto piece = FlatPiece(1, 0, 1000.0f);
    NuvorWaterQuadTree* water = piece->GetWater();
    const float ox = 512.0f * kDomeCell;
    water->UpdateStreaming(10.0f, 0.0f, 10.0f, kDomeBlock, 0, 0);
    LookDownFrom(ox + 512.0f, 3000.0f, 512.0f);
    ASSERT_TRUE(water->SelectVisible(0, 0));
    const size_t visible = water->GetVisible().size();
    ASSERT_GT(visible, 0u);
    // Streaming again (every flush of a frame's draws does), with nothing given back.
    water->UpdateStreaming(10.0f, 0.0f, 10.0f, kDomeBlock, 0, 1);
    EXPECT_EQ(water->GetVisible().size(), visible);
    const size_t before = engine.device->draws.size();
    water->Render();
    EXPECT_EQ(water->leafDraws, int32_t(visible));
    ASSERT_GT(engine.device->draws.size(), before);
    // Leaf (0, 0)'s middle vertex, piece-local (512, 1000, 512), lies 2000 straight below the eye.
    const auto& draw = engine.device->draws[before];
    const gfx::Vector4 seen = gfx::Transform(gfx::Vector4{512.0f, 1000.0f, 512.0f, 1.0f}, draw.world * draw.view);
    EXPECT_NEAR(seen.x, 0.0f, 5.0f);
    EXPECT_NEAR(seen.y, 0.0f, 5.0f);
    EXPECT_NEAR(seen.z, 2000.0f, 5.0f);
    // A block given back takes its leaves out of the list.
    water->SetBlockTime(0, 0, NuvorPerformanceTime() - 31.0);
    water->UpdateStreaming(7.5f * kDomeBlock, 0.0f, 7.5f * kDomeBlock, kDomeBlock, 1, 1);
    EXPECT_TRUE(water->GetVisible().empty());
}

// Near a piece's edge the neighbour's water is drawn as its ground is; the underwater tint, which
// covers the screen, only once: by the camera's piece.
TEST_F(WaterTreeFixture, TheNeighboursWaterIsDrawnAcrossThePiecesEdge) {
    auto near = FlatPiece(0, 0, 1000.0f);
    auto beyond = FlatPiece(1, 0, 1000.0f);
    ASSERT_TRUE(near && beyond && near->GetWater() && beyond->GetWater());
    const float edge = 512.0f * kDomeCell, leaf = 16.0f * kDomeCell;
    engine.Camera().SetProjection(0.7f, 1024, 768, 50.0f, 100000.0f);
    engine.Camera().SetLookAt(edge - 3.0f * leaf, 3000.0f, 16.5f * leaf, edge + 6.0f * leaf, 1000.0f, 16.5f * leaf);
    for (int i = 0; i < 40; ++i) manager->Update();  // one block a piece a call
    ASSERT_TRUE(manager->IsWaterVisible());
    ASSERT_FALSE(beyond->GetWater()->GetVisible().empty());
    manager->RenderGroundWater();
    EXPECT_GT(near->GetWater()->leafDraws, 0);
    EXPECT_EQ(beyond->GetWater()->leafDraws, int32_t(beyond->GetWater()->GetVisible().size()));
    // Under the water, looking across the edge: both surfaces drawn, one tint.
    engine.Camera().SetLookAt(edge - 3.0f * leaf, 500.0f, 16.5f * leaf, edge + 6.0f * leaf, 600.0f, 16.5f * leaf);
    ASSERT_TRUE(manager->IsWaterVisible());
    const int32_t drawnBeyond = beyond->GetWater()->leafDraws;
    manager->RenderGroundWater();
    EXPECT_GT(beyond->GetWater()->leafDraws, drawnBeyond);
    EXPECT_TRUE(beyond->GetWater()->IsUnderwater());
    EXPECT_EQ(near->GetWater()->tintDraws, 1);
    EXPECT_EQ(beyond->GetWater()->tintDraws, 0);
}

TEST_F(WaterTreeFixture, ABlockOnTheShoreBuildsAndDrawsItsStrips) {
    // Ground above the water for sample rows below 100, under it beyond: a straight shore at z ~ 6400.
    std::vector<uint16_t> samples(size_t(kDomeSide) * kDomeSide);
    for (int32_t z = 0; z < kDomeSide; ++z)
        for (int32_t x = 0; x < kDomeSide; ++x) samples[size_t(z) * kDomeSide + size_t(x)] = uint16_t(z < 100 ? 1500 : 200);
    root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(kDomeSide, kDomeSide, samples));
    MapSettings s;
    s.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\0-0\\";
    s.heightMapName = "h.hgt";
    s.hasWater = 1;
    s.waterLevel = 1000.0f;
    // The map's two water pictures, the waves' foam: colour and alpha, in the bitmap folder.
    root.WriteFile("bitmaps/foam.emp", kit::EmpFile(4, 4, 230, 240, 245));
    root.WriteFile("bitmaps/foam_alpha.emp", kit::EmpFile(4, 4, 128, 0, 0));
    s.waterTexture1 = std::string(engine.root->GetRootPath()) + "\\foam.emp";
    s.waterTexture2 = std::string(engine.root->GetRootPath()) + "\\foam_alpha.emp";
    auto piece = manager->LoadPiece(s);
    ASSERT_TRUE(piece && piece->GetWater() && piece->GetTree());
    ASSERT_NE(piece->GetWater()->GetPicture(), nullptr);
    piece->UpdateStreaming(2000.0f, 0.0f, 6400.0f, kDomeBlock, 1, 0);
    const NuvorTerrainQNode* block = piece->GetTree()->GetBlock(0, 1);
    ASSERT_TRUE(block->HasChildren());
    EXPECT_GT(block->shoreIndexCount, 0);
    EXPECT_EQ(block->shoreVertexCount % 2, 0);
    EXPECT_EQ(piece->GetTree()->GetBlock(0, 0)->shoreIndexCount, 0);  // dry block: no strip
    engine.Camera().SetProjection(0.7f, 1024, 768, 50.0f, 100000.0f);
    engine.Camera().SetLookAt(2000.0f, 3000.0f, 2000.0f, 2000.0f, 1000.0f, 6400.0f);
    ASSERT_TRUE(piece->GetWater()->SelectVisible(1, 6));
    piece->GetWater()->Render();
    EXPECT_GT(piece->GetTree()->shoreDraws, 0);
    // The strips draw their waves with the piece's water picture (the surface with the reflection).
    ASSERT_TRUE(ShaderSystem::Instance().SelectEffect(12));
    EXPECT_EQ(ShaderSystem::Instance().GetCurrent()->GetTexture("Tex0"), piece->GetWater()->GetPicture());
}

}  // namespace
