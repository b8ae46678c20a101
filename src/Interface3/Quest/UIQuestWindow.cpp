/*
 * Shows the quest journal as two pages in one window: quests under way, which can be given up or
 * linked in chat, and completed ones. The journal owns both pages and passes input, drawing and
 * updates to the current one. Activating a page rebuilds its tree from the quest manager; a click
 * on a quest node then fills the description list beside it. Tree nodes carry raw pointers, to a
 * QuestSystem on the first page and to a CQuestInfo on the second, so each page must cast its own
 * kind, and a node is usable only while its quest lives.
 */
#include "Interface3/Quest/UIQuestWindow.h"
#include "tables/TextIds.h"

#include "Interface/GameKeyboard.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestTimer.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"

#include <map>

namespace {

constexpr uint32_t kJournalYellow = 0xFFFFFF00, kJournalWhite = 0xFFFFFFFF;

// The giving character's function text, as the tracker groups by it; false without a template.
bool JournalGroupName(const CQuestInfo& record, std::string& out) {
    return KavelUIHelper::CUIQuestAlarmList::GroupNameOf(record, out);
}

// A quest's description rows into the list, shown from the top; timeRow takes the list's row count
// once the first header rows stand (where the time row goes).
void ShowTextRows(CUIControlListBox& list, const QuestTextRows& rows, size_t header, int* timeRow) {
    // With header 3, the row count is taken just before rows[3] is added, which makes it the index
    // of that row in the list.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (timeRow && i == header) *timeRow = list.GetCount();
        const QuestTextRow& row = rows[i];
        // An empty text is added as one blank, so it still stands as a row in the list.
        list.AddString(row.text.empty() ? " " : row.text.c_str(), row.style, false, 0, 15, 0, row.spacing);
    }
    // Covers a header as long as the whole text, an index the loop does not reach.
    if (timeRow && header == rows.size()) *timeRow = list.GetCount();
    list.RebuildRows();
    list.SetScrollPos(0);
}

}  // namespace

// ---- the pages' common part ----

CUIQuestWindowPage::CUIQuestWindowPage(CUIQuestWindow* owner, const char* layout, int x, int y, int w, int h)
    : CUIBase(kChildWindowId), m_owner(owner) {
    LoadLayout(layout);
    // A page with the wrong controls stays unopenable and unplaced; Show checks the count again
    // and draws nothing.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    // The layout's size is used and not w and h, as in SetRect later.
    CUIBase::SetRect(x, y, m_width, m_height);
    UpdateChildPositions();
    if (CUIControlListBox* list = GetDescription()) {
        list->SetFont(7);
        list->SetLineSpacing(5);
    }
}

CUIControlTree* CUIQuestWindowPage::GetTree() const { return dynamic_cast<CUIControlTree*>(GetControl(kTree)); }
CUIControlListBox* CUIQuestWindowPage::GetDescription() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kDescription));
}

// Clears tree and description first, so nothing old stays on show even when the quest manager is
// missing. The quests are then sorted into nested maps and written out as group nodes with quest
// nodes below them.
void CUIQuestWindowPage::RebuildTree(bool accepted) {
    CUIControlTree* tree = GetTree();
    if (tree) tree->DeleteAllItems();
    if (CUIControlListBox* list = GetDescription()) list->ResetContent();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!tree || !quests) return;
    // Function text (byte order) to quest level to the quests in list order.
    std::map<std::string, std::map<int, std::vector<std::pair<std::string, std::pair<intptr_t, uint32_t>>>>> groups;
    if (accepted) {
        for (QuestSystem* quest : quests->GetAcceptedQuests()) {
            const CQuestInfo* record = quest->GetRecord();
            std::string group, name;
            // A quest without a record or a group name gets no node.
            if (!record || !JournalGroupName(*record, group)) continue;
            quest->GetName(name);
            // Yellow marks a quest whose sub-quests are all complete or whose final objective is
            // open; the others are white.
            const bool finishing = quest->AreAllSubQuestsComplete() || quest->HasOpenFinalObjective();
            groups[group][record->GetQuestLevel()].push_back(
                {name, {reinterpret_cast<intptr_t>(quest), finishing ? kJournalYellow : kJournalWhite}});
        }
    } else {
        for (const CQuestInfo* record : quests->GetCompletedList()) {
            std::string group;
            // Repeatable quests are left out of the completed page. The colour 0 stored for the
            // rest means that the node keeps the tree's own colour.
            if (!record || record->IsRepeatable() || !JournalGroupName(*record, group)) continue;
            groups[group][record->GetQuestLevel()].push_back({record->GetName(), {reinterpret_cast<intptr_t>(record), 0}});
        }
    }
    // The maps give groups in text order and levels upwards, so quests of level 12, 5 and 12 in
    // one group come out as 5, 12, 12, the two equal ones in list order. Group nodes have value 0
    // and flag 0, quest nodes a pointer and flag 1, which is how a selection is told apart later.
    for (const auto& [group, levels] : groups) {
        CUITreeItem* root = tree->InsertItem(0, group, 0, 0);
        if (!root) continue;
        for (const auto& [level, list] : levels)
            for (const auto& [name, value] : list)
                if (CUITreeItem* node = tree->InsertItem(root->GetItemId(), name, value.first, 1); node && value.second)
                    node->SetTextColour(value.second);
    }
    tree->Refresh();
}

