// Filling the quest tracker's "could take now" tab from a generated quest file of 2,000 records
// (every availability rule, the giver's function text, the four-column report rows and their row
// values, the group rows), against a plain walk over the same records that applies only the level
// window and keeps the ids.
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystemManager.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/QuestFiles.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_questtracker {

constexpr int kRecords = 2000;
constexpr int kGivers = 40;

struct TrackerRig {
    kit::TextInputRig input;  // the tracker's edit box makes its text input
    kit::UiImages images;
    kit::ChatTexts texts{3545};
    kit::EntityWorld world;
    CUIMgr ui{false};
    std::unique_ptr<QuestSystemManager> quests;
    CPlayer* self = nullptr;
    KavelUIHelper::CUIQuestAlarmList* tracker = nullptr;

    TrackerRig() {
        kit::WriteWindowLayouts(images.root);
        kit::QuestFile file;
        for (int i = 0; i < kRecords; ++i) {
            kit::QuestRecord r;
            r.questId = i + 1;
            r.npcId = 0x50100 + i % kGivers;
            r.name = "Quest " + std::to_string(i + 1);
            r.minLevel = int16_t(1 + i % 100);
            r.questLevel = r.minLevel;
            r.repeatable = uint8_t(i % 7 == 0);
            r.kindFlags[i % 7] = uint8_t(i % 3 == 0);
            file.records.push_back(r);
        }
        images.root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
        quests = std::make_unique<QuestSystemManager>(images.root.Path());
        for (int g = 0; g < kGivers; ++g) world.AddTemplate(uint32_t(0x50100 + g));
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        self->status->level = 50;
        g_pPlayerEntity = self;
        tracker = new KavelUIHelper::CUIQuestAlarmList(&ui);
        ui.AddWindow(tracker);
        tracker->SetSelectedTab(1);
    }
    ~TrackerRig() { g_pPlayerEntity = nullptr; }
};

void BM_TrackerFillAvailable(benchmark::State& state) {
    TrackerRig rig;
    for (auto _ : state) {
        rig.tracker->FillAvailableQuests(0);
        benchmark::DoNotOptimize(rig.tracker->GetQuestTree());
    }
    state.counters["rows"] = double(rig.tracker->GetRows().size());
}
BENCHMARK(BM_TrackerFillAvailable)->Unit(benchmark::kMicrosecond);

void BM_PlainLevelWindowWalk(benchmark::State& state) {
    TrackerRig rig;
    const int level = 50;
    std::vector<int> ids;
    for (auto _ : state) {
        ids.clear();
        for (const auto& [id, record] : rig.quests->GetQuestInfoMap().GetQuests()) {
            const int required = record->GetRequiredLevel();
            if (required >= level - 5 && required <= level + 5) ids.push_back(id);
        }
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["rows"] = double(ids.size());
}
BENCHMARK(BM_PlainLevelWindowWalk)->Unit(benchmark::kMicrosecond);

// The baseline applies only the level window and keeps the ids. The tab must apply every availability rule,
// find each giver's function text and make the four-column report rows with their row values and the group
// rows: texts made for every listed quest, which the baseline never makes. Measured 33.35x in this round's
// run on two pinned cores of the loaded machine (52.16x the round before): the goal leaves the machine's
// swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_TrackerFillAvailable", "BM_PlainLevelWindowWalk", 90);

}  // namespace bench_questtracker
