#include "Interface3/Guild/GuildManager_2.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildMemberAuthorityTab_2.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kNoGuildText = 7641;
constexpr int kNameDialogText = 7634, kNameConfirmText = 7509, kDisbandText = 7559;

// The local player is the master of his guild: the guild's id is its master's character id.
bool GuildPageIsMaster() {
    const GuildDataManager* m = g_pGuildDataMgr;
    return m && g_pPlayerEntity && m->HasGuild() && uint32_t(m->guildId) == g_pPlayerEntity->GetCharacterId();
}

void GuildPageSetText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

std::string GuildPageNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The first control to take the press.
bool GuildPagePress(const CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

// Images and every control, the notice area (control 1) last with the notice as plain text.
void GuildPageShowWithNotice(CUIBase& window, const std::string& notice) {
    for (size_t i = 0; i < window.GetImageCount(); ++i) window.DrawControl(window.GetImageControl(int(i)));
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (i != 1) window.DrawControl(window.GetControl(int(i)));
    GuildPageSetText(window, 1, notice);
    window.DrawControl(window.GetControl(1));
}


}  // namespace

// ---------------------------------------------------------------- guild information tab

CGuildInfoTab_2::CGuildInfoTab_2(CGuildManager_2* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_Guild_Tab1_Z.ui");
    if (GetControlCount() != size_t(kControlCount)) SetOpenable(false);
    else UpdateChildPositions();
}

bool CGuildInfoTab_2::OnLButtonDown() { return GuildPagePress(*this); }

bool CGuildInfoTab_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 0) {
            hud::PlayUiSound("click.wav");
            if (g_pGuildDataMgr && g_pGuildDataMgr->HasAlliance()) m_owner->SwitchTab(CAllianceInfoTab_2::kWindowId);
        } else if (i == 6) {
            hud::PlayUiSound("click.wav");
            m_owner->OpenNoticeBox();
        }
        return true;
    }
    return false;
}

void CGuildInfoTab_2::Show() {
    if (GetControlCount() != size_t(kControlCount)) return;
    const GuildDataManager* m = g_pGuildDataMgr;
    GuildPageSetText(*this, 2, m ? m->guildName : std::string());
    GuildPageSetText(*this, 3, m ? m->allyGuildName : std::string());
    GuildPageSetText(*this, 4, m ? m->masterName : std::string());
    GuildPageSetText(*this, 5, GuildPageNumber(m ? m->memberCount : 0));
    GuildPageShowWithNotice(*this, m ? m->guildMessage : std::string());
}

void CGuildInfoTab_2::Activate() {
    CUIBase::Activate();
    if (g_pGuildDataMgr && g_pGuildDataMgr->HasGuild()) SendGuildInfoRequest(0);
    else hud::ChatLine(hud::GameText(kNoGuildText), 2);
}

// ---------------------------------------------------------------- alliance tab

CAllianceInfoTab_2::CAllianceInfoTab_2(CGuildManager_2* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_Guild_Tab2_Z.ui");
    if (GetControlCount() != size_t(kControlCount)) SetOpenable(false);
    else UpdateChildPositions();
}

bool CAllianceInfoTab_2::OnLButtonDown() { return GuildPagePress(*this); }

bool CAllianceInfoTab_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 0) {
            hud::PlayUiSound("click.wav");
            m_owner->SwitchTab(CGuildInfoTab_2::kWindowId);
        } else if (i == 5) {
            hud::PlayUiSound("click.wav");
            m_owner->OpenNoticeBox();
        }
        return true;
    }
    return false;
}

void CAllianceInfoTab_2::Show() {
    if (GetControlCount() != size_t(kControlCount)) return;
    const GuildDataManager* m = g_pGuildDataMgr;
    GuildPageSetText(*this, 2, m ? m->allyGuildName : std::string());
    GuildPageSetText(*this, 3, m ? m->allyMasterName : std::string());
    GuildPageSetText(*this, 4, GuildPageNumber(m ? m->allyMemberCount : 0));
    GuildPageShowWithNotice(*this, m ? m->allyGuildMessage : std::string());
}

void CAllianceInfoTab_2::Activate() {
    CUIBase::Activate();
    if (g_pGuildDataMgr && g_pGuildDataMgr->HasAlliance()) SendGuildInfoRequest(1);
    else hud::ChatLine(hud::GameText(kNoGuildText), 2);
}

// ---------------------------------------------------------------- grade authority tab

CGuildGradeAuthorityTab_2::CGuildGradeAuthorityTab_2(CGuildManager_2* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_Guild_Tab3_Z.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    ShowGradeAuthorities(1);
}

