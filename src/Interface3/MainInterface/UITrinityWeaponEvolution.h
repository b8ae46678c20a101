#pragma once
// Window 552, laid out by "sw_evolution.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponEvolution : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 552;
    explicit CUITrinityWeaponEvolution(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_evolution.ui") {}
};
