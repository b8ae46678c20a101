/*
 * Runs the frame manager with small test frames that record what reaches them. A test registers a
 * creator for a frame kind, requests that kind and calls Input, the step in which the manager
 * replaces its current frame; Update, Display and messages go to whichever frame is current.
 * Requests travel through the global SceneRequest, and creators, locks and the quit flag are
 * global too, so tests have to put back what they set. The last tests cover the network step rate
 * and the sheet that waits for a character.
 */
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "Frame/DocFrameManager.h"
#include "effectengine/EffectSynthesizer.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/NetGameFunction.h"
#include "Network/NetLocker.h"
#include "app/state/ClientLoginInfo.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "app/state/DeveloperTrace.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Borrowed from the running fixture and null between tests. TraceFrame writes through it even from
// its destructor, so a manager that owns such a frame must be gone before TearDown.
std::string* g_trace = nullptr;

class TraceFrame : public DocFrameClass {
public:
    explicit TraceFrame(int id) : m_id(id) {}
    ~TraceFrame() override { *g_trace += "~" + std::to_string(m_id) + " "; }
    int GetFrameId() const override { return m_id; }
    void Input(double) override { *g_trace += "I" + std::to_string(m_id) + " "; }
    void Update(double) override { *g_trace += "U "; }
    void Display(double) override { *g_trace += "D "; }
    void OnKeyDown(uintptr_t w, intptr_t) override { *g_trace += "K" + std::to_string(w) + " "; }
    void OnMouseWheel(int steps) override { *g_trace += "W" + std::to_string(steps) + " "; }

private:
    int m_id;
};

class FrameManager : public testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override {
        // Creators are static and would outlive the test; left in place, they would give frames to
        // a test that counts on having none.
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, nullptr);
        g_trace = nullptr;
    }
    std::string trace;
};

TEST_F(FrameManager, WithoutFramesEveryStepAndMessageIsANoOp) {
    DocFrameManagerClass2 m;
    EXPECT_EQ(DocFrameManagerClass2::GetInstance(), &m);
    m.RequestSystemFrame();
    EXPECT_EQ(m.GetRequestedFrame(), DOCFRAME_SYSTEM);
    // The request is used up by this Input even though no creator could answer it, so it is not
    // tried again on later steps.
    m.Input(0.05);
    m.Update(0.05);
    m.Display(0.05);
    m.OnKeyDown(13, 0);
    m.OnMouseWheel(1);
    EXPECT_EQ(m.GetCurrentFrame(), nullptr);
    EXPECT_EQ(m.GetRequestedFrame(), DOCFRAME_NONE);
    EXPECT_TRUE(trace.empty());
}

TEST_F(FrameManager, SwitchesOnTheNextInputAndForwards) {
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new TraceFrame(2)); });
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] { return static_cast<DocFrameClass*>(new TraceFrame(3)); });
    {
        DocFrameManagerClass2 m;
        m.RequestSystemFrame();
        EXPECT_EQ(m.GetCurrentFrameId(), DOCFRAME_NONE);
        m.Input(0.05);
        m.Update(0.05);
        m.Display(0.05);
        m.OnKeyDown(65, 0);
        m.OnMouseWheel(-2);
        m.RequestFrame(DOCFRAME_GAME);
        m.Display(0.05);  // the switch waits for the input step
        m.Input(0.05);
        EXPECT_EQ(m.GetCurrentFrameId(), DOCFRAME_GAME);
    }
    // The D after W-2 is the old frame still drawing after the request. It is destroyed before
    // frame 3 gets its first Input, in the very call that made the switch, and ~3 comes from the
    // manager's destructor at the end of the block.
    EXPECT_EQ(trace, "I2 U D K65 W-2 D ~2 I3 ~3 ");
}

