/*
 * Builds each trade request by chaining field writes and ending with Send, so the order of the
 * calls is the body's layout.
 */
#include "Network/TradeRequests.h"

#include "Network/WorldMessageKit.h"

int SendTradeRequest(uint32_t selfId, uint32_t targetId) {
    return worldmsg::Request().U32(selfId).U32(targetId).Send(kTradeRequestOpcode);
}

int SendTradeAnswer(uint8_t answer, uint32_t requesterId, uint32_t selfId) {
    return worldmsg::Request().U8(answer).U32(requesterId).U32(selfId).Send(kTradeAnswerOpcode);
}

// The cast keeps the amount's 64-bit pattern unchanged.
int SendTradeMoney(int64_t amount) { return worldmsg::Request().U64(uint64_t(amount)).Send(kTradeSetMoneyOpcode); }

int SendTradeCancel() { return worldmsg::Request().Send(kTradeCancelOpcode); }

int SendTradeConfirm() { return worldmsg::Request().Send(kTradeConfirmOpcode); }
