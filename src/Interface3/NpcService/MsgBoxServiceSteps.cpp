// The steps the confirmation boxes of the trade search window run.
#include "EntityObject/PlayerEntity.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

bool CUITradeSearch::UseSearchTicket() {
    if (ticketPending || !ticketRequest) return false;
    if (SendRemoteStallBuy(*ticketRequest) != 0) return false;
    ticketPending = true;
    return true;
}
