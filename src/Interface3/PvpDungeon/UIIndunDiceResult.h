#pragma once
// Window 425, laid out by "edungeon_roulette_n2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunDiceResult : public CUIBase {
public:
    static constexpr int kWindowId = 425;
    explicit CUIIndunDiceResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_n2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
