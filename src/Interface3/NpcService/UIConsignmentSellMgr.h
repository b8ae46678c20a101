#pragma once
// Window 43, the consignment market at a consignment NPC. It has no layout of its own: it shows one
// of its three pages at a time (120 search and buy, 121 register an item, 122 storage), forwards
// input and drawing to it, closes when the player leaves the NPC, and takes every consignment
// answer of the network core for the page it concerns.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/StoreMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CConsignWebBrowser;
class CMoneyExplain;
class CUIChildDlg;
class CUIConsignmentRegisteItem;
class CUIConsignmentSellSearch;
class CUIConsignmentStorage;
class CUIControlScrollBar;
class CUIDisCount;
class CUIMgr;
class NuvorItem;

// One entry of a page's list: an offer, a registered item or a stored item. Owns its item.
class CUIConsignmentSellSearchedItem {
public:
    CUIConsignmentSellSearchedItem() = default;
    virtual ~CUIConsignmentSellSearchedItem();
    CUIConsignmentSellSearchedItem(const CUIConsignmentSellSearchedItem&) = delete;
    CUIConsignmentSellSearchedItem& operator=(const CUIConsignmentSellSearchedItem&) = delete;
    NuvorItem* item = nullptr;
    std::string name;
    int64_t price = 0;
    int32_t minutesLeft = 0;
    int32_t sellerId = 0;
};

class CUIConsignmentSellMgr : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kConsignmentWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kSearchPage = 120, kRegisterPage = 121, kStoragePage = 122;
    static constexpr int kRegisterListKind = 201, kStorageListKind = 202;
    static constexpr float kReach = 1000.0f;

    explicit CUIConsignmentSellMgr(CUIMgr* manager);
    ~CUIConsignmentSellMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void OnEditEnter(int controlId) override;
    int FindEditBoxId(const void* editWindow) override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    void SetTalkTarget(const EntityKey& key) { SetNpc(key); }
    void SwitchPage(int windowId);
    uint32_t GetAmountColor(int64_t amount) const;
    void ShowMoneyTip(int64_t amount) const;
    void FillSearchResults();
    void OnListAnswer(const ConsignListAnswer& record);
    // True while the NPC is in the scene within reach; otherwise window 43 is queued for closing.
    bool KeepInRange();
    void CloseSelf();
    // 0x1D19 with a list kind; true when it went out.
    static bool SendListRequest(int kind);

    // Answers of the network core.
    void OnRegisterDone();
    void OnRegisterFailed(int code);
    void OnCancelDone();
    void OnCancelFailed(int code);
    void OnBuyDone(const ConsignBuyAnswer& answer);
    void OnBuyFailed(int code);
    void OnMoneyTaken();
    void OnMoneyTakeFailed(int code);
    void OnStorageItemMoved();
    void OnStorageItemMoveFailed(int code);

    CUIConsignmentSellSearch* GetSearchPage() const { return m_search; }
    CUIConsignmentRegisteItem* GetRegisterPage() const { return m_register; }
    CUIConsignmentStorage* GetStoragePage() const { return m_storage; }
    CUIBase* GetCurrentPage() const { return m_current; }
    CConsignWebBrowser* GetBrowser() const { return m_browser; }
    void SetBrowser(CConsignWebBrowser* browser) { m_browser = browser; }
    bool moneyHover = false;

private:
    CUIMgr* m_manager;
    CUIConsignmentSellSearch* m_search = nullptr;
    CUIConsignmentRegisteItem* m_register = nullptr;
    CUIConsignmentStorage* m_storage = nullptr;
    CUIBase* m_current = nullptr;
    bool m_clearOfBags = false;  // set as it opens: the next updates move it clear of the bags opened with it
    CConsignWebBrowser* m_browser = nullptr;
    CMoneyExplain* m_money = nullptr;
};

// Helpers the three pages share.
namespace consign {
// "%dh %dm", or "overtime" at 0 minutes.
std::string HoursText(int32_t minutes);
// "%dday %dhour", or "overtime" at 0 minutes.
std::string DaysText(int32_t minutes);
// A chat line of type 6.
void Post(const std::string& text);
void PostText(int gameText);
}  // namespace consign

