#include "Interface3/Quest/UIQuestInfos.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestAlarmMaximize.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestSharingAllow.h"
#include "Network/Disposer.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"

#include <cstdio>
#include <vector>

namespace KavelUIHelper {

namespace {

uint32_t InfosReadU32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void InfosRemoveAll(std::string& text, const std::string& piece) {
    if (piece.empty()) return;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
}

CPartyMgr* InfosParty() { return g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr; }

std::string InfosQuestName(int32_t questId) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const CQuestInfo* record = quests ? quests->GetQuestInfoMap().Find(questId) : nullptr;
    return record ? record->GetName() : std::string();
}

template <typename W>
W* InfosWindow(CUIMgr* ui) {
    return ui ? dynamic_cast<W*>(ui->FindWindowById(W::kWindowId)) : nullptr;
}

}  // namespace

CUIQuestInfos::CUIQuestInfos(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("quest_2.ui");
    UpdateChildPositions();
    ButtonLook(kShare, false, true);
    ButtonLook(kRewardPage1, false, false);
    ButtonLook(kRewardPage2, false, false);
    for (int i = 0; i < 8; ++i)
        if (CUIControlBase* slot = GetControl(kFirstReward + i)) slot->SetVisible(false);
    Reset();
    if (m_manager) {
        for (CUIBase* summary : {static_cast<CUIBase*>(new CUIQuestAlarmMaximize(m_manager)),
                                 static_cast<CUIBase*>(new CUIQuestAlarmMinimize(m_manager))}) {
            m_manager->AddWindow(summary);
            summary->Deactivate();
        }
    }
}

std::string CUIQuestInfos::LevelText(int level) {
    return level <= 115 ? std::to_string(level) : "(+" + std::to_string(level - 115) + ")";
}

void CUIQuestInfos::SetText(int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

void CUIQuestInfos::ButtonLook(int control, bool enabled, bool pressedLook) {
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(control));
    if (!button) return;
    button->SetEnabled(enabled);
    button->SetHighlight(pressedLook);
}

void CUIQuestInfos::SetShareButtonEnabled(bool on) { ButtonLook(kShare, on, !on); }
void CUIQuestInfos::SetNpcButtonEnabled(bool on) { ButtonLook(kNpc, on, !on); }
void CUIQuestInfos::SetGiveUpButtonEnabled(bool on) {
    if (CUIControlBase* button = GetControl(kGiveUp)) button->SetEnabled(on);
}

void CUIQuestInfos::SetTrackerTreeEnabled(bool on) {
    if (auto* tracker = InfosWindow<CUIQuestAlarmList>(m_manager))
        if (CUIControlTree* tree = tracker->GetQuestTree()) tree->SetEnabled(on);
}

void CUIQuestInfos::Reset() {
    m_quest = nullptr;
    m_rewardPageStart = 0;
    ButtonLook(kRewardPage1, true, false);
    ButtonLook(kRewardPage2, true, false);
    for (int c = kName; c <= kRewardChoice; ++c) SetText(c, "");
    for (int c : {kObjectiveList, kSummaryList, kDialogList})
        if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(c))) list->ResetContent();
    for (int i = 0; i < 8; ++i)
        if (CUIControlBase* slot = GetControl(kFirstReward + i)) slot->SetVisible(false);
    ButtonLook(kNpc, false, true);
    ButtonLook(kShare, false, true);
}

void CUIQuestInfos::UpdateRewardPageButtons() {
    ButtonLook(kRewardPage1, false, false);
    ButtonLook(kRewardPage2, false, false);
    if (m_rewardPageStart == 0) {
        ButtonLook(kRewardPage1, false, true);
        ButtonLook(kRewardPage2, true, false);
    } else {
        ButtonLook(kRewardPage2, false, true);
        ButtonLook(kRewardPage1, true, false);
    }
}

void CUIQuestInfos::OnRewardPage(int start) {
    if (!m_quest) return;
    m_rewardPageStart = start;
    const int count = m_quest->GetRewardItemCount();
    for (int i = 0; i < 8; ++i)
        if (CUIControlBase* slot = GetControl(kFirstReward + i)) slot->SetVisible(start + i < count);
    UpdateRewardPageButtons();
}

