// One frame of the login screen as the client runs it: the client's own main loop
// (GameClientManagerClass::RunLoopPass at the client's 20 frames a second: its pacing and 1 ms
// sleeps, the clock's step, the frame-rate trace, the message pump, the frame manager's input,
// update and display of the system frame's login sheet over the laid-out game folder, the voices),
// with the start-up's projected-shadow object and sky attached to the root as the start-up attaches
// them; against the same loop with no frame current: the clear, the frame's finish and the present.
// Process CPU time: the software rasteriser's threads draw the frame. The login frame draws no
// scene: its cost over the empty frame is the eight sprites of the 320 x 200 login window (its
// background, the two input boxes and three buttons) and six texts, shaded by llvmpipe (the eight
// sprites alone took about 2x the empty frame on two loaded cores).
// The baseline does all of the device work the login frame does every frame (the clear, the fade,
// the flat layers' finish, the present), so the ratio is not a lower bound. Most of the empty frame
// (about four fifths of its process CPU under perf) is llvmpipe's threads filling the 1024 x 768
// colour and depth-stencil buffers, 6 MB a frame: a memory-bound fill whose speed follows the other
// cores' memory traffic, so on a shared machine both sides swing together (0.9 to 2.3 ms an empty
// frame minutes apart) and only interleaved repetitions' medians compare. Of the login frame's cost
// over it, about 66,000 textured and blended pixels take the most (the window's 320 x 200 background
// and the input boxes' first layer less the 41,000 pixels that the opaque boxes and buttons drawn
// over them cover, which the sprite batch leaves out): llvmpipe's shaders are a quarter of the frame,
// waiting mostly on their texel gathers, its linear path being refused to a frame buffer with a depth
// buffer. Perf of each side's loop alone (llvmpipe's two threads, pinned to two cores) found the two
// clear loops the same per frame in both (the extra clear time of a single-threaded profile did not
// come back; one clear a frame, no upload, target switch or second scene): the cost over the empty
// frame is the shading. The runs of a batch whose texels are all opaque (one to one, in white) are
// drawn unblended, the same pixels: the background's 14 pieces and one picture, 45,000 of the 66,000
// pixels. Five runs after (load 25): 1.68, 2.00, 1.56, 1.57, 1.45x (median 1.57x; 1.85-1.97x before).
#include "ClientLoop.h"
#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace bench_loginframe {

using kavelbench::ClientLoop;

// A frame every 50 ms: a second of frames a repetition.
void BM_LoginScreenFrame(benchmark::State& state) {
    ClientLoop screen(true);
    if (!screen.ready) {
        state.SkipWithError("the login screen did not come up (no display or no game folder)");
        return;
    }
    for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_LoginScreenFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_EmptyClearAndPresent(benchmark::State& state) {
    ClientLoop screen(false);
    if (!screen.ready) {
        state.SkipWithError("the empty loop did not start (no display or no game folder)");
        return;
    }
    for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_EmptyClearAndPresent)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);


// The login window's sprites and texts may add a tenth of a 50 ms frame (5 ms) to the loop's empty frame
// (5.2 ms of process CPU a frame at 20 frames a second, its sleeps and pump included, on two pinned cores of
// the loaded machine; 4.4-5.9 ms): (5.2 + 5) / 5.2.
KAVEL_BENCH_PAIR("BM_LoginScreenFrame", "BM_EmptyClearAndPresent", 1.96);

}  // namespace bench_loginframe
