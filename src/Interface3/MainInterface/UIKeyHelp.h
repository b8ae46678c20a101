#pragma once
// Window 255, laid out by "Key_Help.ui" (3 controls): a picture page of the key bindings; control 1
// closes it.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIKeyHelp : public CUIBase {
public:
    static constexpr int kWindowId = 255;
    static constexpr size_t kControls = 3;
    static constexpr int kClose = 1;

    explicit CUIKeyHelp(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
