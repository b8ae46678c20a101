#pragma once
// Window 551, laid out by "sw_transition.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITrinityWeaponCopy : public CUIBase {
public:
    static constexpr int kWindowId = 551;
    explicit CUITrinityWeaponCopy(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_transition.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // 0 while no apply request is outstanding.
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    CUIMgr* m_manager;
    int m_applyState = 0;
};
