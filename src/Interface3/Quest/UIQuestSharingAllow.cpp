#include "Interface3/Quest/UIQuestSharingAllow.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Network/Disposer.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestSystemManager.h"

namespace KavelUIHelper {

namespace {

CUIQuestInfos* SharingInfosWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIQuestInfos*>(ui->FindWindowById(CUIQuestInfos::kWindowId)) : nullptr;
}

}  // namespace

CUIQuestSharingAllow::CUIQuestSharingAllow() : CUIBase(kWindowId) {
    LoadLayout("Quest_Popup.ui");
    UpdateChildPositions();
}

void CUIQuestSharingAllow::SetSharerName(const std::string& name) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kSharerName))) box->SetText(name);
}

void CUIQuestSharingAllow::SetQuestName(const std::string& name) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kQuestName))) box->SetText(name);
}

void CUIQuestSharingAllow::SendReply(uint8_t answer) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    uint8_t block[9];
    const uint32_t partyId = party ? party->partyId.id : 0, questId = uint32_t(m_questId);
    for (int i = 0; i < 4; ++i) {
        block[i] = uint8_t(partyId >> (8 * i));
        block[4 + i] = uint8_t(questId >> (8 * i));
    }
    block[8] = answer;
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kReplyOpcode, block, g_NullNuvorID2);
}

void CUIQuestSharingAllow::OnAccept() {
    if (m_questId >= 0) {
        if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->AcceptSharedQuest(m_questId);
        SendReply(kAccept);
    }
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIQuestSharingAllow::OnDecline() {
    if (m_questId >= 0) SendReply(kDecline);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIQuestSharingAllow::Activate() {
    m_active = true;
    if (CUIQuestInfos* infos = SharingInfosWindow()) infos->SetShareButtonEnabled(false);
}

void CUIQuestSharingAllow::Deactivate() {
    m_active = false;
    if (CUIQuestInfos* infos = SharingInfosWindow()) infos->SetShareButtonEnabled(true);
}

bool CUIQuestSharingAllow::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIQuestSharingAllow::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIQuestSharingAllow::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (i == kAcceptButton) OnAccept();
        else if (i == kCloseDecline || i == kDeclineButton) OnDecline();
        return true;
    }
    return IsMouseInRect();
}

void CUIQuestSharingAllow::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

}  // namespace KavelUIHelper
