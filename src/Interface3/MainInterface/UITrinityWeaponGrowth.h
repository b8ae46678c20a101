#pragma once
// Window 550, laid out by "sw_manual_growth.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponGrowth : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 550;
    explicit CUITrinityWeaponGrowth(CUIMgr* manager) : CUIStandardWindowBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_manual_growth.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
