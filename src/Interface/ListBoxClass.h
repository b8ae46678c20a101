#pragma once
// A short list of coloured text lines drawn at a fixed place (the developer console's list).
#include <cstdint>
#include <string>
#include <vector>

class ListBoxClass {
public:
    struct Line {
        std::string text;
        float colour[4];  // red, green, blue, alpha in 0..1
        int font;
    };
    ListBoxClass(int font, int x, int y, int lineHeight, int rows);
    virtual ~ListBoxClass();

    void AddLine(const std::string& text, const float colour[4], int font);
    // Each line in order, the first one line height above the top, through the font manager.
    void Draw();

    int GetFont() const { return m_font; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetRows() const { return m_rows; }
    size_t LineCount() const { return m_lines.size(); }

private:
    std::vector<Line> m_lines;
    int m_font, m_x, m_y, m_lineHeight, m_rows;
};
