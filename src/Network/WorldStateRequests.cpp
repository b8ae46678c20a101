#include "Network/WorldStateRequests.h"

#include "Network/WorldMessageKit.h"
#include "Network/WorldStateMessages.h"

int SendBattlefieldEnter() { return worldmsg::Request().Zeros(10).Send(kBattlefieldEnterOpcode); }

int SendBattlefieldResultAck() { return worldmsg::Request().U8(0).Send(kBattlefieldResultAckOpcode); }
