/*
 * Composes one outgoing mail and sees it through sending. Attached items live in m_cells, keyed by
 * slot; the entries are rebuilt from them, and the fees follow from the entries and the money box.
 * The send button first asks for a recipient check, a good answer to that sends the mail, and the
 * answer to the mail removes the items and takes the charge. m_sendRequested and m_sent mark the
 * place between these steps, while m_moving and m_movingSlot follow an attachment carried on the
 * cursor.
 */
#include "Interface3/Chat/UISendMail.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/EditControl.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/Chat/UIReadMail.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/EditWindow.h"
#include "tables/ReservedDef.h"
#include "Interface/UIHelper.h"
#include "Network/MailMessages.h"

#include <algorithm>
#include <cstdlib>

namespace KavelUIHelper {

namespace {

constexpr const char* kSendMailSource = "Interface3/UISendMail";

NuvorItemSlotManager* SendMailSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

std::string SendMailNumber(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

}  // namespace

CUISendMail::CUISendMail(int windowId, const char* layout) : UIHelperTableWindow<CUISendMail>(windowId, layout) {
    // A table value of -1 leaves the rate the member started with. This runs before the layout
    // test, so the rates are set even if the window cannot open.
    if (CReservedDef* reserved = CReservedDef::GetInstance()) {
        const int basis = reserved->GetInt(kMailGroup, kBasisRateKey);
        const int crone = reserved->GetInt(kMailGroup, kCroneRateKey);
        const int item = reserved->GetInt(kMailGroup, kItemRateKey);
        if (basis != -1) m_basisRate = basis;
        if (crone != -1) m_croneRate = crone;
        if (item != -1) m_itemRate = item;
    }
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUISendMail::OnCloseButton);
    m_buttonHandlers.Register(kReceiveTab, kLButtonUp, &CUISendMail::OnReceiveTab);
    m_buttonHandlers.Register(kSendTab, kLButtonUp, &CUISendMail::OnSendTab);
    m_buttonHandlers.Register(kBoxTab, kLButtonUp, &CUISendMail::OnBoxTab);
    m_buttonHandlers.Register(kSend, kLButtonUp, &CUISendMail::OnSendButton);
    m_buttonHandlers.Register(kReset, kLButtonUp, &CUISendMail::OnResetButton);
    m_buttonHandlers.Register(kPicker, kLButtonUp, &CUISendMail::OnPickerButton);
    // Each slot hears both halves of a click: pressing picks up an attachment, letting go sets it
    // down or attaches what the mouse carries.
    for (int slot = 0; slot < int(kMaxAttachments); ++slot) {
        m_buttonHandlers.Register(kSlot0 + slot, kLButtonUp, &CUISendMail::OnSlotUp);
        m_buttonHandlers.Register(kSlot0 + slot, kLButtonDown, &CUISendMail::OnSlotDown);
    }
    // Enter ends the input of the one-line boxes and keeps what was typed.
    CUIBase* self = this;
    for (int box : {kMoneyBox, kRecipientBox, kTitleBox, kBodyBox}) InitEditBox(self, box, 1, 20, false);
    // The last number limits the input. Fourteen digits for money keep the amount well inside
    // int64_t.
    struct { int box; uint32_t style; int length; } inputs[3] = {
        {kBodyBox, 0x1004, 200}, {kMoneyBox, plat::ES_NUMBER, 14}, {kTitleBox, plat::ES_AUTOHSCROLL, 20}};
    for (const auto& input : inputs)
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(input.box))) {
            edit->SetEditStyle(input.style);
            edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), input.length);
        }
    m_dragButton = 0;
    m_draggable = true;
}

CUISendMail::~CUISendMail() {
    for (auto& [slot, cell] : m_cells) cell->ClearItemMark();
}

// ---- text boxes ----

std::string CUISendMail::BoxText(int index) const {
    CUIBase* self = const_cast<CUISendMail*>(this);
    return GetEditText(self, index);
}

void CUISendMail::SetBoxText(int index, const std::string& text) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(index))) edit->SetText(text.c_str());
}

void CUISendMail::SetTextBox(int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index))) box->SetText(text);
}

