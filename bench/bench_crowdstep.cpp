// The real client's game step among a running crowd: the client (KavelClient, under the display the
// run has) in the game frame against the game-server double (the test kit's road), with 50, then 100,
// then 200 other players around it, each running to a point within 500 of the player's place every
// 1.5 s (their turns spread over the 1.5 s), as the server tells it (the move notice 0x1205 in the
// running state, in which they walk round each other). An iteration is one second of that; its time
// is the client's own processor time of the step pass a frame (DeveloperFrameRateTrace 3: input,
// messages, the world's and the windows' updates, among them every runner's movement step), the
// counter step_ms the same. Goals: the step at most 5 ms with 200 runners (a tenth of a 50 ms
// frame), and at most 2.2 times the step with 100 when the runners double (the step linear in the
// crowd: every runner's work the same whatever the crowd, with a little room for the crowd's density:
// 200 players of 80 across within 500 stand closer than shoulder to shoulder, and each meets more
// boxes than among 100). Before the step gathered only what the walk can meet: 2.7, 27-34 and
// 191-197 ms.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace bench_crowdstep {

KAVEL_BENCH_NO_WARM_UP();

constexpr float kSpread = 500.0f;
constexpr int kTurnMs = 1500;
constexpr double kGoalMs200 = 5.0;

struct Runner {
    uint32_t id;
    float x, z;
};

// The client in the game frame, started once for the program's benchmarks; its crowd grows from one
// benchmark to the next.
struct CrowdRig {
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    bool ready = false;
    std::vector<Runner> runners;
    uint32_t random = 7;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    CrowdRig() {
        ready = road.EnterGameFrame(root, why, "setvariable DeveloperFrameRateTrace 3\n") && road.OpenInterface(why);
    }
    float Next() {
        random = random * 1103515245u + 12345u;
        return float((random >> 16) & 0x7FFF) / 32767.0f;
    }
    void Point(float& x, float& z) {
        const float a = Next() * 6.2831853f, r = std::sqrt(Next()) * kSpread;
        x = road.scene.x + r * std::cos(a), z = road.scene.z + r * std::sin(a);
    }
    bool GrowTo(size_t count) {
        while (runners.size() < count) {
            Runner r{uint32_t(20000 + runners.size()), 0, 0};
            Point(r.x, r.z);
            kit::PlayerAppearBytes appear;
            appear.type = 0x30180;
            appear.id = r.id;
            appear.x = r.x, appear.y = road.scene.y, appear.z = r.z;
            appear.name = "Runner" + std::to_string(runners.size());
            if (!road.server.SendFrame(0x1209, appear.Bytes())) return false;
            runners.push_back(r);
        }
        return true;
    }
    // The moves due between two moments of the run: runner i turns at (i / n + k) turns.
    bool SendMovesDue(double fromMs, double toMs) {
        const size_t n = runners.size();
        for (size_t i = 0; i < n; ++i) {
            const double offset = double(i) * kTurnMs / double(n);
            const double k = std::floor((toMs - offset) / kTurnMs);
            const double due = offset + k * kTurnMs;
            if (!(due > fromMs && due <= toMs)) continue;
            Runner& r = runners[i];
            float x, z;
            Point(x, z);
            if (!road.server.SendFrame(0x1205, kit::MoveBody(0x30180, r.id, 0x60001, r.x, road.scene.y, r.z, x,
                                                             road.scene.y, z)))
                return false;
            r.x = x, r.z = z;
        }
        return true;
    }
    double NowMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    // The step pass's milliseconds a frame of the traced seconds after the error-output offset.
    std::vector<double> StepsSince(size_t from) {
        const std::string log = road.client.process.Stderr();
        std::vector<double> steps;
        static const std::regex line(R"(frame passes: step ([0-9.]+) ms)");
        for (auto it = std::sregex_iterator(log.begin() + long(std::min(from, log.size())), log.end(), line);
             it != std::sregex_iterator(); ++it)
            steps.push_back(std::stod((*it)[1]));
        return steps;
    }
};

CrowdRig* Rig() {
    static std::unique_ptr<CrowdRig> rig = std::make_unique<CrowdRig>();
    return rig.get();
}

void BM_CrowdStepRealClient(benchmark::State& state) {
    CrowdRig* rig = Rig();
    if (!rig->ready) {
        state.SkipWithError(("no client in the game: " + rig->why).c_str());
        return;
    }
    if (!rig->GrowTo(size_t(state.range(0)))) {
        state.SkipWithError("the crowd could not be sent");
        return;
    }
    // Two seconds for the crowd's figures to come and run.
    double last = rig->NowMs();
    for (double until = last + 2000; rig->NowMs() < until;) {
        const double now = rig->NowMs();
        rig->SendMovesDue(last, now);
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    double sum = 0;
    int seconds = 0;
    for (auto _ : state) {
        const size_t from = rig->road.client.process.StderrSize();
        // A second of the crowd running, until the client traced it.
        while (rig->StepsSince(from).empty()) {
            const double now = rig->NowMs();
            if (!rig->SendMovesDue(last, now)) {
                state.SkipWithError("the crowd could not be sent");
                return;
            }
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const double ms = rig->StepsSince(from).front();
        sum += ms;
        ++seconds;
        state.SetIterationTime(ms / 1000.0);
    }
    const double mean = seconds ? sum / seconds : 0.0;
    state.counters["step_ms"] = mean;
    state.counters["runners"] = double(state.range(0));
    if (state.range(0) == 200)
        state.SetLabel(std::string("goal at most ") + std::to_string(int(kGoalMs200)) + " ms: " +
                       (mean <= kGoalMs200 ? "met" : "MISSED"));
}
BENCHMARK(BM_CrowdStepRealClient)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The step grows with the crowd, not its square: doubled, at most 2.2 times.
KAVEL_BENCH_REAL_PAIR("BM_CrowdStepRealClient/100", "BM_CrowdStepRealClient/50", 2.2);
KAVEL_BENCH_REAL_PAIR("BM_CrowdStepRealClient/200", "BM_CrowdStepRealClient/100", 2.2);

}  // namespace bench_crowdstep
