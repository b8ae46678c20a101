// One visibility pass and a set of range queries over 10000 spheres of which 2000 move every frame,
// through the sphere tree, against testing every sphere directly; the move and query halves apart,
// each against the plain loop doing the same; and a crowd of 1,000 to 40,000 spheres created
// before one update, whose cost per sphere should not grow with the crowd.
// Measured on two cores (8,9; 9 repetitions, before and after alternated, on a loaded machine): with
// one allocation a sphere and the enclosing search over the whole 9-cell block, /40000 took 6.6-8.7 ms
// and /1000 0.090-0.115 ms, /40000 against /1000 1.43-2.10x; with the spheres made in blocks and the
// search reading only the groups that reach into the sphere's cell, 5.0-6.1 ms and 0.084-0.102 ms,
// 1.22-1.80x (most runs 1.55-1.70x). The other pairs did not move.
#include "Actor/SpherePack.h"
#include "BenchPairs.h"
#include "EngineLib/Src/render/NuvorFrustum.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace bench_scene {

constexpr int kSpheres = 10000;
constexpr int kMoving = 2000;
constexpr int kRangeQueries = 8;

struct Object {
    Vector3 centre;
    float radius;
    SpherePack* sphere;
};

struct Counter : SpherePackCallback {
    void OnSphereVisible(const NuvorFrustum&, SpherePack*, int) override { ++count; }
    void OnRangeHit(const Vector3&, float, SpherePack*, int) override { ++count; }
    size_t count = 0;
};

NuvorFrustum ViewBox(float x, float z) {
    NuvorFrustum f;
    f.planeCount = 6;
    f.planes[0] = {1, 0, 0, -x};
    f.planes[1] = {-1, 0, 0, x + 12000.0f};
    f.planes[2] = {0, 1, 0, 5000.0f};
    f.planes[3] = {0, -1, 0, 5000.0f};
    f.planes[4] = {0, 0, 1, -z};
    f.planes[5] = {0, 0, -1, z + 12000.0f};
    return f;
}

struct World {
    explicit World(bool tree) : random(7), coord(-100000.0f, 100000.0f), step(-30.0f, 30.0f) {
        if (tree) factory = std::make_unique<SpherePackFactory>(Vector3(), kSpheres, 108140.0f, 15000.0f, 500.0f);
        objects.resize(kSpheres);
        for (Object& o : objects) {
            o.centre = Vector3(coord(random), 0, coord(random));
            o.radius = 50.0f + float(random() % 400);
            o.sphere = factory ? factory->CreateSphere(o.centre, o.radius, &o, SpherePack::kLeafTree) : nullptr;
            if (factory) factory->Update();
        }
    }
    void MoveSome() {
        for (int i = 0; i < kMoving; ++i) {
            Object& o = objects[size_t(i) * (kSpheres / kMoving)];
            o.centre = Vector3(o.centre.x + step(random), 0, o.centre.z + step(random));
            if (o.sphere) o.sphere->MoveSphere(o.centre);
        }
        if (factory) factory->Update();
    }
    std::mt19937 random;
    std::uniform_real_distribution<float> coord, step;
    std::unique_ptr<SpherePackFactory> factory;
    std::vector<Object> objects;
};

void BM_FrameSphereTree(benchmark::State& state) {
    World w(true);
    Counter counter;
    float x = -50000.0f;
    for (auto _ : state) {
        w.MoveSome();
        w.factory->CollectVisible(ViewBox(x, x), &counter);
        for (int q = 0; q < kRangeQueries; ++q)
            w.factory->CollectInRange(Vector3(x + float(q) * 1000.0f, 0, x), 3000.0f, &counter);
        x = x > 50000.0f ? -50000.0f : x + 10.0f;
    }
    benchmark::DoNotOptimize(counter.count);
}

void BM_FrameEverySphere(benchmark::State& state) {
    World w(false);
    size_t count = 0;
    float x = -50000.0f;
    for (auto _ : state) {
        w.MoveSome();
        const NuvorFrustum frustum = ViewBox(x, x);
        for (const Object& o : w.objects)
            count += frustum.TestSphere(6, gfx::Vector3(o.centre.x, o.centre.y, o.centre.z), o.radius) != 2;
        for (int q = 0; q < kRangeQueries; ++q) {
            const Vector3 c(x + float(q) * 1000.0f, 0, x);
            for (const Object& o : w.objects) {
                const float dx = o.centre.x - c.x, dz = o.centre.z - c.z, reach = 3000.0f + o.radius;
                count += dx * dx + dz * dz <= reach * reach;
            }
        }
        x = x > 50000.0f ? -50000.0f : x + 10.0f;
    }
    benchmark::DoNotOptimize(count);
}

// The two halves of a frame apart: moving 2000 spheres, and the queries alone.
void BM_MoveOnlySphereTree(benchmark::State& state) {
    World w(true);
    for (auto _ : state) w.MoveSome();
}

