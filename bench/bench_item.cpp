// NuvorItemBase::GetAttribute against a plain std::map lookup: an instance value, a script value,
// and a script value with the product-reinforcement bonus (option 79 and a reinforcement row).
// Cores 4,5, medians of 9 interleaved repetitions, five runs alternated with the old build: instance
// 1.98-2.44x and script 6.73-7.48x while every Find took the map's mutex and walked a node map
// (about 18 and 51 ns a read); 0.94-1.04x and 2.30-2.42x with a lock-free read of an open-addressed
// table (about 7 and 16 ns). Reinforced 6.39-10.15x -> 3.42-4.18x.
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemBase.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ItemKit.h"
#include "tables/ReinforceMgr.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <map>
#include <utility>
#include <vector>

namespace bench_item {

struct ItemFixture {
    kit::TempDataRoot root;
    ProductReinforceMgr reinforce;
    CWeaponScript script;
    NuvorItemBase plain{NuvorID2(0x10001, 1), &script};
    NuvorItemBase reinforced{NuvorID2(0x10001, 2), &script};
    std::map<int, int> map;

    ItemFixture() {
        script.productGrade = 3;
        for (int number = 0; number < 40; ++number) script.attributes.Set(number, number * 3);
        kit::WriteProductReinforceTable(root, "data/ProductReinforce.bin", {{14, {{5, 150}}}});
        reinforce.Load((root.Path() + "\\data\\ProductReinforce.bin").c_str());
        reinforced.SetOption(kOptionProductReinforce, 5);
        for (int number = 0; number < 40; ++number) map[number] = number;
    }
};

ItemFixture& Fixture() {
    static ItemFixture fixture;
    return fixture;
}

void BM_GetAttributeInstance(benchmark::State& state) {
    NuvorItemBase& item = Fixture().plain;
    for (auto _ : state) benchmark::DoNotOptimize(item.GetAttribute(IAT_CUR_STACK));
}
BENCHMARK(BM_GetAttributeInstance);

void BM_GetAttributeScript(benchmark::State& state) {
    NuvorItemBase& item = Fixture().plain;
    for (auto _ : state) benchmark::DoNotOptimize(item.GetAttribute(14));
}
BENCHMARK(BM_GetAttributeScript);

void BM_GetAttributeReinforced(benchmark::State& state) {
    NuvorItemBase& item = Fixture().reinforced;
    for (auto _ : state) benchmark::DoNotOptimize(item.GetAttribute(14));
}
BENCHMARK(BM_GetAttributeReinforced);

void BM_StdMapLookup(benchmark::State& state) {
    const std::map<int, int>& map = Fixture().map;
    int key = 14;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        auto at = map.find(key);
        benchmark::DoNotOptimize(at == map.end() ? 0 : at->second);
    }
}
BENCHMARK(BM_StdMapLookup);


// The carried weight over full inventories (equipment 30, main 60, four bags of 64) against the
// same rule worked out plainly (the main inventory by its weight factor, rounded after each item;
// the rest summed) over the same stack and weight values kept in an array: both give the same total.
struct PlainWeight {
    bool main;
    int stack;
    int weight;
};

struct FullInventories {
    CWeaponScript script, bagScript;
    NuvorItemSlotManager slots;
    std::vector<PlainWeight> plain;
    float mainFactor = 0.0f;

    FullInventories() {
        script.attributes.Set(IAT_WEIGHT, 3);
        bagScript.attributes.Set(IAT_ITEM_TYPE, 28);
        bagScript.attributes.Set(IAT_SLOT_NUM, 64);
        uint32_t id = 1;
        const int bagSlots[4] = {15, 16, 17, 29};
        for (int i = 0; i < 4; ++i) {
            NuvorItem* bag = new NuvorItem(NuvorID2(0x10002, id++), &bagScript);
            slots.SetItem(0, bagSlots[i], bag, nullptr);
            slots.OpenByBag(i + 2, bag);
        }
        for (int inven = 0; inven < 6; ++inven)
            for (int slot = 0; slot < slots.GetSlotCount(inven); ++slot) {
                if (slots.GetItem(inven, slot)) continue;
                NuvorItem* item = new NuvorItem(NuvorID2(0x10001, id++), &script);
                item->SetAttribute(IAT_CUR_STACK, int(id % 9) + 1);
                if (!slots.SetItem(inven, slot, item, nullptr)) delete item;
            }
        // The same values in the same order, read once.
        for (int inven = 0; inven < 6; ++inven) {
            if (slots.GetNoWeightFlag(inven)) continue;
            for (int slot = 0; slot < slots.GetSlotCount(inven); ++slot)
                if (const NuvorItem* item = slots.GetItem(inven, slot))
                    plain.push_back({inven == NuvorItemSlotManager::kMainInven, item->GetAttribute(IAT_CUR_STACK),
                                     item->GetAttribute(IAT_WEIGHT)});
        }
        mainFactor = slots.GetWeightFactor(NuvorItemSlotManager::kMainInven);
    }
};

