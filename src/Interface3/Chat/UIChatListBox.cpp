/*
 * Draws the rows of a list box as outlined or plain text and works out the screen origins that the
 * text and the link records are measured from. Draw takes the first row from the scroll bar and
 * stores it in the list; HoverLinks and DrawLinks read that stored position, so links line up with
 * the rows last drawn. Mouse events are handed to the list, and without a list the mouse and
 * drawing calls return at once.
 */
#include "Interface3/Chat/UIChatListBox.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Text/FontClass.h"

CUIChatListBox::CUIChatListBox(CUIControlListBox* listBox) : m_listBox(listBox) {
    if (!m_listBox) return;
    // The scroll position is set here when drawing, from the bar; the list keeps its own rectangle.
    m_listBox->SetListRect(m_listBox->GetX(), m_listBox->GetY(), m_listBox->GetWidth(), m_listBox->GetHeight());
    m_listBox->SetLineSpacing(kLineSpacing);
    m_listBox->SetFont(kFont);
}

bool CUIChatListBox::OnLButtonDown() { return m_listBox && m_visible && m_listBox->OnLButtonDown(); }

bool CUIChatListBox::OnLButtonUp() { return m_listBox && m_visible && m_listBox->OnLButtonUp(); }

bool CUIChatListBox::OnMouseMove() { return m_listBox && m_listBox->OnMouseMove(); }

bool CUIChatListBox::OnMouseWheel(int delta) { return m_listBox && m_listBox->OnMouseWheel(delta); }

void CUIChatListBox::Draw() {
    if (!m_listBox || m_listBox->GetCount() == 0) return;
    CUIControlScrollBar* bar = m_listBox->GetScrollBar();
    int x = 0, y = 0;
    TextOrigin(x, y);
    int first = m_listBox->GetScrollPos();
    if (m_visible && bar) {
        bar->Show();
        // The bar decides the first row while the box is visible; when it is hidden or has no bar,
        // the position already stored in the list stands.
        first = bar->GetPos();
        m_listBox->SetScrollPos(first);
    }
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    const int rowHeight = m_listBox->GetFontHeight();
    // Rows lie one fixed step apart: with a font height of 12 and a spacing of 5, the row at index
    // 2 starts 34 pixels below the first.
    const int step = rowHeight + m_listBox->GetLineSpacing();
    const int right = m_listBox->GetX() + m_listBox->GetWidth();
    const int rows = m_listBox->GetVisibleRowCount();
    int top = y;
    for (int i = 0; i < rows; ++i, top += step) {
        const CUIListBoxItem* row = m_listBox->GetItem(first + i);
        if (!row) break;
        const uint32_t colour = ListRowColour(row->colour);
        const gfx::Rect rect{x, top, right, top + rowHeight};
        if (row->outline)
            fonts->DrawOutlinedText(m_fontIndex, rect, 1, colour, row->outlineColours[0], row->outlineColours[1], 2,
                                    row->text.c_str());
        else
            fonts->DrawText(m_fontIndex, rect, 1, colour, 2, 2, row->text.c_str());
    }
}

void CUIChatListBox::TextOrigin(int& x, int& y) const {
    x = m_listBox->GetX() + 2;
    y = m_listBox->GetY() + 2;
    // An unmoved bar takes up room on the left, so the text starts past it; once the owner has
    // moved the bar, the text starts two pixels inside the list.
    if (const CUIControlScrollBar* bar = m_listBox->GetScrollBar(); bar && !m_scrollBarMoved)
        x += bar->GetOffsetX() + bar->GetWidth();
}

void CUIChatListBox::LinkOrigin(int& x, int& y) const {
    TextOrigin(x, y);
    const CUIControlScrollBar* bar = m_listBox->GetScrollBar();
    // With a track width of 12 the link origin lies 14 pixels left of the text origin, and a top
    // margin of 4 puts it 3 pixels higher.
    x -= 2 + (bar ? bar->GetTrackWidth() : 0);
    y += 1 - m_listBox->GetTopMargin();
}

bool CUIChatListBox::HoverLinks(int ownerId) {
    if (!m_listBox || m_listBox->GetCount() == 0) return false;
    int x = 0, y = 0;
    LinkOrigin(x, y);
    return m_listBox->ClickLinks(m_listBox->GetScrollPos(), m_listBox->GetFontHeight() + m_listBox->GetLineSpacing(),
                                 ownerId, x, y);
}

void CUIChatListBox::DrawLinks(int ownerId) {
    if (!m_listBox || m_listBox->GetCount() == 0) return;
    int x = 0, y = 0;
    LinkOrigin(x, y);
    m_listBox->DrawLinks(m_listBox->GetScrollPos(), m_listBox->GetFontHeight() + m_listBox->GetLineSpacing(), ownerId,
                         x, y, m_fontIndex);
}
