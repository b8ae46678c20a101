// The game step of a running crowd: 50, 100 and 200 players running among each other within 500 of
// one point (as bench_crowdstep's players run round the real client), each step every runner's movement step
// through the entities, the scene graph's range query, the collision boxes and the surface walker
// (kit::RunningCrowd). The plain baseline does the same collision work for the same crowd without the
// entities and the scene: runners as plain records, the boxes that meet each runner's reach found by
// testing every other runner's box, their twelve triangles and the terrain's built, stitched and walked
// over by the same surface walker. Before the step gathered only what the walk can meet it took 5.3,
// 25.5 and 143 ms a step (31, 33 and 36 times the plain way); now 0.11, 0.38 and 1.0 ms.
#include "Actor/CollisionBase.h"
#include "Actor/Physics.h"
#include "Actor/SpherePack.h"
#include "Actor/SurfaceWalker.h"
#include "Actor/TrianglePools.h"
#include "BenchPairs.h"
#include "EntityManager/MovementRecord.h"
#include "EntityManager/WorldServices.h"
#include "support/CollisionKit.h"
#include "support/EntityKit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace bench_gamestep {

constexpr double kStepSeconds = 0.05;  // 20 steps a second, as the client runs
constexpr float kSpread = 500.0f;
const Vector3 kMiddle(20000.0f, 100.0f, 20000.0f);

// The world of one crowd: the physics with a flat terrain of 512-unit cells (the sample map's).
struct CrowdWorld {
    explicit CrowdWorld(size_t runners, float spread = kSpread)
        : scope(physics, terrain), crowd(world, runners, kMiddle, spread) {
        // Past the crowd's first steps (the runners spread from where they stood).
        for (int i = 0; i < 20; ++i) crowd.Step(kStepSeconds);
    }
    kit::EntityWorld world;
    PhysicsClass physics;
    PlayerPredictionClass prediction;
    kit::PlaneTerrain terrain{100.0f, 512.0f};
    kit::TerrainScope scope;
    kit::RunningCrowd crowd;
};

void BM_GameStepCrowd(benchmark::State& state) {
    CrowdWorld w(size_t(state.range(0)));
    for (auto _ : state) w.crowd.Step(kStepSeconds);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GameStepCrowd)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// A crowd spread as it grows, at the density of 100 within 500 (a town's or a hunting ground's people
// over the map): each runner meets as many others at every size, and the step should grow with the
// runners alone. The crowd shares one leaf group of the scene's sphere tree (its groups are up to
// 15,000 across), whose children the range query found by walking all of them before the group kept
// them by cell (the cells off: as before).
void SpreadCrowd(benchmark::State& state, bool cells) {
    const size_t runners = size_t(state.range(0));
    CrowdWorld w(runners, kSpread * std::sqrt(float(runners) / 100.0f));
    SphereChildGrid::SetEnabled(cells);
    for (auto _ : state) w.crowd.Step(kStepSeconds);
    SphereChildGrid::SetEnabled(true);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
void BM_GameStepSpreadCrowd(benchmark::State& state) { SpreadCrowd(state, true); }
void BM_GameStepSpreadCrowdWholeGroup(benchmark::State& state) { SpreadCrowd(state, false); }
BENCHMARK(BM_GameStepSpreadCrowd)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameStepSpreadCrowdWholeGroup)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

// The same crowd as plain records.
struct PlainRunner {
    gfx::Vector3 position, target;
    std::unique_ptr<SurfaceWalker> walker = std::make_unique<SurfaceWalker>();
};

