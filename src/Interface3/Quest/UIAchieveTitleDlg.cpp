/*
 * Sorts achievement records and their title rows into nine gap-free lists and shows one list at a
 * time, five rows a page. RebuildAll fills the lists from the achievement manager, SelectCategory
 * and ChangePage choose the page, and Refresh asks the manager for each record's state and hands
 * it to FillRow. Clicks run from OnLButtonUp to ActOn, which changes the view or sends a request.
 * A request alters nothing here: the lists follow when the answer arrives through OnModelChanged.
 * m_records, m_titles and m_counts describe the same entries and have to change together.
 */
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Network/QuestProgressMessages.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterStatusWindow.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/AchieveExplain.h"
#include "Network/Disposer.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystemManager.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemDataTables.h"
#include "tables/TableLayout.h"
#include "Network/QuestRequests.h"

#include <cstdio>

namespace {

constexpr uint32_t kAchieveWhite = 0xFFFFFFFFu, kAchieveYellow = 0xFFFFFF00u;

// Null while there is no item manager, so callers test the result before each use.
CItemScriptManager* AchieveItemScripts() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->GetItemScriptManager() : nullptr;
}

// The title row of an achievement record, null without one.
const uint8_t* AchieveTitleRow(const CQuestInfo* record) {
    // The record's title key joins it to the title table. RebuildAll and RebuildInProgress leave
    // out a record without a row, so the lists are built only from achievements that grant a
    // title.
    CItemScriptManager* scripts = AchieveItemScripts();
    return record && scripts ? scripts->GetAchieveTitleData().FindAchievement(record->GetTitleKey()) : nullptr;
}

// Falls back to an empty string because SetText builds a std::string from the result, and a null
// pointer is not allowed there.
const char* AchieveUiText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetUIText(number) : nullptr;
    return text ? text : "";
}

}  // namespace

// The manager is only borrowed. It may be null, and the methods that use it test for that.
CUIAchieveTitleDlg::CUIAchieveTitleDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("hcs.ui");
    // The Control values are fixed positions in the layout, so a layout with another number of
    // controls would send texts and clicks to the wrong ones. Such a window cannot be opened, and
    // the methods that address controls by number repeat this test.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    SetShown(kHighlight, false);
    // Look 0 hides everything in the rows until Refresh has records to show.
    for (int row = 0; row < kRowsPerPage; ++row) FillRow(row, 0);
}

// -1 stands for no title row.
int32_t CUIAchieveTitleDlg::TitleId(const uint8_t* title) {
    return title ? int32_t(RecordField(AchieveTableLayout(), title, "ID")) : -1;
}

// Gives an empty name both for a null row and for a table without the column, where FieldIndex
// returns a negative number.
std::string CUIAchieveTitleDlg::TitleName(const uint8_t* title) {
    const TableLayout& layout = AchieveTableLayout();
    const int field = layout.FieldIndex("KoreanName");
    return title && field >= 0 ? std::string(ReadFieldText(title, layout.fields[size_t(field)])) : std::string();
}

// Keys in a list run from 0 without gaps, so an index past the end simply finds nothing. Refresh
// relies on this null to blank the unused rows of a short last page.
const CQuestInfo* CUIAchieveTitleDlg::GetRecord(int category, int index) const {
    if (category < 0 || category >= kCategories) return nullptr;
    auto at = m_records[size_t(category)].find(index);
    return at == m_records[size_t(category)].end() ? nullptr : at->second;
}

const CQuestInfo* CUIAchieveTitleDlg::GetCompletedRecord(int index) const {
    return index >= 0 && index < m_counts[5] ? GetRecord(5, index) : nullptr;
}

// The bounds test uses the completed count, which has to equal the number of entries in list 5.
const uint8_t* CUIAchieveTitleDlg::GetCompletedTitle(int index) const {
    if (index < 0 || index >= m_counts[5]) return nullptr;
    auto at = m_titles[5].find(index);
    return at == m_titles[5].end() ? nullptr : at->second;
}

