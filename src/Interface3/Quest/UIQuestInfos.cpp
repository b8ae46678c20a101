/*
 * Fills the quest detail window from one quest record and handles its buttons, reward pages and
 * party sharing. ShowQuest is the centre: it resets the window, writes the texts and lists,
 * creates the reward items and attaches to the objective rows the data that a later click reads
 * back. Show then draws the icons of the current reward page over the layout. Sharing locks the
 * share button and the tracker's tree until the asked members have answered, with the replies
 * arriving through OnModelChanged. Other windows are looked up by id through the manager, so a
 * missing one ends the action quietly.
 */
#include "Interface3/Quest/UIQuestInfos.h"
#include "Network/PartyMessages.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIWorldMapNpcSearch.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestAlarmMaximize.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestSharingAllow.h"
#include "Network/Disposer.h"
#include "PathFind/PathFindManager.h"
#include "Skill/PartyMgr.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "utility/ExtraData.h"
#include "Interface/UIHelper.h"
#include "Network/QuestRequests.h"

#include <cstdio>
#include <vector>

namespace KavelUIHelper {

namespace {

constexpr int kRewardIconLayer = 2;
// "Not accepted yet": walk to the quest's giver?
constexpr char kNotAcceptedQuestion[] = "\xe2\x80\x9c\xe6\x9c\xaa\xe6\x8e\xa5\xe4\xbb\xbb\xe5\x8a\xa1\xe2\x80\x9d\xef\xbc\x8c"
                                        "\xe6\x98\xaf\xe5\x90\xa6\xe7\xa7\xbb\xe5\x8a\xa8\xe5\x88\xb0\xe4\xbb\xbb\xe5\x8a\xa1"
                                        "npc\xef\xbc\x9f";
// Upper limit for the question's length, counted after FromUtf8 has converted it.
constexpr size_t kQuestionBytes = 63;

// Reads the lowest byte first, whatever the alignment or the machine's byte order: 39 30 00 00
// (hex) gives 0x3039, or 12345.
uint32_t InfosReadU32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

CPartyMgr* InfosParty() { return g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr; }

// Null when there is no manager or the id is unknown; callers have to test it.
const CQuestInfo* InfosRecord(int32_t questId) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    return quests ? quests->GetQuestInfoMap().Find(questId) : nullptr;
}

std::string InfosQuestName(int32_t questId) {
    const CQuestInfo* record = InfosRecord(questId);
    return record ? record->GetName() : std::string();
}

// Covers a null manager, an unregistered window and one of another class with a single null
// result. W must have a kWindowId.
template <typename W>
W* InfosWindow(CUIMgr* ui) {
    return ui ? dynamic_cast<W*>(ui->FindWindowById(W::kWindowId)) : nullptr;
}

CUIControlListBox* InfosList(CUIBase& window, int index) { return dynamic_cast<CUIControlListBox*>(window.GetControl(index)); }

}  // namespace

// Walks to the NPC by template id, passing KoreanName, or Name when that is empty. Without a
// script for the id nothing happens.
void GotoQuestNpc(int32_t templateId) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(uint32_t(templateId)) : nullptr;
    PathFindManager* paths = PathFindManager::GetInstance();
    if (script && paths)
        paths->GotoQuestTarget(templateId, 5, script->KoreanName.empty() ? script->Name : script->KoreanName, nullptr);
}

