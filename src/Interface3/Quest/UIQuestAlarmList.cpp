/*
 * Fills a report tree with quests from QuestSystemManager, narrowed by tab and kind filter, and
 * turns clicks on the rows into actions on the chosen quest. ShowTab leads to ShowFilter and from
 * there to one of three fill methods, which group and sort the records and hand them to Fill to
 * write the rows. Fill stores the quest record on its row, and the click, tick and query methods
 * read it back from there. The selected tab and filter are kept in members, so a refresh or a
 * reopening rebuilds the same view. Detail display goes through the information window, which the
 * constructor registers with the manager and which is looked up by id afterwards.
 */
#include "Interface3/Quest/UIQuestAlarmList.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/GameKeyboard.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/UIQuestAlarmMaximize.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Skill/PartyMgr.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "Interface/UIHelper.h"

#include <map>

namespace KavelUIHelper {

namespace {

// Falls back to an empty string when the text manager or the text is missing, so callers can
// concatenate the result without a null check.
const char* TrackerUiText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetUIText(number) : nullptr;
    return text ? text : "";
}

// The function text of the character that gives the quest; false when it has no template.
bool TrackerGroupName(const CQuestInfo& record, std::string& out) {
    // The name is set only when a template is found. A template that is not a CNpcScript still
    // counts as success but gives an empty name, so such quests share one group with a blank
    // heading.
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(uint32_t(record.GetNpcId())) : nullptr;
    if (!script) return false;
    const auto* npc = dynamic_cast<const CNpcScript*>(script);
    out = npc ? npc->JobName : std::string();
    return true;
}

// The quest kinds of the tracker's filters, read from the record's kind flags.
bool KindFlag(const CQuestInfo& r, int n) { return r.GetKindFlag(n); }

// Levels of a grouping map flattened in ascending order.
template <typename Map, typename Out>
void TrackerFlatten(Map& byName, Out& groups) {
    // std::map iterates in key order, so groups come out sorted by name and quests by ascending
    // level. Quests of equal level keep the order in which they were collected.
    for (auto& [name, levels] : byName) {
        groups.emplace_back(name, typename Out::value_type::second_type());
        for (auto& [level, list] : levels) groups.back().second.insert(groups.back().second.end(), list.begin(), list.end());
    }
}

}  // namespace

CUIQuestAlarmList::CUIQuestAlarmList(CUIMgr* manager) : UIHelperTableWindow(kWindowId, "quest_1.ui"), m_manager(manager) {
    UpdateChildPositions();
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUIQuestAlarmList::CloseSelf);
    m_buttonHandlers.Register(kFirstTab, kLButtonUp, &CUIQuestAlarmList::Tab0);
    m_buttonHandlers.Register(kFirstTab + 1, kLButtonUp, &CUIQuestAlarmList::Tab1);
    m_buttonHandlers.Register(kFirstTab + 2, kLButtonUp, &CUIQuestAlarmList::Tab2);
    for (int button : kFilterButtons) m_buttonHandlers.Register(button, kLButtonUp, &CUIQuestAlarmList::FilterButton);
    m_buttonHandlers.Register(kIdleButton, kLButtonUp, &CUIQuestAlarmList::Idle);
    m_treeHandlers.Register(kTree, kLButtonUp, &CUIQuestAlarmList::OnTreeClick);
    // The information window is added to the manager here so that Infos() can find it by id, and
    // deactivated at once so it stays hidden until a row is clicked. Without a manager the tracker
    // still fills its tree but shows no details.
    if (m_manager) {
        auto* infos = new CUIQuestInfos(m_manager);
        m_manager->AddWindow(infos);
        infos->Deactivate();
    }
    m_dragButton = kTitle;
    m_draggable = true;
    CUIBase* self = this;
    InitEditBox(self, kEdit, 1, 20, true);
    ClearTree(self, kTree, 1);
    // Fill addresses these columns by position: 0 takes the kind label, 1 the level, 2 the name
    // and 3 the mark. Changing the order here means changing the indices there.
    if (CreateReportTreeCtrl(this, kTree, "")) {
        AddColumn("", 0, "QuestType", 110);
        AddColumn("", 1, "Level", 50);
        AddColumn("", 2, "QuestName", 170);
        AddColumn("", 3, "CompleteQuest", 50);
    }
}

