#pragma once
// What lies under the mouse cursor in the world: the nearest entity whose culling sphere the
// cursor's ray meets, and the ground point the ray reaches.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

class EntityObjectClass;

class MousePickerClass : public Singleton<MousePickerClass> {
public:
    static constexpr float kRayLength = 20000.0f;
    static constexpr float kGroundStep = 50.0f;

    MousePickerClass() = default;
    virtual ~MousePickerClass() = default;

    // The entity under the cursor (null when none; the local player is skipped when moveTarget is
    // set) and the ground point. False when the cursor's ray cannot be formed.
    virtual bool PickUnderCursor(bool moveTarget, EntityObjectClass*& entity, Vector3& ground);
};
