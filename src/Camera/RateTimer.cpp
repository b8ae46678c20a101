/*
 * Counts ticks by comparing the frame clock with the time of the last tick.
 */
#include "Camera/RateTimer.h"

#include "app/state/NuvorSystem.h"

RateTimer::RateTimer() : m_lastTick(FrameClockNow()) {}

RateTimer& RateTimer::Init(int rate, int cycleLength) {
    m_rate = rate;
    m_period = 1.0 / double(rate);
    m_cycleLength = cycleLength;
    m_counter = 0;
    m_ticked = false;
    m_lastTick = FrameClockNow();
    return *this;
}

void RateTimer::Step() {
    m_ticked = false;
    const double now = FrameClockNow();
    if (!(now - m_lastTick >= m_period)) return;  // a NaN difference does not tick
    m_lastTick = now;
    m_ticked = true;
    // With a cycleLength of 3 the count runs 1, 2, 0, 1 on successive ticks.
    if (++m_counter >= m_cycleLength) m_counter = 0;
}
