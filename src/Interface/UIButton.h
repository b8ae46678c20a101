#pragma once
// A plain clickable rectangle with pressed flags (the window-size frame's edges and corners). Every
// test reads the cursor of InputDeviceClass; inside means x <= cursor x < x + width, the same for y.
#include <cstdint>

class CUIButton {
public:
    CUIButton() = default;
    CUIButton(int x, int y, int width, int height) : m_x(x), m_y(y), m_width(width), m_height(height) {}
    virtual ~CUIButton() = default;

    virtual bool OnLButtonDown();
    virtual bool OnLButtonUp();
    virtual bool OnLButtonDblClk();
    virtual bool OnRButtonDown();
    virtual bool OnRButtonUp();
    virtual bool OnMouseMove();

    bool HitTest(int x, int y) const;
    void SetRect(int x, int y, int width, int height) {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
    }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsPressed() const { return m_pressed != 0; }
    bool IsRightPressed() const { return m_rightPressed != 0; }

private:
    bool CursorInside() const;

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    uint8_t m_pressed = 0;
    uint8_t m_rightPressed = 0;
};