CUIQuestInfos::CUIQuestInfos(CUIMgr* manager) : UIHelperTableWindow(kWindowId, "quest_2.ui"), m_manager(manager) {
    UpdateChildPositions();
    // InitControls.
    trackerSummaryLarge = true;
    ButtonLook(kShare, false, true);
    ButtonLook(kRewardPage1, false, false);
    ButtonLook(kRewardPage2, false, false);
    m_draggable = false;
    m_dragButton = 0;
    // A slot missing from the layout is left out, so m_rewardSlots can be shorter than
    // kRewardSlots; this is why its users check the size before indexing.
    for (int i = 0; i < kRewardSlots; ++i)
        if (CUIControlBase* slot = GetControl(kFirstReward + i)) {
            slot->SetVisible(false);
            m_rewardSlots.push_back(slot);
        }
    Reset();
    if (m_manager) {
        // Both tracker summaries are created here and start closed. No pointer to them is kept:
        // OnToggleTrackerSummary reaches them by window id.
        for (CUIBase* summary : {static_cast<CUIBase*>(new CUIQuestAlarmMaximize(m_manager)),
                                 static_cast<CUIBase*>(new CUIQuestAlarmMinimize(m_manager))}) {
            m_manager->AddWindow(summary);
            summary->Deactivate();
        }
    }
    m_buttonHandlers.Register(kSummary, kLButtonUp, &CUIQuestInfos::OnToggleTrackerSummary);
    m_buttonHandlers.Register(kShare, kLButtonUp, &CUIQuestInfos::OnShare);
    m_buttonHandlers.Register(kGiveUp, kLButtonUp, &CUIQuestInfos::OnGiveUp);
    m_buttonHandlers.Register(kCloseLower, kLButtonUp, &CUIQuestInfos::OnCloseButton);
    // The NPC button has two actions: a left click searches for the NPC by name, a right click
    // walks there.
    m_buttonHandlers.Register(kNpc, kLButtonUp, &CUIQuestInfos::OnFindNpc);
    m_buttonHandlers.Register(kNpc, kRButtonUp, &CUIQuestInfos::OnGotoNpc);
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUIQuestInfos::OnCloseButton);
    m_buttonHandlers.Register(kRewardPage1, kLButtonUp, &CUIQuestInfos::OnRewardPage1);
    m_buttonHandlers.Register(kRewardPage2, kLButtonUp, &CUIQuestInfos::OnRewardPage2);
    m_listHandlers.Register(kObjectiveList, kLButtonUp, &CUIQuestInfos::OnObjectiveClick);
}

CUIQuestInfos::~CUIQuestInfos() {
    // The window owns its reward items, here and in ClearRewardItems; nothing else may delete
    // them.
    for (NuvorItem* item : m_rewardItems) delete item;
}

std::string CUIQuestInfos::LevelText(int level) {
    // Levels above 115 are written as the excess: 115 gives "115" and 120 gives "(+5)".
    return level <= 115 ? std::to_string(level) : "(+" + std::to_string(level - 115) + ")";
}

void CUIQuestInfos::SetText(int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

// Three looks are in use: enabled without highlight is clickable, disabled with highlight is
// locked or the current choice, and neither is plainly off. A control that is no button is
// ignored.
void CUIQuestInfos::ButtonLook(int control, bool enabled, bool pressedLook) {
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(control));
    if (!button) return;
    button->SetEnabled(enabled);
    button->SetHighlight(pressedLook);
}

void CUIQuestInfos::SetShareButtonEnabled(bool on) { ButtonLook(kShare, on, !on); }
void CUIQuestInfos::SetNpcButtonEnabled(bool on) { ButtonLook(kNpc, on, !on); }
// Unlike the two setters above, this leaves the highlight alone.
void CUIQuestInfos::SetGiveUpButtonEnabled(bool on) {
    if (CUIControlBase* button = GetControl(kGiveUp)) button->SetEnabled(on);
}

void CUIQuestInfos::SetTrackerTreeEnabled(bool on) {
    if (auto* tracker = InfosWindow<CUIQuestAlarmList>(m_manager))
        if (CUIControlTree* tree = tracker->GetQuestTree()) tree->SetEnabled(on);
}

// The bar appears when there are more rows than fit: with a limit of 4, four rows show none and
// five do.
void CUIQuestInfos::ShowOrHideScrollBar(int list, int rows, int most) {
    CUIBase* self = this;
    ShowListBoxScrollBar(self, list, rows > most);
}

// Returns the window to its empty state, first reward page included. ShowQuest calls it before
// filling, so whatever a new quest lacks stays blank instead of showing the last quest's value.
void CUIQuestInfos::Reset() {
    m_quest = nullptr;
    m_rewardPageStart = 0;
    ButtonLook(kRewardPage1, true, false);
    ButtonLook(kRewardPage2, true, false);
    // Relies on the text controls being numbered in one run from kName to kRewardChoice. SetText
    // skips any control in between that is no text box.
    for (int c = kName; c <= kRewardChoice; ++c) SetText(c, "");
    for (int c : {kObjectiveList, kSummaryList, kDialogList})
        if (CUIControlListBox* list = InfosList(*this, c)) list->ResetContent();
    ClearRewardItems();
    ButtonLook(kNpc, false, true);
    ButtonLook(kShare, false, true);
}

