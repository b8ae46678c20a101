#pragma once
// Window 578, laid out by "safereinforce_new_12.ui": the ticket of level cap 12.
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"

class CUISpecialReinforce12Ticket : public CUISpecialReinforceTicket {
public:
    static constexpr int kWindowId = 578;
    explicit CUISpecialReinforce12Ticket(CUIMgr* manager)
        : CUISpecialReinforceTicket(manager, kWindowId, "safereinforce_new_12.ui") {}
    int GetMaxLevel() const override { return 12; }
};
