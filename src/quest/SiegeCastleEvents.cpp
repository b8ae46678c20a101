#include "quest/SiegeCastleEvents.h"

#include <cmath>

bool KavelClientSiegeCastleCalculateHelper::CastleToWorld(const SiegeVec3& origin, const SiegeVec3& rotation,
                                                          SiegeVec3& point) {
    const float c = std::cos(rotation.y), s = std::sin(rotation.y);
    const SiegeVec3 p = point;
    point.x = p.x * c + p.z * s + origin.x;
    point.y = p.y + origin.y;
    point.z = -p.x * s + p.z * c + origin.z;
    return true;
}

bool KavelClientSiegeCastleCalculateHelper::WorldToCastle(const SiegeVec3& origin, const SiegeVec3& rotation,
                                                          SiegeVec3& point) {
    const float c = std::cos(rotation.y), s = std::sin(rotation.y);
    const float dx = point.x - origin.x, dy = point.y - origin.y, dz = point.z - origin.z;
    point.x = dx * c - dz * s;
    point.y = dy;
    point.z = dx * s + dz * c;
    return true;
}