// ---- reward items ----

void CUIQuestInfos::ClearRewardItems() {
    for (NuvorItem* item : m_rewardItems) delete item;
    m_rewardItems.clear();
    // Slots are hidden together with the items, since Show draws icons in visible slots only.
    for (CUIControlBase* slot : m_rewardSlots) slot->SetVisible(false);
}

// Creates items for the whole reward list, not just the current page, and reveals the slots of
// that page. It appends, so ClearRewardItems must run first or the rewards would be doubled.
void CUIQuestInfos::LoadRewardItems(const CQuestInfo& record) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!items) return;
    const std::vector<QuestRewardItem>& entries = record.GetRewardItems();
    for (size_t i = 0; i < entries.size(); ++i) {
        const QuestRewardItem& entry = entries[i];
        // The entry's index is the second half of the id, which keeps two rewards with the same
        // item id apart.
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(uint32_t(entry.itemId), uint32_t(i)));
        if (!item) continue;
        item->SetAttribute(9, uint16_t(entry.count));
        // The pair count is held within 0 to 10 before it is used as a loop bound over the entry's
        // pairs.
        const int pairs = entry.pairCount < 0 ? 0 : entry.pairCount > 10 ? 10 : entry.pairCount;
        for (int p = 0; p < pairs; ++p) item->SetOption(entry.pairs[p][0], entry.pairs[p][1]);
        m_rewardItems.push_back(item);
        const int at = int(i);
        // The remainder maps an entry to its slot on either page: entry kRewardSlots + 2 uses slot
        // 2 once the second page is current.
        if (at >= m_rewardPageStart && at < m_rewardPageStart + kRewardSlots &&
            size_t(at % kRewardSlots) < m_rewardSlots.size())
            m_rewardSlots[size_t(at % kRewardSlots)]->SetVisible(true);
    }
}

// The current page's button is highlighted and locked, the other one clickable. Page starts are 0
// and kRewardSlots; another value would leave both off.
void CUIQuestInfos::UpdateRewardPageButtons() {
    ButtonLook(kRewardPage1, false, false);
    ButtonLook(kRewardPage2, false, false);
    if (m_rewardPageStart == 0) {
        ButtonLook(kRewardPage1, false, true);
        ButtonLook(kRewardPage2, true, false);
    } else if (m_rewardPageStart == kRewardSlots) {
        ButtonLook(kRewardPage2, false, true);
        ButtonLook(kRewardPage1, true, false);
    }
}

void CUIQuestInfos::OnRewardPage1(const UIEventRecord&) {
    if (!m_quest) return;
    ClearRewardItems();
    // The page start has to change before LoadRewardItems, which uses it to decide which slots
    // become visible.
    m_rewardPageStart = 0;
    LoadRewardItems(*m_quest);
    UpdateRewardPageButtons();
}

void CUIQuestInfos::OnRewardPage2(const UIEventRecord&) {
    if (!m_quest) return;
    ClearRewardItems();
    m_rewardPageStart = kRewardSlots;
    LoadRewardItems(*m_quest);
    UpdateRewardPageButtons();
}

void CUIQuestInfos::DrawRewardItemIcon(const NuvorItem* item, int x, int y) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Texture* icon = items && item ? items->GetItemIconTexture(item) : nullptr;
    // An item without an icon texture is skipped, leaving its slot empty on screen.
    if (!icon || !render) return;
    render->DrawTextureRect(icon, gfx::Rect{0, 0, 32, 32}, float(x), float(y), kRewardIconLayer);
}

// ---- showing a quest ----

