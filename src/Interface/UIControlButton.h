#pragma once
// The push button (normal, hover and pressed images and an optional caption) and the check box
// (three images and a check mark). Children by position: 0 normal, 1 hover, 2 pressed image; the
// button's 3 is its caption text box, the check box's 3 its check mark.
#include "Interface/UIControlBase.h"

#include <string>

class CUIControlTextBox;

class CUIControlButton : public CUIControlBase {
public:
    CUIControlButton() : CUIControlBase(kButton) {}
    // A new button from a template: base fields, version, tooltip switch and text id, cleared
    // state, and a clone of each image and text-box child in order.
    static CUIControlButton* Clone(const CUIControlButton& templ);

    void ResetState() override;
    void Relayout() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnLButtonRelease() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;

    bool IsPressed() const { return m_pressed; }
    bool IsRightPressed() const { return m_rightPressed; }
    // Arms the button as though pressed, so that the next release over it is a click.
    void SetPressed(bool pressed) { m_pressed = pressed; }
    bool IsHover() const { return m_hover; }
    void SetHighlight(bool on) { m_highlight = on; }
    bool IsHighlight() const { return m_highlight; }
    void SetTooltip(const std::string& text, int textId = 0) {
        m_tooltip = text;
        m_tooltipTextId = textId;
    }
    void SetTooltipOn(bool on) { m_tooltipOn = on; }
    int GetTooltipTextId() const { return m_tooltipTextId; }
    const std::string& GetTooltip() const { return m_tooltip; }
    bool IsTooltipOn() const { return m_tooltipOn; }
    // The shared tool-tip box at the cursor with the button's tip (and "[id]" of its text id
    // while SHOW_UI_TEXT_INDEX is on).
    void ShowTooltipAtCursor() const;
    CUIControlTextBox* GetCaption() const;
    // Which image the last Show drew (0, 1, 2; -1 for none yet).
    int GetShownImage() const { return m_shownImage; }

protected:
    CUIControlButton(const CUIControlButton& templ);
    // Enabled and visible.
    bool Usable() const { return m_enabled && m_visible; }

    bool m_pressed = false;
    bool m_rightPressed = false;
    bool m_hover = false;
    bool m_highlight = false;
    std::string m_tooltip;
    bool m_tooltipOn = true;
    int m_tooltipTextId = 0;
    int m_shownImage = -1;
};

class CUIControlCheckBox : public CUIControlBase {
public:
    CUIControlCheckBox() : CUIControlBase(kCheckBox) {}
    // Base fields, cleared flags, and a clone of each image child in order.
    CUIControlCheckBox(const CUIControlCheckBox& templ);

    void SetCheck(bool checked) { m_checked = checked; }
    bool GetCheck() const { return m_checked; }
    bool IsPressed() const { return m_pressed; }

    void ResetState() override { m_pressed = false; }
    void Relayout() override { SetPosition(m_x, m_y); }
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonRelease() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    // Stores the position and places every child at its offsets.
    void SetPosition(int x, int y) override;

private:
    bool m_pressed = false;
    bool m_rightPressed = false;
    bool m_checked = false;
};