// A control that is missing or is not a text box is passed over silently.
void CUIAchieveTitleDlg::SetText(int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

void CUIAchieveTitleDlg::SetShown(int control, bool shown) {
    if (CUIControlBase* c = GetControl(control)) c->SetVisible(shown);
}

void CUIAchieveTitleDlg::SelectCategory(int category) {
    // Choosing the category already shown does nothing, so its current page is kept.
    if (category == m_category || category < 0 || category >= kCategories) return;
    m_category = category;
    m_page = 1;
    const int count = int(m_records[size_t(category)].size());
    // Rounds up so that a partly filled last page counts: 11 entries give (11 + 4) / 5 = 3 pages,
    // 10 entries give 2.
    m_pageCount = (count + kRowsPerPage - 1) / kRowsPerPage;
    Refresh();
}

// Moves by delta and pulls the result back into range. With 3 pages, going forward from page 3
// gives 4 and returns to 3, and going back from page 1 gives 0 and returns to 1.
void CUIAchieveTitleDlg::ChangePage(int delta) {
    m_page += delta;
    if (m_page > 0) {
        if (m_page > m_pageCount) m_page = m_pageCount;
    } else {
        m_page = 1;
    }
    Refresh();
}

void CUIAchieveTitleDlg::Refresh() {
    // Until the login lists arrive m_category is kNoCategory, which is no valid list index, so an
    // answer handled before then updates the lists without drawing them.
    if (m_category < 0 || m_category >= kCategories || GetControlCount() != kControls) return;
    char line[64];
    std::snprintf(line, sizeof line, "%d / %d", m_page, m_pageCount);
    SetText(kPageText, line);
    // These figures always belong to lists 4 and 5, whichever category is shown, which is why a
    // change of either list calls for a Refresh in every category.
    std::snprintf(line, sizeof line, "%d / %d", m_counts[4], m_inProgressMax);
    SetText(kProgressText, line);
    SetText(kCompletedText, std::to_string(m_counts[5]));
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    for (int row = 0; row < kRowsPerPage; ++row) {
        // Pages count from 1 and entries from 0: page 3, row 2 shows entry (3 - 1) * 5 + 2 = 12.
        const int n = (m_page - 1) * kRowsPerPage + row;
        const CQuestInfo* record = GetRecord(m_category, n);
        auto title = m_titles[size_t(m_category)].find(n);
        if (!record) {
            FillRow(row, 0);
        } else if (title != m_titles[size_t(m_category)].end()) {
            const int32_t id = record->GetQuestId();
            // The state is asked from the manager on each refresh and is not stored with the
            // entry, so a record in several lists looks the same in all of them. Completed is
            // tested first and wins over accepted.
            const int look = achievements && achievements->IsQuestCompleted(id)  ? 3
                             : achievements && achievements->IsQuestAccepted(id) ? 2
                                                                                 : 1;
            FillRow(row, look, record, title->second);
        }
    }
    // A new page starts without a highlight, so the selection below always takes.
    m_selectedRow = -2;
    // An empty category passes -1, which hides the highlight.
    SetSelectedRow(m_records[size_t(m_category)].empty() ? -1 : 0);
}

// Sets every control of one row for the given look, so nothing remains from the record shown there
// before. Without a record or title the matching texts stay empty.
void CUIAchieveTitleDlg::FillRow(int row, int look, const CQuestInfo* record, const uint8_t* title) {
    if (row < 0 || row >= kRowsPerPage || GetControlCount() != kControls) return;
    // Each row owns three text controls in sequence: name, title, and reward or attribute. Row 2
    // starts at 24 + 3 * 2 = 30.
    const int texts = kFirstRowText + 3 * row;
    SetText(kFirstState + row, "");
    SetShown(kFirstDecoration + row, true);
    SetShown(kFirstReward + row, true);
    if (look == 0) {
        for (int c : {kFirstRow + row, texts, texts + 1, texts + 2, kFirstStart + row, kFirstGiveUp + row,
                      kFirstState + row, kFirstDecoration + row, kFirstReward + row})
            SetShown(c, false);
        m_rowLook[size_t(row)] = 0;
        return;
    }
    for (int c : {kFirstRow + row, texts, texts + 1, texts + 2}) SetShown(c, true);
    auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(texts));
    if (look == 1) {
        // m_rowLook does not hold the look itself: it is 0 for empty and startable rows, 1 in
        // progress, 2 completed. Show lights the row button for any value but 0.
        m_rowLook[size_t(row)] = 0;
        if (name) name->SetColours(kAchieveWhite, kAchieveWhite, kAchieveWhite);
        SetShown(kFirstStart + row, true);
        SetShown(kFirstGiveUp + row, false);
        SetShown(kFirstState + row, false);
    } else if (look == 2) {
        // A row in progress offers giving up in place of starting. A completed row offers neither.
        m_rowLook[size_t(row)] = 1;
        if (name) name->SetColours(kAchieveWhite, kAchieveWhite, kAchieveWhite);
        SetShown(kFirstStart + row, false);
        SetShown(kFirstGiveUp + row, true);
        SetText(kFirstState + row, AchieveUiText(2825));
        SetShown(kFirstState + row, true);
    } else {
        m_rowLook[size_t(row)] = 2;
        if (name) name->SetColours(kAchieveYellow, kAchieveYellow, kAchieveYellow);
        SetShown(kFirstStart + row, false);
        SetShown(kFirstGiveUp + row, false);
        SetText(kFirstState + row, AchieveUiText(403));
        SetShown(kFirstState + row, true);
    }
    SetText(texts, "");
    SetText(texts + 2, "");
    // The reward control stays hidden until a reward item with a known script turns up below.
    SetShown(kFirstReward + row, false);
    if (record) {
        SetText(texts, record->GetName());
        CItemScriptManager* scripts = AchieveItemScripts();
        // Only the first reward whose item script is found is named, and rewards without a script
        // are skipped.
        for (const QuestRewardItem& reward : record->GetRewardItems()) {
            const CItemScript* script = scripts ? scripts->Find(reward.itemId) : nullptr;
            if (!script) continue;
            SetShown(kFirstReward + row, true);
            SetText(texts + 2, script->displayName);
            break;
        }
    }
    SetText(texts + 1, "");
    // The attribute goes into the same text control as the reward name above, so for a record with
    // a title the attribute is what remains visible.
    if (title) {
        SetText(texts + 1, TitleName(title));
        const TableLayout& layout = AchieveTableLayout();
        std::string attribute;
        int colour = 13;
        CChatWindows::FormatAttributeText(attribute, int(RecordField(layout, title, "ItemOptionType_1")),
                                          int(RecordField(layout, title, "ItemOptionValue_1")), &colour, 0);
        SetText(texts + 2, attribute);
    }
}