bool CUIQuestInfos::ShowQuest(const CQuestInfo* record, bool renew) {
    if (!record || (record == m_quest && !renew)) return false;
    Reset();
    m_quest = record;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* npc = scripts ? scripts->FindScript(uint32_t(record->GetNpcId())) : nullptr;
    // The name is kept as a member because the NPC button's two handlers search and walk by it.
    // Without a script it holds the fallback text 70432.
    m_npcName = npc ? (npc->KoreanName.empty() ? npc->Name : npc->KoreanName) : hud::GameText(70432);
    SetText(kName, record->GetName());
    std::string races;
    if (quests) quests->GetRaceClassText(record, races);
    SetText(kRaces, EraseAll(races, hud::GameText(1600001)));
    SetText(kRequiredLevel, LevelText(record->GetRequiredLevel()));
    SetText(kQuestLevel, LevelText(record->GetQuestLevel()));
    SetText(kNpcName, m_npcName);
    std::string time;
    if (quests) quests->GetTimeLimitText(record, time);
    time = EraseAll(time, hud::GameText(1600016));
    // If nothing or a single blank is left after the erasure, the quest counts as having no time
    // limit and gets the fallback text.
    SetText(kTimeLimit, time.empty() || time == " " ? std::string(hud::GameText(70432)) : time);
    std::string lines;
    for (const QuestRequirement& rule : record->GetStandingRules()) {
        // Of the standing rules, kinds 15 and 16 with a subject are listed, joined without a
        // separator: lower bounds 3 and 5 give "[A-3][B-5]" for subjects named A and B.
        if (rule.subject == 0 || (rule.kind != 15 && rule.kind != 16)) continue;
        char piece[160];
        std::snprintf(piece, sizeof piece, "[%s-%d]", QuestSystemManager::GetStandingName(rule.subject).c_str(), rule.lower);
        lines += piece;
    }
    SetText(kLines, lines);

    if (CUIControlListBox* objectives = InfosList(*this, kObjectiveList)) {
        objectives->ResetContent();
        // Objectives come from the accepted quest, not from the record, so a quest not yet
        // accepted gets no objective rows.
        QuestSystem* quest = quests ? quests->FindAcceptedQuest(record->GetQuestId()) : nullptr;
        int rows = 0;
        if (quest) {
            std::vector<QuestObjectiveRow> list;
            quest->GetObjectiveRows(list);
            for (const QuestObjectiveRow& row : list) {
                std::string text = row.text;
                if (row.complete) text += std::string(" ") + hud::GameText(1100007);
                const int at = objectives->AddString(text.c_str(), 17);
                ++rows;
                if (CUIListBoxItem* item = objectives->GetItem(at)) {
                    // OnObjectiveClick and Show read these values back by the same key strings and
                    // types, so a changed key must be changed there too. QuestTemplate holds the
                    // record's bare pointer, so the record must outlive the row.
                    item->extraData["EntityID"] = new CExtraDataINT(row.id);
                    item->extraData["EntityType"] = new CExtraDataINT(row.iconKind);
                    item->extraData["EntityName"] = new CExtraDataString(row.name);
                    item->extraData["QuestTemplate"] = new CExtraDataPointer(const_cast<CQuestInfo*>(record));
                    item->extraData["Complete"] = new CExtraDataBOOL(row.complete != 0);
                    item->extraData["QuestType"] = new CExtraDataINT(row.type);
                }
            }
        }
        // The rows are counted without the blank one added next, so four objectives still need no
        // scroll bar. The blank row carries no extra data, and clicking it does nothing.
        ShowOrHideScrollBar(kObjectiveList, rows, 4);
        objectives->AddString("", 13);
        objectives->SetScrollPos(0);
    }
    if (CUIControlListBox* summary = InfosList(*this, kSummaryList)) {
        std::vector<std::string> lines;
        if (quests) quests->GetRewardLines(record, lines);
        for (const std::string& line : lines) summary->AddString(line.c_str(), 13);
        ShowOrHideScrollBar(kSummaryList, int(lines.size()), 4);
        summary->SetScrollPos(0);
    }
    ClearRewardItems();
    LoadRewardItems(*record);
    UpdateRewardPageButtons();
    // This must follow UpdateRewardPageButtons, which has just made the second page clickable.
    // With fewer rewards than slots there is no second page to turn to.
    if (record->GetRewardItemCount() < kRewardSlots) {
        ButtonLook(kRewardPage1, false, false);
        ButtonLook(kRewardPage2, false, false);
    }
    if (CUIControlListBox* dialog = InfosList(*this, kDialogList)) {
        dialog->ResetContent();
        auto* tracker = InfosWindow<CUIQuestAlarmList>(m_manager);
        // The dialog text is loaded only while the tracker's first tab is selected; otherwise the
        // list stays empty.
        if (tracker && tracker->GetSelectedTab() == 0 && quests) {
            std::string text;
            // Part 8 comes before part 0 and is set off by a blank row. A text of one character
            // counts as empty here.
            if (quests->LoadQuestDialog(record, 8, text) && text.size() > 1) {
                dialog->AddString(text.c_str(), 13);
                dialog->AddString(" ", 13);
            }
            text.clear();
            if (quests->LoadQuestDialog(record, 0, text) && !text.empty()) dialog->AddString(text.c_str(), 13);
        }
        ShowOrHideScrollBar(kDialogList, dialog->GetCount(), 8);
        dialog->SetScrollPos(0);
    }
    const int choose = record->GetRewardChoiceCount(), entries = record->GetRewardItemCount();
    char line[512] = "";
    CTextMgr* texts = CTextMgr::GetInstance();
    // Choosing 2 of 5 rewards uses text 9000021, 3 of 3 uses 9000020, and no choice at all
    // 9000022. A choice count above the number of rewards leaves the line blank.
    if (choose == 0) std::snprintf(line, sizeof line, "%s", hud::GameText(9000022));
    else if (choose <= entries && texts) texts->FormatText(choose < entries ? 9000021 : 9000020, line, sizeof line, "%d", choose);
    SetText(kRewardChoice, line);
    // Reset locked this button. The share button stays locked here, and callers open it through
    // SetShareButtonEnabled.
    ButtonLook(kNpc, true, false);
    return true;
}

