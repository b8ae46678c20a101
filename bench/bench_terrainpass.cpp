// The ground's pass on the OpenGL device (llvmpipe) at 1024 x 768, as the client draws a piece a
// frame (NuvorMapPiece::Render: the quadtree's selection, culling and one draw a visible leaf
// through the game folder's terrain programs, base layer, further layers, light map and fog in one
// pass), against the same visible triangles drawn as one plain prepared batch: one vertex and index
// buffer of the leaves' cells, one draw, a pixel program that writes the vertex colour alone. The
// piece is of the sample town's kind (its one layer, the base, of one colour, a light map of one
// level); both sides clear the target first and end with a one-pixel read, so the rasteriser's work
// falls in the iteration. Process CPU time. BM_TerrainPassTwoLayers has a second, textured layer over
// part of the piece (no pair: its figure shows what a further layer's reads cost).
// BM_FixedBesidePlainBatch draws the plain batch through the fixed pipeline's program and plainly by
// turns.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "platform/Clock.h"
#include "platform/gfx/RenderDevice.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench_terrainpass {

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kCell = 64.0f, kLeaf = 16.0f * kCell;
constexpr float kEyeX = 16.5f * kLeaf, kEyeY = 900.0f, kEyeZ = 1.5f * kLeaf;
// Frames drawn before the timed ones: the device makes a state's own program after 32 draws of it (the
// general one before that runs every branch), and the client has long passed them.
constexpr int kWarmFrames = 40;

uint32_t Earth(uint32_t, uint32_t, uint32_t) { return 0xFF8B7355u; }
uint32_t Stones(uint32_t x, uint32_t y, uint32_t) { return ((x ^ y) & 4) ? 0xFF9A9A90u : 0xFF6E6A60u; }
uint32_t HalfCovered(uint32_t x, uint32_t, uint32_t) { return x < 16 ? 0xFFFFFFFFu : 0x00FFFFFFu; }

struct Ground {
    kit::TempDataRoot root;
    kit::OpenGLEngine gl;
    std::unique_ptr<NuvorTerrainManager> manager;
    std::shared_ptr<NuvorMapPiece> piece;
    gfx::VertexBuffer* plainVertices = nullptr;
    gfx::IndexBuffer* plainIndices = nullptr;
    uint32_t plainProgram = 0;  // the vertex colour as it is
    uint32_t plainVertexCount = 0, plainTriangles = 0;
    size_t leaves = 0;
    bool ready = false;

