#pragma once
// Window 578, laid out by "safereinforce_new_12.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUISpecialReinforce12Ticket : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 578;
    explicit CUISpecialReinforce12Ticket(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "safereinforce_new_12.ui") {}
};
