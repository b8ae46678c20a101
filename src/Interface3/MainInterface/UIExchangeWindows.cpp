// The item exchange: the send window (363), its confirmation box (365) and the received-items
// window (364).
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIExchangeInven1.h"
#include "Interface3/MainInterface/UIExchangeInven2.h"
#include "Interface3/MainInterface/UIExchangeMsgBox.h"
#include "Interface3/MiniMap/UIMiniMapBar.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "tables/TextMgr.h"
#include "Network/ItemMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kExchangeLayer = 2;
constexpr int kMiniMapSubWindow = 21;

NuvorItemSlotManager* ExchangeSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Null when there is no manager, the window is not found or it has another type, so callers test
// the result.
template <typename Window>
Window* ExchangeWindow(CUIMgr* manager, int id) {
    return manager ? dynamic_cast<Window*>(manager->FindWindowById(id)) : nullptr;
}

// The index (from 0) of the cell control in [first, first + count) under the cursor, or -1.
int CellUnderCursor(const CUIBase& window, int first, int count) {
    for (int i = 0; i < count; ++i)
        if (CUIControlBase* cell = window.GetControl(first + i); cell && cell->IsMouseOver()) return i;
    return -1;
}

void DrawExchangeCell(const NuvorItem* item, const CUIControlBase* cell) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!item || !cell) return;
    const int x = cell->GetX(), y = cell->GetY();
    if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
        render->DrawTexture(icon, float(x), float(y), kExchangeLayer);
    // The count is drawn for stacks of two or more.
    if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack >= 2)
        if (FontClass* fonts = FontClass::GetInstance())
            fonts->PutStringToRect(2, {x + 2, y + 20, x + 30, y + 30}, 7, 0xFFFFFFFFu, kExchangeLayer, "%d", stack);
}

void DrawExchangeWindow(CUIBase& window) {
    for (size_t i = 0; i < window.GetImageCount(); ++i) window.DrawControl(window.GetImageControl(int(i)));
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(int(i)));
}

void CentreOnScreen(CUIBase& window, int& dragX, int& dragY) {
    // A window 300 wide on a screen of 1024 lands at x = 362.
    window.SetPosition((CUIBase::GetScreenWidth() - window.GetWidth()) / 2,
                       (CUIBase::GetScreenHeight() - window.GetHeight()) / 2);
    dragX = window.GetX();
    dragY = window.GetY();
}

// Attribute 1 classes the exchange does not take.
bool IsUnsendableClass(int itemClass) { return itemClass == 12 || itemClass == 10 || itemClass == 5 || itemClass == 20; }

}  // namespace

// The mark lives on the mini-map bar window, so nothing is recorded while that window cannot be
// found.
void SetExchangeSendWindowLast(bool on) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* bar = ui ? dynamic_cast<CUIMiniMapBarBase*>(ui->FindWindowById(kMiniMapSubWindow)) : nullptr)
        bar->exchangeSendWindowLast = on;
}

// ---- the send window (363) ----

CUIExchangeInven1::CUIExchangeInven1(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Exchange_Inv_1.ui");
    // Cells and buttons are found by fixed index, so another control count makes the window
    // unopenable and leaves it unplaced.
    if (!IsLaidOutAsExpected()) {
        SetOpenable(false);
        return;
    }
    CentreOnScreen(*this, dragOffsetX, dragOffsetY);
}

CUIExchangeInven1::~CUIExchangeInven1() = default;

// Hands the items back: they stay in the inventory, and clearing inUse frees them for other uses.
// The window borrows these pointers and never owns the items.
void CUIExchangeInven1::ReleaseItems() {
    for (NuvorItem*& item : sendItems) {
        if (item) item->inUse = false;
        item = nullptr;
    }
}

// Unlike ReleaseItems, this removes the items from the player's slots. It runs when the model
// reports the send as done, not when the request goes out.
void CUIExchangeInven1::DeleteSentItems() {
    NuvorItemSlotManager* slots = ExchangeSlots();
    for (NuvorItem*& item : sendItems) {
        if (item && slots) slots->DeleteSlotItem(item, __LINE__, __FILE__, "ExchangeItem Use");
        item = nullptr;
    }
}

