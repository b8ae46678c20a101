#pragma once
// The mark a map window keeps (a place or an entity picked on the map); the map windows give the
// fields their meaning.
#include "Network/NuvorID.h"

#include <cstdint>

struct MapMarkRecord {
    bool set = false;
    int32_t values[3] = {0, 0, 0};
    Vector3 position;
    NuvorID2 entity;

    void Reset() { *this = MapMarkRecord(); }
};
