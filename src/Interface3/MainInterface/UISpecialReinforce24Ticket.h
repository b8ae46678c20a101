#pragma once
// Window 586, laid out by "safereinforce_new_24.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUISpecialReinforce24Ticket : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 586;
    explicit CUISpecialReinforce24Ticket(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "safereinforce_new_24.ui") {}
};
