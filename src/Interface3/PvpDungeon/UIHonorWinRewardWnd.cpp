/*
 * Shows the items and money of a reward notice in a paged grid of cells. OnModelChanged passes the
 * kept board to SetRewardItems, which builds the window's own NuvorItem objects and refreshes the
 * page text through SetPage. Drawing, hovering and picking all turn a cell on the current 1-based
 * page into an index into the same item array. The window owns those items and frees them in
 * DeleteItems, for a new list and on destruction.
 */
#include "Interface3/PvpDungeon/UIHonorWinRewardWnd.h"

#include "Network/HonorRewardMessages.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <algorithm>

CUIHonorWinRewardWnd::CUIHonorWinRewardWnd(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("KillingList_honor_reward_C.ui");
    UpdateChildPositions();
}

CUIHonorWinRewardWnd::~CUIHonorWinRewardWnd() { DeleteItems(); }

// Frees the items through references to the slots, so each slot is nulled in place. The hover and
// pick state is reset too, since it would otherwise point at deleted items.
void CUIHonorWinRewardWnd::DeleteItems() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (NuvorItem*& item : m_items) {
        if (!item) continue;
        // The socket info is looked up by the item, so it has to go while the item still exists.
        if (items) items->RemoveSocketInfo(item);
        delete item;
        item = nullptr;
    }
    m_hovered = -1;
    m_picked = nullptr;
    m_pickedIndex = -1;
}

void CUIHonorWinRewardWnd::SetRewardItems(const QR_ITEM* records, int count, int64_t money) {
    DeleteItems();
    // The store holds 30 records: a larger count is not copied past it.
    count = records ? std::clamp(count, 0, kSlots) : 0;
    m_itemCount = count;
    std::string text;
    FontClass::FormatNumber(text, money);
    honor::SetText(*this, kMoneyText, text);
    // Clears all slots first, so a shorter list leaves no records of the previous one behind.
    for (QR_ITEM& record : m_records) record = QR_ITEM();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        m_records[i] = records[i];
        m_items[i] = items ? items->CreateItem(records[i]) : nullptr;
    }
    m_pageCount = honor::PageCount(count, kCellsPerPage);
    if (m_currentPage > m_pageCount) m_currentPage = m_pageCount;
    // Forced, because the page count in the text may have changed even when the page number has
    // not.
    SetPage(m_currentPage, true);
}

void CUIHonorWinRewardWnd::SetPage(int page, bool force) {
    if (page == m_currentPage && !force) return;
    m_currentPage = page;
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", page, m_pageCount));
}

bool CUIHonorWinRewardWnd::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle) {
            CUIControlBase::CursorPos(m_anchorX, m_anchorY);
        } else if (i >= kFirstCell && i < kFirstCell + kCellsPerPage) {
            // Pages count from 1 and cells from 0: the fourth cell of page 2 is (2 - 1) * 15 + 3 =
            // 18.
            const int index = (m_currentPage - 1) * kCellsPerPage + (i - kFirstCell);
            if (honor::PickUpItem(Item(index), kPickKind, index)) {
                m_picked = Item(index);
                m_pickedIndex = index;
            }
        }
        return true;
    }
    return false;
}

bool CUIHonorWinRewardWnd::OnMouseMove() {
    int x = 0, y = 0;
    bool moved = false;
    if (honor::DragStep(*this, m_anchorX, m_anchorY, x, y, moved) && moved) SetRect(x, y, m_width, m_height);
    // Hover is worked out afresh on every move; -1 makes Item return null, so Show draws no item
    // info.
    m_hovered = -1;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnMouseMove()) continue;
        if (i >= kFirstCell && i < kFirstCell + kCellsPerPage) m_hovered = (m_currentPage - 1) * kCellsPerPage + (i - kFirstCell);
    }
    return HitTest();
}

bool CUIHonorWinRewardWnd::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Only the title, the close button and the four paging buttons react to a release; cells
        // are left to the drop below.
        if (i != kTitle && i != kCloseButton && (i < kFirstPage || i > kLastPage)) continue;
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kTitle) return true;
        honor::PlaySound("click.wav");
        int page = m_currentPage;
        switch (i) {
            case kCloseButton:
                if (m_manager) m_manager->CloseWindow(kWindowId);
                return true;
            case kFirstPage: page = 1; break;
            case kPreviousPage: page = std::max(1, m_currentPage - 1); break;
            case kNextPage: page = std::min(m_pageCount, m_currentPage + 1); break;
            // After the filter above, only the last-page button can arrive here.
            default: page = m_pageCount; break;
        }
        SetPage(page, false);
        return true;
    }
    // No button took the release, so a picked item may be coming back to the cells.
    honor::DropBackOnCells(*this, kFirstCell, kCellsPerPage, m_picked, m_pickedIndex);
    return false;
}

void CUIHonorWinRewardWnd::Show() {
    if (!honor::LocalPvP()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // Items are drawn after the images and before the controls, and the hovered item's info comes
    // last, on top of everything.
    for (int k = 0; k < kCellsPerPage; ++k)
        honor::DrawItemInCell(Item((m_currentPage - 1) * kCellsPerPage + k), GetControl(kFirstCell + k));
    honor::SetText(*this, kCycleText, honor::Format(2005013, "%d,%d", 30, 0));
    for (int i = 0; i < int(GetControlCount()); ++i) DrawControl(GetControl(i));
    if (NuvorItem* item = Item(m_hovered))
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void CUIHonorWinRewardWnd::OnModelChanged(int change) {
    if (change != honorreward::kOthersRewardList) return;
    const HonorRewardBoard& board = GetHonorRewardBoard();
    // The amount arrives in two halves: high 1 and low 5 give 4294967301. Widening before the
    // shift keeps the high half's bits.
    SetRewardItems(board.records.data(), int(board.records.size()), int64_t(uint64_t(board.high) << 32 | board.low));
}
