/*
 * A press and the mouse moves after it work on the same pair, m_dragX and m_dragY, so the window
 * follows the drag between calls; the release goes to the controls, and control 1 closes the
 * window through the manager.
 */
#pragma once
// Window 325, laid out by "07_Help_Mark.ui": a help page dragged by control 0, closed by control 1.
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialHelpMark : public CUIBase {
public:
    static constexpr int kWindowId = 325;
    explicit CUITutorialHelpMark(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    void Show() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
