#pragma once
// Page 123 of guild window 18, laid out by "GuildFormation_Z.ui": the guild formation page. Here it
// carries the page's frame: the title bar drags the whole manager, the close button closes window
// 18, the tabs switch to pages 124, 125 and 127, the refresh button asks for the own formation and
// the leave button asks to leave the guild.
#include "Interface/UIBase.h"

class CGuildWindowMgr2;

class CRankManager_2 : public CUIBase {
public:
    static constexpr int kWindowId = 123;
    enum Control {
        kTitle = 0, kClose = 1, kGuildName = 2, kMemberListTab = 3, kGuildManagerTab = 4, kRefresh = 6, kLeave = 9,
        kHelpTab = 17,
    };

    explicit CRankManager_2(CGuildWindowMgr2* owner);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildWindowMgr2* m_owner;
    int m_dragX = 0, m_dragY = 0;
};
