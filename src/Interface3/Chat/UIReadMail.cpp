/*
 * Shows one received mail with its sender, text, money and attached items, and sends the requests
 * to take, return or delete them. An answer from the model is parsed into a MailContent, which
 * ShowMail copies into m_content and displays; the button handlers then work from that copy.
 * Request flags hold back repeated clicks until an answer or a failed send releases them.
 * ClearReadWindow empties m_content, so whatever a request needs from it must be read before that
 * call.
 */
#include "Interface3/Chat/UIReadMail.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIDeleteMailDlg.h"
#include "Interface3/Chat/UIReceiveMail.h"
#include "Interface3/Chat/UISendMail.h"
#include "Text/FontClass.h"
#include "Network/MailMessages.h"

namespace KavelUIHelper {

CUIReadMail::CUIReadMail(int windowId, const char* layout) : UIHelperTableWindow<CUIReadMail>(windowId, layout) {
    // The handlers are registered by control index, so a layout of another size leaves the window
    // unopenable and without handlers.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUIReadMail::OnCloseButton);
    m_buttonHandlers.Register(kClose2, kLButtonUp, &CUIReadMail::OnCloseButton);
    m_buttonHandlers.Register(kReply, kLButtonUp, &CUIReadMail::OnReplyButton);
    m_buttonHandlers.Register(kSubmit, kLButtonUp, &CUIReadMail::OnSubmitButton);
    m_buttonHandlers.Register(kDelete, kLButtonUp, &CUIReadMail::OnDeleteButton);
    for (int i = 0; i < MailContent::kMaxItems; ++i) {
        // The item controls have consecutive indices from kItem0, which lets one handler serve
        // them all, for either mouse button.
        m_buttonHandlers.Register(kItem0 + i, kLButtonUp, &CUIReadMail::OnItemButton);
        m_buttonHandlers.Register(kItem0 + i, kRButtonUp, &CUIReadMail::OnItemButton);
    }
    m_buttonHandlers.Register(kTakeMoney, kLButtonUp, &CUIReadMail::OnMoneyButton);
    m_dragButton = 0;
    m_draggable = true;
}

CUIReadMail* CUIReadMail::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIReadMail*>(ui->FindWindowById(kWindowId)) : nullptr;
}

// The map keeps ownership: the pointer is good until ClearReadWindow or RemoveTakenItem erases the
// cell.
const MailItemCell* CUIReadMail::Cell(int index) const {
    auto at = m_cells.find(index);
    return at == m_cells.end() ? nullptr : at->second.get();
}

void CUIReadMail::ClearReadWindow() {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kSenderBox))) box->SetText("");
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyBox))) box->SetText("");
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kBodyList))) list->ResetContent();
    m_content.Clear();
    m_cells.clear();
}

// content must not be a reference to m_content, since ClearReadWindow empties that before the
// fields are read.
void CUIReadMail::ShowMail(const MailContent& content) {
    SetMoneyButtonEnabled(false);
    m_itemsLeft = content.itemCount;
    ClearReadWindow();
    for (int i = 0; i < content.itemCount; ++i) {
        auto cell = std::make_unique<MailItemCell>();
        // Each cell is tied to the control of its own index, and the map key repeats that index
        // for drawing and removal.
        cell->InitFromRecord(GetControl(kItem0 + i), content.items[size_t(i)], true, false);
        m_cells[i] = std::move(cell);
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kSenderBox))) box->SetText(content.sender);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kBodyList))) list->AddString(content.body.c_str(), 13, false);
    if (content.money > 0) {
        std::string number;
        FontClass::FormatNumber(number, content.money);
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyBox))) box->SetText(number);
        SetMoneyButtonEnabled(true);
    }
    // Stored after ClearReadWindow, which would otherwise wipe it, and before the window opens.
    m_content = content;
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(kWindowId, 0);
}

void CUIReadMail::TakeItem(int index) {
    if (m_itemRequested || index < 0 || index >= m_content.itemCount) return;
    // Remembered for RemoveTakenItem, which is passed no index and relies on this one.
    m_takingIndex = index;
    m_itemRequested = true;
    const QR_ITEM& item = m_content.items[size_t(index)];
    uint32_t player = 0;
    // An entry with both type and id 0 is an empty place, so no request goes out and the flag is
    // released at once.
    if ((item.type == 0 && item.id == 0) || !LocalPlayerId(player)) {
        m_itemRequested = false;
        return;
    }
    if (!SendMailTakeItem(player, m_content.mailId, item.type, item.id)) m_itemRequested = false;
}

void CUIReadMail::TakeMoney() {
    uint32_t player = 0;
    if (m_moneyRequested || m_content.money <= 0 || !LocalPlayerId(player)) return;
    // The flag takes the result of the send, so a failed send leaves the button usable for another
    // try.
    m_moneyRequested = SendMailTakeMoney(player, m_content.mailId, m_content.money);
}

