/*
 * Carries the behaviour shared by the two bank windows: opening, item moves, money and stack
 * inputs, and the server's answers. A drop or a confirmed input only sends a request; the item
 * table changes when TakeBankAnswer receives the result. Pending flags hold back further item
 * requests until then. The split input spans several calls, with splitSource and splitDest
 * remembering the slots between the drop and the confirmed count.
 */
#include "Interface3/Inventory/BankWindowCore.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/GameKeyboard.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface/UIControlBase.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Network/BankPinMessages.h"
#include "Network/BankRequests.h"
#include "Network/ItemMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/Disposer.h"
#include "Network/WorldMessageKit.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void BankCorePost(int textId) { worldmsg::Post(worldmsg::Text(textId), 6); }

void BankCoreSound(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

// Bundles sold 250 at a time are never split in the bank.

void PlayBankDropSound(const NuvorItem* item) {
    if (const CItemScript* script = item ? item->GetScript() : nullptr) BankCoreSound(script->dropSound);
}

}  // namespace

// Repeats on the local table a move the server has accepted. The meaning of the values depends on
// the kind, and an unlisted kind changes nothing.
void ApplyBankMove(BankItemTable& items, const bankmsg::Board::Move& move) {
    const uint8_t* v = move.values;
    switch (move.kind) {
        case bankmsg::kMove: items.MoveItem(v[0], v[1]); break;
        case bankmsg::kSplit: items.SplitStack(move.itemId, v[0], v[1], v[2], v[3]); break;
        case bankmsg::kMerge: items.SetStackCounts(v[0], v[1], v[2], v[3]); break;
        case bankmsg::kSwap: items.SwapItems(v[0], v[1]); break;
    }
}

// The item stays in the bank table while carried; the mouse only refers to it. The source slot
// stored here is what DropBankItem reads when the item is let go.
bool PickUpBankItem(NuvorItem* item, int mouseKind, const EntityKey& banker) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!script || !mouse) return false;
    BankCoreSound(script->pickupSound);
    mouse->SetPickedObject(item, mouseKind);
    mouse->SetSourceSlot(item->GetSlot());
    mouse->SetSourceNpcId({banker.type, banker.id});
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    // A null icon leaves the cursor's texture as it is.
    if (items && cursor)
        if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
    return true;
}

// DropBankItem refuses to split stacks of these kinds; moving such a stack whole is still allowed.
bool IsBankBundleKind(int kind) { return kind == 29 || kind == 30 || kind == 219 || kind == 220; }


bool CurrentBankIsManager() { return CurrentBankWindowId() == screens::kBankManagerWindow; }

BankWindowCore* CurrentBankWindow() {
    if (CurrentBankIsManager()) return FindWindowOfClass<CUIBankMgr>();
    return FindWindowOfClass<CUINpcBanker>();
}

bool BankWindowCore::BankShown() const {
    const CUIBase* window = const_cast<BankWindowCore*>(this)->BankWindow();
    return window && window->IsActive();
}

bool BankWindowCore::OpenRemote(NuvorItem* item) {
    if (!item || requestPending) return false;
    requestPending = true;
    SendRemoteBankListRequest(*item);
    // An empty key marks that no banker stands behind a remote bank. requestPending stays set
    // until the bank list answer arrives, so a second call before that returns false.
    SetNpc(EntityKey());
    remoteItem[0] = item->GetId().type;
    remoteItem[1] = item->GetId().id;
    return true;
}

NuvorItemSlotManager* LocalItemSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

int SendCurrentBankMoney(bool moneyIn) {
    BankWindowCore* bank = CurrentBankWindow();
    // No current bank window gives 1, which is not the 0 that stands for a sent request.
    if (!bank) return 1;
    return moneyIn ? SendBankMoneyIn(bank->GetNpc(), bank->thirdValue) : SendBankMoneyOut(bank->GetNpc(), bank->secondValue);
}

