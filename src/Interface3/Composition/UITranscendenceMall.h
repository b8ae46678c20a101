#pragma once
// Window 588, laid out by "Transcendence_Mall.ui" (62 controls): the shop of the transcendence NPC.
// Goods of mall 7 of the trade-mall file, one tab a category, ten a page; each costs money and
// the second balance at once. Buying sends 0x151B; the answer places the bought item.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlButton;
class CMoneyExplain;
class NuvorItem;

struct MallGoods {
    int32_t ItemID = 0;
    std::string name;
    int64_t price2 = 0;  // money
    int64_t price = 0;   // second balance
    std::unique_ptr<NuvorItem> item;  // for the item description
};

class CUITranscendenceMall : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kTranscendenceMallWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 62;
    static constexpr int32_t kMallId = 7;
    static constexpr int kServiceOfOwnCategory = 7;
    static constexpr int kOwnCategory = 11;
    static constexpr int kTabsPerPage = 20;
    static constexpr int kGoodsPerPage = 10;
    static constexpr uint32_t kMarkColour = 0xFFFFFF00u;
    static constexpr size_t kAnswerSize = 78;
    enum Control {
        kTitle = 0, kClose = 1, kBuy = 2, kTabPrev = 3, kTabNext = 4, kPagePrev = 5, kPageNext = 6,
        kPageText = 7, kPrice2Text = 8, kMoneyText = 9, kFirstTab = 10, kFirstRow = 30, kFirstName = 40,
        kFirstIcon = 50, kPriceText = 60, kBalanceText = 61
    };

    explicit CUITranscendenceMall(CUIMgr* manager);
    ~CUITranscendenceMall() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Reads the trade-mall file of the service code into the goods table; the number of categories.
    int LoadMallTable();
    void SelectTab(int i);
    void ShowGoodsPage();
    void ChangePage(int delta);
    void SelectGoods(int row);
    void ClearGoodsSelection();
    // False when a check refused the purchase (nothing is sent or said).
    bool Buy();
    // The 0x151B answer body (78 bytes).
    void ReceiveItem(const uint8_t* body, size_t size);
    void ShowAmountTip();
    void ShowBalances();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void ResetPosition() override;
    void ApplyContentSwitches() override;

    // ---- state read by tests ----
    const std::vector<int>& TabKeys() const { return m_tabKeys; }
    const std::vector<MallGoods>* GoodsOf(int category) const;
    int GetCurrentTab() const { return m_currentTab; }
    int GetGoodsPage() const { return m_goodsPage; }
    int GetChosenGoods() const { return m_chosenGoods; }
    int GetChosenRow() const { return m_chosenRow; }
    bool IsPending() const { return m_pending; }
    int GetHoverControl() const { return m_hoverControl; }

private:
    const std::vector<MallGoods>* CurrentGoods() const;
    int PageCount() const;
    int TabsOnPage() const;
    void RestoreRow();
    // Reads the goods and sets the tabs up; the window opens only with a category.
    void TakeMallTable();

    CUIMgr* m_manager;
    bool m_rightLayout = false;
    std::map<int, std::vector<MallGoods>> m_goods;
    std::vector<int> m_tabKeys;
    int m_tabCount = 0;
    int m_currentTab = -1;
    int m_tabPage = 0;
    bool m_manyTabs = false;
    CUIControlButton* m_chosenTabButton = nullptr;
    int64_t m_tabTextColour = -1;
    int m_goodsPage = 0;
    int m_chosenGoods = -1;
    int m_chosenRow = -1;
    int64_t m_rowTextColour = -1;
    bool m_pending = false;
    int m_hoverControl = 0;
    std::unique_ptr<CMoneyExplain> m_moneyTip;
    int m_dragX = 0, m_dragY = 0;
};
