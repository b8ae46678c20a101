/*
 * Keeps a text with its font choice and draws it, whole or shortened. SetText stores the full text
 * and, with shortening on, has FitText prepare a second string that ShowAt then draws, so
 * measuring happens when the text changes and not on each draw. The background pieces are found by
 * ResetState and drawn only by DrawBackground, which Show doesn't call.
 */
#include "Interface/UIControlTextBox.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlImage.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>

namespace {
// The shortened text keeps this much room at the right.
constexpr int kShortenMargin = 18;
}  // namespace

CUIControlTextBox::CUIControlTextBox()
    : CUIControlBase(kTextBox), m_fontIndex(FontClass::GetFontIndexBySize(0, false)) {}

CUIControlTextBox::CUIControlTextBox(const CUIControlTextBox& t)
    : CUIControlBase(t),
      m_text(t.m_text),
      m_normalColour(t.m_normalColour),
      m_hoverColour(t.m_hoverColour),
      m_pressedColour(t.m_pressedColour),
      m_fontSize(t.m_fontSize),
      m_firstStyle(t.m_firstStyle),
      m_bold(t.m_bold),
      m_thirdStyle(t.m_thirdStyle),
      m_fontIndex(FontClass::GetFontIndexBySize(t.m_fontSize, t.m_bold)),
      m_shadow(t.m_shadow),
      m_textId(t.m_textId),
      m_alignment(t.m_alignment) {}

void CUIControlTextBox::SetText(const std::string& text) {
    // FitText compares the new text with the old m_text, so it must run before the assignment;
    // afterwards they would be equal and it would return without fitting.
    if (m_shorten) FitText(text);
    m_text = text;
}

void CUIControlTextBox::FitText(const std::string& text) {
    if (!m_text.empty() && m_text == text) return;
    // Texts of 256 bytes or more are kept whole, as the result has to fit the buffer below.
    if (text.empty() || text.size() >= 256) {
        m_display = text;
        return;
    }
    const FontClass* fonts = FontClass::GetInstance();
    const int codePage = fonts ? fonts->TextCodePage() : plat::AnsiCodePage();
    // Cutting is done on UTF-16, so a character of several bytes in the code page isn't split.
    const std::u16string wide = plat::CodePageToUtf16(codePage, text);
    if (m_width <= kShortenMargin || !fonts) {
        m_display = text;
        return;
    }
    const int limit = m_width - kShortenMargin;
    std::u16string prefix;
    for (size_t n = 1; n <= wide.size(); ++n) {
        prefix.assign(wide, 0, n);
        // The first prefix to reach the limit is one unit too long. With width 118 the limit is
        // 100, so at 10 pixels a character the tenth reaches it and nine are kept. The dots aren't
        // measured; they use the margin.
        if (fonts->GetWideTextWidth(prefix.c_str(), m_fontIndex) < limit) continue;
        std::u16string shortened = wide.substr(0, n - 1) + u"...";
        char buffer[256];
        // If the conversion back fails, the full text is shown.
        m_display = plat::WideToCodePage(shortened, codePage, buffer, sizeof buffer) ? std::string(buffer) : text;
        return;
    }
    m_display = text;
}

void CUIControlTextBox::SetFontSize(int size) {
    m_fontSize = size;
    m_fontIndex = FontClass::GetFontIndexBySize(size, m_bold);
}

// SetBold and SetStyleFlags don't touch the font index, so a new bold setting takes effect only
// after this or SetFontSize.
void CUIControlTextBox::UpdateFont() { m_fontIndex = FontClass::GetFontIndexBySize(m_fontSize, m_bold); }

void CUIControlTextBox::ResetState() {
    auto piece = [this](size_t i) -> CUIControlImage* {
        CUIControlBase* child = GetChild(i);
        return child && child->GetType() == kImage ? dynamic_cast<CUIControlImage*>(child) : nullptr;
    };
    m_left = piece(0);
    m_middle = piece(1);
    m_right = piece(2);
}

bool CUIControlTextBox::OnMouseMove() {
    int x = 0, y = 0;
    CursorPos(x, y);
    return m_enabled && CUIControlBase::HitTest(x, y);
}

void CUIControlTextBox::Show() {
    if (m_visible) ShowAt(m_x, m_y, m_width, m_height);
}

void CUIControlTextBox::ShowAt(int x, int y, int width, int height) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    // The shortened text was fitted to m_width; a different width passed in doesn't cut it again.
    const std::string& text = m_shorten ? m_display : m_text;
    // Plain text: a '%' in it is drawn as it stands.
    fonts->DrawText(m_fontIndex, {x, y, x + width, y + height}, m_alignment, m_normalColour, 2, m_shadow, text.c_str());
    DrawTextIdOverlay(m_textId, x, y, width, m_alignment, m_shadow);
}

void CUIControlTextBox::DrawBackground(int x, int y, int width) {
    if (!HasBackground()) return;
    gfx::Texture* left = InterfaceImageTexture(m_left->GetImageId());
    gfx::Texture* middle = InterfaceImageTexture(m_middle->GetImageId());
    gfx::Texture* right = InterfaceImageTexture(m_right->GetImageId());
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher) return;
    const int lw = m_left->GetWidth(), rw = m_right->GetWidth(), mw = m_middle->GetWidth();
    if (left) batcher->DrawTextureRect(left, {0, 0, lw, m_left->GetHeight()}, float(x), float(y), 2);
    // A width of 0 would keep the loop from advancing. Width 100, ends of 10 and a middle of 32
    // give copies at 10, 42 and 74, the last cut to 16.
    if (middle && mw > 0) {
        // The middle piece repeated by its width, the last copy cut.
        for (int at = x + lw, end = x + width - rw; at < end; at += mw)
            batcher->DrawTextureRect(middle, {0, 0, std::min(mw, end - at), m_middle->GetHeight()}, float(at), float(y), 2);
    }
    if (right) batcher->DrawTextureRect(right, {0, 0, rw, m_right->GetHeight()}, float(x + width - rw), float(y), 2);
}

void DrawTextIdOverlay(int textId, int x, int y, int width, int alignment, int shadow) {
    // The id is tested first, so a control without one skips the variable lookup.
    if (textId == 0 || GetCVarValue("SHOW_UI_TEXT_INDEX") == 0.0) return;
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    char id[32];
    std::snprintf(id, sizeof id, "[%d]", textId);
    fonts->DrawText(2, {x, y - 12, x + width, y}, alignment, 0xB4FF0000u, 2, shadow, id);
}