void CUIReadMail::Close() {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIReadMail::Reply() {
    // The sender has to be handed over before Close, because Deactivate clears m_content.
    if (CUISendMail* send = FindSendMailWindow()) send->SetRecipient(m_content.sender);
    CUIMailSystem::SwitchMailTab(CUIMailSystem::kSendWindow);
    Close();
    CUIMailSystem::RefreshOpenMailList();
}

void CUIReadMail::DeleteShownMail() {
    uint32_t player = 0;
    const bool hasPlayer = LocalPlayerId(player);
    // Mail that still holds something goes to the confirmation window instead of being deleted
    // directly. m_itemsLeft is used because itemCount doesn't shrink: of two items with one taken,
    // itemCount stays 2 while m_itemsLeft is 1, and after the second it is 0.
    if (m_content.money != 0 || m_itemsLeft != 0) {
        CUIMgr* ui = CUIMgr::GetInstance();
        if (auto* dialog = ui ? dynamic_cast<CUIDeleteMailDlg*>(ui->FindWindowById(CUIMailSystem::kDeleteWindow)) : nullptr) {
            dialog->SetPendingDelete(int32_t(player), m_content.mailId);
            ui->OpenWindow(CUIMailSystem::kDeleteWindow, 0);
        }
    } else {
        // Copied because ClearReadWindow resets m_content before the request is sent.
        const int32_t mailId = m_content.mailId;
        ClearReadWindow();
        if (hasPlayer) SendMailDelete(mailId, player);
    }
    CUIMailSystem::RefreshOpenMailList();
}

void CUIReadMail::SubmitShownMail() {
    if (m_submitRequested) return;
    m_submitRequested = true;
    uint32_t player = 0;
    // Mail with bit 8 set in m_kind can't be returned: the player gets a message and no request is
    // made.
    if (m_kind & 8) {
        PrintMailText(7000037);
        // Nothing went out, so nothing will answer: the flag would block every later submit.
        m_submitRequested = false;
    } else if (!LocalPlayerId(player) || !SendMailReturn(m_content.mailId, player)) {
        m_submitRequested = false;
    }
    // The send above has already used the mail id, so the content can go now, whether or not a
    // request went out.
    ClearReadWindow();
    CUIMailSystem::RefreshOpenMailList();
    Close();
}

void CUIReadMail::OnSubmitAnswer(uint8_t result) {
    // On success the receive window reloads its mails, if it exists; result 39 has a text of its
    // own and other failures share one. The flag is released in every case, so another mail can be
    // submitted.
    if (result == 0) {
        if (CUIReceiveMail* receive = CUIReceiveMail::Find()) receive->ReloadAfterAction();
        PrintMailText(7000038);
    } else {
        PrintMailText(result == 39 ? 7000087 : 7000039);
    }
    m_submitRequested = false;
}

void CUIReadMail::RemoveTakenItem() {
    if (m_takingIndex < 0 || m_cells.empty()) return;
    m_cells.erase(m_takingIndex);
    // The entry is blanked rather than erased, so the others keep their indices: after taking item
    // 1 of three, cells 0 and 2 remain and a click on cell 2 still requests items[2].
    m_content.items[size_t(m_takingIndex)] = QR_ITEM();
    m_takingIndex = -1;
    m_itemsLeft = std::max(0, m_itemsLeft - 1);
}

void CUIReadMail::ClearMoney() {
    // With the amount at 0, TakeMoney refuses further requests and DeleteShownMail no longer
    // counts the mail as holding money.
    m_content.money = 0;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyBox))) box->SetText("");
}

void CUIReadMail::SetMoneyButtonEnabled(bool enabled) {
    if (CUIControlBase* button = GetControl(kTakeMoney)) button->SetEnabled(enabled);
}

void CUIReadMail::SetSubmitEnabled(bool enabled) {
    if (CUIControlBase* button = GetControl(kSubmit)) button->SetEnabled(enabled);
}

void CUIReadMail::Show() {
    UIHelperBase::Show();
    // Drawn after the base window, so the items appear on top of it.
    for (auto& [index, cell] : m_cells) cell->Draw(0, 0, 32, 32);
}

void CUIReadMail::Deactivate() {
    ClearReadWindow();
    CUIMailSystem::RefreshOpenMailList();
    // Without this, closing the window while a request is pending could leave item taking blocked
    // on the next opening.
    m_itemRequested = false;
    UIHelperBase::Deactivate();
}

void CUIReadMail::OnCloseButton(const UIEventRecord&) {
    CUIMailSystem::RefreshOpenMailList();
    Close();
}

void CUIReadMail::OnReplyButton(const UIEventRecord&) { Reply(); }
void CUIReadMail::OnSubmitButton(const UIEventRecord&) { SubmitShownMail(); }
void CUIReadMail::OnDeleteButton(const UIEventRecord&) { DeleteShownMail(); }
// The index is the clicked control's offset from kItem0, so kItem0 + 2 gives 2; TakeItem turns
// away places beyond the mail's item count.
void CUIReadMail::OnItemButton(const UIEventRecord&) { TakeItem(m_eventControl - kItem0); }
void CUIReadMail::OnMoneyButton(const UIEventRecord&) { TakeMoney(); }

}  // namespace KavelUIHelper

// The change code says only what happened; the value or bytes are fetched from what the model kept
// for this window. A read mail is parsed into a local MailContent, which ShowMail copies, so
// nothing here refers to the kept bytes afterwards.
void KavelUIHelper::CUIReadMail::OnModelChanged(int change) {
    if (change == mail::kSubmitAnswer) {
        OnSubmitAnswer(uint8_t(screens::KeptValue(kWindowId, change)));
    } else if (change == mail::kMailRead) {
        const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
        MailContent content;
        content.Read(answer.data(), int(answer.size()));
        ShowMail(content);
    } else if (change == mail::kItemRequestCleared) {
        ClearItemRequest();
    } else if (change == mail::kSubmitCleared) {
        ClearSubmitRequest();
    }
}
