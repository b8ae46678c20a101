#pragma once
// Requests the timed-event watcher sends on its own clock: the service-period query and the daily
// request (one byte each).
#include "Network/Disposer.h"
#include "Network/EventRewardMessages.h"

constexpr uint32_t kServicePeriodOpcode = 0x1D34;
constexpr uint32_t kDailyRequestOpcode = RCM_MAP_ATTENDANCE;

void RegisterTimedEventRequests(CDisposer& core);
// One byte each: the service periods asked (0 the costume timers, 1 with the reminder) and the daily
// request (0).
int SendServicePeriodRequest(uint8_t kind);
int SendDailyRequest(uint8_t kind);
