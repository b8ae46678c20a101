/*
 * Builds and sends the mini map bar's requests, each in a single expression, with no state kept
 * between calls.
 */
#include "Network/MiniMapRequests.h"

#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"

int SendIndunListRequest() { return worldmsg::Request().Send(kIndunListRequestOpcode); }

int SendLuckyNumberEventRequest() { return worldmsg::Request().U8(0).Send(kLuckyNumberEventOpcode); }

int SendMailOpenRequest(uint32_t playerId) { return worldmsg::Request().U32(playerId).U32(0).Send(kNpcMailOpcode); }
