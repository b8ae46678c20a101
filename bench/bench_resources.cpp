// The drawing code's hot path: GetResource on handles already in the frame cache, against a plain
// std::map lookup of the same handles. 4,000 loaded resources (textures and animations), looked up
// in a scattered order.
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace bench_resources {

class LoadedResource : public NuvorBaseResource {
public:
    LoadedResource() { SetSize(1024); }
    bool Recreate() override { return true; }
    void UnloadLocked() override {}
    void ReleaseLocked() override {}
    bool IsEmpty() override { return false; }
};

struct Setup {
    NuvorEngineLog log;
    NuvorResourceManager manager;
    std::vector<ResHandle> handles;     // lookup order
    std::map<ResHandle, NuvorBaseResource*> plain;
    Setup() {
        manager.SetMemoryBudgets(60u << 20, 80u << 20, 60u << 20, 25u << 20);
        for (uint32_t i = 0; i < 4000; ++i) {
            const ResHandle h((i % 2 ? 50u : 30u) << 16 | 160, 0x0FFFFFFE - i);
            auto* r = new LoadedResource();
            manager.RegisterResourceUncounted(h, r);
            plain.emplace(h, r);
            handles.push_back(h);
        }
        std::shuffle(handles.begin(), handles.end(), std::mt19937(7));
        for (const ResHandle& h : handles) manager.GetResource(h);
    }
};

Setup& Shared() {
    static Setup* setup = new Setup();
    return *setup;
}

void BM_GetResourceCached(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state)
        for (const ResHandle& h : s.handles) benchmark::DoNotOptimize(s.manager.GetResource(h));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.handles.size()));
}
BENCHMARK(BM_GetResourceCached);

void BM_StdMapResourceLookup(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state)
        for (const ResHandle& h : s.handles) benchmark::DoNotOptimize(s.plain.find(h)->second);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.handles.size()));
}
BENCHMARK(BM_StdMapResourceLookup);


// A cached handle is a probe or two of the frame cache's open table where the map walks its tree of
// 4,000 (some twelve scattered nodes): measured 0.025-0.030x (0.07-0.10x while the cache was a standard
// hash map, its bucket division and node walk); at most under three times the lowest.
KAVEL_BENCH_PAIR("BM_GetResourceCached", "BM_StdMapResourceLookup", 0.07);

}  // namespace bench_resources
