#pragma once
// Window 425, laid out by "edungeon_roulette_n2.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunDiceResult : public CUIBase {
public:
    static constexpr int kWindowId = 425;
    explicit CUIIndunDiceResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_n2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The dice rewards not claimed go to inventory 1.
    void Deactivate() override;
    std::vector<uint8_t> result;

private:
    CUIMgr* m_manager;
};
