// The word filter on 200-byte chat lines with a few thousand listed words, against the plain way:
// one case-folded find per listed word over the line.
// Measured on two cores (12,13; 9 repetitions, before and after alternated): with the word tree's
// children in maps, /4000 was 0.13-0.22x and /1000 0.29-0.32x; with one edge table for the whole tree,
// the text folded once and ASCII converted back without the converter, 0.03x and 0.07x.
#include "Text/CurseFilter.h"
#include "support/CurseFile.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace bench_cursefilter {

struct WordSet {
    std::vector<std::string> words;
    std::vector<std::string> lines;
    CCurseFilter filter;
    explicit WordSet(int count) {
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        std::vector<std::u16string> wide;
        for (int i = 0; i < count; ++i) {
            std::string w;
            const int len = 4 + int(next() >> 16) % 6;
            for (int k = 0; k < len; ++k) w.push_back(char('a' + (next() >> 16) % 26));
            words.push_back(w);
            wide.emplace_back(w.begin(), w.end());
        }
        filter.LoadBytes(kit::CurseFileWide(wide));
        for (int l = 0; l < 64; ++l) {
            std::string line;
            while (line.size() < 200) {
                if ((next() >> 16) % 20 == 0) line += words[(next() >> 16) % words.size()];
                else line.push_back(char(((next() >> 16) % 5 == 0) ? ' ' : 'a' + (next() >> 16) % 26));
            }
            line.resize(200);
            lines.push_back(line);
        }
    }
};

const WordSet& Set(int count) {
    static WordSet small(1000), large(4000);
    return count <= 1000 ? small : large;
}

void BM_FilterCurseWords(benchmark::State& state) {
    WordSet& set = const_cast<WordSet&>(Set(int(state.range(0))));
    size_t i = 0;
    for (auto _ : state) {
        std::string line = set.lines[i++ % set.lines.size()];
        benchmark::DoNotOptimize(set.filter.Query(line));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200);
}

void BM_FindPerWord(benchmark::State& state) {
    const WordSet& set = Set(int(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        std::string line = set.lines[i++ % set.lines.size()];
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        bool found = false;
        for (const std::string& w : set.words) {
            for (size_t at = line.find(w); at != std::string::npos; at = line.find(w, at + 1)) {
                std::fill_n(line.begin() + long(at), w.size(), '?');
                found = true;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200);
}


BENCHMARK(BM_FilterCurseWords)->Arg(1000)->Arg(4000);
BENCHMARK(BM_FindPerWord)->Arg(1000)->Arg(4000);
// The word tree reads each character of a line once where the plain way runs a find for every word: 0.04x
// measured with 1,000 words, at most 0.1x.
KAVEL_BENCH_PAIR("BM_FilterCurseWords/1000", "BM_FindPerWord/1000", 0.1);
// With four times the words the plain way's finds grow fourfold and the tree's walk hardly: 0.014-0.02x
// measured, at most 0.035x.
KAVEL_BENCH_PAIR("BM_FilterCurseWords/4000", "BM_FindPerWord/4000", 0.035);

}  // namespace bench_cursefilter
