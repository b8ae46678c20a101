/*
 * Runs the local player's side of a trade of items and money with another player. Mouse input
 * sends requests, offers, the confirmation and the cancel; the answers arrive in OnModelChanged,
 * which updates the lists, ends the trade or completes it, and Show draws the result. The own list
 * points at items that still belong to the inventory and are marked `inUse` while offered, whereas
 * the partner's list owns copies built from received records. Reset deletes whatever own items are
 * still listed, as handed over, so a trade that ends without completing must go through
 * ReleaseItems. `partnerKey` identifies the other side for range checks, notices and drawing.
 */
#include "Interface3/MainInterface/UIClientTrade.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Network/Disposer.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TextIds.h"
#include "utility/ScreenIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr int kTradeLayer = 2;
constexpr int kTradeBlockWindow = 592;
constexpr int kTradeBugReport = 3962;

// Null while there is no local player, so callers test the result.
NuvorItemSlotManager* TradeSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

void TradeVoice(const char* file) {
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(file);
}

// Attribute 1 classes that never change hands.
bool IsUntradableClass(int itemClass) {
    switch (itemClass) {
        case 5: case 9: case 10: case 12: case 14: case 18: case 19: case 20: return true;
        default: return false;
    }
}

// Time-limited items with half an hour or less left stay out of a trade.
bool ExpiresTooSoon(const NuvorItem& item) {
    // Timer types fall into three groups. Zero, below zero or kTimerNone means no time limit;
    // above kTimerNone, expireTime is a point on the performance clock; below it, expireTime is
    // already the time left. For the second group, an expiry at 5000 with the clock at 3500 leaves
    // 1500 seconds, which is within the 1800 and keeps the item out.
    const int timer = item.GetAttribute(IAT_TIMER_TYPE);
    if (timer <= 0 || timer == kTimerNone) return false;
    const double remaining = timer > kTimerNone ? item.expireTime - GetPerformanceTime() : item.expireTime;
    return remaining <= 1800.0;
}

}  // namespace

