/*
 * Puts a party member's quest offer to the player and sends the answer back. Accepting first tries
 * to take the quest and reports the outcome; declining only reports. While the offer is open, the
 * share button of the quest window is off.
 */
#include "Interface3/Quest/UIQuestSharingAllow.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Network/Disposer.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestSystemManager.h"
#include "Network/QuestRequests.h"

namespace KavelUIHelper {

namespace {

// Null when the manager or the quest window does not exist; callers then leave the share button
// alone.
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

// Without a player or a party the answer goes out with party id 0.
void CUIQuestSharingAllow::SendReply(int32_t questId, uint8_t answer) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    SendPartyQuestShareReply(party ? party->partyId.id : 0, questId, answer);
}

void CUIQuestSharingAllow::OnAccept(const UIEventRecord&) {
    // The id starts at -1, so a window that was given no quest closes without sending an answer.
    if (m_questId >= 0) {
        // A quest the manager refuses (20 accepted, another acceptance pending) is not accepted.
        QuestSystemManager* quests = QuestSystemManager::GetInstance();
        // The quest is taken before the reply is built, because the sharer has to learn the real
        // outcome: a refused quest goes back as kDecline although the player pressed accept.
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

// The button comes back on however the window was closed, by an answer or otherwise.
void CUIQuestSharingAllow::OnDeactivated() {
    if (CUIQuestInfos* infos = SharingInfosWindow()) infos->SetShareButtonEnabled(true);
}


}  // namespace KavelUIHelper
