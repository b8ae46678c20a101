/*
 * Shows the costume bank's two pages and turns clicks, drops and stack splits into server
 * requests. A drop changes no slot by itself: the contents change when the server's answers arrive
 * through OnModelChanged, and closing the window empties them. Moves, swaps, splits and merges
 * share one pending flag in the item slot manager, so a new one waits until it is down. A split
 * takes a detour: DropOnSlot remembers both slots and opens a count input, and Update reads its
 * answer and sends it. The window also keeps a table of costume times fed by server notices.
 */
#include "Interface3/Inventory/UICostumeBanker.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Network/BankRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/CalendarTime.h"
#include "tables/TextMgr.h"
#include "Network/ItemMessages.h"
#include "Network/NpcServiceProtocols.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kCostumeLayer = 2;

void CostumeSound(const std::string& name) {
    // An item script without a drop sound simply stays silent.
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

void CostumePost(int text, short type) { worldmsg::Post(worldmsg::Text(text), type); }

}  // namespace

CUICostumeBanker::CUICostumeBanker(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_costumeinven.ui");
    // The other methods reach controls by fixed index, so a layout that fails this check keeps the
    // window from opening; the mouse handlers and Show test it again before they index.
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    secondPageState = 0;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kExpiryText))) box->SetText("");
}

CUICostumeBanker::~CUICostumeBanker() {
    countInput.reset();
    bankItems.Clear();
}

void CUICostumeBanker::SetBankItem(NuvorItem* item, int slot, int info) {
    if (!item) return;
    item->inUse = false;
    bankItems.SetBankItem(item, slot, info);
}

// Completes a deposit the server has confirmed: the item is found by id, leaves its inventory slot
// and only then enters the bank, so it is never held in both. The same object moves over, so
// ClearSlotItem must leave it alive. An id that is not found changes nothing.
void CUICostumeBanker::AddItemToBank(uint32_t itemId, int slot) {
    NuvorItemSlotManager* slots = LocalItemSlots();
    NuvorItem* item = slots ? slots->FindItemByItemId(itemId) : nullptr;
    if (!item) return;
    slots->ClearSlotItem(item, 1266, "Interface3\\UICostumeBanker", "AddItemToBank");
    // Only items with an expiry time are stamped, and only while content 154 is on.
    if (worldmsg::ContentOn(154) && item->expireTime > 0.0) item->StampTime();
    SetBankItem(item, slot, 2);
}

// Sets secondPageState: 0 for no second page, 1 for a valid one, 2 for an expired one. The expired
// flag counts only together with hasSecondPage. Without a usable layout the state stays 0,
// whatever the arguments say.
void CUICostumeBanker::SetSecondPageState(bool hasSecondPage, uint32_t expiryTime, bool expired) {
    secondPageState = 0;
    if (!LaidOut()) return;
    if (!hasSecondPage) {
        expiryText.clear();
    } else if (expired) {
        expiryText = worldmsg::Text(14004);
        secondPageState = 2;
    } else {
        // These values reach the text unchanged if the time cannot be converted, giving a zero
        // date with hour and minute -1.
        int year = 0, month = 0, day = 0, hour = -1, minute = -1;
        if (plat::LocalTime local{}; plat::TimeToLocalCalendar(int64_t(expiryTime), local)) {
            year = local.year;
            month = local.month;
            day = local.day;
            hour = local.hour;
            minute = local.minute;
        }
        char line[256] = {};
        CTextMgr* texts = CTextMgr::GetInstance();
        // A text that cannot be formatted leaves the line empty, but the page still counts as
        // valid.
        expiryText = texts && texts->FormatText(14003, line, sizeof line, "%d,%d,%d,%d,%d", year, month, day,
                                                hour, minute)
                         ? line
                         : "";
        secondPageState = 1;
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kExpiryText))) box->SetText(expiryText);
}

void CUICostumeBanker::SetSlotCountAndSecondPage(bool hasSecondPage, uint32_t expiryTime, int slotCount,
                                                 bool expired) {
    // Only the low byte counts: 0x130 would become 0x30, that is 48 slots.
    bankItems.SetSlotCount(slotCount & 0xFF);
    SetSecondPageState(hasSecondPage, expiryTime, expired);
}