// The bank lists: the window empties its slots, takes the money, the size and the count records at
// their slots (the handler then opens it); a refusal ends the wait.
void BankWindowCore::TakeBankAnswer(int change) {
    const NpcServiceBoard& board = GetNpcServiceBoard();
    // Null when this is the plain banker window; the page, limit and inventory steps below then
    // drop out.
    auto* manager = dynamic_cast<CUIBankMgr*>(this);
    if (change == bankmsg::kBankItemsMoved) {
        // Every move answer ends the one item request in flight, whatever its result.
        itemRequestPending = false;
        const bankmsg::Board::Move& move = bankmsg::GetBoard().move;
        // A refused move leaves the table as it was. Nothing needs undoing, because the send
        // methods do not touch the table in advance.
        if (move.ok) ApplyBankMove(bankItems, move);
        return;
    }
    if (change == bankmsg::kBankMoneyNoticed) {
        bankMoney[0] = bankMoney[1] = bankmsg::GetBoard().money;
        return;
    }
    if (change == npcservice::kBankMoneyIn) {
        bankMoney[0] = bankMoney[1] = board.bankMoney.money;
        thirdValue = 0;
    } else if (change == npcservice::kBankMoneyOut) {
        bankMoney[0] = bankMoney[1] = board.bankMoney.money;
        secondValue = board.bankMoney.secondValue;
    } else if (change == npcservice::kMoneyExchanged) {
        exchangeValues[0] = board.bankMoney.exchangeValues[0];
        exchangeValues[1] = board.bankMoney.exchangeValues[1];
        secondValue = board.bankMoney.secondValue;
        exchangeDeadline = board.bankMoney.exchangeDeadline;
    } else if (change == npcservice::kBankList) {
        const NpcServiceBoard::BankList& list = board.bankList;
        // A refusal keeps the items and money already held and only ends the wait. For a remote
        // bank no error is shown here.
        if (list.code != 0) {
            if (!list.remote) ShowCurrentBankError(list.code);
            requestPending = false;
            return;
        }
        // Order matters. Old items go first, or the new records would meet occupied slots and be
        // reported as errors. The slot count must be set before the fill: if it were still 30, a
        // record for slot 45 of a 60-slot bank would be deleted instead of stored.
        bankItems.Clear();
        bankMoney[0] = bankMoney[1] = list.money;
        if (list.extended) {
            exchangeValues[0] = list.exchangeValues[0];
            exchangeValues[1] = list.exchangeValues[1];
        }
        bankItems.SetSlotCount(list.slotCount);
        if (manager) {
            if (list.extended || list.remote) manager->bankLimit = 300;
            manager->currentBankPage = CUIBankMgr::kFirstPage;
            manager->SelectPage();
        }
        bankItems.FillFromRecords(list.records.data(), list.records.size(), list.count);
        // Has to follow the fill, since it marks the items that were just created.
        if (manager)
            for (int slot = 0; slot < BankItemTable::kEntries; ++slot)
                if (NuvorItem* item = bankItems.GetItem(slot)) item->SetInven(100);
        requestPending = false;
    }
}

BankWindowCore::BankWindowCore() = default;
BankWindowCore::~BankWindowCore() = default;

bool BankWindowCore::IsEntityInRange(const EntityKey& key) {
    // A null key is not looked up and counts as out of range, as does a missing player.
    EntityObjectClass* banker = g_pSceneGraph && !key.IsNull() ? g_pSceneGraph->FindEntity(key) : nullptr;
    const CPlayer* player = g_pPlayerEntity;
    if (!banker || !player) return false;
    // All three axes count: differences of 3, 0 and 4 give a distance of 5 to compare with
    // kBankerRange.
    const float dx = banker->position.x - player->position.x, dy = banker->position.y - player->position.y,
                dz = banker->position.z - player->position.z;
    // A distance that is not a number is out of range.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kBankerRange;
}