// A layout with another number of controls, or without both scroll bars, makes the window
// unopenable. The mouse and drawing code uses controls by index, often without a null check, and
// relies on this.
CUIClientTrade::CUIClientTrade(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_moneyExplain(std::make_unique<CMoneyExplain>()) {
    LoadLayout("ClientTrade.ui");
    if (int(GetControlCount()) != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    myScrollBar = dynamic_cast<CUIControlScrollBar*>(GetControl(kMyScrollBar));
    partnerScrollBar = dynamic_cast<CUIControlScrollBar*>(GetControl(kPartnerScrollBar));
    if (!myScrollBar || !partnerScrollBar) {
        // Both are cleared together, so later code finds either two bars or none.
        myScrollBar = partnerScrollBar = nullptr;
        SetOpenable(false);
        return;
    }
    // Ten rows of three, three shown.
    myScrollBar->SetRange(0, 10, 3, 0);
    // The position is the topmost visible row, so the last useful one is 10 - 3 = 7, the limit
    // OnMouseWheel clamps to.
    partnerScrollBar->SetRange(0, 10, 3, 0);
    Reset();
}

CUIClientTrade::~CUIClientTrade() {
    // The own items stay in the inventory; only the partner's copies belong to the window.
    DeletePartnerCopies();
}

void CUIClientTrade::DeletePartnerCopies() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (NuvorItem*& copy : partnerItems) {
        if (!copy) continue;
        // Done before the delete, because the call still takes the item itself.
        if (items) items->RemoveSocketInfo(copy);
        delete copy;
        copy = nullptr;
    }
    partnerItemCount = 0;
}

// ---- requests ----

void CUIClientTrade::RequestTrade(const NuvorID2& target) {
    // The checks run before anything is stored or sent, so a refused request leaves the keys of
    // the window untouched. Targets of another kind than 3 and enemy players on a battlefield are
    // ignored without a message.
    CPlayer* self = g_pPlayerEntity;
    if (!self || target.Kind() != 3) return;
    if (PvPBattlefieldState::IsEnemyPlayer(target.id, false)) return;
    // A slot request still under way, or a locked inventory, could change the items a trade would
    // offer, so no trade starts meanwhile.
    if (NuvorItemSlotManager* slots = TradeSlots(); slots && (slots->IsRequestPending() || slots->itemLock)) {
        NuvorItemManager::ShowError(98);
        return;
    }
    if (m_manager && m_manager->IsWindowOpen(kTradeBlockWindow)) {
        hud::ChatLine(hud::GameText(texts::kCannotTradeNow), 12);
        return;
    }
    EntityObjectClass* partner = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(target.id) : nullptr;
    if (!partner) return;
    if (!IsPartnerInRange(target)) {
        SendCancel();
        hud::ChatLine(hud::GameText(1003), 12);
        if (m_manager) m_manager->CloseWindow(kWindowId);
        return;
    }
    partnerKey = target;
    myKey = NuvorID2(self->GetTypeWord(), self->GetId());
    SendTradeRequest(self->GetId(), target.id);
    hud::ChatLine(std::string(self->GetShownName(partner, true)) + hud::GameText(34), 12);
    TradeVoice("SystemVoice\\sys_voice19.wav");
}

void CUIClientTrade::OnTradeRequest(const NuvorID2& requester, const NuvorID2& target) {
    if (!g_pSceneGraph || !g_pSceneGraph->FindPlayerById(requester.id)) {
        SendCancel();
        return;
    }
    // Kept for AnswerRequest, which runs later, once the player has answered the box. The
    // requester has a key of its own; partnerKey is set when the trade is reported as agreed.
    myKey = NuvorID2(0, target.id);
    requesterKey = NuvorID2(0, requester.id);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowTradeRequest(0, int(requester.id));
}

void CUIClientTrade::AnswerRequest(int answer) {
    // The requester's id goes first and the own id second, the reverse of the view from this side.
    SendTradeAnswer(uint8_t(answer), requesterKey.id, myKey.id);
}

void CUIClientTrade::SendMoney(int64_t amount) {
    // One money request at a time: the flag stays set until a notice about the own money or item,
    // or a removal, clears it. A further amount entered meanwhile is ignored.
    if (requestPending) return;
    myMoney = amount;
    if (SendTradeMoney(amount) != 0) return;
    requestPending = true;
    hud::PlayUiSound("money_drop.wav");
}

void CUIClientTrade::SendCancel() { SendTradeCancel(); }

// A player who can't be found, on either side, counts as out of range, so a partner who has left
// the scene also stops the trade. The distance must be strictly below kTradeDistance.
bool CUIClientTrade::IsPartnerInRange(const NuvorID2& key) {
    CPlayer* self = g_pPlayerEntity;
    EntityObjectClass* other = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(key.id) : nullptr;
    if (!self || !other) return false;
    const double dx = double(other->position.x) - self->position.x;
    const double dy = double(other->position.y) - self->position.y;
    const double dz = double(other->position.z) - self->position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < double(kTradeDistance);
}

// Offers what the mouse holds: in tool mode that opens the entry for an amount of money, otherwise
// the picked-up item goes through the checks below. Most refusals tell the player why; the rest
// return silently.
void CUIClientTrade::OfferHeldItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsToolMode()) {
        OpenAmountInput();
        return;
    }
    if (!IsPartnerInRange(partnerKey)) {
        SendCancel();
        hud::ChatLine(hud::GameText(1003), 12);
        return;
    }
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    if (!item) return;
    if (IsUntradableClass(item->GetAttribute(IAT_DESCRIPTION))) {
        hud::ChatLine(hud::GameText(texts::kItemNotTradable), 6);
        TradeVoice("SystemVoice\\sys_voice04.wav");
        return;
    }
    // An item already in use is refused, which keeps one item from being listed twice.
    if (item->inven == 0 || item->inUse) return;
    if (hud::ContentOn(154) && ExpiresTooSoon(*item)) {
        char middle[256];
        // Gives one line from three pieces: text 4332, then "30" with the word for minutes, then
        // text 4333. The 30 states the same limit as the 1800 seconds in ExpiresTooSoon and must
        // change with it.
        std::snprintf(middle, sizeof middle, "%d%s ", 30, hud::GameText(texts::kMinutes));
        hud::ChatLine(std::string(hud::GameText(4332)) + middle + hud::GameText(4333), 6);
        return;
    }
    if (NuvorItemManager* items = NuvorItemManager::GetInstance(); items && items->CheckHeldItemTradeLock()) return;
    if (ItemCategory(item->GetId().type) == 62 && item->GetOption(47) != 0) {
        hud::ChatLine(hud::GameText(texts::kItemNotTradable), 6);
        return;
    }
    // No free slot would take a 31st item once the server agreed.
    if (myItemCount >= kMaxItems) return;
    NuvorItemSlotManager* slots = TradeSlots();
    // The item is listed only after the slot manager has accepted the request; a refusal leaves
    // list and count as they were.
    if (!slots || !slots->RequestTradeItem(item->GetId().type, item->GetId().id, item->inven, item->slot)) return;
    if (const CItemScript* script = item->GetScript(); script && !script->dropSound.empty())
        hud::PlayUiSound(script->dropSound.c_str());
    // The item takes the first free entry at once, without waiting for the answer. The later
    // notice with the own id therefore adds nothing and just clears the pending flag.
    for (NuvorItem*& slot : myItems)
        if (!slot) {
            slot = item;
            break;
        }
    ++myItemCount;
    // Marks the inventory's item as offered. RemoveItem and ReleaseItems take the mark off again
    // when it is not traded.
    item->inUse = true;
}

