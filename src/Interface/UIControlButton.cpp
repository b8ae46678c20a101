/*
 * Turns mouse events into clicks and picks the picture to draw for push buttons and check boxes. A
 * press inside sets a flag, a release inside with the flag set is the click, and moving the cursor
 * away drops the flag. Show reads those flags and draws one child image by its index, then the
 * caption or check mark over it. Copies clone their children, so a template and its copies share
 * no parts.
 */
#include "Interface/UIControlButton.h"

#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"

// ---- button ----

CUIControlButton::CUIControlButton(const CUIControlButton& t)
    : CUIControlBase(t), m_tooltipOn(t.m_tooltipOn), m_tooltipTextId(t.m_tooltipTextId) {
    // The base copy leaves the version at its default, so it is carried over here.
    m_version = t.m_version;
    // Order matters because Show and GetCaption find the parts by index. A child that is neither
    // image nor text box is skipped, which would move later ones down a place.
    for (size_t i = 0; i < t.GetChildCount(); ++i) {
        const CUIControlBase* child = t.GetChild(i);
        if (const auto* image = dynamic_cast<const CUIControlImage*>(child)) AddChild(new CUIControlImage(*image));
        else if (const auto* text = dynamic_cast<const CUIControlTextBox*>(child)) AddChild(new CUIControlTextBox(*text));
    }
}

CUIControlButton* CUIControlButton::Clone(const CUIControlButton& t) { return new CUIControlButton(t); }

CUIControlTextBox* CUIControlButton::GetCaption() const {
    CUIControlBase* child = GetChild(3);
    return child && child->GetType() == kTextBox ? dynamic_cast<CUIControlTextBox*>(child) : nullptr;
}

void CUIControlButton::ResetState() { m_pressed = m_rightPressed = m_hover = false; }

void CUIControlButton::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    PlaceChildren();
}

void CUIControlButton::Relayout() {
    PlaceChildren();
    if (CUIControlTextBox* caption = GetCaption()) caption->ResetState();
}

bool CUIControlButton::CheckIntegrity() {
    // A button without children is valid: it draws nothing but still takes clicks. Otherwise two
    // to four children pass, the first two being images and a fourth being the caption.
    if (m_children.empty()) return true;
    if (m_children.size() < 2 || m_children[0]->GetType() != kImage || m_children[1]->GetType() != kImage) return false;
    if (m_children.size() > 4) return false;
    if (m_children.size() == 4 && m_children[3]->GetType() != kTextBox) return false;
    return true;
}

bool CUIControlButton::OnLButtonDown() {
    if (!Usable() || !CursorInside()) return false;
    m_pressed = true;
    return true;
}

bool CUIControlButton::OnLButtonUp() {
    if (!Usable()) return false;
    // Both halves must happen on the button. A press dragged off and released outside is
    // cancelled, and a release that began elsewhere is no click.
    if (!CursorInside() || !m_pressed) {
        m_pressed = false;
        return false;
    }
    m_pressed = false;
    return true;  // a click
}

bool CUIControlButton::OnLButtonDblClk() {
    if (!Usable()) return false;
    // The press is dropped so that the button-up following a double click does not count as
    // another click.
    m_pressed = false;
    return CursorInside();
}

bool CUIControlButton::OnLButtonRelease() {
    if (!Usable() || !CursorInside()) return false;
    // Ends the press without making a click of it; the answer only says that the cursor was
    // inside.
    m_pressed = false;
    return true;
}

bool CUIControlButton::OnRButtonDown() {
    if (!Usable() || !CursorInside()) return false;
    m_rightPressed = true;
    return true;
}

bool CUIControlButton::OnRButtonUp() {
    if (!Usable() || !CursorInside() || !m_rightPressed) return false;
    m_rightPressed = false;
    return true;
}

bool CUIControlButton::OnMouseMove() {
    if (!Usable()) return false;
    if (CursorInside() && !InterfaceTookClick()) {
        m_hover = true;
        return true;
    }
    // Leaving cancels the press for good: press, drag out, drag back and release gives no click.
    // The same happens inside the button when the window layer has used the event.
    m_pressed = false;
    m_hover = false;
    return false;
}

void CUIControlButton::ShowTooltipAtCursor() const {
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    if (!tip) return;
    int cx = 0, cy = 0;
    CursorPos(cx, cy);
    tip->Deactivate();
    tip->Activate();
    tip->SetPosition(cx, cy);
    tip->AddText(m_tooltip, 13);
    // Recording the owner lets SetVisible and the base destructor take the tip down with this
    // button.
    SetToolTipOwner(this);
}

