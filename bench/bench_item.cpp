// NuvorItemBase::GetAttribute against a plain std::map lookup: an instance value, a script value,
// and a script value with the product-reinforcement bonus (option 79 and a reinforcement row).
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItemBase.h"
#include "support/ItemKit.h"
#include "tables/ReinforceMgr.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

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

}  // namespace

BENCHMARK_MAIN();
