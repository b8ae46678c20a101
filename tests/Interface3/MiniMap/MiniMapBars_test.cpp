// Window 21, the feature bars below the mini map: the quest button toggles the tracker (455) on
// its second tab, the rotate buttons switch layouts, a restricted player is refused, and the
// second quest timer window (29) steadies and pulses the bar's quest icon.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestTimer.h"
#include "app/ContentsManager.h"
#include "support/ChatKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// count buttons of 24 x 24 with three pictures each, in a row; textIndex (if any) is a text box.
std::string BarLayout(int count, int textIndex) {
    kit::UiLayoutFile file;
    file.width = 28 * count;
    file.height = 28;
    for (int i = 0; i < count; ++i) {
        kit::UiControlRecord control;
        control.type = i == textIndex ? CUIControlBase::kTextBox : CUIControlBase::kButton;
        control.offsetX = 2 + 28 * i;
        control.offsetY = 2;
        control.width = control.height = 24;
        if (i != textIndex)
            for (int c = 0; c < 3; ++c) {
                kit::UiControlRecord image;
                image.type = 1;
                image.width = image.height = 24;
                image.imageId = 675;
                control.children.push_back(image);
            }
        file.controls.push_back(control);
    }
    return file.Bytes();
}

struct MiniMapBars : ::testing::Test {
    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::ChatTexts texts{70396};
    CContentsManager contents;
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    CPlayer player;
    KavelUIHelper::CUIQuestAlarmList* tracker = nullptr;

    void SetUp() override {
        root.WriteFile("bitmaps/interface4/ui/minimap_sub_btn.ui", BarLayout(23, CUIMiniMapSubMerge::CO_TALK_TEX));
        root.WriteFile("bitmaps/interface4/ui/minimap_sub.ui", BarLayout(10, CUIMiniMapSub::CO_TALK_TEX));
        root.WriteFile("bitmaps/interface4/ui/minimap_sub2.ui", BarLayout(10, CUIMiniMapSub::CO_TALK_TEX));
        root.WriteFile("bitmaps/interface4/ui/08_minimap_sub.ui", BarLayout(9, -1));
        for (int n : {117, 195}) contents.RegisterContent(n, 1, TAG_0_0_0_0, -1);
        tracker = new KavelUIHelper::CUIQuestAlarmList();
        ui.AddWindow(tracker);
        g_pPlayerEntity = &player;
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    bool Click(CUIBase& bar, int control) {
        const CUIControlBase* c = bar.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        bar.OnLButtonDown();
        return bar.OnLButtonUp();
    }
};

TEST_F(MiniMapBars, MergedQuestButtonTogglesTheTrackerOnItsSecondTabOrSwitchesAnOpenOne) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    auto* bar = new CUIMiniMapSubMerge(&ui);
    ui.AddWindow(bar);
    ASSERT_TRUE(bar->IsOpenable());
    bar->SetPosition(600, 100);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_FALSE(ui.IsWindowOpen(455));
    // Open on the first tab: the button switches it to the second and leaves it open.
    tracker->SetSelectedTab(0);
    ui.OpenWindow(455, 0);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    // A player whose actions are restricted is told so and nothing opens or closes.
    player.conditionWord = CPlayer::kRestrictA;
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back().text, "T70396");
    EXPECT_EQ(chat.lines.back().type, 12);
}

TEST_F(MiniMapBars, MergedBarLaysOutAColumnOrTwoRowsAndHidesTheUnlistedButtons) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    CUIMiniMapSubMerge bar(&ui);
    bar.SetPosition(600, 100);
    // Column: the listed buttons in list order, 30 pixels apart, from 30 below the bar's origin.
    const std::vector<int> list = CUIMiniMapSubMerge::ButtonList();
    ASSERT_EQ(list.size(), 16u);  // no PC-room button without switch 237
    int k = 0;
    for (int i : list) {
        const CUIControlBase* c = bar.GetControl(i);
        if (i == CUIMiniMapSubMerge::CO_ROTATE) {
            EXPECT_EQ(c->GetX(), 600 - 24);
            EXPECT_EQ(c->GetY(), 130 - 5);
        } else if (i == CUIMiniMapSubMerge::CO_MOVEIN || i == CUIMiniMapSubMerge::CO_MOVEOUT) {
            EXPECT_EQ(c->GetX(), 603);
            EXPECT_EQ(c->GetY(), 100);
        } else if (i == CUIMiniMapSubMerge::CO_TALK_TEX) {
            const CUIControlBase* mail = bar.GetControl(CUIMiniMapSubMerge::CO_TALK);
            EXPECT_EQ(c->GetX(), mail->GetX() + 13);
            EXPECT_EQ(c->GetY(), mail->GetY() + 30);
        } else {
            EXPECT_EQ(c->GetX(), 600) << i;
            EXPECT_EQ(c->GetY(), 130 + 30 * k++) << i;
        }
        EXPECT_EQ(c->IsVisible(), i != CUIMiniMapSubMerge::CO_MOVEIN) << i;
    }
    for (int i : {4, 6, 8, 9, 10, 11, 22}) EXPECT_FALSE(bar.GetControl(i)->IsVisible()) << i;
    // The rotate button turns the column into two rows left of the origin: 16 listed, 8 a row.
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_ROTATE));
    EXPECT_TRUE(bar.IsHorizontal());
    bar.SetPosition(600, 100);
    EXPECT_EQ(bar.GetControl(list[0])->GetX(), 600 - 8 * 24);
    EXPECT_EQ(bar.GetControl(list[0])->GetY(), 130);
    EXPECT_EQ(bar.GetControl(list[1])->GetX(), 600 - 7 * 24);
    // Position 8 ends the first row at the origin; the next button of the row layout starts the second at the far left.
    EXPECT_EQ(bar.GetControl(list[8])->GetY(), 130);
    EXPECT_EQ(bar.GetControl(list[13])->GetX(), 600 - 8 * 24);
    EXPECT_EQ(bar.GetControl(list[13])->GetY(), 100 + 24 + 36);
    // The slide-out button hides itself and the rotate button and starts the slide.
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_MOVEOUT));
    EXPECT_TRUE(bar.IsSliding());
    EXPECT_TRUE(bar.IsSlidingOut());
    EXPECT_TRUE(bar.GetControl(CUIMiniMapSubMerge::CO_MOVEIN)->IsVisible());
    EXPECT_FALSE(bar.GetControl(CUIMiniMapSubMerge::CO_MOVEOUT)->IsVisible());
    EXPECT_FALSE(bar.GetControl(CUIMiniMapSubMerge::CO_ROTATE)->IsVisible());
}

