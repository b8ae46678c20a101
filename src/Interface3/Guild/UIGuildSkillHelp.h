#pragma once
// Window 304, laid out by "Guild_3_Help.ui" (3 controls): 0 title (drags), 1 close, 2 the list of the
// guild skill help lines (game texts 1905154-1905167). The skill page's help button opens it.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildSkillHelp : public CUIBase {
public:
    static constexpr int kWindowId = 304;
    static constexpr int kControlCount = 3;
    static constexpr int kFirstText = 1905154, kLineCount = 14;
    enum Control { kTitle = 0, kClose = 1, kList = 2 };

    explicit CUIGuildSkillHelp(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