bool CUIQuestWindowPage::OnLButtonDown() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (i == kHidden || !m_controls[i]->OnLButtonDown()) continue;
        // Keeps the grip point relative to the page: with the page at x 100 and the cursor at 130,
        // 30 is stored, and the title stays under the cursor while dragging.
        if (i == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUIQuestWindowPage::OnMouseMove() {
    int x = 0, y = 0;
    // Dragging the title moves the whole journal, both pages with it.
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y) && m_owner) m_owner->SetRect(x, y, m_width, m_height);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIQuestWindowPage::OnMouseWheel(int delta) {
    // The wheel goes to whichever of tree and description was clicked last.
    CUIControlBase* target = GetControl(m_treeFocus ? kTree : kDescription);
    return target && target->OnMouseWheel(delta);
}

void CUIQuestWindowPage::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != kHidden) DrawControl(m_controls[i]);
}

void CUIQuestWindowPage::SetRect(int x, int y, int, int) {
    // The size stays the layout's.
    CUIBase::SetRect(x, y, m_width, m_height);
    UpdateChildPositions();
}

// Gives the index of the first control that takes the release, or -1. The hidden control is
// skipped here as it is for presses and drawing.
int CUIQuestWindowPage::TakeRelease() {
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != kHidden && m_controls[i]->OnLButtonUp()) return int(i);
    return -1;
}

void CUIQuestWindowPage::CloseJournal() {
    hud::PlayUiSound("click.wav");
    if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CUIQuestWindow::kWindowId);
}

void CUIQuestWindowPage::SwitchTo(uint16_t page) {
    // Closing and opening again makes the other page rebuild its tree.
    hud::PlayUiSound("click.wav");
    if (!m_owner) return;
    CUIMgr* ui = m_owner->GetManager();
    if (ui) ui->CloseWindow(CUIQuestWindow::kWindowId);
    // The page has to change between closing and opening, because opening activates whichever page
    // is current.
    m_owner->SelectTab(page);
    if (ui) ui->OpenWindow(CUIQuestWindow::kWindowId, 0);
}

void CUIQuestWindowPage::OpenTimer() {
    hud::PlayUiSound("click.wav");
    CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr;
    // The click sounds in any case, but the timer opens only where the manager has that window.
    if (ui && ui->FindWindowById(CUIQuestTimer::kWindowId)) ui->OpenWindow(CUIQuestTimer::kWindowId, 0);
}

// ---- first page: quests under way ----

CUIQuestWindowTab1::CUIQuestWindowTab1(CUIQuestWindow* owner, int x, int y, int w, int h)
    : CUIQuestWindowPage(owner, "Quest_1.ui", x, y, w, h) {}

CUIQuestWindowTab1::~CUIQuestWindowTab1() = default;

void CUIQuestWindowTab1::Activate() {
    m_active = true;
    RebuildTree(true);
    // The rebuild has emptied the description, so the index noted for the former quest no longer
    // fits and goes back to its start value.
    m_timeRow = kInitialTimeRow;
}

void CUIQuestWindowTab1::Deactivate() {
    // The question belongs to the selected quest on this page and must not outlive the page's
    // display.
    CloseGiveUpDialog();
    m_active = false;
}

// Null for no selection and for a group node; callers may cast the value to a QuestSystem only
// after this check.
CUITreeItem* CUIQuestWindowTab1::GetSelectedQuestItem() const {
    CUIControlTree* tree = GetTree();
    CUITreeItem* node = tree ? tree->GetSelectedItem() : nullptr;
    return node && node->GetFlag() == 1 && node->GetValue() ? node : nullptr;
}

void CUIQuestWindowTab1::ShowDescription() {
    CUITreeItem* node = GetSelectedQuestItem();
    CUIControlListBox* list = GetDescription();
    if (!node || !list) return;
    list->ResetContent();
    QuestTextRows rows;
    // The start value lies beyond any real row count. If FillJournal leaves it untouched, the test
    // below fails and the list stays empty.
    size_t header = rows.max_size();
    reinterpret_cast<QuestSystem*>(node->GetValue())->FillJournal(rows, header);
    if (header <= rows.size()) {
        ShowTextRows(*list, rows, header, &m_timeRow);
    }
    list->SetScrollPos(list->GetScrollPos());
}

