/*
 * Runs the help dialog: the constructor loads the layout and fills the list box, after which the
 * handlers pass mouse events to the controls, drag the window by its title and toggle it through
 * the manager when a close button is released.
 */
#include "Interface3/PvpDungeon/UIHonorInfoDlg.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/HonorKit.h"

CUIHonorInfoDlg::CUIHonorInfoDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("KillingList_honor_Info.ui");
    UpdateChildPositions();
    // If control 3 of the layout is no list box, the cast gives null and the window stays without
    // its text.
    if (auto* lines = dynamic_cast<CUIControlListBox*>(GetControl(kLines)))
        for (int number = kFirstLine; number <= kLastLine; ++number) lines->AddString(honor::Text(number));
}

bool CUIHonorInfoDlg::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle) CUIControlBase::CursorPos(m_anchorX, m_anchorY);
        return true;
    }
    return false;
}

bool CUIHonorInfoDlg::OnMouseMove() {
    int x = 0, y = 0;
    bool moved = false;
    // The controls see a mouse move only while DragStep reports no drag.
    if (honor::DragStep(*this, m_anchorX, m_anchorY, x, y, moved)) {
        if (moved) SetRect(x, y, m_width, m_height);
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return HitTest();
}

bool CUIHonorInfoDlg::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kCloseFirst || i == kCloseSecond) {
            honor::PlaySound("click.wav");
            if (m_manager) m_manager->ToggleWindow(kWindowId);
        }
        return true;
    }
    return false;
}