CUIControlTree* CUIQuestAlarmList::GetQuestTree() const { return dynamic_cast<CUIControlTree*>(GetControl(kTree)); }

// Null without a manager, or when the window found under that id has another type, so callers
// check the result before use.
CUIQuestInfos* CUIQuestAlarmList::Infos() const {
    return m_manager ? dynamic_cast<CUIQuestInfos*>(m_manager->FindWindowById(CUIQuestInfos::kWindowId)) : nullptr;
}

bool CUIQuestAlarmList::GroupNameOf(const CQuestInfo& record, std::string& out) { return TrackerGroupName(record, out); }

// Filters overlap: a repeatable quest that also uses the alternative dialogs passes both 2 and 3.
// Filter numbers outside 0 to 7 admit nothing.
bool CUIQuestAlarmList::FilterAdmits(int filter, const CQuestInfo& r) {
    switch (filter) {
        case 0: return true;
        case 1:
            // The catch-all kind: flag 7 admits a quest outright, otherwise it must have none of
            // the traits that filters 2 to 7 look for. A new kind filter needs its trait added to
            // this list too, or its quests will also show up here.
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

// A quest gets one label even if several filters admit it, so the order of the tests matters.
// Repeatable comes last: a repeatable quest with flag 5 is labelled with text 2859, not 2857.
// Quests that match no test keep text 1658, the same as flag 7.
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

// Levels up to 115 are shown as they are, higher ones as the excess over 115: 115 gives "Lv.115",
// 116 gives "(+1)" and 120 gives "(+5)".
std::string CUIQuestAlarmList::LevelText(int q) {
    return q < 116 ? "Lv." + std::to_string(q) : "(+" + std::to_string(q - 115) + ")";
}

// Later tests override earlier ones, so the distance above the quest level beats the required
// level. For quest level 20 and a lower required level, player level 20 gives 13, 22 gives 17, 25
// gives 15 and 30 gives 20.
int CUIQuestAlarmList::RowColour(int required, int q, int level) {
    int colour = 13;
    if (required >= level) colour = 14;
    if (level >= q + 1 && level <= q + 3) colour = 17;
    if (level >= q + 4 && level <= q + 9) colour = 15;
    if (level >= q + 10) colour = 20;
    return colour;
}

// Group cells are top-level rows (parent 0) and only the range of the filter is checked, not the
// kind. Groups that turn out empty are removed later by Fill.
CUITreeItem* CUIQuestAlarmList::AddGroupCell(int filter, int column, const std::string& text) {
    if (filter < 0 || filter > 7) return nullptr;
    return AddTreeRow(0, "", uint32_t(column), text, 0, 13, 0, false, false);
}

// The filter is tested again for each cell, with the same answer for the same quest, so a quest
// gets either its full set of four cells or none.
CUITreeItem* CUIQuestAlarmList::AddQuestCell(int filter, const CQuestInfo* quest, int parentId, int column,
                                             const std::string& text, int colour, bool tickBox, bool ticked) {
    if (!quest || !FilterAdmits(filter, *quest)) return nullptr;
    return AddTreeRow(parentId, "", uint32_t(column), text, 0, colour, 0, tickBox, ticked);
}

// Replaces the whole tree content. withNames decides where the quest name comes from: true asks
// the manager by record, false asks the accepted quest object. The records are kept as bare
// pointers on the rows, so they must outlive them.
void CUIQuestAlarmList::Fill(const Groups& groups, int filter, bool withNames) {
    ClearReport("");
    UIReportTreeCtrl* report = GetReport("");
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    for (const auto& [name, list] : groups) {
        CUITreeItem* group = AddGroupCell(filter, 0, name);
        // Group rows get empty cells in the other three columns as well, because GetRowTexts and
        // GetRowColour find a cell by the row's item id and need the columns to stay aligned.
        for (int column = 1; column < 4; ++column) AddGroupCell(filter, column, "");
        if (!group) continue;
        int rows = 0;
        for (const GroupedQuest& q : list) {
            std::string questName;
            if (quests) {
                if (withNames) quests->GetQuestName(q.record, questName);
                else if (QuestSystem* quest = quests->FindAcceptedQuest(q.record->GetQuestId())) quest->GetName(questName);
            }
            CUITreeItem* row = AddQuestCell(filter, q.record, group->GetItemId(), 0, GetQuestKindLabel(*q.record),
                                            q.colour, q.tick, q.ticked);
            AddQuestCell(filter, q.record, group->GetItemId(), 1, LevelText(q.record->GetQuestLevel()), q.colour, false, false);
            AddQuestCell(filter, q.record, group->GetItemId(), 2, questName, q.colour, false, false);
            AddQuestCell(filter, q.record, group->GetItemId(), 3, q.mark, q.colour, false, false);
            if (!row || !report) continue;
            // This stored pointer is what tells a quest row from a group row: GetRowRecord finds
            // no such value on a group and returns null.
            report->SetExtraData<const CQuestInfo*>(row->GetItemId(), kRowValue, q.record);
            ++rows;
        }
        // The group row was added before it was known whether the filter would admit a quest from
        // it, so a heading left without quests is taken out again.
        if (rows == 0) {
            CUIBase* self = this;
            DeleteTreeItem(self, kTree, group->GetItemId());
        }
    }
    if (CUIControlTree* tree = GetQuestTree()) tree->Refresh();
}

void CUIQuestAlarmList::FillAcceptedQuests(int filter) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // The level without the skill-effect bonus that the total level adds.
    const CBiotic* self = g_pPlayerEntity;
    // Without a player or status the level is 0, which affects only the row colours in this tab
    // since accepted quests are not filtered by level.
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
            // The mark appears when the list of objective texts is exactly one shorter than the
            // number of sub-quests: 3 sub-quests need 2 texts, a single one needs an empty list.
            // The n > 0 test comes first because n is unsigned and n - 1 would wrap at zero.
            std::string mark = n > 0 && done.size() == n - 1 ? "(" + std::string(hud::GameText(3545)) + ")" : std::string();
            byName[name][r->GetQuestLevel()].push_back(
                GroupedQuest{r, RowColour(r->GetRequiredLevel(), r->GetQuestLevel(), level), true, quest->IsTracked(), mark});
        }
    Groups groups;
    TrackerFlatten(byName, groups);
    Fill(groups, filter, false);
}