void CUIClientTrade::OpenAmountInput() {
    // An entry left open is closed first, so there is one at most.
    CloseAmountInput();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    amountInput = std::make_unique<CUIItemCountInput>(this, x, y, 32, 32, 19, false, 0);
    amountInput->Activate();
    amountInput->ShowAtCursor(hud::GameText(4008));
    amountInput->moneyMode = true;
}

void CUIClientTrade::CloseAmountInput() {
    // Deactivated before it is destroyed, so that an open dialog goes through its normal closing
    // steps.
    if (amountInput && amountInput->IsDialogActive()) amountInput->Deactivate();
    amountInput.reset();
}

// ---- notices ----

void CUIClientTrade::AddPartnerItem(NuvorItem* item) {
    // Takes ownership of the item: it is stored in the first free entry, or deleted when all of
    // them are filled, so the caller must not use it afterwards.
    if (!item) return;
    for (NuvorItem*& slot : partnerItems)
        if (!slot) {
            slot = item;
            ++partnerItemCount;
            return;
        }
    delete item;
}

void CUIClientTrade::RemoveItem(int index, uint32_t playerId) {
    if (index < 0 || index >= kMaxItems) return;
    // Entries are emptied in place and the others keep their index, so the lists can have holes.
    // If entry 1 of 0, 1, 2 goes, the third item stays at 2 and the next one added fills 1.
    if (playerId == myKey.id) {
        if (NuvorItem*& item = myItems[size_t(index)]) {
            item->inUse = false;
            item = nullptr;
            --myItemCount;
        }
    } else if (playerId == partnerKey.id) {
        if (NuvorItem*& copy = partnerItems[size_t(index)]) {
            // The partner's item is a copy owned here and is deleted, while the own item above
            // merely loses its mark and stays in the inventory.
            if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(copy);
            delete copy;
            copy = nullptr;
            --partnerItemCount;
        }
    }
}

void CUIClientTrade::ReleaseItems() {
    // The entries must be null before Reset runs, since Reset deletes every own item it still
    // finds from the inventory slots.
    for (NuvorItem*& item : myItems) {
        if (item) item->inUse = false;
        item = nullptr;
    }
    myItemCount = 0;
    Reset();
}

