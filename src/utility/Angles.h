#pragma once
// Angle and direction helpers shared by the camera control, the entity messages and the entities.
#include "Network/NuvorID.h"
#include "platform/gfx/Math.h"

// The angle brought into [0, 2 pi): truncated turns are removed, a negative angle is lifted by one
// turn more.
float WrapAngle(float angle);
// (0, yaw, 0) for a direction: the yaw from the direction's horizontal part (z ahead, x to the
// right); a vertical direction keeps its x and z as they are.
Vector3 DirectionToYaw(const Vector3& direction);
// The unit view direction of the angles: (0, 0, 1) rotated about x, then y, then z.
Vector3 DirectionFromAngles(const Vector3& angles);

// Rotations applied to every row (x, y, z, w) of a matrix in place.
// About x: y' = c y - s z, z' = s y + c z.
void RotateX(gfx::Matrix4& m, float angle);
// About y: x' = c x + s z, z' = c z - s x.
void RotateY(gfx::Matrix4& m, float angle);
// About z: x' = c x - s y, y' = s x + c y.
void RotateZ(gfx::Matrix4& m, float angle);

// The angle by which a flat picture turns to face a direction on the ground plane (y ignored): 0
// along +z, +pi/2 along +x, -pi/2 along -x, pi along -z; the zero vector gives pi/2.
float GetHeadingAngle(const Vector3* direction);