void CUIQuestInfos::MoveKeepingScroll(int x, int y) {
    int scroll[3] = {};
    const int lists[3] = {kSummaryList, kObjectiveList, kDialogList};
    // The scroll positions are read before the move and written back after it, so moving the
    // window does not lose the reader's place.
    for (int i = 0; i < 3; ++i)
        if (CUIControlListBox* list = InfosList(*this, lists[i])) scroll[i] = list->GetScrollPos();
    MoveAndPlace(x, y);
    for (int i = 0; i < 3; ++i)
        if (CUIControlListBox* list = InfosList(*this, lists[i])) list->SetScrollPos(scroll[i]);
}

void CUIQuestInfos::ShowTargetTooltip(int kind, const std::string& name, const CQuestInfo* record) {
    // No tooltip dialog is made for the target description, so there is nothing to fill or show.
    (void)kind;
    (void)name;
    (void)record;
}

// ---- opening, closing, drawing ----

void CUIQuestInfos::OnActivated() {
    // Opens directly to the right of the tracker, level with its top edge; without a tracker the
    // position is left as it is.
    if (auto* tracker = InfosWindow<CUIQuestAlarmList>(m_manager)) MoveAndPlace(tracker->GetX() + tracker->GetLayoutWidth(), tracker->GetY());
}

void CUIQuestInfos::OnDeactivated() {
    ButtonLook(kShare, false, true);
    ButtonLook(kNpc, false, true);
    SetGiveUpButtonEnabled(false);
}

bool CUIQuestInfos::OnLButtonDown() {
    // The press arms the control under it; the release acts. A press on the window stays with it.
    return UIHelperBase::OnLButtonDown() || IsMouseInRect();
}

void CUIQuestInfos::Show() {
    UIHelperBase::Show();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const NuvorItem* hovered = nullptr;
    for (size_t i = 0; i < m_rewardItems.size(); ++i) {
        const int at = int(i);
        // Items of the other page exist too, so they are skipped here by index.
        if (at < m_rewardPageStart || at >= m_rewardPageStart + kRewardSlots) continue;
        CUIControlBase* slot = size_t(at % kRewardSlots) < m_rewardSlots.size() ? m_rewardSlots[size_t(at % kRewardSlots)] : nullptr;
        if (!slot || !slot->IsVisible()) continue;
        DrawRewardItemIcon(m_rewardItems[i], slot->GetX(), slot->GetY());
        if (slot->IsMouseOver()) hovered = m_rewardItems[i];
    }
    // Asked for after the loop, so that the item information comes after all the icons.
    if (hovered && items) items->ShowItemInfo(hovered, false, false, false, false, 0, 0);
    if (CUIControlListBox* objectives = InfosList(*this, kObjectiveList)) {
        CUIListBoxItem* row = objectives->GetItem(objectives->GetHoverIndex());
        const auto* kind = As<CExtraDataINT>(GetRowExtraData(row, "EntityType"));
        const auto* name = As<CExtraDataString>(GetRowExtraData(row, "EntityName"));
        const auto* quest = As<CExtraDataPointer>(GetRowExtraData(row, "QuestTemplate"));
        if (kind && name && quest) ShowTargetTooltip(kind->Get(), name->Get(), static_cast<const CQuestInfo*>(quest->Get()));
    }
}

