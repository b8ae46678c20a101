/*
 * Runs the messenger page that lists blocked players with a memo for each. Button releases send
 * requests to the server, and m_rows changes later, when the matching answer comes in through
 * SetBlockList, OnBlocked, OnUnblocked or OnMemoAnswer. Names and memos are typed in dialogs that
 * the owner window holds; while one is open it gets the mouse presses, moves and releases in place
 * of the page, and TakeDialogAnswers collects its result. m_selected is an index into m_rows, so
 * RefreshList clears it whenever the list is built anew.
 */
#include "Interface/UIControlListBox.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"

#include <cstring>

namespace {

constexpr int kBlockTitleText = 7822, kBlockedText = 7823, kUnblockedText = 7826;
constexpr size_t kBlockNameField = 21, kBlockMemoField = 41;

}  // namespace

CInterception::CInterception(CPlayerFindMgr* owner) : CMessengerPage(owner, kLayoutFile, kControls) {}

bool CInterception::IsBlocked(uint32_t playerId) const {
    for (int i = 0; i < m_count; ++i)
        if (m_rows[i].id == playerId) return true;
    return false;
}

void CInterception::RequestBlockByName(const std::string& name) {
    messenger::SendBlockByName(name);
}

void CInterception::RequestBlockById(uint32_t playerId) {
    messenger::SendBlockById(playerId);
}

// Sends the id of the selected row and leaves the row in place; OnUnblocked removes it when the
// answer arrives.
void CInterception::RequestUnblock() {
    if (m_selected < 0 || m_selected >= m_count) return ShowNoSelection();
    messenger::SendUnblock(m_rows[m_selected].id);
}

// Only opens the dialog. The typed text comes back through TakeDialogAnswers, which passes it to
// RequestSetMemo.
void CInterception::EditMemo() {
    if (m_selected < 0 || m_selected >= m_count) return ShowNoSelection();
    if (m_owner) m_owner->OpenMemoDialog();
}

void CInterception::RequestSetMemo(std::string memo) {
    // Checked again here because a fresh block list or a removed row can clear the selection while
    // the dialog is open. The memo is then dropped without a message.
    if (m_selected < 0 || m_selected >= m_count) return;
    if (FontClass* fonts = FontClass::GetInstance()) fonts->FilterCurseWords(memo);
    // The cut follows the filter, so the limit holds for the text that is sent, whatever length
    // the filter leaves. It counts bytes, not characters.
    if (memo.size() > size_t(kMemoMax)) memo.resize(size_t(kMemoMax));
    const uint32_t id = m_rows[m_selected].id;
    if (messenger::SendBlockMemo(id, memo) != 0) return;
    // The row shows the memo once the server took it.
    m_memoPending = true;
    // The answer brings only a result code, so the id and text are kept here. The id still finds
    // the row if sorting has moved it in the meantime.
    m_pendingMemoId = id;
    m_pendingMemo = memo;
}

// Without a pending memo the answer is ignored. A nonzero result drops the pending memo and leaves
// the row as it was.
void CInterception::OnMemoAnswer(int result) {
    if (!m_memoPending) return;
    m_memoPending = false;
    if (result != 0) return;
    for (int i = 0; i < m_count; ++i)
        if (m_rows[i].id == m_pendingMemoId) m_rows[i].memo = m_pendingMemo;
    // RefreshList sets m_selected to -1. The order of the rows has not changed here, so the old
    // index still names the same player and can be put back.
    const int selected = m_selected;
    RefreshList();
    m_selected = selected;
}

void CInterception::OpenBlockDialog() {
    if (m_owner) m_owner->OpenNameDialog(hud::GameText(kBlockTitleText));
}

// Record layout: id in bytes 0 to 3, low byte first, name in the 21 bytes from 4, memo in the 41
// bytes from 25. The name field ends where the memo starts, 4 + 21 = 25. The caller must make sure
// the whole record is there, as no size is passed.
void CInterception::FillRow(BlockEntry& row, const uint8_t* record) {
    row.id = MessengerLe32(record);
    row.name = MessengerField(record + 4, kBlockNameField);
    row.memo = MessengerField(record + 25, kBlockMemoField);
}

void CInterception::AddListRow(const BlockEntry& row, CUIControlListBox* list) {
    const std::string columns[2] = {row.name, row.memo};
    AddRow(list, columns, 2);
}

void CInterception::SetBlockList(const uint8_t* message, size_t size) {
    // The display holds 50 rows, and no more than the message carries.
    m_count = FillRowsFromList(m_rows, kMaxRows, message, size, kRecordSize, &CInterception::FillRow);
    RefreshList();
}

void CInterception::OnBlocked(const uint8_t* record) {
    // A full table refuses the new entry, since m_rows[m_count] would lie past its last row.
    if (m_count >= kMaxRows) return messenger::ShowResult(12);
    BlockEntry& row = m_rows[m_count++];
    FillRow(row, record);
    // The row is appended to the list box without RefreshList, so the current selection survives.
    // The entry is kept in m_rows even if the list control is missing.
    if (CUIControlListBox* list = ListBox(kList)) {
        AddListRow(row, list);
        list->RebuildRows();
    }
    hud::ChatLine(row.name + hud::GameText(kBlockedText), 6);
}

