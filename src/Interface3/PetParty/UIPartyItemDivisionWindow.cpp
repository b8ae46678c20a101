/*
 * Offers three distribution modes of which one is checked at a time. A click on a box sets mode
 * and has ShowMode update all three boxes, while OK and Cancel only store their answer in result.
 * The window neither closes itself nor sends anything.
 */
#include "Interface3/PetParty/UIPartyItemDivisionWindow.h"

#include "Interface/UIControlButton.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIPartyItemDivisionWindow::CUIPartyItemDivisionWindow(CUIPartyWindow* owner_)
    : CUIBase(kInnerWindowId), owner(owner_) {
    LoadLayout("Item_DivisionWindow_New.ui");
    // Controls are used by fixed index, so any count other than five keeps the window from
    // opening.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    // Centred on the screen.
    SetPosition((GetScreenWidth() - m_width) / 2, (GetScreenHeight() - m_height) / 2);
    UpdateChildPositions();
}

void CUIPartyItemDivisionWindow::ShowMode() {
    bool checks[3];
    switch (mode) {
        case 0: checks[0] = false, checks[1] = true, checks[2] = false; break;
        case 1: checks[0] = true, checks[1] = false, checks[2] = false; break;
        case 2: checks[0] = false, checks[1] = false, checks[2] = true; break;
        default: return;
    }
    // The order matches checks, not the mode numbers: mode 0 sets checks[1], which belongs to
    // kMode0.
    const int controls[3] = {kMode1, kMode0, kMode2};
    for (int i = 0; i < 3; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(controls[i]))) box->SetCheck(checks[i]);
}

bool CUIPartyItemDivisionWindow::OnLButtonDown() {
    for (CUIControlBase* control : m_controls) control->OnLButtonDown();
    // The press is passed to every control but never reported as handled.
    return false;
}

bool CUIPartyItemDivisionWindow::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIPartyItemDivisionWindow::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        hud::PlayUiSound("click.wav");
        switch (int(i)) {
            case kMode1: mode = 1, ShowMode(); break;
            case kMode0: mode = 0, ShowMode(); break;
            case kMode2: mode = 2, ShowMode(); break;
            // OK and Cancel end the loop and report the click as handled; a mode click goes on and
            // returns false.
            case kOk: result = 1; return true;
            case kCancel: result = 2; return true;
            default: break;
        }
    }
    return false;
}

void CUIPartyItemDivisionWindow::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
