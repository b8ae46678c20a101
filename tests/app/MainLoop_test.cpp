/*
 * Runs the main loop of GameClientManagerClass on a scripted clock, so frame times can be compared
 * to the millisecond. The loop's sleeps call a hook that moves the clock on and asks for the end
 * of the run, while a recording system frame writes ticks, steps and counts into a shared log. The
 * singletons must exist before Run, which deletes them at its end. Further tests check the frame
 * clock's arithmetic, display mode changes on a headless window, and the pacing of fade frames.
 */
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrameManager.h"
#include "support/HarnessKit.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "utility/OptionConfig.h"
#include "platform/Window.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The system frame of these tests: records the tick and step time of every frame.
struct FrameLog {
    std::vector<uint32_t> inputTicks;
    std::vector<double> steps;
    int updates = 0, displays = 0;
    // Called from Update with the frame's number, counted from 1.
    std::function<void(int frame)> onUpdate;
};
// The frames are made by a registered creator that takes no arguments, so they reach the running
// test's log through this pointer.
FrameLog* g_log = nullptr;

class RecordingFrame : public DocFrameClass {
public:
    int GetFrameId() const override { return DOCFRAME_SYSTEM; }
    void Input(double step) override {
        // The tick is taken in Input, so time that onUpdate adds to the clock shows up in the next
        // frame's tick and not in this one's.
        g_log->inputTicks.push_back(plat::TickCount());
        g_log->steps.push_back(step);
    }
    void Update(double) override {
        ++g_log->updates;
        if (g_log->onUpdate) g_log->onUpdate(g_log->updates);
    }
    void Display(double) override { ++g_log->displays; }
};

class MainLoop : public testing::Test {
protected:
    void SetUp() override {
        // Performance time counts from its first reading, so a start left by an earlier test would
        // belong to another clock. The fixture's clock member already exists at this point.
        ResetPerformanceTimer();
        plat::ClearWindowMessages();
        g_log = &log;
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new RecordingFrame); });
        // 20 frames a second make a loop step of 50 ms, the number behind the expected ticks
        // below.
        g_TargetFrameRate = 20;
        g_QuitRequested = false;
        g_QuitCountdown = 0;
        // The pointers are not kept because the constructors register the objects as the instances
        // that GetInstance returns.
        new CVariableManagerClass();
        new NuvorSystemClass();
        app = new GameClientManagerClass(GameClientManagerClass::LoopOnly{});
        startTick = plat::TickCount();
    }
    void TearDown() override {
        delete app;
        // Run's shutdown deleted these; a test that did not run leaves them.
        delete DocFrameManagerClass2::GetInstance();
        delete NuvorSystemClass::GetInstance();
        delete CVariableManagerClass::GetInstance();
        // The creator goes before the log does, so no frame can be made that would write through a
        // null g_log.
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
        g_log = nullptr;
        g_QuitRequested = false;
        g_QuitCountdown = 0;
        plat::ClearWindowMessages();
    }
    std::vector<uint32_t> RelativeTicks() const {
        std::vector<uint32_t> r;
        for (uint32_t t : log.inputTicks) r.push_back(t - startTick);
        return r;
    }

    kit::ScriptedClock clock;
    FrameLog log;
    GameClientManagerClass* app = nullptr;
    uint32_t startTick = 0;
};

// Script for one run, applied once per sleep of the loop. stallAtSleep counts from 1, so -1 means
// no stall, and stopAfterMs is measured from startNs on the scripted clock.
struct PassPlan {
    uint32_t extraMsPerSleep = 0;
    int stallAtSleep = -1;
    uint32_t stallMs = 0;
    uint32_t stopAfterMs = 0;
    int sleeps = 0;
    uint64_t startNs = 0;
};

void ApplyPlan(kit::ScriptedClock& c, void* arg) {
    auto* p = static_cast<PassPlan*>(arg);
    ++p->sleeps;
    // The sleep itself accounts for 1 ms, so 29 extra makes passes 30 ms apart.
    c.AdvanceMs(p->extraMsPerSleep);
    if (p->sleeps == p->stallAtSleep) c.AdvanceMs(p->stallMs);
    // This is the normal end of a run; without it the loop would go on until a quit message came.
    if (c.NowNanoseconds() - p->startNs >= uint64_t(p->stopAfterMs) * 1000000ull) g_QuitRequested = true;
}