void CUIQuestAlarmList::FillAvailableQuests(int filter) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    Groups groups;
    // Filling with no groups still clears the tree, so rows of the previous tab do not stay
    // behind.
    if (!quests) return Fill(groups, filter, true);
    // This tab uses the total level, bonus included, both for the level window below and for the
    // colours, unlike the accepted tab.
    const int level = g_pPlayerEntity ? g_pPlayerEntity->GetTotalLevel() : 0;
    std::map<std::string, std::vector<GroupedQuest>> byName;
    for (const auto& [id, owned] : quests->GetQuestInfoMap().GetQuests()) {
        const CQuestInfo* r = owned.get();
        if (r->IsHidden() || r->IsNotOffered()) continue;
        // A completed quest stays on offer only if it is repeatable.
        if (quests->IsQuestCompleted(id) && !r->IsRepeatable()) continue;
        if (quests->IsQuestAccepted(id) || !MeetsLineRequirements(r) || !IsQuestClassAllowed(r) ||
            !quests->IsPrerequisiteMet(r))
            continue;
        const int required = r->GetRequiredLevel();
        // Only quests whose required level lies within five of the player's are listed: at level
        // 50 that means 45 to 55, both ends included.
        if (required < level - 5 || required > level + 5) continue;
        std::string name;
        if (!TrackerGroupName(*r, name)) continue;
        // Grouped by name alone, so within a group the quests keep the order of the manager's
        // quest map instead of being sorted by level.
        byName[name].push_back(GroupedQuest{r, RowColour(required, r->GetQuestLevel(), level), false, false, {}});
    }
    for (auto& [name, list] : byName) groups.emplace_back(name, std::move(list));
    Fill(groups, filter, true);
}