// Page 120: criteria, the query to the web service, up to 30 offers per result page, buying.
class CUIConsignmentSellSearch : public CUIBase {
public:
    static constexpr int kWindowId = 120;
    static constexpr int kControlCount = 72;
    static constexpr int kResults = 30, kRows = 8, kSortTypes = 5;
    static constexpr uint32_t kSendWaitMs = 3000;
    static constexpr double kPageWaitSeconds = 4.0;
    enum Control {
        kTitleBar = 0, kClose = 1, kRegisterTab = 2, kStorageTab = 3, kNameEdit = 4, kKindTree = 5, kGradeBox = 6,
        kSellerEdit = 7, kLevelFromEdit = 8, kLevelToEdit = 9, kSearchButton = 10, kFirstRow = 11, kRowStride = 6,
        kScrollBar = 59, kSearchButton2 = 60, kPrevPage = 61, kNextPage = 62, kLastPage = 63, kPagingText = 64,
        kBuyButton = 65, kFirstSortHeader = 66, kCouponBuyButton = 71
    };

    explicit CUIConsignmentSellSearch(CUIConsignmentSellMgr* frame);
    ~CUIConsignmentSellSearch() override;
    bool IsLaidOutAsExpected() const { return m_scrollBar != nullptr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void OnEditEnter(int controlId) override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;

    void ReadCriteria();
    void SendSearch();
    bool CanBuySelected();
    void TryBuyItem();
    void OpenCouponDialog();
    void PlaceCoupon();
    void ReleaseCoupon();
    void ShowSearchError(int code);
    void ClearResults();
    int CountResults() const;
    // Fills slot i (taking the entry).
    void SetResult(int i, CUIConsignmentSellSearchedItem* entry);
    void SetTotals(int32_t pages, int32_t count) {
        totalPages = pages;
        totalCount = count;
    }
    void OnBuyDone(const ConsignBuyAnswer& answer);
    void OnBuyFailed(int code);
    // Header control 66-70 pressed: sort type 1-5.
    void PressSortHeader(int sortType);
    std::string PagingText() const;
    const CUIConsignmentSellSearchedItem* GetResult(int i) const {
        return i >= 0 && i < kResults ? m_results[size_t(i)] : nullptr;
    }
    CUIDisCount* GetCouponDialog() const { return m_couponDialog; }
    NuvorItem* GetCoupon() const { return m_coupon; }
    CUIChildDlg* GetConfirmDialog() const { return m_confirm.get(); }

    std::string itemName, seller;
    int levelFrom = 0, levelTo = 0;
    int grade = 0;
    std::array<int, 15> kinds{};
    int sortType = -1;
    std::array<bool, kSortTypes> sortFlags{};
    int page = 1;
    int32_t totalPages = 1;
    int32_t totalCount = 0;
    int selected = -1;
    bool searchPending = false;
    double sentAt = 0.0;
    uint32_t lastSendTry = 0;
    bool confirmShown = false;

private:
    void FillGrades();
    void FillKinds();
    void SetPagingText(const std::string& text);
    void ResetScroll();
    void BuyButton(bool withCoupon);
    bool OwnOffer() const;
    void CloseCouponDialog();
    int TopRow() const;

    CUIConsignmentSellMgr* m_frame;
    CUIControlScrollBar* m_scrollBar = nullptr;
    std::array<CUIConsignmentSellSearchedItem*, kResults> m_results{};
    std::unique_ptr<CUIChildDlg> m_confirm;
    CUIDisCount* m_couponDialog = nullptr;
    NuvorItem* m_coupon = nullptr;
    NuvorItem* m_hovered = nullptr;
    int m_dragX = 0, m_dragY = 0;
};

// Page 121: an item from the inventory registered at a price; the player's registered items.
class CUIConsignmentRegisteItem : public CUIBase {
public:
    static constexpr int kWindowId = 121;
    static constexpr int kControlCount = 60;
    static constexpr int kCapacity = 30, kRows = 9;
    enum Control {
        kTitleBar = 0, kClose = 1, kSearchTab = 2, kStorageTab = 3, kItemSlot = 4, kPriceEdit = 5, kFeeText = 6,
        kHoursText = 7, kRegisterButton = 8, kFirstRow = 9, kRowStride = 5, kScrollBar = 54, kTakeBackButton = 55
    };