TEST_F(MainLoop, PassesThirtyMillisecondsApartRunThreeFramesIn150ms) {
    PassPlan plan{29, -1, 0, 300, 0, clock.NowNanoseconds()};
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    // Time beyond a step is carried over. At 30 ms nothing is due; at 60 a frame runs and leaves
    // 10; 90 brings 40; 120 brings 70 and leaves 20; 150 brings exactly 50. The pattern then
    // repeats, and the stop at 300 comes before the frame due there.
    EXPECT_EQ(RelativeTicks(), (std::vector<uint32_t>{60, 120, 150, 210, 270}));
    EXPECT_EQ(log.displays, 5);
    EXPECT_EQ(log.updates, 5);
    // Shutdown ran at the end of the loop.
    EXPECT_FALSE(DocFrameManagerClass2::HasInstance());
    EXPECT_FALSE(NuvorSystemClass::HasInstance());
    EXPECT_FALSE(CVariableManagerClass::HasInstance());
}

TEST_F(MainLoop, AStallRunsOneFrameAndKeepsTheRemainder) {
    // 1 ms passes; after the 60th pass the clock jumps 199 ms more.
    PassPlan plan{0, 60, 199, 320, 0, clock.NowNanoseconds()};
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    // The 60th pass ends at 60 + 199 = 259 ms, 209 after the first frame. One frame runs instead
    // of four, the 9 ms beyond the last whole step are kept, and the next frame comes 41 ms later,
    // at 300.
    EXPECT_EQ(RelativeTicks(), (std::vector<uint32_t>{50, 259, 300}));
}

// What the loop waited for each frame's step, apart from the frame's own work (10 ms here).
TEST_F(MainLoop, EachFrameKnowsHowLongTheLoopWaitedBeforeIt) {
    std::vector<double> waits;
    log.onUpdate = [&](int) {
        waits.push_back(NuvorSystemClass::GetInstance()->LoopWait);
        clock.AdvanceMs(10);
    };
    PassPlan plan{0, -1, 0, 300, 0, clock.NowNanoseconds()};
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    ASSERT_GE(waits.size(), 4u);
    EXPECT_EQ(waits[0], 0.0);  // no frame before the first
    // The step of 50 ms less 10 ms of work leaves 40 ms, and the tolerance leaves room for one
    // pass of 1 ms.
    for (size_t i = 1; i < waits.size(); ++i) EXPECT_NEAR(waits[i], 0.040, 0.0015) << i;
}

TEST_F(MainLoop, StepTimeIsTheReciprocalOfTheSmoothedRate) {
    PassPlan plan{0, -1, 0, 200, 0, clock.NowNanoseconds()};
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    ASSERT_GE(log.steps.size(), 3u);
    EXPECT_DOUBLE_EQ(log.steps[0], double(0.01f));  // after the preload's reset
    // The rate starts at 20 and is first adjusted after more than a second, so a run of 200 ms
    // keeps the step at 1/20.
    EXPECT_DOUBLE_EQ(log.steps[1], 1.0 / 20.0);
    EXPECT_DOUBLE_EQ(log.steps[2], 1.0 / 20.0);
}

TEST_F(MainLoop, QuitCountdownPostsTheQuitMessageOnTheFifthFrameAfterItWasSet) {
    log.onUpdate = [](int frame) {
        // The counter rises from 1 to 6 and the loop ends with frame 7.
        if (frame == 2) g_QuitCountdown = 1;
    };
    PassPlan plan{0, -1, 0, 5000, 0, clock.NowNanoseconds()};  // the safety stop is far away
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    EXPECT_EQ(log.updates, 7);
    EXPECT_EQ(log.displays, 7);  // the frame that receives the quit message still runs
    EXPECT_EQ(g_QuitCountdown, 6);
    EXPECT_TRUE(g_QuitRequested);
    plat::WindowMessage m;
    // PM_NOREMOVE only looks: the loop must have taken the quit message out of the queue itself.
    EXPECT_FALSE(plat::PeekWindowMessage(m, plat::PM_NOREMOVE));
}

TEST_F(MainLoop, QuitMessageEndsTheLoopAfterThatFrame) {
    log.onUpdate = [](int frame) {
        // Posted during frame 3, the message is picked up for frame 4, which still runs to its
        // end, hence four updates.
        if (frame == 3) plat::PostQuitMessage(0);
    };
    PassPlan plan{0, -1, 0, 5000, 0, clock.NowNanoseconds()};
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    EXPECT_EQ(log.updates, 4);
}

