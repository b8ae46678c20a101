#include "Interface3/Guild/RankManager_2.h"

#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/MainInterface/HudHelpers.h"

CRankManager_2::CRankManager_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("GuildFormation_Z.ui");
    UpdateChildPositions();
}

bool CRankManager_2::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CRankManager_2::OnMouseMove() { return DragGroupByTitle(m_dragX, m_dragY, m_owner); }

bool CRankManager_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        switch (i) {
            case kClose:
                hud::PlayUiSound("click.wav");
                if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr2::kWindowId);
                break;
            case kMemberListTab:
            case kGuildManagerTab:
            case kHelpTab:
                hud::PlayUiSound("click.wav");
                if (m_owner)
                    m_owner->ShowPage(i == kMemberListTab    ? CGuildWindowMgr2::kMemberListPage
                                      : i == kGuildManagerTab ? CGuildWindowMgr2::kGuildManagerPage
                                                              : CGuildWindowMgr2::kHelpPage);
                break;
            case kRefresh:
                if (m_owner && !m_owner->formationRequestPending) {
                    hud::PlayUiSound("click.wav");
                    m_owner->RequestRankInfo();
                }
                break;
            case kLeave:
                hud::PlayUiSound("click.wav");
                if (g_pGuildDataMgr) g_pGuildDataMgr->ConfirmLeaveGuild();
                break;
            default: break;
        }
        return true;
    }
    return false;
}

void CRankManager_2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kGuildName)))
        name->SetText(g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildName() : std::string());
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CRankManager_2::Activate() {
    CUIBase::Activate();
    if (CUIControlBase* tab = GetControl(kGuildManagerTab)) tab->SetEnabled(g_pGuildDataMgr && g_pGuildDataMgr->HasGuild());
}
