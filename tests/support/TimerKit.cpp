/*
 * Drives main-loop timers from a scripted clock over a headless window. Advance moves the clock
 * and then calls Pump, which dispatches the waiting messages; timer messages reaching the window
 * procedure leave their ids in a file-wide list, which each new MainLoopTimers clears.
 */
#include "support/TimerKit.h"

namespace kit {

namespace {

std::vector<uintptr_t> g_procedureTimers;

intptr_t TimerWindowProcedure(plat::WindowHandle w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    if (msg == plat::WM_TIMER) g_procedureTimers.push_back(wp);
    return plat::DefWindowProcedure(w, msg, wp, lp);
}

}  // namespace

MainLoopTimers::MainLoopTimers() {
    g_procedureTimers.clear();
    plat::ClearWindowMessages();
    plat::MainWindow::UseHeadless(true);
    m_window = plat::MainWindow::Create("Kavel", 640, 480, &TimerWindowProcedure);
}

MainLoopTimers::~MainLoopTimers() {
    plat::MainWindow::Destroy();
    plat::MainWindow::UseHeadless(false);
    plat::ClearWindowMessages();
}

int MainLoopTimers::Pump() {
    int timers = 0;
    plat::WindowMessage m;
    while (plat::PeekWindowMessage(m, plat::PM_NOREMOVE)) {
        // A false return means the quit message was taken, so pumping stops there.
        if (!plat::GetWindowMessage(m)) break;
        if (m.message == plat::WM_TIMER) ++timers;
        plat::TranslateWindowMessage(m);
        plat::DispatchWindowMessage(m);
    }
    return timers;
}

int MainLoopTimers::Advance(uint64_t ms, uint64_t step) {
    int timers = 0;
    while (ms > 0) {
        // The last step takes the remainder: 250 ms by 100 runs 100, 100, 50. step must be above
        // 0, or the loop never ends.
        const uint64_t d = ms < step ? ms : step;
        m_clock.AdvanceMs(d);
        ms -= d;
        timers += Pump();
    }
    return timers;
}

const std::vector<uintptr_t>& MainLoopTimers::ProcedureTimers() const { return g_procedureTimers; }

}  // namespace kit
