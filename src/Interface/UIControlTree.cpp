/*
 * Shows a tree of nodes as a scrolled list of rows. The tree owns its top nodes in m_top, while
 * m_shown merely points at the nodes now in view and is rebuilt by Refresh. Anything that adds or
 * removes nodes, moves the scroll bar or changes the rectangle therefore ends in Refresh. Input
 * goes to the scroll bar first and then to the visible rows, and the selected and clicked nodes
 * are plain pointers that have to be cleared before their node is deleted.
 */
#include "Interface/UIControlTree.h"

#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"

#include <algorithm>

CUIControlTree::~CUIControlTree() {
    for (CUITreeItem* node : m_top) delete node;
}

CUITreeItem* CUIControlTree::Insert(int parentId, const std::string& text, intptr_t value, int flag) {
    CUITreeItem* parent = parentId != 0 ? FindItem(parentId) : nullptr;
    // An unknown parent fails before an id is used up; parent 0 means a top node.
    if (parentId != 0 && !parent) return nullptr;
    auto* node = new CUITreeItem(this, m_nextId++, parentId, text, parent ? parent->GetDepth() + 1 : 0);
    node->SetValue(value, flag);
    if (parent) {
        parent->AddChild(node);
    } else {
        node->SetToggleButtons(dynamic_cast<const CUIControlButton*>(GetChild(2)),
                               dynamic_cast<const CUIControlButton*>(GetChild(1)));
        m_top.push_back(node);
    }
    return node;
}

CUITreeItem* CUIControlTree::InsertItem(int parentId, const std::string& text, intptr_t value, int flag) {
    CUITreeItem* node = Insert(parentId, text, value, flag);
    // Insert doesn't lay out the tree, so each public caller refreshes once the node is complete.
    if (node) Refresh();
    return node;
}

CUITreeItem* CUIControlTree::InsertItemWithCheck(int parentId, const std::string& text, intptr_t value, int flag,
                                                 bool withCheck, bool checked) {
    CUITreeItem* node = Insert(parentId, text, value, flag);
    if (!node) return nullptr;
    // Only nested nodes get a check box, built from the fifth child as template. If that child
    // isn't a check box, the node is still inserted, just without one.
    if (parentId != 0 && withCheck && m_children.size() == 5 && m_children[4]->GetType() == kCheckBox)
        node->CreateCheckBox(dynamic_cast<const CUIControlCheckBox*>(m_children[4]), checked);
    Refresh();
    return node;
}

CUITreeItem* CUIControlTree::FindItem(int id) const {
    for (CUITreeItem* node : m_top)
        if (CUITreeItem* found = node->FindById(id)) return found;
    return nullptr;
}

void CUIControlTree::Forget(const CUITreeItem* node) {
    // Must run while the node still exists, as Holds is asked on it. The clicked check box is
    // dropped together with its node.
    if (node->Holds(m_selected)) m_selected = nullptr;
    if (node->Holds(m_clicked)) {
        m_clicked = nullptr;
        m_clickedCheck = nullptr;
    }
}

void CUIControlTree::DeleteItem(int id) {
    for (size_t i = 0; i < m_top.size(); ++i) {
        if (m_top[i]->GetItemId() != id) continue;
        Forget(m_top[i]);
        delete m_top[i];
        m_top.erase(m_top.begin() + std::ptrdiff_t(i));
        // m_shown may still hold the deleted node; Refresh clears the list before using anything
        // in it.
        Refresh();
        return;
    }
    CUITreeItem* node = FindItem(id);
    if (!node) return;
    // A nested node is removed through its parent, whose list contains it.
    CUITreeItem* parent = FindItem(node->GetParentId());
    if (!parent) return;
    Forget(node);
    parent->RemoveById(id);
    Refresh();
}

void CUIControlTree::DeleteAllItems() {
    m_selected = nullptr;
    m_clicked = nullptr;
    m_clickedCheck = nullptr;
    // Ids start again at 1, which keeps 0 free for "no parent". An id kept from before may now
    // name a new node.
    m_nextId = 1;
    for (CUITreeItem* node : m_top) delete node;
    m_top.clear();
    Refresh();
}

int CUIControlTree::GetItemWidth() const {
    const CUIControlBase* box = GetChild(0);
    return box ? box->GetWidth() : 0;
}

