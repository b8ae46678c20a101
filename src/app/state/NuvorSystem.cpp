#include "app/state/NuvorSystem.h"

#include "platform/Clock.h"

#include <cstdint>

namespace {
double g_perfInverseFrequency = 0.0;
uint64_t g_perfBase = 0;
bool g_perfStarted = false;
}  // namespace

bool InitPerformanceTimer() {
    const uint64_t frequency = plat::PerfFrequency();
    if (frequency == 0) return false;
    g_perfInverseFrequency = 1.0 / double(frequency);
    g_perfBase = plat::PerfCounter();
    return true;
}

double GetPerformanceTime() {
    if (!g_perfStarted) {
        InitPerformanceTimer();
        g_perfStarted = true;
    }
    // Signed: a clock source swapped below the base gives negative seconds instead of a huge value.
    return double(int64_t(plat::PerfCounter() - g_perfBase)) * g_perfInverseFrequency;
}

void ResetPerformanceTimer() {
    g_perfStarted = false;
    g_perfInverseFrequency = 0.0;
    g_perfBase = 0;
}

NuvorSystemClass::NuvorSystemClass()
    : TotalTime(double(0.08f)),
      StepTime(double(0.08f)),
      PresentMark(0.0),
      NetStepClock(0.0),
      NetStepLast(0.0),
      LoopWait(0.0),
      FpsTimeAccum(0.0),
      FpsFrameCount(0),
      ElapsedMark(0.0),
      MarkPending(true),
      Fps(20.0f),
      PrevFps(20.0f) {}

NuvorSystemClass::~NuvorSystemClass() = default;

void NuvorSystemClass::Reset() {
    TotalTime = double(0.01f);
    StepTime = double(0.01f);
    Fps = 20.0f;
    PrevFps = 20.0f;
    FpsFrameCount = 0;
    FpsTimeAccum = 0.0;
}

double NuvorSystemClass::GetElapsedTime() {
    const double now = GetPerformanceTime();
    if (MarkPending) {
        ElapsedMark = now;
        MarkPending = false;
        return 0.0;
    }
    if (now < ElapsedMark) return now + (2147483647.0 - ElapsedMark);
    return now - ElapsedMark;
}

void NuvorSystemClass::Update(double frameSeconds) {
    ++FpsFrameCount;
    FpsTimeAccum += frameSeconds;
    if (FpsTimeAccum > 1.0) {
        const float measured = float(double(FpsFrameCount) / FpsTimeAccum);
        Fps = (PrevFps + measured) * 0.5f;
        PrevFps = Fps;
        FpsFrameCount = 0;
        FpsTimeAccum = 0.0;
    }
}

double FrameClockNow() {
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) return clock->GetElapsedTime();
    return GetPerformanceTime();
}
