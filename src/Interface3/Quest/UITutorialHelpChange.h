/*
 * Hands presses and releases to the layout's controls and closes the window through the manager
 * when control 0 takes the release; mouse movement is never handled, so the page stays where it
 * was placed.
 */
#pragma once
// Window 324, laid out by "07_Help_Change.ui": a help page that control 0 closes.
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialHelpChange : public CUIBase {
public:
    static constexpr int kWindowId = 324;
    explicit CUITutorialHelpChange(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Show() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
};
