#include "Network/IndunRequests.h"

#include "Network/MsgBoxRequestMessages.h"
#include "Network/WorldMessageKit.h"

int SendIndunMemberState(bool ready) { return worldmsg::Request().U8(ready ? 1 : 2).Send(kIndunMemberStateOpcode); }
