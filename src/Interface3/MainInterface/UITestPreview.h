#pragma once
// Window 508: a developer's look at any layout file of the interface folder, dragged about with the
// screen-edge rule like every other window.
#include "Interface/UIBase.h"

#include <string>

class CUITestPreview : public CUIBase {
public:
    static constexpr int kWindowId = 508;
    explicit CUITestPreview(const std::string& layoutFile);

    // A control takes the press, or the drag starts (and the press is left to others).
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    // The controls follow the window.
    void SetPosition(int x, int y) override;
    bool IsDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    int m_dragX = 0, m_dragY = 0;
};
