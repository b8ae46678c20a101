// The fixed-rate tick on the frame clock.
#include "Camera/RateTimer.h"
#include "app/state/NuvorSystem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RateTimerTest : public ::testing::Test {
protected:
    // The timer reads the frame clock, so that clock is made anew for each test, and its first
    // elapsed time is taken here so that it doesn't count towards the test's steps.
    void SetUp() override {
        ResetPerformanceTimer();
        clock = std::make_unique<NuvorSystemClass>();
        clock->GetElapsedTime();
    }
    kit::ScriptedClock time;
    std::unique_ptr<NuvorSystemClass> clock;
};

TEST_F(RateTimerTest, ThirtyPerSecondSteppedAtSixtyTicksEveryOtherStep) {
    RateTimer timer;
    timer.Reset(30, 10);
    timer.Step();
    EXPECT_FALSE(timer.IsTicked());  // right after Init
    std::vector<bool> ticks;
    std::vector<int> counts;
    for (int i = 0; i < 24; ++i) {
        time.AdvanceNs(16666667);
        timer.Step();
        ticks.push_back(timer.IsTicked());
        if (timer.IsTicked()) counts.push_back(timer.GetCount());
    }
    int ticked = 0;
    // Starts at 1 to have a step before it to compare with. If the ticks fall on even steps, the
    // one at 0 goes uncounted, leaving 11 of 12.
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_NE(ticks[i], ticks[i - 1]) << i;
        ticked += ticks[i];
    }
    EXPECT_GE(ticked, 11);
    // The cycle runs 0..9 and back to 0.
    ASSERT_GE(counts.size(), 11u);
    // The first tick counts 1, so the ninth gives 9 and the tenth wraps.
    EXPECT_EQ(counts[8], 9);
    EXPECT_EQ(counts[9], 0);
}

TEST_F(RateTimerTest, ALongGapCountsOneTick) {
    RateTimer timer;
    // Four a second is 250 ms each; the gap spans 40 periods, and the second step shows no
    // backlog.
    timer.Init(4, 4);
    time.AdvanceMs(10000);
    timer.Step();
    EXPECT_TRUE(timer.IsTicked());
    EXPECT_EQ(timer.GetCount(), 1);
    timer.Step();
    EXPECT_FALSE(timer.IsTicked());
}

}  // namespace
