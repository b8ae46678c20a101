#pragma once
// The look of chat lines: every chat window draws its list box through a CUIChatListBox, which
// colours each row by its style from the chat colour table, and forwards the mouse to the list.
#include <cstdint>

class CUIControlListBox;

class CUIChatListBox {
public:
    static constexpr int kFont = 7;
    static constexpr int kLineSpacing = 5;

    // Takes the chat window's list box (not owned); a null list gives a box that draws nothing.
    explicit CUIChatListBox(CUIControlListBox* listBox);
    virtual ~CUIChatListBox() = default;
    CUIChatListBox(const CUIChatListBox&) = delete;
    CUIChatListBox& operator=(const CUIChatListBox&) = delete;

    CUIControlListBox* GetListBox() const { return m_listBox; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }
    int GetFontIndex() const { return m_fontIndex; }
    // Set by the owning window once it has put the scroll bar at the frame's edge itself.
    void SetScrollBarMoved(bool on) { m_scrollBarMoved = on; }
    bool IsScrollBarMoved() const { return m_scrollBarMoved; }

    // Each true when the list took the event; clicks only while visible, the wheel always.
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnMouseMove();
    bool OnMouseWheel(int delta);

    // Called by the owning window's Show.
    void Draw();
    // The item and quest links on the rows shown, for the owner's link records: a link under the
    // pointer shows its description (true then), and the item links are drawn in their grade colour.
    bool HoverLinks(int ownerId);
    void DrawLinks(int ownerId);

private:
    // Where the first shown row's text starts on screen.
    void TextOrigin(int& x, int& y) const;
    // The origin the link records measure from: their rectangles start at the scroll bar's track
    // width past it (and two pixels more when drawn), their tops at the list's top margin.
    void LinkOrigin(int& x, int& y) const;

    CUIControlListBox* m_listBox = nullptr;
    bool m_visible = true;
    int m_fontIndex = kFont;
    bool m_scrollBarMoved = false;
};