void BM_QueriesOnlySphereTree(benchmark::State& state) {
    World w(true);
    Counter counter;
    float x = -50000.0f;
    for (auto _ : state) {
        w.factory->CollectVisible(ViewBox(x, x), &counter);
        for (int q = 0; q < kRangeQueries; ++q)
            w.factory->CollectInRange(Vector3(x + float(q) * 1000.0f, 0, x), 3000.0f, &counter);
        x = x > 50000.0f ? -50000.0f : x + 10.0f;
    }
    benchmark::DoNotOptimize(counter.count);
}

// The plain halves: moving the same 2000 objects in an array, and the same queries by testing
// every object.
void BM_MoveOnlyEverySphere(benchmark::State& state) {
    World w(false);
    for (auto _ : state) {
        w.MoveSome();
        benchmark::DoNotOptimize(w.objects.data());
        benchmark::ClobberMemory();
    }
}

void BM_QueriesOnlyEverySphere(benchmark::State& state) {
    World w(false);
    size_t count = 0;
    float x = -50000.0f;
    for (auto _ : state) {
        const NuvorFrustum frustum = ViewBox(x, x);
        for (const Object& o : w.objects)
            count += frustum.TestSphere(6, gfx::Vector3(o.centre.x, o.centre.y, o.centre.z), o.radius) != 2;
        for (int q = 0; q < kRangeQueries; ++q) {
            const Vector3 c(x + float(q) * 1000.0f, 0, x);
            for (const Object& o : w.objects) {
                const float dx = o.centre.x - c.x, dz = o.centre.z - c.z, reach = 3000.0f + o.radius;
                count += dx * dx + dz * dz <= reach * reach;
            }
        }
        x = x > 50000.0f ? -50000.0f : x + 10.0f;
    }
    benchmark::DoNotOptimize(count);
}

// A crowd: N spheres in a square whose area grows with N (the same density at every size), all
// created before one update places them.
void BM_CrowdInsert(benchmark::State& state) {
    const int n = int(state.range(0));
    const float side = 400.0f * std::sqrt(float(n));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coord(-side / 2, side / 2);
    std::vector<Object> objects(static_cast<size_t>(n));
    for (Object& o : objects) {
        o.centre = Vector3(coord(random), 0, coord(random));
        o.radius = 50.0f + float(random() % 100);
    }
    // One factory for the whole run, as the scene graph keeps its trees: each pass the crowd
    // arrives and is placed by one update; it leaves again outside the measured time, so its
    // spheres go back to the factory's pool as they do in the client.
    SpherePackFactory factory(Vector3(), n, 108140.0f, 15000.0f, 500.0f);
    for (auto _ : state) {
        for (Object& o : objects) o.sphere = factory.CreateSphere(o.centre, o.radius, &o, SpherePack::kLeafTree);
        factory.Update();
        factory.Update();  // the links of the new groups, and the groups' refits
        benchmark::DoNotOptimize(factory.GetLeafTree());
        state.PauseTiming();
        for (Object& o : objects) factory.RemoveSphere(o.sphere);
        factory.Update();
        if (factory.GetHandedOutCount() != 2) state.SkipWithError("the crowd left spheres behind");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

BENCHMARK(BM_FrameSphereTree);
BENCHMARK(BM_FrameEverySphere);
BENCHMARK(BM_MoveOnlySphereTree);
BENCHMARK(BM_MoveOnlyEverySphere);
BENCHMARK(BM_QueriesOnlySphereTree);
BENCHMARK(BM_QueriesOnlyEverySphere);
BENCHMARK(BM_CrowdInsert)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);


// The structure replaces the plain way of the same work: it must be no slower than it (1x).
KAVEL_BENCH_PAIR("BM_FrameSphereTree", "BM_FrameEverySphere", 1.0);
// Moving re-files the spheres in the tree, more than the plain moves, paid back by the queries (the frame
// pair holds the whole): Re-filing a moved sphere costs a check of its node's bounds and, when it leaves
// them, a removal and an insert: at most 1.9x the plain move (1.0x measured).
KAVEL_BENCH_PAIR("BM_MoveOnlySphereTree", "BM_MoveOnlyEverySphere", 1.9);
// The tree's queries test the spheres of the nodes they reach, a third of them measured (0.30-0.33x;
// 0.22-0.28x in later runs): at most 0.6x, which a threefold slowdown of the lowest misses.
KAVEL_BENCH_PAIR("BM_QueriesOnlySphereTree", "BM_QueriesOnlyEverySphere", 0.6);
// A tree insert grows with the log of the crowd (log 10,000 / log 1,000 = 1.33, log 40,000 / log 1,000 =
// 1.53), and a crowd whose tree outgrows the processor's 2 MB cache (the 1,000's stays in it) may pay one
// miss to memory a sphere on top, about 100 ns on the loaded machine, against the 1,000 crowd's 127 ns a
// sphere (CPU, two pinned cores): (1.33 x 127 + 100) / 127 = 2.1 and (1.53 x 127 + 100) / 127 = 2.3.
KAVEL_BENCH_SCALED_PAIR("BM_CrowdInsert/10000", "BM_CrowdInsert/1000", 10.0, 2.1);
KAVEL_BENCH_SCALED_PAIR("BM_CrowdInsert/40000", "BM_CrowdInsert/1000", 40.0, 2.3);

}  // namespace bench_scene