    explicit Ground(bool twoLayers = false) {
        // The rasteriser on the client's own thread, as the tests and scripts/measure-frame.sh run it
        // (read when the process's first context is made): with its worker threads the process's CPU
        // time also counts their waits at every flush.
        setenv("LP_NUM_THREADS", "0", 0);
        kit::WriteShaderFiles(root.Path());
        std::error_code error;
        std::filesystem::copy_file(std::string(KAVEL_SOURCE_DIR) + "/data/shaders/terrain.fx",
                                   root.Path() + "/shaderbin/terrain.fxo",
                                   std::filesystem::copy_options::overwrite_existing, error);
        // Rolling ground.
        std::vector<uint16_t> samples(513 * 513);
        for (int32_t z = 0; z < 513; ++z)
            for (int32_t x = 0; x < 513; ++x)
                samples[size_t(z) * 513 + size_t(x)] =
                    uint16_t(300.0 + 120.0 * std::sin(x * 0.11) + 90.0 * std::cos(z * 0.07));
        root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(513, 513, samples));
        kit::DdsDesc earth;
        earth.pixels = Earth;
        earth.width = earth.height = 64;
        kit::DdsDesc stones;
        stones.pixels = Stones;
        stones.width = stones.height = 64;
        root.WriteFile("world/texture/earth.qtx", kit::QtxFile(earth));
        root.WriteFile("world/texture/stones.qtx", kit::QtxFile(stones));
        kit::TargaDesc alpha;
        alpha.width = alpha.height = 32;
        alpha.pixels = HalfCovered;
        root.WriteFile("world/0-0/layer/a1.qtx", kit::TargaQtxFile(alpha));
        kit::LayerDesc base, second;
        base.textureName = "earth.dds";
        base.alphaFileName = "a1.qtx";
        second.textureName = "stones.dds";
        second.alphaFileName = "a1.qtx";
        second.tiling = 4.0f;
        // The town's piece has its base layer alone; the second layer (one read of its texture and one
        // of its alpha map a pixel) is there for BM_TerrainPassTwoLayers' piece.
        root.WriteFile("world/0-0/t.lay", twoLayers ? kit::LayerFile(3.0f, 32, {base, second})
                                                    : kit::LayerFile(3.0f, 32, {base}));
        const std::vector<uint8_t> light(512 * 512, 0xC8);
        root.WriteFile("world/0-0/l.lmp", kit::LightMapFile(512, 512, light, light, light));
        if (!gl.StartIn(root.Path(), kWidth, kHeight)) return;
        manager = std::make_unique<NuvorTerrainManager>(gl.root.get(), nullptr, 1);
        manager->SetCellSize(kCell);
        manager->SetHeightRange(0.0f, 65535.0f);
        manager->SetDrawDistance(4);
        const std::string rootPath = gl.root->GetRootPath();
        manager->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
        manager->SetPieceBounds(1, 1);
        MapSettings settings;
        settings.pieceFolder = rootPath + "\\world\\0-0\\";
        settings.heightMapName = "h.hgt";
        settings.layerFileName = "t.lay";
        settings.lightMapName = "l.lmp";
        piece = manager->LoadPiece(settings);
        if (!piece) return;
        NuvorCamera& camera = *gl.root->GetCamera();
        camera.SetProjection(0.7f, float(kWidth), float(kHeight), 50.0f, 12000.0f);
        camera.SetLookAt(kEyeX, kEyeY, kEyeZ, kEyeX, 200.0f, kEyeZ + 4000.0f);
        // Every block in reach streamed in before the frames.
        for (int i = 0; i < 64; ++i) piece->UpdateStreaming(kEyeX, kEyeY, kEyeZ, 64 * 64, 8, 0);
        Frame();
        leaves = piece->GetTree()->GetVisible().size();
        ready = leaves > 0 && BuildPlainBatch();
    }
    ~Ground() {
        if (plainVertices) plainVertices->Release();
        if (plainIndices) plainIndices->Release();
        piece.reset();
        manager.reset();
    }

    // The visible leaves' cells as one triangle list: position and colour, the lit base colour.
    bool BuildPlainBatch() {
        gfx::RenderDevice& d = gl.Device();
        struct Vertex {
            float x, y, z;
            uint32_t colour;
        };
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        for (const NuvorTerrainQNode* leaf : piece->GetTree()->GetVisible()) {
            const uint32_t first = uint32_t(vertices.size());
            for (int32_t r = 0; r <= 16; ++r)
                for (int32_t c = 0; c <= 16; ++c) {
                    const int32_t gx = leaf->leafX * 16 + c, gz = leaf->leafZ * 16 + r;
                    vertices.push_back({float(gx) * kCell, piece->GetGridHeight(gx, gz), float(gz) * kCell, 0xFF6D5A43u});
                }
            for (uint32_t r = 0; r < 16; ++r)
                for (uint32_t c = 0; c < 16; ++c) {
                    const uint32_t q = first + r * 17 + c;
                    indices.insert(indices.end(), {q, q + 17, q + 1, q + 1, q + 17, q + 18});
                }
        }
        std::string error;
        plainProgram = d.CreatePixelProgram("void main() { fragColor = vec4(vColor.rgb, 1.0); }\n", error);
        if (!plainProgram) return false;
        plainVertexCount = uint32_t(vertices.size());
        plainTriangles = uint32_t(indices.size() / 3);
        const uint32_t format = gfx::fvf::XYZ | gfx::fvf::Diffuse;
        if (gfx::Failed(d.CreateVertexBuffer(uint32_t(vertices.size() * sizeof(Vertex)), gfx::usage::WriteOnly, format,
                                             gfx::pool::Managed, &plainVertices)) ||
            gfx::Failed(d.CreateIndexBuffer(uint32_t(indices.size() * 4), gfx::usage::WriteOnly, gfx::fmt::Index32,
                                            gfx::pool::Managed, &plainIndices)))
            return false;
        void* bytes = nullptr;
        if (gfx::Failed(plainVertices->Lock(0, 0, &bytes, 0))) return false;
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(Vertex));
        plainVertices->Unlock();
        if (gfx::Failed(plainIndices->Lock(0, 0, &bytes, 0))) return false;
        std::memcpy(bytes, indices.data(), indices.size() * 4);
        plainIndices->Unlock();
        return true;
    }

    void Begin() {
        gfx::RenderDevice& d = gl.Device();
        d.Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF6080A0u, 1.0f, 0);
        d.BeginScene();
    }
    void End() {
        gfx::RenderDevice& d = gl.Device();
        d.EndScene();
        std::vector<uint32_t> pixel;
        d.ReadBackBuffer(kWidth / 2, kHeight - 8, 1, 1, pixel);
    }
    // The client's ground pass for the eye's piece.
    void Frame() {
        Begin();
        piece->Render(kEyeX, kEyeZ);
        End();
    }
    void PlainFrame() { PlainBatch(plainProgram); }
    // The same batch through the fixed pipeline (the stage selecting the vertex colour), as the
    // interface's sprites and the figures draw.
    void FixedFrame() { PlainBatch(0); }
    void PlainBatch(uint32_t program) {
        gfx::RenderDevice& d = gl.Device();
        Begin();
        d.SetPixelProgram(program);
        d.SetTexture(0, nullptr);
        d.SetTexture(1, nullptr);
        d.SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1);
        d.SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgDiffuse);
        d.SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1);
        d.SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgDiffuse);
        d.SetTextureStageState(1, gfx::tss::ColorOp, gfx::tss::OpDisable);
        d.SetRenderState(gfx::rs::Lighting, 0);
        d.SetRenderState(gfx::rs::FogEnable, 0);
        d.SetRenderState(gfx::rs::AlphaBlendEnable, 0);
        d.SetRenderState(gfx::rs::ZFunc, gfx::cmp::LessEqual);
        const NuvorCamera& camera = *gl.root->GetCamera();
        d.SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
        d.SetTransform(gfx::ts::View, camera.GetView());
        d.SetTransform(gfx::ts::Projection, camera.GetProjection());
        d.SetFVF(gfx::fvf::XYZ | gfx::fvf::Diffuse);
        d.SetStreamSource(0, plainVertices, 0, 16);
        d.SetIndices(plainIndices);
        d.DrawIndexedPrimitive(gfx::prim::TriangleList, 0, 0, plainVertexCount, 0, plainTriangles);
        d.SetPixelProgram(0);
        End();
    }
};