void CUIAchieveTitleDlg::SetSelectedRow(int row) {
    // Mouse moves over the same row end here. Refresh gets past this test by first storing -2, a
    // value no caller passes.
    if (row == m_selectedRow) return;
    m_selectedRow = row;
    CUIControlBase* highlight = GetControl(kHighlight);
    if (!highlight) return;
    if (row < 0 || row >= kRowsPerPage) {
        highlight->SetVisible(false);
        return;
    }
    highlight->SetVisible(true);
    // The highlight is a single control shared by the five rows and is moved onto the row's
    // button.
    if (CUIControlBase* button = GetControl(kFirstRow + row)) highlight->SetPosition(button->GetX(), button->GetY());
}

// Appends at the next free key, which is the list's size because keys have no gaps. The category
// is used as an index without a test, so callers pass 0 to 8 only.
void CUIAchieveTitleDlg::AddEntry(int category, const CQuestInfo* record, const uint8_t* title) {
    const int index = int(m_records[size_t(category)].size());
    m_records[size_t(category)][index] = record;
    m_titles[size_t(category)][index] = title;
    ++m_counts[category];
}

// Refills the nine lists but leaves page, page count and display alone, so the caller has to
// select a category or refresh afterwards. The lists are emptied before the manager is looked up,
// so without a manager they end up empty.
void CUIAchieveTitleDlg::RebuildAll() {
    for (int c = 0; c < kCategories; ++c) {
        m_records[size_t(c)].clear();
        m_titles[size_t(c)].clear();
        m_counts[c] = 0;
    }
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    if (!achievements) return;
    const TableLayout& layout = AchieveTableLayout();
    for (const auto& [id, owned] : achievements->GetQuestInfoMap().GetQuests()) {
        // The lists keep this raw pointer while the quest map keeps ownership, so an entry is
        // usable only as long as the map holds its quest.
        const CQuestInfo* record = owned.get();
        if (record->IsHidden() || !IsQuestClassAllowed(record)) continue;
        const uint8_t* title = AchieveTitleRow(record);
        if (!title) continue;
        // One achievement can be in up to four lists: 0 for all, one by level, one by state and
        // one by type.
        AddEntry(0, record, title);
        const int level = record->GetQuestLevel();
        // Level 50 goes to list 6, levels 51 and 100 to list 7, and 101 to list 8. A negative
        // level is in none of the three.
        if (level >= 0) AddEntry(level <= 50 ? 6 : level <= 100 ? 7 : 8, record, title);
        if (achievements->IsQuestCompleted(id)) AddEntry(5, record, title);
        else if (achievements->IsQuestAccepted(id)) AddEntry(4, record, title);
        const int64_t type = RecordField(layout, title, "AchieveType");
        // Types 2, 3 and 4 go to lists 1, 2 and 3; other types get no list of their own.
        if (type >= 2 && type <= 4) AddEntry(int(type) - 1, record, title);
    }
    // Comes last because the status window's titles are taken from list 5, which has to be
    // complete by then.
    if (CCharacterStatusWindow* status = CCharacterStatusWindow::Find()) status->RebuildTitleList();
}