// ---- buttons ----

void CUIQuestInfos::OnToggleTrackerSummary(const UIEventRecord&) {
    if (m_manager) m_manager->ToggleWindow(trackerSummaryLarge ? CUIQuestAlarmMaximize::kWindowId : CUIQuestAlarmMinimize::kWindowId);
}

void CUIQuestInfos::OnGiveUp(const UIEventRecord&) {
    if (!m_manager || !m_quest || !m_manager->FindWindowById(CUIQuestGiveUpDlg::kWindowId)) return;
    // An open confirmation is closed first, so that opening it again asks afresh with a full
    // waiting time.
    if (m_manager->IsWindowOpen(CUIQuestGiveUpDlg::kWindowId)) m_manager->CloseWindow(CUIQuestGiveUpDlg::kWindowId);
    m_manager->OpenWindow(CUIQuestGiveUpDlg::kWindowId, 0);
}

void CUIQuestInfos::OnCloseButton(const UIEventRecord&) {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

void CUIQuestInfos::OnFindNpc(const UIEventRecord&) {
    auto* search = InfosWindow<CUIWorldMapNpcSearch>(m_manager);
    // The search window opens only if the name was found. A non-null search also proves that
    // m_manager is set.
    if (search && search->SearchByName(m_npcName)) m_manager->OpenWindow(CUIWorldMapNpcSearch::kWindowId, 0);
}

void CUIQuestInfos::OnGotoNpc(const UIEventRecord&) {
    // Template id 0 leaves the name as the only thing that identifies the NPC.
    if (PathFindManager* paths = PathFindManager::GetInstance()) paths->GotoQuestTarget(0, 5, m_npcName, nullptr);
}

void CUIQuestInfos::OnObjectiveClick(const UIEventRecord& record) {
    CUIControlListBox* list = InfosList(*this, kObjectiveList);
    // The event's word 6 is the row that was clicked.
    CUIListBoxItem* row = list ? list->GetItem(record.word[6]) : nullptr;
    const auto* id = As<CExtraDataINT>(GetRowExtraData(row, "EntityID"));
    const auto* kind = As<CExtraDataINT>(GetRowExtraData(row, "EntityType"));
    const auto* name = As<CExtraDataString>(GetRowExtraData(row, "EntityName"));
    const auto* complete = As<CExtraDataBOOL>(GetRowExtraData(row, "Complete"));
    const auto* quest = As<CExtraDataPointer>(GetRowExtraData(row, "QuestTemplate"));
    // A row lacking one of these values is ignored, and the window stays open.
    if (!id || !kind || !name || !complete || !quest || !quest->Get()) return;
    const auto* target = static_cast<const CQuestInfo*>(quest->Get());
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const int questId = target->GetQuestId();
    // Accepted and completed quests lead straight to the objective's target. For others the player
    // is asked about walking to the quest's giver, so the box gets the giver's id.
    if (quests && (quests->IsQuestCompleted(questId) || quests->IsQuestAccepted(questId))) {
        if (PathFindManager* paths = PathFindManager::GetInstance())
            paths->GotoQuestTarget(id->Get(), kind->Get(), name->Get(), target);
    } else if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        std::string text = FromUtf8(kNotAcceptedQuestion);
        if (text.size() > kQuestionBytes) text.resize(kQuestionBytes);
        if (CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kQuestNpcBoxKind, target->GetNpcId(), 0, 0, 0, 0, 0, text.c_str(),
                                               true, true, 30.0f))
            box->PlaceAboveCentre();
    }
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// ---- sharing ----

void CUIQuestInfos::OnShare(const UIEventRecord&) {
    CPartyMgr* party = InfosParty();
    // One answer is expected from each member but the player: a party of four waits for three.
    m_pendingShareAnswers = party ? int(party->GetMembers().size()) - 1 : -1;
    m_askedMembers.clear();
    const uint32_t self = g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0;
    if (party)
        for (const auto& member : party->GetMembers())
            if (member->key.id != self) m_askedMembers.insert(member->key.id);
    if (!m_quest) return;
    ButtonLook(kShare, false, true);
    // With the tree locked, no other quest can be picked there while answers are pending.
    // CountShareAnswer unlocks it.
    SetTrackerTreeEnabled(false);
    SendPartyQuestShare(party ? party->partyId.id : 0, int32_t(m_quest->GetQuestId()));
}

