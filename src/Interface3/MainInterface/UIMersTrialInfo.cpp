/*
 * Two help panels are each built from their own layout with a run of controls hidden at once, and
 * both hand their button releases to one shared helper. The helper gets the window and its id, so
 * closing works the same for either panel.
 */
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIMersTrialInfoNormal.h"
#include "Interface3/MainInterface/UIMersTrialInfoWithMouse.h"

namespace {

// Both ends of the range are included, and an index without a control is passed over.
void HideTrialInfoControls(const CUIBase& window, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (CUIControlBase* control = window.GetControl(i)) control->SetVisible(false);
}

// The controls' releases in order; the close button (control 0) closes the panel.
bool TrialInfoRelease(CUIBase& window, CUIMgr* manager, int windowId) {
    for (size_t i = 0; i < window.GetControlCount(); ++i) {
        // The first control that takes the release ends the search; later ones are not told of it.
        if (!window.GetControl(int(i))->OnLButtonUp()) continue;
        if (i == 0) {
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = manager ? manager : CUIMgr::GetInstance()) ui->CloseWindow(windowId);
        }
        return true;
    }
    return false;
}

}  // namespace

CUIMersTrialInfoWithMouse::CUIMersTrialInfoWithMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("trinity_tuto_info_m.ui");
    HideTrialInfoControls(*this, 3, 8);
}

bool CUIMersTrialInfoWithMouse::OnLButtonUp() { return TrialInfoRelease(*this, m_manager, kWindowId); }

CUIMersTrialInfoNormal::CUIMersTrialInfoNormal(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("trinity_tuto_info_n.ui");
    HideTrialInfoControls(*this, 1, 3);
}

bool CUIMersTrialInfoNormal::OnLButtonUp() { return TrialInfoRelease(*this, m_manager, kWindowId); }
