/*
 * Turns a camera into world-space planes and triangles for sphere culling, and fits a light's view
 * to boxes. Rebuild must run before TestSphere has planes to test, and TestSphere reads a negative
 * plane distance as outside, so the two depend on the same winding. Both light fits share one
 * measuring step: they build a view matrix, move points into it and widen the angles and depth
 * range point by point.
 */
#include "EngineLib/Src/render/NuvorFrustum.h"

#include "EngineLib/Src/render/NuvorCamera.h"

#include <algorithm>
#include <cmath>

using namespace gfx;

NuvorFrustum::NuvorFrustum() = default;

void NuvorFrustum::Rebuild(const NuvorCamera& camera) {
    halfFar = camera.GetFar() * 0.5f;
    centre = camera.GetPosition() + camera.GetDirection() * halfFar;
    // The inverse takes the clip cube's corners back to world space. In the corner index bit 0 is
    // x, bit 1 is y and bit 2 is z, as in BoxCorner.
    Matrix4 m = Inverse(camera.GetView() * camera.GetProjection());
    static const Vector3 cube[8] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                    {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = TransformCoord(cube[i], m);
    // The order of the three points decides which way a normal faces. All six face inward;
    // swapping two points would make TestSphere reject what is inside.
    planes[0] = PlaneFromPoints(c[2], c[6], c[4]);  // left
    planes[1] = PlaneFromPoints(c[7], c[3], c[5]);  // right
    planes[2] = PlaneFromPoints(c[2], c[3], c[6]);  // top
    planes[3] = PlaneFromPoints(c[1], c[0], c[4]);  // bottom
    planes[4] = PlaneFromPoints(c[0], c[1], c[2]);  // near
    planes[5] = PlaneFromPoints(c[6], c[7], c[5]);  // far
    planeCount = 6;
    // Two triangles per side, in the order near, far, top, bottom, right, left.
    static const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {2, 6, 3}, {3, 6, 7},
                                     {0, 1, 4}, {4, 1, 5}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
    for (int t = 0; t < 12; ++t)
        for (int k = 0; k < 3; ++k) triangles[t][k] = c[faces[t][k]];
}

// The caller's count is used, not planeCount, and is clamped to the array; a count of 0 accepts
// everything. With radius 5 a centre 3 behind a plane passes and one 6 behind is rejected.
int NuvorFrustum::TestSphere(int n, const Vector3& c, float r, int* planeIndex) const {
    n = std::clamp(n, 0, kMaxPlanes);
    for (int i = 0; i < n; ++i) {
        if (planes[i].DotCoord(c) < -r) {
            if (planeIndex) *planeIndex = i;
            return 2;
        }
    }
    if (planeIndex) *planeIndex = n;
    return 1;
}

NuvorSphere BoundingSphereFromBox(const NuvorBox& box) {
    NuvorSphere s;
    s.centre = (box.min + box.max) * 0.5f;
    // Half the diagonal: a box from 0 to 2 on each axis gives radius 1.73.
    s.radius = (box.max - s.centre).Length();
    return s;
}

Vector3 BoxCorner(const NuvorBox& box, int k) {
    return {(k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y, (k & 4) ? box.max.z : box.min.z};
}

NuvorBox TransformBox(const NuvorBox& box, const Matrix4& matrix) {
    // Starts inside out so that the first corner sets both ends. All eight corners are needed
    // because a rotation can make any of them the extreme.
    NuvorBox out{{3.3e33f, 3.3e33f, 3.3e33f}, {-3.3e33f, -3.3e33f, -3.3e33f}};
    for (int k = 0; k < 8; ++k) {
        Vector3 p = TransformCoord(BoxCorner(box, k), matrix);
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
    }
    return out;
}

bool RayHitClipCube(float& t, const Vector3& origin, const Vector3& direction) {
    static const Plane faces[6] = {{0, 1, 0, 1}, {0, -1, 0, 1}, {1, 0, 0, 1},
                                   {-1, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, -1, 1}};
    // Distances are in multiples of the direction's length: from (0, 0, -1) along (0, 0, 2) the
    // face z = 0 is met at 0.5 and z = 1 at 1, so 0.5 is kept.
    t = 3.3e33f;
    bool hit = false;
    for (int i = 0; i < 6; ++i) {
        const Plane& p = faces[i];
        float s = p.DotCoord(origin);
        if (s == 0.0f) {
            t = 0.0f;
            return true;
        }
        float along = p.DotNormal(direction);
        if (along == 0.0f) continue;  // parallel to the face
        float u = -s / along;
        if (!(u > 0.0f)) continue;
        Vector3 q = origin + direction * u;
        bool onFace;
        if (i < 2) onFace = std::fabs(q.x) < 1.0f && q.z >= 0.0f && q.z < 1.0f;
        else if (i < 4) onFace = std::fabs(q.y) < 1.0f && q.z >= 0.0f && q.z < 1.0f;
        else onFace = std::fabs(q.x) < 1.0f && std::fabs(q.y) < 1.0f;
        if (!onFace) continue;
        t = std::min(t, u);
        hit = true;
    }
    if (!hit) {
        // A miss still writes a small distance, so the caller must check the result.
        t = 0.01f;
        return false;
    }
    return true;
}

namespace {

void MeasureCone(LightFrustum& lf, const Vector3& p, float& tanX, float& tanY) {
    // A point at depth 0 has no finite tangent, so it only counts for the depth range. The point
    // (3, 4, 10) gives tangents 0.3 and 0.4.
    if (p.z != 0.0f) {
        tanX = std::max(tanX, std::fabs(p.x / p.z));
        tanY = std::max(tanY, std::fabs(p.y / p.z));
    }
    lf.nearDistance = std::min(lf.nearDistance, p.z);
    lf.farDistance = std::max(lf.farDistance, p.z);
}

}  // namespace

void LightFrustum::FitToBoxes(const std::vector<NuvorBox>& boxes, const Matrix4& matrix, const Vector3& pos,
                              const Vector3& dir) {
    direction = dir.Normalized();
    position = pos;
    view = LookAtLH(position, position + direction, ShadowUpFor(direction));
    nearDistance = 1e32f;
    farDistance = 0.0f;
    float tanX = 0.0f, tanY = 0.0f;
    Matrix4 m = matrix * view;
    for (const NuvorBox& b : boxes)
        for (int k = 0; k < 8; ++k) MeasureCone(*this, TransformCoord(BoxCorner(b, k), m), tanX, tanY);
    halfHorizontalAngle = std::atan2(tanX, 1.0f);
    halfVerticalAngle = std::atan2(tanY, 1.0f);
}

void LightFrustum::FitToPoints(const std::vector<NuvorBox>& boxes, const Matrix4& matrix, const Vector3& pos) {
    position = pos;
    if (boxes.empty()) {
        direction = {0, 0, -1};
        halfHorizontalAngle = halfVerticalAngle = 0.0f;
        view = Matrix4::Identity();
        return;
    }
    std::vector<Vector3> points;
    for (const NuvorBox& b : boxes)
        for (int k = 0; k < 8; ++k) {
            Vector3 p = TransformCoord(BoxCorner(b, k), matrix);
            // Drops corners past depth 1 so that they affect neither the aim nor the angles.
            if (p.z > 1.0f) continue;
            points.push_back(p);
        }
    Vector3 c;
    float radius = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            c = points[0];
            continue;
        }
        // Grows a sphere just enough to reach each outside point: with radius 5 and a point 9
        // away, the centre moves 2 towards it and the radius becomes 7. Only the centre is used
        // afterwards, as the aim.
        float d = (points[i] - c).Length();
        if (d > radius) {
            float excess = d - radius;
            c += (points[i] - c).Normalized() * (excess * 0.5f);
            radius = (radius + d) * 0.5f;
        }
    }
    direction = (c - position).Normalize();
    view = LookAtLH(position, position + direction, ShadowUpFor(direction));
    nearDistance = 1e32f;
    farDistance = 0.0f;
    float tanX = 0.0f, tanY = 0.0f;
    for (const Vector3& p : points) MeasureCone(*this, TransformCoord(p, view), tanX, tanY);
    halfHorizontalAngle = std::atan2(tanX, 1.0f);
    halfVerticalAngle = std::atan2(tanY, 1.0f);
}