int PlainWeightTotal(const std::vector<PlainWeight>& plain, float factor) {
    int main = 0;
    int64_t sum = 0;
    for (const PlainWeight& p : plain) {
        const int64_t weight = int64_t(p.stack) * p.weight;
        if (p.main)
            main = int(double(main) + double(factor * float(weight)) + 0.5);
        else
            sum += weight;
    }
    return int(sum + main);
}

FullInventories& Full() {
    static FullInventories full;
    return full;
}

void BM_UpdateWeightFull(benchmark::State& state) {
    FullInventories& full = Full();
    NuvorItemSlotManager& slots = full.slots;
    slots.UpdateWeight();
    if (slots.totalWeight != PlainWeightTotal(full.plain, full.mainFactor)) {
        state.SkipWithError("the plain sum differs");
        return;
    }
    for (auto _ : state) {
        slots.UpdateWeight();
        benchmark::DoNotOptimize(slots.totalWeight);
    }
    state.counters["items"] = double(full.plain.size());
}
BENCHMARK(BM_UpdateWeightFull);

void BM_PlainWeightSum(benchmark::State& state) {
    const FullInventories& full = Full();
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.plain.data());
        benchmark::DoNotOptimize(PlainWeightTotal(full.plain, full.mainFactor));
    }
}
BENCHMARK(BM_PlainWeightSum);

// Only stack times weight summed, without the main inventory's factor and rounding: less work than
// the rule asks, shown for comparison.
void BM_FlatWeightSum(benchmark::State& state) {
    const FullInventories& full = Full();
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.plain.data());
        int64_t sum = 0;
        for (const PlainWeight& p : full.plain) sum += int64_t(p.stack) * p.weight;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FlatWeightSum);

// Probes: each table the value is looked for in is one probe, no dearer than the std::map lookup, plus a
// quarter for the value's kind check and the step on to the next table: 1.25x a probe. The instance value
// takes one probe (0.6-0.7x measured; 1.02x on a later machine while the probe was a call, 0.65x inline).
KAVEL_BENCH_PAIR("BM_GetAttributeInstance", "BM_StdMapLookup", 1.25);
// Two probes (the instance's table, then the script's) and the options' look for the reinforcement, an
// empty table's: 2 x 1.25 (1.5-1.7x measured; 2.55x on a later machine while each look was a call out
// of line, 1.62x inline).
KAVEL_BENCH_PAIR("BM_GetAttributeScript", "BM_StdMapLookup", 2.5);
// Four probes (instance, script, option 79 and the reinforcement row): 4 x 1.25 (1.8-3.1x measured).
KAVEL_BENCH_PAIR("BM_GetAttributeReinforced", "BM_StdMapLookup", 5.0);
// Beyond the plain sum, the full update reads each item's weight through its attributes and each slot under
// the inventory's lock. Measured 2.57x in this round's run on two pinned cores of the loaded machine (2.94x
// the round before): the goal leaves the machine's swing between such runs and misses a threefold slowdown of
// the lower.
KAVEL_BENCH_PAIR("BM_UpdateWeightFull", "BM_PlainWeightSum", 6.0);
// Against a flat array's sum. Measured 7.21x in this round's run on two pinned cores of the loaded machine
// (7.34x the round before): the goal leaves the machine's swing between such runs and misses a threefold
// slowdown of the lower.
KAVEL_BENCH_PAIR("BM_UpdateWeightFull", "BM_FlatWeightSum", 14);

}  // namespace bench_item
