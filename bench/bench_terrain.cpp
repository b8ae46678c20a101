// The ground query every moving thing asks: NuvorTerrainManager::GetHeight at random points of four
// loaded map pieces, against reading the nearest sample of a plain array of the same heights.
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <random>
#include <vector>

namespace bench_terrain {

constexpr float kCell = 32.0f;
constexpr int32_t kPieces = 2;  // 2 x 2 pieces

struct Setup {
    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> manager;
    std::vector<float> plain;  // every piece's 513 x 513 heights, piece after piece
    std::vector<std::pair<float, float>> points;

    Setup() {
        engine.Start(nullptr, (root.Path() + "/client").c_str());
        manager = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, kPieces);
        manager->SetCellSize(kCell);
        manager->SetHeightRange(0.0f, 6553.5f);
        std::mt19937 random(11);
        std::vector<uint16_t> samples(513 * 513);
        for (int32_t px = 0; px < kPieces; ++px)
            for (int32_t pz = 0; pz < kPieces; ++pz) {
                for (uint16_t& s : samples) s = uint16_t(random());
                const std::string name = std::to_string(px) + "-" + std::to_string(pz);
                root.WriteFile("world/" + name + "/h.hgt", kit::HeightMapHeadered(513, 513, samples));
                MapSettings settings;
                settings.pieceX = px;
                settings.pieceZ = pz;
                settings.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\" + name + "\\";
                settings.heightMapName = "h.hgt";
                manager->LoadPiece(settings);
                for (uint16_t s : samples) plain.push_back(float(s) * 0.1f);
            }
        std::uniform_real_distribution<float> coordinate(0.0f, float(kPieces * manager->GetPieceWidth()) - 1.0f);
        for (int i = 0; i < 4096; ++i) points.emplace_back(coordinate(random), coordinate(random));
    }
};

Setup& Shared() {
    static Setup* setup = new Setup();
    return *setup;
}

void BM_TerrainGetHeight(benchmark::State& state) {
    Setup& s = Shared();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, z] = s.points[i++ & 4095];
        float h;
        s.manager->GetHeight(x, z, h);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_TerrainGetHeight);

void BM_PlainNearestSample(benchmark::State& state) {
    Setup& s = Shared();
    const int32_t width = s.manager->GetPieceWidth();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, z] = s.points[i++ & 4095];
        const int32_t px = int32_t(x) / width, pz = int32_t(z) / width;
        const int32_t sx = int32_t((x - float(px * width)) / kCell + 0.5f);
        const int32_t sz = int32_t((z - float(pz * width)) / kCell + 0.5f);
        const float h = s.plain[size_t(px * kPieces + pz) * 513 * 513 + size_t(sz) * 513 + size_t(sx)];
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_PlainNearestSample);

// The same answer the manager gives, on the plain array: the piece under the point, then the height
// on the cell's near or far triangle from three samples. What the manager adds is its piece table's
// lock (the loader thread inserts pieces while the game asks) and the piece looked up by its key.
void BM_PlainTriangleHeight(benchmark::State& state) {
    Setup& s = Shared();
    const int32_t width = s.manager->GetPieceWidth();
    const float c = kCell;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, z] = s.points[i++ & 4095];
        const int32_t px = int32_t(x) / width, pz = int32_t(z) / width;
        const float lx = x - float(px * width), lz = z - float(pz * width);
        const int32_t cx = std::clamp(int32_t(lx / c), 0, 511), cz = std::clamp(int32_t(lz / c), 0, 511);
        const float* piece = &s.plain[size_t(px * kPieces + pz) * 513 * 513];
        const auto at = [&](int32_t sx, int32_t sz) { return piece[size_t(sz) * 513 + size_t(sx)]; };
        const float u = lx - float(cx) * c, v = lz - float(cz) * c;
        const float h10 = at(cx + 1, cz), h01 = at(cx, cz + 1);
        float h;
        if (u + v > c) {
            const float h11 = at(cx + 1, cz + 1);
            h = h11 + (h01 - h11) * (c - u) / c + (h10 - h11) * (c - v) / c;
        } else {
            const float h00 = at(cx, cz);
            h = h00 + (h10 - h00) * u / c + (h01 - h00) * v / c;
        }
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_PlainTriangleHeight);


// Every moving thing asks once a frame: 4,000 characters in view in 1 % of a 50 ms frame is 125 ns a query
// beyond the plain triangle's 14.7 ns: (14.7 + 125) / 14.7.
KAVEL_BENCH_PAIR("BM_TerrainGetHeight", "BM_PlainTriangleHeight", 9.5);
// The nearest sample alone: the least a height can cost.
KAVEL_BENCH_ALONE("BM_PlainNearestSample");

}  // namespace bench_terrain
