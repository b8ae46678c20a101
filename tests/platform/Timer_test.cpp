#include "platform/Timer.h"
#include "support/TimerKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<uintptr_t, uint32_t>> g_calls;
void Record(plat::WindowHandle, uint32_t message, uintptr_t id, uint32_t time) {
    if (message == plat::WM_TIMER) g_calls.emplace_back(id, time);
}
void KillSelf(plat::WindowHandle window, uint32_t, uintptr_t id, uint32_t) {
    g_calls.emplace_back(id, 0);
    plat::KillWindowTimer(window, id);
}

class MainLoopTimer : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    kit::MainLoopTimers loop;
};

TEST_F(MainLoopTimer, CallbackRunsOncePerElapsedPeriodFromThePump) {
    ASSERT_EQ(plat::SetWindowTimer(loop.Window(), 201, 2000, &Record), 201u);
    EXPECT_EQ(loop.Advance(1999), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(loop.Advance(1), 1);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, 201u);
    EXPECT_EQ(g_calls[0].second, plat::TickCount());
    loop.Advance(6000);
    EXPECT_EQ(g_calls.size(), 4u);
    // A late pump gives one message, not one per missed period.
    loop.Clock().AdvanceMs(10000);
    EXPECT_EQ(loop.Pump(), 1);
}

TEST_F(MainLoopTimer, KillRestartAndWindowlessTimers) {
    plat::SetWindowTimer(loop.Window(), 7, 100, &Record);
    loop.Advance(50);
    plat::SetWindowTimer(loop.Window(), 7, 100, &Record);  // restarts the period
    loop.Advance(99);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(plat::KillWindowTimer(loop.Window(), 7));
    EXPECT_FALSE(plat::KillWindowTimer(loop.Window(), 7));
    loop.Advance(500);
    EXPECT_TRUE(g_calls.empty());

    // A timer that kills itself from its callback runs once.
    plat::SetWindowTimer(loop.Window(), 8, 100, &KillSelf);
    loop.Advance(1000);
    EXPECT_EQ(g_calls.size(), 1u);
    // Only the main window takes timers.
    int other = 0;
    EXPECT_EQ(plat::SetWindowTimer(&other, 9, 100, &Record), 0u);
}

TEST_F(MainLoopTimer, WithoutCallbackTheProcedureGetsTheMessageAndForgedRecordsCallNothing) {
    plat::SetWindowTimer(loop.Window(), 101, 1000, nullptr);
    loop.Advance(1000);
    ASSERT_EQ(loop.ProcedureTimers().size(), 1u);
    EXPECT_EQ(loop.ProcedureTimers()[0], 101u);

    // A posted WM_TIMER naming a callback that no timer holds is dropped.
    plat::PostWindowMessage(loop.Window(), plat::WM_TIMER, 55, intptr_t(reinterpret_cast<uintptr_t>(&Record)));
    loop.Pump();
    EXPECT_TRUE(g_calls.empty());
    // Timers die with the window.
    plat::SetWindowTimer(loop.Window(), 3, 100, &Record);
    plat::MainWindow::Destroy();
    EXPECT_FALSE(plat::IsWindowTimerRunning(loop.Window(), 3));
}

}  // namespace
