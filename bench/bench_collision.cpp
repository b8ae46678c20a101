// Segment tests against a collision mesh of 20000 triangles (a rolling ground of 100 x 100 cells,
// two triangles each, 10000 x 10000 units): through the mesh's loose quadtree, against testing
// every triangle directly.
#include "Actor/CollisionMesh.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace bench_collision {

constexpr int kCells = 100;
constexpr float kCellSize = 100.0f;
constexpr int kSegments = 64;

void PutF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

// The collision file: z-up, heights rolling gently.
std::vector<uint8_t> GroundFile() {
    auto height = [](int i, int j) { return 40.0f * std::sin(float(i) * 0.3f) * std::cos(float(j) * 0.2f); };
    std::vector<uint8_t> file;
    const uint32_t count = kCells * kCells * 2;
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(count >> (8 * i)));
    auto vertex = [&](int i, int j) {
        PutF32(file, float(i) * kCellSize);
        PutF32(file, float(j) * kCellSize);
        PutF32(file, height(i, j));
    };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            vertex(i, j), vertex(i, j + 1), vertex(i + 1, j);
            vertex(i + 1, j + 1), vertex(i + 1, j), vertex(i, j + 1);
        }
    return file;
}

struct Fixture {
    Fixture() {
        const std::vector<uint8_t> file = GroundFile();
        mesh.BuildFromBytes(file.data(), file.size(), {}, {});
        mesh.ListTriangles(all);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(0.0f, kCells * kCellSize);
        // Short downward probes and walking-length segments, as the game casts them.
        for (int k = 0; k < kSegments; ++k) {
            const float x = coordinate(random), z = -coordinate(random);
            from.emplace_back(x, 200.0f, z);
            to.emplace_back(x + (k % 2 ? 300.0f : 0.0f), -200.0f, z);
        }
    }
    CollisionMesh mesh;
    std::vector<Triangle*> all;
    std::vector<gfx::Vector3> from, to;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_MeshQuadtree(benchmark::State& state) {
    Fixture& f = Shared();
    size_t hits = 0;
    for (auto _ : state)
        for (int k = 0; k < kSegments; ++k) {
            gfx::Vector3 p, n;
            hits += f.mesh.IntersectSegment(f.from[k], f.to[k], &p, &n);
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
    state.counters["triangles"] = double(f.all.size());
}
BENCHMARK(BM_MeshQuadtree);

void BM_EveryTriangle(benchmark::State& state) {
    Fixture& f = Shared();
    size_t hits = 0;
    for (auto _ : state)
        for (int k = 0; k < kSegments; ++k) {
            float best = 1000000.0f;
            for (const Triangle* t : f.all) {
                gfx::Vector3 p;
                float d;
                if (t->IntersectSegment(f.from[k], f.to[k], &p, &d) && d < best) best = d;
            }
            hits += best < 1000000.0f;
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}
BENCHMARK(BM_EveryTriangle);


// The quadtree tests only the triangles of the cells a segment crosses, some 1 % of the 20,000, at up to
// twice a plain test each with its walk: 0.017-0.021x measured, at most 0.045x.
KAVEL_BENCH_PAIR("BM_MeshQuadtree", "BM_EveryTriangle", 0.045);

}  // namespace bench_collision
