/*
 * Builds the request bodies for stalls, the trade search and consignment and sends them under the
 * opcodes whose answers StoreMessages.cpp reads. Fields are appended in wire order, and texts,
 * unused offers and an absent coupon are filled up with zeros, so a request keeps its fixed size
 * whatever the input. The functions hand back what Send returns and do not wait for the answer.
 */
#include "Network/StoreRequests.h"

#include "Network/MsgBoxRequestMessages.h"
#include "Network/StoreMessages.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"

#include <algorithm>

int SendStoreStart(const std::string& title, const std::vector<StoreOffer>& offers) {
    worldmsg::Request body;
    // Cut at 100 bytes, so the 101-byte field ends in at least one zero.
    const size_t titleLength = std::min(title.size(), size_t(kStoreTitleField - 1));
    body.Bytes(reinterpret_cast<const uint8_t*>(title.data()), titleLength).Zeros(size_t(kStoreTitleField) - titleLength);
    // Offers past the 21st are dropped without a sign to the caller, and the count byte names only
    // those written.
    const size_t count = std::min(offers.size(), size_t(kStoreOfferSlots));
    body.U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const StoreOffer& offer = offers[i];
        body.U32(offer.itemId).U8(offer.inventory).U8(offer.slot).U8(offer.stallSlot).U64(uint64_t(offer.price));
    }
    // Fills the unused offer places. With 2 offers the body has 101 + 1 + 2 * 15 = 132 bytes and
    // gets 285 zeros to reach 417; with 21 it is already full and gets none.
    body.Zeros(size_t(kStoreOpenRequestSize) - body.Data().size());
    return body.Send(RCM_STORE_START);
}

int SendStoreOpen() { return worldmsg::Request().Send(RCM_STORE_OPEN); }

int SendStoreClose() { return worldmsg::Request().Send(RCM_STORE_CLOSE); }

int SendStoreStop() { return worldmsg::Request().Send(RCM_STORE_STOP); }

int SendStoreRemoveItem(uint8_t stallSlot) { return worldmsg::Request().U8(stallSlot).Send(RCM_STORE_REMOVE_ITEM); }

int SendConsignRegister(uint32_t itemType, uint32_t itemId, uint8_t inventory, uint8_t slot, int64_t price) {
    return worldmsg::Request().U32(itemType).U32(itemId).U8(inventory).U8(slot).U64(uint64_t(price)).Send(RCM_CONSIGN_REGISTER);
}

int SendConsignCancel(uint32_t itemType, uint32_t itemId) {
    return worldmsg::Request().U32(itemType).U32(itemId).Send(RCM_CONSIGN_CANCEL);
}

int SendConsignList(uint8_t kind) { return worldmsg::Request().U8(kind).Send(RCM_CONSIGN_LIST); }

int SendConsignMoneyTake(int64_t money) { return worldmsg::Request().U64(uint64_t(money)).Send(RCM_CONSIGN_MONEY_TAKE); }

// wallmodel: the visited stall's and the trade search's requests.
int SendStallBuy(uint32_t sellerId, uint8_t stallSlot, uint32_t itemType, uint32_t itemId) {
    return worldmsg::Request().U32(sellerId).U8(stallSlot).U32(itemType).U32(itemId).Send(RCRES_MAP_PRIVATE_SHOP_ITEm_BUY);
}

int SendTradeSearch(const std::string& text) {
    // A text of 28 bytes or more fills its field without a terminator, but the rest of the 51
    // bytes is zero, so at least 23 zeros follow it.
    const size_t kept = std::min(text.size(), size_t(kTradeSearchTextField));
    return worldmsg::Request()
        .Bytes(reinterpret_cast<const uint8_t*>(text.data()), kept)
        .Zeros(size_t(kTradeSearchRequestSize) - kept)
        .Send(RCM_TRADE_SEARCH);
}

int SendConsignBuy(const NuvorID2& item, uint32_t sellerId, int64_t price, const NuvorItem* coupon) {
    worldmsg::Request request;
    request.U32(item.type).U32(item.id).U32(sellerId).U64(uint64_t(price));
    // The coupon's type, id and place take 4 + 4 + 1 + 1 bytes. Ten zeros stand in when there is
    // none, so the request is 30 bytes long either way.
    if (coupon)
        request.U32(coupon->GetId().type).U32(coupon->GetId().id).U8(uint8_t(coupon->inven)).U8(uint8_t(coupon->slot));
    else
        request.Zeros(10);
    return request.Send(RCM_CONSIGN_SEARCH);
}

int SendRemoteStallBuy(const RemoteStallTicket& ticket) {
    constexpr size_t kNameField = 21;
    // The name keeps its terminator inside the field.
    const size_t kept = std::min(ticket.seller.size(), kNameField - 1);
    return worldmsg::Request()
        .Bytes(reinterpret_cast<const uint8_t*>(ticket.seller.data()), kept)
        .Zeros(kNameField - kept)
        .U32(ticket.ticket.type)
        .U32(ticket.ticket.id)
        .U8(ticket.inventory)
        .U8(ticket.slot)
        .Send(kMsgBoxTradeSearchTicketOpcode);
}
