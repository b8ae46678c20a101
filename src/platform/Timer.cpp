/*
 * Keeps the list of running timers and turns elapsed ticks into WM_TIMER messages. SetWindowTimer
 * records a start tick, TakeDueTimerMessage compares it with the clock and builds a message, and
 * DispatchTimerMessage later looks the timer up again and calls its procedure. One mutex guards
 * the list, and it is released before a callback runs.
 */
#include "platform/Timer.h"

#include "platform/Clock.h"

#include <mutex>
#include <vector>

namespace plat {

namespace {

struct TimerEntry {
    WindowHandle window;
    uintptr_t id;
    uint32_t period;
    uint32_t last;  // tick when the current period began
    TimerProcedure procedure;
};

struct TimerState {
    std::mutex mutex;
    std::vector<TimerEntry> timers;  // in the order they were set
};

TimerState& Timers() {
    static TimerState s;
    return s;
}

TimerEntry* Find(std::vector<TimerEntry>& timers, WindowHandle window, uintptr_t id) {
    for (TimerEntry& t : timers)
        if (t.window == window && t.id == id) return &t;
    return nullptr;
}

}  // namespace

uintptr_t SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t periodMs, TimerProcedure procedure) {
    if (window && window != MainWindow::Handle()) return 0;
    if (periodMs < 10) periodMs = 10;  // the shortest period, as a zero period would never let the pump rest
    TimerState& s = Timers();
    std::lock_guard<std::mutex> lock(s.mutex);
    const uint32_t now = TickCount();
    // A restart updates the entry in place, so the timer keeps its position and with it its turn
    // among timers that are due together.
    if (TimerEntry* t = Find(s.timers, window, id)) {
        t->period = periodMs;
        t->last = now;
        t->procedure = procedure;
    } else {
        s.timers.push_back(TimerEntry{window, id, periodMs, now, procedure});
    }
    return id;
}

bool KillWindowTimer(WindowHandle window, uintptr_t id) {
    TimerState& s = Timers();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it)
        if (it->window == window && it->id == id) {
            // erase invalidates the iterator, so the loop has to be left at once.
            s.timers.erase(it);
            return true;
        }
    return false;
}

bool IsWindowTimerRunning(WindowHandle window, uintptr_t id) {
    TimerState& s = Timers();
    std::lock_guard<std::mutex> lock(s.mutex);
    return Find(s.timers, window, id) != nullptr;
}

bool TakeDueTimerMessage(WindowMessage& msg, bool remove) {
    TimerState& s = Timers();
    std::lock_guard<std::mutex> lock(s.mutex);
    const uint32_t now = TickCount();
    // The first due entry wins. The difference holds across the wrap: a period begun at 0xFFFFFFF0
    // and checked at 0x10 has lasted 32 ms.
    for (TimerEntry& t : s.timers) {
        // Unsigned difference: the tick wraps at 2^32.
        if (now - t.last < t.period) continue;
        msg = WindowMessage{t.window, WM_TIMER, t.id, intptr_t(reinterpret_cast<uintptr_t>(t.procedure)), now};
        // The new period counts from now, so missed periods do not pile up: with a period of 100
        // begun at 0 and taken at 350, one message comes out and the next is due at 450.
        if (remove) t.last = now;
        return true;
    }
    return false;
}

bool DispatchTimerMessage(const WindowMessage& msg) {
    // A timer set without a procedure carries 0 in lParam, and false leaves its message to the
    // caller.
    if (msg.message != WM_TIMER || msg.lParam == 0) return false;
    TimerProcedure procedure = nullptr;
    {
        TimerState& s = Timers();
        std::lock_guard<std::mutex> lock(s.mutex);
        TimerEntry* t = Find(s.timers, msg.hwnd, msg.wParam);
        // Between taking and dispatching, the timer may have been killed or restarted with another
        // procedure, and the old message must then call nothing.
        if (!t || reinterpret_cast<uintptr_t>(t->procedure) != uintptr_t(msg.lParam)) return false;
        procedure = t->procedure;
    }
    // Called without the lock: the callback may set or kill timers.
    procedure(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
    return true;
}

void KillTimersOfWindow(WindowHandle window) {
    TimerState& s = Timers();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.timers, [window](const TimerEntry& t) { return t.window == window; });
}

}  // namespace plat