void CUISendMail::SetRecipient(const std::string& name) { SetBoxText(kRecipientBox, name); }

// ---- attachments ----

std::vector<NuvorItem*> CUISendMail::GetAttachments() const {
    std::vector<NuvorItem*> items;
    for (const auto& [slot, cell] : m_cells)
        if (cell->GetItem()) items.push_back(cell->GetItem());
    return items;
}

NuvorItem* CUISendMail::AttachmentAt(int slot) const {
    auto at = m_cells.find(slot);
    return at == m_cells.end() ? nullptr : at->second->GetItem();
}

// Compares id and bag position, so the same item is also found behind another object, while
// IsItemAttached goes by the pointer.
bool CUISendMail::IsAlreadyAttached(const NuvorItem* item) const {
    if (!item) return false;
    for (const auto& [slot, cell] : m_cells)
        if (const NuvorItem* held = cell->GetItem(); held && held->GetId() == item->GetId() &&
                                                      held->inven == item->inven && held->slot == item->slot)
            return true;
    return false;
}

bool CUISendMail::IsItemAttached(const NuvorItem* item, int textId, bool quiet) const {
    if (!item) return false;
    const auto held = GetAttachments();
    if (std::find(held.begin(), held.end(), item) == held.end()) return false;
    if (!quiet) hud::ChatLine(hud::GameText(textId), 12);
    return true;
}

// Takes the lowest free slot and fails when the item is null, already attached or no slot is free.
// Entries and fees stay as they were until AfterAttachmentChange runs.
bool CUISendMail::AttachItem(NuvorItem* item) {
    if (!item || IsItemAttached(item, 0, true)) return false;
    for (int slot = 0; slot < int(kMaxAttachments); ++slot) {
        if (m_cells.count(slot)) continue;
        auto cell = std::make_unique<MailItemCell>();
        cell->Init(GetControl(kSlot0 + slot), item, false, true, false);
        m_cells[slot] = std::move(cell);
        return true;
    }
    return false;
}

// A refusal also prints text 7000035, so this is no silent query. Null counts as allowed;
// AttachCarriedItem tests for it first.
bool CUISendMail::IsMailForbidden(const NuvorItem* item) const {
    if (!item) return false;
    const int kind = item->GetAttribute(0), job = item->GetAttribute(1);
    const bool forbidden = kind == 43 || kind == 44 || kind == 45 || kind == 110 || item->GetOption(76) != 0 ||
                           item->GetAttribute(151) != 0 || item->GetAttribute(78) > 0 || job == 5 || job == 10 ||
                           job == 12 || job == 14 || job == 18 || job == 19 || job == 20;
    if (forbidden) PrintMailText(7000035);
    return forbidden;
}

// The order matters: the item fee counts m_entries, and the boxes show the computed figures.
void CUISendMail::AfterAttachmentChange() {
    RebuildEntries();
    ComputeFees();
    ShowFees();
}

// Attaches the item on the mouse to an empty slot. Whatever the outcome, the mouse is emptied, a
// running move ends and the fees are refreshed.
bool CUISendMail::AttachCarriedItem(int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    bool attached = false;
    if (CanAfford()) {
        NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
        CUIMgr* ui = CUIMgr::GetInstance();
        auto* assistant = ui ? dynamic_cast<CAutoBattleGuideMgr*>(ui->FindWindowById(336)) : nullptr;
        // The assistant's registered potions, buff items and pet food stay in the bags.
        const bool assisted = assistant && item &&
                              (assistant->GetAssistantItem() == item || assistant->IsRegisteredItemId(item->GetId().id));
        // IsMailForbidden comes last because it prints a message, which would be wrong for an item
        // already turned down by an earlier test.
        if (item && !assisted && item->inven != 0 && !IsMailForbidden(item)) {
            if (m_cells.count(slot)) {
                PrintMailText(3516);
            } else {
                // The first item's name becomes the title used when the player types none, and
                // later items leave it alone. Text 3182 counts as no suggestion.
                if (m_titleSuggestion.empty() || m_titleSuggestion == hud::GameText(3182))
                    m_titleSuggestion = item->GetName();
                auto cell = std::make_unique<MailItemCell>();
                cell->Init(GetControl(kSlot0 + slot), item, false, true, false);
                m_cells[slot] = std::move(cell);
                if (NuvorItemSlotManager* slots = SendMailSlots()) slots->SetPendingItem(item);
                attached = true;
            }
        }
    }
    if (mouse) mouse->Clear();
    m_moving = false;
    m_movingSlot = -1;
    AfterAttachmentChange();
    return attached;
}