void CUIControlButton::Show() {
    if (!m_visible) return;
    enum { kNormal, kHover, kPressed } state = kNormal;
    int image = 0;
    // A highlighted button shows the hover image even while pressed, as long as the cursor is not
    // on it. Once hovered, the ordinary order applies: pressed gives image 2, otherwise image 1.
    if (m_highlight && !m_hover) image = 1, state = kHover;
    else if (m_pressed) image = 2, state = kPressed;
    else if (m_hover) image = 1, state = kHover;
    m_shownImage = image;
    // The hover state alone is not enough, since a highlight sets it too. m_hover changes only on
    // mouse events, so IsMouseOver checks the cursor again at drawing time.
    if (m_hover && state == kHover && m_tooltipOn && !m_tooltip.empty() && IsMouseOver() && ToolTipAllowed(*this))
        ShowTooltipAtCursor();
    if (CUIControlBase* picture = GetChild(size_t(image))) picture->Show();
    CUIControlTextBox* caption = GetCaption();
    if (!caption) return;
    // Worked out from the button's corner each time, so the pressed shift cannot add up over
    // frames. With m_x = 100 and offset 10 the text is at 110, at 111 while pressed, and the
    // caption is then put back at 110.
    int x = AddPosition(m_x, caption->GetOffsetX()), y = AddPosition(m_y, caption->GetOffsetY());
    uint32_t colour = caption->GetNormalColour();
    if (state == kHover) {
        colour = caption->GetHoverColour();
        caption->DrawBackground(x, y, caption->GetWidth());
    } else if (state == kPressed) {
        colour = caption->GetPressedColour();
        ++x;
        ++y;
        caption->SetPosition(x, y);
    }
    caption->UpdateFont();
    if (FontClass* fonts = FontClass::GetInstance())
        fonts->DrawShadowedText(caption->GetFontIndex(), {x, y, x + caption->GetWidth(), y + caption->GetHeight()},
                                caption->GetAlignment(), colour, 2, caption->GetText().c_str());
    DrawTextIdOverlay(caption->GetTextId(), x, y, caption->GetWidth(), 3, 1);
    // A caption moved for the pressed look goes back to its place.
    if (state == kPressed) caption->SetPosition(AddPosition(m_x, caption->GetOffsetX()), AddPosition(m_y, caption->GetOffsetY()));
}

// ---- check box ----

CUIControlCheckBox::CUIControlCheckBox(const CUIControlCheckBox& t) : CUIControlBase(t) {
    for (size_t i = 0; i < t.GetChildCount(); ++i)
        if (const auto* image = dynamic_cast<const CUIControlImage*>(t.GetChild(i))) AddChild(new CUIControlImage(*image));
}

void CUIControlCheckBox::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    PlaceChildren();
}

bool CUIControlCheckBox::CheckIntegrity() {
    // Stricter than the button: all four images must be there, the last being the mark.
    if (m_children.size() != 4) return false;
    for (CUIControlBase* child : m_children)
        if (child->GetType() != kImage) return false;
    return true;
}

bool CUIControlCheckBox::OnLButtonDown() {
    if (!m_enabled || !CursorInside()) return false;
    m_pressed = true;
    return true;
}

bool CUIControlCheckBox::OnLButtonUp() {
    if (!m_enabled) return false;
    if (!CursorInside() || !m_pressed) {
        m_pressed = false;
        return false;
    }
    m_pressed = false;
    // The check flips only on a completed click, before true is returned, so a caller that sees
    // true can read the new value from GetCheck.
    m_checked = !m_checked;
    return true;
}

bool CUIControlCheckBox::OnLButtonRelease() {
    if (!m_enabled || !CursorInside()) return false;
    // Ends the press and leaves the check as it was.
    m_pressed = false;
    return true;
}

bool CUIControlCheckBox::OnRButtonDown() {
    if (!m_enabled || !CursorInside()) return false;
    m_rightPressed = true;
    return true;
}

bool CUIControlCheckBox::OnRButtonUp() {
    if (!m_enabled || !CursorInside() || !m_rightPressed) return false;
    m_rightPressed = false;
    return true;
}

bool CUIControlCheckBox::OnMouseMove() {
    if (!m_enabled) return false;
    if (CursorInside()) return true;
    m_pressed = false;
    return false;
}

void CUIControlCheckBox::Show() {
    if (!m_visible) return;
    // Pressed wins over hover. Hover is not stored here but asked of the cursor at each drawing.
    const size_t image = m_pressed ? 2 : IsMouseOver() ? 1 : 0;
    if (CUIControlBase* picture = GetChild(image)) picture->Show();
    // Drawn after the picture so that the mark lies on top of it.
    if (m_checked)
        if (CUIControlBase* mark = GetChild(3)) mark->Show();
}
