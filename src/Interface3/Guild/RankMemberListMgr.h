#pragma once
// Page 124 of guild window 18: the member list page, a container without a layout of its own that
// shows one of the two rank member lists (guild list 128, other list 129) and routes input, update
// and drawing to it. Dragging a list moves the whole manager.
#include "Interface/UIBase.h"

class CGuildWindowMgr2;
class CRankMemberList_2;
class COtherRankMemberList_2;

class CRankMemberListMgr : public CUIBase {
public:
    static constexpr int kWindowId = 124;
    explicit CRankMemberListMgr(CGuildWindowMgr2* owner);
    ~CRankMemberListMgr() override;
    CGuildWindowMgr2* GetOwner() const { return owner; }

    // Deactivates the current list; 128 or 129 becomes current (any other id: none) and is activated.
    void ShowList(int listId);
    // The manager's move: every page of window 18 follows.
    void MoveTo(int x, int y);
    // The answer entry points reached through window 18.
    void RefreshGuildMemberList();
    void RefreshOtherMemberList();
    void SetMemberGrade(int memberId, int grade);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return OnLButtonDown(); }
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    CRankMemberList_2* GuildList() const { return guildList; }
    COtherRankMemberList_2* OtherList() const { return otherList; }
    CUIBase* CurrentList() const { return currentList; }

private:
    CGuildWindowMgr2* owner;
    CRankMemberList_2* guildList = nullptr;
    COtherRankMemberList_2* otherList = nullptr;
    CUIBase* currentList = nullptr;
};