bool CUIExchangeInven1::SendItems() {
    // A locked opcode means an earlier send still holds the lock, so a second request is refused.
    if (g_pNetLocker && g_pNetLocker->IsLocked(kExchangeSendOpcode)) return false;
    // All five cells are passed, empty ones as null. The lock is taken after a successful send, so
    // a failed one can be tried again at once.
    if (SendExchangeItems(std::vector<const NuvorItem*>(sendItems.begin(), sendItems.end())) != 0) return false;
    if (g_pNetLocker) g_pNetLocker->Lock(kExchangeSendOpcode);
    return true;
}

void CUIExchangeInven1::Activate() {
    SetExchangeSendWindowLast(true);
    keepItems = false;
    CUIBase::Activate();
}

void CUIExchangeInven1::Deactivate() {
    // keepItems is set when the player switches to the received window. The placed items then keep
    // their cells and marks while this window is closed. The flag counts for one closing and is
    // cleared right after.
    if (!keepItems) ReleaseItems();
    keepItems = false;
    CUIBase::Deactivate();
}

bool CUIExchangeInven1::OnLButtonDown() {
    if (!IsLaidOutAsExpected()) return false;
    return hud::PressAndStartDrag(*this, kTitle, dragOffsetX, dragOffsetY);
}

bool CUIExchangeInven1::OnMouseMove() {
    if (!IsLaidOutAsExpected()) return false;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffsetX, dragOffsetY, x, y)) {
        SetPosition(x, y);
        // The other window is put at the same place, so switching between the two does not make
        // them jump. SetPosition moves just its own window, so the two do not call each other in
        // turn.
        if (auto* other = ExchangeWindow<CUIExchangeInven2>(m_manager, CUIExchangeInven2::kWindowId)) other->SetPosition(x, y);
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    const int cell = CellUnderCursor(*this, kFirstCell, kCells);
    // Kept as a control index: cell 3 is stored as 5, and Show subtracts kFirstCell again.
    hoveredCell = cell < 0 ? -1 : kFirstCell + cell;
    return cell >= 0 || IsMouseInRect();
}

bool CUIExchangeInven1::OnLButtonDblClk() {
    if (!IsLaidOutAsExpected()) return false;
    const int cell = CellUnderCursor(*this, kFirstCell, kCells);
    if (cell < 0) return false;
    // A double click takes the item out of its cell. An empty cell still consumes the click.
    if (NuvorItem*& item = sendItems[size_t(cell)]) {
        item->inUse = false;
        item = nullptr;
    }
    return true;
}

bool CUIExchangeInven1::OnLButtonUp() {
    if (!IsLaidOutAsExpected()) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    const int cell = CellUnderCursor(*this, kFirstCell, kCells);
    // A carried item over a cell is treated as a drop before any button is looked at.
    if (carried && cell >= 0) {
        GetControl(kFirstCell + cell)->OnLButtonUp();
        // An item outside the inventory is refused with a chat line, and false leaves the release
        // unconsumed; a refused class below consumes it.
        if (carried->inven <= 0) {
            hud::ChatLine(hud::GameText(600030), 6);
            return false;
        }
        if (IsUnsendableClass(carried->GetAttribute(IAT_DESCRIPTION))) {
            hud::ChatLine(hud::GameText(70419), 6);
            return true;
        }
        // An item already in another cell moves here.
        for (NuvorItem*& placed : sendItems)
            if (placed == carried) placed = nullptr;
        // The item that lay here loses its mark before it is replaced. If the carried item came
        // from this same cell, the loop above has already emptied it, and the next lines simply
        // put it back.
        if (NuvorItem* previous = sendItems[size_t(cell)]) previous->inUse = false;
        sendItems[size_t(cell)] = carried;
        carried->inUse = true;
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose && m_manager) {
            m_manager->CloseWindow(kWindowId);
        } else if (i == kToReceived && m_manager) {
            // Has to be set before the close, because Deactivate reads it to decide whether the
            // items are released.
            keepItems = true;
            m_manager->CloseWindow(kWindowId);
            m_manager->OpenWindow(CUIExchangeInven2::kWindowId, 0);
        } else if (i == kSend && m_manager) {
            // Nothing is sent yet: the box's own Send button calls SendItems on this window.
            m_manager->OpenWindow(CUIExchangeMsgBox::kWindowId, 0);
        }
        return true;
    }
    return false;
}

