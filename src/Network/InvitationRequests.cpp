/*
 * Turns answers to invitations into request bodies and sends them at once, returning Send's
 * result. No state is kept, so ids come from the caller.
 */
#include "Network/InvitationRequests.h"

#include "Network/WorldMessageKit.h"

int SendFriendInviteAnswer(uint8_t answer, uint32_t inviterId) {
    return worldmsg::Request().U8(answer).U32(inviterId).Send(kFriendRequestOpcode);
}

int SendPartyInviteReply(uint8_t answer, uint32_t inviterId, uint32_t ownId) {
    return worldmsg::Request().U8(answer).U32(inviterId).U32(ownId).Send(kPartyInviteReplyOpcode);
}

int SendPartyInviteNameReply(uint8_t answer, uint32_t invitationId, uint32_t ownId) {
    return worldmsg::Request().U8(answer).U32(invitationId).U32(ownId).Send(kPartyInviteNameReplyOpcode);
}

int SendPartyMatchingReply(bool flag, uint8_t answer, uint32_t invitationId, uint32_t ownId) {
    // The flag goes before the answer here, so the answer is the second byte.
    return worldmsg::Request().U8(flag ? 1 : 0).U8(answer).U32(invitationId).U32(ownId).Send(kPartyMatchingReplyOpcode);
}

int SendPartySummonAnswer(const PartySummonAnswer& answer) {
    worldmsg::Request body;
    body.U8(answer.accept ? 1 : 0);
    // The four values are written on a refusal too, so the length stays 1 + 16 + 8 + 2 = 27 bytes.
    for (int32_t value : answer.summon) body.U32(uint32_t(value));
    body.U32(answer.scroll.type).U32(answer.scroll.id).U8(answer.inventory).U8(answer.slot);
    return body.Send(kPartyTeleportToLeaderOpcode);
}
