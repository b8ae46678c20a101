/*
 * Keeps coloured text lines in the order they were added and draws them through the font manager;
 * colours stay floats until a draw packs them.
 */
#include "Interface/ListBoxClass.h"

#include "Text/FontClass.h"
#include "app/GameClientManager.h"

namespace {
// Clamps and rounds each channel, then puts alpha in the top byte: {1, 0.5, 0, 1} gives
// 0xFFFF8000.
uint32_t PackColour(const float c[4]) {
    auto byte = [](float v) {
        if (v <= 0.0f) return 0u;
        if (v >= 1.0f) return 255u;
        return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}
}  // namespace

ListBoxClass::ListBoxClass(int font, int x, int y, int lineHeight, int rows)
    : m_font(font), m_x(x), m_y(y), m_lineHeight(lineHeight), m_rows(rows) {}

ListBoxClass::~ListBoxClass() = default;

void ListBoxClass::AddLine(const std::string& text, const float colour[4], int font) {
    Line line{text, {colour[0], colour[1], colour[2], colour[3]}, font};
    m_lines.push_back(line);
}

void ListBoxClass::Draw() {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        // Cast before subtracting, since an unsigned 0 - 1 would wrap. With m_y 100 and height 14
        // the tops are 86, 100, 114.
        const int y = m_y + (static_cast<int>(i) - 1) * m_lineHeight;
        // Drawn as text, left and top in its line.
        fonts->DrawText(line.font, {m_x, y, g_ScreenWidth, y + m_lineHeight}, 8, PackColour(line.colour), 3, 0,
                        line.text.c_str());
    }
}
