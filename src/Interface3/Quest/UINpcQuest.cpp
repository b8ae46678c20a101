#include "Interface3/Quest/UINpcQuest.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr int kTextColour = 13, kRewardColour = 17, kPickedColour = 14;
}

CUINpcQuest::CUINpcQuest(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayout("NpcQuest.ui");
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    if (CUIControlListBox* list = GetList()) {
        list->SetFont(7);
        list->SetLineSpacing(4);
    }
    UpdateChildPositions();
}

CUIControlListBox* CUINpcQuest::GetList() const { return dynamic_cast<CUIControlListBox*>(GetControl(kText)); }

CUIControlListBox* CUINpcQuest::GetRankingList() const {
    return (m_shown == 143 || m_shown == 283) && !m_quest ? GetList() : nullptr;
}

void CUINpcQuest::SetQuest(int type, QuestSystem* quest) {
    (void)type;
    m_quest = quest;
    m_objective = nullptr;
    m_objectiveQuest = m_objectiveIndex = -1;
}

void CUINpcQuest::SetDialogObjective(int type, SubQuestSystem* objective) {
    SetQuest(type, objective ? objective->GetOwner() : nullptr);
    m_objective = objective;
}

void CUINpcQuest::SetDialogObjective(int type, int questId, int index) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    SetQuest(type, quests ? quests->FindAcceptedQuest(questId) : nullptr);
    m_objectiveQuest = questId;
    m_objectiveIndex = index;
}

void CUINpcQuest::SetDialogNpc(int type, int npcType) {
    (void)type;
    m_npcType = npcType;
}

void CUINpcQuest::SetButton(int control, const char* text, bool shown) {
    CUIControlBase* button = GetControl(control);
    if (!button) return;
    button->SetVisible(shown);
    if (auto* face = dynamic_cast<CUIControlButton*>(button))
        if (CUIControlTextBox* caption = face->GetCaption()) caption->SetText(text);
}

void CUINpcQuest::ShowDialog(int type) {
    if (!HasDialog(type)) return;
    m_shown = type;
    m_rowRewards.clear();
    m_rewardFlags.clear();
    CUIControlListBox* list = GetList();
    if (!list) return;
    list->ResetContent();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const CQuestInfo* record = m_quest ? m_quest->GetRecord() : nullptr;
    auto add = [&](const std::string& text, int colour, int reward) {
        const int rows = list->AddString(text.empty() ? " " : text.c_str(), colour, reward >= 0, 0, 15, 0, 2);
        m_rowRewards.insert(m_rowRewards.end(), size_t(rows > 0 ? rows : 1), reward);
    };
    if (record && quests) {
        add(record->GetName(), kTextColour, -1);
        std::string text;
        const int index = type == 147 || type == 285 ? -1 : m_quest->GetState();
        if (index >= 0 && quests->LoadQuestDialog(record, index, text)) add(text, kTextColour, -1);
        if (m_objective || m_objectiveIndex >= 0) {
            SubQuestSystem* objective =
                m_objective ? m_objective : m_quest->FindSubQuestByIndex(uint8_t(m_objectiveIndex));
            auto* gotoRecord = objective ? dynamic_cast<const GotoSubQuestData*>(objective->GetRecord()) : nullptr;
            if (gotoRecord && quests->LoadDialogFile(gotoRecord->GetDialogName(), text)) add(text, kTextColour, -1);
        }
        if (IsOffer() || IsCompletion()) {
            std::vector<std::string> lines;
            quests->GetRewardLines(record, lines, false);
            for (const std::string& line : lines) add(line, kRewardColour, -1);
            CItemScriptManager* scripts = GetItemScriptManager();
            const auto& items = record->GetRewardItems();
            m_rewardFlags.assign(items.size(), 0);
            for (size_t i = 0; i < items.size(); ++i) {
                const CItemScript* script = scripts ? scripts->Find(items[i].itemId) : nullptr;
                if (!script) continue;
                char line[256];
                std::snprintf(line, sizeof line, "%s : %d%s", script->displayName.c_str(), int(uint16_t(items[i].count)),
                              hud::GameText(1100003));
                add(line, kRewardColour, IsCompletion() ? int(i) : -1);
            }
        }
    }
    list->RebuildRows();
    list->SetScrollPos(0);
    const bool offer = IsOffer(), completion = IsCompletion();
    SetButton(kAccept, offer || completion ? hud::GameText(11000) : hud::GameText(1), true);
    SetButton(kDecline, hud::GameText(11001), offer || completion);
    SetButton(kCancel, hud::GameText(2), offer);
    UpdateChildPositions();
}

