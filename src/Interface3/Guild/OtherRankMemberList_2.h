#pragma once
// The other member list (window 129, "GuildMember_2_Z.ui") of the member list page: the members of
// the other list answer (0x1C1D), opened by the guild master only. Its rows and buttons are the
// rank list's (RankMemberList_2.h).
#include "Interface3/Guild/RankMemberList_2.h"

class COtherRankMemberList_2 : public CRankListWindow {
public:
    static constexpr int kWindowId = 129;
    explicit COtherRankMemberList_2(CRankMemberListMgr* owner);
    // Only the guild master asks for the list and opens it; for anybody else nothing happens.
    void Activate() override;

protected:
    std::list<GuildListMember>* ModelList() const override;
    void TakeCounts() override;
    bool OnOwnButton(int index, bool& answer) override;

private:
    void RequestList();
};
