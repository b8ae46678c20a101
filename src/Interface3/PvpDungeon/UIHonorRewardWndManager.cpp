/*
 * Shows honor rewards on two pages and keeps them in step with the reward board. OnModelChanged
 * reads the board and hands lists, single items and money to the page concerned, which copies the
 * records and builds its own NuvorItem objects for drawing. Opening or switching to a page sends a
 * request for its list, so its content is replaced when the answer arrives. The shared page class
 * turns control indexes into item indexes for picking, hovering and drawing. The container
 * forwards input to the current page and moves both pages together.
 */
#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"

#include "Network/HonorRewardMessages.h"
#include "EntityObject/ClientPvPSystem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Network/HonorRewardRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <algorithm>

namespace {

NuvorItem* MakeItem(const QR_ITEM& record) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->CreateItem(record) : nullptr;
}

// Takes the pointer by reference and nulls it, so a second call on the same slot does nothing. The
// socket info is removed first because that call needs the item alive; without a manager the item
// is still deleted.
void DeleteItem(NuvorItem*& item) {
    if (!item) return;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(item);
    delete item;
    item = nullptr;
}

QR_ITEM EmptySlot() {
    QR_ITEM record;
    record.inventory = 255;
    record.slot = 255;
    return record;
}

// Joins the two halves of a 64-bit amount: high 1 and low 5 give 4294967301. Widening high before
// the shift keeps its bits.
uint64_t Money(uint32_t low, uint32_t high) { return uint64_t(high) << 32 | low; }

}  // namespace

// ---------------------------------------------------------------- shared page

CUIHonorRewardPage::CUIHonorRewardPage(int windowId, CUIHonorRewardWndManager* owner)
    : CUIBase(windowId), m_owner(owner) {}

void CUIHonorRewardPage::SetMoney(uint32_t low, uint32_t high) {
    std::string text;
    FontClass::FormatNumber(text, int64_t(Money(low, high)));
    honor::SetText(*this, kMoneyText, text);
}

// Pages count from 1. The forced flag is for a changed page count under the same page number:
// going from page 1 of 1 to page 1 of 2 must rewrite the text although the page stays 1.
void CUIHonorRewardPage::ShowPageText(int page, bool forced) {
    if (page == m_currentPage && !forced) return;
    m_currentPage = page;
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", m_currentPage, m_pageCount));
}

void CUIHonorRewardPage::RecountPages() {
    m_pageCount = honor::PageCount(m_itemCount, kCellsPerPage);
    // Keeps the current page within the list when it shrinks: on page 2, a drop from two pages to
    // one moves the view to page 1. Callers follow with a forced ShowPageText, since the text is
    // not written here.
    if (m_currentPage > m_pageCount) m_currentPage = m_pageCount;
}

bool CUIHonorRewardPage::PageClick(int index) {
    int page = m_currentPage;
    switch (index) {
        case kFirstPage: page = 1; break;
        // Previous and next stop at the ends instead of wrapping; on the last page "next" yields
        // the same page and ShowPageText returns early.
        case kPreviousPage: page = std::max(1, m_currentPage - 1); break;
        case kNextPage: page = std::min(m_pageCount, m_currentPage + 1); break;
        case kLastPage: page = m_pageCount; break;
        default: return false;
    }
    honor::PlaySound("click.wav");
    ShowPageText(page, false);
    return true;
}

bool CUIHonorRewardPage::OnLButtonDown() {
    m_hovered = -1;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle) {
            CUIControlBase::CursorPos(m_anchorX, m_anchorY);
        } else if (i >= kFirstCell && i < kFirstCell + kCellsPerPage) {
            // Turns the cell into an index over the whole list: on page 2, control 11 gives (2 -
            // 1) * 15 + (11 - 8) = 18.
            const int index = (m_currentPage - 1) * kCellsPerPage + (i - kFirstCell);
            NuvorItem* item = ItemAt(index);
            // The picked item is remembered only when the pickup succeeded. It stays owned by the
            // page, so whoever deletes the item must also clear m_picked.
            if (honor::PickUpItem(item, PickKind(), index)) {
                m_picked = item;
                m_pickedIndex = index;
            }
        }
        return true;
    }
    return false;
}