// Returns the window to the state before a trade. Call it directly only when the listed own items
// have really changed hands; for any other end, ReleaseItems has to empty the list first.
void CUIClientTrade::Reset() {
    myScroll = partnerScroll = 0;
    myConfirmed = partnerConfirmed = false;
    // Whatever is still listed went to the partner.
    NuvorItemSlotManager* slots = TradeSlots();
    for (NuvorItem*& item : myItems) {
        if (item && slots) slots->DeleteSlotItem(item, __LINE__, __FILE__, "ClientTrade Init");
        item = nullptr;
    }
    DeletePartnerCopies();
    myMoney = partnerMoney = 0;
    myItemCount = partnerItemCount = 0;
    partnerKey = g_NullNuvorID2;
    requesterKey = g_NullNuvorID2;
    requestPending = false;
    hoveredItemKey = g_NullNuvorID2;
}

// The hovered item is remembered by key and looked up here at each draw, so an item removed in
// between gives null rather than a dangling pointer. Own items are searched first.
NuvorItem* CUIClientTrade::FindItem(const NuvorID2& key) const {
    for (NuvorItem* item : myItems)
        if (item && item->GetId() == key) return item;
    for (NuvorItem* item : partnerItems)
        if (item && item->GetId() == key) return item;
    return nullptr;
}

// Maps a result code to a text id, where 0 means there is no text to show. Code 7 gives 1003, the
// line also used for a partner out of range; codes not listed give 1005.
int CUIClientTrade::TradeErrorText(int code) {
    switch (code) {
        case 0: return 1006;
        case 5: case 6: case 10: case 33: return 0;
        case 7: return 1003;
        case 12: return 997;
        case 13: return 999;
        case 14: case 19: return 1002;
        case 37: return 9905;
        case 39: return 1931052;
        default: return 1005;
    }
}

void CUIClientTrade::ShowTradeError(int code) {
    const int text = TradeErrorText(code);
    hud::ChatLine(text ? hud::GameText(text) : "", 12);
}

void CUIClientTrade::CloseTradeWindow() {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// Ends the trade on this side only. Callers that also have to end it for the partner send the
// cancel first. The items are released before the window closes.
void CUIClientTrade::EndWithError(int code) {
    ShowTradeError(code);
    ReleaseItems();
    CloseTradeWindow();
}

void CUIClientTrade::OnPartnerConfirmed(uint32_t playerId) {
    const CPlayer* self = g_pPlayerEntity;
    // A notice with the own id is ignored here, because the click on the trade button has already
    // set myConfirmed.
    if (!self || playerId != self->GetId()) partnerConfirmed = true;
}

void CUIClientTrade::Complete(int64_t newMoney, const uint8_t* records, int count) {
    // Must come first: it takes the handed-over items out of their slots, so that the received
    // ones can be placed there. It also clears the offers, so nothing below may rely on them.
    Reset();
    // The new total replaces the old one; it is not a difference to add.
    if (CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr) status->money = newMoney;
    NuvorItemSlotManager* slots = TradeSlots();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        QR_ITEM record;
        // A record that cannot be read ends the loop, while one from which no item can be made is
        // skipped.
        if (!QR_ITEM::Read(records + size_t(i) * QR_ITEM::kSize, QR_ITEM::kSize, record)) break;
        NuvorItem* item = items ? items->CreateItem(record) : nullptr;
        if (!item) continue;
        const int inven = item->inven, slot = item->slot;
        // On success the item belongs to the slot manager. Otherwise it is reported and deleted
        // here, after its name has gone into the report.
        if (slots && slots->SetItem(inven, slot, item, "Net Exchange P2P Trade")) continue;
        char body[256];
        std::snprintf(body, sizeof body, "exchange p2p trade Newitem inven:%d, slot:%d, name:%s", inven, slot,
                      item->GetName());
        SendBugReport(kTradeBugReport, "p2ptrade item error", body);
        delete item;
    }
    hud::ChatLine(hud::GameText(1006), 6);
    CloseTradeWindow();
}

