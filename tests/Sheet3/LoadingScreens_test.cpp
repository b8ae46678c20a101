/*
 * Checks how client threads start, stop and start again, then the screens shown while the client
 * loads, with no engine present. A small counting thread makes the begin, run and end calls
 * visible, and the drawing code is driven either by direct DrawFrame calls or by its own thread.
 * Background lists are written as text into a temporary data root, parsed by the manager's
 * constructor and read back as image paths by index. Tests about elapsed time use a scripted
 * clock, while the real steady clock measures how quickly a stop returns or bounds a wait.
 */
#include "Sheet3/GateSceneLoadingThread.h"
#include "Sheet3/InitScreenSheet.h"
#include "Sheet3/NuvorClientThread.h"
#include "Sheet3/ScreenBackground.h"
#include "app/state/ContentsManager.h"
#include "support/ClientProcess.h"
#include "support/LoadingScreenFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs until stopped, counting its starts.
class CountingThread : public NuvorClientThread {
public:
    // The thread calls this class's overrides and counters, so it has to end before this part of
    // the object is destroyed. Leaving the stop to the base destructor would be too late.
    ~CountingThread() override { Stop(); }
    std::atomic<int> begins{0}, runs{0}, ends{0};
    // A plain bool that the running thread reads without a lock, so it must be set before Start.
    bool stopAtOnce = false;

protected:
    int Run() override {
        ++runs;
        // WaitStop doubles as the pause and the exit test, so a stop request ends the loop. With
        // stopAtOnce set, it is not called at all and Run returns by itself.
        while (!stopAtOnce && !WaitStop(10)) {
        }
        return 7;
    }
    void OnBegin() override { ++begins; }
    void OnEnd() override { ++ends; }
};

TEST(ClientThread, StartOnARunningThreadStartsNothingAndStopEndsIt) {
    CountingThread thread;
    EXPECT_EQ(thread.GetThreadId(), -1);
    ASSERT_TRUE(thread.Start());
    const int32_t id = thread.GetThreadId();
    EXPECT_NE(id, -1);
    EXPECT_TRUE(thread.Start());  // still running: nothing new
    EXPECT_EQ(thread.GetThreadId(), id);
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_EQ(thread.begins.load(), 1);
    // Counted only after Stop has returned, when the thread can no longer change the counters. A
    // second thread from the second Start would show here as 2.
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(thread.ends.load(), 1);
}

TEST(ClientThread, StartAfterTheThreadEndedStartsANewOne) {
    CountingThread thread;
    thread.stopAtOnce = true;
    ASSERT_TRUE(thread.Start());
    while (thread.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // No Stop comes between the two starts: a thread whose Run has returned must not block the
    // next one.
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(thread.begins.load(), 2);
    // The first thread ended by itself and the second may have been stopped, yet OnEnd ran once
    // for each.
    EXPECT_EQ(thread.ends.load(), 2);
}

TEST(ClientThread, StopOfAnUnstartedThreadReturnsAtOnce) {
    CountingThread thread;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(thread.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(thread.begins.load(), 0);
}

TEST(InitScreen, StepIsKeptAndTheTickCountsFramesWithoutAnEngine) {
    InitScreenSheet screen;
    EXPECT_EQ(screen.GetStep(), 0);
    EXPECT_EQ(screen.GetLoadedImageCount(), 0);
    // Called directly on the test's thread; the screen is never started here, so only these two
    // calls move the tick.
    screen.DrawFrame();
    screen.DrawFrame();
    EXPECT_EQ(screen.GetTick(), 2u);
    screen.SetStep(2);
    EXPECT_EQ(screen.GetStep(), 2);
}

TEST(InitScreen, AStopBetweenFramesEndsTheThreadWithoutWaitingOutThePause) {
    InitScreenSheet screen;
    ASSERT_TRUE(screen.Start());
    // Without this wait the stop could arrive before the first frame, and the tick would be 0
    // instead of 1.
    ASSERT_TRUE(kit::Eventually([&] { return screen.GetTick() >= 1; }, 5000));
    // The thread is in its pause after the first frame now.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(screen.Stop());
    // A stop that sat out the pause would take nearly all of kFrameSleepMs, so half of it tells
    // the two behaviours apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(InitScreenSheet::kFrameSleepMs / 2));
    // Still 1: the interrupted pause must lead out of the loop, not into another frame.
    EXPECT_EQ(screen.GetTick(), 1u);
}

// ---- backgrounds ----

TEST(ScreenBackgrounds, TheListExampleGivesTwoBackgrounds) {
    kit::TempDataRoot files;
    kit::RsiList list;
    // The folder holds until another is named: neither the blank line nor the second background
    // start resets it, so bg_b_1.qtx is also found under loading.
    list.Comment("loading pictures").Folder("loading").Background().Image("bg_a_1.qtx").Image("bg_a_2.qtx")
        .Line("").Background().Image("bg_b_1.qtx");
    CScreenBackgroundMgr backgrounds("R", files.WriteFile("data/a.rsi", list.Text()));
    ASSERT_EQ(backgrounds.GetCount(), 2u);
    EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(0), "R\\loading\\bg_a_1.qtx");
    EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(1), "R\\loading\\bg_a_2.qtx");
    EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(2), "");
    EXPECT_EQ(backgrounds.GetBackground(1)->GetImage(0), "R\\loading\\bg_b_1.qtx");
    EXPECT_EQ(backgrounds.GetChosen(), nullptr);
}

