#pragma once
// Window 579, laid out by "safereinforce_new_15.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUISpecialReinforce15Ticket : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 579;
    explicit CUISpecialReinforce15Ticket(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "safereinforce_new_15.ui") {}
};