bool CUIHonorRewardPage::OnMouseMove() {
    m_hovered = -1;
    int x = 0, y = 0;
    bool moved = false;
    if (honor::DragStep(*this, m_anchorX, m_anchorY, x, y, moved) && moved) {
        // The container is moved rather than this page, because its SetRect places both pages;
        // otherwise the hidden page would appear at the old position after a switch.
        if (m_owner) m_owner->SetRect(x, y, m_owner->GetWidth(), m_owner->GetHeight());
        else SetRect(x, y, m_width, m_height);
    }
    // The loop does not stop at the first control that takes the move, so the others can update
    // their state too; the hovered cell is computed as for a press.
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnMouseMove()) continue;
        if (i >= kFirstCell && i < kFirstCell + kCellsPerPage) m_hovered = (m_currentPage - 1) * kCellsPerPage + (i - kFirstCell);
    }
    return HitTest();
}

void CUIHonorRewardPage::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    // Width and height are ignored: the page keeps the size of its layout and only moves.
    UpdateChildPositions();
}

void CUIHonorRewardPage::DrawItems() {
    // Cells past the end of the list are passed too; ItemAt returns null for them.
    for (int k = 0; k < kCellsPerPage; ++k)
        honor::DrawItemInCell(ItemAt((m_currentPage - 1) * kCellsPerPage + k), GetControl(kFirstCell + k));
}

void CUIHonorRewardPage::ShowHoveredItem() {
    if (m_hovered == -1) return;
    NuvorItem* item = ItemAt(m_hovered);
    if (NuvorItemManager* items = NuvorItemManager::GetInstance(); item && items)
        items->ShowItemInfo(item, true, true, false, false, -1, 0);
}

// ---------------------------------------------------------------- accumulated page

CUIHonorRewardAccWnd::CUIHonorRewardAccWnd(CUIHonorRewardWndManager* owner) : CUIHonorRewardPage(kWindowId, owner) {
    for (QR_ITEM& record : m_records) record = EmptySlot();
    LoadLayout("KillingList_honor_reward_A.ui");
    UpdateChildPositions();
}

CUIHonorRewardAccWnd::~CUIHonorRewardAccWnd() { DeleteItems(); }

// Frees the item objects but leaves the records. Hover and pickup are reset because m_picked may
// point at an item deleted here.
void CUIHonorRewardAccWnd::DeleteItems() {
    for (NuvorItem*& item : m_items) DeleteItem(item);
    m_hovered = -1;
    m_picked = nullptr;
    m_pickedIndex = -1;
}

int CUIHonorRewardAccWnd::PickKind() const { return 26; }

void CUIHonorRewardAccWnd::SetItems(const QR_ITEM* records, int count, uint32_t low, uint32_t high) {
    DeleteItems();
    // The answer holds 30 records: a larger count is not read past them.
    count = records ? std::clamp(count, 0, kSlots) : 0;
    m_itemCount = count;
    SetMoney(low, high);
    // Slots beyond the new count must not keep records of the previous list, so the whole array is
    // reset before copying.
    for (QR_ITEM& record : m_records) record = QR_ITEM();
    for (int i = 0; i < count; ++i) {
        m_records[i] = records[i];
        m_items[i] = MakeItem(records[i]);
    }
    RecountPages();
    // The current page is kept across a refresh if it still exists, so the half-hourly list does
    // not throw the player back to page 1.
    ShowPageText(m_currentPage, true);
}

// Puts one record into the first slot whose id is 0 and refreshes the page text. The count is
// raised first so that the scan includes the slot after the filled ones: with slots 0 to 3 in use
// it becomes 5 and slot 4 is taken.
bool CUIHonorRewardAccWnd::AddItem(const QR_ITEM& record) {
    if (m_itemCount >= kSlots) return false;
    ++m_itemCount;
    for (int i = 0; i < m_itemCount; ++i) {
        if (m_records[i].id != 0) continue;
        DeleteItem(m_items[i]);
        m_records[i] = record;
        m_items[i] = MakeItem(record);
        break;
    }
    RecountPages();
    ShowPageText(m_currentPage, true);
    return true;
}