// Rebuilds list 4 alone from what the manager now holds as accepted. The lists by level and type
// do not depend on progress, so they can stay.
void CUIAchieveTitleDlg::RebuildInProgress() {
    m_records[4].clear();
    m_titles[4].clear();
    m_counts[4] = 0;
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
        for (const auto& [id, owned] : achievements->GetQuestInfoMap().GetQuests()) {
            const uint8_t* title = AchieveTitleRow(owned.get());
            if (title && achievements->IsQuestAccepted(id)) AddEntry(4, owned.get(), title);
        }
    // m_pageCount describes the shown category, so it is recomputed only when that is list 4.
    if (m_category == 4) m_pageCount = (m_counts[4] + kRowsPerPage - 1) / kRowsPerPage;
    Refresh();
}

void CUIAchieveTitleDlg::OnLoginListsReady() {
    // Only the first signal counts: SelectCategory(0) moves m_category off kNoCategory, and later
    // ones return here. The lists have to be filled before the selection, which takes the page
    // count from their size.
    if (m_category != kNoCategory) return;
    RebuildAll();
    SelectCategory(0);
}

void CUIAchieveTitleDlg::OnStartAnswer(int32_t id) {
    // The manager has to learn of the acceptance first, since RebuildInProgress reads its state.
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->AcceptAchievement(id);
    RebuildInProgress();
}

void CUIAchieveTitleDlg::OnGiveUpAnswer(int32_t id) {
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    if (achievements && achievements->IsQuestAccepted(id)) achievements->DeleteAccepted(id);
    RebuildInProgress();
}

// Moves a claimed achievement from list 4 to list 5. The record is looked up in list 4 itself, so
// this has to happen before RebuildInProgress clears that list. An id that is not accepted changes
// no entry and only causes the rebuild.
void CUIAchieveTitleDlg::OnClaimAnswer(int32_t id, int32_t completionTime) {
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    if (achievements && achievements->IsQuestAccepted(id)) {
        for (const auto& [k, record] : m_records[4]) {
            if (record->GetQuestId() != id) continue;
            const uint8_t* title = m_titles[4][k];
            // m_counts[5] is the next free key because list 5 has no gaps: with entries 0 to 6 the
            // new one becomes 7. The count is raised only after both maps are written.
            m_records[5][m_counts[5]] = record;
            m_titles[5][m_counts[5]] = title;
            // One title is added, so the status window gets just that name and id instead of a
            // full rebuild.
            if (CCharacterStatusWindow* status = CCharacterStatusWindow::Find())
                status->AddTitleName(TitleName(title), TitleId(title));
            ++m_counts[5];
            achievements->OnClaimed(id, completionTime);
            break;
        }
    }
    RebuildInProgress();
}

