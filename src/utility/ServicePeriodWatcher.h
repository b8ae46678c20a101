#pragma once
// The watcher of the timed service periods (the costume service's days): the answers of the costume
// timers reach it here; the screens' server-time watcher is one, found through the screen port.
#include <cstdint>

class ServicePeriodWatcher {
public:
    virtual ~ServicePeriodWatcher() = default;
    // The 0x1D34 answer (result 0): kind 0 no period, 1 a live period, 2 an expired one.
    virtual void OnServiceNotice(int kind, uint32_t endTime, int extra) = 0;
    // The period (also from the 0x146F answer): an active one replaces the entry.
    virtual void SetServicePeriod(int active, uint32_t endTime, int extra, int expired) = 0;
    // The 0x1470 answer: the period runs to endTime, addedSeconds longer.
    virtual void OnServiceExtended(uint32_t endTime, int32_t addedSeconds) = 0;
    // Whether it keeps the service period (it then names the added days itself).
    virtual bool KeepsServicePeriod() const = 0;
};