void CUIQuestAlarmList::FillCompletedQuests(int filter) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    std::map<std::string, std::map<int, std::vector<GroupedQuest>>> byName;
    if (quests)
        for (const CQuestInfo* r : quests->GetCompletedList()) {
            std::string name;
            // Repeatable quests are left out here; FillAvailableQuests lists them again when its
            // other conditions hold.
            if (!r || r->IsRepeatable() || !TrackerGroupName(*r, name)) continue;
            byName[name][r->GetQuestLevel()].push_back(GroupedQuest{r, 13, false, false, {}});
        }
    Groups groups;
    TrackerFlatten(byName, groups);
    Fill(groups, filter, true);
}

// Null stands for a missing row, a missing report or a row without a stored record, so callers
// need only one check.
const CQuestInfo* CUIQuestAlarmList::GetRowRecord(const CUITreeItem* row) const {
    const UIReportTreeCtrl* report = GetReport("");
    const CQuestInfo* record = nullptr;
    if (!row || !report || !report->GetExtraData<const CQuestInfo*>(row->GetItemId(), kRowValue, record)) return nullptr;
    return record;
}

std::vector<std::string> CUIQuestAlarmList::GetRowTexts(const CUITreeItem* row) const {
    std::vector<std::string> texts;
    const UIReportTreeCtrl* report = GetReport("");
    if (!row || !report || row->GetItemId() <= 0) return texts;
    // Item ids start at 1 while cells are indexed from 0, so row id 5 reads cell 4. A column too
    // short for the row yields an empty string, which keeps one text per column in the result.
    const size_t index = size_t(row->GetItemId() - 1);
    for (const auto& [key, column] : report->Columns())
        texts.push_back(index < column->cells.size() ? column->cells[index].text : std::string());
    return texts;
}

int CUIQuestAlarmList::GetRowColour(const CUITreeItem* row) const {
    const UIReportTreeCtrl* report = GetReport("");
    const ReportColumn* first = report ? report->GetColumn(0) : nullptr;
    if (!row || !first || row->GetItemId() <= 0 || size_t(row->GetItemId() - 1) >= first->cells.size()) return -1;
    const uint32_t colour = first->cells[size_t(row->GetItemId() - 1)].colour;
    // The cell holds the final colour value, not the index, so the index is recovered by comparing
    // with the five indices RowColour can return. A new colour there must be added to this list,
    // or the result is -1.
    for (int index : {13, 14, 15, 17, 20})
        if (ListRowColour(index) == colour) return index;
    return -1;
}

std::vector<const CQuestInfo*> CUIQuestAlarmList::GetRows() const {
    std::vector<const CQuestInfo*> rows;
    // The tree has two levels, groups and their quests, so two nested loops reach the quest rows.
    if (CUIControlTree* tree = GetQuestTree())
        for (CUITreeItem* group : tree->GetTopItems())
            for (CUITreeItem* row : group->GetItems())
                if (const CQuestInfo* record = GetRowRecord(row)) rows.push_back(record);
    return rows;
}

// The current button is highlighted and disabled at once, and the reverse is applied to the rest,
// so callers first reset a whole button set and then mark one.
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

// The filter carries over when the tab changes. A tab outside 0 to 2 is stored but lights no
// button and leaves the tree rows as they were, because ShowFilter fills nothing for it.
void CUIQuestAlarmList::ShowTab(int tab) {
    m_selectedTab = tab;
    for (int i = 0; i < 3; ++i) ButtonLook(kFirstTab + i, false);
    ShowFilter(tab, m_filter);
    if (tab >= 0 && tab < 3) ButtonLook(kFirstTab + tab, true);
}

