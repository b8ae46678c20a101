/*
 * Starts, draws and closes the level notice through the QuestLevelNotice helper: the level kept by
 * the model starts it, Show steps its digits and Update lets it close the window once it is done.
 */
#include "Interface3/Quest/UIQuestLevelNotyDlg.h"

#include "Interface/UIControlBase.h"

CUIQuestLevelNotyDlg::CUIQuestLevelNotyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("LevelUp.ui");
    // Any other control count leaves the window unopenable, and SetLevel then stores the level
    // without starting the notice.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    OnResolutionChanged();
}

void CUIQuestLevelNotyDlg::SetLevel(int newLevel) {
    level = newLevel;
    if (GetControlCount() != size_t(kControlCount)) return;
    notice.Start(*this, newLevel, newLevel, false);
}

void CUIQuestLevelNotyDlg::OnModelChanged(int change) {
    if (change == screens::kLevelNoticeLevel) SetLevel(screens::KeptValue(kWindowId, change));
}

void CUIQuestLevelNotyDlg::Update(float) { notice.CloseWhenDone(*this); }

void CUIQuestLevelNotyDlg::Show() {
    // Images go before the controls, so the controls are painted over them.
    if (notice.digitsShown)
        for (CUIControlBase* image : m_images) DrawControl(image);
    notice.StepDigits(*this, kControlCount - 1);
    notice.ShowNextQuest(*this);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIQuestLevelNotyDlg::OnResolutionChanged() { QuestLevelNotice::PlaceOnScreen(*this); }
