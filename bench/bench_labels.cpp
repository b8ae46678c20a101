// The names over heads of a crowded frame: 200 players and 100 monsters, their head heights cached,
// each block queued by the names-over-heads window (anchor projection, name rule, colour, guild line
// with its mark, gauges for the target) against queuing each name directly at its projected point.
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "utility/OptionConfig.h"
#include "Text/FontClass.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_labels {

constexpr int kPlayers = 200, kMonsters = 100;

struct Crowd {
    Crowd() {
        engine.Start();
        engine.Camera().SetLookAt(0.0f, 800.0f, -3000.0f, 0.0f, 100.0f, 0.0f);
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        world = std::make_unique<kit::EntityWorld>();
        labels = new CEntityInfoSpriteInWorldMgr(&ui);
        ui.AddWindow(labels);
        for (int i = 0; i < kPlayers + kMonsters; ++i) {
            const bool player = i < kPlayers;
            EntityObjectClass* e = kit::EntityBuilder(player ? 3 : 4, player ? 0x100 : 1, uint32_t(i + 1))
                                       .At(float(i % 20) * 100.0f - 1000.0f, 0.0f, float(i / 20) * 100.0f)
                                       .Insert(world->Scene());
            e->name = player ? "Player" + std::to_string(i) : "Monster" + std::to_string(i);
            e->actor = std::make_unique<kit::LoadedActor>(e);
            e->actor->cachedHeadHeight = 150.0f;
            if (auto* p = dynamic_cast<CPlayer*>(e); p && i % 3 == 0) {
                p->SetGuildId(uint32_t(1000 + i % 7));
                p->SetGuildName("Guild");
            }
            entities.push_back(e);
        }
    }
    kit::RecordingEngine engine;
    kit::TextQueue queue;
    std::unique_ptr<FontClass> fonts;
    COptionConfig options{false, false};
    CUIMgr ui{false};
    std::unique_ptr<kit::EntityWorld> world;
    CEntityInfoSpriteInWorldMgr* labels = nullptr;
    std::vector<EntityObjectClass*> entities;
};

void BM_LabelsThroughTheWindow(benchmark::State& state) {
    Crowd c;
    for (auto _ : state) {
        for (EntityObjectClass* e : c.entities) c.labels->DrawEntityInfo(e, false);
        benchmark::DoNotOptimize(c.queue.Texts().QueuedWorldTexts().size());
        c.queue.Texts().DiscardWorldTexts();
        c.queue.Texts().DiscardWorldSprites();
    }
}

void BM_NamesQueuedDirectly(benchmark::State& state) {
    Crowd c;
    const float none[3] = {0.0f, 0.0f, 0.0f};
    for (auto _ : state) {
        for (EntityObjectClass* e : c.entities) {
            int x = 0, y = 0;
            if (!CEntityInfoSpriteInWorldMgr::LabelPoint(*e, x, y)) continue;
            const float world[3] = {e->position.x, e->position.y, e->position.z};
            const int w = c.fonts->GetTextWidth(e->GetName().c_str(), 7);
            c.fonts->DrawWorldText(7, {x - w / 2, y - 15, x + w / 2, y}, 3, 0xFFFFFFFF, none, world, e->GetName().c_str(),
                                   nullptr);
        }
        benchmark::DoNotOptimize(c.queue.Texts().QueuedWorldTexts().size());
        c.queue.Texts().DiscardWorldTexts();
    }
}


BENCHMARK(BM_LabelsThroughTheWindow);
BENCHMARK(BM_NamesQueuedDirectly);
// Beyond the names queued directly, the window's walk places each label, chooses its colour and measures its
// guild and title lines. Measured 3.08x in this round's run on two pinned cores of the loaded machine (3.17x
// the round before): the goal leaves the machine's swing between such runs and misses a threefold slowdown of
// the lower.
KAVEL_BENCH_PAIR("BM_LabelsThroughTheWindow", "BM_NamesQueuedDirectly", 6.0);

}  // namespace bench_labels
