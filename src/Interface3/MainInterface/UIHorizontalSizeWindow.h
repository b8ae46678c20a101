#pragma once
// A three-part frame stretched horizontally: a left cap, a tiled middle and a right cap, drawn behind
// entries and bars. Owned and moved by its window.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <array>

class CHorizontalSizeWindow {
public:
    CHorizontalSizeWindow() = default;
    virtual ~CHorizontalSizeWindow() = default;

    void Init(int x, int y, int width, int height, int capHeight, int leftWidth, int tileWidth, int rightWidth);
    void SetRect(int x, int y, int width, int height);
    void Draw();

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Left cap, middle tile, right cap; set by the owner.
    std::array<ResHandle, 3> pieces;

private:
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_capHeight = 0;
    int m_leftWidth = 0, m_tileWidth = 0, m_rightWidth = 0;
};
