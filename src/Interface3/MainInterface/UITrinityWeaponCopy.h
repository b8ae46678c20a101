#pragma once
// Window 551, laid out by "sw_transition.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponCopy : public CUIStandardWindowBase, public NpcPositionWindow {
public:
    static constexpr int kWindowId = 551;
    explicit CUITrinityWeaponCopy(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_transition.ui") {}
};
