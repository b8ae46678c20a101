#pragma once
// Window 552, laid out by "sw_evolution.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITrinityWeaponEvolution : public CUIBase {
public:
    static constexpr int kWindowId = 552;
    explicit CUITrinityWeaponEvolution(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_evolution.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0 while no apply request is outstanding.
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    CUIMgr* m_manager;
    int m_applyState = 0;
};