void CUINpcQuest::Close() {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

void CUINpcQuest::PressAccept() {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    QuestSystem* quest = m_quest;
    if (IsOffer()) {
        if (quests) quests->RequestAcceptQuest(quest);
        Close();
        return;
    }
    if (IsCompletion() && quest && quests) {
        const CQuestInfo* record = quest->GetRecord();
        const int needed = record->GetRewardChoiceCount();
        if (record->HasRewardItems() && needed > 0 && needed != record->GetRewardItemCount()) {
            int picked = 0;
            for (uint8_t flag : m_rewardFlags) picked += flag ? 1 : 0;
            if (picked != needed) {
                char text[256];
                std::snprintf(text, sizeof text, "%d %s ", needed, hud::GameText(1100003));
                quests->ShowTextBox(std::string(text) + hud::GameText(11013));
                return;
            }
            quest->SetRewardChoicesFromFlags(m_rewardFlags.data(), m_rewardFlags.size());
        } else if (record->HasRewardItems()) {
            std::vector<uint8_t> all(record->GetRewardItems().size(), 1);
            quest->SetRewardChoicesFromFlags(all.data(), all.size());
        }
        quests->RequestCompleteQuest(quest, -1);
        Close();
        return;
    }
    Close();
}

void CUINpcQuest::PressDecline() {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    QuestSystem* quest = m_quest;
    if (IsOffer()) {
        Close();
        if (quest) quest->SetState(QuestSystem::kDeclined);
        if (quests) quests->CancelCurrentQuest();
        return;
    }
    if (IsCompletion() && quest) quest->SetState(QuestSystem::kRefused);
    Close();
}

void CUINpcQuest::PressCancel() {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (IsOffer()) {
        if (m_quest) m_quest->SetState(QuestSystem::kIdle);
        if (quests) quests->CancelCurrentQuest();
    }
    Close();
}

void CUINpcQuest::ToggleRewardRow(int row) {
    if (!IsCompletion() || row < 0 || size_t(row) >= m_rowRewards.size()) return;
    const int reward = m_rowRewards[size_t(row)];
    if (reward < 0 || size_t(reward) >= m_rewardFlags.size()) return;
    m_rewardFlags[size_t(reward)] = m_rewardFlags[size_t(reward)] ? 0 : 1;
}

bool CUINpcQuest::OnLButtonDown() { return hud::PressAndStartDrag(*this, kDrag, m_dragX, m_dragY); }

bool CUINpcQuest::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kDrag, m_dragX, m_dragY, x, y)) SetPosition(x, y);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUINpcQuest::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->IsVisible() || !m_controls[i]->OnLButtonUp()) continue;
        switch (int(i)) {
            case kClose: hud::PlayUiSound("click.wav"); IsOffer() ? PressCancel() : Close(); break;
            case kAccept: hud::PlayUiSound("click.wav"); PressAccept(); break;
            case kDecline: hud::PlayUiSound("click.wav"); PressDecline(); break;
            case kCancel: hud::PlayUiSound("click.wav"); PressCancel(); break;
            case kText:
                if (CUIControlListBox* list = GetList()) ToggleRewardRow(list->GetCurSel());
                break;
            default: break;
        }
        return true;
    }
    return false;
}

void CUINpcQuest::Update(float) {
    if (!IsOffer() || !m_quest || !g_pSceneGraph || !g_pPlayerEntity) return;
    const EntityObjectClass* giver =
        g_pSceneGraph->FindEntityByType(uint32_t(m_quest->GetRecord()->GetNpcId()));
    if (!giver) return;
    const CPlayer* player = g_pPlayerEntity;
    const float dx = giver->position.x - player->position.x, dy = giver->position.y - player->position.y,
                dz = giver->position.z - player->position.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kGiverDistance) PressCancel();
}

void CUINpcQuest::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible()) DrawControl(control);
}

void CUINpcQuest::Deactivate() {
    CUIBase::Deactivate();
    m_shown = 0;
}

void CUINpcQuest::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    UpdateChildPositions();
}
