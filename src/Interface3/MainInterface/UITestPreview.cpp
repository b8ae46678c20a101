/*
 * Loads a layout by its bare file name and lets the window be dragged from any spot no control
 * takes: the press stores the cursor's offset from the window's corner, moves place the window by
 * that offset, and the release ends the drag.
 */
#include "Interface3/MainInterface/UITestPreview.h"

#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/InterfaceServices.h"

CUITestPreview::CUITestPreview(const std::string& layoutFile) : CUIBase(kWindowId) {
    // Only files of the interface folder itself.
    if (layoutFile.empty() || layoutFile.find_first_of("\\/") != std::string::npos || layoutFile.find("..") != std::string::npos)
        return;
    LoadLayout(layoutFile.c_str());
    UpdateChildPositions();
}

void CUITestPreview::SetPosition(int x, int y) { MoveAndPlace(x, y); }

bool CUITestPreview::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_dragX = x - m_x;
    m_dragY = y - m_y;
    m_dragging = true;
    return false;
}

bool CUITestPreview::OnMouseMove() {
    if (m_dragging) {
        int x = 0, y = 0;
        DraggedWindowPosition(m_dragX, m_dragY, m_width, m_height, x, y);
        SetPosition(x, y);
    }
    return HitTest();
}

bool CUITestPreview::OnLButtonUp() {
    // Unlike the press, the release goes to each control, even after one has taken it.
    for (CUIControlBase* control : m_controls) control->OnLButtonUp();
    m_dragging = false;
    return false;
}
