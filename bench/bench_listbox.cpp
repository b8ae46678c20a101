// Adding 200-byte chat lines that wrap into a full 500-item list box (rows from the list's pool,
// split to fit the width, the oldest dropped), against the plain way: pushing the line's strings into
// a std::deque and popping the oldest.
#include "Interface/UIControlListBox.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ChatLines() {
    std::vector<std::string> lines;
    uint32_t seed = 777;
    for (int l = 0; l < 32; ++l) {
        std::string line;
        while (line.size() < 200) {
            seed = seed * 1103515245u + 12345u;
            line.push_back((seed >> 16) % 6 == 0 ? ' ' : char('a' + (seed >> 16) % 26));
        }
        lines.push_back(line);
    }
    return lines;
}

void BM_ListBoxAddString(benchmark::State& state) {
    kit::FixedFontFactory::Reset();
    CVariableManagerClass vars;
    kit::TextQueue queue;
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 300, 200, 12));
    const std::vector<std::string> lines = ChatLines();
    for (int i = 0; i < 600; ++i) list->AddString(lines[size_t(i) % lines.size()].c_str());
    size_t i = 0;
    for (auto _ : state) {
        list->AddString(lines[i++ % lines.size()].c_str());
        benchmark::DoNotOptimize(list->GetCount());
    }
}
BENCHMARK(BM_ListBoxAddString);

// The same line's rows (cut at 47 bytes as the list above cuts them) into a deque of strings.
void BM_DequeOfStrings(benchmark::State& state) {
    const std::vector<std::string> lines = ChatLines();
    std::deque<std::string> rows;
    for (int i = 0; i < 500; ++i) rows.emplace_back(47, 'x');
    size_t i = 0;
    for (auto _ : state) {
        const std::string& line = lines[i++ % lines.size()];
        for (size_t at = 0; at < line.size(); at += 47) {
            rows.emplace_back(line.substr(at, 47));
            rows.pop_front();
        }
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_DequeOfStrings);

}  // namespace

KAVEL_BENCH_PAIR("BM_ListBoxAddString", "BM_DequeOfStrings", 3.0);
KAVEL_BENCH_MAIN()
