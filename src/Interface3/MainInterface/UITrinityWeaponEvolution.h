#pragma once
// Window 552, laid out by "sw_evolution.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponEvolution : public CUIStandardWindowBase, public NpcPositionWindow {
public:
    static constexpr int kWindowId = 552;
    explicit CUITrinityWeaponEvolution(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_evolution.ui") {}
};
