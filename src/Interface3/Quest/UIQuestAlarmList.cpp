#include "Interface3/Quest/UIQuestAlarmList.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/GameKeyboard.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/QuestAlarmControlNames.h"
#include "Interface3/Quest/UIQuestAlarmMaximize.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"

#include <map>

namespace KavelUIHelper {

namespace {

const char* TrackerUiText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetUIText(number) : nullptr;
    return text ? text : "";
}

// The function text of the character that gives the quest; empty when it has no template.
bool TrackerGroupName(const CQuestInfo& record, std::string& out) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(uint32_t(record.GetNpcId())) : nullptr;
    if (!script) return false;
    const auto* npc = dynamic_cast<const CNpcScript*>(script);
    out = npc ? npc->JobName : std::string();
    return true;
}

// The quest kinds of the tracker's filters, read from the record's kind flags.
bool KindFlag(const CQuestInfo& r, int n) {
    switch (n) {
        case 1: return r.IsJournalTab4A();
        case 2: return r.IsJournalTab4B();
        case 3: return r.IsJournalTab5A();
        case 4: return r.IsJournalTab5B();
        case 5: return r.IsJournalTab6();
        case 6: return r.IsJournalTab7B();
        case 7: return r.IsGeneralQuest();
        default: return false;
    }
}

}  // namespace

CUIQuestAlarmList::CUIQuestAlarmList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("quest_1.ui");
    UpdateChildPositions();
    if (m_manager) {
        auto* infos = new CUIQuestInfos(m_manager);
        m_manager->AddWindow(infos);
        infos->Deactivate();
    }
    if (CUIControlTree* tree = GetQuestTree()) tree->DeleteAllItems();
}

CUIControlTree* CUIQuestAlarmList::GetQuestTree() const { return dynamic_cast<CUIControlTree*>(GetControl(kTree)); }

CUIQuestInfos* CUIQuestAlarmList::Infos() const {
    return m_manager ? dynamic_cast<CUIQuestInfos*>(m_manager->FindWindowById(CUIQuestInfos::kWindowId)) : nullptr;
}

bool CUIQuestAlarmList::FilterAdmits(int filter, const CQuestInfo& r) {
    switch (filter) {
        case 0: return true;
        case 1:
            return KindFlag(r, 7) || !(r.IsRepeatable() || r.UsesAltDialogs() || KindFlag(r, 4) || KindFlag(r, 3) ||
                                       KindFlag(r, 1) || KindFlag(r, 6) || KindFlag(r, 5) || r.HasLevelTexts() ||
                                       KindFlag(r, 2));
        case 2: return r.IsRepeatable();
        case 3: return r.UsesAltDialogs();
        case 4: return KindFlag(r, 4) || KindFlag(r, 3);
        case 5: return KindFlag(r, 1) || KindFlag(r, 6);
        case 6: return KindFlag(r, 5);
        case 7: return r.HasLevelTexts() || KindFlag(r, 2);
        default: return false;
    }
}

std::string CUIQuestAlarmList::GetQuestKindLabel(const CQuestInfo& r) {
    int text = 1658;
    if (KindFlag(r, 7)) text = 1658;
    else if (r.UsesAltDialogs()) text = 3079;
    else if (KindFlag(r, 4) || KindFlag(r, 3)) text = 1463;
    else if (KindFlag(r, 1) || KindFlag(r, 6)) text = 2759;
    else if (KindFlag(r, 5)) text = 2859;
    else if (r.HasLevelTexts() || KindFlag(r, 2)) text = 3214;
    else if (r.IsRepeatable()) text = 2857;
    return std::string("[") + TrackerUiText(text) + "]";
}

std::string CUIQuestAlarmList::LevelText(int q) {
    return q < 116 ? "Lv." + std::to_string(q) : "(+" + std::to_string(q - 115) + ")";
}

int CUIQuestAlarmList::RowColour(int required, int q, int level) {
    int colour = 13;
    if (required >= level) colour = 14;
    if (level >= q + 1 && level <= q + 3) colour = 17;
    if (level >= q + 4 && level <= q + 9) colour = 15;
    if (level >= q + 10) colour = 20;
    return colour;
}

CUIQuestAlarmList::Groups CUIQuestAlarmList::AcceptedGroups() const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const CBiotic* self = g_pPlayerEntity;
    const int level = self && self->status ? self->status->level + self->status->conquerorLevel : 0;
    std::map<std::string, std::map<int, std::vector<GroupedQuest>>> byName;
    if (quests)
        for (QuestSystem* quest : quests->GetAcceptedQuests()) {
            const CQuestInfo* r = quest->GetRecord();
            std::string name;
            if (!r || !TrackerGroupName(*r, name)) continue;
            std::vector<std::string> done;
            quest->GetObjectiveTexts(done, true);
            const size_t n = quest->GetSubQuestCount();
            std::string mark = n > 0 && done.size() == n - 1 ? "(" + std::string(hud::GameText(3545)) + ")" : std::string();
            byName[name][r->GetQuestLevel()].push_back(
                GroupedQuest{r, RowColour(r->GetRequiredLevel(), r->GetQuestLevel(), level), true, quest->IsTracked(), mark});
        }
    Groups groups;
    for (auto& [name, levels] : byName) {
        groups.emplace_back(name, std::vector<GroupedQuest>());
        for (auto& [q, list] : levels) groups.back().second.insert(groups.back().second.end(), list.begin(), list.end());
    }
    return groups;
}

