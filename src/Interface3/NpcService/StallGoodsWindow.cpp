/*
 * Tracks the mouse over a stall's goods and draws the goods, their stack counts and the selected
 * price. HoverGoods records what lies under the cursor, and ShowPriceTip later relies on that
 * record. Cells and slots differ by the first cell's control index, which the derived window
 * passes in with the price box's index. The goods are plain pointers that this code reads and
 * never deletes.
 */
#include "Interface3/NpcService/StallGoodsWindow.h"
#include "tables/TextIds.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/IconMgr.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "utility/ImageRegistry.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

#include <string>

namespace {

constexpr int kStallGoodsLayer = 2;

}  // namespace

StallGoodsWindow::StallGoodsWindow(int windowId, CUIMgr* manager, int firstCell, int priceText)
    : CUIBase(windowId), m_manager(manager), m_money(std::make_unique<CMoneyExplain>()), m_firstCell(firstCell),
      m_priceText(priceText) {}

// Defined here because the unique_ptr needs the full CMoneyExplain type, which the header only
// forward declares.
StallGoodsWindow::~StallGoodsWindow() = default;

void StallGoodsWindow::HoverGoods() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) SetRect(x, y, m_width, m_height);
    m_hovered = nullptr;
    m_hoveredSlot = -1;
    m_priceHovered = false;
    // The loop does not stop at a hit, so every control gets its mouse move. With the first cell
    // at control 5, control 8 is slot 3; an empty cell sets no hover.
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        control->OnMouseMove();
        if (!control->IsMouseOver()) continue;
        if (i >= m_firstCell && i < m_firstCell + kSlots && m_goods[size_t(i - m_firstCell)]) {
            m_hovered = m_goods[size_t(i - m_firstCell)];
            m_hoveredSlot = i - m_firstCell;
        } else if (i == m_priceText) {
            m_priceHovered = true;
        }
    }
}

void StallGoodsWindow::ShowSelectedPrice() {
    if (auto* price = dynamic_cast<CUIControlTextBox*>(GetControl(m_priceText))) {
        std::string text;
        // GetGoods returns null for a slot outside 0 to 17, so the price array is indexed only
        // with a valid slot, and a selection of -1 gives an empty box.
        if (GetGoods(m_selected)) FontClass::FormatNumber(text, m_prices[size_t(m_selected)]);
        price->SetText(text);
    }
}

void StallGoodsWindow::DrawSelectionAndGoods() {
    if (GetGoods(m_selected))
        if (CUIControlBase* cell = GetControl(m_firstCell + m_selected))
            if (CUIControlBase* highlight = cell->GetChild(1)) DrawControl(highlight);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    CIconMgr* icons = CIconMgr::GetInstance();
    gfx::Texture* mark = icons ? CUITextureMgr::TextureOfHandle(icons->GetOverlayImage(0)) : nullptr;
    for (int i = 0; i < kSlots; ++i) {
        NuvorItem* item = m_goods[size_t(i)];
        CUIControlBase* cell = GetControl(m_firstCell + i);
        if (!item || !cell) continue;
        const int x = cell->GetX(), y = cell->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kStallGoodsLayer);
        // A single item shows no number. For a cell at 100, 200 the count goes into {102, 222,
        // 132, 232}.
        if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, kStallGoodsLayer, "%d", stack);
        if (item->GetAttribute(IAT_ITEM_TYPE) == 162 && mark && render)
            render->DrawTextureRectColor(mark, {0, 0, int32_t(mark->Width()), int32_t(mark->Height())}, float(x),
                                         float(y), kStallGoodsLayer, 0xFFFFFFFFu, 0.0f, 1.0f);
    }
}

void StallGoodsWindow::ShowPriceTip() {
    // The GetGoods test also guards the price index below, since the selection may be -1.
    if (!m_manager || m_manager->GetFocusWindow() != this || !m_priceHovered || !GetGoods(m_selected) || !m_money) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_money->ShowAmountTip(x, y, uint64_t(m_prices[size_t(m_selected)]), hud::GameText(texts::kMoneyUnit));
}
