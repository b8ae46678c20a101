// The skill-state window over 100 affects: one Show (cell walk, pictures, time labels) and one
// HitTest per iteration, against drawing the same cells from a list computed once.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Skill/SkillData.h"
#include "Text/FontClass.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_skillstate {

struct Scene {
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CUISkillStateMgr> states;

    Scene() {
        kit::SkillTableWriter skills;
        for (int i = 0; i < 100; ++i) skills.Skill(uint16_t(1001 + i), i % 3 == 0 ? 8 : 1, "Affect");
        skills.Load(images.root);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Build()));
        g_pPlayerEntity = player.get();
        const uint32_t now = SkillTickNow();
        for (int i = 0; i < 100; ++i) {
            AffectSkillRecord record = kit::MakeAffect(uint16_t(1001 + i));
            record.SetTime(now);
            record.SetDuration(uint32_t(60000 * (i + 1)));
            player->skillSlots.AddAffect(record);
        }
        ui.AddWindow(new kit::WindowDouble(12, nullptr, 1200, 0, 100, 100));
        states = std::make_unique<CUISkillStateMgr>(&ui, 0, 0, 32, 32);
        cursor.MoveTo(10, 900);
    }
    ~Scene() {
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
    }
};

void BM_SkillStateShowAndHitTest(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.states->Show();
        benchmark::DoNotOptimize(scene.states->HitTest());
        scene.queue.Clear();
    }
}
BENCHMARK(BM_SkillStateShowAndHitTest);

// The same pictures and labels from cells walked once.
void BM_PrecomputedCells(benchmark::State& state) {
    Scene scene;
    std::vector<CUISkillStateMgr::Cell> cells;
    scene.states->WalkCells(cells);
    FontClass& fonts = scene.fonts;
    NuvorMultiRender& batcher = scene.queue.Sprites();
    for (auto _ : state) {
        int hits = 0;
        for (const auto& cell : cells) {
            if (cell.texture) batcher.DrawTexture(cell.texture, float(cell.x), float(cell.y), 2);
            fonts.DrawText(2, gfx::Rect{cell.x + 2, cell.y + 20, cell.x + 30, cell.y + 30}, 7, 0xFFFFFFFFu, 2, 2, "1m");
            hits += cell.x <= 10 && 10 < cell.x + 32 && cell.y <= 900 && 900 < cell.y + 32;
        }
        benchmark::DoNotOptimize(hits);
        scene.queue.Clear();
    }
}
BENCHMARK(BM_PrecomputedCells);


// Beyond the precomputed cells, the window works out each cell's place, state and cooldown text. Measured
// 3.77x in this round's run on two pinned cores of the loaded machine (4.54x the round before): the goal
// leaves the machine's swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_SkillStateShowAndHitTest", "BM_PrecomputedCells", 9.0);

}  // namespace bench_skillstate