void CUIAchieveTitleDlg::OnAchievementRemoved(int32_t id) {
    for (auto at = m_records[5].begin(); at != m_records[5].end(); ++at) {
        if (at->second->GetQuestId() != id) continue;
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->Uncomplete(at->second);
        // The later entries move up one: the list and the title choices keep no gap.
        const int removed = at->first;
        // Removing key 2 from keys 0 to 4 keeps 0 and 1 and turns 3 and 4 into 2 and 3. The result
        // is gathered in new maps because the old ones are still being read.
        std::map<int, const CQuestInfo*> records;
        std::map<int, const uint8_t*> titles;
        for (const auto& [k, entry] : m_records[5]) {
            if (k == removed) continue;
            const int n = k > removed ? k - 1 : k;
            records[n] = entry;
            auto title = m_titles[5].find(k);
            titles[n] = title == m_titles[5].end() ? nullptr : title->second;
        }
        m_records[5] = std::move(records);
        m_titles[5] = std::move(titles);
        --m_counts[5];
        if (m_category == 5) m_pageCount = (m_counts[5] + kRowsPerPage - 1) / kRowsPerPage;
        // The move assignment has replaced the entries the iterator pointed into, so the loop must
        // not advance it again.
        break;
    }
    if (CCharacterStatusWindow* status = CCharacterStatusWindow::Find()) status->RebuildTitleList();
    Refresh();
}

// Only sends the request. The row keeps its look until the server's answer comes back through
// OnModelChanged.
void CUIAchieveTitleDlg::RequestStartOrGiveUp(bool start, int row) {
    const CQuestInfo* record = GetRecord(m_category, row + (m_page - 1) * kRowsPerPage);
    if (!record) return;
    const int32_t id = int32_t(record->GetQuestId());
    if (start) SendAchieveAccept(id);
    else SendAchieveDrop(id);
}

void CUIAchieveTitleDlg::OpenExplanation(int row) {
    if (!m_manager) return;
    // An explanation that is already open is closed first, even when the row then turns out to
    // hold no record.
    if (m_manager->IsWindowOpen(kExplanationWindow)) m_manager->CloseWindow(kExplanationWindow);
    const int n = row + (m_page - 1) * kRowsPerPage;
    const CQuestInfo* record = GetRecord(m_category, n);
    if (!record || m_category < 0 || m_category >= kCategories) return;
    auto title = m_titles[size_t(m_category)].find(n);
    auto* explain = dynamic_cast<CAchieveExplain*>(m_manager->FindWindowById(kExplanationWindow));
    if (!explain) return;
    // The window gets its achievement before it is opened, so it never opens on the previous one.
    explain->SetAchievement(record, title == m_titles[size_t(m_category)].end() ? nullptr : title->second);
    hud::PlayUiSound("openwindow.wav");
    m_manager->OpenWindow(kExplanationWindow, 0);
}

// True while an achievement request waits for its answer or one of the two popups is open. Both
// mouse handlers then ignore everything but the title control, which keeps a second request from
// being started here.
bool CUIAchieveTitleDlg::Busy() const {
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    if (achievements && achievements->IsRequestPending()) return true;
    return m_manager && (m_manager->IsWindowOpen(kPopupWindowA) || m_manager->IsWindowOpen(kPopupWindowB));
}

bool CUIAchieveTitleDlg::OnLButtonDown() {
    if (GetControlCount() != kControls) return false;
    // Control 0 is always asked first; while busy every other press is swallowed.
    if (GetControl(kTitle)->OnLButtonDown()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Remembers where inside the window it was grabbed, so that OnMouseMove can keep that
        // point under the cursor.
        m_dragX = x - m_x;
        m_dragY = y - m_y;
        return true;
    }
    if (Busy()) return true;
    for (size_t i = 1; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonDown()) return true;
    return false;
}

