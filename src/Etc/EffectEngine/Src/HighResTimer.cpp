/*
 * Turns the platform's performance counter into seconds since the first reading, and answers 0
 * where there is no timer.
 */
#include "Etc/EffectEngine/Src/HighResTimer.h"

#include "platform/Clock.h"

double CHighResTimer::GetElapsed() {
    if (m_firstRead && m_secondsPerTick == 0.0) {
        const uint64_t frequency = plat::PerfFrequency();
        // A frequency of 0 gives 0 seconds per tick instead of a division by zero, so the readings
        // stay at 0.
        m_secondsPerTick = frequency ? 1.0 / double(frequency) : 0.0;
        m_startCounter = plat::PerfCounter();
    }
    const uint64_t counter = plat::PerfCounter();
    const double t = double(counter - m_startCounter) * m_secondsPerTick;
    if (m_firstRead) {
        m_baseTime = t;
        m_firstRead = 0;
        return 0.0;
    }
    // A reading below the base means the counter wrapped.
    if (t < m_baseTime) return t + (2147483647.0 - m_baseTime);
    return t - m_baseTime;
}

double EffectTimeNow() {
    CHighResTimer* timer = CHighResTimer::GetInstance();
    return timer ? timer->GetElapsed() : 0.0;
}
