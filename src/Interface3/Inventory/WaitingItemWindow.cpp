/*
 * Draws the player's event or mall items into cell buttons, puts a pressed item on the mouse and
 * asks the server for pages. A page click runs through GoTo to RequestPage, which sends the
 * request and starts the lock that Update later ends. The answers come back through
 * OnModelChanged, which corrects the page count or returns to the former page. Controls are
 * reached by fixed index, so LaidOut guards the code that uses them without a null test.
 */
#include "Interface3/Inventory/WaitingItemWindow.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/state/ServiceCode.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/PagedItemInven.h"
#include "platform/Clock.h"
#include "Network/ItemMessages.h"

#include <cstdio>

namespace {

constexpr int kMiniMapBar = 21, kMiniMapMallButton = 5;
constexpr int kMallServerKind = 7;

void SetBarMallButton(CUIMgr* ui, bool on) {
    if (CUIBase* bar = ui ? ui->FindWindowById(kMiniMapBar) : nullptr)
        if (CUIControlBase* button = bar->GetControl(kMiniMapMallButton)) button->SetEnabled(on);
}

bool ButtonPressed(CUIControlBase* control) {
    auto* button = dynamic_cast<CUIControlButton*>(control);
    return button && button->IsPressed();
}

}  // namespace

// A layout with the wrong number of controls leaves the window impossible to open and m_cells
// empty. Otherwise the cells are gathered in slot order, so a position in m_cells stands for a
// container slot as long as each cell is a button: in the 30-slot form control 4 is slot 0 and
// control 33 is slot 29.
CUIWaitingItemWindow::CUIWaitingItemWindow(int id, CUIMgr* manager, const char* layout, bool paged)
    : CUIBase(id), m_manager(manager), m_paged(paged) {
    LoadLayout(layout);
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    const int cells = m_paged ? kPageSlots : 10;
    for (int i = 0; i < cells; ++i)
        if (CUIControlBase* cell = GetControl(FirstCell() + i); cell && cell->GetType() == CUIControlBase::kButton)
            m_cells.push_back(cell);
    if (m_paged) SetPageText(1, 1);
}

uint32_t CUIWaitingItemWindow::SecondsClock() { return plat::TickCount() / 1000; }

CWaitingItemInven* CUIWaitingItemWindow::Container() const {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return nullptr;
    return IsMall() ? static_cast<CWaitingItemInven*>(player->GetMallItemInventory()) : player->GetEventItemInventory();
}

// The item is not taken out of the container here; the mouse only notes the item, its kind and its
// slot. Negative or empty slots, items without a script, items in use and items with a non-zero
// use state are ignored. A missing icon leaves the cursor as it was, but the item is still picked.
void CUIWaitingItemWindow::PickSlotItem(int slot) {
    CWaitingItemInven* container = slot >= 0 ? Container() : nullptr;
    NuvorItem* item = container ? container->GetItem(slot) : nullptr;
    const CItemScript* script = item ? item->GetScript(__LINE__, "Interface3\\WaitingItemWindow") : nullptr;
    if (!script || item->inUse || item->GetUseState() != 0) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance(); sound && !script->pickupSound.empty())
        sound->PlaySound(script->pickupSound.c_str(), false, 0.0f);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    mouse->SetPickedObject(item, IsMall() ? CMouseHandler::kMallItem : CMouseHandler::kEventItem);
    mouse->SetSourceContainer(0);
    mouse->SetSourceSlot(slot);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    if (items && cursor)
        if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
}

void CUIWaitingItemWindow::DrawItemIcon(NuvorItem* item, int x, int y) {
    if (!item) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
        render->DrawTextureRect(icon, gfx::Rect{0, 0, 32, 32}, float(x), float(y), 2);
    if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1)
        if (FontClass* fonts = FontClass::GetInstance())
            fonts->PutStringToRect(2, {x + 2, y + 20, x + 32, y + 30}, 1, 0xFFFFFFFFu, 2, "%d", stack);
}

void CUIWaitingItemWindow::DrawSlotItems() {
    CWaitingItemInven* container = Container();
    if (!container) return;
    const int slots = container->GetSlotCount(0);
    for (int i = 0; i < slots && i < int(m_cells.size()); ++i)
        if (NuvorItem* item = container->GetItem(i)) {
            const CUIControlBase* cell = m_cells[size_t(i)];
            DrawItemIcon(item, cell->GetX(), cell->GetY());
        }
}

void CUIWaitingItemWindow::SetPageText(int current, int pages) {
    char text[64];
    std::snprintf(text, sizeof text, "%d / %d", current, pages);
    // The m_paged test matters: in the 10-slot form control 3 is an item cell, not the page text.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(3)); box && m_paged) box->SetText(text);
}