void CUIExchangeInven1::Show() {
    if (!IsLaidOutAsExpected()) return;
    DrawExchangeWindow(*this);
    // Icons are drawn after the controls, so that the cells do not cover them.
    for (int i = 0; i < kCells; ++i) DrawExchangeCell(sendItems[size_t(i)], GetControl(kFirstCell + i));
    // The range test keeps the subtraction below inside the array, also for -1.
    if (hoveredCell >= kFirstCell && hoveredCell < kFirstCell + kCells)
        if (const NuvorItem* item = sendItems[size_t(hoveredCell - kFirstCell)])
            if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void CUIExchangeInven1::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// ---- the confirmation box (365) ----

CUIExchangeMsgBox::CUIExchangeMsgBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_MSGBOX.ui");
    if (!IsLaidOutAsExpected()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

std::string CUIExchangeMsgBox::PageAddress(const std::string& host) {
    // Searching from position 0 makes this a prefix test, and it is case-sensitive. An empty
    // result means that the web button opens nothing.
    if (host.rfind("https://", 0) != 0) return std::string();
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/Exchange/Exchange.html";
}

void CUIExchangeMsgBox::Activate() {
    CUIBase::Activate();
    // The base window is activated in any case; the text is filled in when the layout has its
    // controls.
    if (!IsLaidOutAsExpected()) return;
    const std::string message = std::string(hud::GameText(192040)) + "\n";
    // The layout decides the control's type. A list box can take the extra lines of content switch
    // 215, while a text box gets the message alone.
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kMessage))) {
        // The message is added on every opening, so the old lines have to go first.
        list->ResetContent();
        list->AddString(message.c_str(), 17, false, 15, 0, 0, 2);
        if (hud::ContentOn(215)) {
            list->AddString("\n", 14, false, 15, 0, 0, 2);
            list->AddString(hud::GameText(2068), 14, false, 15, 0, 0, 2);
            list->SetLayoutFlag(true);
        }
    } else if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kMessage))) {
        text->SetText(message.c_str());
    }
}

bool CUIExchangeMsgBox::OnLButtonDown() {
    if (!IsLaidOutAsExpected()) return false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

bool CUIExchangeMsgBox::OnLButtonUp() {
    if (!IsLaidOutAsExpected()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        auto* sendWindow = ExchangeWindow<CUIExchangeInven1>(m_manager, CUIExchangeInven1::kWindowId);
        if (i == kWebPage) {
            const std::string address = PageAddress(GetCVarString(kPageHostVariable));
            if (!address.empty()) plat::OpenWebPage(address);
        } else if (i == kSend) {
            const uint32_t now = plat::TickCount();
            // Zero stands for no send so far. The unsigned subtraction survives the tick counter's
            // wrap: from 0xFFFFFF00 to 0x00000100 gives 512 ms, which is still inside the
            // interval.
            if (lastSendTime == 0 || now - lastSendTime > kSendGuardMs) {
                if (sendWindow) sendWindow->SendItems();
                // A tick of 0 is stored as 1 to keep it apart from the unsent state. The interval
                // starts even if SendItems returned false.
                lastSendTime = now ? now : 1;
            }
        } else if (i == kCancel) {
            if (sendWindow) sendWindow->ReleaseItems();
            if (m_manager) {
                // The box can stand over either exchange window, so the send window is closed if
                // active, otherwise the received one.
                if (sendWindow && sendWindow->IsActive()) m_manager->CloseWindow(CUIExchangeInven1::kWindowId);
                else m_manager->CloseWindow(CUIExchangeInven2::kWindowId);
                m_manager->CloseWindow(kWindowId);
            }
        }
        return true;
    }
    return false;
}

void CUIExchangeMsgBox::Show() {
    if (IsLaidOutAsExpected()) DrawExchangeWindow(*this);
}

// ---- the received-items window (364) ----

CUIExchangeInven2::CUIExchangeInven2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Exchange_Inv_2.ui");
    if (!IsLaidOutAsExpected()) {
        SetOpenable(false);
        return;
    }
    CentreOnScreen(*this, dragOffsetX, dragOffsetY);
}

// The page items were created for this window and belong to it, unlike the borrowed items of the
// send window, so they are deleted here.
CUIExchangeInven2::~CUIExchangeInven2() { ClearCells(); }