// True means the deposit is refused. Most refusals post text 2124 here; the held item lock returns
// true without posting anything itself. A null item is not refused.
bool BankWindowCore::RefuseDeposit(const NuvorItem* item, bool withTradeRestriction) {
    if (!item) return false;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    if (kind == 43 || kind == 44 || kind == 45 || kind == 110) return BankCorePost(2124), true;
    switch (item->GetAttribute(IAT_DESCRIPTION)) {
        case 5: case 9: case 10: case 12: case 14: case 20: return BankCorePost(2124), true;
        default: break;
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (items && items->CheckHeldItemTradeLock()) return true;
    if (withTradeRestriction && items && items->GetTradeRestriction(item)) return BankCorePost(2124), true;
    return false;
}

// The slots travel as one byte each, so both must lie within 0 to 255.
int BankWindowCore::SendMove(uint32_t itemId, int from, int to) const {
    return SendBankItemMove(npcKey.id, itemId, uint8_t(from), uint8_t(to));
}

int BankWindowCore::SendSplit(uint32_t itemId, int from, int to, int64_t count) const {
    return SendBankItemSplit(npcKey.id, itemId, uint8_t(from), uint8_t(to), count);
}

int BankWindowCore::SendMerge(uint32_t itemId, int from, int to, int64_t count) const {
    return SendBankItemMerge(npcKey.id, itemId, uint8_t(from), uint8_t(to), count);
}

int BankWindowCore::SendSwap(int from, int to) const {
    return SendBankItemSwap(npcKey.id, uint8_t(from), uint8_t(to));
}

// Replaces any open money input. The mode decides what a confirmation does: 1 deposits, anything
// else withdraws.
void BankWindowCore::OpenMoneyInput(int mode) {
    moneyInput.reset();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    moneyInput = std::make_unique<CUIItemCountInput>(BankWindow(), cx, cy, 32, 32, 19, false, 0);
    moneyInput->ShowAtCursor(worldmsg::Text(2118));
    moneyInput->moneyMode = true;
    moneyInput->Activate();
    moneyMode = mode;
}

void BankWindowCore::OpenWithdrawInput() {
    // An empty bank closes an open money input and posts a text instead of asking for an amount.
    if (BankMoney() > 0) {
        OpenMoneyInput(0);
        return;
    }
    moneyInput.reset();
    BankCorePost(kEmptyBankText);
}

std::unique_ptr<CUIItemCountInput> OpenStackSplitInput(CUIBase* owner, const NuvorItem& item) {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    auto input = std::make_unique<CUIItemCountInput>(owner, cx, cy, 32, 32, 19, false, 0);
    input->ShowAtCursor((std::string(item.GetName()) + worldmsg::Text(4004)).c_str());
    input->Activate();
    return input;
}

void BankWindowCore::OpenSplitInput() {
    NuvorItem* item = bankItems.GetItem(splitSource);
    // GetItem answers null both for an empty slot and for the -1 that means no source, so neither
    // opens an input.
    if (!item) return;
    splitInput.reset();
    splitInput = OpenStackSplitInput(BankWindow(), *item);
}

void BankWindowCore::CloseSplitInput() {
    splitInput.reset();
    // With -1 in both, a late SendSplitFromInput finds no source and sends nothing.
    splitSource = splitDest = -1;
}

void BankWindowCore::CloseInputs() {
    moneyInput.reset();
    CloseSplitInput();
}

void BankWindowCore::SendMoneyFromInput() {
    NuvorItemSlotManager* slots = LocalItemSlots();
    // Reads the amount from the input itself, so callers must send before they reset it.
    if (!moneyInput || !slots) return;
    const int64_t amount = moneyInput->okValue;
    if (moneyMode == 1) slots->DepositMoneyToBank(uint64_t(amount), npcKey);
    else slots->WithdrawMoneyFromBank(uint64_t(amount), npcKey);
}

// Two waits count: the slot manager's own and, only where m_ownRequestFlag is set, this window's.
// The latter ends in TakeBankAnswer with the answer to a move.
bool BankWindowCore::RequestBusy() const {
    const NuvorItemSlotManager* slots = LocalItemSlots();
    return (slots && slots->IsRequestPending()) || (m_ownRequestFlag && itemRequestPending);
}

void BankWindowCore::MarkRequestSent() {
    if (NuvorItemSlotManager* slots = LocalItemSlots()) slots->request.requestPending = 1;
    if (m_ownRequestFlag) itemRequestPending = true;
}

// False means another request is still under way; the input and both slots are then kept so that
// UpdateInputs can try again. True means the split is finished, whether or not anything was sent.
bool BankWindowCore::SendSplitFromInput(int64_t count) {
    NuvorItem* source = bankItems.GetItem(splitSource);
    const int limit = bankItems.GetSlotCount();
    if (count > 0 && source && splitSource < limit && splitDest >= 0 && splitDest < limit) {
        const NuvorItem* target = bankItems.GetItem(splitDest);
        // A target of the same type turns the split into a merge, and an empty one takes a new
        // stack. A target of another type sends nothing and just closes the input.
        const bool merge = target && target->GetId().type == source->GetId().type;
        if (merge || !target) {
            // A count the stack does not hold (or that one byte cannot carry) goes nowhere.
            if (count > source->GetAttribute(IAT_CUR_STACK) || count > 255) {
                // For a stack of 40 a count of 60 ends here; for a stack of 500 a count of 300
                // does too, because of the one-byte limit.
                CloseSplitInput();
                return true;
            }
            if (RequestBusy()) return false;
            const int sent = merge ? SendMerge(source->GetId().id, splitSource, splitDest, count)
                                   : SendSplit(source->GetId().id, splitSource, splitDest, count);
            // Marked only after a successful send: without a request no answer would come to end
            // the wait.
            if (sent == 0) MarkRequestSent();
        }
    }
    CloseSplitInput();
    return true;
}

BankWindowCore::InputClick BankWindowCore::PressInputs() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (moneyInput && moneyInput->IsPointInside(cx, cy) && moneyInput->OnLButtonDown()) return InputClick::kTaken;
    if (splitInput && splitInput->HitTest() && splitInput->OnLButtonDown()) return InputClick::kTaken;
    // While an input is open, a click it does not take is reported as blocked rather than free, so
    // the caller can keep it from the window underneath.
    return moneyInput || splitInput ? InputClick::kBlocked : InputClick::kFree;
}

