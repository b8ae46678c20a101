#pragma once
// Page 294 of guild window 287, laid out by "Guild_3_new.ui" (39 controls): the guild skill page.
// Here it carries the page's frame: the title drags the group, control 1 closes window 287 and
// controls 3, 4 and 5 switch to pages 288, 291 and 295.
#include "Interface/UIBase.h"

class CGuildWindowMgr3;

class CUIGuildSkill : public CUIBase {
public:
    static constexpr int kWindowId = 294;
    static constexpr int kControlCount = 39;
    enum Control { kTitle = 0, kClose = 1, kMemberTab = 3, kMessageTab = 4, kHelpTab = 5 };

    explicit CUIGuildSkill(CGuildWindowMgr3* owner);
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildWindowMgr3* m_owner;
    int m_dragX = 0, m_dragY = 0;
};
