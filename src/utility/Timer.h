#pragma once
// The game timer: two tick readings and two counters, started when the client has loaded.
#include "app/base/Singleton.h"

#include <cstdint>

class CTimer : public Singleton<CTimer> {
public:
    explicit CTimer(uint32_t now) : startTick(now), lastTick(now) {}
    virtual ~CTimer() = default;
    uint32_t startTick;
    uint32_t lastTick;
    int counter1 = 0;
    int counter2 = 0;
    // The game clock in seconds; the game frame steps it one minute per real minute (content 171).
    int64_t clockValue = 0;
};
