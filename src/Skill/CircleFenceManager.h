#pragma once
// The manager of the circular fences (arena and event borders) drawn around the player.
#include "app/base/Singleton.h"

class CircleFenceManager : public Singleton<CircleFenceManager> {
public:
    CircleFenceManager() = default;
    virtual ~CircleFenceManager() = default;
};
