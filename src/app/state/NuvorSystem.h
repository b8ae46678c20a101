#pragma once
// The client's seconds clock (on the performance counter) and the frame clock of the main loop.
#include "app/base/Singleton.h"

// Reads the counter frequency and takes the base count; false when the counter is unavailable.
bool InitPerformanceTimer();
// Seconds since the base count, taken on the first call.
double GetPerformanceTime();
// Forgets the base count, so the next reading takes a new one (tests that script the clock).
void ResetPerformanceTimer();

class NuvorSystemClass : public Singleton<NuvorSystemClass> {
public:
    NuvorSystemClass();
    virtual ~NuvorSystemClass();

    void Reset();
    // Seconds since the first call, which returns 0 and takes the mark.
    double GetElapsedTime();
    // The frame-rate meter: gathers frames until more than a second has passed, then moves Fps
    // half-way towards the measured rate.
    void Update(double frameSeconds);

    double TotalTime;
    double StepTime;
    double PresentMark;  // the elapsed time at the last present
    double NetStepClock;  // seconds summed by the login frames' network step limiter
    double NetStepLast;   // NetStepClock at the last network step
    // Seconds the main loop waited for its step between the last frame's end and this frame's start:
    // what a frame's interval holds beyond the frame's own work.
    double LoopWait;
    double FpsTimeAccum;
    int FpsFrameCount;
    double ElapsedMark;
    bool MarkPending;
    float Fps;
    float PrevFps;
};

// Seconds of the frame clock; the performance clock while no frame clock exists.
double FrameClockNow();
