#pragma once
// Window 544, laid out by "fantasy_exchage.ui": one inventory item exchanged for another at the
// server (0x151A). The placed item stays marked while the answer is awaited.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstddef>
#include <cstdint>

class NuvorItem;

class CUIFantasyItemExchange : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kFantasyExchangeWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kAnswerSize = 72;
    enum Control { kTitle = 0, kClose = 1, kExchange = 2, kCancel = 3, kCell = 4 };
    CUIFantasyItemExchange();
    bool IsExchangeRequested() const { return waitingAnswer; }

    // The 72-byte answer: the new item's record, 10 bytes, the failure flag.
    void OnExchangeAnswer(const uint8_t* answer, size_t size);
    // The placed item loses its mark and leaves the cell.
    void ReleasePlacedItem();

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void OnResolutionChanged() override { RescaleAndMove(); }

    int dragOffsetX = 0, dragOffsetY = 0;
    NuvorItem* placedItem = nullptr;
    bool waitingAnswer = false;
};
