#pragma once
// The movement record an entity fills before the physics moves it for a frame and reads back after.
#include "Network/NuvorID.h"

#include <string>

class EntityObjectClass;

struct MovementRecord {
    EntityKey key;
    float forwardSpeed = 0.0f;  // units per second along the facing; also the walking speed
    float sideSpeed = 0.0f;     // units per second to the right
    Vector3 position;           // in: where the entity stands; out: where the step left it
    Vector3 target;
    float angleX = 0.0f, angleY = 0.0f;  // the facing, only sizing the search region
    EntityObjectClass* owner = nullptr;
    std::string text;
};
