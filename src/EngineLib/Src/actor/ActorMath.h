#pragma once
// Vector helpers of the actor core shared by the effect engine's emitters and affectors.
#include "platform/gfx/Math.h"

// The cross product with the unit x axis, or with the unit y axis when that one is (nearly) zero.
gfx::Vector3 Perpendicular(const gfx::Vector3& v);
// v turned by angle radians about an axis perpendicular to it: the axis is up (or Perpendicular(v)
// when up is zero) turned about v by a random angle. A zero vector gives the zero vector.
gfx::Vector3 RandomDeviant(const gfx::Vector3& v, float angle, const gfx::Vector3& up);
// v rotated by angle radians about a unit axis.
gfx::Vector3 RotateAboutAxis(const gfx::Vector3& v, const gfx::Vector3& axis, float angle);
// The engine draw mode of an effect blend code: 0 -> 10, 2 -> 42, 3 -> 43, any other -> 1.
int BlendCodeToDrawMode(int blendCode);
