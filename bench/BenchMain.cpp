// The one benchmark program. Started as bench_<name> (a link made by the build) it runs the
// benchmarks of bench/bench_<name>.cpp, as that source's own program would, and prints their pairs'
// ratios; started as kavel-bench it runs every source's. A --benchmark_filter given wins over the
// program's own selection; a program may turn the warm-up off (KAVEL_BENCH_NO_WARM_UP).
#include "BenchPairs.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace kavelbench {

namespace {

// Matches the named benchmarks and their argument and setting forms ("BM_X", "BM_X/1000",
// "BM_X/min_time:0.500"). Benchmark names are letters, digits, '_' and '/': nothing to escape.
std::string FilterFor(const std::set<std::string>& names) {
    std::string filter = "^(";
    bool first = true;
    for (const std::string& name : names) {
        filter += (first ? "" : "|") + name;
        first = false;
    }
    return filter + ")(/.*)?$";
}

}  // namespace

int Main(int argc, char** argv) {
    std::string program = ProgramOf(argc > 0 ? argv[0] : "");
    // The measuring scripts' crowd shares the program's one link of the game and the test kit.
    if (program == "kavel-crowd") return CrowdMain(argc, argv);
    if (program == "kavel-bench") program.clear();
    std::set<std::string> names;
    if (!program.empty()) {
        for (const Pair& pair : Pairs())
            if (pair.program == program) names.insert({pair.measured, pair.baseline});
        for (const auto& [owner, name] : Alone())
            if (owner == program) names.insert(name);
        if (names.empty()) {
            std::fprintf(stderr, "%s: no benchmarks of that name (bench/%s.cpp is not built in)\n", program.c_str(),
                         program.c_str());
            return 1;
        }
    }
    // The program's selection goes first, so a filter on the command line replaces it.
    std::vector<std::string> owned;
    owned.reserve(2);  // args holds pointers into them
    std::vector<char*> args(argv, argv + argc);
    bool filtered = false;
    for (int i = 1; i < argc; ++i) filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    if (!names.empty() && !filtered) {
        owned.push_back("--benchmark_filter=" + FilterFor(names));
        args.insert(args.begin() + 1, owned.back().data());
    }
    // Last, so that it wins over a warm-up the command line asks for.
    if (!program.empty() && NoWarmUp().count(program)) {
        owned.push_back("--benchmark_min_warmup_time=0");
        args.push_back(owned.back().data());
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(program);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kavelbench

int main(int argc, char** argv) { return kavelbench::Main(argc, argv); }