void CGuildGradeAuthorityTab_2::ShowGradeAuthorities(int grade) {
    // Boxes 5-9 by grade: the higher the grade, the more authorities.
    static constexpr uint8_t kBoxes[6] = {0x00, 0x04, 0x04, 0x0C, 0x1C, 0x1F};
    const uint8_t bits = grade >= 1 && grade <= 5 ? kBoxes[grade] : 0;
    for (int k = 0; k < 5; ++k)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstBox + k))) {
            box->SetCheck((bits >> k) & 1);
            box->SetEnabled(false);
        }
}

bool CGuildGradeAuthorityTab_2::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i)
        if ((i < kFirstBox || i > kFirstBox + 4) && GetControl(i)->OnLButtonDown()) return true;
    return false;
}

bool CGuildGradeAuthorityTab_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if ((i >= kFirstBox && i <= kFirstBox + 4) || !GetControl(i)->OnLButtonUp()) continue;
        if (i < kFirstBox) {
            hud::PlayUiSound("click.wav");
            ShowGradeAuthorities(5 - i);
        } else if (i == kMemberTab) {
            hud::PlayUiSound("click.wav");
            m_owner->SwitchTab(CGuildMemberAuthorityTab_2::kWindowId);
        } else if (i >= kApply && i <= kMinus && GuildPageIsMaster()) {
            if (i == kApply) {
                hud::PlayUiSound("click.wav");
                g_pGuildDataMgr->RequestGuildRate(m_rate);
            } else if (i == kPlus) {
                hud::PlayUiSound("click.wav");
                m_rate = std::min(m_rate + 1, kRateMax);
            } else {
                m_rate = std::max(m_rate - 1, 0);
            }
        }
        return true;
    }
    return false;
}

bool CGuildGradeAuthorityTab_2::OnMouseMove() {
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (i < kFirstBox || i > kFirstBox + 4) GetControl(i)->OnMouseMove();
    return HitTest();
}

void CGuildGradeAuthorityTab_2::Show() {
    if (GetControlCount() != size_t(kControlCount)) return;
    char rate[16];
    std::snprintf(rate, sizeof rate, "%d %%", m_rate);
    GuildPageSetText(*this, kRate, rate);
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CGuildGradeAuthorityTab_2::Activate() {
    CUIBase::Activate();
    m_rate = g_pGuildDataMgr ? std::clamp(int(g_pGuildDataMgr->gradeSetting), 0, kRateMax) : 0;
}

// ---------------------------------------------------------------- notice box

CGuildInfoMsgBox_2::CGuildInfoMsgBox_2(int tabId, CGuildManager_2* owner) : CUIBase(tabId), m_owner(owner) {
    LoadLayout("Guild_Messege.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(2))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kInputMax);
        edit->SetText("");
    }
}

void CGuildInfoMsgBox_2::SetText(const char* text) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(2))) edit->SetText(text);
}

bool CGuildInfoMsgBox_2::SendNotice() {
    const bool guild = m_id == CGuildInfoTab_2::kWindowId, alliance = m_id == CAllianceInfoTab_2::kWindowId;
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(2));
    if (!(guild || alliance) || !edit) return false;
    char text[1024] = {};
    edit->GetText(text);
    return (guild ? SendGuildNotice(text) : SendGuildAllyNotice(text)) == 0;
}

bool CGuildInfoMsgBox_2::OnLButtonDown() { return GuildPagePress(*this); }

bool CGuildInfoMsgBox_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 0) {
            hud::PlayUiSound("click.wav");
            if (SendNotice()) m_owner->CloseNoticeBox();  // deletes this box
        } else if (i == 1) {
            hud::PlayUiSound("click.wav");
            m_owner->CloseNoticeBox();
        }
        return true;
    }
    return false;
}

void CGuildInfoMsgBox_2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// ---------------------------------------------------------------- the page

CGuildManager_2::CGuildManager_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_Guild_Z.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_infoTab = new CGuildInfoTab_2(this);
    m_allianceTab = new CAllianceInfoTab_2(this);
    m_gradeTab = new CGuildGradeAuthorityTab_2(this);
    m_memberTab = new CGuildMemberAuthorityTab_2(this);
    m_upperTab = m_infoTab;
    m_lowerTab = m_gradeTab;
    if (!hud::ContentOn(50)) GetControl(kGuildWar)->SetEnabled(false);
}

CGuildManager_2::~CGuildManager_2() {
    delete m_infoTab;
    delete m_allianceTab;
    delete m_gradeTab;
    delete m_memberTab;
    CloseDialog(m_nameDialog);
    CloseDialog(m_nameConfirm);
    CloseDialog(m_disbandConfirm);
    CloseNoticeBox();
}

