#pragma once
// Window 424, laid out by "edungeon_roulette_n.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunDice : public CUIBase {
public:
    static constexpr int kWindowId = 424;
    explicit CUIIndunDice(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_n.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
