#pragma once
// Window 580, laid out by "safereinforce_new_18.ui": the ticket of level cap 18.
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"

class CUISpecialReinforce18Ticket : public CUISpecialReinforceTicket {
public:
    static constexpr int kWindowId = 580;
    explicit CUISpecialReinforce18Ticket(CUIMgr* manager)
        : CUISpecialReinforceTicket(manager, kWindowId, "safereinforce_new_18.ui") {}
    int GetMaxLevel() const override { return 18; }
};
