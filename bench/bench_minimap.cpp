// One frame of the mini map's picture for a walking player: the quarter images around the player
// copied into the 512 x 512 layer, the marks pulsed into their layer and the round cut, against one
// plain copy of a 512 x 512 layer into another. The mini map redraws only when its inputs change, so
// a standing player would time a frame that copies nothing: the player here takes a step of one map
// pixel every frame, out and back along a path that crosses quarter edges.
#include "Interface3/MiniMap/KavelMapManager.h"

#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace bench_minimap {

using KavelMiniMap::KavelMapManager;

uint32_t Tile(uint32_t x, uint32_t y, uint32_t) { return 0xFF000000u | (x * 2) << 16 | (y * 2) << 8 | 0x40; }

struct Setup {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    KavelMapManager* manager = nullptr;
    float player[3] = {3 * 262144.0f + 100000.0f, 0.0f, 3 * 262144.0f + 100000.0f};

    Setup() {
        const std::string quarter = kit::TargaQtxFile({128, 128, 32, false, false, 0, Tile});
        // Tile (3, 3) and its neighbours: every quarter the 5 x 5 block around the player can ask for.
        for (int tx = 2; tx <= 4; ++tx)
            for (int ty = 2; ty <= 4; ++ty)
                for (int k = 0; k < 16; ++k) {
                    char name[64];
                    std::snprintf(name, sizeof name, "World/MiniMap/MiniMap_%d-%d-%d.qtx", tx, ty, k);
                    root.WriteFile(name, quarter);
                }
        root.WriteFile("World/MiniMap/MinimapNoImage.qtx", quarter);
        engine.Start(nullptr, (root.Path() + "/KavelClient").c_str());
        manager = new KavelMapManager();
        const Vector3 at(player[0], 0.0f, player[2]);
        for (int i = 0; i < 4; ++i)
            manager->AddPositionMark(KavelMiniMap::kMarkBlue, Vector3(at.x + 4000.0f * float(i), 0, at.z), "", 0.0f);
        KavelMapManager::Update(player, 0.0f);  // every picture loaded once
    }
};

Setup& Shared() {
    static Setup* setup = new Setup();
    return *setup;
}

// One map pixel is a 128th of a quarter's side.
constexpr float kStep = KavelMapManager::kQuarterSize / float(KavelMapManager::kQuarterPixels);
constexpr int kStepsOut = 160;  // 160 pixels: over a quarter's edge both ways

void BM_MiniMapFrame(benchmark::State& state) {
    Setup& s = Shared();
    const float start[3] = {s.player[0], s.player[1], s.player[2]};
    int step = 0;
    for (auto _ : state) {
        const int along = step < kStepsOut ? step : 2 * kStepsOut - step;
        const float at[3] = {start[0] + float(along) * kStep, start[1], start[2] + float(along) * kStep * 0.5f};
        KavelMapManager::Update(at, 0.05f);
        benchmark::ClobberMemory();
        step = (step + 1) % (2 * kStepsOut);
    }
}
BENCHMARK(BM_MiniMapFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainLayerCopy(benchmark::State& state) {
    std::vector<uint32_t> from(512 * 512, 0xFF204060u), to(512 * 512);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        // Kept alive: without it the copy into a buffer nobody reads is optimised away.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLayerCopy)->Unit(benchmark::kMicrosecond);


// The frame copies up to 25 quarter pictures (1.6 layers of pixels), fills and pulses the marks and cuts the
// circle: some four layers of pixel traffic, each pixel placed one by one. Some four layers of pixel traffic
// against one copy of a layer, the marks' and the cut's pixels placed one by one at up to five times a copied
// one's cost: 20x (10-11x measured).
KAVEL_BENCH_PAIR("BM_MiniMapFrame", "BM_PlainLayerCopy", 20);

}  // namespace bench_minimap
