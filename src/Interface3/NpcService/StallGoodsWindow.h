#pragma once
// What the own stall (33) and a visited stall (34) share: 18 goods cells with their prices, the
// selected and the hovered goods, the price box with its amount tip, and the drag by control 0.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <memory>

class CMoneyExplain;
class CUIMgr;
class NuvorItem;

class StallGoodsWindow : public CUIBase {
public:
    static constexpr int kSlots = 18;

    StallGoodsWindow(int windowId, CUIMgr* manager, int firstCell, int priceText);
    ~StallGoodsWindow() override;
    CUIMgr* GetManager() const { return m_manager; }

    NuvorItem* GetGoods(int slot) const { return slot >= 0 && slot < kSlots ? m_goods[size_t(slot)] : nullptr; }
    int64_t GetPrice(int slot) const { return slot >= 0 && slot < kSlots ? m_prices[size_t(slot)] : 0; }
    int GetGoodsCount() const { return m_goodsCount; }
    int GetSelectedSlot() const { return m_selected; }
    void SelectSlot(int slot) { m_selected = slot; }

protected:
    // The drag by control 0, then the goods (or the price box) under the cursor.
    void HoverGoods();
    // The price box shows the selected goods' price, empty without them.
    void ShowSelectedPrice();
    // The selected goods' cell highlight, then the goods over their cells (the icons' layer lies above
    // the controls').
    void DrawSelectionAndGoods();
    // The selected goods' price as an amount tip while the price box is hovered in the focus window.
    void ShowPriceTip();

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::array<NuvorItem*, kSlots> m_goods{};
    std::array<int64_t, kSlots> m_prices{};
    int m_goodsCount = 0;
    NuvorItem* m_hovered = nullptr;
    std::unique_ptr<CMoneyExplain> m_money;
    bool m_priceHovered = false;
    int m_selected = -1;
    int m_hoveredSlot = -1;

private:
    int m_firstCell, m_priceText;
};