CUIQuestAlarmList::Groups CUIQuestAlarmList::AvailableGroups() const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    Groups groups;
    if (!quests) return groups;
    const int level = g_pPlayerEntity ? g_pPlayerEntity->GetTotalLevel() : 0;
    std::map<std::string, std::vector<GroupedQuest>> byName;
    for (const auto& [id, owned] : quests->GetQuestInfoMap().GetQuests()) {
        const CQuestInfo* r = owned.get();
        if (r->IsHidden() || r->IsNotOffered()) continue;
        if (quests->IsQuestCompleted(id) && !r->IsRepeatable()) continue;
        if (quests->IsQuestAccepted(id) || !quests->IsStandingRuleMet(r) || !quests->IsRaceClassAllowed(r) ||
            !quests->IsPrerequisiteMet(r))
            continue;
        const int required = r->GetRequiredLevel();
        if (required < level - 5 || required > level + 5) continue;
        std::string name;
        if (!TrackerGroupName(*r, name)) continue;
        byName[name].push_back(GroupedQuest{r, RowColour(required, r->GetQuestLevel(), level), false, false, {}});
    }
    for (auto& [name, list] : byName) groups.emplace_back(name, std::move(list));
    return groups;
}

CUIQuestAlarmList::Groups CUIQuestAlarmList::CompletedGroups() const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    std::map<std::string, std::map<int, std::vector<GroupedQuest>>> byName;
    if (quests)
        for (const CQuestInfo* r : quests->GetCompletedList()) {
            std::string name;
            if (!r || r->IsRepeatable() || !TrackerGroupName(*r, name)) continue;
            byName[name][r->GetQuestLevel()].push_back(GroupedQuest{r, 13, false, false, {}});
        }
    Groups groups;
    for (auto& [name, levels] : byName) {
        groups.emplace_back(name, std::vector<GroupedQuest>());
        for (auto& [q, list] : levels) groups.back().second.insert(groups.back().second.end(), list.begin(), list.end());
    }
    return groups;
}

void CUIQuestAlarmList::Fill(const Groups& groups, int filter) {
    CUIControlTree* tree = GetQuestTree();
    if (!tree) return;
    tree->DeleteAllItems();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    for (const auto& [name, list] : groups) {
        CUITreeItem* group = tree->InsertItem(0, name, 0, 0);
        if (!group) continue;
        group->SetTextColour(ListRowColour(13));
        int rows = 0;
        for (const GroupedQuest& q : list) {
            if (!FilterAdmits(filter, *q.record)) continue;
            std::string questName;
            if (quests) quests->GetQuestName(q.record, questName);
            std::string text = GetQuestKindLabel(*q.record) + " " + LevelText(q.record->GetQuestLevel()) + " " + questName;
            if (!q.mark.empty()) text += " " + q.mark;
            CUITreeItem* row = tree->InsertItemWithCheck(group->GetItemId(), text,
                                                         reinterpret_cast<intptr_t>(q.record), 1, q.tick, q.ticked);
            if (!row) continue;
            row->SetTextColour(ListRowColour(q.colour));
            ++rows;
        }
        if (rows == 0) tree->DeleteItem(group->GetItemId());
    }
    tree->Refresh();
}

std::vector<const CQuestInfo*> CUIQuestAlarmList::GetRows() const {
    std::vector<const CQuestInfo*> rows;
    if (CUIControlTree* tree = GetQuestTree())
        for (CUITreeItem* group : tree->GetTopItems())
            for (CUITreeItem* row : group->GetItems())
                if (row->GetFlag() == 1) rows.push_back(reinterpret_cast<const CQuestInfo*>(row->GetValue()));
    return rows;
}

void CUIQuestAlarmList::ButtonLook(int control, bool current) {
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(control));
    if (!button) return;
    button->SetHighlight(current);
    button->SetEnabled(!current);
}

void CUIQuestAlarmList::RefreshList() {
    ShowTab(m_selectedTab);
    UpdateQuestCounts();
}

void CUIQuestAlarmList::ShowTab(int tab) {
    m_selectedTab = tab;
    for (int i = 0; i < 3; ++i) ButtonLook(kFirstTab + i, false);
    ShowFilter(tab, m_filter);
    if (tab >= 0 && tab < 3) ButtonLook(kFirstTab + tab, true);
}