TEST(ScreenBackgrounds, ImageLinesThatTakeNoNumber) {
    struct Case {
        const char* what;
        kit::RsiList list;
        const char* image0;
        const char* image1;
    };
    // A skipped line takes no index, so the next good image moves up. In the first case a.qt and
    // abcd, four characters each, are passed over and bg_1.qtx becomes image 0, without its
    // trailing words. After a refused folder, passwd.qtx takes no index either and fine.qtx
    // becomes image 0.
    const Case cases[] = {
        {"short names use no number", kit::RsiList().Folder("f").Background().Image("a.qt").Image("abcd")
                                          .Image("bg_1.qtx  trailing words").Image("bg_2.qtx"),
         "R\\f\\bg_1.qtx", "R\\f\\bg_2.qtx"},
        {"images before the first @ are not counted",
         kit::RsiList().Folder("f").Image("early.qtx").Background().Image("late1.qtx"), "R\\f\\late1.qtx", ""},
        {"a fifth image is counted and dropped",
         kit::RsiList().Folder("f").Background().Image("i0.qtx").Image("i1.qtx").Image("i2.qtx").Image("i3.qtx")
             .Image("i4.qtx"),
         "R\\f\\i0.qtx", "R\\f\\i1.qtx"},
        {"a folder climbing out of the data root is refused",
         kit::RsiList().Folder("..\\..\\etc").Background().Image("passwd.qtx").Folder("ok").Image("fine.qtx"),
         "R\\ok\\fine.qtx", ""},
        {"an absolute folder is refused", kit::RsiList().Folder("/tmp").Background().Image("x1234.qtx"), "", ""},
        {"a name climbing out is refused", kit::RsiList().Folder("f").Background().Image("..\\..\\x.qtx"), "", ""},
        {"the folder word follows the $ after blanks", kit::RsiList().Line("$   spaced  tail").Background()
                                                          .Image("pic01.qtx"),
         "R\\spaced\\pic01.qtx", ""},
    };
    for (const Case& c : cases) {
        kit::TempDataRoot files;
        CScreenBackgroundMgr backgrounds("R", files.WriteFile("data/a.rsi", c.list.Text()));
        // The background exists even where all its images were refused; its image paths are then
        // empty.
        ASSERT_GE(backgrounds.GetCount(), 1u) << c.what;
        EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(0), c.image0) << c.what;
        EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(1), c.image1) << c.what;
    }
}

TEST(ScreenBackgrounds, ALongLineIsReadAsSeveralLines) {
    kit::TempDataRoot files;
    // 499 characters of a name, then the rest of the line read as a line of its own.
    const std::string line = std::string(499, 'n') + "tail1.qtx";
    CScreenBackgroundMgr backgrounds("R", files.WriteFile("data/a.rsi", kit::RsiList().Background().Line(line).Text()));
    ASSERT_EQ(backgrounds.GetCount(), 1u);
    // No folder line was given, so the empty folder name leaves two separators in a row.
    EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(0), "R\\\\" + std::string(499, 'n'));
    EXPECT_EQ(backgrounds.GetBackground(0)->GetImage(1), "R\\\\tail1.qtx");
}

