#pragma once
// Page 127 of guild window 18, laid out by "Guild_Help_Z.ui" (7 controls): 0 title, 1 close, 2 page
// 123, 3 the help list, 4 the guild name, 5 page 124, 6 page 125 (only with a guild). The 39 help rows
// are game texts 70000-70038, a few made of several texts.
#include "Interface/UIBase.h"

#include <string>

class CGuildWindowMgr2;

class CGuildHelp_2 : public CUIBase {
public:
    static constexpr int kWindowId = 127;
    static constexpr int kControlCount = 7;
    enum Control { kTitle = 0, kClose = 1, kFormationTab = 2, kList = 3, kGuildName = 4, kMemberListTab = 5, kGuildManagerTab = 6 };
    static constexpr int kFirstRow = 70000, kRowCount = 39, kListMax = 80;

    explicit CGuildHelp_2(CGuildWindowMgr2* owner);
    // The text of help row n (70000-70038).
    static std::string RowText(int n);

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildWindowMgr2* m_owner;
    int m_dragX = 0, m_dragY = 0;
};
