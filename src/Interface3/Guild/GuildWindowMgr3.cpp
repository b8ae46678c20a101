/*
 * Routes the guild window's input, update and drawing to one current page, while all four pages
 * exist from construction to destruction. Activate reads the player's guild id and keeps the
 * finding in hasGuild, which ShowPage then obeys, so the flag is as fresh as the last activation.
 * Both change pages by closing the old one, moving the pointer and opening the new one. Model
 * changes go to the page they concern, whether or not it is the current one.
 */
#include "Interface3/Guild/GuildWindowMgr3.h"

#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildMessage.h"
#include "Interface3/Guild/UIGuildHelp.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"
#include "Interface3/Guild/UIGuildSkill.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/NpcServiceProtocols.h"

CGuildWindowMgr3::CGuildWindowMgr3(CUIMgr* manager) : CUIBase(kWindowId), windowMgr(manager) {
    memberPage = new CUIGuildMemberMgr(this);
    messagePage = new CUIGuildMsgManager(this);
    skillPage = new CUIGuildSkill(this);
    helpPage = new CUIGuildHelp(this);
    currentPage = memberPage;
    CopyLayout(helpPage);
    LoadLayout("Guild_Mgr_Z.ui");
    // The manager is a frame for its pages: a control of its own would take their input.
    if (GetControlCount() != 0) SetOpenable(false);
    else UpdateChildPositions();
}

// currentPage is an alias of one of these four and owns nothing, so it is not deleted.
CGuildWindowMgr3::~CGuildWindowMgr3() {
    delete memberPage;
    delete messagePage;
    delete skillPage;
    delete helpPage;
}

bool CGuildWindowMgr3::OnLButtonDown() { return currentPage && currentPage->OnLButtonDown(); }
bool CGuildWindowMgr3::OnLButtonUp() { return currentPage && currentPage->OnLButtonUp(); }
bool CGuildWindowMgr3::OnLButtonDblClk() { return currentPage && currentPage->OnLButtonDblClk(); }
bool CGuildWindowMgr3::OnMouseMove() { return currentPage && currentPage->OnMouseMove(); }
bool CGuildWindowMgr3::OnRButtonDown() { return currentPage && currentPage->OnRButtonDown(); }
bool CGuildWindowMgr3::OnRButtonUp() { return currentPage && currentPage->OnRButtonUp(); }

// The result is false even when the page has scrolled, so it does not tell the caller whether the
// wheel was used.
bool CGuildWindowMgr3::OnMouseWheel(int delta) {
    if (currentPage) currentPage->OnMouseWheel(delta);
    return false;
}

void CGuildWindowMgr3::Update(float seconds) {
    if (currentPage) currentPage->Update(seconds);
}

void CGuildWindowMgr3::Show() {
    if (currentPage) currentPage->Show();
}

void CGuildWindowMgr3::Activate() {
    hasGuild = 1;
    // A missing player counts as having no guild. The old page is closed before the pointer moves,
    // since Deactivate reaches only the current page. The help page then stays current, even if a
    // later activation finds a guild, until ShowPage picks another.
    if (!g_pPlayerEntity || g_pPlayerEntity->GetGuildId() == 0) {
        hasGuild = 0;
        hud::ChatLine(hud::GameText(kNoGuildText), 12);
        if (currentPage) currentPage->Deactivate();
        currentPage = helpPage;
    }
    CUIBase::Activate();
    if (currentPage) currentPage->Activate();
}

void CGuildWindowMgr3::Deactivate() {
    m_active = false;
    if (currentPage) currentPage->Deactivate();
}

void CGuildWindowMgr3::SetRect(int x, int y, int, int) { MoveTo(x, y); }

void CGuildWindowMgr3::SetPosition(int x, int y) { MoveTo(x, y); }

bool CGuildWindowMgr3::HitTest() { return currentPage && currentPage->HitTest(); }

void CGuildWindowMgr3::OnResolutionChanged() {
    // MoveTo runs after the anchor so that the pages, hidden ones too, take over the manager's
    // corner.
    ApplyAnchor(m_anchorKind);
    MoveTo(m_x, m_y);
}

void CGuildWindowMgr3::ResetPosition() { ResetToLayout(); }  // its SetPosition moves every page

void CGuildWindowMgr3::ShowPage(int pageId) {
    // Tested before the Deactivate below, so a refusal leaves the current page open. It also
    // precedes the guild test: with the switch off, a player without a guild gets text 106 and no
    // change of page.
    if (pageId == kSkillPage && !hud::ContentOn(102)) {
        hud::ChatLine(hud::GameText(kNoSkillPageText), 12);
        return;
    }
    if (currentPage) currentPage->Deactivate();
    switch (pageId) {
        case kMemberPage: currentPage = memberPage; break;
        case kMessagePage: currentPage = messagePage; break;
        case kSkillPage: currentPage = skillPage; break;
        case kHelpPage: currentPage = helpPage; break;
        default: currentPage = nullptr; break;
    }
    // Overrides the choice above, unknown ids included: with hasGuild 0, ShowPage(288) picks
    // memberPage, then helpPage, and activates only the latter.
    if (hasGuild == 0) currentPage = helpPage;
    if (currentPage) currentPage->Activate();
}

void CGuildWindowMgr3::MoveTo(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    for (CUIBase* page : {static_cast<CUIBase*>(memberPage), static_cast<CUIBase*>(messagePage),
                          static_cast<CUIBase*>(skillPage), static_cast<CUIBase*>(helpPage)})
        if (page) page->SetPosition(x, y);
}

void CGuildWindowMgr3::RemoveMember(int memberId) {
    if (memberPage) memberPage->RemoveMember(uint32_t(memberId));
}

void CGuildWindowMgr3::RefreshMembers() {
    if (!memberPage) return;
    memberPage->ResetNodeCaptions();
    memberPage->RefreshChart();
    memberPage->RefreshMemberList();
    memberPage->CountFreeSlots();
}

void CGuildWindowMgr3::ClearMembers() {
    if (!memberPage) return;
    memberPage->ClearMemberList();
    memberPage->ClearNodeCaptions();
}

void CGuildWindowMgr3::ReloadMemberRights() {
    if (memberPage) memberPage->ReloadMemberRights();
}

void CGuildWindowMgr3::RefreshSkillPage() {
    if (skillPage) skillPage->Refresh();
}

void CGuildWindowMgr3::OnModelChanged(int change) {
    if (change == screens::kGuildChanged) RefreshSkillPage();
    if (change == guild::kMembersAndSkillsChanged) {
        RefreshSkillPage();
        RefreshMembers();
    }
    if (change == guildmsg::kMembersCleared) ClearMembers();
    // The change code says only that somebody left; the member's id is the value kept under this
    // window's id.
    if (change == guildmsg::kMemberRemoved) RemoveMember(screens::KeptValue(kWindowId, change));
    if (change == guildmsg::kMemberRightsReloaded) ReloadMemberRights();
    // Relies on the codes between these two bounds all belonging to the message page; a new code
    // placed between them is forwarded as well.
    if (change >= guildmsg::kGuildTextsChanged && change <= guildmsg::kRankEntriesChanged && messagePage)
        messagePage->OnModelChanged(change);
    // The compensation answer's attack road, for the message manager's page 467.
    if (change == npcservice::kAttackRoad)
        if (auto* page = dynamic_cast<CUIGuildMessage2*>(GetMsgManager().GetPage(CUIGuildMessage2::kWindowId))) {
            const NpcServiceBoard::Compensation& road = GetNpcServiceBoard().compensation;
            page->ShowAttackRoad(road.roadKind, road.roadTime);
        }
}