void CUIControlTree::Refresh() {
    m_shown.clear();
    m_layoutX = m_x;
    m_layoutY = m_y;
    // Layout fills the emptied m_shown; the code below then cuts it down to the rows in view.
    for (CUITreeItem* node : m_top) node->Layout();
    const int rows = m_height / CUITreeItem::kRowHeight;
    int first = 0;
    if (m_scrollBar) {
        // Keeps the last page full: 30 nodes, 10 rows and position 25 give 20. With 4 nodes the
        // inner result is -6, which becomes 0.
        first = std::max(0, std::min(m_scrollBar->GetPos(), int(m_shown.size()) - rows));
        // Hands the corrected position back, so bar and list agree after nodes were removed.
        m_scrollBar->SetRange(0, int(m_shown.size()), rows, first);
    }
    // The bound matters when a negative height makes rows negative: 3 nodes and -1 rows would
    // allow a first of 4, past the end.
    m_shown.erase(m_shown.begin(), m_shown.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(m_shown.size())));
    if (rows <= 0) m_shown.clear();
    else if (m_shown.size() > size_t(rows)) m_shown.resize(size_t(rows));
    // The nodes were laid out from the top of the whole tree, so their y is set again by visible
    // row; x keeps the value from the layout.
    for (size_t k = 0; k < m_shown.size(); ++k)
        m_shown[k]->SetPosition(m_shown[k]->GetX(), m_y + CUITreeItem::kRowHeight * int(k));
}

void CUIControlTree::SetTreeRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_scrollBar)
        m_scrollBar->SetBarRect(x + m_scrollBar->GetOffsetX(), y + m_scrollBar->GetOffsetY(), m_scrollBar->GetWidth(),
                                m_scrollBar->GetHeight());
    Refresh();
}

void CUIControlTree::Relayout() {
    CUIControlBase* bar = GetChild(3);
    // Without a scroll bar of the right type the pointer is null, and Refresh then shows the first
    // rows only.
    m_scrollBar = bar && bar->GetType() == kScrollBar ? dynamic_cast<CUIControlScrollBar*>(bar) : nullptr;
}

bool CUIControlTree::CheckIntegrity() {
    if (m_children.size() != 5) return false;
    const int16_t first = m_children[0]->GetType();
    // The fifth child only has to exist here; its type is checked when a check box is wanted.
    return (first == kImage || first == kBox) && m_children[1]->GetType() == kButton &&
           m_children[2]->GetType() == kButton && m_children[3]->GetType() == kScrollBar;
}

bool CUIControlTree::OnLButtonDown() {
    if (!m_enabled) return false;
    if (m_scrollBar && m_scrollBar->OnLButtonDown()) {
        // An arrow or track press has already moved the bar, so the rows must follow at once.
        Refresh();
        return true;
    }
    for (CUITreeItem* node : m_shown) {
        if (node->OnLButtonDown()) return true;
        if (CUIControlCheckBox* check = node->GetCheckBox(); check && check->OnLButtonDown()) return true;
    }
    return false;
}

bool CUIControlTree::OnLButtonUp() {
    if (!m_enabled) return false;
    if (m_scrollBar && m_scrollBar->OnLButtonUp()) {
        Refresh();
        return true;
    }
    // These describe the latest release only, so an earlier check box click isn't reported twice.
    m_clicked = nullptr;
    m_clickedCheck = nullptr;
    // A node's toggle lays the tree out again, which rebuilds the visible list: walk a copy.
    const std::vector<CUITreeItem*> visible = m_shown;
    for (CUITreeItem* node : visible) {
        if (node->OnLButtonUp()) {
            // Clicking the selected node again clears the selection.
            m_selected = m_selected == node ? nullptr : node;
            return true;
        }
        if (CUIControlCheckBox* check = node->GetCheckBox(); check && check->OnLButtonUp()) {
            m_clicked = node;
            m_clickedCheck = check;
            return true;
        }
    }
    return false;
}

bool CUIControlTree::OnMouseMove() {
    if (!m_enabled) return false;
    // True only during a thumb drag, so plain mouse movement doesn't lay the tree out again.
    if (m_scrollBar && m_scrollBar->OnMouseMove()) {
        Refresh();
        return true;
    }
    for (CUITreeItem* node : m_shown) {
        node->OnMouseMove();
        if (CUIControlCheckBox* check = node->GetCheckBox(); check && check->OnMouseMove()) return true;
    }
    return false;
}

bool CUIControlTree::OnMouseWheel(int steps) {
    if (!m_enabled) return false;
    if (m_scrollBar && m_scrollBar->OnMouseWheel(steps)) {
        Refresh();
        return true;
    }
    return false;
}

void CUIControlTree::Show() {
    if (!m_visible) return;
    if (m_scrollBar) m_scrollBar->Show();
    for (CUITreeItem* node : m_shown) node->Show();
    // The selection outlives scrolling out of view or folding away; it just isn't drawn until its
    // node is back in m_shown.
    if (!m_selected || std::find(m_shown.begin(), m_shown.end(), m_selected) == m_shown.end()) return;
    const CUIControlBase* box = GetChild(0);
    ThreePieceBar bar;
    if (!BarOfBox(box, bar)) return;
    const int x = m_selected->GetX(), w = m_selected->GetWidth();
    // With a row 100 wide and end pieces of 8, the right piece starts at x + 92 and the middle is
    // 84 wide.
    DrawThreePieceBar(bar, x, m_selected->GetY(), x + w - bar.rightW, w - bar.rightW - bar.leftW);
}
