/*
 * Declares two item pages on a common base and the container that owns them. The base keeps
 * paging, hover and pickup state and reaches the items through ItemAt, so each page can store them
 * its own way: fixed slots in one, maps in the other. The container holds a current page, forwards
 * input and drawing to it, and routes model changes to the page they concern even when it is
 * hidden.
 */
#pragma once
// Window 473: the honor rewards, a container of two pages. The accumulated page (475,
// "KillingList_honor_reward_A.ui") gathers up to 30 items and money over a half-hour cycle; the
// decided page (474, "KillingList_honor_reward_B.ui") holds up to 60 items to drag into a bag and
// money to take.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "item/QrItem.h"

#include <cstdint>
#include <map>

class CUIMgr;
class CUIHonorRewardWndManager;
class NuvorItem;

// What both pages share: 15 item cells a page, paging, dragging the container, the money text.
class CUIHonorRewardPage : public CUIBase {
public:
    static constexpr int kCellsPerPage = 15;
    // The 15 cells take the indexes 8 to 22, directly before the money text at 23; kCellsPerPage
    // and this layout must change together.
    enum Control {
        kTitle = 0, kSwitchPage = 1, kCloseButton = 2, kPageText = 3, kFirstPage = 4, kPreviousPage = 5,
        kNextPage = 6, kLastPage = 7, kFirstCell = 8, kMoneyText = 23,
    };

    CUIHonorRewardPage(int windowId, CUIHonorRewardWndManager* owner);

    void SetMoney(uint32_t low, uint32_t high);
    void ShowPageText(int page, bool forced);
    // Call after m_itemCount changes and before the forced ShowPageText, which prints the new page
    // count.
    void RecountPages();
    int GetItemCount() const { return m_itemCount; }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetHovered() const { return m_hovered; }

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;

protected:
    // Takes an index over the whole list, not a cell number, and returns null where there is no
    // item. The page keeps ownership.
    virtual NuvorItem* ItemAt(int index) const = 0;
    // Passed to honor::PickUpItem along with the index; each page returns its own number, so a
    // pickup can be told apart by page.
    virtual int PickKind() const = 0;
    // The paging buttons 4..7; false for another index.
    bool PageClick(int index);
    void DrawItems();
    void ShowHoveredItem();

    CUIHonorRewardWndManager* m_owner;
    // Index over the whole list of the item under the mouse, or -1. Mouse events reset it before
    // looking again.
    int m_hovered = -1;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_itemCount = 0;
    int m_anchorX = 0, m_anchorY = 0;
    // Borrowed from the page's own items, so it must be cleared when that item is deleted.
    NuvorItem* m_picked = nullptr;
    int m_pickedIndex = -1;
};

class CUIHonorRewardAccWnd : public CUIHonorRewardPage {
public:
    static constexpr int kWindowId = 475;
    static constexpr int kSlots = 30;
    static constexpr int kCycleGauge = 26, kCycleText = 27;
    static constexpr int kCycleSeconds = 1800;

    explicit CUIHonorRewardAccWnd(CUIHonorRewardWndManager* owner);
    ~CUIHonorRewardAccWnd() override;

    void SetItems(const QR_ITEM* records, int count, uint32_t low, uint32_t high);
    // False when all 30 slots are taken.
    bool AddItem(const QR_ITEM& record);
    // The slot is not checked here, unlike in Item: callers must keep it within 0 to 29.
    const QR_ITEM& Record(int slot) const { return m_records[slot]; }
    NuvorItem* Item(int slot) const { return slot >= 0 && slot < kSlots ? m_items[slot] : nullptr; }
    // Seconds elapsed in the server clock's half hour (cycles start at minutes 1 and 31).
    static int CycleSeconds(int64_t serverTime);
    void RequestList();

    void Activate() override;
    bool OnLButtonUp() override;
    void Show() override;

protected:
    NuvorItem* ItemAt(int index) const override { return Item(index); }
    int PickKind() const override;

private:
    void DeleteItems();

    // 1 once the current cycle's list has been requested from Show, which draws repeatedly and
    // would otherwise send a request on each draw in that window of two seconds.
    int m_refresh = 0;
    // Records and items run in parallel: slot i of one describes slot i of the other. The items
    // are owned here and freed by DeleteItems.
    QR_ITEM m_records[kSlots];
    NuvorItem* m_items[kSlots] = {};
};