TEST_F(MainLoop, PendingWarpIsClearedOnlyWhenAllCoordinatesArePositive) {
    // A y of 0 is not positive, so this warp stays pending through the first run.
    app->SetPendingWarp(10.0f, 0.0f, 5.0f);
    PassPlan plan{0, -1, 0, 60, 0, clock.NowNanoseconds()};
    clock.onSleep = &ApplyPlan;
    clock.onSleepArg = &plan;
    app->Run();
    EXPECT_EQ(app->GetPendingWarpX(), 10.0f);
    app->SetPendingWarp(10.0f, 1.0f, 5.0f);
    // The first Run deleted the singletons at shutdown, so a second run on the same app needs new
    // ones.
    new CVariableManagerClass();
    new NuvorSystemClass();
    new DocFrameManagerClass2();
    g_QuitRequested = false;
    // Without a new start the 60 ms would already be over at the first sleep, and no frame would
    // run to apply the warp.
    plan.startNs = clock.NowNanoseconds();
    CPlayerEntity player;
    g_pPlayerEntity = &player;
    kit::TempDataRoot root;
    nft::TestManager harness;  // the test harness sees every frame
    int ticks = 0;
    kit::ProbeUnit probe;
    probe.onTick = [&ticks] { ++ticks; };
    kit::ProbeUnit* running = kit::StartProbe(harness, probe);
    ASSERT_NE(running, nullptr);
    app->Run();
    // The global must not outlive the local player it points to.
    g_pPlayerEntity = nullptr;
    EXPECT_EQ(app->GetPendingWarpX(), 0.0f);
    EXPECT_EQ(app->GetPendingWarpZ(), 0.0f);
    EXPECT_EQ(player.GetX(), 10.0f);
    EXPECT_EQ(player.GetY(), 1.0f);
    EXPECT_EQ(player.GetZ(), 5.0f);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(ticks, running->ticks);
}

TEST(FrameClock, ElapsedTimeStartsAtZeroThenCountsSeconds) {
    kit::ScriptedClock clock;
    ResetPerformanceTimer();
    NuvorSystemClass sys;
    // The first call only sets the mark, so these 5 s are not counted.
    clock.AdvanceMs(5000);
    EXPECT_EQ(sys.GetElapsedTime(), 0.0);
    clock.AdvanceMs(1500);
    EXPECT_NEAR(sys.GetElapsedTime(), 1.5, 1e-9);
    // A reading below the mark is taken as a wrap of the clock.
    sys.ElapsedMark = 10.0;
    // The scripted clock stands still between the two calls, so both work from the same time.
    const double now = GetPerformanceTime();
    EXPECT_NEAR(sys.GetElapsedTime(), now + (2147483647.0 - 10.0), 1e-6);
}

TEST(FrameClock, PerformanceTimeCountsFromTheFirstReading) {
    kit::ScriptedClock clock;
    ResetPerformanceTimer();
    EXPECT_EQ(GetPerformanceTime(), 0.0);
    clock.AdvanceMs(250);
    EXPECT_NEAR(GetPerformanceTime(), 0.25, 1e-12);
}

TEST(FrameClock, ConstructionAndResetValues) {
    NuvorSystemClass sys;
    EXPECT_EQ(NuvorSystemClass::GetInstance(), &sys);
    // The constant is a float widened to double, which differs from the double 0.08, so the exact
    // comparison needs the cast.
    EXPECT_EQ(sys.TotalTime, double(0.08f));
    EXPECT_EQ(sys.StepTime, double(0.08f));
    EXPECT_EQ(sys.Fps, 20.0f);
    EXPECT_TRUE(sys.MarkPending);
    // Gives Reset a count and a sum to clear; the elapsed mark set next is meant to survive it.
    sys.Update(0.5);
    sys.ElapsedMark = 3.0;
    sys.Reset();
    EXPECT_EQ(sys.StepTime, double(0.01f));
    EXPECT_EQ(sys.FpsFrameCount, 0);
    EXPECT_EQ(sys.FpsTimeAccum, 0.0);
    EXPECT_EQ(sys.ElapsedMark, 3.0);
}

TEST(FrameClock, FpsMovesHalfWayOnlyAfterMoreThanOneSecond) {
    NuvorSystemClass sys;
    for (int i = 0; i < 4; ++i) sys.Update(0.25);  // exactly 1 s: not yet
    EXPECT_EQ(sys.Fps, 20.0f);
    EXPECT_EQ(sys.FpsFrameCount, 4);
    sys.Update(0.25);  // 5 frames in 1.25 s: 4 fps measured
    // The new rate is the mean of the old and the measured one: (20 + 4) / 2 = 12, and later (12 +
    // 2) / 2 = 7.
    EXPECT_EQ(sys.Fps, 12.0f);
    EXPECT_EQ(sys.PrevFps, 12.0f);
    EXPECT_EQ(sys.FpsFrameCount, 0);
    for (int i = 0; i < 3; ++i) sys.Update(0.5);  // 3 frames in 1.5 s: 2 fps
    EXPECT_EQ(sys.Fps, 7.0f);
}

class DisplayMode : public testing::Test {
protected:
    void SetUp() override {
        // Headless mode has to be chosen before the window is created, and is switched off only
        // after the window is destroyed.
        plat::MainWindow::UseHeadless(true);
        ASSERT_NE(plat::MainWindow::Create("Kavel", 1024, 768, &plat::DefWindowProcedure), nullptr);
        new CVariableManagerClass();
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
    }
    void TearDown() override {
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        delete CVariableManagerClass::GetInstance();
        plat::ClearWindowMessages();
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
    }
};

