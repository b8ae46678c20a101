#pragma once
// Window 586, laid out by "safereinforce_new_24.ui": the ticket of level cap 24.
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"

class CUISpecialReinforce24Ticket : public CUISpecialReinforceTicket {
public:
    static constexpr int kWindowId = 586;
    explicit CUISpecialReinforce24Ticket(CUIMgr* manager)
        : CUISpecialReinforceTicket(manager, kWindowId, "safereinforce_new_24.ui") {}
    int GetMaxLevel() const override { return 24; }
};