void CUIQuestWindowTab1::OpenGiveUpDialog() {
    // One question at a time, and only with a quest selected.
    if (m_giveUp || !GetSelectedQuestItem()) return;
    CloseGiveUpDialog();
    m_giveUp = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, hud::GameText(texts::kGiveQuestUpAsk), 0.0f, true, true, false, false,
                                             uint16_t(0), false, 0);
    m_giveUp->CenterOnScreen();
    m_giveUp->Activate();
    m_dialogAge = 0.0f;
}

void CUIQuestWindowTab1::CloseGiveUpDialog() {
    if (m_giveUp) m_giveUp->Deactivate();
    m_giveUp.reset();
    m_dialogAge = 0.0f;
}

// Works on the quest selected when the answer comes; the question itself does not remember one.
void CUIQuestWindowTab1::GiveUpSelectedQuest() {
    CUITreeItem* node = GetSelectedQuestItem();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (node && quests) quests->RequestGiveUpQuest(reinterpret_cast<QuestSystem*>(node->GetValue()));
}

void CUIQuestWindowTab1::Update(float seconds) {
    if (!m_giveUp) return;
    m_giveUp->Update(seconds);
    m_dialogAge += seconds;
    // A question left open longer than kQuestionSeconds closes as if it had been refused.
    if (m_dialogAge > kQuestionSeconds) CloseGiveUpDialog();
}

bool CUIQuestWindowTab1::OnLButtonDown() {
    // The question gets the press before the page, since it is drawn on top of it.
    if (m_giveUp && m_giveUp->OnLButtonDown()) return true;
    return CUIQuestWindowPage::OnLButtonDown();
}

bool CUIQuestWindowTab1::OnMouseMove() {
    if (m_giveUp) m_giveUp->OnMouseMove();
    return CUIQuestWindowPage::OnMouseMove();
}

// The question is centred on the screen and can reach outside the page, so its area counts as part
// of the window.
bool CUIQuestWindowTab1::HitTest() { return (m_giveUp && m_giveUp->HitTest()) || IsMouseInRect(); }

void CUIQuestWindowTab1::Show() {
    CUIQuestWindowPage::Show();
    if (m_giveUp) m_giveUp->Show();
}

// Has three outcomes. A refused link returns false, and the release then counts as not taken. A
// made link returns true with stop false, so the description is shown as well. No usable quest, or
// any other result, returns true with stop true and ends the click there.
bool CUIQuestWindowTab1::LinkSelectedQuest(bool& stop) {
    stop = true;
    CUITreeItem* node = GetSelectedQuestItem();
    const CQuestInfo* record = node ? reinterpret_cast<QuestSystem*>(node->GetValue())->GetRecord() : nullptr;
    if (!record) return true;
    const int result = KavelUIHelper::InsertQuestChatLink(uint32_t(record->GetQuestId()), node->GetText());
    if (result == KavelUIHelper::kChatLinkRefused) return false;
    stop = result != KavelUIHelper::kChatLinked;
    return true;
}

bool CUIQuestWindowTab1::OnLButtonUp() {
    if (m_giveUp && m_giveUp->OnLButtonUp()) {
        hud::PlayUiSound("click.wav");
        const int answer = m_giveUp->result;
        // Answer 1 gives the quest up and 2 only closes the question; with any other value it
        // stays open. The release is used up in each case.
        if (answer == 1) {
            CloseGiveUpDialog();
            GiveUpSelectedQuest();
        } else if (answer == 2) {
            CloseGiveUpDialog();
        }
        return true;
    }
    const int index = TakeRelease();
    switch (index) {
        case kClose:
        case kCloseLower: CloseJournal(); break;
        case kAction:
            hud::PlayUiSound("click.wav");
            OpenGiveUpDialog();
            break;
        case kTree: {
            // Without the main interface a click on the tree does nothing, though it still counts
            // as taken.
            if (!GetMainInterface()) break;
            GameKeyboardClass* keyboard = GetGameKeyboard();
            if (keyboard && keyboard->IsShiftHeld()) {
                bool stop = false;
                if (!LinkSelectedQuest(stop)) return false;
                if (stop) break;
            }
            m_treeFocus = true;
            hud::PlayUiSound("click.wav");
            ShowDescription();
            break;
        }
        case kDescription: m_treeFocus = false; break;
        case kOtherPage: SwitchTo(1); break;
        case kTimer: OpenTimer(); break;
        default: break;
    }
    return index >= 0;
}

// ---- second page: completed quests ----

CUIQuestWindowTab2::CUIQuestWindowTab2(CUIQuestWindow* owner, int x, int y, int w, int h)
    : CUIQuestWindowPage(owner, "Quest_2.ui", x, y, w, h) {}

