/*
 * Each function packs its arguments through a request chain, in which field order and width are
 * the message layout, and returns Send's result; no state is kept between calls.
 */
#include "Network/IndunRequests.h"

#include "Network/MsgBoxRequestMessages.h"
#include "Network/WorldMessageKit.h"

#include <algorithm>

int SendIndunMemberState(bool ready) { return worldmsg::Request().U8(ready ? 1 : 2).Send(kIndunMemberStateOpcode); }

int SendIndunRoomRequest(uint32_t roomId) { return worldmsg::Request().U32(roomId).Send(kIndunRoomRequestOpcode); }

int SendIndunTicketReset(const IndunTicketReset& reset) {
    return worldmsg::Request()
        .U32(reset.itemType)
        .U32(reset.itemId)
        .U8(reset.inventory)
        .U8(reset.slot)
        .U32(reset.roomId)
        .U8(reset.dungeonType)
        .Send(kMsgBoxIndunTicketOpcode);
}

int SendIndunPointShopBuy(uint32_t itemType, uint32_t itemId, uint8_t shopKind) {
    return worldmsg::Request().Zeros(8).U32(itemType).U32(itemId).U8(shopKind).U8(1).Send(kIndunPointShopOpcode);
}

int SendIndunRankComment(uint32_t dungeonId, const std::string& comment) {
    // The limit counts bytes, not characters. A 5-byte comment is followed by 36 zeros and a
    // 40-byte one by 1, so the field stays 41 bytes and ends in zero.
    const size_t length = std::min(comment.size(), kIndunRankCommentMax);
    return worldmsg::Request()
        .U32(dungeonId)
        .Bytes(reinterpret_cast<const uint8_t*>(comment.data()), length)
        .Zeros(kIndunRankCommentMax + 1 - length)
        .Send(kIndunRankCommentOpcode);
}
