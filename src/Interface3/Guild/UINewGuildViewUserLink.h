#pragma once
// Window 320 ("07_Guild_User_Data.ui", 9 controls): the guild's organisation chart as a scrolling
// grid of the 1023 places. The member tab (288) keeps, draws and hit-tests the grid; this window
// lends it its scroll bar (2) and two areas (7 the grid, 8 the level labels), finds a member by
// name (3, typed in 4, any case) or the player's own place (6), and closes (1). The member pages link
// it before they open it; closing unlinks it.
#include "Interface/UIBase.h"

class CUIMgr;
class CUIGuildMemberMgr;
class CUIControlScrollBar;
struct GuildMemberInfo;

class CUINewGuildViewUserLink : public CUIBase {
public:
    static constexpr int kWindowId = 320;
    static constexpr size_t kControlCount = 9;
    enum Control { kTitle = 0, kClose = 1, kBar = 2, kSearch = 3, kNameEdit = 4, kOwnPlace = 6, kView = 7, kLegend = 8 };
    static constexpr int kNoPlaceText = 17;

    explicit CUINewGuildViewUserLink(CUIMgr* manager);
    CUIMgr* GetManager() const { return windowMgr; }
    void Link(CUIGuildMemberMgr* page);
    CUIGuildMemberMgr* GetMemberPage() const { return memberPage; }
    // The member's place selected and scrolled to; text 17 when he has none.
    void GoToMember(const GuildMemberInfo& member);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CUIControlScrollBar* Bar() const;
    CUIMgr* windowMgr;
    int dragOffsetX = 0, dragOffsetY = 0;
    bool titleHeld = false;
    CUIGuildMemberMgr* memberPage = nullptr;
};
