// One game-frame tick (update and display) with 500 entities in view on the recording device,
// against the same subsystem steps called directly.
#include "Actor/SceneGraph.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "EntityObject/MsgRoute.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_gameframe {

constexpr int kEntities = 500;
constexpr double kStep = 1.0 / 60.0;

struct Scene {
    Scene() {
        engine.Start();
        engine.Camera().SetLookAt(0, 800, -1500, 0, 0, 2000);
        world = std::make_unique<ClientWorldClass>(engine.root.get(), &templates);
        SceneGraphClass& scene = *world->GetSceneGraph();
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 1).At(0, 0, 500).Insert(scene));
        g_pPlayerEntity = player;
        for (int i = 0; i < kEntities; ++i)
            kit::EntityBuilder(4, 1, uint32_t(100 + i)).At(float(i % 25) * 80.0f - 1000.0f, 0, 600.0f + float(i / 25) * 80.0f).Insert(scene);
    }
    ~Scene() {
        g_pPlayerEntity = nullptr;
        world->GetSceneGraph()->ShutdownClear();
    }
    kit::RecordingEngine engine;
    kit::EntityWorld entities{kit::EntityWorld::Options{true, false, true, true}};
    EntityTemplateDb templates{nullptr};
    std::unique_ptr<ClientWorldClass> world;
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    CPlayer* player = nullptr;
};

void BM_GameFrameTick(benchmark::State& state) {
    Scene scene;
    GameDocFrameClass frame(3);
    for (auto _ : state) {
        frame.Update(kStep);
        frame.Display(kStep);
    }
    state.counters["visible"] = double(g_pSceneGraph->GetVisible().size());
}
BENCHMARK(BM_GameFrameTick);

void BM_DirectSubsystemCalls(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        MsgRoute::GetInstance()->Update();
        g_pSceneGraph->UpdateVisibility();
        g_pSceneGraph->UpdateEntities();
        scene.ui.Update(float(kStep));
        for (EntityObjectClass* entity : g_pSceneGraph->GetVisible()) entity->Render(false, false, 0, false);
        scene.ui.Show();
    }
    state.counters["visible"] = double(g_pSceneGraph->GetVisible().size());
}
BENCHMARK(BM_DirectSubsystemCalls);


// The same subsystems' calls through the tick's dispatch (the frame's list of updaters, one virtual call and
// a state check each): at most 3x the direct calls (1.7-1.8x measured).
KAVEL_BENCH_PAIR("BM_GameFrameTick", "BM_DirectSubsystemCalls", 3.0);

}  // namespace bench_gameframe
