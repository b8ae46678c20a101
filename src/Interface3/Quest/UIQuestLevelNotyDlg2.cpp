/*
 * Runs the level notice for a level counted from a second base: SetLevel derives the shown number
 * and starts the QuestLevelNotice helper, Show steps its digits, and Update lets it close the
 * window.
 */
#include "Interface3/Quest/UIQuestLevelNotyDlg2.h"

#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/EventWindowKit.h"

CUIQuestLevelNotyDlg2::CUIQuestLevelNotyDlg2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("levelup_c.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    OnResolutionChanged();
}

void CUIQuestLevelNotyDlg2::SetLevel(int newLevel, int tier) {
    tierFlag = tier;
    // Level 120 without the tier flag is shown as 5, and so is level 170 with it.
    level = tier ? newLevel - 165 : newLevel - 115;
    if (GetControlCount() != size_t(kControlCount)) return;
    notice.Start(*this, newLevel, level, true);
    eventui::SetControlVisible(*this, tier ? kTierTitle : kPlainTitle, false);
}

void CUIQuestLevelNotyDlg2::OnModelChanged(int change) {
    // Only the level change starts the notice, so the tier has to be kept before the level is
    // told.
    if (change == screens::kLevelNoticeLevel)
        SetLevel(screens::KeptValue(kWindowId, change), screens::KeptValue(kWindowId, screens::kLevelNoticeTier));
}

void CUIQuestLevelNotyDlg2::Update(float) { notice.CloseWhenDone(*this); }

void CUIQuestLevelNotyDlg2::Show() {
    if (notice.digitsShown)
        for (CUIControlBase* image : m_images) DrawControl(image);
    notice.StepDigits(*this, kControlCount - 1);
    notice.ShowNextQuest(*this);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIQuestLevelNotyDlg2::OnResolutionChanged() { QuestLevelNotice::PlaceOnScreen(*this); }
