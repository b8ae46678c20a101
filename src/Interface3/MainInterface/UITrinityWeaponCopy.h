#pragma once
// Window 551, laid out by "sw_transition.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponCopy : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 551;
    explicit CUITrinityWeaponCopy(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_transition.ui") {}
};
