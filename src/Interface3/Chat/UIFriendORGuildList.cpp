#include "Interface3/Chat/UIFriendORGuildList.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "utility/UIHelper.h"

#include <algorithm>
#include <cstring>

namespace KavelUIHelper {

namespace {

const std::string kReport;  // the picker's one report

std::string NameAt(const uint8_t* bytes, int size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, strnlen(text, size_t(size)));
}

}  // namespace

CUIFriendORGuildList::CUIFriendORGuildList(int windowId, const char* layout) : UIHelperBase(windowId, layout) {
    CUIBase* self = this;
    ClearListBox(self, kList);
    InitListBox(self, kList, 1);
    if (CreateReportCtrl(this, kList, kReport)) AddColumn(kReport, 0, kIdColumn, 100);
    m_dragButton = kDragHandle;
    m_draggable = true;
}

CUIFriendORGuildList* CUIFriendORGuildList::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIFriendORGuildList*>(ui->FindWindowById(kWindowId)) : nullptr;
}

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
    ShowNames(tab == 0 ? m_friends : m_guild);
}

bool CUIFriendORGuildList::ContainsName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void CUIFriendORGuildList::SetFriendNames(const uint8_t* records, int count, int bytes) {
    m_friends.clear();
    constexpr int kRecord = 40, kNameAt = 8;
    for (int i = 0; i < count && (i + 1) * kRecord <= bytes; ++i)
        m_friends.push_back(NameAt(records + i * kRecord + kNameAt, kRecord - kNameAt));
}

bool CUIFriendORGuildList::AddFriendName(const std::string& name) {
    if (ContainsName(m_friends, name)) return false;
    m_friends.push_back(name);
    return true;
}

void CUIFriendORGuildList::RemoveFriendName(const std::string& name) {
    m_friends.erase(std::remove(m_friends.begin(), m_friends.end(), name), m_friends.end());
}

void CUIFriendORGuildList::ClearFriendNames() {
    m_friends.clear();
    if (m_tab == 0) ClearReport(kReport);
}

void CUIFriendORGuildList::SetGuildNames(const uint8_t* body, int bytes, uint32_t ownId) {
    m_guild.clear();
    if (bytes < 1 || body[0] == 0) return;
    constexpr int kHead = 2, kRecord = 49, kIdAt = 8, kNameAt = 12;
    for (int i = 0; i < body[0] && kHead + (i + 1) * kRecord <= bytes; ++i) {
        const uint8_t* record = body + kHead + i * kRecord;
        const uint32_t id = uint32_t(record[kIdAt]) | uint32_t(record[kIdAt + 1]) << 8 |
                            uint32_t(record[kIdAt + 2]) << 16 | uint32_t(record[kIdAt + 3]) << 24;
        if (id != ownId) m_guild.push_back(NameAt(record + kNameAt, kRecord - kNameAt));
    }
}

bool CUIFriendORGuildList::AddGuildName(const std::string& name) {
    if (ContainsName(m_guild, name)) return false;
    m_guild.push_back(name);
    return true;
}

void CUIFriendORGuildList::ClearGuildNames() {
    m_guild.clear();
    if (m_tab == 1) ClearReport(kReport);
}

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

bool CUIFriendORGuildList::GetItemText(int row, std::string& out) const {
    UIReportCtrl* report = GetReport(kReport);
    const std::string* text = report ? report->GetRowValue<std::string>(row, kIdColumn) : nullptr;
    if (!text) return false;
    out = *text;
    return true;
}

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

void CUIFriendORGuildList::OnListBoxEvent(int index, int event, const UIEventRecord& record) {
    if (index != kList || (event != kLButtonUp && event != kLButtonDblClk)) return;
    const bool found = GetItemText(record.word[6], m_chosen);
    if (event != kLButtonDblClk) return;
    if (found) HandOverName();
    Close();
}

}  // namespace KavelUIHelper
