#pragma once
// Window 48, laid out by "Trade_Search.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUITradeSearch : public CUIBase {
public:
    static constexpr int kWindowId = 48;
    explicit CUITradeSearch(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Trade_Search.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    std::vector<uint8_t> searchAnswer;  // the last successful search answer, kept whole
    // The search that waits for the ticket's confirmation (31 bytes), sent once by UseSearchTicket.
    static constexpr int kTicketRequestSize = 31;
    std::vector<uint8_t> ticketRequest;
    bool ticketPending = false;
    bool UseSearchTicket();

private:
    CUIMgr* m_manager;
};
