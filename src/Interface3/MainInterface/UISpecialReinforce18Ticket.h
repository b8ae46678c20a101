#pragma once
// Window 580, laid out by "safereinforce_new_18.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUISpecialReinforce18Ticket : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 580;
    explicit CUISpecialReinforce18Ticket(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "safereinforce_new_18.ui") {}
};
