#pragma once
// The effect engine's one stopwatch: every effect time is read from it, in seconds since its first
// reading.
#include "app/base/Singleton.h"

#include <cstdint>

class CHighResTimer : public Singleton<CHighResTimer> {
public:
    CHighResTimer() = default;
    virtual ~CHighResTimer() = default;

    // Seconds since the first call (which answers 0 and fixes the start).
    double GetElapsed();

private:
    uint64_t m_startCounter = 0;
    double m_secondsPerTick = 0.0;
    double m_baseTime = 0.0;
    uint8_t m_firstRead = 1;
};

// The timer's reading, 0 when the effect system has no timer.
double EffectTimeNow();
