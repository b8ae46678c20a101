/*
 * Shows the stored mails as a six-row list with two sub-tabs and turns button presses into
 * requests to the server. Answers come back through OnModelChanged: a page answer is stored by
 * list type and drawn, while a change notice moves the deletion queue on or reloads the list. The
 * row number ties it together: the check boxes, the open buttons, m_records and the base class's
 * m_selection queue all use the same index. m_secondTab decides which page number and list type a
 * request carries, so it must be set before anything is drawn or requested.
 */
#include "Interface3/Chat/UICubbyhole.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIReadMail.h"
#include "Interface3/Chat/UIReceiveMail.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/MailMessages.h"

namespace KavelUIHelper {

namespace {

// Indexed by column in the order sender, title, days, the same order as m_labelColumns.
constexpr int kBoxLabelTexts[3] = {7000070, 7000071, 7000074};

}  // namespace

// A layout with another number of controls makes the window unopenable, and the early return
// leaves it without handlers or row tables, because the fixed control ids would not match that
// layout.
CUICubbyhole::CUICubbyhole(int windowId, const char* layout) : CUIMailSystem(windowId, layout) {
    m_listType = kMailBox;
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    RegisterButton(kClose, static_cast<Handler>(&CUICubbyhole::OnCloseButton));
    RegisterButton(kClose2, static_cast<Handler>(&CUICubbyhole::OnCloseButton));
    RegisterButton(kReceiveTab, static_cast<Handler>(&CUICubbyhole::OnReceiveTab));
    RegisterButton(kSendTab, static_cast<Handler>(&CUICubbyhole::OnSendTab));
    RegisterButton(kBoxTab, static_cast<Handler>(&CUICubbyhole::OnBoxTab));
    RegisterButton(kCheckAll, static_cast<Handler>(&CUICubbyhole::OnCheckAll));
    RegisterButton(kDelete, static_cast<Handler>(&CUICubbyhole::OnDelete));
    RegisterButton(kOpenChecked, static_cast<Handler>(&CUICubbyhole::OnOpenChecked));
    RegisterButton(kSubTab1, static_cast<Handler>(&CUICubbyhole::OnSubTab1));
    RegisterButton(kSubTab2, static_cast<Handler>(&CUICubbyhole::OnSubTab2));
    RegisterButton(kPrevPage, static_cast<Handler>(&CUICubbyhole::OnPrevPage));
    RegisterButton(kNextPage, static_cast<Handler>(&CUICubbyhole::OnNextPage));
    // Row buttons and check boxes are consecutive ids, so row 2 has open button 15 and check box
    // 39.
    for (int row = 0; row < kRows; ++row) {
        RegisterButton(kOpenRow0 + row, static_cast<Handler>(&CUICubbyhole::OnOpenRow));
        m_checkBoxes[size_t(row)] = kCheckRow0 + row;
    }
    m_pageBox = kPageBox;
    CreateRowControls();
    m_dragButton = 0;
    m_draggable = true;
    if (CUIControlBase* image = GetControl(kImageB)) image->SetVisible(false);
    if (CUIControlBase* image = GetControl(kImageA)) image->SetVisible(false);
}

CUICubbyhole* CUICubbyhole::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUICubbyhole*>(ui->FindWindowById(kWindowId)) : nullptr;
}

// Value columns start at their own ids, while labels lie in one block from 46, column after
// column. Row 2 of the title column has value control 25 + 2 = 27 and label control 46 + 6 + 2 =
// 54; the last label is 63, the end of the 64 controls.
void CUICubbyhole::CreateRowControls() {
    const int values[3] = {kSenderCol, kTitleCol, kDaysCol};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < kRows; ++row) {
            m_valueColumns[column][size_t(row)] = values[column] + row;
            m_labelColumns[column][size_t(row)] = kLabelCol + column * kRows + row;
        }
}

void CUICubbyhole::ClearRows() {
    for (auto* table : {&m_valueColumns, &m_labelColumns})
        for (auto& [column, rows] : *table)
            for (int control : rows) SetRowText(control, "", 0xFFFFFFFFu);
}

// Caps the page numbers of both sub-tabs, not just the shown one. NextPage calls this after
// stepping, so page 43 is the last that can be requested.
int CUICubbyhole::ClampPageLimit() {
    constexpr int kLimit = 43;
    for (int& page : m_currentPage) page = std::min(page, kLimit);
    return kLimit;
}

void CUICubbyhole::RequestMailList() {
    ShownPage().Clear();
    RequestMailListPage(m_secondTab ? kMailBoxSecond : kMailBox);
}

// Runs when the server reports a changed list; the front of m_selection is then the mail whose
// deletion was just handled. With rows 0, 2 and 5 queued, the first call drops 0 and sends the
// deletion of row 2. The records must stay untouched until the queue is empty, because the queued
// numbers index into them; after that the page is requested afresh.
void CUICubbyhole::UpdateList() {
    if (!m_selection.empty()) m_selection.pop_front();
    if (!m_selection.empty()) {
        DeleteNextSelected();
        return;
    }
    m_records.clear();
    SetAllChecks(false);
    ClearRows();
    RequestMailList();
}

