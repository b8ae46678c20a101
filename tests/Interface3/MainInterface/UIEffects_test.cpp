// The item-result flip-books, the progress reel and the layout's flip-book control.
#include "Interface/UIControlImage.h"
#include "Interface/UIEffectControl.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace {

constexpr int kImageType = 1;

struct UIEffects : ::testing::Test {
    kit::TextQueue queue;
    kit::UiImages images;
    int W = 0, H = 0;

    void SetUp() override {
        W = CUIBase::GetScreenWidth();
        H = CUIBase::GetScreenHeight();
    }
    // A layout of count image controls of w x h, control i showing image firstImage + i.
    void WriteFrames(const char* file, int count, int w, int h, int firstImage) {
        kit::UiLayoutFile layout;
        for (int i = 0; i < count; ++i) {
            kit::UiControlRecord image = kit::LayoutControl(kImageType, 0, 0, w, h);
            image.imageId = firstImage + i;
            layout.controls.push_back(image);
        }
        images.root.WriteFile(std::string("bitmaps/interface4/ui/") + file, layout.Bytes());
    }
    std::vector<NuvorSpriteRecord> Sprites() { return queue.Sprites().Queued(2); }
};

TEST_F(UIEffects, EffectsShowTheirFramesEvenlyAndRetireAfterTheirDuration) {
    for (int i = 0; i < CUIEffect1::kFrameControls; ++i) ASSERT_TRUE(images.Add(0x3e0 + i, 40, 30));
    WriteFrames("uieffect.ui", CUIEffect1::kFrameControls, 40, 30, 0x3e0);
    CUIEffectMgr effects;
    EXPECT_TRUE(effects.Frames().IsOpenable());

    CUIEffect& success = effects.AddEffect(CUIEffectMgr::kSuccess);
    EXPECT_FLOAT_EQ(success.duration, 0.5f);
    effects.SetEffectTime(2.0f);
    struct Case {
        int kind;
        float elapsed;
        int frame;
    };
    for (const Case& c : {Case{0, 0.0f, 0}, Case{0, 1.99f, 13}, Case{0, 2.0f, 13}, Case{1, 0.0f, 14},
                          Case{1, 1.0f, 25}, Case{1, 2.0f, 35}, Case{7, 1.0f, -1}}) {
        CUIEffect e;
        e.kind = c.kind;
        e.elapsed = c.elapsed;
        e.duration = 2.0f;
        EXPECT_EQ(CUIEffectMgr::FrameIndex(e), c.frame) << c.kind << " " << c.elapsed;
    }

    // Frame 13 drawn centred at 1.99 s; a second effect resets the first one's duration too.
    success.elapsed = 1.99f;
    effects.Show();
    ASSERT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Sprites()[0].x, float(W / 2 - 20));
    EXPECT_EQ(Sprites()[0].y, float(H / 2 - 15));
    CUIEffect& failure = effects.AddEffect(CUIEffectMgr::kFailure);
    effects.SetEffectTime(3.0f);
    EXPECT_FLOAT_EQ(success.duration, 3.0f);
    failure.duration = 2.0f;
    success.duration = 2.0f;

    // At exactly its duration an effect still ages; the first update that finds it past it retires it.
    success.elapsed = 2.0f;
    effects.Update(0.5f);
    ASSERT_EQ(effects.Effects().size(), 2u);
    EXPECT_FLOAT_EQ(effects.Effects()[0]->elapsed, 2.5f);
    effects.Update(0.5f);
    ASSERT_EQ(effects.Effects().size(), 1u);
    EXPECT_EQ(effects.Effects()[0]->kind, CUIEffectMgr::kFailure);
    EXPECT_FLOAT_EQ(effects.Effects()[0]->elapsed, 1.0f);
}

TEST_F(UIEffects, FramesWithoutTheirCountCannotOpenAndMissingFramesDrawNothing) {
    WriteFrames("uieffect.ui", 5, 40, 30, 0x3e0);
    CUIEffectMgr effects;
    EXPECT_FALSE(effects.Frames().IsOpenable());
    effects.AddEffect(CUIEffectMgr::kFailure);
    effects.Show();
    EXPECT_TRUE(Sprites().empty());
}

struct Reel : UIEffects {
    static constexpr int kW = 60, kH = 40;
    std::unique_ptr<CUIEffect_SF> reel;
    void SetUp() override {
        UIEffects::SetUp();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(images.Add(0x3e0 + i, kW, kH));
        WriteFrames("uieffect_2.ui", 4, kW, kH, 0x3e0);
        reel = std::make_unique<CUIEffect_SF>(nullptr);
        ASSERT_TRUE(reel->IsOpenable());
        reel->Activate();
    }
    // One frame: the update, then the drawing that lets a symbol arrive.
    void Frame(float dt = 1.0f / 30.0f) {
        queue.Clear();
        reel->Update(dt);
        reel->Show();
    }
};

