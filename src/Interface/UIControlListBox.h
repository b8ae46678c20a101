#pragma once
// The list box (rows of text with a scroll bar) and the combo box (a caption with a drop-down list).
// The layout reader sets their spacing, margins and flag; the list issue fills in rows and drawing.
#include "Interface/UIControlBase.h"

class CUIControlListBox : public CUIControlBase {
public:
    CUIControlListBox() : CUIControlBase(kListBox) {}
    void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
    int GetLineSpacing() const { return m_lineSpacing; }
    void SetMargins(int top, int left, int right) {
        m_topMargin = top;
        m_leftMargin = left;
        m_rightMargin = right;
    }
    int GetTopMargin() const { return m_topMargin; }
    int GetLeftMargin() const { return m_leftMargin; }
    int GetRightMargin() const { return m_rightMargin; }
    void SetLayoutFlag(bool on) { m_layoutFlag = on; }
    bool GetLayoutFlag() const { return m_layoutFlag; }

private:
    int m_lineSpacing = 0;
    int m_topMargin = 0, m_leftMargin = 0, m_rightMargin = 0;
    bool m_layoutFlag = false;
};

class CUIControlComboBox : public CUIControlBase {
public:
    CUIControlComboBox() : CUIControlBase(kComboBox) {}
};
