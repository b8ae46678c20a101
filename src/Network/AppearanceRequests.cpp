/*
 * Builds the style shops' and the costume page's requests, each in a Request of its own that is
 * sent at the end of the call. Fields go out in the order they are written, so order and widths
 * are the wire format and must agree with the packer registered for the opcode.
 */
#include "Network/AppearanceRequests.h"

#include "Network/AppearanceNoticeMessages.h"
#include "Network/PvPActionMessages.h"
#include "Network/WorldMessageKit.h"

namespace {

// Appends at the request's current end, so the moment of the call decides the offset: 4 in
// SendPetStyleBuy, after the npc id.
void PutPlace(worldmsg::Request& request, const lowering::ItemPlace& place) {
    request.U32(place.type).U32(place.id).U8(place.inven).U8(place.slot);
}

}  // namespace

int SendStyleBuy(uint32_t npcId, uint8_t group, uint8_t position, uint16_t variant) {
    return worldmsg::Request().U32(npcId).U8(group).U8(position).U16(variant).Send(kStyleBuyOpcode);
}

int SendStyleCoupon(const lowering::ItemPlace& coupon, uint8_t group, uint8_t position, uint16_t variant) {
    worldmsg::Request request;
    PutPlace(request, coupon);
    return request.U8(group).U8(position).U16(variant).Send(kStyleCouponOpcode);
}

// Position goes before group here, the reverse of the player style requests above; both are single
// bytes, so a swap would not change the length.
int SendPetStyleBuy(uint32_t npcId, const lowering::ItemPlace& pet, uint8_t position, uint8_t group) {
    worldmsg::Request request;
    request.U32(npcId);
    PutPlace(request, pet);
    return request.U8(position).U8(group).Send(kPetStyleBuyOpcode);
}

// The coupon's place takes bytes 0 to 9 and the pet's 10 to 19. Both have the same layout, so only
// the order of these calls tells them apart.
int SendPetStyleCoupon(const lowering::ItemPlace& coupon, const lowering::ItemPlace& pet, uint8_t position, uint8_t group) {
    worldmsg::Request request;
    PutPlace(request, coupon);
    PutPlace(request, pet);
    return request.U8(position).U8(group).Send(kPetStyleCouponOpcode);
}

int SendCostumeViewFlags(uint32_t flags) { return worldmsg::Request().U32(flags).Send(kCharOptionOpcode); }