    explicit CUIConsignmentRegisteItem(CUIConsignmentSellMgr* frame);
    ~CUIConsignmentRegisteItem() override;
    bool IsLaidOutAsExpected() const { return m_scrollBar != nullptr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    void SetRegisterItem(NuvorItem* item);
    // The item becomes the held item in use, and the slot manager waits for the page; false when
    // an item is held already.
    bool HoldItem(NuvorItem* item);
    NuvorItem* GetHeldItem() const { return m_held; }
    void ClearHeldItem();
    void DeleteHeldItem();
    void Reset();
    void SetEntry(int slot, CUIConsignmentSellSearchedItem* entry);
    const CUIConsignmentSellSearchedItem* GetEntry(int slot) const {
        return slot >= 0 && slot < kCapacity ? m_entries[size_t(slot)] : nullptr;
    }
    int FilledSlots() const;
    void OnListCount(int count);
    // The drop of a carried inventory item onto the page (from the click handling).
    bool DropCarriedItem(bool overSlot);
    void Register();
    void TakeBack();
    void OnRegisterDone();
    void OnRegisterFailed(int code);
    void OnCancelDone();
    void OnCancelFailed(int code);
    // The fee of a price: 5 %, cut toward zero, at least 1.
    static int64_t FeeOf(int64_t price);
    int64_t TypedPrice() const;

    int registeredCount = 0;
    int selected = -1;
    bool requestPending = false;
    int64_t fee = 0;
    int64_t heldPrice = 0;

private:
    int TopRow() const;
    CUIConsignmentSellMgr* m_frame;
    CUIControlScrollBar* m_scrollBar = nullptr;
    std::array<CUIConsignmentSellSearchedItem*, kCapacity> m_entries{};
    NuvorItem* m_held = nullptr;        // stays in the inventory: not owned
    bool m_setPending = false;          // the slot manager's pending flag is this page's
    NuvorItem* m_hovered = nullptr;
    int m_dragX = 0, m_dragY = 0;
};

// Page 122: the money and up to 36 items the server keeps for the player.
class CUIConsignmentStorage : public CUIBase {
public:
    static constexpr int kWindowId = 122;
    static constexpr int kControlCount = 79;
    static constexpr int kCapacity = 36;
    enum Control {
        kTitleBar = 0, kClose = 1, kSearchTab = 2, kRegisterTab = 3, kTakeAll = 4, kFirstSlot = 5, kMoneyText = 77,
        kTakeMoney = 78
    };

    explicit CUIConsignmentStorage(CUIConsignmentSellMgr* frame);
    ~CUIConsignmentStorage() override;
    bool IsLaidOutAsExpected() const { return m_laidOut; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    void Clear();
    void RemoveEntry(int k);
    void RequestList();
    void ShowStorageError(int code);
    void SetEntry(int slot, CUIConsignmentSellSearchedItem* entry);
    const CUIConsignmentSellSearchedItem* GetEntry(int slot) const {
        return slot >= 0 && slot < kCapacity ? m_entries[size_t(slot)] : nullptr;
    }
    void TakeAll();
    void TakeMoney();
    void OnMoneyTaken();
    void OnMoneyTakeFailed(int code);
    void OnStorageItemMoved();
    void OnStorageItemMoveFailed(int code);

    int count = 0;
    int64_t money = 0;
    bool takeAll = false;

private:
    bool MoveLast();
    void Carry(int k);
    void DropFromCursor(const NuvorItem* item);
    CUIConsignmentSellMgr* m_frame;
    bool m_laidOut = false;
    std::array<CUIConsignmentSellSearchedItem*, kCapacity> m_entries{};
    NuvorItem* m_hovered = nullptr;
    int m_dragX = 0, m_dragY = 0;
};
