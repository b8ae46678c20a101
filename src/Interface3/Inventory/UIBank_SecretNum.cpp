/*
 * Asks for the bank or guild warehouse PIN and opens what it guards once the server accepts it. A
 * banker or a remote item is stored first, and the purpose says what the PIN is for; OK then sends
 * the typed text, and the answers come back through OnModelChanged. A refusal is printed in the
 * chat and leaves the prompt open until too many wrong PINs close it. The flags for which PINs are
 * set, and the kind of PIN in hand, stay in the window object after it closes.
 */
#include "Interface3/Inventory/UIBank_SecretNum.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Network/BankPinMessages.h"
#include "Network/WorldMessageKit.h"
#include "Network/NpcServiceProtocols.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"
#include "item/NuvorItem.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstring>

CUIBank_SecretNum::CUIBank_SecretNum(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Pass.ui");
    // The Control enum is used as an index into the layout, so a layout with another number of
    // controls makes the window unopenable.
    if (!IsLaidOut() || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPinEdit))) {
        edit->SetEditStyle(0);
        EditControlClass* input = edit->CreateInput(1, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 30);
        if (input) input->SetPassword(true);
    }
}

// Forgetting the remote item keeps an earlier remote visit from mixing with this banker. The
// purpose is not touched here, unlike in SetRemoteItem, so it keeps its last value until it is set
// separately.
void CUIBank_SecretNum::SetBanker(uint32_t kindWord, uint32_t id) {
    NpcServiceWindow::SetNpc(EntityKey(kindWord, id));
    remoteBankItem = nullptr;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(kindWord)) : nullptr;
    if (script && script->Job == 7) pinKind = kWarehousePin;
    else if (script && script->Job == 1) pinKind = kBankPin;
}

void CUIBank_SecretNum::SetRemoteItem(NuvorItem* item) {
    NpcServiceWindow::SetNpc(EntityKey());
    remoteBankItem = item;
    pinKind = kBankPin;
    purpose = kOpenBank;
}

bool CUIBank_SecretNum::TakeItem(int, NuvorItem* item) {
    // The flag starts false and changes only with a server answer, so the item is also refused
    // before the PIN status has arrived.
    if (!bankPinSet) return false;
    SetRemoteItem(item);
    screens::OpenWindow(kWindowId, 1);
    return true;
}

// Goes by the parameter the window was opened with, not by remoteBankItem, so the answer only
// holds while the window is still open.
bool CUIBank_SecretNum::IsRemote() const {
    return m_manager && m_manager->IsWindowOpenWithParam(kWindowId, 1);
}

bool CUIBank_SecretNum::IsBankerInRange() const { return BankWindowCore::IsEntityInRange(npcKey); }

// A code without a text of its own still shows its number: 36 gives text 70404 followed by "[36]",
// while 50 gives just "[50]".
void CUIBank_SecretNum::ShowPinError(int code) {
    int textId = 0;
    switch (code) {
        case 35: textId = 70412; break;
        case 36: textId = 70404; break;
        case 37: textId = 70413; break;
        case 38: textId = 70414; break;
        case 39: textId = 70415; break;
        default: break;
    }
    std::string line = textId ? worldmsg::Text(textId) : "";
    char number[24];
    std::snprintf(number, sizeof number, "[%d]", code);
    line += number;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(line, 6);
}

int CUIBank_SecretNum::SubmitTypedPin() {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPinEdit));
    char buffer[1024] = {};
    if (edit) edit->GetText(buffer);
    // An empty PIN is sent all the same: the server answers it as a wrong one.
    std::string pin(buffer, strnlen(buffer, kMaxPinBytes));
    // A plain memset on a buffer that is not read again may be optimized away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(buffer, sizeof buffer);
    // The typed PIN does not stay in the box once its digest is made.
    ClearEdit();
    return SendBankPinCheck(uint8_t(pinKind), pin);
}

bool CUIBank_SecretNum::OnLButtonUp() {
    const int released = ReleasedControlIndex();
    if (released < 0) return false;
    if (released == kCancel) {
        if (m_manager) m_manager->CloseWindow(kWindowId);
    } else if (released == kOk) {
        SubmitTypedPin();
    }
    // A release on the edit box also counts as handled, though nothing is done for it.
    return true;
}

bool CUIBank_SecretNum::OnMouseMove() {
    for (CUIControlBase* control : m_controls)
        if (control) control->OnMouseMove();
    return HitTest();
}