bool CUICostumeBanker::UseSlotExpansionItem(NuvorItem* item) {
    if (!item) return false;
    // The item's number is compared with the slots already held beyond the first page, so it acts
    // as a level to reach, not an amount to add. With 10 such slots, an item for 10 is refused
    // with 14012 and one for 20 is sent. True means the request went out, not that the server
    // agreed.
    if (GetSlotCount() - kPageSlots < item->GetAttribute(IAT_SLOT_NUM)) return SendCostumeSlotExpansion(*item) == 0;
    CostumePost(14012, 12);
    return false;
}

bool CUICostumeBanker::UseSecondPageItem(NuvorItem* item) {
    if (!item) return false;
    // The second page can be asked for only once the slot count is exactly kFullSlots; before that
    // the item is refused with a message.
    if (GetSlotCount() == kFullSlots) return SendCostumeSecondPage(*item) == 0;
    CostumePost(14015, 12);
    return false;
}

// Mind the sense of the result: true means the item is refused, false that it may go in. The
// listed item types are the ones the costume bank takes; any other posts 14017, while a null item
// is refused without a message.
bool CUICostumeBanker::CheckDeposit(const NuvorItem* item) {
    if (!item) return true;
    switch (item->GetAttribute(IAT_ITEM_TYPE)) {
        case 22: case 23: case 85: case 88: case 96: case 97: case 109: case 117: case 225: return false;
        default: CostumePost(14017, 6); return true;
    }
}

// Returns the first empty slot of the page, or a negative number: -1 when the page is full, -2
// without a second page and -3 when that page has expired. All but -2 post a message. DropOnSlot
// looks only at the sign.
int CUICostumeBanker::FindFreeSlot(int page) {
    if (page == 1) {
        if (secondPageState == 0) return -2;
        if (secondPageState == 2) {
            CostumePost(14010, 12);
            return -3;
        }
    }
    const int first = page == 1 ? kPageSlots : 0;
    for (int slot = first; slot < first + kPageSlots; ++slot)
        if (!bankItems.GetItem(slot)) return slot;
    CostumePost(14007, 12);
    return -1;
}