// Moves the carried attachment to another empty slot; dropped on its own slot or a filled one, it
// stays put. From slot 1 to 4, the cell leaves key 1, gets the control of slot 4 and is stored
// under key 4.
void CUISendMail::DropMovingAttachment(int slot) {
    if (m_moving && m_movingSlot >= 0 && slot != m_movingSlot && !m_cells.count(slot)) {
        auto cell = std::move(m_cells[m_movingSlot]);
        // Without the erase a null cell would remain under the old slot, and the loops over
        // m_cells dereference what they find.
        m_cells.erase(m_movingSlot);
        cell->SetControl(GetControl(kSlot0 + slot));
        m_cells[slot] = std::move(cell);
    }
    m_moving = false;
    m_movingSlot = -1;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    AfterAttachmentChange();
}

// The cell stays in m_cells during the move, so the item still counts towards entries and fees. An
// empty slot starts nothing, which leaves an item carried from a bag to OnSlotUp.
void CUISendMail::StartMoveAttachment(int slot) {
    NuvorItem* item = AttachmentAt(slot);
    if (!item || !item->GetScript(__LINE__, kSendMailSource)) return;
    m_moving = true;
    m_movingSlot = slot;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedObject(item, 1);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && items)
        cursor->SetCursorTexture(items->GetItemIconRef(item));
}

void CUISendMail::CancelMoveAttachment() {
    if (!m_moving) return;
    auto at = m_cells.find(m_movingSlot);
    if (at != m_cells.end()) {
        at->second->ClearItemMark();
        m_cells.erase(at);
    }
    m_moving = false;
    m_movingSlot = -1;
    AfterAttachmentChange();
}

void CUISendMail::DetachItem(const NuvorItem* item) {
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
        if (it->second->GetItem() == item) {
            m_cells.erase(it);
            AfterAttachmentChange();
            return;
        }
}

void CUISendMail::RebuildEntries() {
    m_entries.clear();
    for (const auto& [slot, cell] : m_cells)
        if (const NuvorItem* item = cell->GetItem())
            m_entries.push_back(MailAttachmentEntry{item->GetId(), uint8_t(item->inven), uint8_t(item->slot)});
}

// ---- money ----

void CUISendMail::ComputeFees() {
    const std::string typed = BoxText(kMoneyBox);
    m_money = std::max<int64_t>(0, std::strtoll(typed.c_str(), nullptr, 10));
    // With a basis rate of 10, a crone rate of 5, an item rate of 3, two items and 100 money, the
    // money charge is 105, the item fee 6 and the total fee 21. The total leaves out the money
    // itself; m_remaining is the balance less 121.
    m_moneyCharge = m_money > 0 ? m_money + m_croneRate : 0;
    m_itemFee = int64_t(m_entries.size()) * m_itemRate;
    m_totalFee = m_itemFee + m_basisRate + (m_money > 0 ? m_croneRate : 0);
    m_remaining = MailPlayerMoney() - m_itemFee - m_basisRate - m_moneyCharge;
}

void CUISendMail::ShowFees() {
    SetTextBox(kFeeBox, SendMailNumber(m_totalFee));
    if (MailPlayerMoney() < 1000) {
        SetTextBox(kRemainingBox, "");
        PrintMailText(2500);
        return;
    }
    SetTextBox(kRemainingBox, SendMailNumber(m_remaining));
}