void CGuildManager_2::CloseDialog(CUIChildDlg*& slot) {
    if (!slot) return;
    slot->Deactivate();
    delete slot;
    slot = nullptr;
}

CUIChildDlg* CGuildManager_2::MakeDialog(CUIChildDlg*& slot, int textId, bool withEdit) {
    CloseDialog(slot);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    slot = new CUIChildDlg(134, x, y, 0, 0, hud::GameText(textId), 0.0f, true, true, withEdit, false, 32, false, 0);
    slot->Activate();
    return slot;
}

void CGuildManager_2::OpenNameDialog() { MakeDialog(m_nameDialog, kNameDialogText, true)->CenterOnScreen(); }

void CGuildManager_2::OpenNameConfirm() {
    CUIChildDlg* dialog = MakeDialog(m_nameConfirm, kNameConfirmText, false);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    dialog->SetPosition(x, y);
}

void CGuildManager_2::OpenDisbandConfirm() { MakeDialog(m_disbandConfirm, kDisbandText, false)->CenterOnScreen(); }

void CGuildManager_2::OpenNoticeBox() {
    CloseNoticeBox();
    if (!m_upperTab) return;
    m_noticeBox = new CGuildInfoMsgBox_2(m_upperTab->GetId(), this);
    m_noticeBox->Activate();
    m_noticeBox->ApplyAnchor(4);
    m_noticeBox->SetPosition(m_noticeBox->GetX(), m_noticeBox->GetY());
}

void CGuildManager_2::CloseNoticeBox() {
    if (!m_noticeBox) return;
    m_noticeBox->Deactivate();
    delete m_noticeBox;
    m_noticeBox = nullptr;
}

void CGuildManager_2::SwitchTab(int tabId) {
    CUIBase* tab = nullptr;
    CUIBase** area = nullptr;
    switch (tabId) {
        case CGuildInfoTab_2::kWindowId: tab = m_infoTab, area = &m_upperTab; break;
        case CAllianceInfoTab_2::kWindowId: tab = m_allianceTab, area = &m_upperTab; break;
        case CGuildGradeAuthorityTab_2::kWindowId: tab = m_gradeTab, area = &m_lowerTab; break;
        case CGuildMemberAuthorityTab_2::kWindowId: tab = m_memberTab, area = &m_lowerTab; break;
        default: return;
    }
    if (!tab || *area == tab) return;
    if (*area) (*area)->Deactivate();
    *area = tab;
    tab->Activate();
}

void CGuildManager_2::OnGuildInfo(const uint8_t* answer) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->ApplyGuildInfoRecord(answer);
}

void CGuildManager_2::OnMemberAuthority(const uint8_t* answer) {
    if (m_memberTab) m_memberTab->OnAuthorityAnswer(answer);
}

bool CGuildManager_2::OnLButtonDown() {
    if (m_nameDialog) return m_nameDialog->OnLButtonDown();
    if (m_nameConfirm) return m_nameConfirm->OnLButtonDown();
    if (m_noticeBox) return m_noticeBox->OnLButtonDown();
    if (m_disbandConfirm) {
        m_disbandConfirm->OnLButtonDown();
        return true;
    }
    if (PressAndStartDrag(m_dragX, m_dragY)) return true;
    if (m_upperTab && m_upperTab->OnLButtonDown()) return true;
    return m_lowerTab && m_lowerTab->OnLButtonDown();
}

bool CGuildManager_2::OnLButtonUp() {
    if (m_nameDialog) return m_nameDialog->OnLButtonUp();
    if (m_nameConfirm) return m_nameConfirm->OnLButtonUp();
    if (m_noticeBox) return m_noticeBox->OnLButtonUp();
    if (m_disbandConfirm) {
        m_disbandConfirm->OnLButtonUp();
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kTitle || i == kGuildName) return true;
        hud::PlayUiSound("click.wav");
        GuildDataManager* m = g_pGuildDataMgr;
        switch (i) {
            case kClose:
                if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr2::kWindowId);
                break;
            case kFormationTab: m_owner->ShowPage(CGuildWindowMgr2::kFormationPage); break;
            case kMemberListTab: m_owner->ShowPage(CGuildWindowMgr2::kMemberListPage); break;
            case kLeave:
                // The master disbands instead; without a master id nothing is asked.
                if (m && g_pPlayerEntity && m->guildId != 0 && uint32_t(m->guildId) != g_pPlayerEntity->GetCharacterId())
                    hud::ContentOn(16) ? m->ConfirmLeaveGuildAlt() : m->ConfirmLeaveGuild();
                break;
            case kNameDialog: OpenNameDialog(); break;
            case kDisband:
                if (GuildPageIsMaster()) OpenDisbandConfirm();
                break;
            case kHelpTab: m_owner->ShowPage(CGuildWindowMgr2::kHelpPage); break;
            case kGuildWar:
                if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->OpenWindow(196, 0);
                break;
            default: break;
        }
        return true;
    }
    if (m_upperTab && m_upperTab->OnLButtonUp()) return true;
    return m_lowerTab && m_lowerTab->OnLButtonUp();
}

