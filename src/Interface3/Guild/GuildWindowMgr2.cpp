/*
 * Hosts the four pages of the guild window and passes input, updates and drawing to the current
 * one. While the expel question is open it takes the mouse buttons and moves instead, and the
 * page's Update waits for its result. Changes in the guild model arrive at OnModelChanged, which
 * hands the kept answer to the page concerned whether or not that page is current. The manager
 * owns the pages and the question and deletes them.
 */
#include "Interface3/Guild/GuildWindowMgr2.h"

#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildHelp_2.h"
#include "Interface3/Guild/GuildManager_2.h"
#include "Interface3/Guild/RankManager_2.h"
#include "Interface3/Guild/RankMemberListMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"
#include "tables/TextMgr.h"
#include "utility/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <span>

CGuildWindowMgr2::CGuildWindowMgr2(CUIMgr* manager) : CUIBase(kWindowId), windowMgr(manager) {
    formationPage = new CRankManager_2(this);
    memberListPage = new CRankMemberListMgr(this);
    guildManagerPage = new CGuildManager_2(this);
    helpPage = new CGuildHelp_2(this);
    currentPage = formationPage;
    LoadLayout("Guild_Mgr_Z.ui");
    // The manager is a frame for its pages: a control of its own would take their input.
    if (GetControlCount() != 0) SetOpenable(false);
    else UpdateChildPositions();
}

CGuildWindowMgr2::~CGuildWindowMgr2() {
    delete formationPage;
    delete memberListPage;
    delete guildManagerPage;
    delete helpPage;
    CloseExpelDialog();
}

// Works with or without an open question, so callers need not test first. The member id is reset
// along with the dialog, so an id cannot carry over to a later question.
void CGuildWindowMgr2::CloseExpelDialog() {
    if (expelDialog) {
        expelDialog->Deactivate();
        delete expelDialog;
        expelDialog = nullptr;
    }
    expelMemberId = 0;
}

bool CGuildWindowMgr2::OnLButtonDown() {
    if (expelDialog) return expelDialog->OnLButtonDown();
    return currentPage && currentPage->OnLButtonDown();
}

bool CGuildWindowMgr2::OnLButtonUp() {
    if (expelDialog) return expelDialog->OnLButtonUp();
    return currentPage && currentPage->OnLButtonUp();
}

bool CGuildWindowMgr2::OnMouseMove() {
    if (expelDialog) return expelDialog->OnMouseMove();
    return currentPage && currentPage->OnMouseMove();
}

// The wheel reaches the page only while no question is open, and the return value is false even
// when the page got it.
bool CGuildWindowMgr2::OnMouseWheel(int delta) {
    if (!expelDialog && currentPage) currentPage->OnMouseWheel(delta);
    return false;
}

void CGuildWindowMgr2::Update(float seconds) {
    if (expelDialog) {
        expelDialog->Update(seconds);
        const int result = expelDialog->result;
        if (result == 0) return;  // the page waits with the question
        // Result 1 sends the request; any other nonzero result just closes the question. The send
        // must come before CloseExpelDialog, which sets expelMemberId to 0. The page is then
        // updated in the same call.
        if (result == 1) {
            SendGuildExpel(uint32_t(expelMemberId));
        }
        CloseExpelDialog();
    }
    if (currentPage) currentPage->Update(seconds);
}

void CGuildWindowMgr2::Show() {
    if (currentPage) currentPage->Show();
    // Drawn after the page so that the question lies on top of it.
    if (expelDialog) expelDialog->Show();
}

void CGuildWindowMgr2::Activate() {
    CUIBase::Activate();
    if (currentPage) currentPage->Activate();
}

void CGuildWindowMgr2::Deactivate() {
    m_active = false;
    // Hiding the window drops an open question without sending anything.
    CloseExpelDialog();
    if (currentPage) currentPage->Deactivate();
}

void CGuildWindowMgr2::SetRect(int x, int y, int, int) { MoveTo(x, y); }

void CGuildWindowMgr2::SetPosition(int x, int y) { MoveTo(x, y); }

bool CGuildWindowMgr2::HitTest() {
    if (currentPage) return currentPage->HitTest();
    return expelDialog && expelDialog->HitTest();
}