TEST_F(MiniMapBars, PlainQuestButtonAlwaysTogglesAndRotateAlternatesTheLayouts) {
    CUIMiniMapSub bar(&ui);
    ASSERT_TRUE(bar.IsOpenable());
    EXPECT_EQ(bar.GetLayout(), 1);
    tracker->SetSelectedTab(0);
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_QUEST_ICON));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    tracker->SetSelectedTab(2);
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_QUEST_ICON));
    EXPECT_FALSE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    // The talk button does not take the click; the pet button takes it and does nothing.
    EXPECT_FALSE(Click(bar, CUIMiniMapSub::CO_TALK_ICON));
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_PET_ICON));
    EXPECT_TRUE(bar.IsPetLocked());
    // Whisper count: shown as a number, empty for none.
    bar.SetTalkCount(3);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(bar.GetControl(CUIMiniMapSub::CO_TALK_TEX))->GetText(), "3");
    bar.SetTalkCount(0);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(bar.GetControl(CUIMiniMapSub::CO_TALK_TEX))->GetText(), "");
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_ROTATE_ICON));
    EXPECT_EQ(bar.GetLayout(), 0);
    EXPECT_STREQ(CUIMiniMapSub::LayoutFile(0), "MiniMap_Sub2.ui");
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_ROTATE_ICON));
    EXPECT_EQ(bar.GetLayout(), 1);
    // Without switch 195 both layouts are the first file, yet the layout value still alternates.
    contents.RegisterContent(195, 0, TAG_0_0_0_0, -1);
    EXPECT_STREQ(CUIMiniMapSub::LayoutFile(0), "MiniMap_Sub.ui");
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_ROTATE_ICON));
    EXPECT_EQ(bar.GetLayout(), 0);
    // A layout without exactly ten controls leaves the bar unopenable.
    contents.RegisterContent(188, 1, TAG_0_0_0_0, -1);
    CUIMiniMapSub wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable());
    EXPECT_FALSE(wrong.HitTest());
}

TEST_F(MiniMapBars, SecondQuestTimerSetsAndClearsTheQuestFlagOfTheBarOfItsSwitch) {
    for (bool merged : {false, true}) {
        contents.RegisterContent(231, merged ? 1 : 0, TAG_0_0_0_0, -1);
        CUIMgr own{false};
        CUIMiniMapBarBase* bar = merged ? static_cast<CUIMiniMapBarBase*>(new CUIMiniMapSubMerge(&own))
                                        : static_cast<CUIMiniMapBarBase*>(new CUIMiniMapSub(&own));
        own.AddWindow(bar);
        CUIQuestTimer2 timer(&own, 0, 0, 200, 100);
        EXPECT_TRUE(bar->IsQuestIconSteady());
        timer.MarkChanged();
        EXPECT_FALSE(bar->IsQuestIconSteady()) << merged;
        timer.Deactivate();
        EXPECT_TRUE(bar->IsQuestIconSteady()) << merged;
        // Without switch 117 the bar's flag is left alone.
        contents.RegisterContent(117, 0, TAG_0_0_0_0, -1);
        timer.MarkChanged();
        EXPECT_TRUE(bar->IsQuestIconSteady()) << merged;
        bar->SetQuestIconSteady(false);
        timer.Deactivate();
        EXPECT_FALSE(bar->IsQuestIconSteady()) << merged;
        contents.RegisterContent(117, 1, TAG_0_0_0_0, -1);
    }
}

}  // namespace