int CUIHonorRewardAccWnd::CycleSeconds(int64_t serverTime) {
    int32_t hours = 0, minutes = 0, seconds = 0;
    // Moving the clock back a minute makes cycles start at minutes 1 and 31. At 12:31:00 the split
    // sees 30:00, which is 1800 and wraps to 0; at 12:30:59 it sees 29:59, which is 1799, the last
    // second of the cycle.
    CServerTime::SplitSeconds(uint32_t(uint64_t(serverTime)) - 60u, hours, minutes, seconds);
    int n = minutes * 60 + seconds;
    if (n >= kCycleSeconds) n -= kCycleSeconds;
    return n;
}

void CUIHonorRewardAccWnd::RequestList() {
    const uint32_t id = honor::LocalPlayerId();
    SendHonorRewardListRequest(id);
}

void CUIHonorRewardAccWnd::Activate() {
    RequestList();
    // Cleared on opening so that a mark left from an earlier cycle cannot hold back the next
    // refresh.
    m_refresh = 0;
    CUIBase::Activate();
}

bool CUIHonorRewardAccWnd::OnLButtonUp() {
    m_hovered = -1;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kTitle) return true;
        if (i == kSwitchPage) {
            honor::PlaySound("click.wav");
            if (m_owner) m_owner->SelectPage(CUIHonorRewardDecideWnd::kWindowId);
            return true;
        }
        if (i == kCloseButton) {
            honor::PlaySound("click.wav");
            if (m_owner && m_owner->GetManager()) m_owner->GetManager()->CloseWindow(CUIHonorRewardWndManager::kWindowId);
            return true;
        }
        // A control that is no button, such as a cell, does not end the loop. Unless a later
        // button takes it, the release goes on to DropBackOnCells with the picked item.
        if (PageClick(i)) return true;
    }
    honor::DropBackOnCells(*this, kFirstCell, kCellsPerPage, m_picked, m_pickedIndex);
    return false;
}

void CUIHonorRewardAccWnd::Show() {
    if (!honor::LocalPvP()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    DrawItems();
    // The cycle is computed from the server clock while drawing, so the automatic list request
    // below depends on this page being shown.
    const int n = CycleSeconds(g_ServerTime.Now());
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == kCycleGauge) {
            // Scales the elapsed time to the control's width: 900 of 1800 seconds on a width of
            // 180 gives 90. The product is taken in 64 bits, and the gauge skips DrawControl.
            honor::DrawGauge(control, int(int64_t(n) * control->GetWidth() / kCycleSeconds));
            continue;
        }
        if (i == kCycleText) {
            // Runs from 1800 down to 1, so the text goes from 30 minutes 0 seconds to 0 minutes 1
            // second. The request goes out at 29:59 or 29:58, and from 29:57 the mark is cleared
            // for the next cycle.
            const int remaining = kCycleSeconds - n;
            honor::SetText(*this, i, honor::Format(2005013, "%d,%d", remaining / 60, remaining % 60));
            if (remaining / 60 == 29) {
                // The new cycle's list is asked for once, a second or two after it began.
                if (remaining % 60 >= 58 && m_refresh == 0) {
                    m_refresh = 1;
                    RequestList();
                } else if (remaining % 60 <= 57) {
                    m_refresh = 0;
                }
            }
        }
        DrawControl(control);
    }
    // Drawn last so that the item info lies over the cells and buttons.
    ShowHoveredItem();
}

// ---------------------------------------------------------------- decided page

CUIHonorRewardDecideWnd::CUIHonorRewardDecideWnd(CUIHonorRewardWndManager* owner)
    : CUIHonorRewardPage(kWindowId, owner) {
    LoadLayout("KillingList_honor_reward_B.ui");
    // The page addresses controls up to index 25, so a layout with another number of controls
    // makes it unopenable.
    if (GetControlCount() != size_t(kControls)) SetOpenable(false);
    else UpdateChildPositions();
}

CUIHonorRewardDecideWnd::~CUIHonorRewardDecideWnd() { ClearItems(); }

int CUIHonorRewardDecideWnd::PickKind() const { return 27; }

NuvorItem* CUIHonorRewardDecideWnd::ItemAt(int index) const {
    const auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second;
}

// Deletes the items before emptying the map, which holds raw pointers and would not free them.
void CUIHonorRewardDecideWnd::ClearItems() {
    for (auto& [key, item] : m_items) DeleteItem(item);
    m_items.clear();
    m_records.clear();
    m_hovered = -1;
    m_picked = nullptr;
    m_pickedIndex = -1;
}

