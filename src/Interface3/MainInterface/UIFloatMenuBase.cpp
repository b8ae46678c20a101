/*
 * Keeps a menu as two parallel lists, buttons with their ids and label texts, and derives the
 * window and frame rectangle from the number of entries. Adding an entry, changing the item size
 * or moving the menu all end in Layout, which places everything anew. A press is remembered as an
 * index into the entries, while the release handler reports nothing, so the chosen id has to be
 * fetched through TakeClickedId.
 */
#include "Interface3/MainInterface/UIFloatMenuBase.h"

#include "Interface/UIButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Text/FontClass.h"

CUIFloatMenuBase::CUIFloatMenuBase(CUIMgr* manager, int windowId, int x, int y, int width, int height)
    : CUIBase(windowId, x, y, width, height), m_frame(std::make_unique<CUIFlexibleSizeWindow>()), m_manager(manager) {
    LoadLayoutKeepingRect("ChildDlg.ui");
    SetFramePieces();
    Layout();
}

CUIFloatMenuBase::~CUIFloatMenuBase() = default;

void CUIFloatMenuBase::SetFramePieces() {
    m_frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height);
}

// The position is asked for before the entry is stored, while the count still equals the new
// entry's index: with the menu at y 100, items 32 high and two entries present, the third goes to
// 164.
void CUIFloatMenuBase::AddItem(int id, const std::string& text) {
    int x = 0, y = 0;
    GetNextItemPos(x, y);
    m_entries.push_back(Entry{id, std::make_unique<CUIButton>(x, y, m_itemWidth, m_itemHeight)});
    m_labels.push_back(text);
    Layout();
}

void CUIFloatMenuBase::SetItemSize(int width, int height) {
    m_itemWidth = width;
    m_itemHeight = height;
    Layout();
}

// Replaces whatever size the constructor was given: three entries of 64 by 32 make a window of 64
// by 96, and an empty menu has height 0.
void CUIFloatMenuBase::Layout() {
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].button->SetRect(m_x, m_y + int(i) * m_itemHeight, m_itemWidth, m_itemHeight);
    m_width = m_itemWidth;
    m_height = int(m_entries.size()) * m_itemHeight;
    m_frame->SetRect(m_x, m_y, m_width, m_height);
}

void CUIFloatMenuBase::GetNextItemPos(int& x, int& y) const {
    x = m_x;
    y = m_y + int(m_entries.size()) * m_itemHeight;
}

// Since -1 means no click, an entry with id -1 could not be told from none.
int CUIFloatMenuBase::TakeClickedId() {
    m_pressed = -1;
    int clicked = -1;
    // Every button is asked, so no press outlives the release.
    for (Entry& entry : m_entries)
        if (entry.button->OnLButtonUp() && clicked == -1) clicked = entry.id;
    return clicked;
}

void CUIFloatMenuBase::Clear() {
    m_pressed = -1;
    m_labels.clear();
    m_entries.clear();
    if (m_manager) m_manager->CloseWindow(GetId());
}

// While the menu is shown it takes every press, even one that hits no button.
bool CUIFloatMenuBase::OnLButtonDown() {
    if (!m_shown) return false;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].button->OnLButtonDown()) {
            m_pressed = int(i);
            break;
        }
    }
    return true;
}

bool CUIFloatMenuBase::OnMouseMove() {
    if (m_shown && m_pressed >= 0 && size_t(m_pressed) < m_entries.size()) m_entries[size_t(m_pressed)].button->OnMouseMove();
    return false;
}

void CUIFloatMenuBase::Show() {
    m_frame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    for (size_t i = 0; i < m_entries.size() && i < m_labels.size(); ++i) {
        const CUIButton& b = *m_entries[i].button;
        // The label goes in as an argument of "%s", so a percent sign in it is drawn as text.
        fonts->PutStringToRect(2, gfx::Rect{b.GetX(), b.GetY(), b.GetX() + b.GetWidth(), b.GetY() + b.GetHeight()}, 3,
                               0xFFFFFFFFu, 2, "%s", m_labels[i].c_str());
    }
}

void CUIFloatMenuBase::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    Layout();
}

// Closes the window but keeps entries and labels, unlike Clear.
void CUIFloatMenuBase::OnKillFocus() {
    if (m_manager) m_manager->CloseWindow(GetId());
}
