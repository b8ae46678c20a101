/*
 * Builds the large quest window and its folded form, and swaps one for the other. In the large
 * form, Refresh asks GetPageQuests for the quests of the current page, writes their rows and hangs
 * target data on objective rows; the click and hover handlers read that data back under the same
 * keys. The two forms keep separate page numbers, so Minimize and Maximize hand the number over
 * with SetPage before opening the other window. The position travels through OnDeactivated
 * instead, which moves the form that is not showing to the place of the one being closed.
 */
#include "Interface3/Quest/UIQuestAlarmMaximize.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "PathFind/PathFindManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "utility/ExtraData.h"
#include "Interface/UIHelper.h"

namespace KavelUIHelper {

namespace {

// Page buttons 2..5: released and enabled, the current one pressed and disabled.
void SummaryPageButtons(CUIBase& window, int current) {
    for (int i = 2; i <= 5; ++i)
        if (auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(i))) {
            button->SetHighlight(i == current);
            button->SetEnabled(i != current);
        }
}

// Gives null when there is no manager or no such window, so callers test the result before
// touching trackerSummaryLarge or the tooltip.
CUIQuestInfos* SummaryInfos(CUIMgr* ui) {
    return ui ? dynamic_cast<CUIQuestInfos*>(ui->FindWindowById(CUIQuestInfos::kWindowId)) : nullptr;
}

// The other form takes this one's place.
void SummaryPlaceOther(CUIMgr* ui, int otherId, int x, int y) {
    if (CUIBase* other = ui ? ui->FindWindowById(otherId) : nullptr) {
        // The other form's own width and height go back in, because the two differ in size and
        // share the top left corner alone.
        other->SetRect(x, y, other->GetWidth(), other->GetHeight());
        other->UpdateChildPositions();
    }
}

}  // namespace

CUIQuestAlarmMaximize::CUIQuestAlarmMaximize(CUIMgr* manager)
    : UIHelperTableWindow(kWindowId, "quest_time_max.ui"), m_manager(manager) {
    PlaceAtScreenCentre();
    CUIBase* self = this;
    InitListBox(self, kList, 1);
    m_dragButton = 0;
    m_draggable = true;
    // Control ids 2..5 double as page numbers; OnPageButton stores the id straight into m_page.
    for (int page = kFirstPage; page < kFirstPage + 4; ++page)
        m_buttonHandlers.Register(page, kLButtonUp, &CUIQuestAlarmMaximize::OnPageButton);
    m_buttonHandlers.Register(kCloseButton, kLButtonUp, &CUIQuestAlarmMaximize::CloseSelf);
    m_buttonHandlers.Register(kMinimizeButton, kLButtonUp, &CUIQuestAlarmMaximize::Minimize);
    m_listHandlers.Register(kList, kLButtonUp, &CUIQuestAlarmMaximize::OnTargetClick);
}

// Appends to out without clearing it, so a caller wanting one page passes an empty vector. With 12
// followed quests, page 3 starts at index 5 and gives 5..9, page 4 starts at 10 and gives 10 and
// 11, and page 5 starts at 15 and adds nothing.
void CUIQuestAlarmMaximize::GetPageQuests(int page, std::vector<QuestSystem*>& out) {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests || page < 2 || page > 5) return;
    std::vector<QuestSystem*> followed;
    // Collecting stops at 4 * 5 = 20 followed quests, as many as the four page buttons can reach.
    for (QuestSystem* quest : quests->GetAcceptedQuests())
        if (quest->IsTracked() && followed.size() < size_t(4 * kPerPage)) followed.push_back(quest);
    // The range check above keeps page - 2 from going negative, which would turn into a huge index
    // in size_t.
    const size_t first = size_t(page - 2) * kPerPage;
    if (first >= followed.size()) return;
    for (size_t i = first; i < followed.size() && i < first + kPerPage; ++i) out.push_back(followed[i]);
}

