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

// The common NPC shop (window 99): a goods window of its own inside the shop frame, with no pages.
class CUICommonNpcTrade : public CUIBase {
public:
    static constexpr int kWindowId = 99;
    explicit CUICommonNpcTrade(CNpcTrade* frame);
    CNpcTrade* GetFrame() const { return m_frame; }

private:
    CNpcTrade* m_frame;
};
