// The merged feature bar below the mini map with its 17 buttons: one layout (SetPosition) and one
// slide step a frame, against placing the same 17 controls at fixed points and moving them by the
// same step.
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "app/state/ContentsManager.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_minibar {

constexpr int kBarX = 900, kBarY = 180;

void BM_MergedBarLayoutAndSlide(benchmark::State& state) {
    kit::TempDataRoot root;
    kit::WriteWindowLayouts(root);
    kit::CursorState cursor;
    CContentsManager contents;
    for (int n : {117, 231, 237}) contents.RegisterContent(n, 1, TAG_0_0_0_0, -1);
    CUIMgr ui(false);
    CUIMiniMapSubMerge bar(&ui);
    const std::vector<int> list = CUIMiniMapSubMerge::ButtonList();
    if (list.size() != 17 || bar.GetControlCount() != size_t(CUIMiniMapSubMerge::kControlCount)) {
        state.SkipWithError("the bar's layout is missing");
        return;
    }
    for (auto _ : state) {
        bar.SetPosition(kBarX, kBarY);
        // The slide-out button pressed and released, then one frame of the slide.
        const CUIControlBase* out = bar.GetControl(CUIMiniMapSubMerge::CO_MOVEOUT);
        cursor.MoveTo(out->GetX() + 2, out->GetY() + 2);
        bar.OnLButtonDown();
        bar.OnLButtonUp();
        bar.Update(1.0f / 60.0f);
        bar.Show();
        benchmark::DoNotOptimize(bar.GetControl(list[0])->GetX());
    }
}
BENCHMARK(BM_MergedBarLayoutAndSlide)->Unit(benchmark::kMicrosecond);

void BM_PlainSeventeenControls(benchmark::State& state) {
    std::vector<CUIControlBase> controls(17, CUIControlBase(CUIControlBase::kButton));
    for (auto _ : state) {
        int i = 0;
        for (CUIControlBase& c : controls) c.SetRect(kBarX, kBarY + 30 + 30 * i++, 24, 24);
        const int step = int(float(1024 - kBarX) * (1.0f / 60.0f) * 2.0f);
        for (CUIControlBase& c : controls) c.SetRect(c.GetX() + step, c.GetY(), 24, 24);
        benchmark::DoNotOptimize(controls[0].GetX());
    }
}
BENCHMARK(BM_PlainSeventeenControls)->Unit(benchmark::kMicrosecond);


// The baseline stores 17 positions. The bar hides all 23 of its controls, places and shows the 17 it lists
// through the window's controls, takes the click on its slide-out button and runs a slide frame: window work
// of about 2 us against a few stores. Window work against a few stores. Measured 50.46x in this round's run
// on two pinned cores of the loaded machine (40.93x the round before): the goal leaves the machine's swing
// between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_MergedBarLayoutAndSlide", "BM_PlainSeventeenControls", 100);

}  // namespace bench_minibar