void CUIQuestAlarmMaximize::Refresh() {
    // Done before the early return, so the buttons show the right page even without a list or
    // quest manager.
    SummaryPageButtons(*this, m_page);
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!list || !quests) return;
    CUIBase* self = this;
    int scroll = 0;
    // Clearing the list loses the scroll position, so it is read first and put back once the new
    // rows exist.
    GetListBoxScrollPos(self, kList, scroll);
    ClearListBox(self, kList);
    std::vector<QuestSystem*> page;
    GetPageQuests(m_page, page);
    for (QuestSystem* quest : page) {
        const CQuestInfo* record = quest->GetRecord();
        std::string name, time;
        quests->GetQuestName(record, name);
        quest->GetTimeText(time);
        AddListBoxString(self, kList, 13, name.c_str());
        if (!time.empty()) AddListBoxString(self, kList, 13, time.c_str());
        std::vector<QuestObjectiveRow> rows;
        quest->GetObjectiveRows(rows);
        for (const QuestObjectiveRow& row : rows) {
            CUIListBoxItem* item = AddListBoxString(self, kList, row.complete ? 17 : 13, row.text.c_str());
            // A row with icon kind -1 has no target. It gets no extra data, and clicks and
            // hovering on it then end without effect.
            if (!item || row.iconKind == -1) continue;
            // The keys and value classes must match what OnTargetClick and ShowHoverTooltip ask
            // for; a changed key or class makes their lookups fail silently.
            item->extraData["EntityID"] = new CExtraDataINT(row.id);
            item->extraData["EntityType"] = new CExtraDataINT(row.iconKind);
            item->extraData["EntityName"] = new CExtraDataString(row.name);
            item->extraData["QuestTemplate"] = new CExtraDataPointer(const_cast<CQuestInfo*>(record));
        }
        AddListBoxString(self, kList, 13, " ");
        AddListBoxString(self, kList, 13, " ");
    }
    SetListBoxScrollPos(self, kList, scroll);
}

void CUIQuestAlarmMaximize::OnPageButton(const UIEventRecord& record) {
    m_page = record.word[4];
    Refresh();
}

void CUIQuestAlarmMaximize::OnTargetClick(const UIEventRecord& record) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    CUIListBoxItem* line = list ? list->GetItem(record.word[6]) : nullptr;
    const auto* id = As<CExtraDataINT>(GetRowExtraData(line, "EntityID"));
    const auto* kind = As<CExtraDataINT>(GetRowExtraData(line, "EntityType"));
    const auto* name = As<CExtraDataString>(GetRowExtraData(line, "EntityName"));
    const auto* quest = As<CExtraDataPointer>(GetRowExtraData(line, "QuestTemplate"));
    // Rows such as titles, times and blanks carry none of these entries, so a click on them stops
    // here.
    if (!id || !kind || !name || !quest) return;
    if (PathFindManager* paths = PathFindManager::GetInstance())
        paths->GotoQuestTarget(id->Get(), kind->Get(), name->Get(), static_cast<const CQuestInfo*>(quest->Get()));
}

void CUIQuestAlarmMaximize::ShowHoverTooltip() {
    CUIQuestInfos* infos = SummaryInfos(m_manager);
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    // A negative hover index means that no row is under the cursor.
    if (!infos || !list || list->GetHoverIndex() < 0) return;
    CUIListBoxItem* line = list->GetItem(list->GetHoverIndex());
    const auto* kind = As<CExtraDataINT>(GetRowExtraData(line, "EntityType"));
    const auto* name = As<CExtraDataString>(GetRowExtraData(line, "EntityName"));
    const auto* quest = As<CExtraDataPointer>(GetRowExtraData(line, "QuestTemplate"));
    if (kind && name && quest) infos->ShowTargetTooltip(kind->Get(), name->Get(), static_cast<const CQuestInfo*>(quest->Get()));
}

