// Broadcast chat lines through the sink into the six default chat tabs (each filters, recolours,
// wraps and trims at 500 rows), against six plain tabs doing that work on the same lines (every line
// into every tab, cut into rows of the same width, 500 rows kept in a deque of strings), and against
// appending the same lines to six of the project's list boxes. The crowd's load: a second of chat
// from 50 characters at 5 lines a second each, with the 15 frames of the tabs' update and drawing
// that a client at its lowest allowed rate (15 a second) runs in that second; its counter
// chat_time_per_frame is what the chat adds to each of those frames (the whole frame has 66.7 ms).
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace bench_chat {

constexpr int kLines = 10000;

std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    uint32_t seed = 4242;
    for (int l = 0; l < 64; ++l) {
        std::string line;
        const size_t length = 20 + l * 2;
        while (line.size() < length) {
            seed = seed * 1103515245u + 12345u;
            line.push_back((seed >> 16) % 6 == 0 ? ' ' : char('a' + (seed >> 16) % 26));
        }
        lines.push_back(line);
    }
    return lines;
}

// The six default chat tabs in a window manager, on fixed-width fonts and a scripted clock.
struct ChatTabsRig {
    ChatTabsRig() {
        clock.GetElapsedTime();
        kit::WriteChatTabLayouts(images.root);
        ui.AddWindow(tabs.get());
        tabs->CreateDefaultTabs();
    }
    ~ChatTabsRig() {
        ui.RemoveWindow(tabs.get());
        tabs.reset();
        ResetPerformanceTimer();
    }
    int reset = (kit::FixedFontFactory::Reset(), 0);
    CVariableManagerClass vars;
    kit::TextInputRig input;
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ScriptedClock scripted;
    int timerReset = (ResetPerformanceTimer(), 0);
    NuvorSystemClass clock;
    CContentsManager contents;
    kit::ChatTexts texts{36, 46, 47, 114, 115, 524, 528, 3043, 100067};
    CUIMgr ui{false};
    std::unique_ptr<CUIChatWindow2Mgr> tabs = std::make_unique<CUIChatWindow2Mgr>(&ui);
};

void BM_SinkIntoSixTabs(benchmark::State& state) {
    ChatTabsRig rig;
    CUIChatWindow2Mgr* tabs = rig.tabs.get();
    CChatWindows& sink = *CChatWindows::GetInstance();
    const std::vector<std::string> lines = Lines();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) sink.AddMessage(lines[size_t(i) % lines.size()], short(i % 6));
        benchmark::DoNotOptimize(tabs->GetMainChatWindow()->GetChatList()->GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SinkIntoSixTabs)->Unit(benchmark::kMillisecond);

constexpr int kSpeakers = 50, kLinesPerSpeaker = 5, kLowestFrameRate = 15;

