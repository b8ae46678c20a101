// The ground-item buffer's frame step: 200 living monsters hold 1,000 announced items (five each),
// so every frame asks the scene graph about each dropper and keeps the loot. Against the same
// decision taken with one scene lookup per item.
#include "Actor/SceneGraph.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_groundloot {

constexpr int kDroppers = 200, kItemsEach = 5;

struct LootFixture {
    LootFixture() : scene(nullptr, nullptr, nullptr, Vector3(), 100.0f, 108140.0f, 15000.0f, 500.0f) {
        g_pSceneGraph = &scene;
        uint32_t itemId = 1;
        for (int d = 0; d < kDroppers; ++d) {
            auto monster = std::make_unique<EntityObjectClass>();
            monster->key = EntityKey(0x40001, uint32_t(1000 + d));
            monster->categoryMask = GetEntityKindInfo(4).mask;
            scene.InsertEntity(monster.get());
            for (int i = 0; i < kItemsEach; ++i) {
                auto* record = new GroundItemRecord;
                record->itemKey = EntityKey(0xB0001, itemId++);
                record->dropperKey = monster->key;
                ground.AddGroundItem(record);
                pairs.push_back({record->itemKey, record->dropperKey});
            }
            monsters.push_back(std::move(monster));
        }
    }
    ~LootFixture() {
        ground.Clear();
        for (auto& monster : monsters) scene.RemoveEntity(monster.get());
        g_pSceneGraph = nullptr;
    }
    SceneGraphClass scene;
    CGroundItemBufferManager ground;
    std::vector<std::unique_ptr<EntityObjectClass>> monsters;
    std::vector<std::pair<EntityKey, EntityKey>> pairs;
};

void BM_FlushPerDropper(benchmark::State& state) {
    LootFixture f;
    for (auto _ : state) {
        f.ground.Flush();
        benchmark::DoNotOptimize(f.ground.GroupCount());
    }
    if (f.ground.Count() != size_t(kDroppers * kItemsEach)) state.SkipWithError("loot was released");
    state.SetItemsProcessed(state.iterations() * kDroppers * kItemsEach);
}

void BM_LookupPerItem(benchmark::State& state) {
    LootFixture f;
    for (auto _ : state) {
        size_t held = 0;
        for (const auto& [item, dropper] : f.pairs) {
            EntityObjectClass* e = f.scene.FindEntity(dropper);
            held += e && e->key.Kind() == 4 && e->GetState() >> 16 != 8;
        }
        benchmark::DoNotOptimize(held);
    }
    state.SetItemsProcessed(state.iterations() * kDroppers * kItemsEach);
}


BENCHMARK(BM_FlushPerDropper);
BENCHMARK(BM_LookupPerItem);

// One scene lookup a dropper replaces one an item (five items a dropper): measured 0.22x, at most 0.5x.
KAVEL_BENCH_PAIR("BM_FlushPerDropper", "BM_LookupPerItem", 0.5);

}  // namespace bench_groundloot
