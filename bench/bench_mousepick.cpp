// The hover pick of every tick among 2000 monsters spread over the world: through the scene graph's
// range query, against testing every entity's collision shape without it.
#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/MousePicker.h"
#include "support/CollisionKit.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_mousepick {

constexpr int kEntities = 2000;

struct Field {
    Field() {
        engine.Start();
        engine.Camera().SetLookAt(50000, 1500, 48000, 50000, 0, 50500);
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 1).At(50000, 0, 50500).Insert(world.Scene()));
        g_pPlayerEntity = player;
        // A 100 km square: most of them far from the cursor's ray.
        for (int i = 0; i < kEntities; ++i) {
            const float x = float(i % 50) * 2000.0f, z = float(i / 50) * 2500.0f;
            all.push_back(kit::InsertBoxEntity(world, 4, 1, uint32_t(100 + i), Vector3(x, 0, z), Vector3(-60, 0, -60),
                                               Vector3(60, 180, 60), false));
        }
        input.m_MouseX = 512;
        input.m_MouseY = 384;
    }
    ~Field() { g_pPlayerEntity = nullptr; }
    kit::RecordingEngine engine;
    kit::EntityWorld world;
    InputDeviceClass input;
    MousePickerClass picker;
    CPlayer* player = nullptr;
    std::vector<EntityObjectClass*> all;
};

Field& TheField() {
    static Field field;
    return field;
}

void BM_PickEntityUnderCursor(benchmark::State& state) {
    Field& field = TheField();
    for (auto _ : state) benchmark::DoNotOptimize(field.picker.PickEntityUnderCursor());
}
BENCHMARK(BM_PickEntityUnderCursor);

void BM_EveryEntitysBounds(benchmark::State& state) {
    Field& field = TheField();
    gfx::Vector3 origin, direction;
    field.engine.Camera().GetPickRayAt(512.0f, 384.0f, origin, direction);
    const gfx::Vector3 start = origin + direction * 50.0f, end = origin + direction * 20000.0f;
    const gfx::Vector3 unitMin(-1, -1, -1), unitMax(1, 1, 1);
    for (auto _ : state) {
        EntityObjectClass* nearest = nullptr;
        float best = 1.0e9f;
        for (EntityObjectClass* e : field.all) {
            EntityCollisionBase* shape = e->GetCollisionBase();
            gfx::Vector3 hit, normal;
            float distance = 0.0f;
            if (shape && shape->IntersectSegment(start, end, unitMin, unitMax, e, &hit, &normal, &distance) &&
                distance < best) {
                best = distance;
                nearest = e;
            }
        }
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_EveryEntitysBounds);


// The range query tests the entities along the ray's cells only (a third of the 2,000 boxes measured: 0.29x),
// at most 0.7x.
KAVEL_BENCH_PAIR("BM_PickEntityUnderCursor", "BM_EveryEntitysBounds", 0.7);

}  // namespace bench_mousepick