// currentPage must be set before the call. Only its low byte is sent, so 255 goes out as 255 and
// 256 as 0. The time and the lock are set even when there is no container.
void CUIWaitingItemWindow::RequestPage() {
    if (CWaitingItemInven* container = Container()) container->RequestPage(currentPage & 0xFF);
    requestTime = SecondsClock();
    pageLocked = true;
}

// The total is lowered first so that the request asks for a page that still exists. With 31 items
// and page 2 shown, taking one gives 30, so pageCount and currentPage become 1 and page 1 is
// requested. Taking the last item passes 0, which leaves total and pageCount unchanged.
void CUIWaitingItemWindow::OnItemTaken() {
    SetTotalCount(total - 1, worldmsg::ContentOn(232));
    RequestPage();
}

// Also switches the close button, control 1. The mall window passes the state on to the paged
// event window, and since that one is not the mall the call goes no deeper.
void CUIWaitingItemWindow::SetPagingEnabled(bool on) {
    if (!m_paged || !LaidOut()) return;
    for (int index : {kPrevious, kNext, kFirst, kLast, 1}) GetControl(index)->SetEnabled(on);
    if (IsMall() && m_manager)
        if (auto* events = dynamic_cast<CUIWaitingItemWindow*>(m_manager->FindWindowById(kEventWindowId));
            events && events->IsPaged())
            events->SetPagingEnabled(on);
}

bool CUIWaitingItemWindow::IsCloseEnabled() const {
    const CUIControlBase* close = GetControl(1);
    return close && close->GetType() == CUIControlBase::kButton && close->IsEnabled();
}

// Runs from Update while a mall request is locked and sets the buttons again at each pass. The
// comparison is strict on whole seconds: a request at second 100 unlocks at 102 with a delay of 1,
// and at 111 with a delay of 10.
void CUIWaitingItemWindow::UpdatePageLock() {
    const uint32_t now = SecondsClock();
    if (requestTime + uint32_t(pageDelay) < now) {
        SetBarMallButton(m_manager, true);
        SetPagingEnabled(true);
        requestTime = now;
        pageLocked = false;
    } else {
        SetBarMallButton(m_manager, false);
        SetPagingEnabled(false);
    }
}

// Acts only during the 10-second delay. It does its own hit test on the disabled buttons, and the
// first match ends the search, so one release posts one message.
void CUIWaitingItemWindow::NotifyPagingLocked() {
    if (!LaidOut() || pageDelay != 10) return;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int index : {kPrevious, kNext, kFirst, kLast, 1}) {
        const CUIControlBase* control = GetControl(index);
        if (!control->IsEnabled() && control->HitTest(cx, cy)) {
            worldmsg::Post(worldmsg::Text(1902016), 12);
            return;
        }
    }
}

bool CUIWaitingItemWindow::OnLButtonDown() {
    if (!LaidOut()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            // Keeps the cursor's offset inside the window: with the window at x 300 and the cursor
            // at 320, m_dragX is 20, and OnMouseMove then turns a cursor at 350 into x 330.
            int cx = 0, cy = 0;
            CUIControlBase::CursorPos(cx, cy);
            m_dragX = cx - m_x;
            m_dragY = cy - m_y;
        } else if (i >= FirstCell() && i < FirstCell() + int(m_cells.size())) {
            PickSlotItem(i - FirstCell());
        }
        return true;
    }
    return false;
}

bool CUIWaitingItemWindow::OnMouseMove() {
    if (!LaidOut()) return false;
    if (ButtonPressed(GetControl(0))) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        int x = cx - m_dragX, y = cy - m_dragY;
        SnapToScreenEdges(x, y, m_width, m_height);
        SetRect(x, y, m_width, m_height);
        // The hidden tab of the pair stays where the shown one is.
        if (CUIBase* other = m_paged && m_manager ? m_manager->FindWindowById(OtherId()) : nullptr)
            other->SetRect(m_x, m_y, m_width, m_height);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return false;
}

// The order matters: previousPage has to take the old page before currentPage is overwritten, and
// RequestPage reads currentPage. The text changes before the server has answered; a refusal sets
// it back.
void CUIWaitingItemWindow::GoTo(int page) {
    previousPage = currentPage;
    currentPage = page;
    RequestPage();
    SetPageText(currentPage, pageCount);
}

