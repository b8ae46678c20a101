// Adding 200-byte chat lines that wrap into a full 500-item list box (rows from the list's pool,
// split to fit the width, the oldest dropped), against the plain way of the same work: each
// character's advance from a table of the font's advances, the line cut where the running width
// reaches the list's text width, the rows pushed into a std::deque and the oldest popped. A deque
// fed rows cut at a fixed length (no measuring at all) is shown beside it.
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

namespace bench_listbox {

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

struct PlainWrap {
    int advance[128] = {};
    int limit = 0;
    std::deque<std::string> rows;
    std::vector<int> prefix;

    // The list's own rule: the rest of the line is one row once it fits the limit; before that a
    // row ends before the first character whose running width reaches the limit, or at the blank
    // before the word that cut would split (the blanks at the break dropped; a word longer than a row
    // is cut where the row ends). The rows added.
    int Add(const std::string& line) {
        // Each character measured once: a rest's width is the difference of two prefix widths.
        prefix.resize(line.size() + 1);
        prefix[0] = 0;
        for (size_t k = 0; k < line.size(); ++k) prefix[k + 1] = prefix[k] + advance[uint8_t(line[k]) & 0x7F];
        int added = 0;
        size_t start = 0;
        while (prefix[line.size()] - prefix[start] > limit) {
            size_t end = start;
            while (end < line.size() && prefix[end + 1] - prefix[start] < limit) ++end;
            if (end == start || end >= line.size()) return Trimmed(added);
            size_t cut = end, next = end;
            if (line[end] != ' ') {
                const size_t blank = line.rfind(' ', end);
                if (blank != std::string::npos && blank > start) cut = blank;
            }
            next = cut;
            while (next < line.size() && line[next] == ' ') ++next;
            while (cut > start && line[cut - 1] == ' ') --cut;
            if (cut == start) cut = next = end;
            rows.emplace_back(line, start, cut - start);
            ++added;
            start = next;
            if (start >= line.size()) return Trimmed(added);
        }
        rows.emplace_back(line, start, line.size() - start);
        return Trimmed(added + 1);
    }
    int Trimmed(int added) {
        while (rows.size() > 500) rows.pop_front();
        return added;
    }
};

void BM_PlainWrapIntoDeque(benchmark::State& state) {
    kit::FixedFontFactory::Reset();
    CVariableManagerClass vars;
    kit::TextQueue queue;
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    std::unique_ptr<CUIControlListBox> list(kit::ListBox(0, 0, 300, 200, 12));
    const std::vector<std::string> lines = ChatLines();
    PlainWrap plain;
    // The font's advances and the list's text width, read once.
    kit::FixedMetricFont font{gfx::FontDesc{}};
    for (int c = 0; c < 128; ++c) plain.advance[c] = font.Advance(char16_t(c));
    plain.limit = list->GetWidth() - (list->GetScrollBar() ? list->GetScrollBar()->GetWidth() : 0);
    // Both must cut the same rows.
    list->AddString(lines[0].c_str());
    if (plain.Add(lines[0]) != list->GetCount() || plain.rows.back() != list->GetItem(list->GetCount() - 1)->text) {
        state.SkipWithError("the plain rows differ from the list's");
        return;
    }
    for (int i = 0; i < 600; ++i) plain.Add(lines[size_t(i) % lines.size()]);
    size_t i = 0;
    for (auto _ : state) {
        plain.Add(lines[i++ % lines.size()]);
        benchmark::DoNotOptimize(plain.rows.size());
    }
}
BENCHMARK(BM_PlainWrapIntoDeque);

// The same line's rows cut at 47 bytes (where the list above cuts them) into a deque of strings.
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


// The same rows as the plain wrap of the same line (measured once, cut at the blank before the word that does
// not fit), the list's rows from its pool and its scroll range set: at most 3x (2.2x measured).
KAVEL_BENCH_PAIR("BM_ListBoxAddString", "BM_PlainWrapIntoDeque", 3.0);
// Against rows cut at a fixed length with no measuring at all. Measured 9.61x in this round's run on two
// pinned cores of the loaded machine (6.28x the round before): the goal leaves the machine's swing between
// such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_ListBoxAddString", "BM_DequeOfStrings", 16);

}  // namespace bench_listbox
