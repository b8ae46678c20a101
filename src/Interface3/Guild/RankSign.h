#pragma once
// Window 80, laid out by "Guild_Paper.ui": the sheet about guild membership the guild model opens when
// the player enters a guild. Five entries in its list box (control 3), laid as it opens; controls 1 and 2
// close it, the title (control 0) drags it.
#include "Interface/UIBase.h"

class CUIMgr;

class CRankSign : public CUIBase {
public:
    static constexpr int kWindowId = 80;
    enum Control { kTitle = 0, kClose = 1, kConfirm = 2, kList = 3 };
    explicit CRankSign(CUIMgr* manager);
    CUIMgr* GetManager() const { return windowMgr; }

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }

private:
    CUIMgr* windowMgr;
    int m_dragX = 0, m_dragY = 0;
};