void CUIBank_SecretNum::Update(float) {
    // The remote road has no banker to stand by.
    if (!IsRemote() && !IsBankerInRange() && m_manager) m_manager->CloseWindowLater(kWindowId);
}

// Each opening starts with an empty box and a fresh count of wrong PINs.
void CUIBank_SecretNum::Deactivate() {
    ClearEdit();
    wrongPinCount = 0;
    CUIBase::Deactivate();
}

void CUIBank_SecretNum::ClearEdit() {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPinEdit))) edit->SetText("");
}

namespace {

// An accepted PIN for the bank: the bank window closes, then its list is asked for once, from the
// banker or (the remote road) with the remote bank item.
void OpenBankAfterPin(CUIMgr& ui, CUIBank_SecretNum& pin) {
    BankWindowCore* bank = CurrentBankWindow();
    CUIBase* window = bank ? bank->BankWindow() : nullptr;
    if (window) ui.CloseWindow(window->GetId());
    // While a list request is still out, no second one is sent; the bank window has been closed by
    // then all the same.
    if (!bank || bank->requestPending) return;
    if (pin.IsRemote()) {
        NuvorItem* item = pin.remoteBankItem;
        if (!item || SendRemoteBankListRequest(*item) != 0) return;
        bank->SetNpc(EntityKey());
    } else {
        const EntityKey npc = pin.GetNpc();
        // The bank takes over the NPC and the pending mark only after a successful send, so a
        // failed one leaves both as they were and can be tried again.
        if (SendBankListRequest(npc) != 0) return;
        bank->SetNpc(npc);
    }
    bank->requestPending = true;
}

}  // namespace

void CUIBank_SecretNum::OnPinChecked(int result) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    if (result != 0) {
        // Only code 36 moves the counter, because the && stops before the increment for other
        // codes. The answers 36, 35, 36, 36 bring it to 3 at the fourth, which closes the window.
        ShowPinError(result);
        // A convenience only: the server counts the attempts.
        if (result == kWrongPinCode && ++wrongPinCount >= kMaxWrongPins) {
            worldmsg::Post(worldmsg::Text(70405), 12);
            ui->CloseWindow(kWindowId);
        }
        return;
    }
    switch (purpose) {
        case kOpenBank:
            OpenBankAfterPin(*ui, *this);
            break;
        case kOpenWarehouse:
            if (auto* warehouse = dynamic_cast<CUINpcGuildWareHouseMgr*>(ui->FindWindowById(202))) {
                // The keeper is handed over before the window opens, so the warehouse knows its
                // NPC from the start.
                warehouse->SetNpc(GetNpc());
                ui->OpenWindow(202, 0);
            }
            break;
        case kChangeBankPin:
        case kChangeWarehousePin:
            // Both change purposes open the same window, which reads pinKind from here to learn
            // which PIN it is changing.
            if (ui->FindWindowById(CUIBank_SecretNumAdjustment::kWindowId))
                ui->OpenWindow(CUIBank_SecretNumAdjustment::kWindowId, 0);
            break;
        default:
            break;
    }
    // This close must stay last: OpenBankAfterPin asks IsRemote, which needs the window open.
    ui->CloseWindow(kWindowId);
}

void CUIBank_SecretNum::OnPinChanged(int result, bool set) {
    if (result != 0) {
        ShowPinError(result);
        return;
    }
    // The answer is passed on without a PIN kind, so pinKind must still be the one the change was
    // sent with.
    if (pinKind == kBankPin) bankPinSet = set;
    else if (pinKind == kWarehousePin) warehousePinSet = set;
    worldmsg::Post(worldmsg::Text(70402), 12);
}

void CUIBank_SecretNum::OnModelChanged(int change) {
    if (change == bankpin::kPinChecked) return OnPinChecked(bankpin::GetAnswer().result);
    if (change == bankpin::kPinChanged) return OnPinChanged(bankpin::GetAnswer().result, bankpin::GetAnswer().set);
    if (change != npcservice::kPinStatus) return;
    const NpcServiceBoard::Pin& pin = GetNpcServiceBoard().pin;
    // A failed status answer leaves the flags and pinStatusKnown as they were.
    if (pin.code != 0) {
        ShowPinError(pin.code);
        return;
    }
    SetPinFlags(pin.bank, pin.warehouse);
    pinStatusKnown = true;
}