void CUIQuestAlarmMaximize::Minimize(const UIEventRecord&) {
    // Marks the position as settled, so that OnActivated does not centre the window again.
    m_centred = true;
    if (CUIQuestInfos* infos = SummaryInfos(m_manager)) infos->trackerSummaryLarge = false;
    if (!m_manager) return;
    m_manager->CloseWindow(kWindowId);
    if (auto* small = dynamic_cast<CUIQuestAlarmMinimize*>(m_manager->FindWindowById(CUIQuestAlarmMinimize::kWindowId))) {
        // The page is set before opening because OnActivated draws the page buttons from it.
        small->SetPage(m_page);
        m_manager->OpenWindow(CUIQuestAlarmMinimize::kWindowId, 0);
    }
}

void CUIQuestAlarmMaximize::CloseSelf(const UIEventRecord&) {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

bool CUIQuestAlarmMaximize::OnMouseMove() {
    const bool over = UIHelperBase::OnMouseMove();
    CUIBase* self = this;
    int scroll = 0;
    GetListBoxScrollPos(self, kList, scroll);
    SetListBoxScrollPos(self, kList, scroll);
    return over;
}

void CUIQuestAlarmMaximize::Show() {
    UIHelperBase::Show();
    ShowHoverTooltip();
}

void CUIQuestAlarmMaximize::PlaceAtScreenCentre() {
    // Windows made before the screen has its size are centred when they first open.
    m_centred = GetScreenWidth() > 0 && GetScreenHeight() > 0;
    // For a screen 1280 wide and a window 300 wide, x is 640 - 150 = 490.
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

void CUIQuestAlarmMaximize::OnActivated() {
    // Still false if the screen had no size at construction or its resolution has changed since;
    // the window is then placed before its rows are filled.
    if (!m_centred) PlaceAtScreenCentre();
    Refresh();
}

// Runs for a plain close as well as for a swap, so the folded form follows in both cases.
void CUIQuestAlarmMaximize::OnDeactivated() { SummaryPlaceOther(m_manager, CUIQuestAlarmMinimize::kWindowId, m_x, m_y); }

CUIQuestAlarmMinimize::CUIQuestAlarmMinimize(CUIMgr* manager)
    : UIHelperTableWindow(kWindowId, "quest_time_min.ui"), m_manager(manager) {
    UpdateChildPositions();
    m_dragButton = 0;
    m_draggable = true;
    m_buttonHandlers.Register(kMaximizeButton, kLButtonUp, &CUIQuestAlarmMinimize::Maximize);
    m_buttonHandlers.Register(kCloseButton, kLButtonUp, &CUIQuestAlarmMinimize::CloseSelf);
}

void CUIQuestAlarmMinimize::Maximize(const UIEventRecord&) {
    if (CUIQuestInfos* infos = SummaryInfos(m_manager)) infos->trackerSummaryLarge = true;
    if (!m_manager) return;
    m_manager->CloseWindow(kWindowId);
    if (auto* large = dynamic_cast<CUIQuestAlarmMaximize*>(m_manager->FindWindowById(CUIQuestAlarmMaximize::kWindowId))) {
        // Must come before OpenWindow: with m_centred false, OnActivated would centre the window
        // and lose the place taken over from the folded form.
        large->KeepPlace();
        large->SetPage(m_page);
        m_manager->OpenWindow(CUIQuestAlarmMaximize::kWindowId, 0);
    }
}

void CUIQuestAlarmMinimize::CloseSelf(const UIEventRecord&) {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// This form has no list, so marking the current page button is all it needs on opening.
void CUIQuestAlarmMinimize::OnActivated() { SummaryPageButtons(*this, m_page); }

void CUIQuestAlarmMinimize::OnDeactivated() { SummaryPlaceOther(m_manager, CUIQuestAlarmMaximize::kWindowId, m_x, m_y); }

}  // namespace KavelUIHelper
