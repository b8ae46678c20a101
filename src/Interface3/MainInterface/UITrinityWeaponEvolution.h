#pragma once
// Window 552, laid out by "sw_evolution.ui" (0 drag bar, 1 close, 2 trinity weapon cell, 3 material
// cell, 4 evolve, 5 cancel, 6 required reinforcement): evolves a fully grown trinity weapon with a
// material the evolution table names. Opened at an NPC; request 0x3003, answer 76 bytes.
#include "Network/ItemOperationMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIStandardWindowBase.h"

#include <cstdint>

class CUIMgr;

class CUITrinityWeaponEvolution : public CUIStandardWindowBase, public NpcPositionWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kTrinityWeaponEvolutionWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 20, kAnswerSize = itemop::kEvolutionAnswerSize, kControlCount = 7;
    static constexpr int kTextResult = 3981, kTextNotEvolvable = 3982, kTextNotGrown = 3983, kTextLowLevel = 3984,
                         kTextNoRecord = 3985;
    static constexpr int kFullGrowth = 10000000;
    explicit CUITrinityWeaponEvolution(CUIMgr* manager);

    bool OnLButtonUp() override;
    void Activate() override;
    void Update(float seconds) override;
    int CheckItem(int slotIndex, NuvorItem* item) override;
    void SetSlotItem(int slotIndex, NuvorItem* item) override;
    void _ApplyResult(bool progressShown) override;
    void OnAnswer(const uint8_t* answer);
    int GetRequiredLevel() const { return m_requiredLevel; }

    // The operation button's action (while idle): checks the cells and sends the request.
    void PressEvolve();

private:
    void ShowRequiredLevel();
    int m_requiredLevel = 0;
    uint8_t m_answer[kAnswerSize] = {};
};