TEST_F(Reel, AnOpenedReelSpinsAtThirtyPixelsAFrameAndNeverFinishes) {
    int arrivals = 0, last = CUIEffect_SF::kNone;
    for (int i = 0; i < 200; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(reel->GetSpeed(), 30.0f);
        if (reel->GetLastArrived() != last) ++arrivals, last = reel->GetLastArrived();
    }
    EXPECT_FALSE(reel->IsFinished());
    // 40-pixel symbols at 30 pixels a frame: the symbols alternate.
    EXPECT_GT(arrivals, 50);
}

TEST_F(Reel, TheReelFinishesOnlyAfterItsTargetSymbolHasArrivedAndSettled) {
    for (bool success : {true, false}) {
        for (int leadIn = 0; leadIn < 4; ++leadIn) {
            reel->Activate();
            for (int i = 0; i < leadIn; ++i) Frame();
            reel->Start(success);
            const int target = success ? CUIEffect_SF::kSuccessSymbol : CUIEffect_SF::kFailureSymbol;
            int frames = 0;
            while (!reel->IsFinished() && frames < 5000) {
                Frame();
                ++frames;
                if (reel->IsFinished()) EXPECT_EQ(reel->GetLastArrived(), target);
            }
            ASSERT_TRUE(reel->IsFinished()) << success << " " << leadIn;
            EXPECT_FLOAT_EQ(reel->GetProgress(), 0.0f);
            EXPECT_EQ(reel->GetLastArrived(), target);
            // Finished: the reel no longer moves.
            Frame();
            EXPECT_FLOAT_EQ(reel->GetProgress(), 0.0f);
        }
    }
    // Deactivating resets it for the next operation.
    reel->Deactivate();
    EXPECT_EQ(reel->GetState(), CUIEffect_SF::kSpinning);
    EXPECT_FLOAT_EQ(reel->GetSpeed(), 30.0f);
}

TEST_F(Reel, TheLeavingSymbolSlidesDownWhileTheArrivingOneShowsItsLowestRows) {
    Frame();  // progress 30 after the first update
    const int x = W / 2 - kW / 2, y = H / 2 - kH / 2;
    // Background, leaving (success symbol), arriving (failure symbol), cover.
    ASSERT_EQ(Sprites().size(), 4u);
    EXPECT_EQ(Sprites()[1].y, float(y + 30));
    EXPECT_EQ(Sprites()[1].source.bottom, kH - 30);
    EXPECT_EQ(Sprites()[2].y, float(y));
    EXPECT_EQ(Sprites()[2].source.top, kH - 30);
    EXPECT_EQ(Sprites()[2].x, float(x));
    // The next frame (progress 60 >= 40) the failure symbol is fully in.
    Frame();
    EXPECT_EQ(reel->GetLastArrived(), CUIEffect_SF::kFailureSymbol);
    EXPECT_FLOAT_EQ(reel->GetProgress(), 0.0f);
}

TEST_F(UIEffects, TheFlipBookControlStepsThroughItsChildrenAndHidesAfterTheLast) {
    CUIEffectControl flipBook;
    flipBook.SetEffect(9, 0.1f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(images.Add(0x3e0 + i, 20, 20));
        flipBook.AddChild(kit::Image(20, 20, 0, 0, 0x3e0 + i));
    }
    kit::Place(flipBook, 50, 60);
    flipBook.SetSize(20, 20);
    // Held while the frame time is not exceeded.
    flipBook.Show();
    EXPECT_EQ(flipBook.GetFrameIndex(), 0);
    for (int frame = 1; frame <= 3; ++frame) {
        flipBook.SetElapsed(0.2f);
        flipBook.Show();
        EXPECT_EQ(flipBook.GetFrameIndex(), frame);
        EXPECT_FLOAT_EQ(flipBook.GetElapsed(), 0.0f);
    }
    EXPECT_EQ(Sprites().size(), 4u);
    EXPECT_EQ(Sprites()[0].x, 50.0f);
    // Past the last child: back to the first, hidden.
    flipBook.Show();
    EXPECT_EQ(flipBook.GetFrameIndex(), 0);
    EXPECT_FALSE(flipBook.IsVisible());
    flipBook.Show();
    EXPECT_EQ(Sprites().size(), 4u);
}

}  // namespace