void CUIClientTrade::OnModelChanged(int change) {
    // The body holds the fields at fixed offsets. Each case checks that the bytes it needs are
    // there before reading, and does nothing when the body is too short.
    const MessageBody in(screens::KeptAnswer(kWindowId, change));
    switch (change) {
    case trademsg::kTradeAsked:
        if (in.Has(0, 8)) OnTradeRequest(NuvorID2(0, in.U32(0)), NuvorID2(0, in.U32(4)));
        break;
    case trademsg::kTradeAnswered: {
        // Ten bytes: the result, a flag that is 0 when the request was turned down, and the ids of
        // the two players at 2 and 6.
        if (!in.Has(0, 10)) break;
        if (const uint8_t result = in.U8(0); result != 0) {
            screens::CloseBoxes(screens::kTradeBoxWindow, screens::kTradeBoxKind, true);
            ShowTradeError(result);
            break;
        }
        if (in.U8(1) == 0) {
            screens::PostLine(hud::GameText(1005), 6);
            break;
        }
        const uint32_t first = in.U32(2), second = in.U32(6);
        // The own id can be either of the two, and the partner is the other one. For player 7,
        // both the pair 7, 9 and the pair 9, 7 give partner 9.
        const bool selfFirst = g_pPlayerEntity && g_pPlayerEntity->GetId() == first;
        partnerKey = NuvorID2(0, selfFirst ? second : first);
        if (m_manager) m_manager->OpenWindow(kWindowId, 0);
        break;
    }
    case trademsg::kTradeItemAdded: {
        // The result is at 0, the offering player's id at 1, the slot at 5 and the item record
        // from 6 on.
        if (!in.Has(0, 67)) break;
        if (const uint8_t result = in.U8(0); result != 0) {
            SendCancel();
            EndWithError(result);
            break;
        }
        if (g_pPlayerEntity && g_pPlayerEntity->GetId() == in.U32(1)) {
            requestPending = false;
            break;
        }
        QR_ITEM record;
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        if (!QR_ITEM::Read(in.Bytes(6), QR_ITEM::kSize, record) || !items) break;
        if (NuvorItem* copy = items->CreateItem(record)) {
            // The slot is stored in the copy itself. Its place in the partner's list is the first
            // free entry, whatever this number says.
            copy->SetSlot(in.U8(5));
            AddPartnerItem(copy);
        }
        break;
    }
    case trademsg::kTradeMoneySet:
        // Thirteen bytes: one for the result, four for the player's id and eight for the amount.
        if (!in.Has(0, 13)) break;
        if (const uint8_t result = in.U8(0); result != 0) {
            SendCancel();
            EndWithError(result);
        } else if (g_pPlayerEntity && g_pPlayerEntity->GetId() == in.U32(1)) {
            requestPending = false;
        } else {
            SetPartnerMoney(int64_t(in.U64(5)));
        }
        break;
    case trademsg::kTradeItemRemoved:
        if (!in.Has(0, 6)) break;
        if (const uint8_t result = in.U8(0); result != 0) {
            EndWithError(result);
            break;
        }
        // The index comes as a byte and may reach 255, so it is checked against the size of the
        // list.
        if (in.U8(5) < kMaxItems) RemoveItem(in.U8(5), in.U32(1));
        requestPending = false;
        break;
    case trademsg::kTradeCancelled:
        // Only an open trade ends.
        if (in.Has(0, 1) && m_manager && m_manager->IsWindowOpen(kWindowId)) EndWithError(in.U8(0) == 0 ? 15 : in.U8(0));
        break;
    case trademsg::kTradeConfirmed:
        if (in.Has(0, 5)) OnPartnerConfirmed(in.U32(1));
        break;
    case trademsg::kTradeCompleted: {
        if (!in.Has(0, 12)) break;
        // The count is held to 30 and to the records the body carries.
        const int carried = (in.Size() - 12) / int(QR_ITEM::kSize);
        // The records start at byte 12, after the money and the count. With two records in the
        // body, a count of 5 becomes 2 and a count of -1 becomes 0.
        const int count = std::clamp(in.I32(8), 0, std::min(carried, int(kMaxItems)));
        Complete(int64_t(in.U64(0)), in.Bytes(12), count);
        break;
    }
    default:
        break;
    }
}

// ---- mouse ----

int CUIClientTrade::OwnCellUnderCursor() const {
    // The result is a visible cell, not a list index; callers add three for each row scrolled. It
    // is -1 when no own cell is under the cursor.
    for (int i = 0; i < kCellsPerSide; ++i)
        if (CUIControlBase* cell = GetControl(kFirstMyCell + i); cell && cell->IsMouseOver()) return i;
    return -1;
}

