// Writing one decoded 640 x 480 clip frame into the video texture (row reversal, then the 32-bit
// conversion reading four pixels as three words) against a plain loop that converts each pixel
// from its three bytes into the same texels.
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Sheet3/AviTexturePlayer.h"
#include "support/AviWriter.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace bench_video {

constexpr int kWidth = 640, kHeight = 480;

std::vector<uint8_t> FrameRows() {
    return kit::AviFrameRows(kWidth, kHeight, [](int32_t x, int32_t y) { return uint32_t(x * 2654435761u ^ y * 40503u) & 0xFFFFFF; });
}

void BM_CopyFrameToTexture(benchmark::State& state) {
    kit::RecordingEngine engine;
    engine.Start();
    // Time stands still: every step fetches the first frame again.
    kit::ScriptedClock clock;
    plat::ScriptedVideoClip::Script script;
    script.width = kWidth;
    script.height = kHeight;
    script.frames = {FrameRows()};
    plat::SetVideoClipOpener([&](const std::string&, std::string&) { return std::make_unique<plat::ScriptedVideoClip>(script); });
    CAviTexturePlayer player(engine.root.get(), 1, 0);
    if (!player.Open("bench.avi")) state.SkipWithError("the clip did not open");
    for (auto _ : state) {
        player.Update(0);
        benchmark::DoNotOptimize(player.CopyFrameToTexture());
    }
    plat::SetVideoClipOpener(nullptr);
}

void BM_PlainPixelLoop(benchmark::State& state) {
    const std::vector<uint8_t> rows = FrameRows();
    const size_t rowLength = size_t((3 * kWidth + 3) & ~3);
    std::vector<uint32_t> texels(size_t(1024) * 1024);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* s = rows.data() + rowLength * size_t(kHeight - 1 - y);
            uint32_t* t = texels.data() + size_t(y) * 1024;
            for (int x = 0; x < kWidth; ++x)
                t[x] = 0xFF000000u | uint32_t(s[3 * x + 2]) << 16 | uint32_t(s[3 * x + 1]) << 8 | s[3 * x];
        }
        benchmark::DoNotOptimize(texels.data());
        benchmark::ClobberMemory();
    }
}


BENCHMARK(BM_CopyFrameToTexture);
BENCHMARK(BM_PlainPixelLoop);
// The plain per-pixel loop is the floor; the copy adds the texture's lock and the rows' flip once a frame: at
// most 2x (0.8-0.9x measured).
KAVEL_BENCH_PAIR("BM_CopyFrameToTexture", "BM_PlainPixelLoop", 2.0);

}  // namespace bench_video