void CUIQuestAlarmList::ShowFilter(int tab, int filter) {
    m_filter = filter;
    // The give-up dialog and the information window refer to a quest chosen from the old rows, so
    // both are closed before the tree is rebuilt. This also happens on a mere refresh.
    if (m_manager && m_manager->IsWindowOpen(CUIQuestGiveUpDlg::kWindowId)) m_manager->CloseWindow(CUIQuestGiveUpDlg::kWindowId);
    if (CUIQuestInfos* infos = Infos()) {
        infos->Reset();
        if (m_manager && m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->CloseWindow(CUIQuestInfos::kWindowId);
    }
    for (int button : kFilterButtons) ButtonLook(button, false);
    if (tab == 0) FillAcceptedQuests(filter);
    else if (tab == 1) FillAvailableQuests(filter);
    else if (tab == 2) FillCompletedQuests(filter);
    if (filter >= 0 && filter < 8) ButtonLook(kFilterButtons[filter], true);
}

// The counters ignore tab and filter. The completed count takes the manager's list as it is,
// including repeatable quests that the completed tab leaves out, so it can exceed the number of
// rows shown.
void CUIQuestAlarmList::UpdateQuestCounts() {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (auto* done = dynamic_cast<CUIControlTextBox*>(GetControl(kCompletedCount)))
        done->SetText(std::to_string(quests ? quests->GetCompletedList().size() : 0));
    if (auto* all = dynamic_cast<CUIControlTextBox*>(GetControl(kQuestCount)))
        all->SetText(std::to_string(quests ? quests->GetQuestInfoMap().GetCount() : 0));
}

// Checks run before the input is touched, so a refusal leaves the player's typed text as it was.
int InsertQuestChatLink(uint32_t questId, const std::string& name) {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* chats = ui ? dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(CUIChatWindow2Mgr::kWindowId)) : nullptr;
    CUIChatWindow2* main = chats ? chats->GetMainChatWindow() : nullptr;
    if (!main || !main->HasInput()) return kChatLinkNotPossible;
    EditControlClass& input = main->Input();
    char buffer[1024] = {};
    input.GetText(buffer);
    // strnlen is bounded by one less than the buffer size, so the length stays valid even if the
    // text fills the buffer.
    std::string text(buffer, strnlen(buffer, sizeof buffer - 1));
    // The 2 accounts for the brackets. With 100 bytes already typed, a name of 58 bytes just fits
    // the limit of 160 and one of 59 does not.
    if (text.size() + name.size() + 2 > CUIQuestAlarmList::kMaxLinkLine) return kChatLinkNotPossible;
    const short mode = main->GetChatType();
    if (input.GetLinkCount() >= EditControlClass::kMaxLinks || (mode != 0 && mode != 1 && mode != 2 && mode != 3 && mode != 5))
        return kChatLinkRefused;
    // The link range must be computed before the name is appended, since it starts at the old end
    // of the text: 10 bytes typed and a 5-byte name give 10 to 17, brackets included. The length
    // limit above keeps both values within 16 bits.
    input.AddQuestLink(EditControlClass::kQuestLink, uint16_t(text.size()), uint16_t(text.size() + name.size() + 2), questId);
    text += "[" + name + "]";
    input.SetText(text.c_str());
    main->Activate();
    input.EndInput();
    input.BeginInput();
    return kChatLinked;
}

bool CUIQuestAlarmList::InsertQuestLink(const CQuestInfo& record) {
    return InsertQuestChatLink(uint32_t(record.GetQuestId()), record.GetName()) == kChatLinked;
}

// True means the event came from a tick box and is used up, even if no quest was changed, so
// OnTreeClick does not also open the details. Tracking changes only in the accepted tab.
bool CUIQuestAlarmList::OnTreeTick(const UIEventRecord& record) {
    if (!record.treeCheck) return false;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const CQuestInfo* quest = GetRowRecord(record.treeNode);
    QuestSystem* accepted = quest && quests && m_selectedTab == 0 ? quests->FindAcceptedQuest(quest->GetQuestId()) : nullptr;
    if (accepted) {
        accepted->SetTracked(record.treeCheck->GetCheck());
        if (m_manager && m_manager->IsWindowOpen(CUIQuestAlarmMaximize::kWindowId))
            if (auto* summary = dynamic_cast<CUIQuestAlarmMaximize*>(m_manager->FindWindowById(CUIQuestAlarmMaximize::kWindowId)))
                summary->Refresh();
    }
    return true;
}

