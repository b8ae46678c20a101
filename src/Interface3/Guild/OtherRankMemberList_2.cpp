/*
 * Supplies the rank list window with the other member list: rows and counts come from
 * g_pGuildDataMgr, or are a null list and zeros without it, and each opening or refresh asks for
 * the list anew.
 */
#include "Interface3/Guild/OtherRankMemberList_2.h"

#include "Interface3/Guild/RankMemberListMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/GuildRequests.h"

COtherRankMemberList_2::COtherRankMemberList_2(CRankMemberListMgr* owner)
    : CRankListWindow(kWindowId, "GuildMember_2_Z.ui", owner) {
    if (!hud::ContentOn(16)) EnableControl(kShowOffline, false);
}

std::list<GuildListMember>* COtherRankMemberList_2::ModelList() const {
    return g_pGuildDataMgr ? &g_pGuildDataMgr->otherRankMemberList : nullptr;
}

void COtherRankMemberList_2::TakeCounts() {
    listTotal = g_pGuildDataMgr ? g_pGuildDataMgr->otherRankListTotal : 0;
    listCount = g_pGuildDataMgr ? g_pGuildDataMgr->otherRankListCount : 0;
}

void COtherRankMemberList_2::RequestList() {
    SendGuildOtherMemberList(OwnCharacterId());
}

void COtherRankMemberList_2::Activate() {
    if (!IsOwnGuildMaster()) return;
    RequestList();
    // Set at each opening, because the player may have gained or lost a guild since the last one.
    EnableControl(kGuildManagerTab, g_pGuildDataMgr && g_pGuildDataMgr->HasGuild());
    CUIBase::Activate();
}

// True means the button was dealt with here, false leaves the index to the caller. The answer
// parameter is not written, so it keeps the caller's value.
bool COtherRankMemberList_2::OnOwnButton(int index, bool& answer) {
    (void)answer;
    switch (index) {
        case kInvite:
            hud::PlayUiSound("click.wav");
            return true;
        case kRefresh:
            hud::PlayUiSound("click.wav");
            RequestList();
            return true;
        case kOtherList:
            hud::PlayUiSound("click.wav");
            if (owner) owner->ShowList(128);
            return true;
        default: return false;
    }
}