// Judges the amount by the figures of the last ComputeFees, which has to run first. Send stays
// disabled unless the amount passes as typed; false can also mean that the box was corrected.
bool CUISendMail::ValidateMoney() {
    CUIControlBase* send = GetControl(kSend);
    if (send) send->SetEnabled(false);
    const int64_t payable = MailPlayerMoney() - m_basisRate - m_itemFee;
    bool ok = false;
    // Here no positive amount can be paid: adding even 1 to the crone rate exceeds payable and
    // makes m_remaining negative.
    if (payable <= m_croneRate) {
        if (m_remaining < 0)
            SetBoxText(kMoneyBox, "0");
        else
            ok = true;
    } else if (m_money <= payable - m_croneRate) {
        ok = true;
    } else {
        // The amount is cut to what the fees leave. With a balance of 1000, a basis rate of 10, a
        // crone rate of 5 and no items, typing 2000 puts 985 in the box and m_remaining becomes 0.
        SetBoxText(kMoneyBox, std::to_string(payable - m_croneRate));
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kMoneyBox)); edit && edit->GetInput())
            edit->GetInput()->MoveCaretToEnd();
        ComputeFees();
    }
    if (ok && send) send->SetEnabled(true);
    return ok;
}

bool CUISendMail::CanAfford() {
    // The item about to be attached adds one more item fee.
    const int64_t needed = m_money + m_totalFee + m_itemRate;
    if (MailPlayerMoney() >= needed) return true;
    PrintMailText(2500);
    return false;
}

void CUISendMail::OnMoneyEdited() {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kMoneyBox));
    // Acts while the player is in the box; text written by code without the focus changes nothing
    // here.
    if (!edit || !edit->GetInput() || !edit->GetInput()->HasFocus()) return;
    ComputeFees();
    if (!ValidateMoney()) {
        PrintMailText(2500);
        // After a cut the result is false although the corrected amount can be paid, so Send is
        // enabled again.
        if (m_remaining >= 0)
            if (CUIControlBase* send = GetControl(kSend)) send->SetEnabled(true);
    }
    ShowFees();
}

// ---- sending ----

void CUISendMail::CheckRecipient() {
    // The mail itself leaves later: the flag tells OnRecipientChecked to follow a good result with
    // SendMail.
    m_sendRequested = true;
    const std::string name = BoxText(kRecipientBox);
    if (name.empty()) return;
    SendMailRecipientCheck(name);
}

// Fills the block from the boxes and fails without a recipient; report decides whether that is
// announced. Entries and fees are worked out afresh, so the mail does not depend on an earlier
// refresh.
bool CUISendMail::BuildOutgoingMail(OutgoingMail& block, bool report) {
    block = OutgoingMail();
    block.body = BoxText(kBodyBox);
    block.recipient = BoxText(kRecipientBox);
    block.title = BoxText(kTitleBox);
    if (block.recipient.empty()) {
        if (report) PrintMailText(53);
        return false;
    }
    if (block.title.empty()) block.title = m_titleSuggestion.empty() ? hud::GameText(7000085) : m_titleSuggestion;
    if (block.body.empty()) block.body = hud::GameText(7000051);
    // Runs after the fallback, so a suggested title is filtered as well.
    if (FontClass* fonts = FontClass::GetInstance()) fonts->FilterCurseWords(block.title);
    RebuildEntries();
    ComputeFees();
    ShowFees();
    LocalPlayerId(block.playerId);
    block.money = m_money;
    block.entries = m_entries;
    return true;
}

void CUISendMail::SendMail() {
    // m_sent holds back a second mail until OnSent has the answer. It is tested first, so a
    // blocked call leaves m_block as it was sent.
    if (m_sent || !BuildOutgoingMail(m_block, true)) return;
    m_titleSuggestion.clear();
    // The charge is fixed now because the boxes can change before the answer comes. An item fee of
    // 6, a basis rate of 10 and a money charge of 105 give 121.
    m_sentCharge = m_itemFee + m_basisRate + m_moneyCharge;
    SendMailOut(m_block);
    m_sent = true;
    m_sendRequested = false;
    if (NuvorItemSlotManager* slots = SendMailSlots()) slots->ClearPendingItemFlag();
}

void CUISendMail::OnRecipientChecked(uint8_t result) {
    if (result != 0)
        ShowRecipientError(result);
    else if (m_sendRequested)
        SendMail();
    if (CUIReadMail* read = CUIReadMail::Find()) read->ClearSubmitRequest();
}

