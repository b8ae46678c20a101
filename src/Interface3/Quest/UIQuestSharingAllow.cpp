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

CUIQuestSharingAllow::CUIQuestSharingAllow() : UIHelperTableWindow(kWindowId, "Quest_Popup.ui") {
    UpdateChildPositions();
    m_buttonHandlers.Register(kCloseDecline, kLButtonUp, &CUIQuestSharingAllow::OnDecline);
    m_buttonHandlers.Register(kAcceptButton, kLButtonUp, &CUIQuestSharingAllow::OnAccept);
    m_buttonHandlers.Register(kDeclineButton, kLButtonUp, &CUIQuestSharingAllow::OnDecline);
    m_dragButton = kTitle;
    m_draggable = true;
}

void CUIQuestSharingAllow::SetSharerName(const std::string& name) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kSharerName))) box->SetText(name);
}

void CUIQuestSharingAllow::SetQuestName(const std::string& name) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kQuestName))) box->SetText(name);
}

void CUIQuestSharingAllow::SendReply(int32_t questId, uint8_t answer) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    uint8_t block[9];
    const uint32_t partyId = party ? party->partyId.id : 0, quest = uint32_t(questId);
    for (int i = 0; i < 4; ++i) {
        block[i] = uint8_t(partyId >> (8 * i));
        block[4 + i] = uint8_t(quest >> (8 * i));
    }
    block[8] = answer;
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kReplyOpcode, block, g_NullNuvorID2);
}

void CUIQuestSharingAllow::OnAccept(const UIEventRecord&) {
    if (m_questId >= 0) {
        // A quest the manager refuses (20 accepted, another acceptance pending) is not accepted.
        QuestSystemManager* quests = QuestSystemManager::GetInstance();
        const bool taken = quests && quests->AcceptSharedQuest(m_questId);
        SendReply(m_questId, taken ? kAccept : kDecline);
    }
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIQuestSharingAllow::OnDecline(const UIEventRecord&) {
    if (m_questId >= 0) SendReply(m_questId, kDecline);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIQuestSharingAllow::OnActivated() {
    if (CUIQuestInfos* infos = SharingInfosWindow()) infos->SetShareButtonEnabled(false);
}

void CUIQuestSharingAllow::OnDeactivated() {
    if (CUIQuestInfos* infos = SharingInfosWindow()) infos->SetShareButtonEnabled(true);
}


}  // namespace KavelUIHelper