bool CUIQuestInfos::ShowQuest(const CQuestInfo* record) {
    if (!record || record == m_quest || GetControlCount() != kControls) return false;
    Reset();
    m_quest = record;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* npc = scripts ? scripts->FindScript(uint32_t(record->GetNpcId())) : nullptr;
    m_npcName = npc ? (npc->KoreanName.empty() ? npc->Name : npc->KoreanName) : hud::GameText(70432);
    SetText(kName, record->GetName());
    std::string races;
    if (quests) quests->GetRaceClassText(record, races);
    InfosRemoveAll(races, hud::GameText(1600001));
    SetText(kRaces, races);
    SetText(kRequiredLevel, LevelText(record->GetRequiredLevel()));
    SetText(kQuestLevel, LevelText(record->GetQuestLevel()));
    SetText(kNpcName, m_npcName);
    std::string time;
    if (quests) quests->GetTimeLimitText(record, time);
    InfosRemoveAll(time, hud::GameText(1600016));
    SetText(kTimeLimit, time.empty() || time == " " ? std::string(hud::GameText(70432)) : time);

    auto* objectives = dynamic_cast<CUIControlListBox*>(GetControl(kObjectiveList));
    if (objectives) {
        QuestSystem* quest = quests ? quests->FindAcceptedQuest(record->GetQuestId()) : nullptr;
        if (quest) {
            std::vector<QuestObjectiveRow> rows;
            quest->GetObjectiveRows(rows);
            for (const QuestObjectiveRow& row : rows) {
                std::string text = row.text;
                if (row.complete) text += std::string(" ") + hud::GameText(1100007);
                const int at = objectives->AddString(text.c_str(), 17);
                if (CUIListBoxItem* item = objectives->GetItem(at)) {
                    item->extraData["EntityID"] = new CExtraDataINT(row.id);
                    item->extraData["EntityType"] = new CExtraDataINT(row.iconKind);
                    item->extraData["EntityName"] = new CExtraDataString(row.name);
                    item->extraData["QuestTemplate"] = new CExtraDataPointer(const_cast<CQuestInfo*>(record));
                    item->extraData["Complete"] = new CExtraDataBOOL(row.complete != 0);
                    item->extraData["QuestType"] = new CExtraDataINT(row.type);
                }
            }
        }
        objectives->AddString("", 13);
        objectives->SetScrollPos(0);
    }
    if (auto* summary = dynamic_cast<CUIControlListBox*>(GetControl(kSummaryList))) {
        std::vector<std::string> lines;
        if (quests) quests->GetRewardLines(record, lines);
        for (const std::string& line : lines) summary->AddString(line.c_str(), 13);
        summary->SetScrollPos(0);
    }
    OnRewardPage(0);
    if (record->GetRewardItemCount() < 8) {
        ButtonLook(kRewardPage1, false, false);
        ButtonLook(kRewardPage2, false, false);
    }
    if (auto* dialog = dynamic_cast<CUIControlListBox*>(GetControl(kDialogList))) {
        auto* tracker = InfosWindow<CUIQuestAlarmList>(m_manager);
        if (tracker && tracker->GetSelectedTab() == 0 && quests) {
            std::string text;
            if (quests->LoadQuestDialog(record, 8, text) && text.size() > 1) {
                dialog->AddString(text.c_str(), 13);
                dialog->AddString(" ", 13);
            }
            text.clear();
            if (quests->LoadQuestDialog(record, 0, text) && !text.empty()) dialog->AddString(text.c_str(), 13);
        }
        dialog->SetScrollPos(0);
    }
    const int choose = record->GetRewardChoiceCount(), entries = record->GetRewardItemCount();
    char line[512] = "";
    CTextMgr* texts = CTextMgr::GetInstance();
    if (choose == 0) std::snprintf(line, sizeof line, "%s", hud::GameText(9000022));
    else if (choose <= entries && texts) texts->FormatText(choose < entries ? 9000021 : 9000020, line, sizeof line, "%d", choose);
    SetText(kRewardChoice, line);
    ButtonLook(kNpc, true, false);
    return true;
}

void CUIQuestInfos::MoveKeepingScroll(int x, int y) {
    int scroll[3] = {};
    const int lists[3] = {kSummaryList, kObjectiveList, kDialogList};
    for (int i = 0; i < 3; ++i)
        if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(lists[i]))) scroll[i] = list->GetScrollPos();
    SetRect(x, y, m_width, m_height);
    UpdateChildPositions();
    for (int i = 0; i < 3; ++i)
        if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(lists[i]))) list->SetScrollPos(scroll[i]);
}

void CUIQuestInfos::Activate() {
    m_active = true;
    if (auto* tracker = InfosWindow<CUIQuestAlarmList>(m_manager)) {
        SetRect(tracker->GetX() + tracker->GetLayoutWidth(), tracker->GetY(), m_width, m_height);
        UpdateChildPositions();
    }
}

void CUIQuestInfos::Deactivate() {
    m_active = false;
    ButtonLook(kShare, false, true);
    ButtonLook(kNpc, false, true);
    SetGiveUpButtonEnabled(false);
}