void CUISendMail::RemoveSentItems() {
    // The pointers are copied out first, since clearing the cells loses them.
    std::vector<NuvorItem*> items = GetAttachments();
    for (auto& [slot, cell] : m_cells) cell->ClearItemMark();
    m_cells.clear();
    m_entries.clear();
    NuvorItemSlotManager* slots = SendMailSlots();
    for (NuvorItem* item : items) {
        item->inUse = false;
        if (!slots) continue;
        slots->ClearPendingItemFlag();
        // The item left with the mail; the client's copy goes too.
        slots->DeleteSlotItem(item, 1247, kSendMailSource, "Send To Attach Item");
    }
}

void CUISendMail::ApplySentMoney() {
    // The charge of the mail that went out leaves the money the player has now.
    SetMailPlayerMoney(MailPlayerMoney() - m_sentCharge);
    SetTextBox(kRemainingBox, SendMailNumber(MailPlayerMoney() - m_basisRate));
    SetTextBox(kFeeBox, SendMailNumber(m_basisRate));
}

// The order is needed: the items are read from cells that the reset clears, and the reset writes a
// fee of 0 and the full balance, which ApplySentMoney then overwrites. A failed mail keeps its
// contents, and m_sent falls either way, so it can be sent again.
void CUISendMail::OnSent(uint8_t result) {
    if (result != 0) {
        ShowMailError(result);
    } else {
        RemoveSentItems();
        ResetSendWindow();
        ApplySentMoney();
    }
    m_sent = false;
}

void CUISendMail::ResetSendWindow() {
    m_money = 0;
    m_titleSuggestion.clear();
    for (int box : {kRecipientBox, kTitleBox, kMoneyBox, kBodyBox}) SetBoxText(box, "");
    SetTextBox(kFeeBox, "0");
    SetTextBox(kRemainingBox, SendMailNumber(MailPlayerMoney()));
    for (auto& [slot, cell] : m_cells) cell->ClearItemMark();
    m_cells.clear();
    m_entries.clear();
}

void CUISendMail::ResetAndCancelMove() {
    ResetSendWindow();
    // The cells are gone by now, so this just ends a running move and recomputes the fee boxes.
    CancelMoveAttachment();
}

// ---- window steps ----

void CUISendMail::Activate() {
    m_sendRequested = false;
    // The scratch mail is thrown away. Building it brings entries and fees up to date if a
    // recipient is already typed.
    OutgoingMail scratch;
    BuildOutgoingMail(scratch, false);
    m_titleSuggestion.clear();
    if (CUIMgr* ui = CUIMgr::GetInstance()) {
        ui->CloseWindow(CUIMailSystem::kReceiveWindow);
        ui->CloseWindow(CUIMailSystem::kBoxWindow);
    }
    if (auto* tab = dynamic_cast<CUIControlButton*>(GetControl(kSendTab))) tab->SetHighlight(true);
    for (int other : {kBoxTab, kReceiveTab})
        if (auto* tab = dynamic_cast<CUIControlButton*>(GetControl(other))) tab->SetHighlight(false);
    ComputeFees();
    if (!ValidateMoney()) PrintMailText(2500);
    ShowFees();
    UIHelperBase::Activate();
}

void CUISendMail::Deactivate() {
    m_titleSuggestion.clear();
    if (NuvorItemSlotManager* slots = SendMailSlots()) slots->ClearPendingItemFlag();
    UIHelperBase::Deactivate();
}

void CUISendMail::StepInputChain() {
    // Tab runs from recipient to title to body and back; the money box is not in the ring.
    static constexpr int kChain[3][2] = {{kRecipientBox, kTitleBox}, {kTitleBox, kBodyBox}, {kBodyBox, kRecipientBox}};
    for (const auto& link : kChain) {
        auto* from = dynamic_cast<CUIControlEditBox*>(GetControl(link[0]));
        auto* to = dynamic_cast<CUIControlEditBox*>(GetControl(link[1]));
        EditControlClass* input = from ? from->GetInput() : nullptr;
        if (!input || !input->m_tabPressed) continue;
        // The press is used up before the focus moves, so it counts once, and the return below
        // allows one step per call.
        input->m_tabPressed = false;
        if (!to || !to->GetInput()) continue;
        input->EndInput();
        to->GetInput()->BeginInput();
        to->GetInput()->MoveCaretToEnd();
        return;
    }
}

