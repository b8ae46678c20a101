#pragma once
// Window 581, laid out by "safereinforce_new_21.ui": the ticket of level cap 21.
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"

class CUISpecialReinforce21Ticket : public CUISpecialReinforceTicket {
public:
    static constexpr int kWindowId = 581;
    explicit CUISpecialReinforce21Ticket(CUIMgr* manager)
        : CUISpecialReinforceTicket(manager, kWindowId, "safereinforce_new_21.ui") {}
    int GetMaxLevel() const override { return 21; }
};
