// The steps the confirmation boxes of the trade search window run: the remote purchase's ticket.
#include "Actor/SceneGraph.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/NpcService/UIOtherClientStore.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextIds.h"

bool CUITradeSearch::UseSearchTicket() {
    // The box's OK buys from the seller the box named while the list still offers that seller's goods,
    // whatever row was chosen or sorted there since; without a named seller, from the selected offer's.
    std::string seller;
    if (!m_askedSeller.empty()) {
        for (int i = 0; i < m_offerCount && seller.empty(); ++i)
            if (m_sellers[size_t(i)] == m_askedSeller) seller = m_askedSeller;
    } else if (m_selectedOffer >= 0 && m_selectedRow >= 0 && m_selectedOffer < m_offerCount) {
        seller = m_sellers[size_t(m_selectedOffer)];
    }
    if (seller.empty()) {
        hud::ChatLine(hud::GameText(kNoOfferText), 12);
        return false;
    }
    CPlayer* player = g_pPlayerEntity;
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots) return false;
    NuvorItem* tickets[1] = {};
    const int ticketCount = slots->CollectItemsByKind(kTicketItemKind, tickets, 1);
    if (NuvorItemSlotManager::IsTradeWindowOpen()) {
        hud::ChatLine(hud::GameText(texts::kCannotTradeNow), 12);
        return false;
    }
    if (player->IsAssassinMode() ||
        (worldmsg::ContentOn(26) && CClientPvPSystem::StateOf(player) == PvPStateTimer::kLasting)) {
        hud::ChatLine(hud::GameText(texts::kNotInAssassinMode), 12);
        return false;
    }
    NuvorItem* ticket = ticketCount > 0 ? tickets[0] : nullptr;
    if (!ticket) {
        hud::ChatLine(hud::GameText(kNoTicketText), 12);
        return false;
    }
    if (const int reason = slots->GetItemLockReason()) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(reason);
        return false;
    }
    if (slots->IsRequestPending() || ticket->inUse) return false;
    const RemoteStallTicket request{seller, ticket->GetId(), uint8_t(ticket->inven),
                                    uint8_t(ticket->slot)};
    if (SendRemoteStallBuy(request) != 0) return false;
    slots->request.requestPending = 1;
    slots->request.opcode = kMsgBoxTradeSearchTicketOpcode;
    slots->request.useItem = ticket;
    ticket->inUse = true;
    m_ticket = request;
    return true;
}

void CUITradeSearch::OnRemoteTicketResult(const storemsg::RemoteTicketAnswer& answer) {
    NuvorItemSlotManager* slots = worldmsg::LocalSlots();
    const RemoteStallTicket used = m_ticket;
    m_ticket = RemoteStallTicket{};
    // An answer no purchase of ours awaits touches nothing (another request may be pending).
    if (!slots || used.ticket.IsNull()) return;
    // Only the ticket this purchase used, where the answer says it lies, is lowered: the server's
    // place never reaches another item.
    NuvorItem* ticket = slots->FindItem(used.ticket);
    const bool named = ticket && NuvorID2(answer.type, answer.id) == used.ticket &&
                       slots->GetItem(answer.inventory, answer.slot) == ticket;
    if (answer.result == 0 && named) {
        // The stack left on the ticket (deleted at 0), the weight; then the seller's stall comes,
        // and the stall window follows that seller from afar.
        slots->RemoteBankItemResult(answer.inventory, answer.slot, answer.stackLeft, false);
        EntityObjectClass* seller = g_pSceneGraph ? g_pSceneGraph->FindPlayerByName(used.seller) : nullptr;
        auto* stall = m_manager ? dynamic_cast<CUIOtherClientStore*>(m_manager->FindWindowById(CUIOtherClientStore::kWindowId)) : nullptr;
        if (seller && stall) stall->VisitFromAfar(seller->GetId());
        return;
    }
    if (answer.result != 0) ShowSearchError(answer.result);
    // The remembered ticket is let go, wherever the answer says it lies.
    if (ticket) ticket->inUse = false;
    slots->ClearPendingRequest();
}