// The old page is deactivated before the new one is activated, and asking for the current page
// again restarts it the same way. An unknown id leaves no current page, which is why the other
// methods test currentPage for null.
void CGuildWindowMgr2::ShowPage(int pageId) {
    if (currentPage) currentPage->Deactivate();
    switch (pageId) {
        case kFormationPage: currentPage = formationPage; break;
        case kMemberListPage: currentPage = memberListPage; break;
        case kGuildManagerPage: currentPage = guildManagerPage; break;
        case kHelpPage: currentPage = helpPage; break;
        default: currentPage = nullptr; break;
    }
    if (currentPage) currentPage->Activate();
}

void CGuildWindowMgr2::MoveTo(int x, int y) {
    // Snapping comes first so that the manager and its pages get the same final position.
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    // Hidden pages are moved too, so a later ShowPage finds them in place. The casts give the list
    // the single element type it needs.
    for (CUIBase* page : {static_cast<CUIBase*>(formationPage), static_cast<CUIBase*>(memberListPage),
                          static_cast<CUIBase*>(guildManagerPage), static_cast<CUIBase*>(helpPage)})
        if (page) page->SetPosition(x, y);
}

void CGuildWindowMgr2::AskExpelMember(int memberId, const std::string& memberName) {
    // An earlier question is replaced, and an id of 0 only closes it. This call must stay ahead of
    // the assignment below, since it resets expelMemberId.
    CloseExpelDialog();
    if (memberId == 0) return;
    expelMemberId = memberId;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* question = texts ? texts->GetText(kExpelText) : nullptr;
    // The member's name comes directly before the question; if the text is missing, the name
    // stands alone.
    const std::string text = memberName + (question ? question : "");
    expelDialog = new CUIChildDlg(134, 0, 0, 0, 0, text.c_str(), 0.0f, true, true, false, false, 32, false, 0);
    expelDialog->Activate();
    expelDialog->CenterAtTop();
}

void CGuildWindowMgr2::RefreshGuildMemberList() {
    if (memberListPage) memberListPage->RefreshGuildMemberList();
}

void CGuildWindowMgr2::RefreshOtherMemberList() {
    if (memberListPage) memberListPage->RefreshOtherMemberList();
}

void CGuildWindowMgr2::SetMemberGrade(int memberId, int grade) {
    if (memberListPage) memberListPage->SetMemberGrade(memberId, grade);
}

void CGuildWindowMgr2::OnFormation(const uint8_t* answer) {
    if (formationPage) formationPage->LoadFormation(answer);
}

void CGuildWindowMgr2::OnFormationByName(const uint8_t* answer) {
    if (formationPage) formationPage->LoadFormationByName(answer);
}

void CGuildWindowMgr2::OnGuildInfo(const uint8_t* answer) {
    if (guildManagerPage) guildManagerPage->OnGuildInfo(answer);
}

void CGuildWindowMgr2::OnMemberAuthority(const uint8_t* answer) {
    if (guildManagerPage) guildManagerPage->OnMemberAuthority(answer);
}

// The change number selects both the kept bytes and the page that reads them. Guild info, grade
// and formation data shorter than their expected size are dropped, so those readers do not run
// past the end.
void CGuildWindowMgr2::OnModelChanged(int change) {
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    switch (change) {
    case guildmsg::kGuildInfoAnswered:
        if (kept.size() >= size_t(guildmsg::kGuildInfoBlockSize)) OnGuildInfo(kept.data());
        break;
    case guildmsg::kMemberGradeSet:
        if (kept.size() >= 5) {
            // Four bytes of member id, low byte first, then one byte of grade: 2A 01 00 00 03 sets
            // member 298 to grade 3.
            SetMemberGrade(le::I32(kept.data()), kept[4]);
        }
        break;
    case guildmsg::kMemberListChanged: RefreshGuildMemberList(); break;
    case guildmsg::kOtherMemberListChanged: RefreshOtherMemberList(); break;
    case guildmsg::kMemberAuthorityAnswered:
        if (!kept.empty()) OnMemberAuthority(kept.data());
        break;
    // Only ends the wait for an answer; the formation data itself is loaded by the two cases
    // below.
    case guildmsg::kFormationAnswerCame: formationRequestPending = 0; break;
    case guildmsg::kFormationAnswered:
    case guildmsg::kFormationByNameAnswered:
        // Both formation answers share this size check and differ only in the loader that gets the
        // block.
        if (kept.size() < size_t(kRankBlockSize)) break;
        change == guildmsg::kFormationAnswered ? OnFormation(kept.data()) : OnFormationByName(kept.data());
        break;
    default: break;
    }
}
