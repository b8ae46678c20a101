/*
 * Fills a list box with guild members from the guild data model and turns button releases into
 * requests, whispers and page changes. The base class does the shared work and asks the derived
 * list, through virtual methods, for its model list, its counts and the buttons of its own.
 * Activation sends a request; Refresh later rebuilds the rows from whatever the model then holds.
 * A row stores just the character id, and the actions on a selected member look the record up
 * again by that id.
 */
#include "Interface3/Guild/RankMemberList_2.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/Guild/RankMemberListMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"
#include "Skill/PartyMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <string>

// The layout is loaded first because GetControl finds the controls it creates. Refresh can't be
// called from here: it uses ModelList and TakeCounts, which are still pure virtual while the base
// class is being built.
CRankListWindow::CRankListWindow(int windowId, const char* layout, CRankMemberListMgr* owner)
    : CUIBase(windowId), owner(owner) {
    LoadLayout(layout);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) list->SetAllSelectable(true);
    UpdateChildPositions();
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kShowOffline))) box->SetCheck(true);
}

uint32_t CRankListWindow::OwnCharacterId() { return g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0; }

// The guild's id is compared with a character id: with guildId 5012, the player counts as master
// when the own character id is 5012. Without a model or a player the answer is false.
bool CRankListWindow::IsOwnGuildMaster() {
    return g_pGuildDataMgr && g_pPlayerEntity && g_pGuildDataMgr->guildId == int32_t(OwnCharacterId());
}

void CRankListWindow::EnableControl(int index, bool on) {
    if (CUIControlBase* control = GetControl(index)) control->SetEnabled(on);
}

void CRankListWindow::Refresh() {
    // Without its list box the window still takes the counts and the player's own grade.
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (list) {
        list->ResetContent();
        for (int column = 0; column < 5; ++column) {
            const CUIControlBase* header = GetControl(kFirstHeader + column);
            // Columns 0 to 4 take the widths of header controls 13 to 17, so column 2 follows
            // control 15. A missing header gives its column width 0.
            list->SetColumnWidth(column, header ? header->GetWidth() : 0);
        }
    }
    TakeCounts();
    const auto* showOffline = dynamic_cast<CUIControlCheckBox*>(GetControl(kShowOffline));
    const bool showAll = showOffline && showOffline->GetCheck();
    const std::list<GuildListMember>* members = ModelList();
    CPlayer* player = g_pPlayerEntity;
    CTextMgr* texts = CTextMgr::GetInstance();
    const bool hasGuild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
    if (members)
        for (const GuildListMember& member : *members) {
            // Comes before the offline filter, so the player's own grade is taken even from a
            // record that gets no row.
            if (player && member.characterId == player->GetCharacterId()) player->SetGuildGrade(member.grade);
            if (!list || (!showAll && !member.online)) continue;
            const char* job = texts ? texts->GetJobText(member.kindWord) : nullptr;
            const std::string level = std::to_string(member.listValue1), rank = std::to_string(member.listValue2);
            const std::string grade = hasGuild ? GuildDataManager::GetGradeName(member.grade) : std::string();
            list->AddStringWithFourTags(member.name.c_str(), job ? job : "", level.c_str(), rank.c_str(), grade.c_str(),
                                        member.online ? kOnlineColour : kOfflineColour, true);
            // The row just added is the last one, hence GetCount() - 1. SelectedMember reads this
            // id back.
            list->SetItemData(list->GetCount() - 1, intptr_t(member.characterId));
        }
    if (list) list->RebuildRows();
}

// The selection is checked against the current row count, and the id is then searched in the model
// from the start. The pointer leads into the model's list, so use it at once and don't keep it
// across an answer that refills that list.
GuildListMember* CRankListWindow::SelectedMember() const {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    std::list<GuildListMember>* members = ModelList();
    if (!list || !members || list->GetCurSel() < 0 || list->GetCurSel() >= list->GetCount()) return nullptr;
    const uint32_t id = uint32_t(list->GetItemData(list->GetCurSel()));
    for (GuildListMember& member : *members)
        if (member.characterId == id) return &member;
    return nullptr;
}