void CUISendMail::Update(float seconds) {
    UIHelperBase::Update(seconds);
    StepInputChain();
    // An attachment carried off and let go outside the window leaves the mail.
    if (InputDeviceClass* input = InputDeviceClass::GetInstance(); m_moving && input && !input->m_LButton && !IsMouseInRect())
        CancelMoveAttachment();
    CUIMailSystem::ApplyDistanceRule(GetPostNpcKey());
}

void CUISendMail::Show() {
    UIHelperBase::Show();
    for (auto& [slot, cell] : m_cells) cell->Draw(0, 0, 32, 32);
}

bool CUISendMail::OnMouseMove() {
    const bool used = UIHelperBase::OnMouseMove();
    // Comes after the base class, which may have just dragged the window, so the other mail
    // windows follow the new position.
    CUIMailSystem::SyncMailWindowPositions(GetX(), GetY());
    return used;
}

// ---- buttons ----

void CUISendMail::OnCloseButton(const UIEventRecord&) {
    ResetSendWindow();
    CUIMailSystem::CloseMailSystem();
    for (int tab : {kReceiveTab, kSendTab, kBoxTab})
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(tab))) button->SetHighlight(false);
}

void CUISendMail::OnReceiveTab(const UIEventRecord&) { CUIMailSystem::SwitchMailTab(CUIMailSystem::kReceiveWindow); }
void CUISendMail::OnSendTab(const UIEventRecord&) { CUIMailSystem::SwitchMailTab(kWindowId); }
void CUISendMail::OnBoxTab(const UIEventRecord&) { CUIMailSystem::SwitchMailTab(CUIMailSystem::kBoxWindow); }
void CUISendMail::OnSendButton(const UIEventRecord&) { CheckRecipient(); }
void CUISendMail::OnResetButton(const UIEventRecord&) { ResetSendWindow(); }

void CUISendMail::OnPickerButton(const UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(488, 0);
}

void CUISendMail::OnSlotUp(const UIEventRecord&) {
    // The slot buttons run on from kSlot0, so the difference is the slot. A running move goes
    // first, because the mouse then holds an item that already sits in a cell.
    const int slot = m_eventControl - kSlot0;
    if (m_moving)
        DropMovingAttachment(slot);
    else
        AttachCarriedItem(slot);
}

void CUISendMail::OnSlotDown(const UIEventRecord&) { StartMoveAttachment(m_eventControl - kSlot0); }

bool CUISendMail::OnLButtonUp() {
    // An item carried here from an inventory was pressed elsewhere: the slot under the cursor takes it.
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (IsMouseInRect() && mouse && mouse->GetPickedItem())
        for (int slot = 0; slot < int(kMaxAttachments); ++slot)
            if (CUIControlBase* button = GetControl(kSlot0 + slot); button && button->IsMouseOver()) {
                if (m_moving)
                    DropMovingAttachment(slot);
                else
                    AttachCarriedItem(slot);
                // The release ends here; the base class could otherwise pass it to OnSlotUp with
                // the mouse already emptied.
                return true;
            }
    return UIHelperBase::OnLButtonUp();
}

CUISendMail* FindSendMailWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUISendMail*>(ui->FindWindowById(CUISendMail::kWindowId)) : nullptr;
}

// Without a mail window no item counts as attached and no text is printed.
bool IsAttachedToMail(const NuvorItem* item, int textId, bool quiet) {
    CUISendMail* mail = FindSendMailWindow();
    return mail && mail->IsItemAttached(item, textId, quiet);
}

}  // namespace KavelUIHelper

void KavelUIHelper::CUISendMail::OnModelChanged(int change) {
    if (change == mail::kSent) OnSent(uint8_t(screens::KeptValue(kWindowId, change)));
    else if (change == mail::kRecipientChecked) OnRecipientChecked(uint8_t(screens::KeptValue(kWindowId, change)));
}