void CUIQuestAlarmList::ShowFilter(int tab, int filter) {
    m_filter = filter;
    if (m_manager && m_manager->IsWindowOpen(CUIQuestGiveUpDlg::kWindowId)) m_manager->CloseWindow(CUIQuestGiveUpDlg::kWindowId);
    if (CUIQuestInfos* infos = Infos()) {
        infos->Reset();
        if (m_manager && m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->CloseWindow(CUIQuestInfos::kWindowId);
    }
    for (int button : kFilterButtons) ButtonLook(button, false);
    if (tab == 0) Fill(AcceptedGroups(), filter);
    else if (tab == 1) Fill(AvailableGroups(), filter);
    else if (tab == 2) Fill(CompletedGroups(), filter);
    if (filter >= 0 && filter < 8) ButtonLook(kFilterButtons[filter], true);
}

void CUIQuestAlarmList::UpdateQuestCounts() {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (auto* done = dynamic_cast<CUIControlTextBox*>(GetControl(kCompletedCount)))
        done->SetText(std::to_string(quests ? quests->GetCompletedList().size() : 0));
    if (auto* all = dynamic_cast<CUIControlTextBox*>(GetControl(kQuestCount)))
        all->SetText(std::to_string(quests ? quests->GetQuestInfoMap().GetCount() : 0));
}

void CUIQuestAlarmList::OnTreeClick(CUITreeItem* item, bool tickBoxHit) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const CQuestInfo* record = item && item->GetFlag() == 1 ? reinterpret_cast<const CQuestInfo*>(item->GetValue()) : nullptr;
    if (tickBoxHit) {
        QuestSystem* quest = record && quests && m_selectedTab == 0 ? quests->FindAcceptedQuest(record->GetQuestId()) : nullptr;
        if (quest && item->GetCheckBox()) {
            quest->SetTracked(item->GetCheckBox()->GetCheck());
            if (m_manager && m_manager->IsWindowOpen(CUIQuestAlarmMaximize::kWindowId))
                if (auto* summary = dynamic_cast<CUIQuestAlarmMaximize*>(m_manager->FindWindowById(CUIQuestAlarmMaximize::kWindowId)))
                    summary->Refresh();
        }
        return;
    }
    CUIQuestInfos* infos = Infos();
    if (!infos || !item || !m_manager) return;
    if (!record) {
        if (m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->CloseWindow(CUIQuestInfos::kWindowId);
        infos->SetGiveUpButtonEnabled(false);
        infos->SetShareButtonEnabled(false);
        infos->SetNpcButtonEnabled(false);
        return;
    }
    infos->SetGiveUpButtonEnabled(m_selectedTab == 0);
    if (!m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->OpenWindow(CUIQuestInfos::kWindowId, 0);
    infos->ShowQuest(record);
    infos->SetNpcButtonEnabled(true);
    if (m_selectedTab == 0) {
        CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
        infos->SetShareButtonEnabled(party && party->IsInParty() && record->GetV20Flag() != 0);
    }
}

bool CUIQuestAlarmList::OnLButtonDown() {
    if (m_manager && m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->OpenWindow(CUIQuestInfos::kWindowId, 0);
    m_dragged = false;
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY) || IsMouseInRect();
}

bool CUIQuestAlarmList::OnLButtonUp() {
    if (GetControlCount() != kControls) return false;
    CUIControlTree* tree = GetQuestTree();
    // The row under the cursor before the tree takes the release (a second release unselects it).
    CUITreeItem* hit = nullptr;
    if (tree && tree->IsEnabled())
        for (CUITreeItem* node : tree->GetVisibleItems())
            if (node->IsMouseOver()) hit = node;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int index = int(i);
        if (index == kClose) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (index >= kFirstTab && index < kFirstTab + 3) {
            ShowTab(index - kFirstTab);
        } else if (index == kTree) {
            if (tree && tree->GetClickedCheckBox()) OnTreeClick(tree->GetClickedItem(), true);
            else OnTreeClick(hit, false);
        } else {
            for (int f = 0; f < 8; ++f)
                if (kFilterButtons[f] == index) ShowFilter(m_selectedTab, f);
        }
        return true;
    }
    return IsMouseInRect();
}

bool CUIQuestAlarmList::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
        m_dragged = true;
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIQuestAlarmList::OnMouseWheel(int delta) {
    CUIControlTree* tree = GetQuestTree();
    return tree && tree->IsMouseOver() && tree->OnMouseWheel(delta);
}

void CUIQuestAlarmList::Update(float) {
    // Dragging the tracker drags an open information window along at its right edge.
    if (!m_dragged || !m_manager) return;
    m_dragged = false;
    if (!m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) return;
    if (CUIQuestInfos* infos = Infos()) infos->MoveKeepingScroll(m_x + GetLayoutWidth(), m_y);
}

void CUIQuestAlarmList::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIQuestAlarmList::Activate() {
    m_active = true;
    SetRect(0, GetScreenHeight() / 2 - m_height / 2, m_width, m_height);
    UpdateChildPositions();
    ShowTab(m_selectedTab);
    UpdateQuestCounts();
}

void CUIQuestAlarmList::Deactivate() {
    m_active = false;
    if (m_manager && m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->CloseWindow(CUIQuestInfos::kWindowId);
}

}  // namespace KavelUIHelper
