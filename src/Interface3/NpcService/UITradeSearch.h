#pragma once
// Window 48, laid out by "Trade_Search.ui": the search over the open street stalls. Up to 20
// offers (seller, item, price, room) shown five rows at a time, sortable by each column; up to
// three offers marked, whose sellers' stall titles the name plates then draw highlighted.
#include "Interface/UIBase.h"
#include "Network/StoreRequests.h"
#include "Network/StoreMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/WindowFeedMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class CMoneyExplain;
class CUIControlScrollBar;
class CUIMgr;
class NuvorItem;

class CUITradeSearch : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kTradeSearchWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 43;
    static constexpr int kMaxOffers = kTradeSearchMaxOffers;
    static constexpr int kRows = 5;
    static constexpr int kMaxMarks = 3;
    static constexpr int kMarkBoxKind = 78;
    enum Control {
        kTitleBar = 0, kCloseButton = 1, kSearchEdit = 4, kSearchButton = 5, kSortName = 7, kSortSeller = 8,
        kSortLocation = 9, kSortPrice = 10, kFirstRow = 11, kRowStride = 5, kScrollBar = 36, kFirstMark = 38
    };
    enum SortColumn { kByPrice = 0, kByLocation = 1, kBySeller = 2, kByName = 3 };

    explicit CUITradeSearch(CUIMgr* manager);
    ~CUITradeSearch() override;
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLaidOutAsExpected() const { return m_scrollBar != nullptr; }

    // 0x1D0D with the edit box's text (trailing blanks removed); false when nothing went out.
    bool RequestSearch();
    void FillResults(const TradeSearchList& list);
    void ClearResults(bool clearMarks);
    void ToggleMark(int row);
    void Sort(SortColumn column);
    bool IsMarkedSeller(const std::string& name) const;
    void ShowSearchError(int code);

    int GetOfferCount() const { return m_offerCount; }
    NuvorItem* GetOfferItem(int offer) const { return offer >= 0 && offer < kMaxOffers ? m_items[size_t(offer)] : nullptr; }
    const std::string& GetSeller(int offer) const { return m_sellers[size_t(offer)]; }
    int64_t GetOfferPrice(int offer) const { return m_prices[size_t(offer)]; }
    uint32_t GetRoom(int offer) const { return m_rooms[size_t(offer)]; }
    int GetMarkCount() const { return m_markCount; }
    bool IsMarked(uint32_t itemId) const;
    int GetSelectedOffer() const { return m_selectedOffer; }
    int GetTopRow() const;
    bool HasResults() const { return m_hasResults; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void OnEditEnter(int controlId) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void ResetPosition() override { ResetToLayout(); }

    // The remote purchase: a double click on an offer's seller asks (box kind 59) whether to open
    // that seller's stall from here with a ticket (item kind 159); its OK uses the ticket (0x144A),
    // whose answer ends the use and lets the stall window (34) show the seller's goods from afar.
    static constexpr int kTicketBoxKind = 59;
    static constexpr int kTicketItemKind = 159;
    static constexpr int kNoOfferText = 4504, kRemoteVisitQuestionText = 4505, kNoTicketText = 4507;
    // The offer's row selected, as a click on its seller does; false (the selection kept) for a row
    // without an offer.
    bool SelectRow(int row);
    // Box 59 for the selected offer, when its seller is another player in the scene; false when not
    // offered.
    bool OfferRemotePurchase();
    // Box 59's OK: the refusals, then 0x144A with the first ticket; true when it went out.
    bool UseSearchTicket();
    void OnRemoteTicketResult(const storemsg::RemoteTicketAnswer& answer);
    // The ticket of the purchase that awaits its answer (its identity zero when none).
    const RemoteStallTicket& GetPendingTicket() const { return m_ticket; }
    // The older search message 0x1217 (kSearchAnswerSize bytes: result, a 21-byte name, a word that
    // must be 0, x, y, z): kept whole, and a found place gets a map marker of that name.
    static constexpr int kSearchAnswerSize = kOldTradeSearchAnswerSize;
    static constexpr int kSearchNameSize = 21;
    void OnSearchResult(const uint8_t* answer);
    std::vector<uint8_t> searchAnswer;

private:
    // Negative, zero or positive as offer a sorts before, with or after offer b in the column.
    int CompareOffers(SortColumn column, int a, int b) const;
    void SwapOffers(int a, int b);
    void ReleaseOffers();
    void SetScrollRange();
    std::string RoomName(uint32_t room) const;
    void DrawRows();
    void DrawRowIcons();

    CUIMgr* m_manager;
    CUIControlScrollBar* m_scrollBar = nullptr;
    int m_markCount = 0;
    std::array<uint32_t, kMaxMarks> m_marks{};
    int m_selectedOffer = -1;
    int m_selectedRow = -1;
    int m_dragX = 0, m_dragY = 0;
    bool m_hasResults = false;
    int m_offerCount = 0;
    std::array<NuvorItem*, kMaxOffers> m_items{};
    std::array<std::string, kMaxOffers> m_sellers;
    std::array<uint32_t, kMaxOffers> m_rooms{};
    std::array<int64_t, kMaxOffers> m_prices{};
    NuvorItem* m_hovered = nullptr;
    std::unique_ptr<CMoneyExplain> m_money;
    std::array<bool, 4> m_sortAscending{};
    RemoteStallTicket m_ticket;
    std::string m_askedSeller;  // the seller box 59 names
};