void CInterception::OnUnblocked(uint32_t playerId) {
    m_count = RemoveRowsWithId(m_rows, m_count, playerId, kUnblockedText);
    RefreshList();
}

// Builds the list box from m_rows in the same order, because a selected list row is later used as
// an index into m_rows. The selection is cleared even when there is no list box.
void CInterception::RefreshList() {
    CUIControlListBox* list = ResetList(kList, kFirstHead, 2);
    for (int i = 0; i < m_count && list; ++i) AddListRow(m_rows[i], list);
    if (list) list->RebuildRows();
    m_selected = -1;
}

// Each call sorts in the direction held by the flag and then flips it, so a second click reverses
// the order. strcmp compares bytes, which puts "Z" before "a".
void CInterception::SortByName() {
    SortRows(m_rows, m_count, m_descendingName,
             [](const BlockEntry& a, const BlockEntry& b) { return std::strcmp(a.name.c_str(), b.name.c_str()); });
    m_descendingName = !m_descendingName;
    RefreshList();
}

void CInterception::SortByMemo() {
    SortRows(m_rows, m_count, m_descendingMemo,
             [](const BlockEntry& a, const BlockEntry& b) { return std::strcmp(a.memo.c_str(), b.memo.c_str()); });
    m_descendingMemo = !m_descendingMemo;
    RefreshList();
}

void CInterception::TakeDialogAnswers() {
    if (!m_owner) return;
    // At most one of the two dialogs exists, as the owner closes both before it makes another.
    // Result 1 submits the text, 2 closes without sending, and any other value leaves the dialog
    // open.
    if (CUIChildDlg* names = m_owner->GetNameDialog()) {
        if (names->result == 1) {
            // The text is copied out before CloseDialogs, which destroys the dialog.
            std::string name = names->GetEditText();
            if (name.size() > size_t(CPlayerFindMgr::kNameMax)) name.resize(size_t(CPlayerFindMgr::kNameMax));
            RequestBlockByName(name);
            m_owner->CloseDialogs();
        } else if (names->result == 2) {
            m_owner->CloseDialogs();
        }
    } else if (CUIChildDlg* memo = m_owner->GetMemoDialog()) {
        if (memo->result == 1) {
            std::string text = memo->GetEditText();
            if (text.size() > size_t(kMemoMax)) text.resize(size_t(kMemoMax));
            RequestSetMemo(text);
            m_owner->CloseDialogs();
        } else if (memo->result == 2) {
            m_owner->CloseDialogs();
        }
    }
}

namespace {

// Gives whichever dialog is open, or null if there is none, in which case input goes to the page
// itself.
CUIChildDlg* OpenBlockPageDialog(CPlayerFindMgr* owner) {
    if (!owner) return nullptr;
    return owner->GetNameDialog() ? owner->GetNameDialog() : owner->GetMemoDialog();
}

}  // namespace

bool CInterception::OnLButtonDown() {
    if (CUIChildDlg* dialog = OpenBlockPageDialog(m_owner)) return dialog->OnLButtonDown();
    return PressControls();
}

bool CInterception::OnMouseMove() {
    if (CUIChildDlg* dialog = OpenBlockPageDialog(m_owner)) return dialog->OnMouseMove();
    return DragMessenger();
}

bool CInterception::OnMouseWheel(int delta) {
    CUIControlListBox* list = ListBox(kList);
    return list && list->OnMouseWheel(delta);
}

void CInterception::Update(float seconds) {
    if (CUIChildDlg* dialog = OpenBlockPageDialog(m_owner)) {
        dialog->Update(seconds);
        // Results are also polled on each update, so an answer that was not given by a mouse
        // release is picked up too.
        TakeDialogAnswers();
    }
}

bool CInterception::OnLButtonUp() {
    if (CUIChildDlg* dialog = OpenBlockPageDialog(m_owner)) {
        // The return value is saved first because TakeDialogAnswers may destroy the dialog.
        const bool taken = dialog->OnLButtonUp();
        TakeDialogAnswers();
        return taken;
    }
    // Controls are asked in index order and the first one to take the release ends the search.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        if (!GetControl(index)->OnLButtonUp()) continue;
        if (index == kList) {
            TakeListSelection(kList);
            return true;
        }
        if ((index >= kClose && index <= kMemo) || index == kSortName || index == kSortMemo)
            hud::PlayUiSound("click.wav");
        switch (index) {
            case kClose: CloseMessenger(); break;
            case kFriendTab: SwitchTo(CPlayerFindMgr::kFriendPage); break;
            case kSearchTab: SwitchTo(CPlayerFindMgr::kSearchPage); break;
            case kBlock: OpenBlockDialog(); break;
            case kUnblock: RequestUnblock(); break;
            case kMemo: EditMemo(); break;
            case kSortName: SortByName(); break;
            case kSortMemo: SortByMemo(); break;
            default: break;
        }
        return true;
    }
    return false;
}

void CInterception::Show() {
    // Drawing order sets what lies on top: images, then controls, then an open dialog.
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (!m_owner) return;
    if (CUIChildDlg* names = m_owner->GetNameDialog()) names->Show();
    if (CUIChildDlg* memo = m_owner->GetMemoDialog()) memo->Show();
}