namespace {
constexpr int kShareRefusedText = 1400036;  // "This quest cannot be shared."

// A sharing line names the member it is about before what became of the offer ("Tamsin: A letter for
// the gate (accepted)"); the original ran the name, the quest and the outcome together.
std::string ShareLine(CPartyMgr* party, uint32_t member, const std::string& what) {
    const std::string name = party ? party->GetMemberName(member) : std::string();
    // A member whose name is unknown gets the bare outcome, without a leading colon.
    return name.empty() ? what : name + ": " + what;
}
}  // namespace

void CUIQuestInfos::CountShareAnswer() {
    // With three answers pending, the first two calls return here and the third unlocks the button
    // and the tree.
    if (--m_pendingShareAnswers > 0) return;
    m_pendingShareAnswers = 0;
    ButtonLook(kShare, true, false);
    SetTrackerTreeEnabled(true);
}

// Serves two cases by the byte at 12: non-zero reports that a share was refused, zero brings an
// offer to this player. The body must hold at least 13 bytes, since the length is not passed in.
void CUIQuestInfos::OnShareRequestNotice(const uint8_t* body) {
    const uint32_t sharer = InfosReadU32(body), member = InfosReadU32(body + 4);
    const int32_t questId = int32_t(InfosReadU32(body + 8));
    const uint8_t error = body[12];
    CPartyMgr* party = InfosParty();
    if (error != 0) {
        ButtonLook(kShare, true, false);
        hud::ChatLine(ShareLine(party, member, hud::GameText(kShareRefusedText)), 6);
        // Only the members the offer went to are counted (each once).
        if (m_askedMembers.erase(member)) CountShareAnswer();
        return;
    }
    auto* offer = InfosWindow<CUIQuestSharingAllow>(m_manager);
    if (!offer) return;
    // An offer from outside the party, or of a quest that cannot be shared, is declined unseen.
    const CQuestInfo* record = InfosRecord(questId);
    if (!party || !party->IsMember(sharer) || !record || !record->IsShareable()) {
        // The sharer still gets a reply, so the offer does not stay unanswered.
        CUIQuestSharingAllow::SendReply(questId, CUIQuestSharingAllow::kDecline);
        return;
    }
    // The offer window gets its names and quest id before it opens, so it never appears with those
    // of an earlier offer.
    offer->SetSharerName(party->GetMemberName(sharer));
    offer->SetQuestName(record->GetName());
    offer->SetQuestId(questId);
    ButtonLook(kShare, false, true);
    m_manager->OpenWindow(CUIQuestSharingAllow::kWindowId, 0);
}

// Reads the member at 0, the quest at 4 and the answer at 8, so the body needs at least 9 bytes.
// The chat line is written even for a member who is not being waited for.
void CUIQuestInfos::OnShareAnswerNotice(const uint8_t* body) {
    const uint32_t member = InfosReadU32(body);
    const int32_t questId = int32_t(InfosReadU32(body + 4));
    const bool accepted = body[8] != 0;
    if (m_askedMembers.erase(member)) CountShareAnswer();
    CPartyMgr* party = InfosParty();
    hud::ChatLine(ShareLine(party, member, InfosQuestName(questId) + hud::GameText(accepted ? 60069 : 60068)), 6);
}


}  // namespace KavelUIHelper

void KavelUIHelper::CUIQuestInfos::OnModelChanged(int change) {
    // The quest shown is renewed (its objectives moved on).
    if (change == screens::kQuestsChanged) {
        // Renew must be true, as ShowQuest would otherwise turn down the record it already shows.
        // With no quest shown the call does nothing.
        ShowQuest(GetQuest(), true);
        return;
    }
    // The share messages are read from the bytes kept for this window and change; without any
    // there is nothing to handle.
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    if (kept.empty()) return;
    if (change == party::kQuestShareOffer) OnShareRequestNotice(kept.data());
    else if (change == party::kQuestShareAnswer) OnShareAnswerNotice(kept.data());
}
