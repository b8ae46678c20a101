/*
 * Joins a face, a drop button and a list box into a drop-down choice. m_open decides who gets the
 * mouse: while closed, the face and button do; while open, presses, releases and moves over the
 * list go to the list first. The chosen index is held both in m_selected and in the list, and a
 * difference between them after a release is what marks a new choice. Drawing puts the open list
 * last, over its own ground.
 */
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <array>
#include <memory>

// Children: 0 the face, 1 the drop button, 2 the list box.

namespace {
// The dropped list's ground: the skin's small nine-part frame (8 x 8 pieces, row by row), the frame
// of the boxes and explanations. Without one the rows were drawn straight over the window below,
// its captions and pictures showing through the row's letters.
constexpr std::array<int, CUIFlexibleSizeWindow::kPieceCount> kDropGroundPieces = {
    0x809d, 0x8110, 0x809f, 0x8111, 0x8112, 0x8113, 0x80a3, 0x8114, 0x80a5};
constexpr int kDropGroundPiece = 8;
// The frame's edge lies outside the rows' text, which starts at the list's own left margin.
constexpr int kDropGroundMargin = 2;
}  // namespace

CUIControlComboBox::CUIControlComboBox() : CUIControlBase(kComboBox) {}
// Defined here, where CUIFlexibleSizeWindow is a complete type, as the unique_ptr in m_ground
// needs to delete it.
CUIControlComboBox::~CUIControlComboBox() = default;

CUIControlListBox* CUIControlComboBox::GetListBox() const {
    CUIControlBase* child = GetChild(2);
    // Null when there are fewer than three children or the third is no list box; callers test for
    // this and then do nothing or return 0.
    return child && child->GetType() == kListBox ? dynamic_cast<CUIControlListBox*>(child) : nullptr;
}

int CUIControlComboBox::AddString(const char* text, int colour) {
    CUIControlListBox* list = GetListBox();
    if (!list) return 0;
    // Every row of a drop list is a choice. A window that filled one without making its rows
    // selectable left a list that took no click: it stayed dropped, its rows drawn under the face,
    // and the face never showed a choice.
    list->SetAllSelectable(true);
    return list->AddString(text, colour, false, 15, 0, 0, 2);
}

void CUIControlComboBox::SetItemData(int index, intptr_t value) {
    if (CUIControlListBox* list = GetListBox()) list->SetItemData(index, value);
}

intptr_t CUIControlComboBox::GetItemData(int index) const {
    const CUIControlListBox* list = GetListBox();
    return list ? list->GetItemData(index) : 0;
}

void CUIControlComboBox::SetCurSel(int index) {
    // Both copies are set together, so a later release on the same row is not mistaken for a new
    // choice.
    m_selected = index;
    if (CUIControlListBox* list = GetListBox()) list->SetCurSel(index);
}

int CUIControlComboBox::GetCount() const {
    const CUIControlListBox* list = GetListBox();
    return list ? list->GetCount() : 0;
}

void CUIControlComboBox::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (CUIControlBase* button = GetChild(1)) {
        button->SetPosition(x + button->GetOffsetX(), y + button->GetOffsetY());
        // Called explicitly because the base SetPosition stores the point without moving the
        // part's own children.
        button->PlaceChildren();
    }
    if (CUIControlBase* face = GetChild(0)) face->SetPosition(x + face->GetOffsetX(), y + face->GetOffsetY());
    // The list follows the position but keeps its own size, whatever width and height the combo
    // box gets. With x = 200 and a list offset of 5 it starts at 205.
    if (CUIControlListBox* list = GetListBox())
        list->SetListRect(x + list->GetOffsetX(), y + list->GetOffsetY(), list->GetWidth(), list->GetHeight());
}

bool CUIControlComboBox::HitTest(int x, int y) const {
    // The combo box's own rectangle is not used; its area is the two parts, plus the list while
    // dropped. A closed list therefore claims no points.
    for (size_t i = 0; i < 2; ++i)
        if (const CUIControlBase* part = GetChild(i); part && part->HitTest(x, y)) return true;
    const CUIControlListBox* list = GetListBox();
    return m_open && list && list->HitTest(x, y);
}

bool CUIControlComboBox::CheckIntegrity() {
    for (CUIControlBase* child : m_children)
        if (!child->CheckIntegrity()) return false;
    return true;
}

void CUIControlComboBox::Relayout() {
    // A failed check stops here, before any child is laid out.
    if (!CheckIntegrity()) {
        NuvorException(10, "list box control isn't integrity", "no function info", "Interface/UIControlComboBox", 330);
        return;
    }
    for (CUIControlBase* child : m_children) child->Relayout();
}

