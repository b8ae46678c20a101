#pragma once
// A decal that lies on the terrain: placed with a centre and a size, drawn with one of the decal
// textures. It keeps where it was last laid and what it was last drawn with; no geometry is sent to
// the device yet, as the terrain the decal follows is not loaded by the client.
#include "Network/NuvorID.h"

#include <cstdint>

class KavelTerrainDecalPlane {
public:
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    // Lays the decal at the centre, width along x and depth along z; nothing while disabled.
    void Place(const Vector3& centre, float width, float depth);
    // Draws the decal where it was laid last, with that decal texture; false when disabled or never
    // placed.
    bool Draw(int textureIndex);

    bool IsPlaced() const { return m_placed; }
    const Vector3& GetCentre() const { return m_centre; }
    float GetWidth() const { return m_width; }
    float GetDepth() const { return m_depth; }
    int GetLastTexture() const { return m_lastTexture; }
    uint32_t GetDrawCount() const { return m_draws; }

private:
    bool m_enabled = false;
    bool m_placed = false;
    Vector3 m_centre;
    float m_width = 0.0f;
    float m_depth = 0.0f;
    int m_lastTexture = -1;
    uint32_t m_draws = 0;
};