void CUIQuestInfos::OnToggleTrackerSummary() {
    if (m_manager) m_manager->ToggleWindow(trackerSummaryLarge ? CUIQuestAlarmMaximize::kWindowId : CUIQuestAlarmMinimize::kWindowId);
}

void CUIQuestInfos::OnGiveUp() {
    if (!m_manager || !m_quest || !m_manager->FindWindowById(CUIQuestGiveUpDlg::kWindowId)) return;
    if (m_manager->IsWindowOpen(CUIQuestGiveUpDlg::kWindowId)) m_manager->CloseWindow(CUIQuestGiveUpDlg::kWindowId);
    m_manager->OpenWindow(CUIQuestGiveUpDlg::kWindowId, 0);
}

void CUIQuestInfos::OnShare() {
    CPartyMgr* party = InfosParty();
    m_pendingShareAnswers = party ? int(party->GetMembers().size()) - 1 : -1;
    if (!m_quest) return;
    ButtonLook(kShare, false, true);
    SetTrackerTreeEnabled(false);
    uint8_t block[8];
    const uint32_t partyId = party ? party->partyId.id : 0, questId = uint32_t(m_quest->GetQuestId());
    for (int i = 0; i < 4; ++i) {
        block[i] = uint8_t(partyId >> (8 * i));
        block[4 + i] = uint8_t(questId >> (8 * i));
    }
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kShareOpcode, block, g_NullNuvorID2);
}

void CUIQuestInfos::CountShareAnswer() {
    if (--m_pendingShareAnswers > 0) return;
    m_pendingShareAnswers = 0;
    ButtonLook(kShare, true, false);
    SetTrackerTreeEnabled(true);
}

void CUIQuestInfos::OnShareRequestNotice(const uint8_t* body) {
    const uint32_t sharer = InfosReadU32(body), member = InfosReadU32(body + 4);
    const int32_t questId = int32_t(InfosReadU32(body + 8));
    const uint8_t error = body[12];
    CPartyMgr* party = InfosParty();
    if (error != 0) {
        ButtonLook(kShare, true, false);
        hud::ChatLine((party ? party->GetMemberName(member) : std::string()) + "Error", 6);
        CountShareAnswer();
        return;
    }
    auto* offer = InfosWindow<CUIQuestSharingAllow>(m_manager);
    if (!offer) return;
    offer->SetSharerName(party ? party->GetMemberName(sharer) : std::string());
    offer->SetQuestName(InfosQuestName(questId));
    offer->SetQuestId(questId);
    ButtonLook(kShare, false, true);
    m_manager->OpenWindow(CUIQuestSharingAllow::kWindowId, 0);
}

void CUIQuestInfos::OnShareAnswerNotice(const uint8_t* body) {
    const uint32_t member = InfosReadU32(body);
    const int32_t questId = int32_t(InfosReadU32(body + 4));
    const bool accepted = body[8] != 0;
    CountShareAnswer();
    CPartyMgr* party = InfosParty();
    hud::ChatLine((party ? party->GetMemberName(member) : std::string()) + InfosQuestName(questId) +
                      hud::GameText(accepted ? 60069 : 60068),
                  6);
}

bool CUIQuestInfos::ActOn(int control) {
    switch (control) {
        case kSummary: OnToggleTrackerSummary(); break;
        case kShare: OnShare(); break;
        case kGiveUp: OnGiveUp(); break;
        case kClose:
        case kCloseLower:
            if (m_manager) m_manager->CloseWindow(kWindowId);
            break;
        case kRewardPage1: OnRewardPage(0); break;
        case kRewardPage2: OnRewardPage(8); break;
        default: return false;
    }
    return true;
}

bool CUIQuestInfos::OnLButtonUp() {
    if (GetControlCount() != kControls) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CUIControlBase* control = m_controls[i];
        if (!control->IsEnabled() || !control->OnLButtonUp()) continue;
        return ActOn(int(i)) || IsMouseInRect();
    }
    return IsMouseInRect();
}

bool CUIQuestInfos::OnLButtonDown() {
    // The buttons are armed by the press; the release over them acts.
    for (CUIControlBase* control : m_controls)
        if (control->IsEnabled() && control->OnLButtonDown()) return true;
    return IsMouseInRect();
}

bool CUIQuestInfos::OnRButtonUp() {
    // Walking to the giving character needs the path finder's quest-target service.
    return IsMouseInRect();
}

bool CUIQuestInfos::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

void CUIQuestInfos::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible()) DrawControl(control);
}

}  // namespace KavelUIHelper
