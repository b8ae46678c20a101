#pragma once
// Window 551, laid out by "sw_transition.ui" (0 drag bar, 1 close, 2 trinity weapon cell, 3 plain
// weapon cell, 4 catalyst cell, 5 copy, 6 cancel, 7 cost): copies a trinity weapon onto a plain
// one for the price the transition table names. Opened at an NPC; request 0x3004, answer 95 bytes.
#include "Network/ItemOperationMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIStandardWindowBase.h"

#include <cstdint>

class CUIMgr;

class CUITrinityWeaponCopy : public CUIStandardWindowBase, public NpcPositionWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kTrinityWeaponCopyWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 30, kAnswerSize = itemop::kCopyAnswerSize, kControlCount = 8;
    static constexpr int kTextResult = 3971, kTextNoMoney = 85;
    explicit CUITrinityWeaponCopy(CUIMgr* manager);

    bool OnLButtonUp() override;
    void Activate() override;
    void Update(float seconds) override;
    int CheckItem(int slotIndex, NuvorItem* item) override;
    void SetSlotItem(int slotIndex, NuvorItem* item) override;
    void _ApplyResult(bool progressShown) override;
    void OnAnswer(const uint8_t* answer);
    int64_t GetCost() const { return m_cost; }

    // The operation button's action (while idle): checks the cells and sends the request.
    void PressCopy();

private:
    void ShowCost();
    int64_t m_cost = 0;
    uint8_t m_answer[kAnswerSize] = {};
};
