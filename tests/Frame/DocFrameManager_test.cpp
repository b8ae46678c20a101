#include "Frame/DocFrameManager.h"
#include "Network/NetLocker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    EXPECT_EQ(trace, "I2 U D K65 W-2 D ~2 I3 ~3 ");
}

}  // namespace

namespace {

TEST(FrameManagerLocks, TheManagerOwnsTheRequestLocksAndAgesThemEveryUpdate) {
    {
        DocFrameManagerClass2 m;
        ASSERT_NE(m.GetNetLocker(), nullptr);
        EXPECT_EQ(g_pNetLocker, m.GetNetLocker());
        g_pNetLocker->Lock(5200);
        m.Update(40.0);  // exactly 40 seconds: still locked
        EXPECT_TRUE(g_pNetLocker->IsLocked(5200));
        m.Update(0.1);
        EXPECT_FALSE(g_pNetLocker->IsLocked(5200));
    }
    EXPECT_EQ(g_pNetLocker, nullptr);
}

}  // namespace
