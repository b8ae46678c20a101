// The steps the confirmation boxes of the trade search and status exchange windows run.
#include "EntityObject/PlayerEntity.h"
#include "Interface3/NpcService/UIStatusExchange.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

bool CUIStatusExchange::SendExchange() {
    if (worldmsg::Request().Bytes(exchangeRequest, kRequestSize).Send(kStatusExchangeOpcode) != 0) return false;
    exchangePending = true;
    return true;
}

void CUIStatusExchange::ReleaseItem() {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return;
    if (NuvorItem* item = exchangeItemId ? slots->FindItemByItemId(exchangeItemId) : nullptr) item->inUse = false;
    exchangeItemId = 0;
    slots->request.requestPending = 0;
}

bool CUITradeSearch::UseSearchTicket() {
    if (ticketPending || ticketRequest.size() != size_t(kTicketRequestSize)) return false;
    if (worldmsg::Request().Bytes(ticketRequest.data(), ticketRequest.size()).Send(0x144A) != 0) return false;
    ticketPending = true;
    return true;
}
