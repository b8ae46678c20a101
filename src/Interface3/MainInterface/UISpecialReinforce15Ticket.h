#pragma once
// Window 579, laid out by "safereinforce_new_15.ui": the ticket of level cap 15.
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"

class CUISpecialReinforce15Ticket : public CUISpecialReinforceTicket {
public:
    static constexpr int kWindowId = 579;
    explicit CUISpecialReinforce15Ticket(CUIMgr* manager)
        : CUISpecialReinforceTicket(manager, kWindowId, "safereinforce_new_15.ui") {}
    int GetMaxLevel() const override { return 15; }
};