BankWindowCore::InputClick BankWindowCore::ReleaseInputs() {
    if (moneyInput && moneyInput->OnLButtonUp()) {
        // A release the money input handles closes it whatever the result, but money moves only on
        // result 1. The split input is not closed here; UpdateInputs reads its result.
        if (moneyInput->GetResult() == 1) SendMoneyFromInput();
        moneyInput.reset();
        return InputClick::kTaken;
    }
    if (splitInput && splitInput->OnLButtonUp()) return InputClick::kTaken;
    if (moneyInput || splitInput) return InputClick::kBlocked;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Reached only with no input open. Releasing in tool mode asks for a deposit amount and takes
    // the tool off the mouse.
    if (mouse && mouse->IsToolMode()) {
        OpenMoneyInput(1);
        mouse->Clear();
        return InputClick::kTaken;
    }
    return InputClick::kFree;
}

// False while the split input is undecided or its request has to wait, true otherwise. An open
// money input alone does not make it false.
bool BankWindowCore::UpdateInputs(float seconds) {
    if (moneyInput) {
        moneyInput->Update(seconds);
        if (moneyInput->GetResult() == 1) {
            SendMoneyFromInput();
            moneyInput.reset();
        }
    }
    if (!splitInput) return true;
    splitInput->Update(seconds);
    switch (splitInput->GetResult()) {
        case 0: return false;
        case 2: CloseSplitInput(); return true;
        // Keeps the low 32 bits, so -1 becomes 4294967295, which the stack and one-byte limits
        // then turn away.
        case 1: return SendSplitFromInput(splitInput->okValue & 0xFFFFFFFF);
        default: return true;
    }
}

bool BankWindowCore::ShiftHeld() {
    GameKeyboardClass* keys = GetGameKeyboard();
    return keys && keys->IsShiftHeld();
}

// Ignored means the mouse carries no bank item; refused means the drop cannot go ahead now. The
// mouse is cleared here only for a drop on the item's own slot or an item without a script; the
// other paths leave it as it is.
BankWindowCore::BankDrop BankWindowCore::DropBankItem(int target, bool shiftHeld) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->IsKind(CMouseHandler::kBankItem)) return BankDrop::kIgnored;
    auto* carried = static_cast<NuvorItem*>(mouse->GetPickedObject());
    const int source = mouse->GetSourceSlot();
    if (!carried || !carried->GetScript() || source == target) {
        mouse->Clear();
        return BankDrop::kTaken;
    }
    // Stored before the branches because the split input reads them later, after this call has
    // returned.
    splitSource = source;
    splitDest = target;
    // Shift with a stack of 12 asks for a count; a single item ignores shift and goes on as a
    // whole.
    if (carried->GetAttribute(IAT_MAX_STACK) > 1 && carried->GetAttribute(IAT_CUR_STACK) > 1 && shiftHeld) {
        if (IsBankBundleKind(carried->GetAttribute(IAT_ITEM_TYPE))) {
            BankCorePost(1905213);
            return BankDrop::kRefused;
        }
        OpenSplitInput();
        return BankDrop::kTaken;
    }
    if (RequestBusy()) return BankDrop::kRefused;
    // Starts as not sent, so a choice outside the three cases sets no wait and plays no sound.
    int sent = 1;
    switch (bankItems.ChooseDropRequest(*carried, target)) {
        case BankItemTable::DropRequest::kMove: sent = SendMove(carried->GetId().id, source, target); break;
        case BankItemTable::DropRequest::kMerge:
            // Without a split the whole current stack is offered to the target.
            sent = SendMerge(carried->GetId().id, source, target, carried->GetAttribute(IAT_CUR_STACK));
            break;
        case BankItemTable::DropRequest::kSwap: sent = SendSwap(source, target); break;
    }
    if (sent == 0) {
        MarkRequestSent();
        PlayBankDropSound(carried);
    }
    // The slots serve only the split input, so a drop of the whole stack forgets them at once.
    splitSource = splitDest = -1;
    return BankDrop::kTaken;
}
