#pragma once
// Window 552, laid out by "sw_evolution.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponEvolution : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 552;
    explicit CUITrinityWeaponEvolution(CUIMgr* manager) : CUIStandardWindowBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_evolution.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
