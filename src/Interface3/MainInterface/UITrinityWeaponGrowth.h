#pragma once
// Window 550, laid out by "sw_manual_growth.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITrinityWeaponGrowth : public CUIBase {
public:
    static constexpr int kWindowId = 550;
    explicit CUITrinityWeaponGrowth(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_manual_growth.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0 while no apply request is outstanding.
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    CUIMgr* m_manager;
    int m_applyState = 0;
};
