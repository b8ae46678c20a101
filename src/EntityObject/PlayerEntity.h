#pragma once
// The player's own entity; null until the player enters the world.
#include <cstdint>
#include <string>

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

    // The character and its guild (guild id 0: none).
    uint32_t GetCharacterId() const { return m_characterId; }
    void SetCharacterId(uint32_t id) { m_characterId = id; }
    uint32_t GetGuildId() const { return m_guildId; }
    void SetGuildId(uint32_t id) { m_guildId = id; }
    const std::string& GetGuildName() const { return m_guildName; }
    void SetGuildName(const std::string& name) { m_guildName = name; }

private:
    float m_facing = 0.0f;
    float m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
    uint32_t m_characterId = 0;
    uint32_t m_guildId = 0;
    std::string m_guildName;
};

extern CPlayerEntity* g_pPlayerEntity;