bool CUIClientTrade::OnLButtonDown() {
    hoveredItemKey = g_NullNuvorID2;
    if (!IsLaidOutAsExpected()) return false;
    // While the amount entry is open it gets the mouse alone, and the window behind doesn't react.
    // Release and move do the same.
    if (amountInput) return amountInput->OnLButtonDown();
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control->OnLButtonDown()) continue;
        if (i == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // The distance from the window's corner to the cursor, so the title stays under the
            // same point while dragged: a grab at x 130 of a window at 100 keeps 30.
            dragOffsetX = x - m_x;
            dragOffsetY = y - m_y;
            return true;
        }
        if (i == kClose || i == kTradeButton || i == kCancelButton) return true;
        // The comma stores the bar's new position first and then returns true.
        if (i == kMyScrollBar) return myScroll = myScrollBar->GetPos(), true;
        if (i == kPartnerScrollBar) return partnerScroll = partnerScrollBar->GetPos(), true;
        if (i >= kFirstMyCell && i < kFirstMyCell + kCellsPerSide) return true;
    }
    return false;
}

bool CUIClientTrade::OnLButtonUp() {
    hoveredItemKey = g_NullNuvorID2;
    if (!IsLaidOutAsExpected()) return false;
    if (amountInput) return amountInput->OnLButtonUp();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (const int cell = OwnCellUnderCursor(); cell >= 0) {
        // The cell still gets its release, although the answer is not used, because the return
        // below skips the loop over the controls.
        GetControl(kFirstMyCell + cell)->OnLButtonUp();
        // Three cells make a row: cell 4 with two rows scrolled off is entry 10. An empty entry
        // accepts the drop, but the item goes to the first free entry, which may be another one.
        const int index = cell + 3 * myScroll;
        if (index < kMaxItems && !myItems[size_t(index)]) {
            OfferHeldItem();
            if (mouse) mouse->Clear();
        }
        return true;
    }
    // A drop that misses the cells still counts inside the rectangle from the first cell to the
    // last, so the gaps between cells accept a held item too.
    if (mouse && mouse->GetPickedItem()) {
        const CUIControlBase* first = GetControl(kFirstMyCell);
        const CUIControlBase* last = GetControl(kFirstMyCell + kCellsPerSide - 1);
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        if (x > first->GetX() && y > first->GetY() && x < last->GetX() + last->GetWidth() &&
            y < last->GetY() + last->GetHeight()) {
            OfferHeldItem();
            mouse->Clear();
            return true;
        }
    }
    for (int i = 0; i < kControlCount; ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        switch (i) {
            case kTitle: return true;
            case kClose:
            case kCancelButton:
                hud::PlayUiSound("click.wav");
                // Just sends the cancel. The window closes and the items are released when the
                // notice of the cancelled trade arrives.
                SendCancel();
                return true;
            case kTradeButton:
                hud::PlayUiSound("click.wav");
                if (!IsPartnerInRange(partnerKey)) {
                    SendCancel();
                    hud::ChatLine(hud::GameText(1003), 12);
                } else if (!myConfirmed && SendTradeConfirm() == 0) {
                    myConfirmed = true;
                }
                return true;
            case kMyScrollBar: return myScroll = myScrollBar->GetPos(), true;
            case kPartnerScrollBar: return partnerScroll = partnerScrollBar->GetPos(), true;
            default: break;
        }
    }
    return false;
}