class CUIHonorRewardDecideWnd : public CUIHonorRewardPage {
public:
    static constexpr int kWindowId = 474;
    static constexpr int kMaxItems = 60;
    // The exact number of controls the layout must have; the take button is the last of them, at
    // index 25.
    static constexpr int kControls = 26;
    static constexpr int kTakeMoney = 25;

    explicit CUIHonorRewardDecideWnd(CUIHonorRewardWndManager* owner);
    ~CUIHonorRewardDecideWnd() override;

    void SetItems(const QR_ITEM* records, int count, uint32_t low, uint32_t high);
    // Returns the removed record, or a default one when no item matches. Later items move up, so
    // indexes taken before the call are no longer valid.
    QR_ITEM RemoveItem(uint32_t type, uint32_t id);
    void ClearItems();
    int FindKey(uint32_t type, uint32_t id) const;
    void Renumber();
    void OnAcceptAnswer(uint32_t low, uint32_t high);
    // A refused take-money answer frees the button as well.
    void ReleaseTakeMoney() { m_takeMoney = 0; }
    bool IsTakingMoney() const { return m_takeMoney != 0; }
    const std::map<int, QR_ITEM>& Records() const { return m_records; }

    void Activate() override;
    bool OnLButtonUp() override;
    void Show() override;

protected:
    NuvorItem* ItemAt(int index) const override;
    int PickKind() const override;

private:
    // 1 while a take-money request awaits its answer. Both the accepting and the refusing answer
    // must clear it, or the button would stay dead.
    int m_takeMoney = 0;
    // Both maps use the same keys, 0 to count - 1 without gaps, which serve as list positions;
    // Renumber restores this after a removal.
    std::map<int, QR_ITEM> m_records;
    std::map<int, NuvorItem*> m_items;
};

class CUIHonorRewardWndManager : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorRewardWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;

    explicit CUIHonorRewardWndManager(CUIMgr* manager);
    ~CUIHonorRewardWndManager() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Takes the window id of a page, 474 or 475, and activates that page, which requests its list.
    void SelectPage(int windowId);
    void AddAccItem(const QR_ITEM& record);
    void SetAccList(const QR_ITEM* records, int count, uint32_t low, uint32_t high);
    void SetAccMoney(uint32_t low, uint32_t high);
    void SetDecideList(const QR_ITEM* records, int count, uint32_t low, uint32_t high);
    QR_ITEM RemoveDecideItem(uint32_t type, uint32_t id);
    void OnTakeMoneyAnswer(uint32_t low, uint32_t high);

    // The counterpart the kill pages store; the bags send it with a decided item (0x1466).
    void SetCounterpart(uint32_t type, uint32_t id) {
        m_counterpartType = type;
        m_counterpartId = id;
    }
    uint32_t GetCounterpartType() const { return m_counterpartType; }
    uint32_t GetCounterpartId() const { return m_counterpartId; }

    CUIHonorRewardAccWnd* GetAccPage() const { return m_acc; }
    CUIHonorRewardDecideWnd* GetDecidePage() const { return m_decide; }
    CUIBase* GetCurrentPage() const { return m_current; }

    bool OnLButtonDown() override { return m_current && m_current->OnLButtonDown(); }
    bool OnLButtonUp() override { return m_current && m_current->OnLButtonUp(); }
    bool OnMouseMove() override { return m_current && m_current->OnMouseMove(); }
    bool OnRButtonDown() override { return m_current && m_current->OnRButtonDown(); }
    bool OnRButtonUp() override { return m_current && m_current->OnRButtonUp(); }
    bool OnMouseWheel(int delta) override { return m_current && m_current->OnMouseWheel(delta); }
    // Asks the page's rectangle rather than its HitTest; without a current page the window is not
    // hit.
    bool HitTest() override { return m_current && m_current->IsMouseInRect(); }
    void Show() override {
        if (m_current) m_current->Show();
    }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

private:
    CUIMgr* m_manager;
    // Both pages live as long as the container, which creates them in its constructor and deletes
    // them in its destructor.
    CUIHonorRewardAccWnd* m_acc = nullptr;
    CUIHonorRewardDecideWnd* m_decide = nullptr;
    // Points to one of the two pages above or is null; it owns nothing.
    CUIBase* m_current = nullptr;
    uint32_t m_counterpartType = 0, m_counterpartId = 0;
};