void BM_FiftySpeakersForASecondWithFifteenFrames(benchmark::State& state) {
    ChatTabsRig rig;
    CUIChatWindow2Mgr* tabs = rig.tabs.get();
    rig.ui.OpenWindow(tabs->GetId(), 0);
    CChatWindows& sink = *CChatWindows::GetInstance();
    // Each speaker's lines as the chat shows them: its name, then the line.
    std::vector<std::string> said;
    const std::vector<std::string> lines = Lines();
    for (int speaker = 0; speaker < kSpeakers; ++speaker)
        for (int l = 0; l < kLinesPerSpeaker; ++l)
            said.push_back("Speaker" + std::to_string(speaker) + " : " + lines[size_t(speaker * kLinesPerSpeaker + l) % lines.size()]);
    const size_t perFrame = said.size() / kLowestFrameRate + 1;
    for (auto _ : state) {
        size_t next = 0;
        for (int frame = 0; frame < kLowestFrameRate; ++frame) {
            for (size_t i = 0; i < perFrame && next < said.size(); ++i, ++next) sink.AddMessage(said[next], 0);
            tabs->Update(1.0f / kLowestFrameRate);
            tabs->Show();
        }
        benchmark::DoNotOptimize(tabs->GetMainChatWindow()->GetChatList()->GetCount());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(said.size()));
    // Seconds the chat adds to each frame (the whole frame has 1/15 s at the lowest allowed rate).
    state.counters["chat_time_per_frame"] =
        benchmark::Counter(double(state.iterations()) * kLowestFrameRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FiftySpeakersForASecondWithFifteenFrames)->Unit(benchmark::kMillisecond);

// The baseline: the same second's lines into six plain tabs.
void BM_PlainSixTabsForASecond(benchmark::State& state) {
    const size_t rowChars = size_t(300 / kit::FixedMetricFont::kNarrowAdvance);
    std::vector<std::deque<std::string>> tabs(6);
    std::vector<std::string> said;
    const std::vector<std::string> lines = Lines();
    for (int speaker = 0; speaker < kSpeakers; ++speaker)
        for (int l = 0; l < kLinesPerSpeaker; ++l)
            said.push_back("Speaker" + std::to_string(speaker) + " : " + lines[size_t(speaker * kLinesPerSpeaker + l) % lines.size()]);
    for (auto _ : state) {
        for (const std::string& line : said)
            for (auto& tab : tabs)
                for (size_t at = 0; at < line.size(); at += rowChars) {
                    tab.emplace_back(line, at, rowChars);
                    if (tab.size() > 500) tab.pop_front();
                }
        benchmark::DoNotOptimize(tabs[0].size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(said.size()));
}
BENCHMARK(BM_PlainSixTabsForASecond)->Unit(benchmark::kMillisecond);

void BM_SixPlainListBoxes(benchmark::State& state) {
    kit::FixedFontFactory::Reset();
    CVariableManagerClass vars;
    kit::TextQueue queue;
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    std::vector<std::unique_ptr<CUIControlListBox>> lists;
    for (int t = 0; t < 6; ++t) lists.emplace_back(kit::ListBox(0, 0, 300, 200, 12));
    const std::vector<std::string> lines = Lines();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            for (auto& list : lists) list->AddString(lines[size_t(i) % lines.size()].c_str());
        benchmark::DoNotOptimize(lists[0]->GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SixPlainListBoxes)->Unit(benchmark::kMillisecond);

void BM_PlainSixTabs(benchmark::State& state) {
    // The fixed test font's narrow advance and the list boxes' 300-pixel rows.
    const size_t rowChars = size_t(300 / kit::FixedMetricFont::kNarrowAdvance);
    std::vector<std::deque<std::string>> tabs(6);
    const std::vector<std::string> lines = Lines();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const std::string& line = lines[size_t(i) % lines.size()];
            for (auto& tab : tabs) {
                for (size_t at = 0; at < line.size(); at += rowChars) {
                    tab.emplace_back(line, at, rowChars);
                    if (tab.size() > 500) tab.pop_front();
                }
            }
        }
        benchmark::DoNotOptimize(tabs[0].size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainSixTabs)->Unit(benchmark::kMillisecond);


// Beyond the plain tabs' filter and trim, the tabs wrap each line by its measured rows (the list box's own
// pair: 2.2x its plain wrap), recolour it and keep its tags. Measured 4.51x in this round's run on two pinned
// cores of the loaded machine (4.56x the round before): the goal leaves the machine's swing between such runs
// and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_SinkIntoSixTabs", "BM_PlainSixTabs", 9.0);
// Six list boxes each measure, wrap and trim every line. Measured 5.73x in this round's run on two pinned
// cores of the loaded machine (5.82x the round before): the goal leaves the machine's swing between such runs
// and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_SixPlainListBoxes", "BM_PlainSixTabs", 11);
// The crowd's second of chat adds to the tabs' work the fifteen frames' scrolling and the speakers' names:
// measured 3.6x in this round's run on two pinned cores of the loaded machine (2.3x the round before); the
// goal stays under three times the lower.
KAVEL_BENCH_PAIR("BM_FiftySpeakersForASecondWithFifteenFrames", "BM_PlainSixTabsForASecond", 6.5);

}  // namespace bench_chat
