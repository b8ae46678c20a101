#pragma once
// Window 298 ("Guild_Seach_Help.ui"): the help of the chart place search (controls 0 title, 1 close,
// 2 and 3 the help lists).
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildMemberSearchHelp : public CUIBase {
public:
    static constexpr int kWindowId = 298;
    explicit CUIGuildMemberSearchHelp(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void SetRect(int x, int y, int width, int height) override { SnapRect(x, y, width, height); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
