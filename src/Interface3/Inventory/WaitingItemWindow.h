#pragma once
// The event (246) and mall (247) item windows: the items the server keeps for the player, taken out
// by dragging them onto the inventory. The 10-slot forms show the whole container; the 30-slot forms
// show it a page at a time and work as one window with two tabs (both open at one place, one shown).
// 10-slot layouts (12 controls): 0 title bar, 1 close, 2-11 cells. 30-slot layouts (38 controls):
// 0 title bar, 1 close, 2 tab, 3 page text, 4-33 cells, 34 previous, 35 next, 36 first, 37 last.
#include "Interface/UIBase.h"
#include "Interface3/Inventory/WaitingItemPager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class CWaitingItemInven;
class NuvorItem;

class CUIWaitingItemWindow : public CUIBase, public WaitingItemPager, public screens::ModelListener {
public:
    static constexpr int kEventWindowId = screens::kEventItemWindow, kMallWindowId = screens::kMallItemWindow;
    static constexpr int kPrevious = 34, kNext = 35, kFirst = 36, kLast = 37, kLastPage = 256;
    // Open parameter of the hidden tab of the pair.
    static constexpr int kHiddenTab = 2;

    CUIWaitingItemWindow(int id, CUIMgr* manager, const char* layout, bool paged);
    CUIMgr* GetManager() const { return m_manager; }
    bool IsMall() const { return GetId() == kMallWindowId; }
    bool IsPaged() const { return m_paged; }
    int OtherId() const { return IsMall() ? kEventWindowId : kMallWindowId; }
    const std::vector<CUIControlBase*>& Cells() const { return m_cells; }

    // The player's container this window shows; null without player or container.
    CWaitingItemInven* Container() const;
    void PickSlotItem(int slot);
    void DrawSlotItems();
    // One icon with its stack count (shared with the instance-dungeon windows).
    static void DrawItemIcon(NuvorItem* item, int x, int y);
    void SetPageText(int current, int pages);
    void RequestPage();
    void SetLongPageDelay(bool longDelay) { pageDelay = longDelay ? 10 : 1; }
    // The mall form's take answer: one item fewer, the page asked again.
    void OnItemTaken();
    // The paged forms hear the page answers and the mall form the take answer.
    void OnModelChanged(int change) override;
    void SetPagingEnabled(bool on);
    bool IsCloseEnabled() const;
    void UpdatePageLock();
    void NotifyPagingLocked();
    static uint32_t SecondsClock();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    bool shown = true;
    uint32_t requestTime = 0;

protected:
    void OnPageChanged() override { SetPageText(currentPage, pageCount); }

private:
    bool LaidOut() const { return GetControlCount() == size_t(m_paged ? 38 : 12); }
    int FirstCell() const { return m_paged ? 4 : 2; }
    // A paging button's step: previous = current, the new page asked for, the text rewritten.
    void GoTo(int page);

    CUIMgr* m_manager;
    bool m_paged;
    std::vector<CUIControlBase*> m_cells;
    int m_dragX = 0, m_dragY = 0;
};