void CUIQuestWindowTab2::Activate() {
    m_active = true;
    RebuildTree(false);
}

void CUIQuestWindowTab2::ShowDescription() {
    CUIControlTree* tree = GetTree();
    CUITreeItem* node = tree ? tree->GetSelectedItem() : nullptr;
    CUIControlListBox* list = GetDescription();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // Group nodes are turned away here, before their value of 0 could be used as a record.
    if (!node || node->GetFlag() != 1 || !node->GetValue() || !list || !quests) return;
    list->ResetContent();
    QuestTextRows rows;
    quests->FillAvailableQuestInfo(rows, reinterpret_cast<const CQuestInfo*>(node->GetValue()));
    // Completed quests have no running time, so no time row is asked for.
    if (!rows.empty()) ShowTextRows(*list, rows, rows.size(), nullptr);
    list->SetScrollPos(list->GetScrollPos());
}

bool CUIQuestWindowTab2::OnLButtonUp() {
    const int index = TakeRelease();
    switch (index) {
        case kClose:
        case kCloseLower: CloseJournal(); break;
        // The action button of this page gives only the click sound.
        case kAction: hud::PlayUiSound("click.wav"); break;
        case kTree:
            m_treeFocus = true;
            hud::PlayUiSound("click.wav");
            ShowDescription();
            break;
        case kDescription: m_treeFocus = false; break;
        case kOtherPage: SwitchTo(0); break;
        case kTimer: OpenTimer(); break;
        default: break;
    }
    return index >= 0;
}

// ---- the journal ----

CUIQuestWindow::CUIQuestWindow(CUIMgr* manager, int x, int y, int w, int h) : CUIBase(kWindowId), m_manager(manager) {
    // The base version is called on purpose: this class's own SetRect reaches into both pages,
    // which do not exist yet.
    CUIBase::SetRect(x, y, w, h);
    m_first = std::make_unique<CUIQuestWindowTab1>(this, x, y, w, h);
    m_second = std::make_unique<CUIQuestWindowTab2>(this, x, y, w, h);
    m_tabIndex = 0;
    CopyLayout(m_first.get());
    // The first page decides for the whole journal whether it can be opened.
    if (!m_first->IsOpenable()) SetOpenable(false);
}

CUIQuestWindow::~CUIQuestWindow() = default;

// The old page is deactivated, which also closes its question, but the new one is not activated
// here; that is left to Activate when the window opens.
void CUIQuestWindow::SelectTab(uint16_t index) {
    if (m_current) m_current->Deactivate();
    m_tabIndex = index;
    m_current = index == 0 ? static_cast<CUIBase*>(m_first.get()) : static_cast<CUIBase*>(m_second.get());
}

void CUIQuestWindow::RefreshDescription() {
    if (m_tabIndex == 0) m_first->ShowDescription();
    else m_second->ShowDescription();
}

void CUIQuestWindow::UpdateTimeRow() {
    // Only the first page has a time row.
    if (m_tabIndex != 0) return;
    CUITreeItem* node = m_first->GetSelectedQuestItem();
    CUIControlListBox* list = m_first->GetDescription();
    CUIListBoxItem* row = node && list ? list->GetItem(m_first->GetTimeRow()) : nullptr;
    if (!row) return;
    // Writes into the existing row, so the list is neither refilled nor scrolled while the time
    // runs.
    reinterpret_cast<QuestSystem*>(node->GetValue())->GetTimeText(row->text);
}

bool CUIQuestWindow::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CUIQuestWindow::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CUIQuestWindow::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }
bool CUIQuestWindow::HitTest() { return m_current && m_current->HitTest(); }

bool CUIQuestWindow::OnMouseMove() {
    if (m_current) m_current->OnMouseMove();
    // The page handles the move, but its answer is not passed on.
    return false;
}

void CUIQuestWindow::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

void CUIQuestWindow::Show() {
    if (m_current) m_current->Show();
}

void CUIQuestWindow::Activate() {
    m_active = true;
    // Only the first opening chooses a page; later ones return to the page last selected, as
    // Deactivate leaves it current.
    if (!m_current) SelectTab(0);
    m_current->Activate();
}

void CUIQuestWindow::Deactivate() {
    m_active = false;
    if (m_current) m_current->Deactivate();
}

void CUIQuestWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // Both pages move, including the one not shown, so a switch finds the other page in the same
    // place.
    m_first->SetRect(x, y, width, height);
    m_second->SetRect(x, y, width, height);
}

void CUIQuestWindow::OnResolutionChanged() {
    RescaleToScreen();
    SetRect(m_x, m_y, m_width, m_height);
}

void CUIQuestWindow::ResetPosition() {
    ResetToLayout();
    SetRect(m_x, m_y, m_width, m_height);
}
