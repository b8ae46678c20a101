#pragma once
// Window 532, laid out by "BattlePVP_mall.ui" (60 controls): the battlefield's shop. Goods of mall 6
// of the trade-mall file, one tab a category (up to 20), ten a page, paid with the battlefield
// currency (items of kind 223). Buying sends 0x280A; its answer places the bought item.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/Composition/UITranscendenceMall.h"

#include <cstdint>
#include <map>
#include <vector>

class CUIMgr;
class CUIControlButton;

class CUIPVPBattlefieldForHonorMall : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorMallWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int32_t kMallId = 6;
    static constexpr int kServiceOfEventCategory = 7;
    static constexpr int kEventCategory = 11;
    static constexpr int kTabsPerPage = 20;
    static constexpr int kGoodsPerPage = 10;
    static constexpr int kCurrencyKind = 223;
    static constexpr int kPriceAttribute = 158;
    static constexpr uint32_t kMarkColour = 0xFFFFFF00u;
    static constexpr int kAnswerSize = 76;
    enum Control {
        kTitle = 0, kClose = 1, kBuy = 2, kTabPrev = 3, kTabNext = 4, kPagePrev = 5, kPageNext = 6, kPageText = 7,
        kPriceText = 8, kCurrencyText = 9, kFirstTab = 10, kFirstRow = 30, kFirstName = 40, kFirstIcon = 50,
        // The rows' prices, after the controls the mall names (a layout without them shows none).
        kFirstRowPrice = 60
    };
    static constexpr int kPriceInMedalsText = 5104;  // "{0} medals"
    static constexpr int kBoughtText = 4001;         // " was bought."

    explicit CUIPVPBattlefieldForHonorMall(CUIMgr* manager);
    ~CUIPVPBattlefieldForHonorMall() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SelectCategory(int tab);
    void ShowItemPage();
    void ChangeItemPage(int delta);
    void SelectItem(int row);
    void ClearItemSelection();
    void UpdateCurrency();
    // The 76-byte answer to 0x280A.
    void OnBuyAnswer(const uint8_t* answer);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void ResetPosition() override { ResetToLayout(); }
    void ApplyContentSwitches() override;

    // ---- state read by tests ----
    const std::vector<int>& CategoryKeys() const { return m_keys; }
    const std::vector<MallGoods>* GoodsOf(int category) const;
    int GetSelectedCategory() const { return m_selectedCategory; }
    int GetItemPage() const { return m_itemPage; }
    int GetSelectedEntry() const { return m_selectedEntry; }
    int64_t GetCurrency() const { return m_currency; }
    bool IsRequestPending() const { return m_requestPending; }

private:
    void LoadGoods();
    void Buy();
    const std::vector<MallGoods>* CurrentGoods() const;
    int PageCount() const;
    int VisibleTabs() const;
    void RestoreRow();

    CUIMgr* m_manager;
    std::map<int, std::vector<MallGoods>> m_categories;
    int m_categoryCount = 0;
    bool m_manyCategories = false;
    std::vector<int> m_keys;
    int m_categoryPage = 0;
    int m_selectedCategory = -1;
    CUIControlButton* m_selectedTab = nullptr;
    int64_t m_savedTabColour = -1;
    int m_itemPage = 0;
    int m_selectedEntry = -1;
    int m_selectedRow = -1;
    int64_t m_savedRowColour = -1;
    int64_t m_currency = 0;
    bool m_requestPending = false;
    int m_dragX = 0, m_dragY = 0;
};
