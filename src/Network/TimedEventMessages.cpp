#include "Network/TimedEventMessages.h"

#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

void RegisterTimedEventRequests(CDisposer& core) {
    RegisterProtocolKind(core, kServicePeriodOpcode, Flat_Bytes1, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kDailyRequestOpcode, Flat_Bytes1, nullptr, kProtoFlagLink0);
}
