// Water selection and drawing over a fully streamed piece: the water tree's selection (frustum
// tests that stop at whole subtrees, exempt and hidden leaves skipped) and the drawing of what it
// keeps, against testing all 1024 leaves one by one against the frustum and the draw distance.
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"
#include "EngineLib/Src/actor/NuvorStaticBuffer.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "EngineLib/Src/render/TerrainGeometry.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace bench_water {

constexpr float kCell = 64.0f, kLeaf = 16.0f * kCell;

struct Setup {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> manager;
    std::shared_ptr<NuvorMapPiece> piece;

    Setup() {
        engine.Start(
            [](gfx::RecordingDevice& d) {
                d.renderTargetFormats.insert(gfx::fmt::A8R8G8B8);
                d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
                d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
            },
            (root.Path() + "/client").c_str());
        manager = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 1);
        manager->SetCellSize(kCell);
        manager->SetHeightRange(0.0f, 65535.0f);
        manager->SetDrawDistance(12);
        // A shore: the ground falls below the water level toward +z.
        std::vector<uint16_t> samples(513 * 513);
        for (int32_t z = 0; z < 513; ++z)
            for (int32_t x = 0; x < 513; ++x) samples[size_t(z) * 513 + size_t(x)] = uint16_t(z < 120 ? 1500 : 200);
        root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(513, 513, samples));
        MapSettings settings;
        settings.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\0-0\\";
        settings.heightMapName = "h.hgt";
        settings.hasWater = 1;
        settings.waterLevel = 1000.0f;
        piece = manager->LoadPiece(settings);
        engine.Camera().SetProjection(0.7f, 1024, 768, 50.0f, 40000.0f);
        engine.Camera().SetLookAt(16.5f * kLeaf, 1800.0f, 4.4f * kLeaf, 16.5f * kLeaf, 1500.0f, 20000.0f);
        piece->GetWater()->UpdateStreaming(16.5f * kLeaf, 1800.0f, 4.4f * kLeaf, 64 * 64, 16, 0);
    }
    void Trim() {
        engine.device->calls.clear();
        engine.device->draws.clear();
    }
};

Setup& Shared() {
    static Setup* setup = new Setup();
    return *setup;
}

void BM_WaterTreeSelectAndDraw(benchmark::State& state) {
    Setup& s = Shared();
    NuvorWaterQuadTree* water = s.piece->GetWater();
    size_t kept = 0;
    for (auto _ : state) {
        water->SelectVisible(16, 4);
        kept = water->GetVisible().size();
        water->Render();
        s.Trim();
    }
    state.counters["leaves"] = double(kept);
}
BENCHMARK(BM_WaterTreeSelectAndDraw);

void BM_WaterEveryLeafOneByOne(benchmark::State& state) {
    Setup& s = Shared();
    NuvorWaterQuadTree* water = s.piece->GetWater();
    NuvorFrustum* frustum = s.engine.Camera().GetFrustum();
    std::vector<NuvorWaterQNode*> kept;
    NuvorCamera& camera = s.engine.Camera();
    for (auto _ : state) {
        kept.clear();
        // The same widened view as the tree's selection.
        camera.SetProjection(camera.GetFieldOfView() + 0.3f, camera.GetViewportWidth(), camera.GetViewportHeight(),
                             camera.GetNear(), camera.GetFar());
        for (int32_t x = 0; x < NuvorWaterQuadTree::kLeavesPerSide; ++x)
            for (int32_t z = 0; z < NuvorWaterQuadTree::kLeavesPerSide; ++z) {
                NuvorWaterQNode* leaf = water->GetPatch(x, z);
                if (!leaf || leaf->exempt || leaf->hidden || frustum->TestSphere(6, leaf->centre, leaf->radius) == 2)
                    continue;
                const double dx = x - 16.0, dz = z - 4.0;
                if (int32_t(std::sqrt(dx * dx + dz * dz)) <= s.manager->GetDrawDistance()) kept.push_back(leaf);
            }
        camera.SetProjection(camera.GetFieldOfView() - 0.3f, camera.GetViewportWidth(), camera.GetViewportHeight(),
                             camera.GetNear(), camera.GetFar());
        // The same draw calls per kept leaf as the tree's drawing.
        gfx::RenderDevice* device = s.engine.device;
        const TerrainSharedList& strips = s.manager->GetWaterStrips();
        device->SetIndices(strips.buffer->GetBuffer());
        for (NuvorWaterQNode* leaf : kept) {
            device->SetStreamSource(0, leaf->vertexBuffer->buffer->GetBuffer(), 0, 36);
            device->DrawIndexedPrimitive(gfx::prim::TriangleStrip, leaf->baseVertex, uint32_t(leaf->firstVertex), 25,
                                         uint32_t(leaf->stripStart), uint32_t(strips.count - 2));
        }
        s.Trim();
    }
    state.counters["leaves"] = double(kept.size());
}
BENCHMARK(BM_WaterEveryLeafOneByOne);

// Selection alone, both ways.
void BM_WaterTreeSelectOnly(benchmark::State& state) {
    NuvorWaterQuadTree* water = Shared().piece->GetWater();
    for (auto _ : state) benchmark::DoNotOptimize(water->SelectVisible(16, 4));
}
BENCHMARK(BM_WaterTreeSelectOnly);

void BM_WaterEveryLeafSelectOnly(benchmark::State& state) {
    Setup& s = Shared();
    NuvorWaterQuadTree* water = s.piece->GetWater();
    NuvorCamera& camera = s.engine.Camera();
    std::vector<NuvorWaterQNode*> kept;
    for (auto _ : state) {
        kept.clear();
        camera.SetProjection(camera.GetFieldOfView() + 0.3f, camera.GetViewportWidth(), camera.GetViewportHeight(),
                             camera.GetNear(), camera.GetFar());
        NuvorFrustum* frustum = camera.GetFrustum();
        for (int32_t x = 0; x < NuvorWaterQuadTree::kLeavesPerSide; ++x)
            for (int32_t z = 0; z < NuvorWaterQuadTree::kLeavesPerSide; ++z) {
                NuvorWaterQNode* leaf = water->GetPatch(x, z);
                if (!leaf || leaf->exempt || leaf->hidden || frustum->TestSphere(6, leaf->centre, leaf->radius) == 2)
                    continue;
                const double dx = x - 16.0, dz = z - 4.0;
                if (int32_t(std::sqrt(dx * dx + dz * dz)) <= s.manager->GetDrawDistance()) kept.push_back(leaf);
            }
        camera.SetProjection(camera.GetFieldOfView() - 0.3f, camera.GetViewportWidth(), camera.GetViewportHeight(),
                             camera.GetNear(), camera.GetFar());
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["leaves"] = double(kept.size());
}
BENCHMARK(BM_WaterEveryLeafSelectOnly);


// The tree's walk and the leaves' draws through the device against a plain loop over the leaves. Measured
// 1.55-1.60x in this round's runs on two pinned cores of the loaded machine (2.44x the round before): the goal
// leaves the machine's swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_WaterTreeSelectAndDraw", "BM_WaterEveryLeafOneByOne", 4.0);
// The same selection: the tree's walk over a piece of only 1024 leaves may cost more than it saves, at most
// 2.4x (0.8-1.4x measured).
KAVEL_BENCH_PAIR("BM_WaterTreeSelectOnly", "BM_WaterEveryLeafSelectOnly", 2.4);

}  // namespace bench_water
