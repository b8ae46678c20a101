// The real client's game step among a running crowd: the client (KavelClient, under the display the
// run has) in the game frame against the game-server double (the test kit's road), with 50, then 100,
// then 200 other players around it, each running to a point within 500 of the player's place every
// 1.5 s (their turns spread over the 1.5 s), as the server tells it (the move notice 0x1205 in the
// running state, in which they walk round each other). An iteration is one second of that; its time
// (and the counter step_ms) is the client's own processor time of the step pass a frame
// (DeveloperFrameRateTrace 3: input, messages, the world's and the windows' updates, among them every
// runner's movement step), frames the frames of the second and paced_step_ms the second's step time
// shared out at the loop's 20 frames a second. Goals: the step at most 5 ms with 200 runners (a
// tenth of a 50 ms frame), and at most 2.2 times the step with 100 when the runners double (the step
// linear in the
// crowd: every runner's work the same whatever the crowd, with a little room for the crowd's density:
// 200 players of 80 across within 500 stand closer than shoulder to shoulder, and each meets more
// boxes than among 100). Before the step gathered only what the walk can meet: 2.7, 27-34 and
// 191-197 ms; on two quiet pinned cores now 1.6, 2.0 and 4.2 ms (1.26x and 2.07x).
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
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
constexpr double kPacedRate = 20.0;  // the main loop's frames a second

struct Runner {
    uint32_t id;
    float x, z;
};

// The client in the game frame, started once for the program's benchmarks; each benchmark sizes its
// crowd.
struct CrowdRig {
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    bool ready = false;
    std::vector<Runner> runners;
    uint32_t random = 7;
    uint32_t nextId = 20000;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    CrowdRig() {
        // The software rasteriser on the client's own thread, as the tests and the measuring scripts
        // run it (inherited by the client). With its worker threads on the run's two cores the step
        // pass, timed in the process's processor time, took in their work and the frames they slowed:
        // with 200, 7.3-7.7 ms at 16-17 frames a second on two loaded cores, and 2.28x the step with
        // 100 on two quiet ones, against 4.2 ms at 20 and 2.07x.
        setenv("LP_NUM_THREADS", "0", 1);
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
    // The crowd made the given size: new runners appear, extra ones leave the view (the repetitions
    // of a run interleave the sizes, and a crowd that only grew measured 200 runners as 100). Each
    // runner that comes has a key of its own, never one that just left.
    bool ResizeTo(size_t count) {
        while (runners.size() > count) {
            if (!road.server.SendFrame(0x1204, kit::EntityGoneBody(0x30180, runners.back().id))) return false;
            runners.pop_back();
        }
        while (runners.size() < count) {
            Runner r{nextId++, 0, 0};
            Point(r.x, r.z);
            kit::PlayerAppearBytes appear;
            appear.type = 0x30180;
            appear.id = r.id;
            appear.x = r.x, appear.y = road.scene.y, appear.z = r.z;
            appear.name = "Runner" + std::to_string(r.id - 20000);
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
    // The values of a traced line's number after the error-output offset.
    std::vector<double> TracedSince(size_t from, const std::regex& line) {
        const std::string log = road.client.process.Stderr();
        std::vector<double> values;
        for (auto it = std::sregex_iterator(log.begin() + long(std::min(from, log.size())), log.end(), line);
             it != std::sregex_iterator(); ++it)
            values.push_back(std::stod((*it)[1]));
        return values;
    }
    // The step pass's milliseconds a frame of the traced seconds after the error-output offset.
    std::vector<double> StepsSince(size_t from) {
        static const std::regex line(R"(frame passes: step ([0-9.]+) ms)");
        return TracedSince(from, line);
    }
    // The frames a second of the same seconds.
    std::vector<double> RatesSince(size_t from) {
        static const std::regex line(R"(frame rate: ([0-9.]+) a second)");
        return TracedSince(from, line);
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
    if (!rig->ResizeTo(size_t(state.range(0)))) {
        kavelbench::SkipRun(state, "the crowd could not be sent");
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
    double sum = 0, rateSum = 0, pacedSum = 0;
    int seconds = 0, rated = 0;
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
        const std::vector<double> rates = rig->RatesSince(from);
        // The same second's step time shared out at the loop's 20 frames a second: a frame rate that
        // falls (the drawing's share) makes each step cover more of the world's time (longer walks, a
        // wider cube) and take the second's messages among fewer frames.
        const double paced = rates.empty() ? ms : ms * rates.front() / kPacedRate;
        if (!rates.empty()) rateSum += rates.front(), ++rated;
        sum += ms;
        pacedSum += paced;
        ++seconds;
        state.SetIterationTime(ms / 1000.0);
    }
    const double mean = seconds ? sum / seconds : 0.0;
    state.counters["step_ms"] = mean;
    // The frames a second, and the step a frame at 20 frames a second (for the reading of the pair).
    state.counters["frames"] = rated ? rateSum / rated : 0.0;
    state.counters["paced_step_ms"] = seconds ? pacedSum / seconds : 0.0;
    state.counters["runners"] = double(state.range(0));
    if (state.range(0) == 200)
        state.SetLabel(std::string("goal at most ") + std::to_string(int(kGoalMs200)) + " ms: " +
                       (mean <= kGoalMs200 ? "met" : "MISSED"));
}
BENCHMARK(BM_CrowdStepRealClient)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The step grows with the crowd, not its square: doubled, at most 2.2 times. From 100 to 200 the
// frame rate falls (the drawing's share), and each step then walks every runner further: shared out
// at 20 frames a second (paced_step_ms) the step grew 2.12-2.21x where the step a frame grew
// 2.14-2.49x.
KAVEL_BENCH_REAL_PAIR("BM_CrowdStepRealClient/100", "BM_CrowdStepRealClient/50", 2.2);
KAVEL_BENCH_REAL_PAIR("BM_CrowdStepRealClient/200", "BM_CrowdStepRealClient/100", 2.2);

}  // namespace bench_crowdstep
