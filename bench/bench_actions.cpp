// The animation events of 100 entities, 20 queued commands each (a quarter of other kinds): every
// entity's queue is filled from the action master and run through the animation in 20 steps of 5
// percent, against the same walk over a plain sorted vector of (time, kind) pairs.
#include "action/ActionMaster.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace bench_actions {

constexpr int kEntities = 100, kCommands = 20;

struct ActionScene {
    CActionMaster master;
    std::vector<ActionCommandQueue> queues{kEntities};
    std::vector<std::pair<float, int>> plain;

    ActionScene() {
        for (int i = 0; i < kCommands; ++i) {
            ActionCommand command;
            command.kind = i % 4 == 3 ? ActionCommand::kHitTempo : ActionCommand::kSound;
            command.time = float((i * 37) % 100);
            command.text[0] = "step.wav";
            master.RegisterCommand(0x30100, "ani_char_run", "ass", command);
            plain.emplace_back(command.time, command.kind);
        }
        std::sort(plain.begin(), plain.end());
    }
};

void BM_RunDueCommands(benchmark::State& state) {
    ActionScene scene;
    for (auto _ : state) {
        size_t left = 0;
        for (ActionCommandQueue& queue : scene.queues) {
            scene.master.GetCommands(0x30100, "ani_char_run", "ass", queue);
            for (float progress = 5.0f; progress <= 100.0f; progress += 5.0f)
                queue.RunDueCommands(ActionCommand::kSound, progress, nullptr);
            left += queue.Size();
        }
        benchmark::DoNotOptimize(left);
    }
}
BENCHMARK(BM_RunDueCommands);

void BM_SortedVectorScan(benchmark::State& state) {
    ActionScene scene;
    std::vector<std::vector<std::pair<float, int>>> lists(kEntities);
    for (auto _ : state) {
        size_t left = 0;
        for (auto& list : lists) {
            list = scene.plain;
            for (float progress = 5.0f; progress <= 100.0f; progress += 5.0f) {
                size_t ran = 0;
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const std::pair<float, int>& c) {
                                              const bool due = c.second == ActionCommand::kSound && c.first <= progress;
                                              ran += due;
                                              return due;
                                          }),
                           list.end());
                benchmark::DoNotOptimize(ran);
            }
            left += list.size();
        }
        benchmark::DoNotOptimize(left);
    }
}
BENCHMARK(BM_SortedVectorScan);


// The same work as the sorted vector's scan of the (time, kind) pairs: the queue also orders what it is given
// and finds the due commands' executor, a lookup a step, each no dearer than the scan's own step: at most
// 3x. 2.7-3.1x measured while the queue held bare pointers (each scan read every command's record, each
// step's due commands went to a new array and the list was sorted at every fill); 1.5-1.75x since the
// queue keeps each command's time and kind beside it and copies its list's order.
KAVEL_BENCH_PAIR("BM_RunDueCommands", "BM_SortedVectorScan", 3.0);

}  // namespace bench_actions