bool CGuildManager_2::OnMouseMove() {
    for (CUIBase* child : {static_cast<CUIBase*>(m_nameDialog), static_cast<CUIBase*>(m_nameConfirm),
                           static_cast<CUIBase*>(m_noticeBox), static_cast<CUIBase*>(m_disbandConfirm)})
        if (child) child->OnMouseMove();
    DragGroupByTitle(m_dragX, m_dragY, m_owner);
    if (m_upperTab) m_upperTab->OnMouseMove();
    if (m_lowerTab) m_lowerTab->OnMouseMove();
    return HitTest();
}

void CGuildManager_2::SendTypedName() {
    // The name check refused anything longer; the length is asked again before it goes out.
    if (m_typedName.empty() || m_typedName.size() > size_t(kNameMax)) return;
    hud::ContentOn(16) ? SendGuildInviteName2(m_typedName) : SendGuildInviteName(m_typedName);
}

void CGuildManager_2::Update(float seconds) {
    if (m_nameDialog) {
        m_nameDialog->Update(seconds);
        const int result = m_nameDialog->result;
        if (result == 0) return;
        if (result == 1) {
            m_typedName = m_nameDialog->GetEditText();
            FontClass* fonts = FontClass::GetInstance();
            const int code = fonts ? fonts->CheckGuildName(m_typedName.c_str()) : 7;
            if (code != 0) {
                if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowNameCheckError(code);
            } else {
                OpenNameConfirm();
            }
        }
        CloseDialog(m_nameDialog);
    }
    if (m_nameConfirm) {
        m_nameConfirm->Update(seconds);
        const int result = m_nameConfirm->result;
        if (result == 0) return;
        if (result == 1) SendTypedName();
        CloseDialog(m_nameConfirm);
    }
    if (m_disbandConfirm) {
        m_disbandConfirm->Update(seconds);
        const int result = m_disbandConfirm->result;
        if (result == 0) return;
        if (result == 1) {
            SendGuildDissolve();
        }
        CloseDialog(m_disbandConfirm);
    }
    if (m_upperTab) m_upperTab->Update(seconds);
    if (m_lowerTab) m_lowerTab->Update(seconds);
}

void CGuildManager_2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (GetControlCount() == size_t(kControlCount))
        GuildPageSetText(*this, kGuildName, g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildName() : std::string());
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (m_upperTab) m_upperTab->Show();
    if (m_lowerTab) m_lowerTab->Show();
    for (CUIBase* child : {static_cast<CUIBase*>(m_nameDialog), static_cast<CUIBase*>(m_nameConfirm),
                           static_cast<CUIBase*>(m_noticeBox), static_cast<CUIBase*>(m_disbandConfirm)})
        if (child) child->Show();
}

void CGuildManager_2::Activate() {
    CUIBase::Activate();
    if (m_upperTab) m_upperTab->Activate();
    if (m_lowerTab) m_lowerTab->Activate();
}

void CGuildManager_2::Deactivate() {
    CUIBase::Deactivate();
    if (m_upperTab) m_upperTab->Deactivate();
    if (m_lowerTab) m_lowerTab->Deactivate();
    CloseDialog(m_nameDialog);
    CloseDialog(m_nameConfirm);
    CloseDialog(m_disbandConfirm);
    CloseNoticeBox();
}

void CGuildManager_2::SetPosition(int x, int y) {
    MoveAndPlace(x, y);
    for (CUIBase* tab : {static_cast<CUIBase*>(m_infoTab), static_cast<CUIBase*>(m_allianceTab),
                         static_cast<CUIBase*>(m_gradeTab), static_cast<CUIBase*>(m_memberTab)})
        if (tab) tab->SetPosition(x, y);
}

bool CGuildManager_2::HitTest() {
    for (CUIBase* child : {static_cast<CUIBase*>(m_nameDialog), static_cast<CUIBase*>(m_nameConfirm),
                           static_cast<CUIBase*>(m_noticeBox), static_cast<CUIBase*>(m_disbandConfirm)})
        if (child && child->HitTest()) return true;
    return IsMouseInRect();
}