bool CUIClientTrade::OnMouseMove() {
    hoveredItemKey = g_NullNuvorID2;
    if (!IsLaidOutAsExpected()) return false;
    if (amountInput) return amountInput->OnMouseMove();
    // A bar being dragged takes the move for itself, so neither hover nor window dragging is
    // handled meanwhile. The pair carries a pointer to the scroll value so that the member itself
    // is updated.
    for (auto [bar, scroll] : {std::pair{myScrollBar, &myScroll}, std::pair{partnerScrollBar, &partnerScroll}}) {
        if (!bar->IsDragging()) continue;
        bar->OnMouseMove();
        *scroll = bar->GetPos();
        return true;
    }
    hoveredOwnerId = 0;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffsetX, dragOffsetY, x, y)) SetRect(x, y, m_width, m_height);
    // Hover state is cleared and found anew on each move, so leaving a cell or money field ends
    // its tip.
    hoveredMoneyArea = 0;
    const CPlayer* self = g_pPlayerEntity;
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        control->OnMouseMove();
        if (!control->IsMouseOver()) continue;
        if (i >= kFirstMyCell && i < kFirstMyCell + kCellsPerSide) {
            const int index = i - kFirstMyCell + 3 * myScroll;
            if (index < kMaxItems && myItems[size_t(index)]) {
                hoveredItemKey = myItems[size_t(index)]->GetId();
                // The owner's id is kept with the item, because Show needs it when it requests the
                // item's socket data.
                hoveredOwnerId = self ? self->GetId() : 0;
            }
        } else if (i >= kFirstPartnerCell && i < kFirstPartnerCell + kCellsPerSide) {
            const int index = i - kFirstPartnerCell + 3 * partnerScroll;
            if (index < kMaxItems && partnerItems[size_t(index)]) {
                hoveredItemKey = partnerItems[size_t(index)]->GetId();
                hoveredOwnerId = partnerKey.id;
            }
        } else if (i == kMyMoney || i == kPartnerMoney) {
            hoveredMoneyArea = i;
        }
    }
    return false;
}

bool CUIClientTrade::OnMouseWheel(int delta) {
    if (!IsLaidOutAsExpected() || (delta != 1 && delta != -1)) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    for (auto [first, bar, scroll] : {std::tuple{kFirstMyCell, myScrollBar, &myScroll},
                                      std::tuple{kFirstPartnerCell, partnerScrollBar, &partnerScroll}}) {
        const CUIControlBase* a = GetControl(first);
        const CUIControlBase* b = GetControl(first + kCellsPerSide - 1);
        // Skips the side whose block of cells is not under the cursor, so the wheel moves one list
        // and leaves the other alone.
        if (x < a->GetX() || y < a->GetY() || x > b->GetX() + b->GetWidth() || y > b->GetY() + b->GetHeight()) continue;
        // A positive delta scrolls towards the first row. At position 7 a delta of -1 would give 8
        // and is held at 7.
        bar->SetPos(std::clamp(bar->GetPos() - delta, 0, 7));
        *scroll = bar->GetPos();
    }
    return false;
}

// The amount entry opens at the cursor and may reach beyond the window, so it is tested as well.
bool CUIClientTrade::HitTest() { return (amountInput && amountInput->HitTest()) || IsMouseInRect(); }

// Polls the amount entry: 1 means confirmed and 2 cancelled, and both close it. An amount below
// zero or above the player's money is dropped without being sent.
void CUIClientTrade::Update(float seconds) {
    if (!amountInput) return;
    amountInput->Update(seconds);
    const int result = amountInput->GetResult();
    if (result == 1) {
        // Copied out first, since CloseAmountInput destroys the entry that holds it.
        const int64_t amount = amountInput->okValue;
        const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
        if (amount >= 0 && status && amount <= status->money) SendMoney(amount);
        CloseAmountInput();
    } else if (result == 2) {
        CloseAmountInput();
    }
}

void CUIClientTrade::Activate() {
    CUIBase::Activate();
    if (myScrollBar) myScrollBar->SetPos(0);
    if (partnerScrollBar) partnerScrollBar->SetPos(0);
}

// Closes the entry and drops what the mouse holds, but leaves the offered items alone;
// ReleaseItems or Reset deals with those.
void CUIClientTrade::Deactivate() {
    CUIBase::Deactivate();
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
    CloseAmountInput();
    hoveredItemKey = g_NullNuvorID2;
}

// ---- drawing ----

