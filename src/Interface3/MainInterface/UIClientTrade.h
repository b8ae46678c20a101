#pragma once
// Window 35, laid out by "ClientTrade.ui": the face-to-face trade of items and money between two
// players. Both offers stay on the client only as shown; the server carries out the exchange and
// its notices (0x1901-0x1908) fill both sides.
#include "Interface/UIBase.h"
#include "Network/InvitationProtocols.h"
#include "Network/NuvorID.h"
#include "Network/TradeRequests.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>

class CMoneyExplain;
class CUIControlScrollBar;
class CUIItemCountInput;
class CUIMgr;
class NuvorItem;


class CUIClientTrade : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kClientTradeWindow;
    static constexpr int kControlCount = 33;
    static constexpr int kMaxItems = 30;
    static constexpr int kCellsPerSide = 9;
    static constexpr float kTradeDistance = 1000.0f;
    enum Control {
        kTitle = 0, kClose = 1, kFirstMyCell = 3, kFirstPartnerCell = 12, kTradeButton = 21, kCancelButton = 22,
        kMyScrollBar = 23, kPartnerScrollBar = 24, kMyLock = 25, kPartnerLock = 26, kMyName = 27, kPartnerName = 28,
        kMyMoney = 29, kPartnerMoney = 31
    };

    explicit CUIClientTrade(CUIMgr* manager);
    ~CUIClientTrade() override;
    CUIMgr* GetManager() const { return m_manager; }
    // The layout gave the 33 controls the window uses.
    bool IsLaidOutAsExpected() const { return myScrollBar != nullptr; }

    // Asks a player (kind 3) in range to trade.
    void RequestTrade(const NuvorID2& target);
    // Another player asks the local player to trade: the question box while the asker is in the
    // scene, else the request is cancelled.
    void OnTradeRequest(const NuvorID2& requester, const NuvorID2& target);
    // The question's answer (1 accept, 0 refuse): 0x1902 {answer, requester id, own id}.
    void AnswerRequest(int answer);
    // 0x1904 with the amount, unless an own change still waits for its answer.
    void SendMoney(int64_t amount);
    void SendCancel();
    // The item (or money) the cursor carries goes on the own side.
    void OfferHeldItem();
    void OpenAmountInput();
    void CloseAmountInput();
    void SetPartnerMoney(int64_t amount) { partnerMoney = amount; }
    // Takes ownership of a copy of the partner's offered item; deleted when all 30 slots are full.
    void AddPartnerItem(NuvorItem* item);
    // An item left a side: the own item is released, the partner's copy deleted.
    void RemoveItem(int index, uint32_t playerId);
    // The own items lose their in-trade mark and leave the list, then Reset.
    void ReleaseItems();
    // Completion and construction: the own offered items leave the inventory (they went to the
    // partner), the partner's copies are deleted, the offers emptied.
    void Reset();
    NuvorItem* FindItem(const NuvorID2& key) const;
    // The player is in the scene and less than 1000 units from the local player.
    static bool IsPartnerInRange(const NuvorID2& key);
    // The chat line of a trade result code (type 12).
    static void ShowTradeError(int code);
    static int TradeErrorText(int code);
    // The end of the trade by the server: the error text, the own items released, the window closed.
    void EndWithError(int code);
    // The exchange was carried out: new money and the received item records.
    void Complete(int64_t newMoney, const uint8_t* records, int count);
    void OnPartnerConfirmed(uint32_t playerId);
    // A trade notice the model kept for the window (trademsg::Change).
    void OnModelChanged(int change) override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;

    CUIControlScrollBar* myScrollBar = nullptr;
    CUIControlScrollBar* partnerScrollBar = nullptr;
    int myScroll = 0, partnerScroll = 0;
    int64_t myMoney = 0, partnerMoney = 0;
    int myItemCount = 0, partnerItemCount = 0;
    NuvorID2 myKey;
    NuvorID2 partnerKey;
    NuvorID2 requesterKey;
    bool requestPending = false;
    std::array<NuvorItem*, kMaxItems> myItems{};
    std::array<NuvorItem*, kMaxItems> partnerItems{};
    NuvorID2 hoveredItemKey;
    uint32_t hoveredOwnerId = 0;
    int hoveredMoneyArea = 0;
    int dragOffsetX = 0, dragOffsetY = 0;
    bool myConfirmed = false, partnerConfirmed = false;
    std::unique_ptr<CUIItemCountInput> amountInput;

private:
    // The own cell under the cursor (0-8), or -1.
    int OwnCellUnderCursor() const;
    void CloseTradeWindow();
    void DrawSide(const std::array<NuvorItem*, kMaxItems>& items, int firstCell, int scroll);
    void DeletePartnerCopies();

    CUIMgr* m_manager;
    std::unique_ptr<CMoneyExplain> m_moneyExplain;
};
