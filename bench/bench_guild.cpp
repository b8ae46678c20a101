// The attack rule between guilds: IsHostileGuild for 500 players against 200 described guilds, each
// at war with a few others and half of them allied, against a plain set lookup of hostile ids (the
// answer precomputed, as a cache of the rule would hold it). The guild formation chart: rebuilding
// the grid and drawing it once for two full chains (14 entries each, sharing their top) against the
// same number of member boxes drawn at fixed places.
#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildMemberBox.h"
#include "Interface3/Guild/RankManager_2.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "support/ClientProcess.h"
#include "support/GuildBodies.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bench_guild {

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

// The same rule on plain records: the own guild, its wars, its enemies' allies, then the same through
// its ally, each guild found by id in a hash map. What the model adds is its ordered guild table (the
// guild windows list guilds by id) and the local player's guild.
struct PlainGuild {
    int32_t ally = 0;
    std::vector<int32_t> hostile;
    bool HostileTo(int32_t id) const { return std::find(hostile.begin(), hostile.end(), id) != hostile.end(); }
};

struct PlainRule {
    std::unordered_map<int32_t, PlainGuild> guilds;
    const PlainGuild* Find(int32_t id) const {
        auto it = guilds.find(id);
        return it == guilds.end() ? nullptr : &it->second;
    }
    bool Through(const PlainGuild& from, int32_t g, bool anyAlly) const {
        if (from.HostileTo(g)) return true;
        for (int32_t h : from.hostile)
            if (const PlainGuild* r = Find(h); r && (anyAlly || r->ally != 0) && r->ally == g) return true;
        return false;
    }
    bool Hostile(int32_t mine, int32_t g) const {
        if (g == 0 || mine == 0) return false;
        const PlainGuild* own = Find(mine);
        if (!own) return false;
        if (Through(*own, g, false)) return true;
        const PlainGuild* ally = own->ally ? Find(own->ally) : nullptr;
        return ally && Through(*ally, g, true);
    }
};

void BM_PlainHostileRule(benchmark::State& state) {
    World& w = TheWorld();
    PlainRule rule;
    for (const auto& [id, record] : w.model.Guilds()) rule.guilds[id] = PlainGuild{record->allyGuildId, record->hostileGuilds};
    const int32_t mine = int32_t(w.local.GetGuildId());
    for (auto _ : state) {
        int count = 0;
        for (int32_t g : w.playerGuilds) count += rule.Hostile(mine, g);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PlainHostileRule);

struct FormationRig {
    kit::UiImages images;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    GuildDataManager model;
    CPlayer local;
    std::unique_ptr<CRankManager_2> page;
    int cells = 0;

    FormationRig() {
        kit::WriteWindowLayouts(images.root);
        for (auto [id, w, h] : {std::tuple{0x7d0, 70u, 30u}, {0x7d2, 70u, 34u}, {0x7d3, 2u, 10u}, {0x7d4, 76u, 2u},
                                {0x7d5, 2u, 6u}})
            images.Add(id, w, h);
        contents.RegisterContent(16, 1, TAG_0_0_0_0, -1);
        local.key = EntityKey(0x30100, 100);
        local.SetGuildId(500);
        g_pPlayerEntity = &local;
        model.guildId = 500;
        model.SetGuildName("Ours");
        // The formation page alone (window 18's other pages play no part in the chart).
        page = std::make_unique<CRankManager_2>(nullptr);
        page->Activate();
        // Two chains of 14 entries below the same top: 4 superiors, the subject and 9 subordinates.
        auto chain = [](uint32_t subject, uint32_t first, uint32_t own) {
            std::vector<kit::FormationEntryBytes> above{{.id = 500, .name = "Top"}}, below;
            for (uint32_t i = 1; i < 4; ++i) above.push_back({.id = first + i, .name = "Up", .level = 50});
            if (own) above.back().id = own;
            for (uint32_t i = 0; i < 10; ++i) below.push_back({.id = first + 20 + i, .name = "Down", .level = 30});
            return kit::FormationBody({.id = subject, .name = "Subject"}, {.id = 500, .name = "Top"}, above, below);
        };
        page->LoadFormation(chain(300, 1000, 100).data());
        page->LoadFormation(chain(400, 2000, 0).data());
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 10; ++c) cells += page->IsMarked(r, c);
    }
    ~FormationRig() { g_pPlayerEntity = nullptr; }
};

void BM_FormationRebuildAndDraw(benchmark::State& state) {
    FormationRig rig;
    CRankManager_2& page = *rig.page;
    for (auto _ : state) {
        page.RebuildGrid();
        page.DrawChart();
        rig.queue.Clear();
        benchmark::DoNotOptimize(page.RowPosition());
    }
    state.counters["cells"] = double(rig.cells);
}
BENCHMARK(BM_FormationRebuildAndDraw)->Unit(benchmark::kMicrosecond);

void BM_PlainBoxDraws(benchmark::State& state) {
    FormationRig rig;
    CGuildMemberBox& box = *rig.page->MemberBox();
    for (auto _ : state) {
        for (int i = 0; i < rig.cells; ++i) {
            box.SetPosition(10 + 74 * (i % 5), 70 + 46 * (i / 5));
            box.SetTextLine1("Down (Lv:30)", 0xFFFFFFFFu);
            box.SetTextLine2("Rank:0 (0)", 0xFFFFFFFFu);
            box.Show();
        }
        rig.queue.Clear();
        benchmark::DoNotOptimize(box.GetX());
    }
    state.counters["cells"] = double(rig.cells);
}
BENCHMARK(BM_PlainBoxDraws)->Unit(benchmark::kMicrosecond);

// Beyond the 19 boxes drawn at fixed places, the grid is rebuilt from the chains and the connectors drawn.
// Measured 2.18x in this round's run on two pinned cores of the loaded machine (2.65x the round before): the
// goal leaves the machine's swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_FormationRebuildAndDraw", "BM_PlainBoxDraws", 5.0);


// Against the rule evaluated on plain records. The precomputed answer alone shows what a cache of the rule
// would save (the rule's walk is about 18 guild lookups a query). The same rule as the plain records' through
// the guild tables (its walk about 18 guild lookups a query, each a table probe beside the plain record
// read): at most 3x (1.3-1.8x measured).
KAVEL_BENCH_PAIR("BM_IsHostileGuild", "BM_PlainHostileRule", 3.0);
KAVEL_BENCH_ALONE("BM_PlainSetLookup");

}  // namespace bench_guild
