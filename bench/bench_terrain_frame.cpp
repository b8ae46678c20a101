// One terrain frame step on a ridge piece, camera low before the ridge: leaf selection with the
// occlusion horizon and the drawing of the surviving leaves, against selecting by frustum and draw
// distance alone and drawing every selected leaf.
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace bench_terrain_frame {

// A leaf is 16 x 16 cells, so it is 1,024 units wide, and the piece's 512 cells a side make 32
// leaves.
constexpr float kCell = 64.0f, kLeaf = 16.0f * kCell;

// One piece, camera and recording device serve both benchmarks, so the two sides differ only in
// how they select leaves.
struct Setup {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> manager;
    std::shared_ptr<NuvorMapPiece> piece;

    Setup() {
        engine.Start(
            [](gfx::RecordingDevice& d) {
                d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
                d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
            },
            (root.Path() + "/client").c_str());
        manager = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 1);
        manager->SetCellSize(kCell);
        // The range spans all 16-bit sample values, so a sample is its height in units: 6000
        // stands 6,000 high.
        manager->SetHeightRange(0.0f, 65535.0f);
        manager->SetDrawDistance(12);
        std::vector<uint16_t> samples(513 * 513);
        // Rows 87 to 113 form the ridge across the whole width, z 5,568 to 7,232 in units; all
        // other ground lies between 100 and 139.
        for (int32_t z = 0; z < 513; ++z)
            for (int32_t x = 0; x < 513; ++x)
                samples[size_t(z) * 513 + size_t(x)] = uint16_t(std::abs(z - 100) < 14 ? 6000 : 100 + (x * 7 + z * 3) % 40);
        root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(513, 513, samples));
        kit::LayerDesc layer;
        layer.alphaFileName = "a.qtx";
        root.WriteFile("world/0-0/t.lay", kit::LayerFile(3.0f, 32, {layer, layer}));
        MapSettings settings;
        settings.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\0-0\\";
        settings.heightMapName = "h.hgt";
        settings.layerFileName = "t.lay";
        piece = manager->LoadPiece(settings);
        // The eye is in leaf (16, 4) at z 4,505.6, some 1,060 units before the ridge and far below
        // its top, looking level along +z, so the ridge covers the ground behind it.
        engine.Camera().SetLookAt(16.5f * kLeaf, 300.0f, 4.4f * kLeaf, 16.5f * kLeaf, 300.0f, 20000.0f);
        engine.Camera().SetFarPlane(16000.0f);
        // Streamed once before timing, because the occlusion benchmark's loop does no streaming of
        // its own.
        piece->GetTree()->UpdateStreaming(16.5f * kLeaf, 300.0f, 4.4f * kLeaf, 64 * 64, 8, 0);
    }
    // Run after every frame on both sides, so that the recorded calls and draws do not pile up
    // over the iterations. The tree's visible list is left alone.
    void Trim() {
        engine.device->calls.clear();
        engine.device->draws.clear();
    }
};

Setup& Shared() {
    // Built by whichever benchmark runs first, before its timed loop, and never deleted, so no
    // destructor runs at exit.
    static Setup* setup = new Setup();
    return *setup;
}

void BM_TerrainFrameWithOcclusion(benchmark::State& state) {
    Setup& s = Shared();
    NuvorTerrainQuadTree* tree = s.piece->GetTree();
    for (auto _ : state) {
        // The arguments are the eye's leaf: 16.5 and 4.4 leaves, rounded down.
        tree->ProcessAndRender(16, 4, 0, 0);
        s.Trim();
    }
    // Counts the last frame's leaves; comparing it with the other benchmark's counter shows how
    // many the horizon removed.
    state.counters["leaves"] = double(tree->GetVisible().size());
}
BENCHMARK(BM_TerrainFrameWithOcclusion);

void BM_TerrainFrameByFrustumAndDistance(benchmark::State& state) {
    Setup& s = Shared();
    NuvorTerrainQuadTree* tree = s.piece->GetTree();
    for (auto _ : state) {
        tree->UpdateStreaming(16.5f * kLeaf, 300.0f, 4.4f * kLeaf, 64 * 64, 8, 0);  // empties the list
        // ProcessAndRender is bypassed, so its inputs are set by hand: the camera's leaf and the
        // root's state must be in place before SelectNodes walks down from the root, and Render
        // then draws the selection with no horizon test between.
        tree->SetCameraLeaf(16, 4);
        tree->GetRoot()->frustumState = 1;
        tree->SelectNodes(tree->GetRoot());
        tree->Render();
        s.Trim();
    }
    state.counters["leaves"] = double(tree->GetVisible().size());
}
BENCHMARK(BM_TerrainFrameByFrustumAndDistance);

// The horizon test must save more than it costs: no slower than selecting without it (1x).
KAVEL_BENCH_PAIR("BM_TerrainFrameWithOcclusion", "BM_TerrainFrameByFrustumAndDistance", 1.0);

}  // namespace bench_terrain_frame
