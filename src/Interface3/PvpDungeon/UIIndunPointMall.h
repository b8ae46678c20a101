#pragma once
// Window 430, laid out by "EDungeon_mall.ui" (61 controls): the shop in which the player spends
// dungeon points on the goods of trade mall 5, up to 20 tabs of ten goods a page, one unit a buy.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>

class CUIMgr;
class CUIChildDlg;
class CMoneyExplain;
class CPointMallPages;
class NuvorItem;
struct QR_ITEM;

class CUIIndunPointMall : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kIndunPointMallWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 61;
    static constexpr int32_t kMallNumber = 5;
    static constexpr int kTabs = 20;
    static constexpr int kGoodsPerPage = 10;
    static constexpr uint8_t kShopKind = 149;
    enum Control {
        kDrag = 0, kClose1 = 1, kClose2 = 2, kBuy = 3, kPrevPage = 6, kNextPage = 7, kPageText = 8, kPriceText = 9,
        kPointsText = 10, kFirstTab = 11, kFirstSlot = 31, kFirstName = 41, kFirstIcon = 51
    };
    // Result dialog codes.
    enum Result { kBought = 1, kTooFewPoints = 2, kNothingChosen = 3 };

    explicit CUIIndunPointMall(CUIMgr* manager);
    ~CUIIndunPointMall() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SelectTab(int tab);
    void SelectGoods(int n);
    void ChangePage(int delta);
    void Buy();
    void OpenGoodsInfo(int n);
    void ClearPending() { m_pending = false; }
    void OnBuyResult(uint32_t code, const QR_ITEM& item, int64_t points);
    void SetPoints(int64_t points);

    int GetTab() const { return m_tab; }
    int GetPage() const { return m_page; }
    int GetLastPage() const { return m_lastPage; }
    int GetSelectedSlot() const { return m_selectedSlot; }
    int64_t GetPrice() const { return m_price; }
    bool IsPending() const { return m_pending; }
    bool IsHoverInfoOn() const { return m_hoverInfo; }
    CUIChildDlg* GetResultDialog() const { return m_resultDialog.get(); }
    // The goods item at position n of the current page; null when none.
    NuvorItem* GoodsAt(int n) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override;
    void ApplyContentSwitches() override;

private:
    void BuildGoods();
    int TabCount() const;
    void FillNames();
    void SetPageText();
    void HighlightTab(int control);
    void EmptyUnusedTabLabels();
    void ShowResult(int code);
    void CentreResult();

    CUIMgr* m_manager;
    bool m_laidOut = false;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<CPointMallPages> m_goods;
    NuvorItem* m_hovered = nullptr;
    NuvorItem* m_selected = nullptr;
    std::unique_ptr<CUIChildDlg> m_resultDialog;
    int m_tab = -1;
    bool m_hoverInfo = true;
    int m_selectedSlot = -1;
    int64_t m_points = 0;
    int64_t m_price = 0;
    std::unique_ptr<CMoneyExplain> m_moneyTip;
    int m_tipTarget = 0;
    std::array<uint8_t, kTabs> m_tabSelected{};
    bool m_pending = false;
    int m_page = 0;
    int m_lastPage = 0;
};