// The index is either a cell of the shown page, counted from 0, or the control index of a page
// tab, which means the first free slot of that page. On every path that returns false, this method
// has not cleared the mouse, so the carried item stays there.
bool CUICostumeBanker::DropOnSlot(int index) {
    int slot = index;
    if (index == kPageTab0 || index == kPageTab1) {
        slot = FindFreeSlot(index - kPageTab0);
        if (slot < 0) return true;
    } else if (currentPage == 1) {
        // Dropping on a tab has this check in FindFreeSlot; a drop on a cell of the shown second
        // page needs its own.
        if (secondPageState == 2) {
            CostumePost(14010, 12);
            return true;
        }
        slot = index + kPageSlots;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return false;
    // An item whose inventory number is not 0 is a deposit; what was picked up from this bank is
    // handled further down.
    if (NuvorItem* item = mouse->GetPickedItem(); item && item->GetInven() != 0) {
        // A true CheckDeposit is a refusal. A deposit needs an empty slot, as it never swaps with
        // what lies there.
        if (CheckDeposit(item) || bankItems.GetItem(slot)) return false;
        NuvorItemSlotManager* slots = LocalItemSlots();
        if (slots && slots->TryDepositToCostumeBank(item, npcKey, slot, -1))
            if (const CItemScript* script = item->GetScript(529, "npc banker")) CostumeSound(script->dropSound);
        // The mouse is cleared whether or not the deposit could be sent; only the sound depends on
        // it.
        mouse->Clear();
        return true;
    }
    // OnLButtonDown gives this kind to what it picks up from the bank, and the cast below relies
    // on it.
    if (!mouse->IsKind(CMouseHandler::kCostumeItem)) return false;
    auto* carried = static_cast<NuvorItem*>(mouse->GetPickedObject());
    const CItemScript* script = carried ? carried->GetScript(551, "npc banker") : nullptr;
    const int source = mouse->GetSourceSlot();
    // Putting an item back on its own slot just ends the carrying, with no request.
    if (!script || source == slot) {
        mouse->Clear();
        return true;
    }
    // Remembered for the split, whose count arrives in a later Update when the mouse no longer
    // tells where the item came from.
    pendingSource = source;
    pendingTarget = slot;
    // Shift splits a stack (the bundle kinds never split by hand).
    if (carried->GetAttribute(IAT_MAX_STACK) > 1 && carried->GetAttribute(IAT_CUR_STACK) > 1 &&
        BankWindowCore::ShiftHeld()) {
        if (IsBankBundleKind(carried->GetAttribute(IAT_ITEM_TYPE))) {
            CostumePost(1905213, 6);
            return false;
        }
        OpenSplitInput();
        return true;
    }
    NuvorItemSlotManager* slots = LocalItemSlots();
    if (slots && slots->IsRequestPending()) return false;
    // Starts as "not sent", since 0 is the success value. A move to an empty slot names the item's
    // id; a swap names just the two slots.
    int sent = 1;
    if (!bankItems.GetItem(slot))
        sent = SendCostumeBankMove(npcKey.id, carried->GetId().id, uint8_t(source), uint8_t(slot));
    else
        sent = SendCostumeBankSwap(npcKey.id, uint8_t(source), uint8_t(slot));
    // The flag goes up only after a successful send; raised for a failed one, it would block later
    // moves with no answer on its way.
    if (sent == 0) {
        if (slots) slots->request.requestPending = 1;
        CostumeSound(script->dropSound);
    }
    pendingSource = pendingTarget = -1;
    return false;
}

void CUICostumeBanker::OpenSplitInput() {
    // The range is checked before the lookup, and an empty source slot opens no input.
    NuvorItem* item = pendingSource >= 0 && pendingSource < kFullSlots ? bankItems.GetItem(pendingSource) : nullptr;
    if (!item) return;
    countInput = OpenStackSplitInput(this, *item);
}

void CUICostumeBanker::CloseCountInput() {
    countInput.reset();
    // Both slots are forgotten along with the input, so a later answer cannot act on an old pair.
    pendingSource = pendingTarget = -1;
}

bool CUICostumeBanker::SendSplitFromInput(int64_t count) {
    // The lookup runs before the range is tested, so GetItem has to cope with -1, as it also must
    // for hoveredSlot in Show.
    NuvorItem* source = bankItems.GetItem(pendingSource);
    const bool inside = pendingSource >= 0 && pendingSource < kFullSlots && pendingTarget >= 0 &&
                        pendingTarget < kFullSlots;
    if (count > 0 && inside && source) {
        const NuvorItem* target = bankItems.GetItem(pendingTarget);
        // An item of the same type in the target slot makes this a merge, an empty slot a split;
        // another type there sends nothing. From a stack of 300, a count of 255 goes out and 256
        // does not.
        const bool merge = target && target->GetId().type == source->GetId().type;
        // A count the stack does not hold (or that one byte cannot carry) goes nowhere.
        if ((merge || !target) && count <= source->GetAttribute(IAT_CUR_STACK) && count <= 255) {
            NuvorItemSlotManager* slots = LocalItemSlots();
            // False leaves the input open and both slots remembered, so the split is not lost
            // while another request is out.
            if (slots && slots->IsRequestPending()) return false;
            const uint32_t id = source->GetId().id;
            const int sent = merge ? SendCostumeBankMerge(npcKey.id, id, uint8_t(pendingSource), uint8_t(pendingTarget), count)
                                   : SendCostumeBankSplit(npcKey.id, id, uint8_t(pendingSource), uint8_t(pendingTarget), count);
            if (sent == 0 && slots) slots->request.requestPending = 1;
        }
    }
    CloseCountInput();
    return true;
}

bool CUICostumeBanker::HitTest() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // The window under the open input is still the bank's: a click there must not reach the world.
    return (countInput && countInput->HitTest()) || IsPointInside(cx, cy);
}

