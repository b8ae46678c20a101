#pragma once
// Window 364, laid out by "08_Exchange_Inv_2.ui": the items waiting at the exchange, ten a page
// (0x1450); an item dragged into the inventory is taken (0x144E). It moves together with 363.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIExchangeInven2 : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kExchangeReceivedWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 17;
    static constexpr int kCells = 10;
    static constexpr uint32_t kRequestIntervalMs = 30000;
    enum Control { kTitle = 0, kClose = 1, kFirstCell = 2, kToSend = 12, kRefresh = 13, kPrevious = 14, kNext = 15, kPageText = 16 };
    explicit CUIExchangeInven2(CUIMgr* manager);
    ~CUIExchangeInven2() override;
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLaidOutAsExpected() const { return int(GetControlCount()) == kControlCount; }

    // Asks for a page, at most once every 30 s; within that time the waiting text (showWait) and
    // nothing sent.
    void RequestPage(int page, bool showWait);
    // The 0x1450 answer's total and ten records (bytes 1-614).
    void FillPage(const uint8_t* answer, size_t size);
    // The 0x144E answer (cell index at 1, the record from 5): the taken item leaves its cell.
    void RemovePageItem(const uint8_t* answer, size_t size);
    void PickItem(int index);
    void ClearCells();

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;

    int dragOffsetX = 0, dragOffsetY = 0;
    int shownPage = 1, requestedPage = 1, pageCount = 1;
    int totalCount = 0;
    int hoveredCell = -1;
    std::array<NuvorItem*, kCells> pageItems{};
    uint32_t requestInterval = kRequestIntervalMs;
    uint32_t lastRequestTime = 0;

private:
    CUIMgr* m_manager;
};