// With the frame-rate trace on, a frame that is left traces its display steps and the processor
// time from its construction; off, nothing is traced.
TEST_F(FrameManager, TheFrameRateTraceNamesWhatAFrameCostWhenItIsLeft) {
    // Static, because the sink is a lambda without captures and could not reach an automatic
    // variable.
    static std::string s_debug;
    s_debug.clear();
    const plat::DebugOutputSink previous = plat::SetDebugOutputSink([](const char* text) { s_debug += text; s_debug += '|'; });
    CVariableManagerClass variables;
    variables.SetVariable(kDeveloperTraceVariable, "1");
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new TraceFrame(2)); });
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] { return static_cast<DocFrameClass*>(new TraceFrame(3)); });
    for (const char* on : {"1", "0"}) {
        // The developer trace stays on in both rounds, so the missing line in the second is due to
        // this variable alone.
        variables.SetVariable(kFrameRateTraceVariable, on);
        s_debug.clear();
        DocFrameManagerClass2 m;
        m.RequestSystemFrame();
        m.Input(0.05);
        for (int i = 0; i < 3; ++i) m.Display(0.05);
        m.RequestFrame(DOCFRAME_GAME);
        m.Input(0.05);
        ASSERT_EQ(m.GetCurrentFrameId(), DOCFRAME_GAME);
        const size_t at = s_debug.find("frame 2: 3 display steps, ");
        if (*on == '1') {
            ASSERT_NE(at, std::string::npos) << s_debug;
            EXPECT_NE(s_debug.find(" ms of processor time|frame 3 current|", at), std::string::npos) << s_debug;
        } else {
            EXPECT_EQ(s_debug.find("display steps"), std::string::npos) << s_debug;
        }
    }
    plat::SetDebugOutputSink(previous);
}

}  // namespace

namespace {

// A switch fades the old frame out: it is drawn at a step of 0 until the screen is dark, and only
// then replaced.
TEST_F(FrameManager, ASwitchDrawsTheOldFrameAtStepZeroWhileTheScreenDarkens) {
    // A local class cannot use the function's automatic variables, so what the frame needs is
    // static and set again at the start.
    static kit::ScriptedClock* s_clock = nullptr;
    static std::vector<double> s_steps;
    static std::vector<int> s_phases;
    struct FadingFrame : DocFrameClass {
        int GetFrameId() const override { return DOCFRAME_SYSTEM; }
        void Display(double dt) override {
            s_steps.push_back(dt);
            s_phases.push_back(g_pNuvor3D->GetDevice()->GetFadePhase());
            // Drawing is what moves the clock in this test, so the fade can end only if the switch
            // keeps calling Display.
            s_clock->AdvanceMs(100);
        }
    };
    kit::ScriptedClock clock;
    s_clock = &clock;
    s_steps.clear();
    s_phases.clear();
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new FadingFrame); });
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] { return static_cast<DocFrameClass*>(new TraceFrame(3)); });
    DocFrameManagerClass2 m;
    m.RequestSystemFrame();
    m.Input(0.05);
    m.RequestFrame(DOCFRAME_GAME);
    // This single Input runs the whole fade: it draws the old frame until the screen is dark and
    // then switches, without a Display call from the test.
    m.Input(0.05);
    EXPECT_EQ(m.GetCurrentFrameId(), DOCFRAME_GAME);
    // 0.7 s of darkening at 0.1 s a frame.
    ASSERT_GE(s_steps.size(), 6u);
    EXPECT_LE(s_steps.size(), 9u);
    for (size_t i = 0; i < s_steps.size(); ++i) {
        EXPECT_EQ(s_steps[i], 0.0) << i;
        EXPECT_EQ(s_phases[i], 0) << i;
    }
    s_clock = nullptr;
}

