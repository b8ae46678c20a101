#pragma once
// Window 326, laid out by "07_Kavel_World.ui": the world introduction with two text lists (controls
// 2 and 5); control 4 leads to the confirmation window 333.
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialWorld : public CUIBase {
public:
    static constexpr int kWindowId = 326;
    static constexpr int kTitleList = 2, kTextList = 5, kLeaveButton = 4;
    explicit CUITutorialWorld(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // Refills both lists with message set n (0-3; any other leaves them empty).
    void SetMessageSet(int set);
    // Appends the game texts first..last (empty ones skipped) to the list box at control.
    void FillList(int control, int first, int last);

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
