#pragma once
// What the mercenary dialogs share: controls take the press in order and control 0 (the title bar)
// drags the dialog; a release is decided by the first control that reports a click.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMercenaryDialog : public CUIBase {
public:
    CUIMercenaryDialog(int windowId, const char* layout);

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void Show() override { ShowImagesAndControls(); }

    void SetDragAnchor(int x, int y) {
        m_anchorX = x;
        m_anchorY = y;
    }

protected:
    // The index of the first control that reports a click, -1 for none.
    int ClickedControl();
    // The dialog moved by its title bar; the ranking pages move their owner instead.
    virtual void MoveTo(int x, int y) { SetRect(x, y, m_width, m_height); }
    virtual void Anchor(int x, int y) { SetDragAnchor(x, y); }

    int m_anchorX = 0, m_anchorY = 0;
};

// The guild mark of a row in its cell: the mark's texture when it has one, nothing for a mark asked
// for and not come, and for a guild never asked about: the ask (0x1C16, once) and the cell itself.
void DrawGuildMarkCell(CUIBase& window, int cellIndex, int32_t guildId);