void CUIExchangeInven2::ClearCells() {
    for (NuvorItem*& item : pageItems) {
        delete item;
        item = nullptr;
    }
}

void CUIExchangeInven2::RequestPage(int page, bool showWait) {
    const uint32_t now = plat::TickCount();
    const uint32_t elapsed = now - lastRequestTime;
    // The interval is checked when showWait is set; a call without it is held back by the net lock
    // alone.
    if (lastRequestTime != 0 && elapsed < requestInterval && showWait) {
        // With 30000 ms to wait and 12500 gone, 17 whole seconds are left, shown as 0 minutes and
        // 17 seconds.
        const uint32_t left = (requestInterval - elapsed) / 1000;
        char text[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance())
            texts->FormatText(1500092, text, sizeof text, "%d,%d", int(left / 60), int(left % 60));
        hud::ChatLine(text, 6);
        return;
    }
    if (g_pNetLocker && g_pNetLocker->IsLocked(kExchangePageOpcode)) return;
    if (SendExchangePage(uint8_t(page)) != 0) return;
    if (g_pNetLocker) g_pNetLocker->Lock(kExchangePageOpcode);
    // The page is remembered for FillPage, which makes it the shown page when the answer comes.
    // Until then the old page stays on view. Neither this nor the time changes when the send
    // fails, so a failed request costs no waiting.
    requestedPage = page;
    lastRequestTime = now ? now : 1;
}

void CUIExchangeInven2::FillPage(const uint8_t* answer, size_t size) {
    // The old page goes before the answer is checked, so a short answer or one without items
    // leaves the cells empty.
    ClearCells();
    if (size < 5) return;
    // The total is little-endian in bytes 1 to 4; the records follow from byte 5.
    int32_t total = int32_t(uint32_t(answer[1]) | uint32_t(answer[2]) << 8 | uint32_t(answer[3]) << 16 | uint32_t(answer[4]) << 24);
    // A negative total counts as none.
    if (total < 1) return;
    // Rounds up: 23 items make 2 full pages and one more, so 3.
    pageCount = total / kCells + (total % kCells ? 1 : 0);
    shownPage = requestedPage;
    totalCount = total;
    int used = kCells;
    // Page 3 of 23 items fills 3 cells. With 20 items the remainder is 0 and the last page uses
    // all ten.
    if (requestedPage == pageCount && total % kCells != 0) used = total % kCells;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int i = 0; i < used && items; ++i) {
        QR_ITEM record;
        const size_t at = 5 + size_t(i) * QR_ITEM::kSize;
        // A record that would run past the answer or cannot be read ends the filling; the cells
        // before it stay.
        if (at + QR_ITEM::kSize > size || !QR_ITEM::Read(answer + at, QR_ITEM::kSize, record)) break;
        if (NuvorItem* item = items->CreateItem(record)) {
            item->SetCurStack(answer[at + 52], "Get Exchange Item");
            // An item that could not be created leaves a gap and the later ones do not move up, so
            // that cell numbers keep matching the records' places in the answer.
            pageItems[size_t(i)] = item;
        }
    }
}

void CUIExchangeInven2::RemovePageItem(const uint8_t* answer, size_t size) {
    if (size < 9) return;
    const int32_t cell = int32_t(uint32_t(answer[1]) | uint32_t(answer[2]) << 8 | uint32_t(answer[3]) << 16 | uint32_t(answer[4]) << 24);
    const uint32_t type = uint32_t(answer[5]) | uint32_t(answer[6]) << 8 | uint32_t(answer[7]) << 16 | uint32_t(answer[8]) << 24;
    if (cell < 0 || cell >= kCells) return;
    NuvorItem*& item = pageItems[size_t(cell)];
    // The type has to match as well as the cell, so an answer about another kind of item does not
    // remove what now lies there.
    if (!item || item->GetId().type != type) return;
    delete item;
    item = nullptr;
    // pageCount stays as it was, so OnLButtonUp works out the last page again from this total.
    if (totalCount > 0) --totalCount;
}

