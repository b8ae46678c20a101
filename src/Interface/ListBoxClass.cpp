#include "Interface/ListBoxClass.h"

#include "Text/FontClass.h"

namespace {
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
    const uint32_t saved = fonts->GetColour();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        fonts->SetColour(PackColour(line.colour));
        fonts->DrawText(line.font, m_x, m_y + (static_cast<int>(i) - 1) * m_lineHeight, 3, fonts->GetColour(), line.text);
    }
    fonts->SetColour(saved);
}
