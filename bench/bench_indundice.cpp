// One frame of the dungeon dice (424) through the recording batcher: the step and the drawing with
// three spinning reels, the full beam and the floats (up for the first 26 frames of the run), against
// the same number of plain image draws.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace bench_indundice {

constexpr int kLayers = 4;
constexpr float kFrame = 1.0f / 30.0f;

struct Scene {
    kit::UiImages images;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CUIMgr ui{false};
    CUIIndunDice* dice = nullptr;

    Scene() {
        kit::WriteWindowLayouts(images.root);
        for (int id = 0xDA0; id <= 0xDA7; ++id) images.Add(id, 64, 32);
        images.Add(0xB00, 64, 64);
        images.Add(675, 20, 20);
        dice = new CUIIndunDice(&ui);
        ui.AddWindow(dice);
        ui.OpenWindow(CUIIndunDice::kWindowId, 0);
        // Every reel owes an extra: the floats rise once the window has been open for 2 s.
        std::array<DiceReelRecord, 3> records{};
        for (auto& r : records) {
            r.count = 5;
            r.extra = 2;
        }
        dice->SetResult(records);
        dice->StartRoll();
        // Past the 2 s: the beam has reached all three reels and the floats are up.
        for (int i = 0; i < 62; ++i) Step();
    }
    void Step() {
        dice->Update(kFrame);
        dice->Show();
        queue.Clear();
    }
    size_t Queued() {
        size_t n = 0;
        for (int layer = 0; layer < kLayers; ++layer) n += queue.Sprites().Queued(layer).size();
        return n;
    }
};

// Draws a frame queues, counted once.
size_t DrawsOfOneFrame() {
    Scene scene;
    scene.dice->Update(kFrame);
    scene.dice->Show();
    return scene.Queued();
}

void BM_DiceFrame(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    int spinning = 0;
    for (int i = 0; i < 3; ++i) spinning += scene->dice->GetReelObject(i)->GetState() == CIndunDiceReel::kSpinning;
    state.counters["spinning"] = spinning;
    state.counters["floats"] = double(scene->dice->GetFloats().GetPictures().size());
    for (auto _ : state) {
        scene->dice->Update(kFrame);
        scene->dice->Show();
        benchmark::DoNotOptimize(scene->Queued());
        scene->queue.Clear();
    }
}
BENCHMARK(BM_DiceFrame);

void BM_PlainImageDraws(benchmark::State& state) {
    const size_t draws = DrawsOfOneFrame();
    Scene scene;
    NuvorMultiRender& render = scene.queue.Sprites();
    gfx::Texture* texture = IndunControlTexture(*scene.dice, CUIIndunDice::kBeam);
    for (auto _ : state) {
        for (size_t i = 0; i < draws; ++i) render.DrawTextureRect(texture, {0, 0, 32, 32}, float(i % 40), 0.0f, 2);
        benchmark::DoNotOptimize(scene.Queued());
        scene.queue.Clear();
    }
    state.counters["draws"] = double(draws);
}
BENCHMARK(BM_PlainImageDraws);


// Beyond the same pictures drawn plainly, the dice frame turns its animation and lays out its captions.
// Measured 2.96x in this round's run on two pinned cores of the loaded machine (3.65x the round before): the
// goal leaves the machine's swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_DiceFrame", "BM_PlainImageDraws", 7.0);

}  // namespace bench_indundice
