#pragma once
// Window 506, "KillingList_honor_reward_C.ui": the reward items and money of another player's honor
// reward notice (0x1468), 15 cells a page, items can be hovered and picked up (kind 26).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "item/QrItem.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIHonorWinRewardWnd : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorWinRewardWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kCellsPerPage = 15;
    static constexpr int kSlots = 30;
    static constexpr int kPickKind = 26;
    enum Control {
        kTitle = 0, kCloseButton = 2, kPageText = 3, kFirstPage = 4, kPreviousPage = 5, kNextPage = 6, kLastPage = 7,
        kFirstCell = 8, kMoneyText = 23, kCycleText = 26,
    };

    explicit CUIHonorWinRewardWnd(CUIMgr* manager);
    ~CUIHonorWinRewardWnd() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SetRewardItems(const QR_ITEM* records, int count, int64_t money);
    void SetPage(int page, bool force);

    int GetItemCount() const { return m_itemCount; }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    NuvorItem* Item(int index) const { return index >= 0 && index < kSlots ? m_items[index] : nullptr; }
    const QR_ITEM& Record(int index) const { return m_records[index]; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    void DeleteItems();

    int m_hovered = -1;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_itemCount = 0;
    int m_anchorX = 0, m_anchorY = 0;
    CUIMgr* m_manager;
    NuvorItem* m_picked = nullptr;
    int m_pickedIndex = -1;
    QR_ITEM m_records[kSlots];
    NuvorItem* m_items[kSlots] = {};
};
