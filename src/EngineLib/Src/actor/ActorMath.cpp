/*
 * Turns vectors about axes to scatter directions at random: an axis perpendicular to the input is
 * spun about it by a random share of a full turn, and the input is then tilted about the result.
 */
#include "EngineLib/Src/actor/ActorMath.h"

#include "platform/Random.h"

#include <cmath>

gfx::Vector3 Perpendicular(const gfx::Vector3& v) {
    gfx::Vector3 p = gfx::Cross(v, gfx::Vector3(1, 0, 0));
    // A vector along x, such as (5, 0, 0), gives a zero first product; the y axis then gives (0,
    // 0, 5).
    if (gfx::Dot(p, p) < 1e-12f) p = gfx::Cross(v, gfx::Vector3(0, 1, 0));
    return p;
}

gfx::Vector3 RotateAboutAxis(const gfx::Vector3& v, const gfx::Vector3& k, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + gfx::Cross(k, v) * s + k * (gfx::Dot(k, v) * (1.0f - c));
}

gfx::Vector3 RandomDeviant(const gfx::Vector3& v, float angle, const gfx::Vector3& up) {
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return {};
    gfx::Vector3 axis = (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) ? Perpendicular(v) : up;
    axis.Normalize();
    const gfx::Vector3 along = v.Normalized();
    const float turn = float(plat::Rand()) / float(plat::kRandMax) * 6.2831855f;
    axis = RotateAboutAxis(axis, along, turn).Normalize();
    return RotateAboutAxis(v, axis, angle);
}

int BlendCodeToDrawMode(int blendCode) {
    switch (blendCode) {
    case 0: return 10;
    case 2: return 42;
    case 3: return 43;
    default: return 1;
    }
}