bool CUIWaitingItemWindow::OnLButtonUp() {
    if (!LaidOut()) return false;
    if (m_paged && IsMall() && worldmsg::ContentOn(232)) NotifyPagingLocked();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 1) {
            worldmsg::PlaySound("click.wav");
            if (m_manager) {
                m_manager->CloseWindow(GetId());
                // The other tab is open too, so toggling closes it; otherwise half of the pair
                // would stay open.
                if (m_paged && m_manager->IsWindowOpen(OtherId())) m_manager->ToggleWindow(OtherId());
            }
            return true;
        }
        if (!m_paged) return true;
        const bool player = g_pPlayerEntity != nullptr;
        switch (i) {
            case 2: {
                if (!IsMall() && ServiceCode == kMallServerKind) break;
                CUIBase* found = m_manager ? m_manager->FindWindowById(OtherId()) : nullptr;
                auto* other = dynamic_cast<CUIWaitingItemWindow*>(found);
                if (!other) break;
                // Both windows stay open; only the shown flags change places, and the other tab
                // takes over this one's rectangle and goes to the top.
                shown = false;
                other->shown = true;
                other->SetRect(m_x, m_y, m_width, m_height);
                m_manager->BringToTop(OtherId());
                break;
            }
            case kPrevious:
                if (currentPage == 1 || !player) break;
                if (currentPage < 1) currentPage = 2;
                GoTo(currentPage - 1);
                break;
            case kNext:
                if (currentPage + 1 > kLastPage) {
                    worldmsg::Post(worldmsg::Text(5623), 6);
                    break;
                }
                // On the last page this fails and no request goes out.
                if (pageCount >= currentPage + 1 && player) GoTo(currentPage + 1);
                break;
            case kFirst:
                if (currentPage == 1 || !player) break;
                if (!IsMall() && currentPage < 1) currentPage = 2;
                GoTo(1);
                break;
            case kLast:
                if (pageCount >= currentPage + 1 && player) GoTo(pageCount);
                break;
            default: break;
        }
        return true;
    }
    return false;
}

// The call stands before || so that each cell gets the event; the other way round, the loop would
// skip the cells after the first taker.
bool CUIWaitingItemWindow::OnLButtonDblClk() {
    bool taken = false;
    for (CUIControlBase* cell : m_cells) taken = cell->OnLButtonDblClk() || taken;
    return taken;
}

bool CUIWaitingItemWindow::OnRButtonDown() {
    bool taken = false;
    for (CUIControlBase* control : m_controls) taken = control->OnRButtonDown() || taken;
    return taken;
}

bool CUIWaitingItemWindow::OnRButtonUp() {
    bool taken = false;
    for (CUIControlBase* cell : m_cells) taken = cell->OnRButtonUp() || taken;
    return taken;
}

// The event form only drops its flag, two clock seconds or more after the request; the mall form
// also has buttons to switch and a variable delay.
void CUIWaitingItemWindow::Update(float) {
    if (!m_paged || !pageLocked) return;
    if (IsMall()) {
        UpdatePageLock();
    } else if (requestTime + 1 < SecondsClock()) {
        pageLocked = false;
    }
}

// Images lie under the items and the controls over them. The item tip needs this window to be the
// one under the cursor, and the search ends at the first cell pointed at, even an empty one.
void CUIWaitingItemWindow::Show() {
    if (!LaidOut() || (m_paged && !shown)) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawSlotItems();
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (m_paged && IsMall()) DrawControl(GetControl(3));
    CWaitingItemInven* container = Container();
    if (!container || !m_manager || m_manager->GetWindowUnderCursor() != this) return;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (!m_cells[i]->IsMouseOver()) continue;
        if (NuvorItem* item = container->GetItem(int(i)); item)
            if (NuvorItemManager* items = NuvorItemManager::GetInstance())
                items->ShowItemInfo(item, false, false, false, false, -1, 0);
        break;
    }
}

void CUIWaitingItemWindow::Activate() {
    CUIBase::Activate();
    if (!m_paged) return;
    shown = GetOpenParam() != kHiddenTab;
    RequestPage();
}

void CUIWaitingItemWindow::Deactivate() {
    CUIBase::Deactivate();
    // The lock may have switched the bar's button off, so closing switches it on whatever time is
    // left.
    if (m_paged && IsMall()) SetBarMallButton(m_manager, true);
}

void CUIWaitingItemWindow::OnResolutionChanged() {
    if (m_paged && IsMall()) return;
    RescaleAndMove();
}

void CUIWaitingItemWindow::ResetPosition() {
    if (m_paged && IsMall()) return;
    ResetToLayout();
}

// The plain total leaves pageDelay alone, while the long one sets it to 10 for a total of 0 or
// less and to 1 otherwise. The long refusal sets it to 10 after returning to the former page.
void CUIWaitingItemWindow::OnModelChanged(int change) {
    if (!m_paged) return;
    switch (change) {
    case itemmsg::kWaitingItemTaken: OnItemTaken(); break;
    case itemmsg::kWaitingPageTotal:
    case itemmsg::kWaitingPageTotalLong:
        SetTotalCount(screens::KeptValue(GetId(), change), change == itemmsg::kWaitingPageTotalLong);
        break;
    case itemmsg::kWaitingPageRefused: RestorePreviousPage(); break;
    case itemmsg::kWaitingPageRefusedLong:
        RestorePreviousPage();
        SetLongPageDelay(true);
        break;
    default: break;
    }
}
