#pragma once
// Timers of the main thread in place of SetTimer/KillTimer: each timer has a window, an id, a
// period in milliseconds of the millisecond tick and a callback. A due timer comes out of the
// message queue as WM_TIMER (id in wParam, callback in lParam) once no other message waits, and
// DispatchWindowMessage calls its callback on the thread that pumps the queue. A test drives the
// timers by scripting the clock (SetClockSource) and pumping the queue.
#include "platform/Window.h"

#include <cstdint>

namespace plat {

enum : uint32_t { WM_TIMER = 0x0113 };

using TimerProcedure = void (*)(WindowHandle window, uint32_t message, uintptr_t id, uint32_t time);

// Starts or restarts the timer (window, id); the first WM_TIMER comes one period from now. A null
// window names a timer of the thread. Returns the id, 0 when the window is not the main window.
uintptr_t SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t periodMs, TimerProcedure procedure);
// False when no such timer runs.
bool KillWindowTimer(WindowHandle window, uintptr_t id);
bool IsWindowTimerRunning(WindowHandle window, uintptr_t id);

// Queue side, used by the message pump: the WM_TIMER of the first due timer (in the order they were
// set). With remove, the timer's next period starts now. False when none is due.
bool TakeDueTimerMessage(WindowMessage& msg, bool remove);
// Calls the callback of a WM_TIMER record when (window, id, callback) is a live timer; false
// otherwise (a forged or stale record calls nothing).
bool DispatchTimerMessage(const WindowMessage& msg);
// Stops every timer of the window (its destruction).
void KillTimersOfWindow(WindowHandle window);

}  // namespace plat