// Updates the model and then the one visible row, without a rebuild, so the selection and the
// other rows stay as they are. An unknown id changes nothing; an offline member filtered out of
// the rows still gets the new grade in the model.
void CRankListWindow::SetMemberGrade(int memberId, int grade) {
    std::list<GuildListMember>* members = ModelList();
    if (!members) return;
    const GuildListMember* changed = nullptr;
    for (GuildListMember& member : *members)
        if (member.characterId == uint32_t(memberId)) {
            member.grade = grade;
            changed = &member;
            break;
        }
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!changed || !list) return;
    for (int row = 0; row < list->GetCount(); ++row)
        if (CUIListBoxItem* item = list->GetItem(row); item && item->text == changed->name) {
            // The extra texts follow the name in the order Refresh adds them: class 0, level 1,
            // rank figure 2, grade 3.
            item->extra[3] = GuildDataManager::GetGradeName(grade);
            break;
        }
}

// The player's grade must be strictly higher: with own grade 3, a member of grade 2 is sent to the
// server, while one of grade 3 brings up the refusal text. The model isn't touched here; a new
// grade reaches the rows through SetMemberGrade or a refresh.
void CRankListWindow::AskGradeChange(int (*send)(uint32_t), int refusal) {
    const GuildListMember* member = SelectedMember();
    if (!member) return;
    const int ownGrade = g_pPlayerEntity ? g_pPlayerEntity->guildLevel : 0;
    if (member->grade < ownGrade) {
        send(member->characterId);
    } else if (g_pGuildDataMgr) {
        g_pGuildDataMgr->ShowGuildResult(refusal);
    }
}

bool CRankListWindow::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    bool answer = true;
    // The derived list sees the release first. When it returns true, its answer is final and the
    // shared cases below are skipped.
    if (OnOwnButton(index, answer)) return answer;
    switch (index) {
        case kClose:
            hud::PlayUiSound("click.wav");
            // Closes the whole of window 18, not just this page.
            if (CGuildWindowMgr2* window = owner ? owner->GetOwner() : nullptr)
                if (CUIMgr* ui = window->GetManager()) ui->CloseWindow(CGuildWindowMgr2::kWindowId);
            break;
        case kFormationTab:
        case kGuildManagerTab:
        case kHelpTab:
            hud::PlayUiSound("click.wav");
            if (CGuildWindowMgr2* window = owner ? owner->GetOwner() : nullptr)
                window->ShowPage(index == kFormationTab      ? CGuildWindowMgr2::kFormationPage
                                 : index == kGuildManagerTab ? CGuildWindowMgr2::kGuildManagerPage
                                                             : CGuildWindowMgr2::kHelpPage);
            break;
        case kWhisper: {
            hud::PlayUiSound("click.wav");
            const GuildListMember* member = SelectedMember();
            if (!member) return false;
            if (CUIOneToOneChatMgr* whispers = CUIOneToOneChatMgr::Find()) whispers->OpenWhisper(0, member->name.c_str());
            break;
        }
        case kGradeUp:
            hud::PlayUiSound("click.wav");
            AskGradeChange(&SendGuildChangeGrade, kHigherGradeRefusal);
            break;
        case kGradeDown:
            hud::PlayUiSound("click.wav");
            AskGradeChange(&SendGuildChangeGrade2, kLowerGradeRefusal);
            break;
        case kShowOffline:
            hud::PlayUiSound("click.wav");
            // Rebuilds the rows from the model with the box's present state; no request is sent.
            Refresh();
            break;
        default: break;
    }
    return answer;
}

bool CRankListWindow::OnMouseMove() {
    return DragGroupByTitle(dragOffset[0], dragOffset[1], owner ? owner->GetOwner() : nullptr);
}

// The wheel scrolls the list box, but the event is still reported as not handled.
bool CRankListWindow::OnMouseWheel(int delta) {
    if (CUIControlBase* list = GetControl(kList)) list->OnMouseWheel(delta);
    return false;
}

