#pragma once
// The game camera.
#include "app/base/Singleton.h"

#include <cstdint>

class HCamera : public Singleton<HCamera> {
public:
    explicit HCamera(uint64_t objectId = 0x100001) : m_objectId(objectId) {}
    virtual ~HCamera() = default;

    float GetYaw() const { return m_yaw; }
    void SetYaw(float radians) { m_yaw = radians; }
    uint64_t GetObjectId() const { return m_objectId; }

    // The middle-button turn: looking over the player's side already, the camera swings round to
    // the other side; otherwise it moves to the player's side (facing + a quarter turn).
    void MiddleButtonTurn(float playerFacing);

private:
    uint64_t m_objectId;
    float m_yaw = 0.0f;
};
