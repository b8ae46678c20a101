#pragma once
// Window 550, laid out by "sw_manual_growth.ui" (0 drag bar, 1 close, 2 material cell, 3 grow,
// 4 cancel): feeds a material weapon (cell 1) to the trinity weapon the item information window
// put into cell 0. Request 0x3007, answer 89 bytes. The window stays open for the next growth.
#include "Network/ItemOperationMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface/UIStandardWindowBase.h"

#include <cstdint>

class CUIMgr;

class CUITrinityWeaponGrowth : public CUIStandardWindowBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kTrinityWeaponGrowthWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 20, kAnswerSize = itemop::kGrowthAnswerSize, kControlCount = 5;
    static constexpr int kTextNoMaterial = 3961, kTextTooHigh = 3962, kTextResult = 3963, kTextGrown = 3960;
    explicit CUITrinityWeaponGrowth(CUIMgr* manager);

    bool OnLButtonUp() override;
    int CheckItem(int slotIndex, NuvorItem* item) override;
    void _ApplyResult(bool progressShown) override;
    // The 89-byte answer of 0x3007.
    void OnAnswer(const uint8_t* answer);

    // The operation button's action (while idle): checks the cells and sends the request.
    void PressGrow();

private:
    uint8_t m_answer[kAnswerSize] = {};
};
