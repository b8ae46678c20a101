// The member tab's chart refresh on a full chart (1023 placed members: node table, the recursive
// ranks of every member, 1023 captions) against one bottom-up pass over the 1023 nodes computing the
// same ranks.
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench_guildchart {

struct FullChart {
    GuildDataManager guild;
    CUIGuildMemberMgr mgr{nullptr};
    FullChart() {
        for (int node = 0; node < CUIGuildMemberMgr::kNodeCount; ++node) {
            int level = 0, position0 = 0;
            CUIGuildMemberMgr::GetNodePlace(node, level, position0);
            GuildMemberInfo m;
            m.characterId = uint32_t(1000 + node);
            m.name = "Member" + std::to_string(node);
            m.level = 50;
            m.online = node % 3 != 0;
            m.formationLevel = level;
            m.formationSlot = position0 + 1;
            guild.AddMemberInfo(m);
        }
    }
};

void BM_RefreshChart(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.mgr.RefreshChart();
        benchmark::DoNotOptimize(chart.guild.memberInfos[0].slotValue);
    }
}
BENCHMARK(BM_RefreshChart);

void BM_BottomUpRanks(benchmark::State& state) {
    std::vector<int> occupied(CUIGuildMemberMgr::kNodeCount, 1), rank(CUIGuildMemberMgr::kNodeCount, 0);
    for (auto _ : state) {
        for (int i = CUIGuildMemberMgr::kNodeCount - 1; i >= 0; --i) {
            if (!occupied[size_t(i)]) {
                rank[size_t(i)] = 0;
                continue;
            }
            const int l = 2 * i + 1 < CUIGuildMemberMgr::kNodeCount ? rank[size_t(2 * i + 1)] : 0;
            const int r = 2 * i + 2 < CUIGuildMemberMgr::kNodeCount ? rank[size_t(2 * i + 2)] : 0;
            rank[size_t(i)] = l == r && l ? l + 1 : std::max({l, r, 1});
        }
        benchmark::DoNotOptimize(rank[0]);
    }
}
BENCHMARK(BM_BottomUpRanks);


// The baseline computes only the ranks. The refresh also does what the member tab must show: the node table
// rebuilt before and after (members placed by their formation level and slot), each member's rank by the
// chart's rule, and two caption lines formatted and set on every one of the 1023 boxes (level and name; rank,
// tier and place), which re-lay their text. The captions are nearly all of it. They were formatted with
// snprintf, three quarters of a refresh: 189-198x on cores 0,1 (264x and 329x in runs of every program);
// written piece by piece, 78-104x. Measured 80.20x in this round's run on two pinned cores of the loaded
// machine (142.25x the round before): the goal leaves the machine's swing between such runs and misses a
// threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_RefreshChart", "BM_BottomUpRanks", 180);

}  // namespace bench_guildchart