TEST(ScreenBackgrounds, TheChoiceIsTheTickModuloTheCountAndStays) {
    kit::TempDataRoot files;
    kit::ScriptedClock clock;
    kit::RsiList list;
    list.Folder("f").Background().Image("a0000.qtx").Background().Image("b0000.qtx").Background().Image("c0000.qtx");
    CScreenBackgroundMgr backgrounds("R", files.WriteFile("data/a.rsi", list.Text()));
    clock.SetNs(uint64_t(3000 + 2) * 1000000ull);  // tick 3002: 3002 % 3 = 2
    backgrounds.ChooseBackground();
    EXPECT_EQ(backgrounds.GetChosenIndex(), 2);
    // The same object, not a copy, so the path change made by loading is seen through the list as
    // well.
    EXPECT_EQ(backgrounds.GetChosen(), backgrounds.GetBackground(2));
    EXPECT_EQ(backgrounds.GetChosen()->GetImage(0), "r\\f\\c0000.qtx");  // loading lower-cases the path
    EXPECT_FALSE(backgrounds.Draw());  // no engine: nothing drawn
}

TEST(ScreenBackgrounds, MissingOrEmptyListsGiveNoBackground) {
    kit::TempDataRoot files;
    CScreenBackgroundMgr missing("R", files.Path() + "/data/none.rsi");
    EXPECT_EQ(missing.GetCount(), 0u);
    // With a count of 0 the tick modulo the count would divide by zero, so choosing from an empty
    // list has to leave the choice null.
    missing.ChooseBackground();
    EXPECT_EQ(missing.GetChosen(), nullptr);
    EXPECT_FALSE(missing.Draw());
    // An image line alone opens no background.
    CScreenBackgroundMgr noStart("R", files.WriteFile("data/b.rsi", kit::RsiList().Folder("f").Image("lone1.qtx").Text()));
    EXPECT_EQ(noStart.GetCount(), 0u);
}

TEST(ScreenBackgrounds, ContentSwitch33ReadsTheEventList) {
    CContentsManager& contents = *CContentsManager::GetInstance();
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    contents.RegisterContent(CScreenBackgroundMgr::kContentEventLoadingImage, 1, TAG_0_0_0_0, -1);
    EXPECT_EQ(CScreenBackgroundMgr::ListName(), "EventLoadingImage.rsi");
    // The contents manager is shared by the whole process, so switching the content off also keeps
    // it from reaching later tests.
    contents.RegisterContent(CScreenBackgroundMgr::kContentEventLoadingImage, 0, TAG_0_0_0_0, -1);
    EXPECT_EQ(CScreenBackgroundMgr::ListName(), "DefaultLoadingImage.rsi");
}

// ---- the gate loading thread ----

TEST(GateSceneLoading, DoneOnlyAfterThreeSecondsAlsoWithAnEmptyList) {
    // Declared before the loading object, so it is in place when that is built and outlives it.
    kit::ScriptedClock clock;
    GateSceneLoadingThread loading;
    EXPECT_EQ(loading.GetBackgrounds().GetCount(), 0u);  // no engine root: no list
    loading.DrawFrame();
    EXPECT_FALSE(loading.IsDone());
    clock.AdvanceMs(3000);
    loading.DrawFrame();
    EXPECT_FALSE(loading.IsDone());  // more than 3000 ms are needed
    clock.AdvanceMs(1);
    loading.DrawFrame();
    EXPECT_TRUE(loading.IsDone());
}

TEST(GateSceneLoading, TheRunningThreadSetsTheDoneFlagAndStops) {
    kit::ScriptedClock clock;  // every 300 ms sleep of the thread moves the clock on
    GateSceneLoadingThread loading;
    ASSERT_TRUE(loading.Start());
    const auto start = std::chrono::steady_clock::now();
    // The limit runs on real time, because the scripted clock moves on only as the thread sleeps.
    while (!loading.IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(loading.IsDone());
    // Ten sleeps of 300 ms give exactly 3000, which is not yet enough; the eleventh gives 3300.
    EXPECT_GE(clock.SleptMs(), 3000u);
    EXPECT_TRUE(loading.Stop());
}

}  // namespace
