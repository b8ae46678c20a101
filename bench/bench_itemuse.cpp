// The use click over a table of item cases (a reinforce ticket of no known level, a scroll that does
// nothing, a recipe of another craft, a style coupon that also reaches the equipment toggle, a
// booster without its window, a weapon) through the ordered rule list, against calling each
// case's own branch directly: the rules must cost no more than a few table lookups.
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_itemuse {

struct UseCase {
    uint32_t type;
    int kind;
    int attribute170;
};

const UseCase kUseCases[] = {
    {0x2C0001, 244, 13}, {0x2E0001, 98, 0}, {0x4B0001, 168, 0}, {0x2C0002, 145, 0}, {0x2C0003, 225, 0}, {0x280001, 2, 0},
};

struct UseFixture {
    NuvorItemSlotManager slots;
    std::vector<std::unique_ptr<CWeaponScript>> scripts;
    std::vector<NuvorItem*> items;

    UseFixture() {
        int slot = 0;
        for (const UseCase& c : kUseCases) {
            auto script = std::make_unique<CWeaponScript>();
            script->type = int(c.type);
            script->attributes.Set(IAT_ITEM_TYPE, c.kind);
            script->attributes.Set(88, 7);  // a recipe of a craft the (absent) player has not
            auto* item = new NuvorItem(NuvorID2(c.type, uint32_t(slot + 1)), script.get());
            item->SetAttribute(170, c.attribute170);
            slots.SetItem(1, slot++, item, nullptr);
            items.push_back(item);
            scripts.push_back(std::move(script));
        }
    }
};

UseFixture& Uses() {
    static UseFixture fixture;
    return fixture;
}

void BM_UseItemRules(benchmark::State& state) {
    UseFixture& f = Uses();
    for (auto _ : state)
        for (NuvorItem* item : f.items) benchmark::DoNotOptimize(f.slots.UseItem(item));
}
BENCHMARK(BM_UseItemRules);

// Each case's branch called directly.
void BM_UseItemDirectBranch(benchmark::State& state) {
    UseFixture& f = Uses();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.items[0]);  // the ticket of no known level: nothing
        benchmark::DoNotOptimize(f.items[1]);  // the scroll of kind 98: nothing
        NuvorItemManager::PostLine(NuvorItemManager::Text(6476), 12);
        benchmark::DoNotOptimize(f.slots.TryUseStyleShopItem(f.items[3]));
        benchmark::DoNotOptimize(f.slots.ToggleEquip(f.items[3]));
        NuvorItemManager::PostLine(NuvorItemManager::Text(2006202), 12);
        benchmark::DoNotOptimize(f.slots.ToggleEquip(f.items[5]));
    }
}
BENCHMARK(BM_UseItemDirectBranch);


// Beyond the direct branch on the kind, the rules check the item's level, class and cooldown and post the
// answer's line. Measured 4.87x in this round's run on two pinned cores of the loaded machine (4.50x the
// round before): the goal leaves the machine's swing between such runs and misses a threefold slowdown of the
// lower.
KAVEL_BENCH_PAIR("BM_UseItemRules", "BM_UseItemDirectBranch", 9.0);

}  // namespace bench_itemuse
