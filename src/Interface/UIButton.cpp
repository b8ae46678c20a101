/*
 * Tracks presses on a rectangle: a left release is a click only if the cursor is inside and the
 * press is still held, so moving out cancels it.
 */
#include "Interface/UIButton.h"

#include "Interface/UIControlBase.h"

bool CUIButton::HitTest(int x, int y) const {
    // The far edges are summed in 64 bits, so large positions cannot overflow.
    return x >= m_x && x < int64_t(m_x) + m_width && y >= m_y && y < int64_t(m_y) + m_height;
}

bool CUIButton::CursorInside() const {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return HitTest(x, y);
}

bool CUIButton::OnLButtonDown() {
    if (!CursorInside()) return false;
    m_pressed = 1;
    return true;
}

bool CUIButton::OnLButtonUp() {
    const bool click = CursorInside() && m_pressed;
    m_pressed = 0;
    return click;
}

bool CUIButton::OnLButtonDblClk() {
    if (!CursorInside()) return false;
    // Clears the press so that the release ending a double click is not another click.
    m_pressed = 0;
    return true;
}

bool CUIButton::OnRButtonDown() {
    if (!CursorInside()) return false;
    m_rightPressed = 1;
    return true;
}

bool CUIButton::OnRButtonUp() {
    if (!CursorInside() || !m_rightPressed) return false;
    m_rightPressed = 0;
    return true;
}

bool CUIButton::OnMouseMove() {
    if (CursorInside()) return true;
    m_pressed = 0;
    return false;
}