// The arrows the projectiles queue while a frame draws are never drawn from a stale list.
TEST_F(FrameManager, ArrowsQueuedWhileAFrameDrawsGoWithThatFrame) {
    static UFO_Entity* s_arrow = nullptr;
    static size_t s_seen = 0;
    struct ArrowFrame : DocFrameClass {
        int GetFrameId() const override { return DOCFRAME_SYSTEM; }
        void Display(double) override {
            s_seen = EffectSynthesizer::QueuedArrowCount();
            EffectSynthesizer::AddArrow(s_arrow);
            EffectSynthesizer::AddArrow(s_arrow);
        }
    };
    UFO_Entity arrow;
    s_arrow = &arrow;
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new ArrowFrame); });
    DocFrameManagerClass2 m;
    m.RequestSystemFrame();
    m.Input(0.05);
    m.Display(0.05);
    // Both arrows are gone when the manager's Display returns, so the queue carries no pointers
    // over into the next frame.
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 0u);
    m.Display(0.05);
    EXPECT_EQ(s_seen, 0u);  // the second frame starts with an empty queue
    EffectSynthesizer::AddArrow(&arrow);
    EffectSynthesizer::RemoveArrow(&arrow);  // its owner went: blanked, not drawn
    EXPECT_EQ(EffectSynthesizer::QueuedArrowCount(), 0u);
    EffectSynthesizer::ClearArrows();
}

TEST(FrameManagerLocks, TheManagerOwnsTheRequestLocksAndAgesThemEveryUpdate) {
    {
        DocFrameManagerClass2 m;
        ASSERT_NE(m.GetNetLocker(), nullptr);
        EXPECT_EQ(g_pNetLocker, m.GetNetLocker());
        g_pNetLocker->Lock(5200);
        // No frame exists here, so locks age in Update without one. The limit is exclusive: 40.0 s
        // still holds the lock, 40.1 s frees it.
        m.Update(40.0);  // exactly 40 seconds: still locked
        EXPECT_TRUE(g_pNetLocker->IsLocked(5200));
        m.Update(0.1);
        EXPECT_FALSE(g_pNetLocker->IsLocked(5200));
    }
    // The global is null again once the manager is destroyed, so nothing is left pointing at its
    // locker.
    EXPECT_EQ(g_pNetLocker, nullptr);
}

}  // namespace

namespace {

TEST(FrameRequests, TheCodeTableSwitchesDropsOrKeepsRequests) {
    DocFrameManagerClass2 m;
    for (int code = 3; code <= 30; ++code) {
        // Posted afresh on each pass, because a code that the manager keeps would still be there
        // from the pass before.
        SceneRequest.Post(code, 4, 5);
        m.Input(0.0);
        const bool dropped = code == 5 || code == 8 || code == 10 || code == 12 || (code >= 14 && code <= 22);
        EXPECT_EQ(SceneRequest.code, dropped ? 0 : code) << code;
    }
    SceneRequest.Reset();
}

// After the quit message no frame is built: its windows would need the main window, which may be gone.
TEST_F(FrameManager, NoFrameIsBuiltOnceTheQuitMessageCame) {
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] { return static_cast<DocFrameClass*>(new TraceFrame(2)); });
    DocFrameManagerClass2 m;
    m.RequestSystemFrame();
    // The flag is raised around this one step. A creator is registered, so the missing frame is
    // due to the flag, and the request is used up all the same.
    g_QuitRequested = true;
    m.Input(0.05);
    g_QuitRequested = false;
    EXPECT_EQ(m.GetCurrentFrame(), nullptr);
    EXPECT_EQ(m.GetRequestedFrame(), DOCFRAME_NONE);
    EXPECT_TRUE(trace.empty());
}

