// The attack rule between guilds: IsHostileGuild for 500 players against 200 described guilds, each
// at war with a few others and half of them allied, against a plain set lookup of hostile ids (the
// answer precomputed, as a cache of the rule would hold it).
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Guild/GuildDataManager.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <unordered_set>
#include <vector>

namespace {

constexpr int kGuilds = 200, kPlayers = 500;

struct World {
    GuildDataManager model;
    CPlayer local;
    std::vector<int32_t> playerGuilds;
    std::unordered_set<int32_t> hostile;
    World() {
        local.key = EntityKey(0x30100, 1);
        local.SetGuildId(1);
        g_pPlayerEntity = &local;
        uint32_t seed = 99;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, int32_t((seed >> 16) % kGuilds) + 1; };
        for (int g = 1; g <= kGuilds; ++g) {
            GuildRecord* record = model.GetOrCreateGuild(g);
            if (g % 2 == 0) record->allyGuildId = g - 1;
            for (int w = 0; w < 4; ++w) model.LinkHostile(g, record->allyGuildId, next(), 0);
        }
        model.GetOrCreateGuild(1)->allyGuildId = 2;
        for (int p = 0; p < kPlayers; ++p) playerGuilds.push_back(next());
        for (int g = 1; g <= kGuilds; ++g)
            if (model.IsHostileGuild(uint32_t(g))) hostile.insert(g);
    }
    ~World() { g_pPlayerEntity = nullptr; }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_IsHostileGuild(benchmark::State& state) {
    World& w = TheWorld();
    g_pPlayerEntity = &w.local;
    for (auto _ : state) {
        int count = 0;
        for (int32_t g : w.playerGuilds) count += w.model.IsHostileGuild(uint32_t(g));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_IsHostileGuild);

void BM_PlainSetLookup(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        int count = 0;
        for (int32_t g : w.playerGuilds) count += int(w.hostile.count(g));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PlainSetLookup);

}  // namespace

KAVEL_BENCH_PAIR("BM_IsHostileGuild", "BM_PlainSetLookup", 0);
KAVEL_BENCH_MAIN()
