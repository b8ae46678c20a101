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
    explicit CUIIndunDice(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_n.ui");
    }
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