TEST(FrameRequests, ASwitchToAKindWithoutAFrameKeepsTheOldOne) {
    static int made = 0;
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] {
        ++made;
        struct Frame : DocFrameClass {
            int GetFrameId() const override { return DOCFRAME_SYSTEM; }
        };
        return static_cast<DocFrameClass*>(new Frame);
    });
    {
        DocFrameManagerClass2 m;
        m.RequestSystemFrame();
        m.Input(0.0);
        DocFrameClass* first = m.GetCurrentFrame();
        ASSERT_NE(first, nullptr);
        m.RequestFrame(DOCFRAME_GAME);  // nothing makes game frames here
        // The old frame is not given up for a kind that nothing can build: the pointer stays the
        // same, no second frame is made and the request is cleared.
        m.Input(0.0);
        EXPECT_EQ(m.GetCurrentFrame(), first);
        EXPECT_EQ(SceneRequest.code, 0);
    }
    EXPECT_EQ(made, 1);
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
}

TEST(FrameRequests, InLocalModeTheStartRequestKeepsWhatTheNewFramePosted) {
    CVariableManagerClass variables;
    variables.SetVariable("LOCALMODE", "1");
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, [] {
        struct Frame : DocFrameClass {
            // Posts from inside the constructor, that is, while the manager is still handling the
            // start request.
            Frame() { SceneRequest.PostFrame(DOCFRAME_GATE); }
            int GetFrameId() const override { return DOCFRAME_SYSTEM; }
        };
        return static_cast<DocFrameClass*>(new Frame);
    });
    {
        DocFrameManagerClass2 m;
        m.RequestSystemFrame();
        m.Input(0.0);
        EXPECT_EQ(m.GetCurrentFrameId(), DOCFRAME_SYSTEM);
        EXPECT_EQ(DocFrameManagerClass2::GetRequestedFrame(), DOCFRAME_GATE);
        // With local mode off, the same two steps leave no request pending.
        variables.SetVariable("LOCALMODE", "0");
        m.RequestSystemFrame();
        m.Input(0.0);
        EXPECT_EQ(DocFrameManagerClass2::GetRequestedFrame(), DOCFRAME_NONE);
    }
    SceneRequest.Reset();
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
}

TEST(FrameRequests, TheNetworkStepRateFollowsRate) {
    struct Probe : DocFrameClass {
        int GetFrameId() const override { return DOCFRAME_SYSTEM; }
        static double Rate(double rate) { return NetworkStepRate(rate); }
    };
    EXPECT_EQ(Probe::Rate(0), 30.0);
    // The results fit rate / 80 held to 30..72: 2500 gives 31.25, 0 is lifted to 30, and 10000,
    // which would be 125, is cut to 72.
    EXPECT_EQ(Probe::Rate(2500), 31.25);
    EXPECT_EQ(Probe::Rate(10000), 72.0);
}

TEST(ConnectSheet, WaitsTwentySecondsForTheCharacterThenShowsOneBox) {
    CVariableManagerClass variables;
    CUIMsgBoxMgr boxes;
    ChosenCharacterId = 0;
    g_QuitCountdown = 0;
    SceneRequest.Reset();
    ConnectGameSheetClass2 sheet;
    sheet.Update(19.5);
    EXPECT_EQ(SceneRequest.code, 0);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // 19.5 + 0.5 reaches 20 s exactly, which is enough. The box and the quit countdown come in the
    // same update, and no sheet change is posted.
    sheet.Update(0.5);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetIdentity(), NuvorID2(0x10000, 2001));
    EXPECT_EQ(g_QuitCountdown, 1);
    EXPECT_EQ(SceneRequest.code, 0);  // it stops after its box
    sheet.Update(1.0);
    EXPECT_EQ(SceneRequest.code, 0);

    ConnectGameSheetClass2 chosen;
    ChosenCharacterId = 3;
    // A chosen character ends the wait at once: the first 0.1 s posts the change to the loading
    // sheet.
    chosen.Update(0.1);
    EXPECT_EQ(SceneRequest.code, SceneRequestRecord::kChangeSheet);
    EXPECT_EQ(SceneRequest.sheetId, SHEET_LOADING);
    ChosenCharacterId = 0;
    g_QuitCountdown = 0;
    SceneRequest.Reset();
}

}  // namespace
