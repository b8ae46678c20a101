#pragma once
// Window 550, laid out by "sw_manual_growth.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUITrinityWeaponGrowth : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 550;
    explicit CUITrinityWeaponGrowth(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "sw_manual_growth.ui") {}
};
