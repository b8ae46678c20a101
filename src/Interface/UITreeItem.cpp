#include "Interface/UIControlTree.h"
#include "Text/FontClass.h"
#include "platform/Clock.h"

CUITreeItem::CUITreeItem(CUIControlTree* tree, int id, int parentId, const std::string& text, int depth)
    : m_itemId(id), m_parentId(parentId), m_text(text), m_depth(depth), m_tree(tree) {}

CUITreeItem::~CUITreeItem() {
    for (CUIControlButton*& toggle : m_toggles) {
        delete toggle;
        toggle = nullptr;
    }
    for (CUITreeItem* item : m_items) delete item;
    m_items.clear();
    delete m_checkBox;
}

CUITreeItem* CUITreeItem::FindById(int id) {
    if (m_itemId == id) return this;
    for (CUITreeItem* item : m_items)
        if (CUITreeItem* found = item->FindById(id)) return found;
    return nullptr;
}

int CUITreeItem::RemoveById(int id) {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_itemId == id) {
            delete m_items[i];
            m_items.erase(m_items.begin() + std::ptrdiff_t(i));
            return id;
        }
        if (const int removed = m_items[i]->RemoveById(id)) return removed;
    }
    return 0;
}

bool CUITreeItem::Holds(const CUITreeItem* node) const {
    if (!node) return false;
    if (node == this) return true;
    for (const CUITreeItem* item : m_items)
        if (item->Holds(node)) return true;
    return false;
}

void CUITreeItem::SetToggleButtons(const CUIControlButton* first, const CUIControlButton* second) {
    const CUIControlButton* templates[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        delete m_toggles[i];
        m_toggles[i] = templates[i] ? CUIControlButton::Clone(*templates[i]) : nullptr;
        // Right edge at the item's left.
        if (m_toggles[i]) m_toggles[i]->SetPosition(m_x - m_toggles[i]->GetWidth(), m_y);
    }
}

void CUITreeItem::CreateCheckBox(const CUIControlCheckBox* templ, bool checked) {
    if (m_checkBox || !templ) return;
    m_checkBox = new CUIControlCheckBox(*templ);
    m_checkBox->SetCheck(checked);
}

int CUITreeItem::TextWidth() const {
    if (m_tree && m_tree->IsFixedItemWidth()) return m_tree->GetItemWidth();
    const FontClass* fonts = FontClass::GetInstance();
    return fonts ? fonts->GetTextWidth(m_text.c_str(), 2) : 0;
}

void CUITreeItem::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    PlaceChildren();
    for (CUIControlButton* toggle : m_toggles)
        if (toggle) toggle->SetPosition(x - toggle->GetWidth(), y);
    if (m_checkBox) m_checkBox->SetPosition(x + TextWidth() + 6, y + 3);
}

void CUITreeItem::Layout() {
    if (!m_tree) return;
    if (m_alwaysLaidOut || !m_items.empty()) {
        SetVisible(true);
        for (CUIControlButton* toggle : m_toggles)
            if (toggle) toggle->SetVisible(true);
        if (m_checkBox) m_checkBox->SetVisible(true);
        SetSize(TextWidth(), kRowHeight);
        SetPosition(m_tree->GetLayoutX() + m_depth * 12 + 12, m_tree->GetLayoutY());
        m_tree->AdvanceLayoutY(kRowHeight);
        m_tree->AddVisibleItem(this);
    } else {
        SetVisible(false);
    }
    if (m_expanded)
        for (CUITreeItem* item : m_items) item->Layout();
}

bool CUITreeItem::OnLButtonDown() {
    if (CUIControlButton::OnLButtonDown()) return true;
    if (CUIControlButton* toggle = m_toggles[m_expanded ? 0 : 1]) toggle->OnLButtonDown();
    return false;
}

bool CUITreeItem::OnLButtonUp() {
    if (CUIControlButton::OnLButtonUp()) return true;
    CUIControlButton* toggle = m_toggles[m_expanded ? 0 : 1];
    if (!toggle || !toggle->OnLButtonUp()) return false;
    m_expanded = !m_expanded;
    if (m_tree) m_tree->Refresh();
    return true;
}

bool CUITreeItem::OnMouseMove() {
    CUIControlButton::OnMouseMove();
    if (CUIControlButton* toggle = m_toggles[m_expanded ? 0 : 1]) toggle->OnMouseMove();
    return false;
}

void CUITreeItem::Show() {
    FontClass* fonts = FontClass::GetInstance();
    if (fonts && (!m_blink || BlinkShows(plat::TickCount()))) {
        const int width = m_tree ? m_tree->GetWidth() : m_width;
        fonts->DrawText(8, {m_x, m_y, m_x + width, m_y + kRowHeight}, 1, m_colour, 2, 1, m_text.c_str());
    }
    if (!m_items.empty())
        if (CUIControlButton* toggle = m_toggles[m_expanded ? 1 : 0]) toggle->Show();
    if (m_checkBox) m_checkBox->Show();
}