TEST_F(DisplayMode, FailedFullScreenTestKeepsEverythingButTheWindowModeVariable) {
    GameClientManagerClass app(GameClientManagerClass::LoopOnly{});  // no device: the window-only path
    // The variable is written even though the change fails, while screen size and window stay as
    // they were.
    EXPECT_FALSE(app.ChangeDisplayMode(false, 1234, 567, 32, false));
    EXPECT_STREQ(GetCVarString("WINDOWMODE"), "0.000000");
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_EQ(g_ScreenHeight, 768);
    int w = 0, h = 0;
    plat::MainWindow::GetClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_FALSE(plat::MainWindow::IsFullScreen());
    // TearDown deletes only the variable manager, so these tests delete the frame manager
    // themselves.
    delete DocFrameManagerClass2::GetInstance();
}

TEST_F(DisplayMode, FullScreenThenWindowedChangeSizeAndVariable) {
    GameClientManagerClass app(GameClientManagerClass::LoopOnly{});  // no device: the window-only path
    ASSERT_TRUE(app.ChangeDisplayMode(false, 800, 600, 32, false));
    EXPECT_EQ(GetCVarValue("WINDOWMODE"), 0.0);
    EXPECT_TRUE(plat::MainWindow::IsFullScreen());
    EXPECT_EQ(g_ScreenWidth, 800);
    EXPECT_EQ(g_PrevScreenWidth, 1024);
    ASSERT_TRUE(app.ChangeDisplayMode(true, 1280, 1024, 32, false));
    EXPECT_STREQ(GetCVarString("WINDOWMODE"), "1.000000");
    EXPECT_FALSE(plat::MainWindow::IsFullScreen());
    int w = 0, h = 0;
    plat::MainWindow::GetClientSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(g_ScreenHeight, 1024);
    // The previous size is that of the last change, not of the start: the height went 768, 600,
    // 1024.
    EXPECT_EQ(g_PrevScreenHeight, 600);
    delete DocFrameManagerClass2::GetInstance();
}

TEST_F(DisplayMode, TheChosenBrightnessGoesOnAgainAfterAFullScreenChange) {
    GameClientManagerClass app(GameClientManagerClass::LoopOnly{});
    COptionConfig options(false, false);
    options.brightness = 40;
    plat::GammaRampTable before;
    ASSERT_TRUE(plat::MainWindow::GetGammaRamp(before));
    // The counter may already stand above zero, so the test looks for exactly one change more.
    const int changes = plat::MainWindow::HeadlessGammaChanges();
    ASSERT_TRUE(app.ChangeDisplayMode(false, 800, 600, 32, true));
    EXPECT_EQ(plat::MainWindow::HeadlessGammaChanges(), changes + 1);
    plat::GammaRampTable ramp;
    ASSERT_TRUE(plat::MainWindow::GetGammaRamp(ramp));
    EXPECT_EQ(ramp[0][0], 40 * 256);  // black lifted by the brightness
    // The options object is not passed in, yet the mode change writes the new width to it.
    EXPECT_EQ(options.savedWidth, 800);
    // Back to a window: the desktop's first ramp, and no brightness over it.
    ASSERT_TRUE(app.ChangeDisplayMode(true, 1024, 768, 32, false));
    ASSERT_TRUE(plat::MainWindow::GetGammaRamp(ramp));
    EXPECT_EQ(ramp[0][0], before[0][0]);
    EXPECT_EQ(ramp[1][255], before[1][255]);
    delete DocFrameManagerClass2::GetInstance();
}

}  // namespace

// The frames a screen fade draws inside one loop pass keep the loop's rate: the fade runs on the
// clock, and drawing flat out only took the processor from everything else.
TEST(FadeFrames, FramesDrawnInsideAFadeComeOneLoopStepApart) {
    kit::ScriptedClock clock;
    g_TargetFrameRate = 20;
    // Sets the moment from which the next frame's wait is measured, so the first gap below is a
    // full step.
    PaceFadeFrame();
    std::vector<uint32_t> gaps;
    for (int i = 0; i < 3; ++i) {
        const uint32_t before = plat::TickCount();
        PaceFadeFrame();
        gaps.push_back(plat::TickCount() - before);
    }
    // Nothing else moves the scripted clock here, so the gaps are the time PaceFadeFrame itself
    // waited: 1000 / 20 = 50 ms.
    EXPECT_EQ(gaps, (std::vector<uint32_t>{50, 50, 50}));
    // The first frame of a fade that starts a step or more after the last one is drawn at once.
    clock.AdvanceMs(500);
    const uint32_t before = plat::TickCount();
    PaceFadeFrame();
    EXPECT_EQ(plat::TickCount(), before);
}