void CUIClientTrade::DrawSide(const std::array<NuvorItem*, kMaxItems>& items, int firstCell, int scroll) {
    NuvorItemManager* manager = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    CIconMgr* icons = CIconMgr::GetInstance();
    gfx::Texture* mark = icons ? CUITextureMgr::TextureOfHandle(icons->GetOverlayImage(0)) : nullptr;
    for (int i = 0; i < kCellsPerSide; ++i) {
        // The visible cells show a moving part of the list: with three rows scrolled off, cell 2
        // shows entry 11. The bound keeps an index past the list from being read.
        const int index = i + 3 * scroll;
        NuvorItem* item = index < kMaxItems ? items[size_t(index)] : nullptr;
        CUIControlBase* cell = GetControl(firstCell + i);
        if (!item || !cell) continue;
        const int x = cell->GetX(), y = cell->GetY();
        if (gfx::Texture* icon = manager ? manager->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kTradeLayer);
        // The count appears for stacks of two or more, in the bottom ten pixels of a cell 32 high.
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kTradeLayer, "%d", stack);
        if (item->GetAttribute(IAT_ITEM_TYPE) == 162 && mark && render)
            render->DrawTextureRectColor(mark, {0, 0, int32_t(mark->Width()), int32_t(mark->Height())}, float(x),
                                         float(y), kTradeLayer, 0xFFFFFFFFu, 0.0f, 1.0f);
    }
}

void CUIClientTrade::Show() {
    if (!IsLaidOutAsExpected()) return;
    CPlayer* self = g_pPlayerEntity;
    if (auto* mine = dynamic_cast<CUIControlTextBox*>(GetControl(kMyName)); mine && self) mine->SetText(self->GetName());
    EntityObjectClass* partner = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(partnerKey.id) : nullptr;
    // With the partner gone from the scene nothing is drawn at all, though the window itself stays
    // open.
    if (!partner) return;
    if (auto* theirs = dynamic_cast<CUIControlTextBox*>(GetControl(kPartnerName)))
        theirs->SetText(self ? self->GetShownName(partner, true) : partner->GetName().c_str());
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < kControlCount; ++i) {
        // Each side's lock control stays hidden until that side has confirmed.
        if ((i == kMyLock && !myConfirmed) || (i == kPartnerLock && !partnerConfirmed)) continue;
        DrawControl(GetControl(i));
    }
    // Drawn after the controls, so the icons lie on top of their cells.
    DrawSide(myItems, kFirstMyCell, myScroll);
    DrawSide(partnerItems, kFirstPartnerCell, partnerScroll);
    if (FontClass* fonts = FontClass::GetInstance())
        for (auto [control, amount] : {std::pair{kMyMoney, myMoney}, std::pair{kPartnerMoney, partnerMoney}}) {
            const CUIControlBase* area = GetControl(control);
            std::string text;
            FontClass::FormatNumber(text, amount);
            fonts->PutStringToRect(2, {area->GetX(), area->GetY(), area->GetX() + area->GetWidth(),
                                       area->GetY() + area->GetHeight()},
                                   3, 0xFFFFFFFFu, kTradeLayer, "%s", text.c_str());
        }
    if (amountInput) {
        if (amountInput->IsDialogActive()) amountInput->Show();
        // No item or money tips are shown while the amount entry is open.
        return;
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // Tips wait while an item request holds the network lock. An item without socket data has it
    // requested first, and its tip appears at a later draw, once the data is there.
    if (NuvorItem* hovered = hoveredItemKey.IsNull() ? nullptr : FindItem(hoveredItemKey);
        hovered && items && !(g_pNetLocker && g_pNetLocker->IsLocked(int32_t(RCM_ITEM_PROCESS)))) {
        if (items->HasSocketInfo(hovered)) items->ShowItemInfo(hovered, false, false, false, false, 0, 0);
        else items->RequestSocketInfo(hovered, hoveredOwnerId);
    }
    if (m_manager && m_manager->GetFocusWindow() == this && (hoveredMoneyArea == kMyMoney || hoveredMoneyArea == kPartnerMoney)) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_moneyExplain->ShowAmountTip(x, y, uint64_t(hoveredMoneyArea == kMyMoney ? myMoney : partnerMoney),
                                      hud::GameText(texts::kMoneyUnit));
    }
}