void CUIExchangeInven2::PickItem(int index) {
    if (index < 0 || index >= kCells) return;
    NuvorItem* item = pageItems[size_t(index)];
    const CItemScript* script = item ? item->GetScript() : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // An item without a script, already in use or in a non-zero use state cannot be picked up.
    if (!script || item->inUse || item->GetUseState() != 0 || !mouse) return;
    hud::PlayUiSound(script->pickupSound.c_str());
    // The mouse is given the pointer while the item stays in its cell, still owned by this window.
    // RemovePageItem takes it out when the answer arrives.
    mouse->SetPickedObject(item, CMouseHandler::kExchangeItem);
    mouse->SetSourceContainer(0);
    // The source slot is the cell index from 0, not the control index.
    mouse->SetSourceSlot(index);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && items)
        if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
}

void CUIExchangeInven2::Activate() {
    CUIBase::Activate();
    SetExchangeSendWindowLast(false);
}

bool CUIExchangeInven2::OnLButtonDown() {
    if (!IsLaidOutAsExpected()) return false;
    // A press on any cell, even an empty one, is consumed here and does not start a window drag.
    if (const int cell = CellUnderCursor(*this, kFirstCell, kCells); cell >= 0) {
        GetControl(kFirstCell + cell)->OnLButtonDown();
        PickItem(cell);
        return true;
    }
    return hud::PressAndStartDrag(*this, kTitle, dragOffsetX, dragOffsetY);
}

bool CUIExchangeInven2::OnMouseMove() {
    if (!IsLaidOutAsExpected()) return false;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffsetX, dragOffsetY, x, y)) {
        SetPosition(x, y);
        if (auto* other = ExchangeWindow<CUIExchangeInven1>(m_manager, CUIExchangeInven1::kWindowId)) other->SetPosition(x, y);
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    const int cell = CellUnderCursor(*this, kFirstCell, kCells);
    hoveredCell = cell < 0 ? -1 : kFirstCell + cell;
    return cell >= 0 || IsMouseInRect();
}

bool CUIExchangeInven2::OnLButtonUp() {
    if (!IsLaidOutAsExpected()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kClose && m_manager) {
            // The send window may have been closed with keepItems set, its items still marked
            // inUse. Closing the exchange from this side has to free them.
            if (auto* send = ExchangeWindow<CUIExchangeInven1>(m_manager, CUIExchangeInven1::kWindowId)) send->ReleaseItems();
            m_manager->CloseWindow(kWindowId);
        } else if (i == kToSend && m_manager) {
            // Switching back releases nothing, so items kept in the send window are there again.
            m_manager->CloseWindow(kWindowId);
            m_manager->OpenWindow(CUIExchangeInven1::kWindowId, 0);
        } else if (i == kRefresh) {
            RequestPage(shownPage, true);
        } else if (i == kPrevious && shownPage > 1) {
            RequestPage(shownPage - 1, true);
        } else if (i == kNext && shownPage < pageCount) {
            // Taken items lower totalCount but not pageCount. With 21 items and 3 pages, taking
            // one leaves 20 and a last page of 2, so Next on page 2 asks for page 2 again instead
            // of an empty page 3.
            const int last = totalCount / kCells + (totalCount % kCells ? 1 : 0);
            RequestPage(std::min(shownPage + 1, last), true);
        }
        return true;
    }
    return false;
}

void CUIExchangeInven2::Show() {
    if (!IsLaidOutAsExpected()) return;
    // The text is set before the controls are drawn, so this frame already shows the current page.
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kPageText)))
        text->SetText((std::to_string(shownPage) + "/" + std::to_string(pageCount)).c_str());
    DrawExchangeWindow(*this);
    for (int i = 0; i < kCells; ++i) DrawExchangeCell(pageItems[size_t(i)], GetControl(kFirstCell + i));
    if (hoveredCell >= kFirstCell && hoveredCell < kFirstCell + kCells)
        if (const NuvorItem* item = pageItems[size_t(hoveredCell - kFirstCell)])
            if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void CUIExchangeInven2::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIExchangeInven1::OnModelChanged(int change) {
    // The items leave the inventory on this notice; until then they stay in their cells.
    if (change == itemmsg::kExchangeSent) DeleteSentItems();
}

void CUIExchangeInven2::OnModelChanged(int change) {
    if (change != itemmsg::kExchangePage && change != itemmsg::kExchangeItemTaken) return;
    // The notice carries just the kind of change, so the answer's bytes are fetched from what was
    // kept for this window.
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    if (change == itemmsg::kExchangePage) FillPage(answer.data(), answer.size());
    else RemovePageItem(answer.data(), answer.size());
}