bool CUICostumeBanker::OnLButtonDown() {
    hoveredSlot = -1;
    if (!LaidOut()) return false;
    // An open input takes the clicks for itself: one beside it returns false and picks up nothing
    // from the cells.
    if (countInput) return countInput->HitTest() && countInput->OnLButtonDown();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            // The grab point within the window: pressing at x 130 with the window at 100 stores
            // 30, which OnMouseMove subtracts from the cursor so the window does not jump.
            m_dragX = cx - m_x;
            m_dragY = cy - m_y;
        } else if (i >= kFirstCell && i < kFirstCell + kCells && !IsLockedView()) {
            // The kind given here is what DropOnSlot later asks for. A locked view gives nothing
            // up, though the click still counts as handled.
            PickUpBankItem(bankItems.GetItem(CellSlot(i - kFirstCell)), CMouseHandler::kCostumeItem, npcKey);
        }
        return true;
    }
    return false;
}

bool CUICostumeBanker::OnMouseMove() {
    // Cleared on each move and found again below, so the item info disappears once the cursor
    // leaves the cells.
    hoveredSlot = -1;
    if (!LaidOut()) return false;
    if (auto* title = dynamic_cast<CUIControlButton*>(GetControl(0)); title && title->IsPressed()) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        int x = cx - m_dragX, y = cy - m_dragY;
        SnapToScreenEdges(x, y, m_width, m_height);
        SetRect(x, y, m_width, m_height);
    }
    // The loop does not stop at a hit, so every cell hears of the move and can drop its own hover
    // look.
    for (int i = kFirstCell; i < kFirstCell + kCells; ++i)
        if (GetControl(i)->OnMouseMove()) hoveredSlot = CellSlot(i - kFirstCell);
    return HitTest();
}

bool CUICostumeBanker::OnLButtonUp() {
    hoveredSlot = -1;
    if (!LaidOut()) return false;
    // The input's answer is read in Update.
    if (countInput) return countInput->OnLButtonUp();
    // Ordinary clicks come first; the drop loop below runs only if no control took the release as
    // a click.
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 1) {
            CostumeSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (i == kPageTab0) {
            currentPage = 0;
        } else if (i == kPageTab1) {
            // An expired second page may still be viewed; only a page that was never there is
            // refused.
            if (secondPageState == 0) CostumePost(14015, 12);
            else currentPage = 1;
        }
        return true;
    }
    // The loop counts from the first cell through the second tab, so the control order must keep
    // the tabs behind the cells. Cells are passed on counted from 0, tabs by their control index.
    for (int i = kFirstCell; i <= kPageTab1; ++i) {
        if (!GetControl(i)->OnLButtonRelease()) continue;
        return DropOnSlot(i < kFirstCell + kCells ? i - kFirstCell : i);
    }
    return false;
}

void CUICostumeBanker::Update(float seconds) {
    if (!BankWindowCore::IsEntityInRange(npcKey) && m_manager) m_manager->CloseWindowLater(kWindowId);
    if (!countInput) return;
    countInput->Update(seconds);
    switch (countInput->GetResult()) {
        // Only the low 32 bits of the entered value are used; SendSplitFromInput then checks it
        // against the stack.
        case 1: SendSplitFromInput(countInput->okValue & 0xFFFFFFFF); break;
        case 2: CloseCountInput(); break;
        default: break;
    }
}

void CUICostumeBanker::Deactivate() {
    CUIBase::Deactivate();
    if (NuvorItemSlotManager* slots = LocalItemSlots()) slots->remoteBankUsed = false;
    // An answer still awaited no longer blocks the next list request.
    requestPending = false;
    // A split left open goes with the window.
    CloseCountInput();
    // Nothing is kept between openings, so the contents have to come from a new list.
    bankItems.Clear();
}

