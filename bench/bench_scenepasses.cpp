// The visibility pass and the draw order of a frame over 5000 characters: the scene graph's sphere
// trees and its stable distance sort, against testing every entity's sphere against the frustum
// and sorting those inside.
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace bench_scenepasses {

constexpr int kEntities = 5000;

struct Scene {
    Scene() {
        engine.Start();
        world = std::make_unique<kit::EntityWorld>();
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coord(-60000.0f, 60000.0f);
        for (int i = 0; i < kEntities; ++i)
            entities.push_back(kit::EntityBuilder(4, 1, uint32_t(i + 1))
                                   .At(coord(random), 0, coord(random))
                                   .Radius(60.0f)
                                   .Insert(world->Scene()));
        engine.Camera().SetLookAt(0, 2000, -20000, 0, 0, 20000);
    }
    kit::RecordingEngine engine;
    std::unique_ptr<kit::EntityWorld> world;
    std::vector<EntityObjectClass*> entities;
};

void BM_VisibilityAndSortSceneGraph(benchmark::State& state) {
    Scene s;
    const Vector3 viewer(0, 0, -20000);
    for (auto _ : state) {
        s.world->Scene().UpdateVisibility();
        s.world->Scene().SortVisibleByDistance(viewer);
        benchmark::DoNotOptimize(s.world->Scene().GetVisible().data());
    }
    state.counters["visible"] = double(s.world->Scene().GetVisible().size());
}

void BM_VisibilityAndSortEveryEntity(benchmark::State& state) {
    Scene s;
    const Vector3 viewer(0, 0, -20000);
    const NuvorFrustum& frustum = *s.engine.Camera().GetFrustum();
    std::vector<std::pair<float, EntityObjectClass*>> visible;
    for (auto _ : state) {
        visible.clear();
        for (EntityObjectClass* e : s.entities) {
            const float radius = e->collisionBase ? e->collisionBase->boundingRadius : 0.0f;
            if (frustum.TestSphere(6, gfx::Vector3(e->position.x, e->position.y, e->position.z), radius) == 2)
                continue;
            const float dx = e->position.x - viewer.x, dy = e->position.y - viewer.y, dz = e->position.z - viewer.z;
            visible.emplace_back(std::sqrt(dx * dx + dy * dy + dz * dz), e);
        }
        std::stable_sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = double(visible.size());
}


BENCHMARK(BM_VisibilityAndSortSceneGraph);
BENCHMARK(BM_VisibilityAndSortEveryEntity);
// The scene graph's visibility tests the nodes in view and sorts those alone: 0.14x measured (0.10-0.16x in
// later runs), at most 0.28x, which a threefold slowdown of the lowest misses.
KAVEL_BENCH_PAIR("BM_VisibilityAndSortSceneGraph", "BM_VisibilityAndSortEveryEntity", 0.28);

}  // namespace bench_scenepasses
