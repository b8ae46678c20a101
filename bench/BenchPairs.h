#pragma once
// Every benchmark is paired with a plain baseline doing the same work on the same bytes.
// KAVEL_BENCH_PAIR(measured, baseline, goal) names a pair (goal: the ratio of CPU times it should
// stay within, 0 for none: every pair has one, written beside it with its reason. Where the baseline
// is the plain way of the same work, a small multiple of it from what the structure adds (at most 3x);
// where the baseline does only part of the work, what the rest was measured to cost with room for the
// machine's swing between runs. Either way a goal is a fence: no pair meets it after a threefold
// slowdown from its measured ratio); KAVEL_BENCH_SCALED_PAIR also divides by how many times the baseline's work the
// measured one does, for costs per item across sizes); KAVEL_BENCH_ALONE(name) names a benchmark
// that has no pair of its own (its counters tell what it measures). Every bench_<name>.cpp is part
// of one program, kavel-bench, and bench_<name> is a link to it: started by that name it runs that
// source's benchmarks and prints, after the table, one "ratio:" line a pair (measured / baseline per
// iteration, CPU and real time; the medians' ratio when the run has repetitions), so that one run
// gives every figure docs/development.md lists (scripts/bench-ratios.sh gathers them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kavelbench {

struct Pair {
    std::string program;  // bench_<name>: the source that names the pair
    std::string measured;
    std::string baseline;
    double goal;
    double scale;  // the measured work is this many times the baseline's
    bool realGoal = false;  // the goal judges the real-time ratio (waits on another process), not the CPU's
    // Both sides' times are the CPU time of the process that drew (the real client's or this one's),
    // given as manual time; their "wall_ms_a_frame" counters give the real-time ratio.
    bool processCpu = false;
    // A pair of two counters of one benchmark (both empty otherwise): its iterations do both sides'
    // work by turns, each side's time a counter, so a shared machine's spells of load fall on both.
    std::string measuredCounter, baselineCounter;
};

inline std::vector<Pair>& Pairs() {
    static std::vector<Pair> pairs;
    return pairs;
}

