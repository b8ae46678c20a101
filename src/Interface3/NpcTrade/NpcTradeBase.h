#pragma once
// One goods page of an NPC shop: 30 cells over one of the NPC's shop inventories, the price of the
// picked goods, the buy, close and sibling-page buttons, and the trade operations every page shares
// (the count input, the checks before a purchase, the sale of a dropped inventory item, the close
// when the player walks away). The page's row in the page table says what it is.
#include "Interface/UIBase.h"
#include "Interface3/NpcTrade/NpcTradeTables.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNpc;
class CNpcTrader;
class CNpcTrade;
class CUIControlScrollBar;
class CUIDisCount;
class CUIItemCountInput;
class CInventorySlotManager;
class NuvorItem;
class NuvorItemBase;

class CNpcTradeBase : public CUIBase {
public:
    static constexpr float kServiceDistance = 1000.0f;
    static constexpr int kLowestBundleLimit = 250;
    // The purchase messages carry the count in one byte.
    static constexpr int64_t kWireCountLimit = 255;

    // page: the row of the page table (npctrade::Pages()).
    CNpcTradeBase(CNpcTrader* container, int page);
    ~CNpcTradeBase() override;

    const npctrade::PageSpec& Spec() const { return npctrade::Pages()[size_t(m_page)]; }
    int GetPageRow() const { return m_page; }
    // Whether the layout held the page's control count (otherwise it draws and takes nothing).
    bool IsLaidOutAsExpected() const { return !m_cells.empty(); }

    // ---- trade operations ----
    void StartBuy();
    void OpenCountInput();
    // Posts the text of a trade error code (7, 14, 40, 53).
    static void ShowTradeError(int code);
    bool IsCountInputOpen() const { return m_countInput != nullptr; }
    CUIItemCountInput* GetCountInput() const { return m_countInput.get(); }
    // inventory := the page's shop inventory; true (slot := cellIndex) when the NPC exists and the
    // index lies below that inventory's slot count.
    bool GetGoodsSlot(int cellIndex, int& inventory, int& slot) const;
    // The coupon purchase: its dialog at the cursor, the coupon dropped into it, the money check
    // and the 26-byte purchase, and the three ways the dialog closes.
    void OpenCouponDialog();
    void PlaceCoupon();
    bool HasMoneyForCount() const;
    void SendCouponBuy(int64_t amount);
    void CloseCouponDialog();
    void CancelCouponDialog();
    void EndCouponDialog();
    CUIDisCount* GetCouponDialog() const { return m_couponDialog.get(); }

    // ---- window slots ----
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    // ---- state read by the container and by tests ----
    int GetScrollPosition() const;
    int GetShopInventory() const { return m_shopInventory; }
    int GetSelectedInventory() const { return m_selectedInventory; }
    int GetSelectedSlot() const { return m_selectedSlot; }
    // The picked goods as the NPC's shop holds them now; null when none, or when the NPC or its
    // goods are gone.
    NuvorItem* SelectedGoods() const;
    // The cell control of cell i (0..29), null without cells.
    CUIControlBase* GetCell(int i) const;
    CUIControlScrollBar* GetScrollBar() const { return m_scrollBar; }
    // The shop slot cell i shows.
    int SlotOfCell(int i) const { return GetScrollPosition() * npctrade::kCellsPerRow + i; }
    // The price the page shows for goods: stack x unit price, with the mode-2 factor and the NPC's
    // tax as the page's variant and the switches ask.
    int64_t ShownPrice(const NuvorItemBase& goods) const;
    // Whether price marker m (0..2) is drawn in the current trade mode.
    bool IsMarkerShown(int marker) const;
    int64_t count = -1;
    uint8_t countInputPending = 0;
    uint8_t couponMode = 0;
    int lastCount = 0;
    // The inventory item put into the coupon dialog (not owned; marked in use while placed).
    NuvorItem* coupon = nullptr;

protected:
    CNpcTrade* Frame() const;
    CNpc* FindNpc() const;
    const CInventorySlotManager* ShopGoods() const;
    // The goods the mouse carries, checked against the shop they came from; drops them from the
    // mouse when that NPC or slot no longer holds them.
    NuvorItem* CarriedGoods() const;
    void SelectGoods(int inventory, int slot);
    void ClearSelection();
    void CloseCountInput();
    void SendPurchase(int64_t amount);
    // The OK or Cancel the coupon dialog reported.
    void OnCouponDialogResult(int result);
    // The base handlers of every page (a count input first; the sale; the scroll bar).
    bool BaseLButtonDown();
    bool BaseLButtonUp();
    bool BaseMouseMove();
    // A release while the coupon dialog is up: the coupon drop, then the dialog's OK or Cancel.
    bool CouponDialogLButtonUp();
    void DrawCells();
    void DrawControls();
    void ShowPrice();
    void SetRangeFromShop();

private:
    CNpcTrader* m_container;
    int m_page;
    int m_dragX = 0, m_dragY = 0;
    int m_scrollPosition = 0;
    int m_shopInventory = 0;
    EntityKey m_npcKeyCopy;
    std::vector<CUIControlBase*> m_cells;
    NuvorItem* m_hovered = nullptr;
    int m_selectedInventory = -1, m_selectedSlot = -1;
    CUIControlScrollBar* m_scrollBar = nullptr;
    std::unique_ptr<CUIItemCountInput> m_countInput;
    std::unique_ptr<CUIDisCount> m_couponDialog;
    // The goods of the last purchase made through the count input: NPC, inventory and slot.
    EntityKey m_lastNpc;
    int m_lastInventory = -1, m_lastSlot = -1;
    // "pScript is null" goes out once per selection.
    bool m_missingScriptReported = false;
};
