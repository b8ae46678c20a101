#pragma once
// Page 124 of guild window 18: the member list page, a container without a layout of its own that
// shows one of the two rank member lists. It follows the manager's moves.
#include "Interface/UIBase.h"

class CGuildWindowMgr2;

class CRankMemberListMgr : public CUIBase {
public:
    static constexpr int kWindowId = 124;
    explicit CRankMemberListMgr(CGuildWindowMgr2* owner) : CUIBase(kWindowId), m_owner(owner) {}
    CGuildWindowMgr2* GetOwner() const { return m_owner; }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildWindowMgr2* m_owner;
};
