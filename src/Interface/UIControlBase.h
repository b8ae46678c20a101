#pragma once
// Every element inside a window is a control. Controls own their children (parts and sub-controls,
// in an order that matters) and named extra values; the input operations read the cursor from
// InputDeviceClass and answer whether the control took the event (the first taker wins).
#include "utility/ExtraData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Positions come from layout files: a base plus an offset wraps instead of overflowing.
inline int AddPosition(int64_t base, int64_t offset) { return static_cast<int>(base + offset); }

class CUIControlBase {
public:
    enum Type : int16_t {
        kButton = 0, kImage = 1, kScrollBar = 2, kListBox = 3, kComboBox = 4, kCheckBox = 5, kBox = 6,
        kEditBox = 7, kTree = 8, kSlider = 9, kTextBox = 10, kItemListBox = 11, kEffect = 12,
    };

    explicit CUIControlBase(int16_t type);
    // From a template: id, type, geometry, offsets and piece size; visible and enabled on; no
    // version, children or extra data.
    CUIControlBase(const CUIControlBase& templ);
    CUIControlBase& operator=(const CUIControlBase&) = delete;
    virtual ~CUIControlBase();

    virtual void ResetState() {}
    // Half-open: left <= x < left + width, top <= y < top + height.
    virtual bool HitTest(int x, int y) const;
    virtual void Relayout() {}
    virtual bool CheckIntegrity() { return true; }
    virtual bool OnLButtonDown() { return false; }
    virtual bool OnLButtonUp() { return false; }
    virtual bool OnLButtonDblClk() { return false; }
    virtual bool OnLButtonRelease() { return false; }
    virtual bool OnRButtonDown() { return false; }
    virtual bool OnRButtonUp() { return false; }
    virtual bool OnRButtonDblClk() { return false; }
    virtual bool OnMouseMove() { return false; }
    virtual bool OnMouseWheel(int delta) { return false; }
    virtual void Show() {}
    virtual void SetPosition(int x, int y) {
        m_x = x;
        m_y = y;
    }

    // Stores the size, then the position, and places every child at its offsets from it.
    void SetRect(int x, int y, int width, int height);
    // Places every child at (x + its offset x, y + its offset y).
    void PlaceChildren();

    int16_t GetType() const { return m_type; }
    // The drawing's check that the run-time class is the one the type code names, kept once made
    // (-1 before): neither changes after construction, and the check is asked every frame.
    int8_t KnownClassOfType() const { return m_classOfType; }
    void KeepClassOfType(bool matches) const { m_classOfType = matches ? 1 : 0; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    float GetVersion() const { return m_version; }
    void SetVersion(float version) { m_version = version; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    int GetOffsetX() const { return m_offsetX; }
    int GetOffsetY() const { return m_offsetY; }
    void SetOffset(int x, int y) {
        m_offsetX = x;
        m_offsetY = y;
    }
    int GetPieceWidth() const { return m_pieceWidth; }
    int GetPieceHeight() const { return m_pieceHeight; }
    void SetPieceSize(int width, int height) {
        m_pieceWidth = width;
        m_pieceHeight = height;
    }
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    // The flag of this control and, recursively, of every child.
    void SetVisible(bool visible);
    // The control whose tool tip the shared box shows now (null: none of ours); a control hidden or
    // gone while its tip shows takes the tip with it.
    static void SetToolTipOwner(const CUIControlBase* control) { s_toolTipOwner = control; }
    static const CUIControlBase* ToolTipOwner() { return s_toolTipOwner; }
    // The control or one of its children, at any depth, is that one.
    bool Holds(const CUIControlBase* control) const;
    void SetEnabled(bool enabled);

    // Takes ownership of the child, appended at the end.
    void AddChild(CUIControlBase* child);
    CUIControlBase* GetChild(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    size_t GetChildCount() const { return m_children.size(); }

    // The id of the edit box (this control or a descendant) whose native edit window is the handle;
    // -1 when none.
    int FindEditBoxId(const void* editWindow) const;
    // Enabled and the cursor inside (visibility is not consulted).
    bool IsMouseOver() const;
    int GetChildImageId(size_t index) const;
    void ShowSecondChild();

    // Stores the value (owned from now on); false, and nothing stored, when the name is taken.
    bool SetExtraData(const std::string& name, KavelUIHelper::CExtraData* value);
    KavelUIHelper::CExtraData* GetExtraData(const std::string& name) const;

    // The cursor in client coordinates (0, 0 without input devices).
    static void CursorPos(int& x, int& y);
    // Whether the window layer already used the current mouse event.
    static bool InterfaceTookClick();

protected:
    // The control's own hit test at the cursor.
    bool CursorInside() const {
        int x = 0, y = 0;
        CursorPos(x, y);
        return HitTest(x, y);
    }

    // The native edit window of an edit box; null for every other control.
    const void* m_editWindow = nullptr;

    float m_version = 1.0f;
    int m_id = 0;
    int16_t m_type;
    mutable int8_t m_classOfType = -1;
    int m_x = 0, m_y = 0;
    int m_width = 0, m_height = 0;
    int m_offsetX = 0, m_offsetY = 0;
    int m_pieceWidth = 0, m_pieceHeight = 0;
    bool m_visible = true;
    bool m_enabled = true;
    std::vector<CUIControlBase*> m_children;
    std::map<std::string, KavelUIHelper::CExtraData*> m_extra;
    static inline const CUIControlBase* s_toolTipOwner = nullptr;
};
