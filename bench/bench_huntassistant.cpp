// One decision step of the hunting assistant looking for a target among 200 monsters (the scene
// graph's candidate list, kept sorted and re-sorted at most every 3 s), against a plain scan for the
// nearest living monster under 3000 units.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "app/state/ContentsManager.h"
#include "support/EntityKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace bench_huntassistant {

constexpr int kCandidates = 200;

struct Hunt {
    Hunt() {
        contents.RegisterContent(78, 1, TAG_0_0_0_0, -1);
        contents.RegisterContent(156, 1, TAG_0_0_0_0, -1);
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 1, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = player;
        for (int i = 0; i < kCandidates; ++i)
            monsters.push_back(kit::EntityBuilder(4, 1, uint32_t(100 + i)).At(float(i % 20) * 100.0f - 1000.0f, 0, float(i / 20) * 100.0f + 50.0f).Life(100).Insert(world.Scene()));
        guide = new CAutoBattleGuideMgr(&ui);
        ui.AddWindow(guide);
    }
    ~Hunt() { g_pPlayerEntity = nullptr; }
    CContentsManager contents;
    kit::EntityWorld world;
    CUIMgr ui{false};
    CPlayer* player = nullptr;
    std::vector<EntityObjectClass*> monsters;
    CAutoBattleGuideMgr* guide = nullptr;
};

void BM_AssistantFindTarget(benchmark::State& state) {
    Hunt h;
    for (auto _ : state) {
        h.guide->SetState(1);
        CAutoBattleGuideMgr::CandidateIndex() = 0;
        h.guide->FindTarget();
        benchmark::DoNotOptimize(h.guide->GetState());
    }
    if (h.guide->GetState() != 2) state.SkipWithError("no target taken");
}

void BM_PlainNearestScan(benchmark::State& state) {
    Hunt h;
    for (auto _ : state) {
        EntityObjectClass* best = nullptr;
        float bestDistance = 3000.0f;
        for (EntityObjectClass* m : h.monsters) {
            if (m->IsInDeathStateGroup()) continue;
            const float dx = m->position.x - h.player->position.x, dz = m->position.z - h.player->position.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d < bestDistance) best = m, bestDistance = d;
        }
        benchmark::DoNotOptimize(best);
    }
}


BENCHMARK(BM_AssistantFindTarget);
BENCHMARK(BM_PlainNearestScan);

// The structure replaces the plain way of the same work: it must be no slower than it (1x).
KAVEL_BENCH_PAIR("BM_AssistantFindTarget", "BM_PlainNearestScan", 1.0);

}  // namespace bench_huntassistant
