#pragma once
// The player's own entity; null until the player enters the world.
class CPlayerEntity {
public:
    virtual ~CPlayerEntity() = default;
    // Facing (yaw) in radians.
    float GetFacing() const { return m_facing; }
    void SetFacing(float radians) { m_facing = radians; }

private:
    float m_facing = 0.0f;
};

extern CPlayerEntity* g_pPlayerEntity;