struct PlainCrowd {
    explicit PlainCrowd(size_t count) : scope(physics, terrain), random(7) {
        runners.resize(count);
        for (PlainRunner& r : runners) r.position = NextPoint(), r.target = NextPoint();
        for (int i = 0; i < 20; ++i) Step();
    }
    gfx::Vector3 NextPoint() {
        random = random * 1103515245u + 12345u;
        const float a = float((random >> 16) & 0x7FFF) / 32767.0f * 6.2831853f;
        random = random * 1103515245u + 12345u;
        const float reach = std::sqrt(float((random >> 16) & 0x7FFF) / 32767.0f) * kSpread;
        return gfx::Vector3(kMiddle.x + reach * std::cos(a), kMiddle.y, kMiddle.z + reach * std::sin(a));
    }
    void Step() {
        ++step;
        // The players' box, widened along z by the mover's margin (0.8 of its own box's z maximum).
        const gfx::Vector3 boxMin(-40.0f, 0.0f, -40.0f * 0.9f - 32.0f), boxMax(40.0f, 170.0f, 40.0f * 0.9f + 32.0f);
        for (size_t i = 0; i < runners.size(); ++i) {
            PlainRunner& r = runners[i];
            if ((step + int(i)) % kit::RunningCrowd::kStepsPerTarget == 0) r.target = NextPoint();
            gfx::Vector3 to = r.target - r.position;
            to.y = 0.0f;
            if (to.Length() < 0.5f) continue;
            const float budget = kit::RunningCrowd::kSpeed * float(kStepSeconds);
            // The terrain's cube (twice the budget around the runner) and the walk's reach (the budget
            // and a unit, a hundredth of the height more upwards and downwards).
            const float cube = 2.0f * budget, across = budget + 1.0f, rise = across + 0.02f * std::fabs(r.position.y);
            const gfx::Vector3 cubeMin = r.position - gfx::Vector3(cube, cube, cube);
            const gfx::Vector3 cubeMax = r.position + gfx::Vector3(cube, cube, cube);
            const gfx::Vector3 reachMin = r.position - gfx::Vector3(across, rise, across);
            const gfx::Vector3 reachMax = r.position + gfx::Vector3(across, rise, across);
            list.clear();
            // Every other runner's box tested against the reach; the twelve triangles of each that meets it.
            for (size_t j = 0; j < runners.size(); ++j) {
                if (j == i) continue;
                const gfx::Vector3 low = runners[j].position + boxMin, high = runners[j].position + boxMax;
                if (low.x > reachMax.x || high.x < reachMin.x || low.y > reachMax.y || high.y < reachMin.y ||
                    low.z > reachMax.z || high.z < reachMin.z)
                    continue;
                Triangle* box[12];
                for (Triangle*& t : box) t = PhysicsTrianglePools::Main().Alloc();
                CBoxCollisionBase::BuildTriangles(boxMin, boxMax, gfx::Translation(runners[j].position.x, runners[j].position.y,
                                                                                  runners[j].position.z),
                                                  TriangleAttr::kMovingBox, box);
                list.insert(list.end(), box, box + 12);
            }
            const size_t gathered = list.size();
            Triangle* start = physics.BuildTerrainMesh(list, r.position, cubeMin, cubeMax);
            r.walker->speed = kit::RunningCrowd::kSpeed;
            gfx::Vector3 out = r.position;
            if (!r.walker->IsAtLastPosition(r.position) && !r.walker->IsFalling()) r.walker->Reset();
            if (r.walker->Walk(r.position, r.target, &out, budget, list, gathered == 0 ? start : nullptr) ==
                SurfaceWalker::kFailure)
                r.walker->Reset();
            else
                r.position = out;
            PhysicsClass::ReleaseTriangles(list);
        }
    }
    PhysicsClass physics;
    kit::PlaneTerrain terrain{100.0f, 512.0f};
    kit::TerrainScope scope;
    std::vector<PlainRunner> runners;
    std::vector<Triangle*> list;
    uint32_t random;
    int step = 0;
};

void BM_GameStepPlain(benchmark::State& state) {
    PlainCrowd crowd(size_t(state.range(0)));
    for (auto _ : state) crowd.Step();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GameStepPlain)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// Around the same collision work the step runs each runner through its entity and movement record,
// the scene's range query and the collision rules of what it finds (who counts, the attack target's
// flag), and it may cost up to twice the collision work itself: at most 3 times the plain way. But it
// gathers only what the walk can meet where the plain way builds every box that meets the reach, so
// it runs at 0.61-0.88x, 0.47-0.52x and 0.24-0.28x of it (50, 100, 200, over the rounds' runs): each
// goal is under three times the lowest (1.8x, 1.35x, 0.7x), a threefold slowdown of the step's own work
// (a gathering grown quadratic again) misses it.
KAVEL_BENCH_PAIR("BM_GameStepCrowd/50", "BM_GameStepPlain/50", 1.8);
KAVEL_BENCH_PAIR("BM_GameStepCrowd/100", "BM_GameStepPlain/100", 1.35);
KAVEL_BENCH_PAIR("BM_GameStepCrowd/200", "BM_GameStepPlain/200", 0.7);
// The spread crowd's range queries through the leaf group's cells replace the walk over its 800
// children (each runner's query meets some 35 of them): the step at most 1x the walk's (0.83-0.94x
// measured on two loaded cores: the query is a tenth of a runner's step there, whose gathering and
// sweep read each met box's triangles wherever they lie in memory, 8-13 us a runner against 4-5 among
// 100).
// Among 100 within 500 the cells would cost more than the walk (a query meets a third of the crowd), and
// the walk is kept there.
KAVEL_BENCH_PAIR("BM_GameStepSpreadCrowd/800", "BM_GameStepSpreadCrowdWholeGroup/800", 1.0);

}  // namespace bench_gamestep
