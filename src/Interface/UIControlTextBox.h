#pragma once
// The text box shows a line or a block of text with the client's fonts; window code sets its text.
// With shortening on, a text wider than the box is cut and ends in "...".
#include "Interface/UIControlBase.h"

#include <cstdint>
#include <string>

class CUIControlImage;

class CUIControlTextBox : public CUIControlBase {
public:
    CUIControlTextBox();
    // The template's text, colours, font size, style flags, shadow, text id and alignment; the font
    // index from size and bold; shortening off, no background pieces.
    CUIControlTextBox(const CUIControlTextBox& templ);

    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    const std::string& GetDisplayText() const { return m_display; }
    // Builds the shortened display text.
    void FitText(const std::string& text);
    void SetShorten(bool on) { m_shorten = on; }
    bool IsShorten() const { return m_shorten; }

    void SetFontSize(int size);
    void SetBold(bool bold) { m_bold = bold; }
    void SetStyleFlags(bool first, bool bold, bool third) {
        m_firstStyle = first;
        m_bold = bold;
        m_thirdStyle = third;
    }
    void UpdateFont();
    int GetFontIndex() const { return m_fontIndex; }
    int GetFontSize() const { return m_fontSize; }

    void SetColours(uint32_t normal, uint32_t hover, uint32_t pressed) {
        m_normalColour = normal;
        m_hoverColour = hover;
        m_pressedColour = pressed;
    }
    uint32_t GetNormalColour() const { return m_normalColour; }
    uint32_t GetHoverColour() const { return m_hoverColour; }
    uint32_t GetPressedColour() const { return m_pressedColour; }
    void SetShadow(int shadow) { m_shadow = shadow; }
    int GetShadow() const { return m_shadow; }
    void SetTextId(int id) { m_textId = id; }
    int GetTextId() const { return m_textId; }
    // 1..11; anything else becomes 3.
    void SetAlignment(int alignment) { m_alignment = alignment >= 1 && alignment <= 11 ? alignment : 3; }
    int GetAlignment() const { return m_alignment; }

    // Collects the image children at positions 0, 1 and 2 as the background pieces.
    void ResetState() override;
    bool OnMouseMove() override;
    void Show() override;
    // The same drawing into a rectangle of the caller's.
    void ShowAt(int x, int y, int width, int height);
    // Left piece at the left edge, right piece against the right edge, the middle tiled between, at
    // the box's top; only when all three exist.
    void DrawBackground(int x, int y, int width);
    bool HasBackground() const { return m_left && m_middle && m_right; }

private:
    std::string m_text;
    uint32_t m_normalColour = 0xFFFFFFFFu;
    uint32_t m_hoverColour = 0xFFFFFFFFu;
    uint32_t m_pressedColour = 0xFFFFFFFFu;
    int m_fontSize = 0;
    bool m_firstStyle = false;
    bool m_bold = false;
    bool m_thirdStyle = false;
    int m_fontIndex;
    int m_shadow = 1;
    int m_textId = 0;
    int m_alignment = 3;
    bool m_shorten = false;
    std::string m_display;
    CUIControlImage* m_left = nullptr;
    CUIControlImage* m_middle = nullptr;
    CUIControlImage* m_right = nullptr;
};

// Draws "[id]" in the 12-pixel band above a rectangle when SHOW_UI_TEXT_INDEX is on and id is not 0.
void DrawTextIdOverlay(int textId, int x, int y, int width, int alignment, int shadow);