// Rows outside the six are ignored. The values take the colour of the mail's kind, and the labels
// stay white.
void CUICubbyhole::FillRow(int row, const std::string&, const MailListPage& page) {
    if (row < 0 || row >= kRows) return;
    const MailRecord record = page.Record(row);
    const uint32_t colour = KindColour(record.kind);
    SetRowText(m_valueColumns[0][size_t(row)], record.sender, colour);
    SetRowText(m_valueColumns[1][size_t(row)], record.title, colour);
    SetRowText(m_valueColumns[2][size_t(row)], std::to_string(DaysLeft(record.expiryTime)), colour);
    for (int column = 0; column < 3; ++column)
        SetRowText(m_labelColumns[column][size_t(row)], hud::GameText(kBoxLabelTexts[column]), 0xFFFFFFFFu);
}

// Rebuilds m_records in step with the rows, so that record i belongs to row i; OpenMail and the
// deletion queue rely on this.
int CUICubbyhole::FillFromList(const MailListPage& page) {
    m_records.clear();
    ClearRows();
    ShowPageNumber();
    for (int i = 0; i < page.Count(); ++i) {
        FillRow(i, std::string(), page);
        m_records.push_back(page.Record(i));
    }
    return int(m_records.size());
}

void CUICubbyhole::OnListPage(const MailListPage& page) {
    // Keeping the page lets a sub-tab be refilled later without a new request.
    PageOf(page.ListType()) = page;
    FillFromList(page);
    SetPageCounts(page.Total(), page.ListType());
}

// The three mail windows replace one another, so the other two are closed first. Both sub-tabs are
// requested at once, which gives each a stored page and a page count.
void CUICubbyhole::Activate() {
    if (CUIMgr* ui = CUIMgr::GetInstance()) {
        ui->CloseWindow(kReceiveWindow);
        ui->CloseWindow(kSendWindow);
    }
    // Mails opened from the mailbox cannot be submitted.
    if (CUIReadMail* read = CUIReadMail::Find()) read->SetSubmitEnabled(false);
    ShowPageNumber();
    RequestBothMailLists(kMailBox, kMailBoxSecond);
    SetTabButtons(kBoxTab, kReceiveTab, kSendTab, true);
    SetSubTabButtons(kSubTab1, kSubTab2);
    CUIMailSystem::Activate();
}

void CUICubbyhole::OnCloseButton(const UIEventRecord&) {
    ResetListWindow();
    CloseMailSystem();
    // With false as the last argument all three buttons are released, so their order does not
    // matter here.
    SetTabButtons(kReceiveTab, kSendTab, kBoxTab, false);
}

void CUICubbyhole::OnReceiveTab(const UIEventRecord&) {
    if (!PassClickGuard()) return;
    // The receive window is refilled from its stored page before the switch, so it opens with rows
    // already in place.
    if (CUIReceiveMail* receive = CUIReceiveMail::Find()) receive->FillFromPage(receive->PageOf(kMailReceived));
    SwitchMailTab(kReceiveWindow);
}

void CUICubbyhole::OnSendTab(const UIEventRecord&) { SwitchMailTab(kSendWindow); }

void CUICubbyhole::OnBoxTab(const UIEventRecord&) {
    if (!PassClickGuard()) return;
    FillFromList(m_pages[0]);
    SwitchMailTab(kWindowId);
}

// One unchecked mail is enough to check them all; they are unchecked only when all were checked.
// An empty list counts as all checked and just clears the boxes.
void CUICubbyhole::OnCheckAll(const UIEventRecord&) { SetAllChecks(!AreAllChecked()); }

// Passing the mailbox's own dialog makes the base class ask even for mails without attachments.
void CUICubbyhole::OnDelete(const UIEventRecord&) { DeleteChecked(kBoxDeleteWindow); }

// Opens a mail only when exactly one is checked: several give a message, none does nothing.
void CUICubbyhole::OnOpenChecked(const UIEventRecord&) {
    std::deque<int> checked;
    CollectCheckedRows(checked);
    if (checked.size() > 1)
        PrintMailText(7000082);
    else if (checked.size() == 1)
        OpenMail(checked.front());
}

// m_secondTab comes first, since the page number and the tab highlight are chosen by it. Queued
// deletions are dropped on a change of list, because their row numbers would point at other mails
// once m_records is refilled.
void CUICubbyhole::ShowSubTab(int32_t listType) {
    m_secondTab = (listType & kMailSecondTabBit) != 0;
    if (listType != m_listType) m_selection.clear();
    FillFromList(ShownPage());
    m_listType = listType;
    SetSubTabButtons(kSubTab1, kSubTab2);
}

void CUICubbyhole::OnSubTab1(const UIEventRecord&) { ShowSubTab(kMailBox); }
void CUICubbyhole::OnSubTab2(const UIEventRecord&) { ShowSubTab(kMailBoxSecond); }

// The number box is not redrawn here but when the answer reaches FillFromList. On page 1 the
// number stays and the same page is requested again.
void CUICubbyhole::OnPrevPage(const UIEventRecord&) {
    PreviousPage();
    RequestMailList();
}

void CUICubbyhole::OnNextPage(const UIEventRecord&) {
    NextPage();
    RequestMailList();
}

// The row is the button's distance from the first one: control 15 opens row 2.
void CUICubbyhole::OnOpenRow(const UIEventRecord&) { OpenMail(m_eventControl - kOpenRow0); }

}  // namespace KavelUIHelper

void KavelUIHelper::CUICubbyhole::OnModelChanged(int change) {
    if (change == mail::kListChanged) {
        UpdateList();
    } else if (change == mail::kListPage) {
        // The answer is kept as raw bytes under this window's id and has to be decoded into a page
        // before it can be shown.
        const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
        MailListPage page;
        page.Assign(answer.data(), int(answer.size()));
        OnListPage(page);
    }
}