// The program a source's benchmarks belong to: its file name without the folder and extension.
inline std::string ProgramOf(const char* file) {
    std::string name(file);
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

inline int AddPair(const char* file, const char* measured, const char* baseline, double goal, double scale = 1.0,
                   bool realGoal = false, bool processCpu = false) {
    Pairs().push_back({ProgramOf(file), measured, baseline, goal, scale, realGoal, processCpu, {}, {}});
    return 0;
}

inline int AddCounterPair(const char* file, const char* benchmark, const char* measured, const char* baseline,
                          double goal) {
    Pairs().push_back({ProgramOf(file), benchmark, benchmark, goal, 1.0, false, false, measured, baseline});
    return 0;
}

// Benchmarks without a pair, by program.
inline std::vector<std::pair<std::string, std::string>>& Alone() {
    static std::vector<std::pair<std::string, std::string>> alone;
    return alone;
}

inline int AddAlone(const char* file, const char* name) {
    Alone().emplace_back(ProgramOf(file), name);
    return 0;
}

// Programs whose benchmarks run without a warm-up, whatever the command line asks.
inline std::set<std::string>& NoWarmUp() {
    static std::set<std::string> programs;
    return programs;
}
inline int AddNoWarmUp(const char* file) {
    NoWarmUp().insert(ProgramOf(file));
    return 0;
}

// Skips the run with the reason from within its loop: over repetitions the library checks that every
// run, a skipped one too, counts the iterations the first one did, and ends the program where one does
// not (a skip before the loop counts none). A skip inside the loop counts them all.
inline void SkipRun(benchmark::State& state, const std::string& why) {
    for (auto _ : state) {
        state.SkipWithError(why.c_str());
        break;
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                Outcomes& outcomes = m_outcomes[Plain(run.benchmark_name())];
                ++outcomes.runs;
                if (run.error_occurred) ++outcomes.skipped, outcomes.why = run.error_message;
            }
            if (run.error_occurred || run.iterations <= 0) continue;
            // With repetitions the ratio is taken between medians: one slow repetition on a loaded
            // machine does not decide it.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            Times times{run.GetAdjustedCPUTime() / perSecond, run.GetAdjustedRealTime() / perSecond};
            times.manual = times.real;
            if (auto wall = run.counters.find("wall_ms_a_frame"); wall != run.counters.end()) times.wall = wall->second.value;
            for (const auto& [counter, value] : run.counters) times.counters[counter] = value.value;
            if (median)
                m_medians[Plain(run.run_name.str())] = times;
            else
                m_times[Plain(run.benchmark_name())] = times;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The ratio lines of one program's pairs (every pair's for an empty name); false when a pair's
    // goal was missed.
    bool PrintRatios(const std::string& program) const {
        bool met = true;
        for (const Pair& pair : Pairs()) {
            if (!program.empty() && pair.program != program) continue;
            const bool medians = m_medians.count(pair.measured) && m_medians.count(pair.baseline);
            const std::map<std::string, Times>& from = medians ? m_medians : m_times;
            auto m = from.find(pair.measured), b = from.find(pair.baseline);
            // A side that most of its runs skipped is not measured, and says why; one filtered out
            // says nothing.
            const auto mostlySkipped = [&](const std::string& side) {
                auto o = m_outcomes.find(side);
                return o != m_outcomes.end() && o->second.skipped * 2 > o->second.runs;
            };
            const bool skipped = mostlySkipped(pair.measured) || mostlySkipped(pair.baseline);
            if (m == from.end() || b == from.end() || skipped) {
                if (skipped) {
                    const std::string& side = mostlySkipped(pair.measured) ? pair.measured : pair.baseline;
                    const Outcomes& outcomes = m_outcomes.at(side);
                    // Its first line, on one line of the table.
                    std::string why = outcomes.why.substr(0, outcomes.why.find('\n')).substr(0, 240);
                    for (char& c : why)
                        if (c == '|') c = '/';
                    GetOutputStream() << "ratio: " << pair.measured << " / " << pair.baseline << " not measured: " << side
                                      << " skipped " << outcomes.skipped << " of " << outcomes.runs << " repetitions: " << why
                                      << "\n";
                    met = false;
                }
                continue;
            }
            Times mt = m->second, bt = b->second;
            if (pair.processCpu) mt = {mt.manual, mt.wall}, bt = {bt.manual, bt.wall};
            if (!pair.measuredCounter.empty()) {
                // The counters are the sides' processor times: both columns give their ratio.
                const auto side = [&](const std::string& counter) {
                    auto c = mt.counters.find(counter);
                    return c == mt.counters.end() ? 0.0 : c->second;
                };
                const double a = side(pair.measuredCounter), z = side(pair.baselineCounter);
                mt = {a, a}, bt = {z, z};
            }
            const double cpu = bt.cpu > 0 ? mt.cpu / bt.cpu / pair.scale : 0.0;
            const double real = bt.real > 0 ? mt.real / bt.real / pair.scale : 0.0;
            // On the reporter's own stream, so the lines follow its table in every output mode.
            char line[512];
            int n = pair.measuredCounter.empty()
                        ? std::snprintf(line, sizeof line, "ratio: %s / %s", pair.measured.c_str(), pair.baseline.c_str())
                        : std::snprintf(line, sizeof line, "ratio: %s %s / %s", pair.measured.c_str(),
                                        pair.measuredCounter.c_str(), pair.baselineCounter.c_str());
            if (pair.scale != 1.0)
                n += std::snprintf(line + n, sizeof line - size_t(n), " per unit of work (x%g)", pair.scale);
            // Ratios under 0.1 get a third decimal: a structure at a hundredth of the plain way's time
            // would read 0.01x for anything from 0.005 to 0.015.
            const auto digits = [](double v) { return v > 0 && v < 0.1 ? 3 : 2; };
            n += std::snprintf(line + n, sizeof line - size_t(n), " = %.*fx cpu, %.*fx real%s", digits(cpu), cpu,
                               digits(real), real,
                               medians ? " (medians)" : "");
            if (pair.goal > 0) {
                const bool ok = (pair.realGoal ? real : cpu) <= pair.goal;
                met = met && ok;
                std::snprintf(line + n, sizeof line - size_t(n), " (goal at most %.*fx%s: %s)", digits(pair.goal), pair.goal,
                              pair.realGoal ? " real" : "", ok ? "met" : "MISSED");
            }
            GetOutputStream() << line << "\n";
        }
        GetOutputStream().flush();
        return met;
    }

private:
    // The name without the run's settings ("/min_time:1.000", "/real_time"), as pairs name it.
    static std::string Plain(const std::string& name) {
        std::string out;
        size_t from = 0;
        while (from <= name.size()) {
            size_t slash = name.find('/', from);
            if (slash == std::string::npos) slash = name.size();
            const std::string part = name.substr(from, slash - from);
            if (part.find(':') == std::string::npos && part != "real_time" && part != "process_time" &&
                part != "manual_time")
                out += (out.empty() ? "" : "/") + part;
            from = slash + 1;
        }
        return out;
    }
    struct Times {
        Times(double cpuSeconds = 0.0, double realSeconds = 0.0) : cpu(cpuSeconds), real(realSeconds) {}
        double cpu;
        double real;
        double manual = 0.0, wall = 0.0;  // for process pairs: the drawing process's CPU, the frame's wall ms
        std::map<std::string, double> counters;
    };
    std::map<std::string, Times> m_times;
    std::map<std::string, Times> m_medians;
    struct Outcomes {
        int runs = 0, skipped = 0;
        std::string why;  // the last skip's reason
    };
    std::map<std::string, Outcomes> m_outcomes;  // by benchmark, its runs (repetitions) and skips
};

