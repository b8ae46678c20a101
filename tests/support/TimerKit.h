#pragma once
// The main-loop timers under test: a headless main window, a scripted clock, and a pump that runs
// the queue the way the client's main loop does, so timer callbacks (fences 201, the quest clock
// 101) run as they would in the client.
#include "platform/Timer.h"
#include "platform/Window.h"
#include "support/TestKit.h"

#include <cstdint>
#include <vector>

namespace kit {

class MainLoopTimers {
public:
    // Creates the headless main window (its procedure records the messages it gets).
    MainLoopTimers();
    ~MainLoopTimers();
    MainLoopTimers(const MainLoopTimers&) = delete;
    MainLoopTimers& operator=(const MainLoopTimers&) = delete;

    plat::WindowHandle Window() const { return m_window; }
    ScriptedClock& Clock() { return m_clock; }
    // Pumps every waiting message; returns how many WM_TIMER messages were dispatched.
    int Pump();
    // Advances the clock by ms in steps of at most `step` ms, pumping after each step.
    int Advance(uint64_t ms, uint64_t step = 100);
    // WM_TIMER messages without a callback that reached the window procedure (ids).
    const std::vector<uintptr_t>& ProcedureTimers() const;

private:
    ScriptedClock m_clock;
    plat::WindowHandle m_window = nullptr;
};

}  // namespace kit