void CUIQuestAlarmList::OnTreeClick(const UIEventRecord& event) {
    if (OnTreeTick(event)) return;
    CUIQuestInfos* infos = Infos();
    if (!infos || !event.treeNode || !m_manager) return;
    const CQuestInfo* record = GetRowRecord(event.treeNode);
    // A click on a group heading closes the details and disables the buttons that act on a quest.
    if (!record) {
        if (m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->CloseWindow(CUIQuestInfos::kWindowId);
        infos->SetGiveUpButtonEnabled(false);
        infos->SetShareButtonEnabled(false);
        infos->SetNpcButtonEnabled(false);
        return;
    }
    if (m_selectedTab == 0) {
        infos->SetGiveUpButtonEnabled(true);
        GameKeyboardClass* keyboard = GetGameKeyboard();
        // The result is ignored: when the link is refused, the click still goes on to show the
        // quest.
        if (keyboard && keyboard->IsShiftHeld()) InsertQuestLink(*record);
    } else {
        infos->SetGiveUpButtonEnabled(false);
    }
    m_manager->OpenWindow(CUIQuestInfos::kWindowId, 0);
    infos->ShowQuest(record);
    infos->SetNpcButtonEnabled(true);
    if (m_selectedTab == 0) {
        CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
        // Sharing needs a party the player is actually in and a record with a nonzero V20 flag.
        infos->SetShareButtonEnabled(party && party->IsInParty() && record->GetV20Flag() != 0);
    }
}

void CUIQuestAlarmList::CloseSelf(const UIEventRecord&) {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

void CUIQuestAlarmList::FilterButton(const UIEventRecord& record) {
    // Word 4 of the event carries the control id, which is translated back to a filter number
    // through the table: control 12 selects filter 2. The tab stays as it is.
    for (int f = 0; f < 8; ++f)
        if (kFilterButtons[f] == record.word[4]) ShowFilter(m_selectedTab, f);
}


void CUIQuestAlarmList::RereadTreeScroll() {
    CUIBase* self = this;
    // The position starts at 0, so that is what gets written back if the read leaves it unset.
    int position = 0;
    GetTreeScrollPos(self, kTree, position);
    SetTreeScrollPos(self, kTree, position);
}

bool CUIQuestAlarmList::OnLButtonDown() {
    // A click on the tracker brings an open information window up with it.
    if (m_manager && m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->OpenWindow(CUIQuestInfos::kWindowId, 0);
    // A press anywhere inside the window counts as taken, even where no control reacted to it.
    return UIHelperBase::OnLButtonDown() || IsMouseInRect();
}

bool CUIQuestAlarmList::OnMouseMove() {
    const bool over = UIHelperBase::OnMouseMove();
    // The drag is only noted here; the information window is moved by the next Update, which
    // clears the flag.
    if (WasDraggedThisFrame()) m_followDrag = true;
    RereadTreeScroll();
    return over;
}

void CUIQuestAlarmList::Update(float seconds) {
    UIHelperBase::Update(seconds);
    // Dragging the tracker drags an open information window along at its right edge.
    if (!m_followDrag || !m_manager) return;
    // Cleared before the check for an open window, so a drag made while the details are closed
    // does not move them when they open later.
    m_followDrag = false;
    if (!m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) return;
    if (CUIQuestInfos* infos = Infos()) {
        // The left edge of the information window goes to the tracker's right edge: a tracker at x
        // 100 with a layout width of 400 puts it at 500, at the same height.
        infos->MoveKeepingScroll(m_x + GetLayoutWidth(), m_y);
        m_manager->OpenWindow(CUIQuestInfos::kWindowId, 0);
    }
    RereadTreeScroll();
}

void CUIQuestAlarmList::OnActivated() {
    // Placed at the left screen edge and centred vertically: a screen height of 768 and a window
    // height of 400 give y = 184. A position the player dragged it to is therefore not kept across
    // reopening.
    MoveAndPlace(0, GetScreenHeight() / 2 - m_height / 2);
    ShowTab(m_selectedTab);
    UpdateQuestCounts();
}

void CUIQuestAlarmList::OnDeactivated() {
    // The information window is shown as a companion of the tracker, so it must not stay open
    // alone.
    if (m_manager && m_manager->IsWindowOpen(CUIQuestInfos::kWindowId)) m_manager->CloseWindow(CUIQuestInfos::kWindowId);
}

}  // namespace KavelUIHelper
