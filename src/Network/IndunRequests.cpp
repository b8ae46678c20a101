#include "Network/IndunRequests.h"

#include "Network/MsgBoxRequestMessages.h"
#include "Network/WorldMessageKit.h"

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
