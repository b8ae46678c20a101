// The real client under a crowd's chat: the client (KavelClient, under the display the run has) in
// the game frame against the game-server double (the test kit's road), its default chat tabs open,
// while 50 characters say 5 lines a second each: 250 chat lines of the normal channel a second, as the
// server hands them on (0x1F03, the kit's body builder), each at its own moment of the second. An
// iteration is one second of that. The client traces each second's frames and its longest frame
// (DeveloperFrameRateTrace); the counters are the lowest rate of any second traced while the lines
// came and the longest frame among them, beside the same client's quiet seconds (no chat). The
// client's frame loop is paced at 20 frames a second: the goal is that the rate never falls below 15.
// The chat list's picture is read after each second: it must have changed (the lines were shown).
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace bench_chatflood {

constexpr int kSpeakers = 50, kLinesPerSpeaker = 5, kLowestFrameRate = 15;

// The client in the game frame, started once for the program's benchmarks.
struct FloodRig {
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    bool ready = false;

    FloodRig() {
        ready = road.EnterGameFrame(root, why, "setvariable DeveloperFrameRateTrace 1\n") && road.OpenInterface(why);
    }
    // The main chat tab's list (anchored bottom left, right of its scroll bar).
    std::vector<uint32_t> ChatList() {
        std::vector<uint32_t> rgb;
        road.client.x.ReadPixels(road.client.window.window, 28, road.client.window.height - 240 + 22, 328, 172, rgb);
        return rgb;
    }
    // The seconds the client traced after the first from characters of its error output on.
    struct Second {
        double rate, longestMs;
    };
    std::vector<Second> SecondsSince(size_t from) {
        const std::string log = road.client.process.Stderr();
        std::vector<Second> seconds;
        static const std::regex line(R"(frame rate: ([0-9.]+) a second, longest frame ([0-9.]+) ms)");
        for (auto it = std::sregex_iterator(log.begin() + long(std::min(from, log.size())), log.end(), line);
             it != std::sregex_iterator(); ++it)
            seconds.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
        return seconds;
    }
};

FloodRig* Rig() {
    static std::unique_ptr<FloodRig> rig = std::make_unique<FloodRig>();
    return rig.get();
}

// The speakers' lines of one second, in the order they are said: speaker s says its line l at
// (l + s / 50) fifths of the second. Each second's texts are its own (the list's picture changes).
struct SaidLine {
    std::chrono::microseconds at;
    std::vector<uint8_t> body;
};
std::vector<SaidLine> OneSecondOfChat(int second) {
    std::vector<SaidLine> said;
    const uint8_t noLinks[3] = {0, 0, 0};
    for (int l = 0; l < kLinesPerSpeaker; ++l)
        for (int s = 0; s < kSpeakers; ++s) {
            const std::string text = "line " + std::to_string(l) + " of second " + std::to_string(second) +
                                     " of the crowd's talk on the meadow, speaker " + std::to_string(s);
            said.push_back({std::chrono::microseconds((l * kSpeakers + s) * 1000000 / (kSpeakers * kLinesPerSpeaker)),
                            kit::ChatLineAnswer(uint32_t(5000 + s), "Speaker" + std::to_string(s), 0, text, noLinks, {})});
        }
    return said;
}

// Runs the iterations (one second each, with chat or quiet) and sets the frame counters from the
// seconds the client traced meanwhile.
void RunSeconds(benchmark::State& state, bool chat) {
    FloodRig* rig = Rig();
    if (!rig->ready) {
        state.SkipWithError(("the client did not reach the game frame: " + rig->why).c_str());
        return;
    }
    // The second under way when the run starts is not counted: it began before the lines did.
    const size_t from = rig->road.client.process.Stderr().size();
    int unchanged = 0, second = 0;
    for (auto _ : state) {
        const std::vector<SaidLine> said = chat ? OneSecondOfChat(second++) : std::vector<SaidLine>{};
        const auto start = std::chrono::steady_clock::now();
        const std::vector<uint32_t> before = chat ? rig->ChatList() : std::vector<uint32_t>{};
        for (const SaidLine& line : said) {
            std::this_thread::sleep_until(start + line.at);
            if (!rig->road.server.SendFrame(0x1F03, line.body)) {
                state.SkipWithError("the client's connection closed");
                return;
            }
        }
        std::this_thread::sleep_until(start + std::chrono::seconds(1));
        if (chat && rig->ChatList() == before) ++unchanged;

    }
    // The last second the client traced ends after the run's: waited for, so that it counts.
    const size_t traced = rig->SecondsSince(from).size();
    kit::Eventually([&] { return rig->SecondsSince(from).size() > traced; }, 3000);
    std::vector<FloodRig::Second> seconds = rig->SecondsSince(from);
    if (seconds.size() > 1) seconds.erase(seconds.begin());
    if (seconds.empty()) {
        state.SkipWithError("the client traced no frame rate");
        return;
    }
    double lowest = seconds.front().rate, longest = 0.0, sum = 0.0;
    for (const FloodRig::Second& s : seconds) lowest = std::min(lowest, s.rate), longest = std::max(longest, s.longestMs), sum += s.rate;
    state.counters["lowest_frame_rate"] = lowest;
    state.counters["mean_frame_rate"] = sum / double(seconds.size());
    state.counters["longest_frame_ms"] = longest;
    state.counters["seconds_traced"] = double(seconds.size());
    if (chat) {
        state.counters["chat_lines_a_second"] = double(kSpeakers * kLinesPerSpeaker);
        if (unchanged > 0) state.SkipWithError("the chat list did not change in a second of chat");
    }
    // The goal in the table's label; a machine too busy for 15 frames a second without chat shows in
    // the quiet seconds' figure beside it.
    state.SetLabel(lowest >= kLowestFrameRate ? "goal at least 15 frames a second: met" : "goal at least 15 frames a second: MISSED");
}

void BM_RealClientQuietSecond(benchmark::State& state) { RunSeconds(state, false); }
BENCHMARK(BM_RealClientQuietSecond)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RealClientFiftySpeakersSecond(benchmark::State& state) { RunSeconds(state, true); }
BENCHMARK(BM_RealClientFiftySpeakersSecond)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);


KAVEL_BENCH_ALONE("BM_RealClientQuietSecond");
KAVEL_BENCH_ALONE("BM_RealClientFiftySpeakersSecond");

}  // namespace bench_chatflood