bool CUIAchieveTitleDlg::OnLButtonUp() {
    if (GetControlCount() != kControls) return false;
    // Asked before the busy test so that a drag can still end while a request is pending.
    if (GetControl(kTitle)->OnLButtonUp()) return true;
    if (Busy()) return true;
    for (size_t i = 1; i < m_controls.size(); ++i) {
        // A release over a row opens its explanation wherever the press began.
        const int index = int(i);
        if (index >= kFirstRow && index < kFirstRow + kRowsPerPage)
            if (auto* row = dynamic_cast<CUIControlButton*>(m_controls[i])) row->SetPressed(true);
        // The first control in index order that takes the release decides the action; later ones
        // are not asked.
        if (m_controls[i]->OnLButtonUp()) return ActOn(index);
    }
    return false;
}

bool CUIAchieveTitleDlg::ActOn(int control) {
    if (control == kClose) {
        hud::PlayUiSound("click.wav");
        if (m_manager) m_manager->CloseWindow(kWindowId);
    } else if (control == kFirstPage) {
        // Lands on page 0, which ChangePage turns into page 1.
        ChangePage(-m_page);
    } else if (control == kPrevPage) {
        ChangePage(-1);
    } else if (control == kNextPage) {
        ChangePage(1);
    } else if (control == kLastPage) {
        ChangePage(m_pageCount - m_page);
    } else if (control >= kFirstCategory && control < kFirstCategory + kCategories) {
        SelectCategory(control - kFirstCategory);
    } else if (control >= kFirstRow && control < kFirstRow + kRowsPerPage) {
        OpenExplanation(control - kFirstRow);
    } else if (control >= kFirstStart && control < kFirstStart + kRowsPerPage) {
        RequestStartOrGiveUp(true, control - kFirstStart);
    } else if (control >= kFirstGiveUp && control < kFirstGiveUp + kRowsPerPage) {
        RequestStartOrGiveUp(false, control - kFirstGiveUp);
    }
    // The release counts as handled even when the control has no action of its own.
    return true;
}

bool CUIAchieveTitleDlg::OnMouseMove() {
    if (GetControlCount() != kControls) return false;
    int x = 0, y = 0;
    // While the title is held the window follows the cursor, and the controls get no hover
    // handling for that move.
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        SetRect(x, y, m_width, m_height);
        UpdateChildPositions();
        return true;
    }
    for (size_t i = 0; i < m_controls.size(); ++i) {
        m_controls[i]->OnMouseMove();
        const int index = int(i);
        // The first visible row under the cursor takes the highlight and ends the loop, so
        // controls with higher numbers do not see this move.
        if (index >= kFirstRow && index < kFirstRow + kRowsPerPage && m_controls[i]->IsVisible() &&
            m_controls[i]->IsMouseOver()) {
            SetSelectedRow(index - kFirstRow);
            return true;
        }
    }
    return HitTest();
}

void CUIAchieveTitleDlg::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Controls are drawn in index order after the images, so a higher number lies on top where two
    // overlap.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CUIControlBase* control = m_controls[i];
        const int index = int(i);
        if (!control->IsVisible()) continue;
        if (index >= kFirstRow && index < kFirstRow + kRowsPerPage)
            if (auto* button = dynamic_cast<CUIControlButton*>(control))
                button->SetHighlight(m_rowLook[size_t(index - kFirstRow)] != 0);
        DrawControl(control);
    }
}

void CUIAchieveTitleDlg::OnModelChanged(int change) {
    // The change number only tells what happened; the id and completion time are read from the
    // last stored answer. The login signal needs neither.
    const AchieveAnswer& answer = LastAchieveAnswer();
    switch (change) {
        case achieve::kStarted: OnStartAnswer(answer.id); break;
        case achieve::kGivenUp: OnGiveUpAnswer(answer.id); break;
        case achieve::kClaimed: OnClaimAnswer(answer.id, answer.completionTime); break;
        case achieve::kRemoved: OnAchievementRemoved(answer.id); break;
        case achieve::kLoginListsReady: OnLoginListsReady(); break;
        default: break;
    }
}
