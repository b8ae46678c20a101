#pragma once
// The player's own entity; null until the player enters the world.
class CPlayerEntity {
public:
    virtual ~CPlayerEntity() = default;
    // Facing (yaw) in radians.
    float GetFacing() const { return m_facing; }
    void SetFacing(float radians) { m_facing = radians; }
    void SetPosition(float x, float y, float z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }

private:
    float m_facing = 0.0f;
    float m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
};

extern CPlayerEntity* g_pPlayerEntity;
