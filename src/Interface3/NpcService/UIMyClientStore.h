#pragma once
// Window 33, laid out by "UserTrade_1.ui": the player's own street stall. The goods stay in the
// inventory (marked in use while listed); the server runs the stall, this window keeps the list,
// the prices and whether the stall is open.
#include "Interface3/NpcService/StallGoodsWindow.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMoneyExplain;
class CUIItemCountInput;
class CUIMgr;
class NuvorItem;

class CUIMyClientStore : public StallGoodsWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = 33;
    static constexpr int kMaxTitle = 100;
    static constexpr int kTitleInputLimit = 64;
    enum Control {
        kTitleBar = 0, kCloseButton = 1, kOpenButton = 2, kStopButton = 3, kTakeOffButton = 4, kFirstSlot = 5,
        kOwnerName = 23, kTitleEdit = 24, kClosedDecor = 25, kOpenDecor = 26, kPriceText = 27, kRateText = 28,
        kControlCount = 29
    };

    explicit CUIMyClientStore(CUIMgr* manager);
    ~CUIMyClientStore() override;

    bool CanOpen() override;
    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    bool HitTest() override;
    // Keys typed while the price input is up go to its entry.
    bool OnChar(int ch, int flags) override;
    void ResetPosition() override { ResetToLayout(); }

    // The stall's list.
    bool AddGoods(NuvorItem* item, int64_t price);
    void RemoveGoods(int slot);
    NuvorItem* GetSelectedGoods() const;
    bool HasDistinctGoods() const;
    // The item the cursor carries offered to the stall; true when the release was used.
    bool OfferCarriedItem(NuvorItem* item);
    void OpenPriceInput(NuvorItem* item);
    void ClosePriceInput();
    // 0x1D05 with the title box's text and the goods; false when nothing went out.
    bool RequestOpenStall();
    bool RequestCloseStall();
    // The take-off button: locally while not open, by 0x1D0B while open.
    void TakeOffSelected();

    void OnSetupBegun();
    void OnStallOpened();
    void OnStallClosed();
    void OnGoodsSold(int slot, int64_t money);
    void ResetStall();
    void ClearStall();
    // The player stopped selling while the window is closed: the list goes, and the window with it.
    void OnModelChanged(int change) override;
    static void ShowStoreError(int code);

    bool IsStallOpen() const { return m_open; }
    CUIItemCountInput* GetPriceInput() const { return m_priceInput.get(); }
    NuvorItem* GetItemBeingPriced() const { return m_pricing; }
    bool IsLaidOutAsExpected() const { return int(GetControlCount()) == kControlCount; }

private:
    bool IsControlHidden(int index) const;
    void ReleaseStallSlots();

    NuvorItem* m_pricing = nullptr;
    std::unique_ptr<CUIItemCountInput> m_priceInput;
    bool m_open = false;
};
