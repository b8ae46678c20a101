/*
 * Holds the guild warehouse pages, passes input to the current one and runs the requests confirmed
 * in the count dialog. OpenCountDialog records what is to be moved, Update polls the dialog for
 * its result, and RunCountRequest turns an OK into a money, merge or split request. While the
 * dialog is open it takes the mouse buttons, and the current page is not updated. The opener has
 * to set npcKey beforehand, since the requests and the distance check rest on it.
 */
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "tables/TextIds.h"

#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Interface3/Guild/UINpcGuildWareHousePage.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

CUINpcGuildWareHouseMgr::CUINpcGuildWareHouseMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    for (int i = 0; i < kPageCount; ++i) m_pages.push_back(std::make_unique<CUINpcGuildWareHousePage>(i, this));
    // The first page starts as the current one and lends the window its position and size.
    m_current = m_pages.front().get();
    m_x = m_current->GetX();
    m_y = m_current->GetY();
    m_width = m_current->GetWidth();
    m_height = m_current->GetHeight();
    m_amountTip = std::make_unique<CMoneyExplain>();
}

CUINpcGuildWareHouseMgr::~CUINpcGuildWareHouseMgr() {
    // The dialog is closed down while this window still exists, as it was given a pointer to it.
    if (m_countDialog) m_countDialog->Deactivate();
}

// Gives null for an index outside 0 to 11, so callers have to test the result.
CUINpcGuildWareHousePage* CUINpcGuildWareHouseMgr::Page(int index) const {
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)].get() : nullptr;
}

void CUINpcGuildWareHouseMgr::ShowPage(int index) {
    // Asking for the page already shown does nothing, which spares it being closed and opened
    // again.
    if (m_current && m_current->GetPageIndex() == index) return;
    if (m_current) m_current->Deactivate();
    CUINpcGuildWareHousePage* page = Page(index);
    if (!page) return;
    page->Activate();
    m_current = page;
}

void CUINpcGuildWareHouseMgr::OpenCountDialog(bool money, bool deposit, int page, int slot) {
    // A dialog still open is shut before the new one replaces it, and its request is dropped.
    if (m_countDialog) m_countDialog->Deactivate();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_countDialog = std::make_unique<CUIItemCountInput>(this, cx, cy, 32, 32, 19, false, 0);
    m_countDialog->Activate();
    // Mode 18 serves both withdrawals and item moves; the money flag given to SetOptions tells
    // them apart later.
    const int mode = deposit ? kDepositMode : kWarehouseMode;
    m_countItem = g_NullNuvorID2;
    // 255 means no page or slot. Reset on each opening, so nothing from an earlier item move
    // carries over into a money request.
    m_countFromPage = m_countFromSlot = m_countToPage = m_countToSlot = 255;
    if (money) {
        m_countDialog->ShowAtCursor(hud::GameText(deposit ? 4008 : 4012));
        m_countDialog->SetOptions(mode, true, 255, 255, 255, 255, 0);
        return;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    auto* carried = mouse ? static_cast<NuvorItem*>(mouse->GetPickedObject()) : nullptr;
    if (!carried || page < 0 || page >= kPageCount) return;
    m_countDialog->ShowAtCursor(hud::GameText(4004));
    // Source and target are noted now, because the request is built later, when the dialog reports
    // its result.
    m_countItem = carried->GetId();
    m_countFromPage = mouse->GetSourceContainer();
    m_countFromSlot = mouse->GetSourceSlot();
    m_countToPage = page;
    m_countToSlot = slot;
    m_countDialog->SetOptions(mode, false, m_countFromPage, m_countFromSlot, page, slot, 0);
}

void CUINpcGuildWareHouseMgr::ShowMoneyTip(int64_t amount) {
    // The tip is drawn only while this window has the focus, so it does not show up over another
    // window.
    if (!m_manager || m_manager->GetFocusWindow() != this || !m_amountTip) return;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_amountTip->ShowAmountTip(cx, cy, uint64_t(amount), hud::GameText(texts::kMoneyUnit));
}

void CUINpcGuildWareHouseMgr::StartDrag() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // Stores the grip point relative to the window's corner; DragTo subtracts it, so the window
    // does not jump to the cursor.
    m_dragX = cx - m_x;
    m_dragY = cy - m_y;
}

void CUINpcGuildWareHouseMgr::DragTo() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    SetPosition(cx - m_dragX, cy - m_dragY);
}

bool CUINpcGuildWareHouseMgr::OnLButtonDown() {
    // The open dialog gets the press alone, even if it does not take it, so the page cannot be
    // used until the count is settled.
    if (m_countDialog) return m_countDialog->OnLButtonDown();
    return m_current && m_current->OnLButtonDown();
}

