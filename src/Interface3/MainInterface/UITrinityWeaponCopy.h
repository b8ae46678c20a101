#pragma once
// Window 551, laid out by "sw_transition.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponCopy : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 551;
    explicit CUITrinityWeaponCopy(CUIMgr* manager) : CUIStandardWindowBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_transition.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
