#pragma once
// Page 288 of guild window 287: the guild member page. Here it keeps the member rows it shows, taken
// from the guild model's member table, and takes the member answers of its manager.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CGuildWindowMgr3;

class CUIGuildMemberMgr : public CUIBase {
public:
    static constexpr int kWindowId = 288;
    explicit CUIGuildMemberMgr(CGuildWindowMgr3* owner) : CUIBase(kWindowId), m_owner(owner) {}
    // The member leaves the model's member table and the page's rows.
    void RemoveMember(int memberId);
    // The rows again from the model's member table.
    void RefreshMembers();
    const std::vector<std::string>& MemberNames() const { return m_names; }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildWindowMgr3* m_owner;
    std::vector<std::string> m_names;
};
