#pragma once
// The item list box: rows of cells in columns. The layout gives its row height, a margin, two
// further layout values and one flag per column.
#include "Interface/UIControlBase.h"

#include <vector>

class CUIControlItemListBox : public CUIControlBase {
public:
    CUIControlItemListBox() : CUIControlBase(kItemListBox) {}
    void SetRowHeight(int height) { m_rowHeight = height; }
    int GetRowHeight() const { return m_rowHeight; }
    void SetLayoutValues(int margin, int first, int second) {
        m_margin = margin;
        m_layoutFirst = first;
        m_layoutSecond = second;
    }
    int GetMargin() const { return m_margin; }
    int GetLayoutFirst() const { return m_layoutFirst; }
    int GetLayoutSecond() const { return m_layoutSecond; }
    void AddColumnFlag(bool on) { m_columnFlags.push_back(on); }
    const std::vector<bool>& GetColumnFlags() const { return m_columnFlags; }

private:
    int m_rowHeight = 0;
    int m_margin = 0, m_layoutFirst = 0, m_layoutSecond = 0;
    std::vector<bool> m_columnFlags;
};
