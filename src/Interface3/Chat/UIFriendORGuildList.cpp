/*
 * Lets the player pick a mail recipient from the friend or guild names held in the shared store
 * behind GetRecipientNames. Showing a tab copies the names into a one-column report, with the
 * plain text kept in the row's "ID" cell. A click reads that cell into m_chosen, and OK or a
 * double click writes the name into the send-mail window and closes the list.
 */
#include "Interface3/Chat/UIFriendORGuildList.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Network/MessengerMessages.h"
#include "Interface/UIHelper.h"


namespace KavelUIHelper {

namespace {

const std::string kReport;  // the picker's one report

}  // namespace

CUIFriendORGuildList::CUIFriendORGuildList(int windowId, const char* layout) : UIHelperBase(windowId, layout) {
    CUIBase* self = this;
    ClearListBox(self, kList);
    InitListBox(self, kList, 1);
    // The column is added only if the report could be created; the methods that read the report
    // check again for a missing one.
    if (CreateReportCtrl(this, kList, kReport)) AddColumn(kReport, 0, kIdColumn, 100);
    m_dragButton = kDragHandle;
    m_draggable = true;
    // A new address book starts with no names kept.
    GetRecipientNames() = RecipientNames();
}

CUIFriendORGuildList* CUIFriendORGuildList::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIFriendORGuildList*>(ui->FindWindowById(kWindowId)) : nullptr;
}

// The window opens on the friend tab whichever tab was shown last, and the rows are filled before
// the base class activates it.
void CUIFriendORGuildList::Activate() {
    SetTabButtons(kFriendTab, kGuildTab);
    ShowTab(0);
    UIHelperBase::Activate();
}

void CUIFriendORGuildList::SetTabButtons(int pressed, int released) {
    if (auto* on = dynamic_cast<CUIControlButton*>(GetControl(pressed))) on->SetHighlight(true);
    if (auto* off = dynamic_cast<CUIControlButton*>(GetControl(released))) off->SetHighlight(false);
}

void CUIFriendORGuildList::ShowTab(int tab) {
    m_tab = tab;
    ShowNames(tab == 0 ? FriendNames() : GuildNames());
}

const std::vector<std::string>& CUIFriendORGuildList::FriendNames() const { return GetRecipientNames().friends; }

const std::vector<std::string>& CUIFriendORGuildList::GuildNames() const { return GetRecipientNames().guild; }

// Clears the rows only if the emptied list is on screen. The other list needs nothing, because
// ShowTab reads the store again at the next switch.
void CUIFriendORGuildList::OnModelChanged(int change) {
    if ((change == messenger::kFriendNamesCleared && m_tab == 0) || (change == messenger::kGuildNamesCleared && m_tab == 1))
        ClearReport(kReport);
}

// The report is cleared first so that row numbers start at 0 and match the cells being added.
// Without this, SetItemText would refuse to replace the names left from the previous tab.
void CUIFriendORGuildList::ShowNames(const std::vector<std::string>& names) {
    ClearReport(kReport);
    UIReportCtrl* report = GetReport(kReport);
    if (!report) return;
    int row = 0;
    for (const std::string& name : names) {
        AddCell(kReport, 0, name, 3, 13);
        SetItemText(row++, name);
    }
}

bool CUIFriendORGuildList::SetItemText(int row, const std::string& text) {
    UIReportCtrl* report = GetReport(kReport);
    if (!report || report->GetRowValue<std::string>(row, kIdColumn)) return false;
    report->SetRowValue(row, kIdColumn, text);
    return true;
}

// When the row has no text, out keeps its old value, so a click on an empty row leaves the earlier
// choice in m_chosen.
bool CUIFriendORGuildList::GetItemText(int row, std::string& out) const {
    UIReportCtrl* report = GetReport(kReport);
    const std::string* text = report ? report->GetRowValue<std::string>(row, kIdColumn) : nullptr;
    if (!text) return false;
    out = *text;
    return true;
}

// Does nothing if the manager, the send-mail window or its recipient box is absent.
void CUIFriendORGuildList::HandOverName() {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* mail = ui ? ui->FindWindowById(kSendMailWindow) : nullptr;
    auto* box = mail ? dynamic_cast<CUIControlEditBox*>(mail->GetControl(kRecipientBox)) : nullptr;
    if (box) box->SetText(m_chosen.c_str());
}

void CUIFriendORGuildList::Close() {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIFriendORGuildList::OnButtonEvent(int index, int event, const UIEventRecord&) {
    if (event != kLButtonUp) return;
    switch (index) {
        case kClose:
        case kCancel:
            Close();
            break;
        case kOk:
            // OK without a chosen name leaves the window open.
            if (m_chosen.empty()) break;
            HandOverName();
            Close();
            break;
        case kFriendTab:
            SetTabButtons(kFriendTab, kGuildTab);
            ShowTab(0);
            break;
        case kGuildTab:
            SetTabButtons(kGuildTab, kFriendTab);
            ShowTab(1);
            break;
        default:
            break;
    }
}

// A single click only remembers the name. A double click also hands it over, then closes the
// window even if the row held no name; word 6 of the event record is used as the row.
void CUIFriendORGuildList::OnListBoxEvent(int index, int event, const UIEventRecord& record) {
    if (index != kList || (event != kLButtonUp && event != kLButtonDblClk)) return;
    const bool found = GetItemText(record.word[6], m_chosen);
    if (event != kLButtonDblClk) return;
    if (found) HandOverName();
    Close();
}

}  // namespace KavelUIHelper
