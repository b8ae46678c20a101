// The demo world as a server under load, with the test kit's load client: the answer to one request
// (the alive call) for 1, 20 and 200 players in the game at once, each on its own gate and account,
// and web logins (HTTPS, an account's password checked) for 1 and 20 at once. Each is paired with a
// plain loopback echo of the same bytes in the same run: the figure the loopback itself allows. The
// pairs judge real time (the work is the server's, in another process). Goals: one request in flight
// within 2.5x the echo; 200 players answered within 20 ms each; 20 web logins at once within 1 s each
// (the worst answers, in the counters and labels).
#include "BenchPairs.h"

#include "support/LoadClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench_demoserver {

constexpr size_t kPlayers = 200;
constexpr double kAnswerGoalUs = 20000, kLoginGoalUs = 1000000;

// A process's resident memory in KiB (0 when it cannot be read).
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The demo with a game server for each player, the players in the game, and an echo with as many
// links; made once a run.
struct Players {
    kit::DemoServer demo;
    std::vector<kit::LoadPlayer> players;
    kit::LoopbackEcho echo;
    std::unique_ptr<kit::EchoLinks> echoLinks;
    std::string why;
    bool ok = false;
    double kibPerPlayer = 0;  // what a player in the game adds to the demo's memory
    Players() {
        demo.developerGate = false;
        demo.quiet = true;
        ok = demo.Start({"--max-clients", std::to_string(kPlayers)}, why);
        const long before = ok ? ResidentKiB(demo.process.Pid()) : 0;
        ok = ok && kit::EnterLoadPlayers(demo, kPlayers, "load", players, why, 16);
        if (ok) kibPerPlayer = double(ResidentKiB(demo.process.Pid()) - before) / double(kPlayers);
        echoLinks = std::make_unique<kit::EchoLinks>(echo.Port(), kPlayers);
        if (ok && !echoLinks->Ok()) ok = false, why = "no echo links";
    }
};

Players& SharedPlayers() {
    static Players players;
    return players;
}

// A demo with a free game server (its web login checks passwords rather than saying it is busy).
struct Logins {
    kit::DemoServer demo;
    kit::LoopbackEcho echo;
    std::string why;
    bool ok = false;
    Logins() {
        demo.developerGate = false;
        demo.quiet = true;
        ok = demo.Start({"--max-clients", "1"}, why);
    }
};

Logins& SharedLogins() {
    static Logins logins;
    return logins;
}

void Judge(benchmark::State& state, double worstUs, double goalUs, size_t answers, const char* what) {
    state.counters["worst_us"] = worstUs;
    state.counters["answers_per_s"] = benchmark::Counter(double(answers), benchmark::Counter::kIsRate);
    if (goalUs > 0)
        state.SetLabel(std::string("goal ") + what + ": " + (worstUs <= goalUs ? "met" : "MISSED"));
}

template <typename Ask>
void AnswerRounds(benchmark::State& state, Ask ask, const char* what) {
    const size_t count = size_t(state.range(0));
    std::vector<double> micros;
    double worst = 0;
    size_t answers = 0;
    for (auto _ : state) {
        if (!ask(count, micros)) {
            state.SkipWithError("an answer did not come");
            return;
        }
        worst = std::max(worst, *std::max_element(micros.begin(), micros.end()));
        answers += count;
    }
    Judge(state, worst, count > 1 && what[0] ? kAnswerGoalUs : 0, answers, what);
}

void BM_DemoAnswer(benchmark::State& state) {
    Players& p = SharedPlayers();
    if (!p.ok) {
        state.SkipWithError(p.why.c_str());
        return;
    }
    AnswerRounds(state, [&](size_t count, std::vector<double>& micros) { return kit::AskEach(p.players, count, micros); },
                 "each within 20 ms");
    state.counters["demo_kib_per_player"] = p.kibPerPlayer;
}

void BM_EchoAnswer(benchmark::State& state) {
    Players& p = SharedPlayers();
    if (!p.echoLinks->Ok()) {
        state.SkipWithError("no echo links");
        return;
    }
    AnswerRounds(state, [&](size_t count, std::vector<double>& micros) { return p.echoLinks->AskEach(count, micros); },
                 "");
}

BENCHMARK(BM_DemoAnswer)->Arg(1)->Arg(20)->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EchoAnswer)->Arg(1)->Arg(20)->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
// One request in flight: the session reads its link, looks the player up and writes the answer, each
// a step the echo's loop also takes (its read, its write) but for the lookup and the message's
// framing: within 2.5x the echo (0.71-1.27x measured on two kept cores; 1.01x on a later machine),
// which a threefold slowdown of the session's own work misses.
KAVEL_BENCH_REAL_PAIR("BM_DemoAnswer/1", "BM_EchoAnswer/1", 2.5);
KAVEL_BENCH_REAL_PAIR("BM_DemoAnswer/20", "BM_EchoAnswer/20", 0);
KAVEL_BENCH_REAL_PAIR("BM_DemoAnswer/200", "BM_EchoAnswer/200", 0);

// count logins (or echoes) at the same moment, each on a thread and a connection of its own.
template <typename One>
void AtOnce(benchmark::State& state, One one, const char* what) {
    const size_t count = size_t(state.range(0));
    double worst = 0;
    size_t answers = 0;
    for (auto _ : state) {
        std::vector<double> micros(count, 0);
        std::atomic<bool> failed{false};
        std::vector<std::thread> threads;
        for (size_t i = 0; i < count; ++i)
            threads.emplace_back([&, i] {
                const auto start = std::chrono::steady_clock::now();
                if (!one(i)) failed = true;
                micros[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            });
        for (std::thread& t : threads) t.join();
        if (failed) {
            state.SkipWithError("a login was not answered");
            return;
        }
        worst = std::max(worst, *std::max_element(micros.begin(), micros.end()));
        answers += count;
    }
    Judge(state, worst, what[0] ? kLoginGoalUs : 0, answers, what);
}

void BM_DemoWebLogin(benchmark::State& state) {
    Logins& l = SharedLogins();
    if (!l.ok) {
        state.SkipWithError(l.why.c_str());
        return;
    }
    AtOnce(state, [&](size_t i) {
        kit::WebSession session;
        std::string why;
        return kit::WebLogin(l.demo, "web" + std::to_string(i + 1), "password" + std::to_string(i + 1), session, why);
    }, "each within 1 s");
}

void BM_EchoWebLogin(benchmark::State& state) {
    Logins& l = SharedLogins();
    AtOnce(state, [&](size_t i) {
        kit::EchoLinks link(l.echo.Port(), 1);
        return link.Ok() && link.Echo(0, kit::WebLoginRequestBytes("web" + std::to_string(i + 1), "password" + std::to_string(i + 1)));
    }, "");
}

BENCHMARK(BM_DemoWebLogin)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EchoWebLogin)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);
KAVEL_BENCH_REAL_PAIR("BM_DemoWebLogin/1", "BM_EchoWebLogin/1", 0);
KAVEL_BENCH_REAL_PAIR("BM_DemoWebLogin/20", "BM_EchoWebLogin/20", 0);

}  // namespace bench_demoserver
