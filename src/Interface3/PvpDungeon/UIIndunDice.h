#pragma once
// Window 424, laid out by "edungeon_roulette_n.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunDice : public CUIBase {
public:
    static constexpr int kWindowId = 424;
    // Controls: 0 title, 1 the roll, 2 Roll (action 2), 3 Give up (action 3).
    enum Control { kTitle = 0, kRollText = 1, kRoll = 2, kGiveUp = 3 };
    static constexpr uint8_t kRollAction = 2, kGiveUpAction = 3;
    explicit CUIIndunDice(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_n.ui");
        UpdateChildPositions();
    }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    CUIMgr* GetManager() const { return m_manager; }
    // The roll data shown, and the rolls started.
    std::vector<uint8_t> roll;
    int rolls = 0;
    void ShowRoll(const std::vector<uint8_t>& data) { roll = data; }
    void StartRoll() { ++rolls; }
    void ResetRoll() { roll.clear(); }

private:
    CUIMgr* m_manager;
};
