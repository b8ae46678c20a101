#pragma once
// Turns the frame clock into a fixed-rate tick: the owner steps it once per frame and asks whether
// a tick fell in that step and how far the current cycle has counted.
#include <cstdint>

class RateTimer {
public:
    RateTimer();
    RateTimer& Init(int rate, int cycleLength);
    void Reset(int rate, int cycleLength) { Init(rate, cycleLength); }
    // At most one tick per step; the time left over is dropped.
    void Step();
    bool IsTicked() const { return m_ticked; }
    int32_t GetCount() const { return m_counter; }

private:
    double m_period = 0.0;
    double m_lastTick;
    int32_t m_counter = 0;
    double m_rate = 0.0;
    bool m_ticked = false;
    int32_t m_cycleLength = 0;
};
