#pragma once
// Window 363, laid out by "08_Exchange_Inv_1.ui": five inventory items placed for the server's item
// exchange (0x1451). It moves together with window 364.
#include "Interface/UIBase.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseRequests.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>

class CUIMgr;
class NuvorItem;

constexpr uint32_t kExchangeSendOpcode = RCM_ITEM_EXCHANGE_SEND;
constexpr uint32_t kExchangePageOpcode = RCM_ITEM_EXCHANGE_PAGE;
constexpr uint32_t kExchangeWaitingOpcode = RCM_ITEM_EXCHANGE_WAITING;

// Window 21's exchange mark (its form follows content switch 231): which exchange window was shown last.
void SetExchangeSendWindowLast(bool on);

class CUIExchangeInven1 : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kExchangeSendWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 9;
    static constexpr int kCells = 5;
    enum Control { kTitle = 0, kClose = 1, kFirstCell = 2, kToReceived = 7, kSend = 8 };
    explicit CUIExchangeInven1(CUIMgr* manager);
    ~CUIExchangeInven1() override;
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLaidOutAsExpected() const { return int(GetControlCount()) == kControlCount; }

    void ReleaseItems();
    void DeleteSentItems();
    // 0x1451: the count and five records, the placed ones first; false when it did not go out.
    bool SendItems();

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;

    int dragOffsetX = 0, dragOffsetY = 0;
    int hoveredCell = -1;
    std::array<NuvorItem*, kCells> sendItems{};
    bool keepItems = false;

private:
    CUIMgr* m_manager;
};
