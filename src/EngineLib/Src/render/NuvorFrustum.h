#pragma once
// The camera's view volume and the geometry helpers of the sun shadow: box and sphere conversions,
// a ray test against the post-projection cube and light-frustum fits.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class NuvorCamera;

struct NuvorBox {
    gfx::Vector3 min, max;
};

struct NuvorSphere {
    gfx::Vector3 centre;
    float radius = 0.0f;
};

class NuvorFrustum {
public:
    NuvorFrustum();
    // Rebuilds the planes, faces and centre from the camera's view and projection.
    void Rebuild(const NuvorCamera& camera);
    // 1 when the sphere is inside or touches every plane (index = count), else 2 with the rejecting plane.
    int TestSphere(int planeCount, const gfx::Vector3& centre, float radius, int* planeIndex = nullptr) const;

    static constexpr int kMaxPlanes = 32;
    gfx::Plane planes[kMaxPlanes];
    int planeCount = 0;
    int reserved[3] = {};
    gfx::Vector3 triangles[12][3];
    gfx::Vector3 centre;
    float halfFar = 0.0f;
};

NuvorSphere BoundingSphereFromBox(const NuvorBox& box);
// The axis-aligned box around the box's eight corners moved by the matrix.
NuvorBox TransformBox(const NuvorBox& box, const gfx::Matrix4& matrix);
// Corner k: maximum x when bit 0 is set, y for bit 1, z for bit 2.
gfx::Vector3 BoxCorner(const NuvorBox& box, int k);
// The ray against the cube x, y in [-1, 1], z in [0, 1]; the nearest face hit ahead of the origin.
bool RayHitClipCube(float& distance, const gfx::Vector3& origin, const gfx::Vector3& direction);

// Working record of the perspective shadow path.
struct LightFrustum {
    gfx::Vector3 direction;
    gfx::Vector3 position;
    float halfVerticalAngle = 0.0f, halfHorizontalAngle = 0.0f;
    float nearDistance = 0.0f, farDistance = 0.0f;
    gfx::Matrix4 view;

    void FitToBoxes(const std::vector<NuvorBox>& boxes, const gfx::Matrix4& matrix, const gfx::Vector3& position,
                    const gfx::Vector3& direction);
    void FitToPoints(const std::vector<NuvorBox>& boxes, const gfx::Matrix4& matrix, const gfx::Vector3& position);
};

// Up vector used for every look-at of the shadow code.
inline gfx::Vector3 ShadowUpFor(const gfx::Vector3& direction) {
    return std::fabs(direction.y) > 0.99f ? gfx::Vector3(0, 0, 1) : gfx::Vector3(0, 1, 0);
}
