#pragma once
// Page 295 of guild window 287, laid out by "Guild_4.ui" (7 controls): 0 title, 1 close, 2 the guild
// name, 3/4/5 pages 288, 291 and 294, 6 the help list (game texts 1905100-1905153).
#include "Interface/UIBase.h"

class CGuildWindowMgr3;

class CUIGuildHelp : public CUIBase {
public:
    static constexpr int kWindowId = 295;
    static constexpr int kControlCount = 7;
    enum Control { kTitle = 0, kClose = 1, kGuildName = 2, kMemberTab = 3, kMessageTab = 4, kSkillTab = 5, kList = 6 };
    static constexpr int kFirstText = 1905100, kLineCount = 54, kListMax = 80;

    explicit CUIGuildHelp(CGuildWindowMgr3* owner);
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildWindowMgr3* m_owner;
    int m_dragX = 0, m_dragY = 0;
};
