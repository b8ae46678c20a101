/*
 * Declares the window of help rows, which handles presses and dragging inline and leaves filling,
 * closing and scrolling to the source file.
 */
#pragma once
// Window 252, laid out by "Fishing_Help.ui" (3 controls): a list of help rows, filled once.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIFishingHelp : public CUIBase {
public:
    static constexpr int kWindowId = 252;
    static constexpr size_t kControls = 3;
    static constexpr int kClose = 1, kList = 2;
    explicit CUIFishingHelp(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;

private:
    // The fixed indices kClose and kList hold only for a layout of exactly this size.
    bool LaidOut() const { return GetControlCount() == kControls; }
    CUIMgr* m_manager;
    // Shared by press and move: both calls take them by reference.
    int m_dragX = 0, m_dragY = 0;
};
