#pragma once
// A tab container of the NPC shop: owns the goods pages of one shop kind, keeps which one is
// current, forwards the frame's input, updates and drawing to it, switches pages for the pages'
// sibling buttons and shows a price in words. Its row in the container table says which pages it
// holds and how it switches; it draws nothing of its own.
#include "Interface/UIBase.h"
#include "Interface3/NpcTrade/NpcTradeTables.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMoneyExplain;
class CNpcTrade;
class CNpcTradeBase;

class CNpcTrader : public CUIBase {
public:
    // container: the row of the container table (npctrade::Containers()).
    CNpcTrader(CNpcTrade* frame, int container);
    ~CNpcTrader() override;

    const npctrade::ContainerSpec& Spec() const { return npctrade::Containers()[size_t(m_row)]; }
    CNpcTrade* GetFrame() const { return m_frame; }
    int GetTab() const { return m_tab; }
    CNpcTradeBase* GetCurrentPage() const { return m_current; }
    CNpcTradeBase* GetPage(int index) const {
        return index >= 0 && size_t(index) < m_pages.size() ? m_pages[size_t(index)].get() : nullptr;
    }
    int GetPageCount() const { return int(m_pages.size()); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    virtual void SelectTab(int value);
    // A page is dragged: the whole shop follows.
    void MoveTo(int x, int y);
    // The amount in words at the cursor while the shop is the window under it.
    void ShowPriceInWords(int64_t amount);

    uint8_t priceHover = 0;

private:
    CNpcTradeBase* PageOfTab() const;

    CNpcTrade* m_frame;
    int m_row;
    int m_tab = 0;
    CNpcTradeBase* m_current = nullptr;
    std::unique_ptr<CMoneyExplain> m_money;
    std::vector<std::unique_ptr<CNpcTradeBase>> m_pages;
};

// The common NPC shop (window 99, "Siege_2.ui", 48 controls): shop kind 1281. A goods window of its
// own inside the shop frame, with no pages: 30 cells over shop inventory 0 of the NPC, a count
// input, a buy control and two close controls. No coupon purchase, trade-mode prices or tax.
class CUIItemCountInput;
class CUIControlScrollBar;
class CInventorySlotManager;
class NuvorItem;
class CNpc;

class CUICommonNpcTrade : public CNpcTrader {
public:
    static constexpr int kWindowId = 99;
    static constexpr size_t kControls = 48;
    static constexpr int kFirstCell = 5;
    static constexpr int kPriceText = 35;
    static constexpr int kScrollBar = 37;
    static constexpr int kFirstHidden = 38;
    enum Control { kTitle = 0, kClose = 1, kBuy = 3, kCloseToo = 4 };

    explicit CUICommonNpcTrade(CNpcTrade* frame);
    ~CUICommonNpcTrade() override;

    void StartBuy();
    void OpenCountInput();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return OnLButtonDown(); }
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    void SelectTab(int) override {}

    // ---- state read by the frame and by tests ----
    bool IsLaidOutAsExpected() const { return !m_cells.empty(); }
    CUIItemCountInput* GetCountInput() const { return m_countInput.get(); }
    CUIControlBase* GetCell(int i) const {
        return i >= 0 && size_t(i) < m_cells.size() ? m_cells[size_t(i)] : nullptr;
    }
    CUIControlScrollBar* GetScrollBar() const;
    int GetSelectedSlot() const { return m_selectedSlot; }
    // The picked goods as the NPC's shop holds them now; null when none or gone.
    NuvorItem* SelectedGoods() const;

private:
    CNpc* FindNpc() const;
    const CInventorySlotManager* ShopGoods() const;
    int ScrollPosition() const;
    void CloseCountInput();
    void Buy(int64_t count);

    int m_dragX = 0, m_dragY = 0;
    NuvorItem* m_hovered = nullptr;
    int m_selectedInventory = -1, m_selectedSlot = -1;
    std::unique_ptr<CUIItemCountInput> m_countInput;
    std::vector<CUIControlBase*> m_cells;
    // "pScript is null" goes out once per selection.
    bool m_missingScriptReported = false;
};
