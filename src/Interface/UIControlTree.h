#pragma once
// The tree control: a hierarchy of text nodes that open and close under their parents, with
// optional check boxes on child nodes, a scroll bar moving in rows of 18 pixels and a selection box.
// Children by position: 0 the selection box (a box of three images, or an image; its width is the
// fixed item width), 1 and 2 the expand/collapse button templates, 3 the scroll bar, 4 the check-box
// template.
#include "Interface/UIControlButton.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIControlScrollBar;
class CUIControlTree;

class CUITreeItem : public CUIControlButton {
public:
    static constexpr int kRowHeight = 18;

    CUITreeItem(CUIControlTree* tree, int id, int parentId, const std::string& text, int depth);
    ~CUITreeItem() override;

    using CUIControlBase::AddChild;
    void AddChild(CUITreeItem* item) { m_items.push_back(item); }
    CUITreeItem* FindById(int id);
    // Removes (and deletes) the first node below this one with the id; the id, or 0 when none.
    int RemoveById(int id);
    // Whether the node is this one or lies below it.
    bool Holds(const CUITreeItem* node) const;
    void SetToggleButtons(const CUIControlButton* first, const CUIControlButton* second);
    void CreateCheckBox(const CUIControlCheckBox* templ, bool checked);
    CUIControlCheckBox* GetCheckBox() const { return m_checkBox; }
    CUIControlButton* GetToggleButton(int i) const { return i == 0 || i == 1 ? m_toggles[i] : nullptr; }
    void Layout();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int) override { return false; }
    void Show() override;
    void SetPosition(int x, int y) override;

    int GetItemId() const { return m_itemId; }
    int GetParentId() const { return m_parentId; }
    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    int GetDepth() const { return m_depth; }
    void SetBlink(bool on) { m_blink = on; }
    bool IsBlink() const { return m_blink; }
    void SetTextColour(uint32_t colour) { m_colour = colour; }
    uint32_t GetTextColour() const { return m_colour; }
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool on) { m_expanded = on; }
    void SetAlwaysLaidOut(bool on) { m_alwaysLaidOut = on; }
    const std::vector<CUITreeItem*>& GetItems() const { return m_items; }
    intptr_t GetValue() const { return m_value; }
    int GetFlag() const { return m_flag; }
    void SetValue(intptr_t value, int flag) {
        m_value = value;
        m_flag = flag;
    }
    // Whether the text is drawn at this tick (a blinking node hides 11 ms of every 100).
    static bool BlinkShows(uint32_t tick) { return tick % 100 > 10; }

private:
    int TextWidth() const;

    int m_itemId;
    int m_parentId;
    std::string m_text;
    int m_depth;
    bool m_blink = false;
    uint32_t m_colour = 0xFFFFFFFFu;
    CUIControlTree* m_tree;
    bool m_expanded = true;
    CUIControlButton* m_toggles[2] = {};
    CUIControlCheckBox* m_checkBox = nullptr;
    bool m_alwaysLaidOut = true;
    std::vector<CUITreeItem*> m_items;
    intptr_t m_value = 0;
    int m_flag = 0;
};

class CUIControlTree : public CUIControlBase {
public:
    CUIControlTree() : CUIControlBase(kTree) {}
    ~CUIControlTree() override;

    CUITreeItem* InsertItem(int parentId, const std::string& text, intptr_t value, int flag);
    CUITreeItem* InsertItemWithCheck(int parentId, const std::string& text, intptr_t value, int flag, bool withCheck,
                                     bool checked);
    CUITreeItem* FindItem(int id) const;
    void DeleteItem(int id);
    void DeleteAllItems();
    void Refresh();
    void SetTreeRect(int x, int y, int width, int height);
    void SetFixedItemWidth(bool on) { m_fixedWidth = on; }
    bool IsFixedItemWidth() const { return m_fixedWidth; }
    int GetItemWidth() const;
    void AddVisibleItem(CUITreeItem* node) { m_shown.push_back(node); }
    // The running place of the layout pass; nodes read and advance it.
    int GetLayoutX() const { return m_layoutX; }
    int GetLayoutY() const { return m_layoutY; }
    void AdvanceLayoutY(int pixels) { m_layoutY += pixels; }

    const std::vector<CUITreeItem*>& GetVisibleItems() const { return m_shown; }
    const std::vector<CUITreeItem*>& GetTopItems() const { return m_top; }
    CUITreeItem* GetSelectedItem() const { return m_selected; }
    void SetSelectedItem(CUITreeItem* node) { m_selected = node; }
    CUITreeItem* GetClickedItem() const { return m_clicked; }
    CUIControlCheckBox* GetClickedCheckBox() const { return m_clickedCheck; }
    CUIControlScrollBar* GetScrollBar() const { return m_scrollBar; }

    void Relayout() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int steps) override;
    void Show() override;
    void SetPosition(int x, int y) override { SetTreeRect(x, y, m_width, m_height); }

private:
    CUITreeItem* Insert(int parentId, const std::string& text, intptr_t value, int flag);
    // Clears the selected and clicked pointers that lie in the node's subtree.
    void Forget(const CUITreeItem* node);

    int m_layoutX = 0, m_layoutY = 0;
    bool m_fixedWidth = false;
    std::vector<CUITreeItem*> m_top;
    std::vector<CUITreeItem*> m_shown;
    CUITreeItem* m_selected = nullptr;
    CUITreeItem* m_clicked = nullptr;
    CUIControlCheckBox* m_clickedCheck = nullptr;
    int m_nextId = 1;
    CUIControlScrollBar* m_scrollBar = nullptr;
};