// Draws from back to front: images, icons and stack counts, controls, page marks, the shown tab's
// highlight, and last the count input or the item info.
void CUICostumeBanker::Show() {
    if (!LaidOut()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    for (int cell = 0; cell < kCells; ++cell) {
        NuvorItem* item = bankItems.GetItem(CellSlot(cell));
        CUIControlBase* control = GetControl(kFirstCell + cell);
        if (!item || !control) continue;
        const int x = control->GetX(), y = control->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kCostumeLayer);
        CItemInventory::DrawKind162Mark(item, x, y);
        // A single item shows no number.
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kCostumeLayer, "%d", stack);
    }
    // These three depend on the second page's state, so they are left out here and drawn below
    // when they apply.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (i != kValidMark && i != kExpiredMark && i != kExpiredCover) DrawControl(GetControl(i));
    CUIControlBase* tab1 = GetControl(kPageTab1);
    if (secondPageState == 1 || secondPageState == 2) {
        CUIControlBase* mark = GetControl(secondPageState == 1 ? kValidMark : kExpiredMark);
        // The mark has no fixed place of its own and is put on the second tab at each draw, so it
        // follows a dragged window.
        mark->SetPosition(tab1->GetX(), tab1->GetY());
        DrawControl(mark);
        if (secondPageState == 2 && currentPage == 1) DrawControl(GetControl(kExpiredCover));
    }
    if (CUIControlBase* tab = GetControl(currentPage == 1 ? kPageTab1 : kPageTab0))
        if (CUIControlBase* highlight = tab->GetChild(2)) {
            highlight->SetPosition(tab->GetX(), tab->GetY());
            DrawControl(highlight);
            // The shown page's face covers the tab's caption: the caption again over it.
            if (CUIControlBase* caption = tab->GetChild(3)) {
                caption->SetPosition(tab->GetX(), tab->GetY());
                DrawControl(caption);
            }
        }
    // While a count is being entered, no item info is drawn over it.
    if (countInput) {
        countInput->Show();
    } else if (NuvorItem* hovered = bankItems.GetItem(hoveredSlot); hovered && items) {
        items->ShowItemInfo(hovered, true, false, false, false, 105, 0);
    }
}

void CUICostumeBanker::TakeCostumeTime(int change, const bankmsg::Board::CostumeTime& time) {
    if (change == bankmsg::kCostumeTimeAdded) {
        // Replaces an entry already under this key and clears its expired mark.
        costumeTimes[time.key] = {time.value, false};
        return;
    }
    if (change == bankmsg::kCostumeTimeNoticed) {
        switch (time.kind) {
            case 0:
                shownTimeEntry = time.key;
                shownTimeValue = time.value;
                break;
            case 1:
                // Changes the time but not the expired mark; a key not seen before gets a new
                // entry.
                costumeTimes[time.key].value = time.value;
                break;
            case 2:
                costumeTimes[time.key] = {time.value, true};
                break;
            default:
                break;
        }
        return;
    }
    // What remains is an extension, which adds to a known time: one for an unknown key is dropped
    // without a message. The sum is made in 64 bits, so 2147483640 plus 10 stops at 2147483647
    // instead of wrapping negative.
    const auto entry = costumeTimes.find(time.key);
    if (entry == costumeTimes.end()) return;
    // The server's days are untrusted: the kept time stops at the largest (or least) it can hold.
    entry->second.value = int32_t(std::clamp<int64_t>(int64_t(entry->second.value) + time.value, INT32_MIN, INT32_MAX));
    entry->second.expired = false;
    // A watched extension has been applied by now; only its chat message is left out.
    if (time.watched) return;
    // The text's {0} takes the days.
    worldmsg::Post(worldmsg::Format(14016, std::to_string(time.value)), 12);
}

void CUICostumeBanker::OnModelChanged(int change) {
    if (change == bankmsg::kCostumeItemsMoved) return ApplyBankMove(bankItems, bankmsg::GetBoard().move);
    if (change == bankmsg::kCostumeTimeNoticed || change == bankmsg::kCostumeTimeAdded ||
        change == bankmsg::kCostumeTimeExtended)
        return TakeCostumeTime(change, bankmsg::GetBoard().costumeTime);
    if (change == itemmsg::kCostumeDeposited) {
        // Only this answer moves the item from the inventory into the bank; the drop itself just
        // sent the request.
        const ItemBoard::Deposit& deposit = GetItemBoard().deposit;
        AddItemToBank(deposit.itemId, deposit.slot);
    } else if (change == npcservice::kCostumeList) {
        // Its size, then the count records at their slots.
        const NpcServiceBoard::BankList& list = GetNpcServiceBoard().bankList;
        // Lowered before the code is checked, so a refused list does not block the next request. A
        // refusal also leaves the present contents alone.
        requestPending = false;
        if (list.code != 0) return CUIBankMgr::ShowBankErrorMessage(list.code);
        bankItems.Clear();
        bankItems.SetSlotCount(list.slotCount);
        bankItems.FillFromRecords(list.records.data(), list.records.size(), list.count);
    }
}
