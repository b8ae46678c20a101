#pragma once
// The game camera.
#include "Camera/RateTimer.h"
#include "app/base/Singleton.h"

#include <cstdint>

class HCamera : public Singleton<HCamera> {
public:
    explicit HCamera(uint64_t objectId = 0x100001) : m_objectId(objectId) {}
    virtual ~HCamera() = default;

    float GetYaw() const { return m_yaw; }
    void SetYaw(float radians) { m_yaw = radians; }
    uint64_t GetObjectId() const { return m_objectId; }
    // On while the path finder walks the player.
    bool IsPathMove() const { return m_pathMove; }
    void SetPathMove(bool on) { m_pathMove = on; }
    // On while the camera turns with the mouse (a held right button, or the left one under
    // keyboard control).
    bool IsMouseLook() const { return m_mouseLook; }
    void SetMouseLook(bool on) { m_mouseLook = on; }

    // The middle-button turn: looking over the player's side already, the camera swings round to
    // the other side; otherwise it moves to the player's side (facing + a quarter turn).
    void MiddleButtonTurn(float playerFacing);

    // The shake of a critical hit: ticks at 30 per second in cycles of 10 while it lasts.
    void StartShake(float seconds);
    void StepShake();
    bool IsShaking() const;
    int GetShakeTick() const { return m_shakeTimer.GetCount(); }

private:
    uint64_t m_objectId;
    float m_yaw = 0.0f;
    RateTimer m_shakeTimer;
    double m_shakeEnd = 0.0;
    bool m_pathMove = false;
    bool m_mouseLook = false;
};
