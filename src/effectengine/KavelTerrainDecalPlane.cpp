#include "effectengine/KavelTerrainDecalPlane.h"

void KavelTerrainDecalPlane::Place(const Vector3& centre, float width, float depth) {
    if (!m_enabled) return;
    m_centre = centre;
    m_width = width;
    m_depth = depth;
    m_placed = true;
}

bool KavelTerrainDecalPlane::Draw(int textureIndex) {
    if (!m_enabled || !m_placed) return false;
    m_lastTexture = textureIndex;
    ++m_draws;
    return true;
}
