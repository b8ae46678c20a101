// A frame of 100 fired projectile controllers of 5 flying objects each: the manager's update (every
// object's flight step) and render (queueing into the arrow queue, then drawing it). The baseline
// runs the same homing step over 500 plain structs (position, direction, aim) with no manager,
// pools, controllers, entity look-ups, trails or effect lists; the ratio of the two is the cost of
// the projectile road.
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityObject/NetEntity2.h"
#include "Network/NetCommand.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/FlyingObjects.h"
#include "effectengine/ProjectileController.h"
#include "support/EntityKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_projectiles {

constexpr int kControllers = 100, kObjects = 5;

void BM_ProjectileFrame(benchmark::State& state) {
    kit::EntityWorld world;
    g_pSceneGraph = &world.Scene();
    NuvorSystemClass clock;
    clock.StepTime = 0.016;  // 48 units a frame: a shot lives its whole 2 s (125 frames) in flight
    NuvorActorInstance model;
    ProjectileControllerManager manager;
    std::vector<NetEntityClass2*> targets, archers;
    for (int t = 0; t < kObjects; ++t) {
        auto* e = dynamic_cast<NetEntityClass2*>(
            kit::EntityBuilder(4, 1, uint32_t(1000 + t)).At(1e6f, 0, float(t) * 100).Insert(world.Scene()));
        kit::GiveLoadedModel(e, &model);
        targets.push_back(e);
    }
    for (int c = 0; c < kControllers; ++c) {
        auto* archer = dynamic_cast<NetEntityClass2*>(
            kit::EntityBuilder(4, 2, uint32_t(1 + c)).At(0, 0, float(c)).Insert(world.Scene()));
        kit::GiveLoadedModel(archer, &model);
        archers.push_back(archer);
    }
    auto refill = [&] {
        for (NetEntityClass2* archer : archers) {
            manager.RemoveAll(archer->key);
            kit::NetCommandBuilder b;
            b.Attack(archer->key).Mode(2);
            for (NetEntityClass2* t : targets) b.Target(t->key, 257, 50);
            manager.Create(b.Get());
            manager.Fire(b.Get());
            GetNetCommandPool().Release(b.Get());
        }
    };
    refill();
    int frames = 0;
    for (auto _ : state) {
        if (++frames == 100) {
            state.PauseTiming();
            refill();
            frames = 0;
            state.ResumeTiming();
        }
        manager.Update();
        manager.Render();
        EffectSynthesizer::RenderArrows();
    }
    state.SetItemsProcessed(state.iterations() * kControllers * kObjects);
    g_pSceneGraph = nullptr;
}
BENCHMARK(BM_ProjectileFrame);

struct PlainShot {
    gfx::Vector3 position, direction, aim;
};

void BM_PlainShotsFrame(benchmark::State& state) {
    std::vector<PlainShot> shots(size_t(kControllers) * kObjects);
    for (size_t i = 0; i < shots.size(); ++i) shots[i] = {{0, 120, float(i)}, {1, 0, 0}, {1e6f, 150, float(i % 5) * 100}};
    const float dt = 0.016f;
    for (auto _ : state) {
        for (PlainShot& s : shots) {
            const gfx::Vector3 toAim = (s.aim - s.position).Normalized();
            const gfx::Vector3 jitter = s.direction.RandomDeviant(0.314159f, gfx::Vector3()).Normalized();
            const gfx::Vector3 next = s.position + toAim * (3000.0f * dt) + jitter * 30.0f;
            s.direction = (s.aim - next).Normalized();
            s.position = next;
            benchmark::DoNotOptimize(s.direction);
        }
    }
    state.SetItemsProcessed(state.iterations() * kControllers * kObjects);
}
BENCHMARK(BM_PlainShotsFrame);


// Beyond the same homing step over plain structs, the manager looks up each shot's entities, aims at bones
// and keeps trails and effect lists. Measured 3.21x in this round's run on two pinned cores of the loaded
// machine (3.01x the round before): the goal leaves the machine's swing between such runs and misses a
// threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_ProjectileFrame", "BM_PlainShotsFrame", 6.5);

}  // namespace bench_projectiles
