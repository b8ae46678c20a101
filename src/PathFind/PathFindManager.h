#pragma once
// The path finder of the player's click-to-move.
#include "app/base/Singleton.h"

class PathFindManager : public Singleton<PathFindManager> {
public:
    PathFindManager() = default;
    virtual ~PathFindManager() = default;
};
