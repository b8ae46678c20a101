#include "Interface3/Guild/GuildWindowMgr2.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildHelp_2.h"
#include "Interface3/Guild/GuildManager_2.h"
#include "Interface3/Guild/RankManager_2.h"
#include "Interface3/Guild/RankMemberListMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t GuildMgr2U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string GuildMgr2Field(const uint8_t* p, size_t size) {
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, size));
}

bool GuildMgr2Send(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

}  // namespace

CGuildWindowMgr2::RankRecord CGuildWindowMgr2::RankRecord::Parse(const uint8_t* r) {
    RankRecord record;
    record.characterId = GuildMgr2U32(r);
    record.name = GuildMgr2Field(r + 4, 21);
    record.valueA = r[25];
    record.online = r[26] != 0;
    record.valueB = r[27];
    record.level = int16_t(uint16_t(r[28] | r[29] << 8));
    return record;
}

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

bool CGuildWindowMgr2::OnMouseWheel(int delta) {
    if (!expelDialog && currentPage) currentPage->OnMouseWheel(delta);
    return false;
}

void CGuildWindowMgr2::Update(float seconds) {
    if (expelDialog) {
        expelDialog->Update(seconds);
        const int result = expelDialog->result;
        if (result == 0) return;  // the page waits with the question
        if (result == 1) {
            uint8_t block[4];
            for (int i = 0; i < 4; ++i) block[i] = uint8_t(uint32_t(expelMemberId) >> (8 * i));
            GuildMgr2Send(kExpelOpcode, block);
        }
        CloseExpelDialog();
    }
    if (currentPage) currentPage->Update(seconds);
}

void CGuildWindowMgr2::Show() {
    if (currentPage) currentPage->Show();
    if (expelDialog) expelDialog->Show();
}

void CGuildWindowMgr2::Activate() {
    CUIBase::Activate();
    if (currentPage) currentPage->Activate();
}

void CGuildWindowMgr2::Deactivate() {
    m_active = false;
    CloseExpelDialog();
    if (currentPage) currentPage->Deactivate();
}

void CGuildWindowMgr2::SetRect(int x, int y, int, int) { MoveTo(x, y); }

void CGuildWindowMgr2::SetPosition(int x, int y) { MoveTo(x, y); }

bool CGuildWindowMgr2::HitTest() {
    if (currentPage) return currentPage->HitTest();
    return expelDialog && expelDialog->HitTest();
}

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
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    for (CUIBase* page : {static_cast<CUIBase*>(formationPage), static_cast<CUIBase*>(memberListPage),
                          static_cast<CUIBase*>(guildManagerPage), static_cast<CUIBase*>(helpPage)})
        if (page) page->SetPosition(x, y);
}

void CGuildWindowMgr2::AskExpelMember(int memberId, const std::string& memberName) {
    CloseExpelDialog();
    if (memberId == 0) return;
    expelMemberId = memberId;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* question = texts ? texts->GetText(kExpelText) : nullptr;
    const std::string text = memberName + (question ? question : "");
    expelDialog = new CUIChildDlg(134, 0, 0, 0, 0, text.c_str(), 0.0f, true, true, false, false, 32, false, 0);
    expelDialog->Activate();
    expelDialog->CenterAtTop();
}

void CGuildWindowMgr2::RefreshGuildMemberList() { BuildRows(false); }

void CGuildWindowMgr2::RefreshOtherMemberList() { BuildRows(true); }

void CGuildWindowMgr2::SetMemberGrade(int memberId, int grade) {
    if (GuildDataManager* m = g_pGuildDataMgr)
        for (auto* list : {&m->rankMemberList, &m->otherRankMemberList})
            for (GuildListMember& entry : *list)
                if (entry.characterId == uint32_t(memberId)) entry.grade = grade;
    RefreshGuildMemberList();
    RefreshOtherMemberList();
}

void CGuildWindowMgr2::OnFormation(const uint8_t* answer) { LoadRankBlock(answer, false); }

void CGuildWindowMgr2::OnFormationByName(const uint8_t* answer) { LoadRankBlock(answer, true); }

void CGuildWindowMgr2::OnGuildInfo(const uint8_t* answer) {
    if (guildManagerPage) guildManagerPage->OnGuildInfo(answer);
}

void CGuildWindowMgr2::OnMemberAuthority(const uint8_t* answer) {
    if (guildManagerPage) guildManagerPage->OnMemberAuthority(answer);
}

void CGuildWindowMgr2::BuildRows(bool other) {
    std::vector<MemberRow>& rows = other ? m_otherMembers : m_members;
    rows.clear();
    GuildDataManager* m = g_pGuildDataMgr;
    if (!m) return;
    CPlayer* player = g_pPlayerEntity;
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const GuildListMember& member : other ? m->otherRankMemberList : m->rankMemberList) {
        if (player && member.characterId == player->GetCharacterId() && member.grade > 0)
            player->SetGuildGrade(member.grade);
        if (!member.online && !m_showOffline) continue;
        MemberRow row;
        row.characterId = member.characterId;
        row.name = member.name;
        const char* job = texts ? texts->GetJobText(member.kindWord) : nullptr;
        row.job = job ? job : "";
        row.level = member.listValue1;
        row.value = member.listValue2;
        row.gradeName = GuildDataManager::GetGradeName(member.grade);
        row.online = member.online;
        rows.push_back(std::move(row));
    }
}

void CGuildWindowMgr2::SetShowOffline(bool on) {
    m_showOffline = on;
    RefreshGuildMemberList();
    RefreshOtherMemberList();
}

bool CGuildWindowMgr2::RequestRankInfo() {
    CPlayer* player = g_pPlayerEntity;
    if (!player || formationRequestPending) return false;
    uint8_t block[4];
    const uint32_t id = player->GetCharacterId();
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(id >> (8 * i));
    if (!GuildMgr2Send(0x1C18, block)) return false;
    formationRequestPending = 1;
    return true;
}

bool CGuildWindowMgr2::RequestRankFind(const std::string& name) {
    if (name.empty() || name.size() > 20) return false;
    uint8_t block[21] = {};
    std::memcpy(block, name.data(), name.size());
    return GuildMgr2Send(0x1C19, block);
}

void CGuildWindowMgr2::LoadRankBlock(const uint8_t* b, bool searched) {
    m_rank = RankPage{};
    m_rank.searched = searched;
    m_rank.head = RankRecord::Parse(b + 1);
    m_rank.secondHead = RankRecord::Parse(b + 31);
    m_rank.hasSecondHead = m_rank.secondHead.characterId != 0;
    // The two counts share the block's fourteen records, members first.
    const int members = std::min<int>(b[61], kRankRecordsMax);
    const int subMembers = std::min<int>(b[62], kRankRecordsMax - members);
    for (int i = 0; i < members + subMembers; ++i)
        (i < members ? m_rank.members : m_rank.subMembers).push_back(RankRecord::Parse(b + 63 + RankRecord::kWireSize * i));
}