void CUIHonorRewardDecideWnd::SetItems(const QR_ITEM* records, int count, uint32_t low, uint32_t high) {
    ClearItems();
    m_itemCount = 0;
    SetMoney(low, high);
    count = records ? std::clamp(count, 0, kMaxItems) : 0;
    for (int i = 0; i < count; ++i) {
        // Records with id 0 are skipped and the rest get consecutive keys, since m_itemCount
        // doubles as the next key. Ids 7, 0, 9 end up under keys 0 and 1, with a count of 2.
        if (records[i].id == 0) continue;
        m_records[m_itemCount] = records[i];
        m_items[m_itemCount] = MakeItem(records[i]);
        ++m_itemCount;
    }
    RecountPages();
    ShowPageText(m_currentPage, true);
}

// Both type and id must match; the lowest matching key wins, and -1 means there is none.
int CUIHonorRewardDecideWnd::FindKey(uint32_t type, uint32_t id) const {
    for (const auto& [key, record] : m_records)
        if (record.type == type && record.id == id) return key;
    return -1;
}

// Closes the gaps in the keys while keeping their order, because ItemAt treats a key as a position
// in the list. After key 1 of 0, 1, 2 is erased, the old key 2 becomes 1. Only pointers move; no
// item is created or deleted.
void CUIHonorRewardDecideWnd::Renumber() {
    std::map<int, QR_ITEM> records;
    std::map<int, NuvorItem*> items;
    int key = 0;
    for (auto& [old, record] : m_records) {
        records[key] = record;
        const auto it = m_items.find(old);
        items[key] = it == m_items.end() ? nullptr : it->second;
        ++key;
    }
    m_records.swap(records);
    m_items.swap(items);
}

QR_ITEM CUIHonorRewardDecideWnd::RemoveItem(uint32_t type, uint32_t id) {
    const int key = FindKey(type, id);
    if (key < 0) return QR_ITEM();
    // Copied before the erase, since the caller gets the record back after it has left the page.
    // An unknown item returns a default record and changes nothing.
    const QR_ITEM copy = m_records[key];
    m_records.erase(key);
    if (auto it = m_items.find(key); it != m_items.end()) {
        // Compared before DeleteItem nulls the pointer, so the page does not hold on to a deleted
        // item.
        if (m_picked == it->second) m_picked = nullptr;
        DeleteItem(it->second);
        m_items.erase(it);
    }
    --m_itemCount;
    m_hovered = -1;
    Renumber();
    RecountPages();
    ShowPageText(m_currentPage, true);
    return copy;
}

// Frees the take button, posts a message only for an amount above zero, and shows zero because the
// money has left the page.
void CUIHonorRewardDecideWnd::OnAcceptAnswer(uint32_t low, uint32_t high) {
    m_takeMoney = 0;
    if (int64_t(Money(low, high)) > 0) honor::Post(honor::Text(2006028), 12);
    SetMoney(0, 0);
}

void CUIHonorRewardDecideWnd::Activate() {
    SendHonorRewardDecideListRequest(honor::LocalPlayerId());
    CUIBase::Activate();
}

bool CUIHonorRewardDecideWnd::OnLButtonUp() {
    m_hovered = -1;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kSwitchPage) {
            honor::PlaySound("click.wav");
            if (m_owner) m_owner->SelectPage(CUIHonorRewardAccWnd::kWindowId);
        } else if (i == kCloseButton) {
            honor::PlaySound("click.wav");
            if (m_owner && m_owner->GetManager()) m_owner->GetManager()->CloseWindow(CUIHonorRewardWndManager::kWindowId);
        } else if (i == kTakeMoney) {
            honor::PlaySound("click.wav");
            // One request until its answer comes back.
            if (m_takeMoney == 0) {
                m_takeMoney = 1;
                SendHonorRewardTakeMoney(honor::LocalPlayerId());
            }
        } else {
            PageClick(i);
        }
        return true;
    }
    honor::DropBackOnCells(*this, kFirstCell, kCellsPerPage, m_picked, m_pickedIndex);
    return false;
}

