/*
 * Converts between directions and angles, with yaw measured from +z towards +x.
 * DirectionFromAngles sends a matrix through the three row rotations in turn; DirectionToYaw and
 * GetHeadingAngle go the other way, through an arc cosine whose sign comes from x.
 */
#include "utility/Angles.h"

#include <cmath>

float WrapAngle(float angle) {
    // The factor is 1 / (2 pi), and the cast cuts towards zero: 7.0 gives one turn and 0.717,
    // while -1.0 gives no turn and is lifted to 5.283.
    const float turns = float(int(angle * 0.15915494f));
    return angle >= 0.0f ? angle - turns * 6.2831855f : angle + (1.0f - turns) * 6.2831855f;
}

Vector3 DirectionToYaw(const Vector3& direction) {
    float x = direction.x, z = direction.z;
    const float length = std::sqrt(x * x + z * z);
    // A vertical direction has no length here; dividing would give NaN. With z left at 0 the yaw
    // becomes pi/2.
    if (length != 0.0f) {
        x /= length;
        z /= length;
    }
    // acos of a value rounded just past 1 would give no number.
    const float clamped = z > 1.0f ? 1.0f : (z < -1.0f ? -1.0f : z);
    const float yaw = std::acos(clamped);
    return Vector3(0.0f, x >= 0.0f ? yaw : -yaw, 0.0f);
}

void RotateX(gfx::Matrix4& m, float a) {
    const float c = std::cos(a), s = std::sin(a);
    for (auto& row : m.m) {
        // Both old values are read first, since each result needs both.
        const float y = row[1], z = row[2];
        row[1] = c * y - s * z;
        row[2] = s * y + c * z;
    }
}

void RotateY(gfx::Matrix4& m, float a) {
    const float c = std::cos(a), s = std::sin(a);
    for (auto& row : m.m) {
        const float x = row[0], z = row[2];
        row[0] = c * x + s * z;
        row[2] = c * z - s * x;
    }
}

void RotateZ(gfx::Matrix4& m, float a) {
    const float c = std::cos(a), s = std::sin(a);
    for (auto& row : m.m) {
        const float x = row[0], y = row[1];
        row[0] = c * x - s * y;
        row[1] = s * x + c * y;
    }
}

Vector3 DirectionFromAngles(const Vector3& angles) {
    gfx::Matrix4 m;
    RotateX(m, angles.x);
    RotateY(m, angles.y);
    RotateZ(m, angles.z);
    // Third row plus translation row is the point (0, 0, 1) sent through the matrix.
    return Vector3(m._31 + m._41, m._32 + m._42, m._33 + m._43);
}

float GetHeadingAngle(const Vector3* direction) {
    const double x = direction->x, z = direction->z;
    const double length = std::sqrt(x * x + z * z);
    double nx = x, nz = z;
    if (length != 0.0) {
        nx = x * (1.0 / length);
        nz = z * (1.0 / length);
    }
    // Only the cosine is rounded to single precision before the arc cosine.
    const float c = float(nz);
    const double angle = std::acos(double(c));
    return float(nx < 0.0 ? -angle : angle);
}