// One side of the pair: the ground made, warmed, then its frame (the client's pass or the plain
// batch) timed.
void RunGround(benchmark::State& state, bool twoLayers, void (Ground::*frame)(), bool countTriangles) {
    Ground ground(twoLayers);
    if (!ground.ready) {
        state.SkipWithError("the ground did not come up (no display)");
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) (ground.*frame)();
    for (auto _ : state) (ground.*frame)();
    state.counters["leaves"] = double(ground.leaves);
    if (countTriangles) state.counters["triangles"] = double(ground.plainTriangles);
}

void BM_TerrainPass(benchmark::State& state) { RunGround(state, false, &Ground::Frame, true); }
BENCHMARK(BM_TerrainPass)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TerrainPassTwoLayers(benchmark::State& state) { RunGround(state, true, &Ground::Frame, false); }
BENCHMARK(BM_TerrainPassTwoLayers)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PlainTerrainBatch(benchmark::State& state) { RunGround(state, false, &Ground::PlainFrame, true); }
BENCHMARK(BM_PlainTerrainBatch)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The batch through the fixed pipeline's program and the plain one drawn by turns on one ground (the
// first of each iteration alternating), each frame's processor time added to its side's counter: on
// the shared machine a run's frames went from 6 to 11 ms over its seconds on both sides alike, and two
// benchmarks' medians of five then differed by up to a fifth with the same work.
void BM_FixedBesidePlainBatch(benchmark::State& state) {
    Ground ground;
    if (!ground.ready) {
        state.SkipWithError("the ground did not come up (no display)");
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) ground.FixedFrame(), ground.PlainFrame();
    double fixed = 0.0, plain = 0.0;
    const auto timed = [&ground](void (Ground::*frame)(), double& sum) {
        const double start = plat::ProcessCpuSeconds();
        (ground.*frame)();
        sum += plat::ProcessCpuSeconds() - start;
    };
    bool fixedFirst = true;
    for (auto _ : state) {
        if (fixedFirst) timed(&Ground::FixedFrame, fixed), timed(&Ground::PlainFrame, plain);
        else timed(&Ground::PlainFrame, plain), timed(&Ground::FixedFrame, fixed);
        fixedFirst = !fixedFirst;
    }
    const double frames = double(state.iterations());
    state.counters["fixed_ms"] = fixed * 1000.0 / frames;
    state.counters["plain_ms"] = plain * 1000.0 / frames;
    state.counters["triangles"] = double(ground.plainTriangles);
}
BENCHMARK(BM_FixedBesidePlainBatch)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The pass does the plain batch's rasterising and adds its layers' reads, their blend, the light and
// the fog once a pixel, and a draw a leaf: at most as much again as the plain batch (2x). The four
// passes of the per-layer path shaded every ground pixel four times.
KAVEL_BENCH_PAIR("BM_TerrainPass", "BM_PlainTerrainBatch", 2.0);
KAVEL_BENCH_ALONE("BM_TerrainPassTwoLayers");
// The fixed pipeline's program for a state, once it has its own (after 32 draws, which the warm-up
// passes), shades what the plain program does: the vertex colour, selected. A tenth more leaves room
// for the shared machine's noise; the general program, which runs every uniform branch both ways,
// took 3.1x.
KAVEL_BENCH_COUNTER_PAIR("BM_FixedBesidePlainBatch", "fixed_ms", "plain_ms", 1.1);

}  // namespace bench_terrainpass
