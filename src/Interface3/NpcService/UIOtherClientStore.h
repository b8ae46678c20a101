#pragma once
// Window 34, laid out by "UserTrade_2.ui": another player's open street stall. It owns copies of
// the seller's goods made from the goods list; a purchase goes out as 0x1D09 and its answer puts
// the bought item into the inventory.
#include "Interface3/NpcService/StallGoodsWindow.h"
#include "Network/StoreMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>

class CMoneyExplain;
class CUIMgr;
class NuvorItem;

class CUIOtherClientStore : public StallGoodsWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = 34;
    static constexpr float kSellerDistance = 1000.0f;
    enum Control {
        kTitleBar = 0, kCloseButton = 1, kBuyButton = 2, kCloseButton2 = 3, kFirstSlot = 4, kSellerName = 22,
        kPriceText = 24, kStallTitle = 25, kControlCount = 26
    };

    explicit CUIOtherClientStore(CUIMgr* manager);
    ~CUIOtherClientStore() override;
    bool IsLaidOutAsExpected() const { return int(GetControlCount()) == kControlCount; }

    // The seller whose stall the goods request asked for (the player's pending action sets it).
    uint32_t sellerId = 0;
    // The trade search's ticket opened this seller's stall from afar: the window then stays open
    // however far the seller stands, while the scene shows the seller, until it closes.
    void VisitFromAfar(uint32_t seller) {
        sellerId = seller;
        m_fromAfar = true;
    }
    bool IsVisitFromAfar() const { return m_fromAfar; }
    void OnModelChanged(int change) override;

    void FillGoods(const StallGoodsList& list);
    void ClearGoods();
    void CloseIfShowing(uint32_t playerId);
    bool CheckBuyMoney() const;
    // The carried receive check (weight and free bag slot); its item error shown on a refusal.
    bool CheckCanReceiveItem(const NuvorItem* goods) const;
    bool RequestBuy(int slot, const NuvorItem* goods);
    // Goods carried from this window to the inventory, found again by their slot.
    bool BuyCarried(int slot);
    void OnBuyResult(int slot, const QR_ITEM& record, int64_t money);
    // The item of a purchase answer into its inventory place and the money, also while the window
    // is gone; the new item, or null when it could not be placed.
    static NuvorItem* ApplyBoughtItem(const QR_ITEM& record, int64_t money);
    static void ShowOtherStoreError(int code);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override { CUIBase::Activate(); }
    void Deactivate() override;
    void ResetPosition() override { ResetToLayout(); }

private:
    void DeleteGoods(int slot);
    bool m_fromAfar = false;
};
