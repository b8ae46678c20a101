#pragma once
// Window 581, laid out by "safereinforce_new_21.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUISpecialReinforce21Ticket : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 581;
    explicit CUISpecialReinforce21Ticket(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "safereinforce_new_21.ui") {}
};
