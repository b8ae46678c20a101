// One frame of the local player's skill slots with 120 learned skills (40 of them cooling) and 40
// affects: the request time-outs, affect expiry and the cooldown watchdog, against the same two
// walks written plainly over vectors of the same times.
#include "BenchPairs.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/NuvorSystem.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_skillupdate {

constexpr int kSkills = 120, kCooling = 40, kAffects = 40;

struct Scene {
    kit::TempDataRoot root;
    std::unique_ptr<CPlayer> player;

    Scene() {
        kit::SkillTableWriter skills;
        for (int i = 0; i < kSkills; ++i)
            skills.Skill(uint16_t(1001 + i), 8, "Skill").Level(uint16_t(1001 + i), 0, {.cooling = 600000});
        for (int i = 0; i < kAffects; ++i) skills.Skill(uint16_t(3001 + i), 16, "Affect");
        skills.Load(root);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Build()));
        g_pPlayerEntity = player.get();
        CSkillSlotManager& slots = player->GetSkillSlots();
        for (int i = 0; i < kSkills; ++i) {
            slots.OnLearnResult(0, uint16_t(1001 + i), 0, 0, 0);
            if (i < kCooling) {
                SkillCastRecord cast;
                cast.caster = player->key;
                cast.castSkillId = uint16_t(1001 + i);
                cast.castType = SkillCastRecord::kActiveStart;
                slots.BeginSkillCast(cast, false);
            }
        }
        const uint32_t now = SkillTickNow();
        for (int i = 0; i < kAffects; ++i) {
            AffectSkillRecord record = kit::MakeAffect(uint16_t(3001 + i));
            record.SetTime(now);
            record.SetDuration(uint32_t(600000 + i));
            slots.AddAffect(record);
        }
    }
    ~Scene() {
        player.reset();
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
    }
};

void BM_SkillSlotsUpdate(benchmark::State& state) {
    Scene scene;
    CSkillSlotManager& slots = scene.player->GetSkillSlots();
    for (auto _ : state) slots.Update();
    state.counters["active"] = double(slots.ActiveSkills().size());
}
BENCHMARK(BM_SkillSlotsUpdate);

// The same checks over plain vectors: each affect's end against the tick, each cooling entry's
// end against the frame clock.
void BM_PlainWalk(benchmark::State& state) {
    Scene scene;
    struct Affect {
        uint32_t start, duration;
    };
    struct Cooling {
        double since, coolingMs;
    };
    std::vector<Affect> affects;
    for (const auto& [kind, record] : scene.player->GetSkillSlots().Affects())
        affects.push_back({record->Time(), record->Duration()});
    std::vector<Cooling> cooling;
    for (const SkillSlotEntry* entry : scene.player->GetSkillSlots().ActiveSkills())
        cooling.push_back({entry->stateTime, double(entry->GetCooldownTime())});
    for (auto _ : state) {
        const uint32_t tick = SkillTickNow();
        const double now = FrameClockNow();
        int due = 0;
        for (const Affect& a : affects) due += int32_t(a.duration) < int32_t(tick - a.start);
        for (const Cooling& c : cooling) due += c.coolingMs + 5000.0 < (now - c.since) * 1000.0;
        benchmark::DoNotOptimize(due);
    }
}
BENCHMARK(BM_PlainWalk);


// Beyond the same two walks, the slots' locks and the level records' lookups. Measured 2.06x in this round's
// run on two pinned cores of the loaded machine (2.98x the round before): the goal leaves the machine's swing
// between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_SkillSlotsUpdate", "BM_PlainWalk", 5.5);

}  // namespace bench_skillupdate
