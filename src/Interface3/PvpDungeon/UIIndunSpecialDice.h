#pragma once
// Window 423, laid out by "edungeon_clear_s_list.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunSpecialDice : public CUIBase {
public:
    static constexpr int kWindowId = 423;
    explicit CUIIndunSpecialDice(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_clear_s_list.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The special reward's item type word and the winner.
    uint32_t itemType = 0, winnerId = 0;

private:
    CUIMgr* m_manager;
};
