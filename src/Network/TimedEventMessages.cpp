/*
 * Registers and sends two one-byte requests, passing the address of the kind parameter as the
 * block for Flat_Bytes1 and returning 1 when there is no network core.
 */
#include "Network/TimedEventMessages.h"

#include "Network/BankMessages.h"
#include "Network/EventRewardMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

void RegisterTimedEventRequests(CDisposer& core) {
    // The costume timer state: its answer keeps the costume time list.
    RegisterProtocolKind(core, kServicePeriodOpcode, Flat_Bytes1, Unflat_CostumeTimeState, kProtoFlagLink0);
    RegisterProtocolKind(core, kDailyRequestOpcode, Flat_Bytes1, Unflat_Attendance, kProtoFlagLink0);
}

int SendServicePeriodRequest(uint8_t kind) {
    // The kind is a by-value parameter, so its address is valid only until this function returns.
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(kServicePeriodOpcode, &kind, NuvorID2()) : 1;
}

int SendDailyRequest(uint8_t kind) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(kDailyRequestOpcode, &kind, NuvorID2()) : 1;
}
