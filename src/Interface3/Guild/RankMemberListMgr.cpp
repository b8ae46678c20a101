/*
 * Passes input, updates and drawing on to whichever of two member lists is current; with none
 * current, input counts as not handled and nothing is drawn. Both lists are created with the
 * manager and live as long as it does, so refreshes, grade changes and moves reach them directly,
 * while currentList is just a pointer that ShowList switches between them.
 */
#include "Interface3/Guild/RankMemberListMgr.h"

#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/Guild/OtherRankMemberList_2.h"
#include "Interface3/Guild/RankMemberList_2.h"

CRankMemberListMgr::CRankMemberListMgr(CGuildWindowMgr2* owner) : CUIBase(kWindowId), owner(owner) {
    guildList = new CRankMemberList_2(this);
    otherList = new COtherRankMemberList_2(this);
    currentList = guildList;
}

// currentList points at one of these two lists or at nothing, so it is not deleted itself.
CRankMemberListMgr::~CRankMemberListMgr() {
    delete guildList;
    delete otherList;
}

// The old list is deactivated before the new one is activated, even when both are the same, so
// asking for 128 while it is current makes that list send its request again.
void CRankMemberListMgr::ShowList(int listId) {
    if (currentList) currentList->Deactivate();
    currentList = listId == CRankMemberList_2::kWindowId        ? static_cast<CUIBase*>(guildList)
                  : listId == COtherRankMemberList_2::kWindowId ? static_cast<CUIBase*>(otherList)
                                                                : nullptr;
    if (currentList) currentList->Activate();
}

void CRankMemberListMgr::MoveTo(int x, int y) {
    if (owner) owner->MoveTo(x, y);
}

void CRankMemberListMgr::RefreshGuildMemberList() { guildList->Refresh(); }

void CRankMemberListMgr::RefreshOtherMemberList() { otherList->Refresh(); }

void CRankMemberListMgr::SetMemberGrade(int memberId, int grade) {
    guildList->SetMemberGrade(memberId, grade);
    otherList->SetMemberGrade(memberId, grade);
}

bool CRankMemberListMgr::OnLButtonDown() { return currentList && currentList->OnLButtonDown(); }

bool CRankMemberListMgr::OnLButtonUp() { return currentList && currentList->OnLButtonUp(); }

bool CRankMemberListMgr::OnMouseMove() { return currentList && currentList->OnMouseMove(); }

bool CRankMemberListMgr::OnMouseWheel(int delta) { return currentList && currentList->OnMouseWheel(delta); }

void CRankMemberListMgr::Update(float seconds) {
    if (currentList) currentList->Update(seconds);
}

void CRankMemberListMgr::Show() {
    if (currentList) currentList->Show();
}

void CRankMemberListMgr::Activate() {
    CUIBase::Activate();
    if (currentList) currentList->Activate();
}

void CRankMemberListMgr::Deactivate() {
    m_active = false;
    if (currentList) currentList->Deactivate();
}

// The list that is not current moves as well, so it is already in place when ShowList switches to
// it.
void CRankMemberListMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    guildList->SetPosition(x, y);
    otherList->SetPosition(x, y);
}

bool CRankMemberListMgr::HitTest() { return currentList && currentList->HitTest(); }
