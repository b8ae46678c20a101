// Window behaviours that many window classes share, written once.
#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface3/MainInterface/InterfaceServices.h"

void CUIBase::MoveAndPlace(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIBase::SnapMoveAndPlace(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIBase::SnapRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    SnapToScreenEdges(x, y, width, height);
    SetPosition(x, y);
}

void CUIBase::MoveIgnoringSize(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIBase::ResetToLayout() {
    m_x = m_layoutX;
    m_y = m_layoutY;
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
}

void CUIBase::RescaleAndMove() {
    RescaleToScreen();
    SetPosition(m_x, m_y);
}

namespace {

bool FirstControlHeld(const std::vector<CUIControlBase*>& controls, bool mustBeButton) {
    if (controls.empty()) return false;
    auto* button = dynamic_cast<CUIControlButton*>(controls.front());
    if (button) return button->IsPressed();
    if (mustBeButton) return false;
    auto* check = dynamic_cast<CUIControlCheckBox*>(controls.front());
    return check && check->IsPressed();
}

}  // namespace

bool CUIBase::DragByTitleButton(int dragX, int dragY) {
    if (FirstControlHeld(m_controls, true)) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        x -= dragX;
        y -= dragY;
        SnapToScreenEdges(x, y, m_width, m_height);
        SetPosition(x, y);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIBase::DragGroupByTitle(int dragX, int dragY, UIWindowGroup* group) {
    if (FirstControlHeld(m_controls, false)) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        x -= dragX;
        y -= dragY;
        SnapToScreenEdges(x, y, m_width, m_height);
        m_x = x;
        m_y = y;
        if (group) group->SetPosition(x, y);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIBase::PressAndStartDrag(int& dragX, int& dragY) {
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonDown()) {
            if (i == 0) {
                int x = 0, y = 0;
                CUIControlBase::CursorPos(x, y);
                dragX = x - m_x;
                dragY = y - m_y;
            }
            return true;
        }
    return false;
}

bool CUIBase::AnyControlRButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnRButtonDown()) return true;
    return false;
}

bool CUIBase::AnyControlLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

int CUIBase::ReleasedControlIndex() {
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonUp()) return int(i);
    return -1;
}

void CUIBase::ShowImagesAndControls() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
