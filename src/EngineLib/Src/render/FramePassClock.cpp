/*
 * Charges process CPU time to the pass that is current: Switch adds the span since the last change
 * to the pass being left, and TakeLine turns the sums into per-frame averages and clears them. The
 * sums and the running pass are file-wide variables without a lock, so the calls belong on one
 * thread.
 */
#include "EngineLib/Src/render/FramePassClock.h"

#include "EngineLib/Src/render/NuvorDevice.h"
#include "platform/Clock.h"
#include "platform/gfx/DrawRecord.h"

#include <cstdio>
#include <vector>

bool FramePassClock::s_on = false;
static_assert(FramePassClock::kPasses <= int32_t(gfx::kDrawPasses), "a recorded draw's pass must fit the file's");

namespace {
FramePassClock::Pass g_current = FramePassClock::kStep;
double g_since = 0.0;
double g_spent[FramePassClock::kPasses] = {};
}  // namespace

const char* FramePassClock::Name(Pass pass) {
    static const char* const names[kPasses] = {"step",    "sky",     "water",   "sun shadow",
                                               "clear",   "entities", "terrain", "shadows",
                                               "effects", "interface", "present"};
    return pass >= 0 && pass < kPasses ? names[pass] : "?";
}

void FramePassClock::SetOn(bool on) {
    // Only the change from off to on restarts the span, so time spent switched off is charged to
    // no pass and a repeated SetOn(true) loses nothing.
    if (on && !s_on) {
        g_since = plat::ProcessCpuSeconds();
        g_current = kStep;
    }
    s_on = on;
}

void FramePassClock::Switch(Pass next) {
    if (next < 0 || next >= kPasses) return;
    gfx::RenderDevice* device = g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
    // A recorded frame's draws carry their pass, whether the clock runs or not.
    if (device && device->DrawRecordSet()) device->SetDrawPass(uint32_t(next));
    if (!s_on) return;
    if (device) {
        std::vector<uint32_t> pixel;
        device->ReadBackBuffer(0, 0, 1, 1, pixel);
    }
    const double now = plat::ProcessCpuSeconds();
    g_spent[g_current] += now - g_since;
    g_since = now;
    g_current = next;
}

std::string FramePassClock::TakeLine(int32_t frames) {
    if (!s_on || frames <= 0) return std::string();
    std::string line = "frame passes:";
    double total = 0.0;
    for (int32_t p = 0; p < kPasses; ++p) {
        char part[48];
        // Seconds summed over the frames become milliseconds per frame: 0.5 s over 100 frames
        // prints as 5.00 ms.
        std::snprintf(part, sizeof part, "%s %s %.2f ms", p == 0 ? "" : ",", Name(Pass(p)),
                      g_spent[p] * 1000.0 / frames);
        line += part;
        total += g_spent[p];
        // Time since the last Switch is not in the sums yet and goes into the next line.
        g_spent[p] = 0.0;
    }
    char end[48];
    std::snprintf(end, sizeof end, "; %.2f ms in all", total * 1000.0 / frames);
    return line + end;
}