int Main(int argc, char** argv);  // BenchMain.cpp
int CrowdMain(int argc, char** argv);  // CrowdMain.cpp: kavel-crowd, the measuring scripts' crowd

}  // namespace kavelbench

#define KAVEL_BENCH_CONCAT2(a, b) a##b
#define KAVEL_BENCH_CONCAT(a, b) KAVEL_BENCH_CONCAT2(a, b)
#define KAVEL_BENCH_PAIR(measured, baseline, goal)                                              \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchPair, __COUNTER__) =       \
        kavelbench::AddPair(__FILE__, measured, baseline, goal)
#define KAVEL_BENCH_SCALED_PAIR(measured, baseline, scale, goal)                                 \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchPair, __COUNTER__) =       \
        kavelbench::AddPair(__FILE__, measured, baseline, goal, scale)
// A pair whose goal judges the real-time ratio: the measured side waits on another process (a server's
// answers), whose work this process's CPU time does not see.
#define KAVEL_BENCH_REAL_PAIR(measured, baseline, goal)                                         \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchPair, __COUNTER__) =       \
        kavelbench::AddPair(__FILE__, measured, baseline, goal, 1.0, true)
// A pair of two counters of one benchmark that does both sides' work by turns (the counters the
// sides' processor times), judged on their ratio.
#define KAVEL_BENCH_COUNTER_PAIR(benchmark, measured, baseline, goal)                           \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchPair, __COUNTER__) =       \
        kavelbench::AddCounterPair(__FILE__, benchmark, measured, baseline, goal)
#define KAVEL_BENCH_ALONE(name)                                                                  \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchAlone, __COUNTER__) =      \
        kavelbench::AddAlone(__FILE__, name)
// The program's benchmarks time seconds of another process's work (a real client's frames): a warm-up
// of their loop, which would run until its manual time reached the warm-up's, would run that process
// for tens of seconds a repetition more.
#define KAVEL_BENCH_NO_WARM_UP()                                                                 \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchNoWarmUp, __COUNTER__) =   \
        kavelbench::AddNoWarmUp(__FILE__)
// A pair of real-client frames timed by the CPU time of the process that drew them (manual time) and
// their wall time a frame (the "wall_ms_a_frame" counter): the client's CPU is another process's.
#define KAVEL_BENCH_PROCESS_PAIR(measured, baseline, goal)                                      \
    [[maybe_unused]] static const int KAVEL_BENCH_CONCAT(kavelBenchPair, __COUNTER__) =       \
        kavelbench::AddPair(__FILE__, measured, baseline, goal, 1.0, false, true)