bool CUINpcGuildWareHouseMgr::OnLButtonUp() {
    if (m_countDialog) return m_countDialog->OnLButtonUp();
    return m_current && m_current->OnLButtonUp();
}

bool CUINpcGuildWareHouseMgr::OnRButtonDown() {
    if (m_countDialog) return m_countDialog->OnRButtonDown();
    return m_current && m_current->OnRButtonDown();
}

bool CUINpcGuildWareHouseMgr::OnRButtonUp() {
    if (m_countDialog) return m_countDialog->OnRButtonUp();
    return m_current && m_current->OnRButtonUp();
}

bool CUINpcGuildWareHouseMgr::OnMouseMove() {
    if (m_countDialog) m_countDialog->OnMouseMove();
    if (m_current) m_current->OnMouseMove();
    return HitTest();
}

bool CUINpcGuildWareHouseMgr::HitTest() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // The dialog opens at the cursor and may reach beyond the page, so its own area has to count
    // as part of the window.
    if (m_countDialog && m_countDialog->IsPointInside(cx, cy)) return true;
    return m_current && m_current->HitTest();
}

void CUINpcGuildWareHouseMgr::RunCountRequest(int64_t count) {
    const uint32_t npcId = npcKey.id;
    const bool money = m_countDialog->moneyMode;
    const int mode = m_countDialog->requestKind;
    NuvorItemSlotManager* slots = LocalItemSlots();
    if (money) {
        if (!slots) return;
        if (mode == kDepositMode) slots->DepositMoneyToGuild(npcId, uint64_t(count));
        else slots->WithdrawMoneyFromGuild(npcId, uint64_t(count));
        return;
    }
    CGuildWareHouse* house = g_pGuildDataMgr ? g_pGuildDataMgr->GetWareHouse() : nullptr;
    // The page test also stops an unset target, as 255 is not below 12.
    if (mode != kWarehouseMode || !house || m_countToPage >= kPageCount) return;
    // A count the wire's one byte cannot carry is no count.
    const int n = count > 0 && count <= 255 ? int(count) : 0;
    // An occupied target slot leads to a merge, which also names the item lying there; an empty
    // one leads to a split into that slot.
    if (auto* there = static_cast<NuvorItem*>(house->GetSlotItem(m_countToPage, m_countToSlot)))
        house->RequestMerge(npcId, m_countItem.id, m_countFromPage, m_countFromSlot, there->GetId().id, m_countToPage,
                            m_countToSlot, n);
    else
        house->RequestSplit(npcId, m_countItem.id, m_countFromPage, m_countFromSlot, m_countToPage, m_countToSlot, n);
}

void CUINpcGuildWareHouseMgr::Update(float seconds) {
    // The window closes itself once the keeper is gone or out of reach. The close is put off
    // rather than done in the middle of this update.
    if (NpcGoneOrFar(kReach) && m_manager) m_manager->CloseWindowLater(kWindowId);
    if (m_countDialog) {
        m_countDialog->Update(seconds);
        const int result = m_countDialog->GetResult();
        // Result 0 means the player has not decided yet, so the page waits.
        if (result == 0) return;
        // Runs before the dialog is destroyed, because RunCountRequest still reads the mode and
        // the money flag from it. Any other result discards the dialog without a request.
        if (result == 1) RunCountRequest(m_countDialog->okValue);
        m_countDialog->Deactivate();
        m_countDialog.reset();
    }
    if (m_current) m_current->Update(seconds);
}

void CUINpcGuildWareHouseMgr::Show() {
    if (m_current) m_current->Show();
    // Drawn last, so the dialog lies over the page.
    if (m_countDialog) m_countDialog->Show();
}

void CUINpcGuildWareHouseMgr::Activate() {
    CUIBase::Activate();
    if (!g_pGuildDataMgr) return;
    // The warehouse has to exist before a page opens on it, so this comes ahead of the page's
    // Activate.
    g_pGuildDataMgr->EnsureWarehouse();
    if (g_pGuildDataMgr->HasGuild()) {
        if (m_current) m_current->Activate();
        return;
    }
    // Without a guild no page is opened: the player gets the result message and the window closes
    // again shortly after.
    g_pGuildDataMgr->ShowGuildResult(113);
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUINpcGuildWareHouseMgr::Deactivate() {
    CUIBase::Deactivate();
    if (m_current) m_current->Deactivate();
}

// Width and height are ignored, since the size was fixed by the first page.
void CUINpcGuildWareHouseMgr::SetRect(int x, int y, int, int) { SetPosition(x, y); }

void CUINpcGuildWareHouseMgr::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    // All pages move together, not just the visible one, so switching pages after a drag keeps the
    // window in place.
    for (auto& page : m_pages) page->SetPosition(x, y);
}