void CRankListWindow::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (auto* counts = dynamic_cast<CUIControlTextBox*>(GetControl(kCounts))) {
        // Two ints of at most 11 characters each, the 3 characters between them and the ending
        // zero need 26 bytes, so 32 are enough.
        char text[32];
        std::snprintf(text, sizeof(text), "%d / %d", listCount, listTotal);
        counts->SetText(text);
    }
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kGuildName)))
        name->SetText(g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildName() : std::string());
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// ---------------------------------------------------------------- the guild member list

CRankMemberList_2::CRankMemberList_2(CRankMemberListMgr* owner)
    : CRankListWindow(kWindowId, "GuildMember_Z.ui", owner) {
    // Without switch 16 these controls start disabled, yet the box keeps the check set by the base
    // constructor, so offline members are listed until Activate clears it for a player who is not
    // the master.
    if (!hud::ContentOn(16))
        for (int index : {int(kExpel), int(kOtherList), int(kShowOffline)}) EnableControl(index, false);
}

std::list<GuildListMember>* CRankMemberList_2::ModelList() const {
    return g_pGuildDataMgr ? &g_pGuildDataMgr->rankMemberList : nullptr;
}

void CRankMemberList_2::TakeCounts() {
    listTotal = g_pGuildDataMgr ? g_pGuildDataMgr->rankListTotal : 0;
    listCount = g_pGuildDataMgr ? g_pGuildDataMgr->rankListCount : 0;
}

void CRankMemberList_2::RequestList() {
    // The master's list comes in pages; it exists only with switch 16.
    hud::ContentOn(16) && IsOwnGuildMaster() ? SendGuildMemberList() : SendGuildMemberList2();
}

void CRankMemberList_2::Activate() {
    const bool hasGuild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
    // The master's path asks for the paged list and returns early, leaving the offline box and the
    // other list's button in the state they already have.
    if (hud::ContentOn(16) && IsOwnGuildMaster() && hasGuild) {
        SendGuildMemberList();
        EnableControl(kGuildManagerTab, hasGuild);
        CUIBase::Activate();
        return;
    }
    SendGuildMemberList2();
    EnableControl(kGuildManagerTab, hasGuild);
    CUIBase::Activate();
    // With the box cleared and disabled, the next Refresh shows a non-master the online members
    // alone.
    if (!IsOwnGuildMaster()) {
        EnableControl(kShowOffline, false);
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kShowOffline))) box->SetCheck(false);
    }
    // The other list needs switch 16 like the rest of the master's tools; without it the button stays off.
    const CPlayer* player = g_pPlayerEntity;
    EnableControl(kOtherList,
                  hud::ContentOn(16) && hasGuild && player && player->GetGuildId() == player->GetCharacterId());
}

// Returns true for a button handled here, while answer carries what OnLButtonUp reports to its
// caller. An invitation without a selected member is therefore handled but answered with false.
bool CRankMemberList_2::OnOwnButton(int index, bool& answer) {
    switch (index) {
        case kInvite: {
            hud::PlayUiSound("click.wav");
            const GuildListMember* member = SelectedMember();
            if (!member) {
                answer = false;
                return true;
            }
            // This invites the member to the player's party, by name; without a player or a party
            // object nothing is sent.
            if (CPlayer* player = g_pPlayerEntity)
                if (CPartyMgr* party = player->GetParty()) party->InviteByName(member->name);
            return true;
        }
        case kRefresh:
            hud::PlayUiSound("click.wav");
            RequestList();
            return true;
        case kExpel: {
            const GuildListMember* member = SelectedMember();
            CGuildWindowMgr2* window = owner ? owner->GetOwner() : nullptr;
            // Hands id and name to window 18 to ask about the expulsion; no request goes out from
            // this list.
            if (member && window) window->AskExpelMember(int(member->characterId), member->name);
            return true;
        }
        case kOtherList:
            hud::PlayUiSound("click.wav");
            // Deactivates this list and makes list 129 current. Both lists belong to the manager,
            // so this object still exists when the call returns.
            if (owner) owner->ShowList(129);
            return true;
        default: return false;
    }
}