void CUIHonorRewardDecideWnd::Show() {
    if (!honor::LocalPvP()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    DrawItems();
    for (int i = 0; i < int(GetControlCount()); ++i) DrawControl(GetControl(i));
    ShowHoveredItem();
}

// ---------------------------------------------------------------- container

CUIHonorRewardWndManager::CUIHonorRewardWndManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_acc = new CUIHonorRewardAccWnd(this);
    m_decide = new CUIHonorRewardDecideWnd(this);
    m_acc->SetParent(this);
    m_decide->SetParent(this);
    // Chosen without Activate, so no list is requested until the container itself is opened.
    m_current = m_acc;
    // No layout of its own: it stands where the accumulated page is laid out.
    m_x = m_acc->GetX();
    m_y = m_acc->GetY();
    m_width = m_acc->GetWidth();
    m_height = m_acc->GetHeight();
}

CUIHonorRewardWndManager::~CUIHonorRewardWndManager() {
    delete m_acc;
    delete m_decide;
}

// Choosing the page already current does nothing, so its list is not requested again. An id other
// than 474 or 475 leaves no current page, which the forwarding methods check for.
void CUIHonorRewardWndManager::SelectPage(int windowId) {
    if (m_current && m_current->GetId() == windowId) return;
    if (m_current) m_current->Deactivate();
    m_current = windowId == CUIHonorRewardDecideWnd::kWindowId ? static_cast<CUIBase*>(m_decide)
                : windowId == CUIHonorRewardAccWnd::kWindowId  ? static_cast<CUIBase*>(m_acc)
                                                               : nullptr;
    if (m_current) m_current->Activate();
}

void CUIHonorRewardWndManager::AddAccItem(const QR_ITEM& record) { m_acc->AddItem(record); }

void CUIHonorRewardWndManager::SetAccList(const QR_ITEM* records, int count, uint32_t low, uint32_t high) {
    m_acc->SetItems(records, count, low, high);
}

void CUIHonorRewardWndManager::SetAccMoney(uint32_t low, uint32_t high) { m_acc->SetMoney(low, high); }

void CUIHonorRewardWndManager::SetDecideList(const QR_ITEM* records, int count, uint32_t low, uint32_t high) {
    m_decide->SetItems(records, count, low, high);
}

QR_ITEM CUIHonorRewardWndManager::RemoveDecideItem(uint32_t type, uint32_t id) { return m_decide->RemoveItem(type, id); }

void CUIHonorRewardWndManager::OnTakeMoneyAnswer(uint32_t low, uint32_t high) { m_decide->OnAcceptAnswer(low, high); }

void CUIHonorRewardWndManager::Activate() {
    // Tested before the base call, so activating an already open window does not replay the sound.
    // The current page is activated either way and asks for its list.
    if (!m_active) honor::PlaySound("honor\\honor_reaminItem.wav");
    CUIBase::Activate();
    if (m_current) m_current->Activate();
}

void CUIHonorRewardWndManager::Deactivate() {
    CUIBase::Deactivate();
    if (m_current) m_current->Deactivate();
}

void CUIHonorRewardWndManager::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    // Both pages move, not only the visible one, so a switch does not make the window jump. The
    // stored size is passed on in place of the arguments.
    m_acc->SetRect(x, y, m_width, m_height);
    m_decide->SetRect(x, y, m_width, m_height);
}

void CUIHonorRewardWndManager::OnModelChanged(int change) {
    using namespace honorreward;
    // Both lists arrive through the same board records, so the change value alone tells which page
    // they belong to. The pages copy what they need.
    const HonorRewardBoard& board = GetHonorRewardBoard();
    const int count = int(board.records.size());
    switch (change) {
        case kItemReceived: AddAccItem(board.item); break;
        case kItemDecided:
            // The argument is evaluated first: the item leaves the decided page, and its old
            // record goes to the receiver together with the decided data. If the page did not hold
            // it, a default record is passed.
            ReceiveDecidedHonorItem(RemoveDecideItem(board.decided.type, board.decided.id), board.decided);
            break;
        case kOwnRewardList: SetAccList(board.records.data(), count, board.low, board.high); break;
        case kDecideList: SetDecideList(board.records.data(), count, board.low, board.high); break;
        case kMoneyTakeRefused: GetDecidePage()->ReleaseTakeMoney(); break;
        case kMoneyTaken: OnTakeMoneyAnswer(board.low, board.high); break;
        case kAccMoney: SetAccMoney(board.low, board.high); break;
        default: break;
    }
}