namespace {
bool OverList(const CUIControlListBox* list) {
    if (!list) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return list->HitTest(x, y);
}
}  // namespace

bool CUIControlComboBox::OnLButtonDown() {
    if (!m_enabled) return false;
    CUIControlListBox* list = GetListBox();
    if (m_open) {
        if (OverList(list)) {
            list->OnLButtonDown();
            // Taken whatever the list answers, so a press over the dropped rows does not reach
            // controls below.
            return true;
        }
        // A press outside leaves a visible list open; the release closes it. That is also how a
        // second click on the drop button works: its press is not taken here, and its release is
        // not over the list.
        if (!list || !list->IsVisible()) m_open = false;
        return false;
    }
    for (size_t i = 0; i < 2; ++i)
        if (CUIControlBase* part = GetChild(i); part && part->OnLButtonDown()) return true;
    return false;
}

bool CUIControlComboBox::OnLButtonUp() {
    if (!m_enabled) return false;
    CUIControlListBox* list = GetListBox();
    if (!m_open) {
        for (size_t i = 0; i < 2; ++i) {
            CUIControlBase* part = GetChild(i);
            if (!part || !part->OnLButtonUp()) continue;
            // Only the drop button opens the list. A click on the face is taken but changes
            // nothing.
            if (i == 1) m_open = !m_open;
            return true;
        }
        return false;
    }
    if (!OverList(list)) {
        // Closing by a release elsewhere is reported as not taken, so the event stays available to
        // other controls.
        m_open = false;
        return false;
    }
    // InterfaceTookClick reads this mark; a button under the list then shows no hover on a move.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    // The list closes only when a row other than the present one is chosen. A release on row 3
    // while m_selected is 3, or one that selects no row, is still taken but leaves the list
    // dropped.
    if (list->OnLButtonUp() && list->GetCurSel() >= 0 && list->GetCurSel() != m_selected) {
        m_selected = list->GetCurSel();
        m_open = false;
    }
    return true;
}

bool CUIControlComboBox::OnMouseMove() {
    if (!m_enabled) return false;
    // Cleared on every move, so no row stays marked after the cursor leaves the list.
    m_hovered = -1;
    CUIControlListBox* list = GetListBox();
    if (m_open && OverList(list)) {
        if (list->OnMouseMove()) m_hovered = list->GetHoverIndex();
        return true;
    }
    for (size_t i = 0; i < 2; ++i)
        if (CUIControlBase* part = GetChild(i); part && part->OnMouseMove()) return true;
    return false;
}

bool CUIControlComboBox::OnMouseWheel(int steps) {
    if (!m_enabled) return false;
    for (size_t i = 0; i < 3; ++i)
        if (CUIControlBase* part = GetChild(i); part && part->OnMouseWheel(steps)) return true;
    return false;
}

void CUIControlComboBox::DrawDropGround(const CUIControlListBox& list) {
    const int height = list.ShownRowsHeight();
    if (height <= 0) return;
    // Built at the first drop and kept, so a combo box that is never opened makes no frame.
    if (!m_ground) {
        m_ground = std::make_unique<CUIFlexibleSizeWindow>();
        m_ground->SetPieceImageIds(kDropGroundPieces);
    }
    const int p = kDropGroundPiece;
    // A list at x = 100, 120 wide, gets a frame at 98, 124 wide. Rows 60 high give a height of 62;
    // rows 10 high would give 12, which is raised to 16 so that the top and bottom pieces fit
    // without overlapping.
    m_ground->SetFrame(list.GetX() - kDropGroundMargin, list.GetY(), list.GetWidth() + 2 * kDropGroundMargin,
                       std::max(height + kDropGroundMargin, 2 * p), p, p, p, p, p, p);
    m_ground->Draw();
}

void CUIControlComboBox::Show() {
    if (!m_visible) return;
    CUIControlBase* face = GetChild(0);
    if (face) face->Show();
    if (CUIControlBase* button = GetChild(1)) button->Show();
    CUIControlListBox* list = GetListBox();
    // The text comes from the list's selection, not from m_selected, and is fitted to the face's
    // piece size rather than its full width.
    if (list && face && list->GetCurSel() >= 0)
        if (const char* text = list->GetCurSelText())
            if (FontClass* fonts = FontClass::GetInstance())
                fonts->DrawShadowedText(2,
                                        {face->GetX(), face->GetY(), face->GetX() + face->GetPieceWidth(),
                                         face->GetY() + face->GetPieceHeight()},
                                        3, 0xFFFFFFFFu, 2, text);
    if (m_open && list) {
        // The ground goes first, since the rows are drawn over it.
        DrawDropGround(*list);
        list->Show();
    }
}
