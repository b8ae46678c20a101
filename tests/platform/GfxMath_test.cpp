/*
 * Checks the conventions of the gfx math against small cases worked out by hand. Points are row
 * vectors multiplied from the left, so translation sits in the fourth row and the left factor of a
 * product acts first. View space is left-handed with +z ahead, and projected depth runs from 0 to
 * 1. A default Matrix4 is the identity, which many cases build on.
 */
#include "platform/gfx/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace gfx_math_tests {

using namespace gfx;

// The tolerance is absolute: near 800 neighbouring floats lie about 6e-5 apart, so there it asks
// for the very same float.
void ExpectVec(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(GfxMath, LookAtLeftHanded) {
    // The eye is 5 behind the origin and not turned, so the view is a pure move that puts the
    // origin at depth 5.
    Matrix4 m = LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    Matrix4 expected;
    expected._43 = 5;
    EXPECT_EQ(m, expected);
    // Looking along +x with y up: +z is on the left.
    Matrix4 side = LookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ExpectVec(TransformCoord({5, 0, 0}, side), 0, 0, 5);
    ExpectVec(TransformCoord({0, 0, 1}, side), -1, 0, 0);
}

TEST(GfxMath, ProjectionsMapToTheUnitCube) {
    // A 90 degree field of view gives _22 = cot(45) = 1, and the aspect of 2 halves that for _11.
    // Depth uses far / (far - near) = 11 / 10.
    Matrix4 p = PerspectiveFovLH(float(M_PI / 2), 2.0f, 1.0f, 11.0f);
    EXPECT_FLOAT_EQ(p._11, 0.5f);
    EXPECT_FLOAT_EQ(p._22, 1.0f);
    EXPECT_FLOAT_EQ(p._33, 1.1f);
    EXPECT_FLOAT_EQ(p._43, -1.1f);
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_EQ(p._44, 0.0f);
    ExpectVec(TransformCoord({1, 1, 1}, p), 0.5f, 1, 0);
    // _34 copies view depth into w: z is 11 * 1.1 - 1.1 = 11 and w is 11, so the far plane lands
    // on 1.
    ExpectVec(TransformCoord({0, 0, 11}, p), 0, 0, 1);

    Matrix4 o = OrthoOffCenterLH(0, 100, 0, 50, 0, 10);
    ExpectVec(TransformCoord({100, 50, 10}, o), 1, 1, 1);
    ExpectVec(TransformCoord({0, 0, 0}, o), -1, -1, 0);
    Matrix4 centred = OrthoLH(200, 100, 1, 11);
    ExpectVec(TransformCoord({100, -50, 11}, centred), 1, -1, 1);
    ExpectVec(TransformCoord({0, 0, 1}, centred), 0, 0, 0);
}

TEST(GfxMath, RotationsAndTheirOrder) {
    ExpectVec(TransformNormal({1, 0, 0}, RotationY(float(M_PI / 2))), 0, 0, -1);
    ExpectVec(TransformNormal({0, 1, 0}, RotationX(float(M_PI / 2))), 0, 0, 1);
    ExpectVec(TransformNormal({1, 0, 0}, RotationZ(float(M_PI / 2))), 0, 1, 0);
    // Roll, then pitch, then yaw: +y pitches to +z, which yaws to +x.
    ExpectVec(TransformNormal({0, 1, 0}, RotationYawPitchRoll(float(M_PI / 2), float(M_PI / 2), 0)), 1, 0, 0);
    Vector3 f, u, r;
    Matrix4 axes;
    axes.SetRotationAxes(0, float(M_PI / 2), 0, f, u, r);
    // Yaw -b: the forward column (m13, m23, m33) turns to +x; the matrix itself is that rotation.
    ExpectVec(f, 1, 0, 0);
    ExpectVec(u, 0, 1, 0);
    ExpectVec(r, 0, 0, -1);
    ExpectVec(TransformNormal({0, 0, 1}, axes), -1, 0, 0);
    Matrix4 frame;
    // The axes go in as columns, right, up, forward: _31 is r.z = -1 and _13 is f.x = 1. Filling
    // rows instead would give the opposite turn.
    frame.SetFromAxes(f, u, r);
    EXPECT_EQ(frame._31, -1.0f);
    EXPECT_EQ(frame._13, 1.0f);
    EXPECT_EQ(frame._22, 1.0f);
    EXPECT_EQ(frame._44, 1.0f);
}

TEST(GfxMath, SmallVectorAndMatrixOperations) {
    ExpectVec(Vector3(1, 0, 0).Perpendicular(), 0, 0, 1);
    ExpectVec(Vector3(0, 2, 0).Perpendicular(), 0, 0, -2);
    EXPECT_TRUE(Vector3(1, 2, 3).NearlyEquals(Vector3(1, 2, 3), 0.0f));
    EXPECT_FALSE(Vector3(1, 2, 3).NearlyEquals(Vector3(1, 2, 3.0001f), 0.0f));
    // The tolerance holds for each component and includes its bound: the vectors lie about 0.71
    // apart, yet no component differs by more than 0.5.
    EXPECT_TRUE(Vector3(1, 2, 3).NearlyEquals(Vector3(1.5f, 2, 2.5f), 0.5f));
    // Angle 0 gives the vector back whatever the draw; a quarter turn stays perpendicular to the up axis.
    for (int i = 0; i < 4; ++i) ExpectVec(Vector3(0, 0, 2).RandomDeviant(0.0f, Vector3()), 0, 0, 2);
    const Vector3 turned = Vector3(0, 0, 1).RandomDeviant(float(M_PI / 2), Vector3(0, 1, 0));
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.Length(), 1.0f, 1e-5f);
    // A longer vector is turned, not scaled.
    EXPECT_NEAR(Vector3(0, -100, 0).RandomDeviant(1.0f, Vector3()).Length(), 100.0f, 1e-3f);

    ExpectVec(Quaternion::RotateVector(Quaternion::FromAngleAxis(float(M_PI / 2), {0, 0, 1}), {1, 0, 0}), 0, 1, 0);
    const Quaternion q = Quaternion::FromAngleAxis(1.0f, {0, 2, 0});  // the axis is taken as given
    EXPECT_NEAR(q.y, 2 * std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::cos(0.5f), 1e-6f);

    Matrix4 m;
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m.Set(values);
    EXPECT_EQ(m._23, 7.0f);
    // Adds to the fourth row alone, 13 + 1 = 14. Multiplying by a translation matrix would mix in
    // _44 = 16 and give 29.
    m.Translate({1, 1, 1});
    ExpectVec(m.GetTranslation(), 14, 15, 16);
    m.SetScaling({2, 3, 4});
    EXPECT_EQ(m._33, 4.0f);
    EXPECT_EQ(m._41, 0.0f);

    const int logs[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {1024, 10}};
    for (const auto& c : logs) EXPECT_EQ(IntLog2(c[0]), c[1]) << c[0];
    // Kinds without a code of their own, such as 7 and -1, come out as 1. The starting -5 is no
    // expected code, so a call that wrote nothing would show.
    const int kinds[][2] = {{0, 10}, {1, 1}, {2, 42}, {3, 43}, {7, 1}, {-1, 1}};
    for (const auto& c : kinds) {
        int code = -5;
        MapRenderKind(c[0], code);
        EXPECT_EQ(code, c[1]) << c[0];
    }
}

TEST(GfxMath, InverseAndMultiply) {
    Matrix4 t = Translation(1, 2, 3);
    EXPECT_EQ(Inverse(t), Translation(-1, -2, -3));
    Matrix4 m = RotationYawPitchRoll(0.3f, 0.2f, 0.1f) * Scaling(2, 3, 4) * t;
    Matrix4 id = m * Inverse(m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
    ExpectVec(TransformCoord({1, 1, 1}, Scaling(2, 2, 2) * t), 3, 4, 5);  // scale first, then move
    Matrix4 singular = Scaling(1, 0, 1), out;
    float det = 1;
    // A zero scale on y makes the determinant 0. The failed call still reports it, replacing the 1
    // set above, and out holds the identity.
    EXPECT_FALSE(Inverse(out, singular, &det));
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out, Matrix4::Identity());
    ExpectVec(TransformNormal({1, 0, 0}, t), 1, 0, 0);
}

TEST(GfxMath, ProjectAndUnproject) {
    Viewport vp{0, 0, 800, 600, 0, 1};
    Matrix4 id;
    // Clip (0, 0) is the viewport's middle: x is (0 + 1) * 800 / 2 = 400 and y is (1 - 0) * 600 /
    // 2 = 300. Screen y grows downwards, so clip y 1 is row 0.
    ExpectVec(Project({0, 0, 0.5f}, vp, id, id, id), 400, 300, 0.5f);
    ExpectVec(Project({1, 1, 0}, vp, id, id, id), 800, 0, 0);
    Viewport half{100, 50, 200, 100, 0.5f, 1};
    // The viewport's origin and depth range count too: y is 50 + 2 * 100 / 2 = 150, and z is 0.5 +
    // 1 * (1 - 0.5) = 1.
    ExpectVec(Project({-1, -1, 1}, half, id, id, id), 100, 150, 1);
    Matrix4 view = LookAtLH({1, 2, -10}, {0, 0, 0}, {0, 1, 0});
    Matrix4 proj = PerspectiveFovLH(0.8f, 4.0f / 3.0f, 1, 100);
    // The matrices are passed as projection, view, world, the reverse of the order in which they
    // act on the point.
    Vector3 s = Project({3, -2, 5}, vp, proj, view, id);
    Vector3 back = Unproject(s, vp, proj, view, id);
    EXPECT_NEAR(back.x, 3, 1e-3f);
    EXPECT_NEAR(back.y, -2, 1e-3f);
    EXPECT_NEAR(back.z, 5, 1e-3f);
}

TEST(GfxMath, Planes) {
    // The order of the points picks the side the normal faces: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    // Swapping the last two would flip every sign.
    Plane p = PlaneFromPoints({0, 0, 2}, {0, 1, 2}, {1, 0, 2});
    EXPECT_FLOAT_EQ(p.a, 0);
    EXPECT_FLOAT_EQ(p.c, -1);
    EXPECT_FLOAT_EQ(p.d, 2);
    // All four numbers are divided by the normal's length 5, d included, or the plane itself would
    // move.
    Plane n = PlaneNormalize({0, 3, 4, 10});
    EXPECT_FLOAT_EQ(n.b, 0.6f);
    EXPECT_FLOAT_EQ(n.c, 0.8f);
    EXPECT_FLOAT_EQ(n.d, 2.0f);
    // Moving the plane y = 0 up by 5 with the inverse transpose of the move.
    Plane moved = PlaneTransform({0, 1, 0, 0}, Transpose(Inverse(Translation(0, 5, 0))));
    EXPECT_FLOAT_EQ(moved.b, 1);
    EXPECT_FLOAT_EQ(moved.d, -5);
    EXPECT_FLOAT_EQ(moved.DotCoord({7, 5, 9}), 0);
    Vector3 zero;
    EXPECT_EQ(zero.Normalize(), Vector3(0, 0, 0));
}

}  // namespace

namespace {

TEST(EntityMathHelpers, RotateYInPlaceTransformPointAndInt64Compare) {
    gfx::Matrix4 m;
    m._14 = 3.0f;  // w of the first row stays
    gfx::MatrixRotateYInPlace(m, 0.0f);
    EXPECT_EQ(m, [] { gfx::Matrix4 r; r._14 = 3.0f; return r; }());
    // The turn acts after what the matrix already holds: row one goes from +x to -z as with
    // RotationY, and its w is left alone.
    gfx::MatrixRotateYInPlace(m, float(M_PI / 2));
    EXPECT_NEAR(m._11, 0.0f, 1e-6f);
    EXPECT_NEAR(m._12, 0.0f, 1e-6f);
    EXPECT_NEAR(m._13, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m._14, 3.0f);

    gfx::Matrix4 t;
    t._41 = 100.0f, t._42 = 5.0f, t._43 = -7.0f;
    t._11 = 2.0f;
    gfx::Vector3 out;
    EXPECT_EQ(&gfx::TransformPoint(out, t, gfx::Vector3(1.0f, 2.0f, 3.0f)), &out);
    EXPECT_EQ(out, gfx::Vector3(102.0f, 7.0f, -4.0f));  // no division by w
    EXPECT_FLOAT_EQ(gfx::DotProduct(gfx::Vector3(1, 2, 3), gfx::Vector3(4, -5, 6)), 12.0f);

    // The second operand comes as an unsigned low word and a signed high word. Here 2^32 is
    // compared with 2^32 - 1, which low words alone (0 against 0xFFFFFFFF) would get wrong.
    EXPECT_FALSE(gfx::Int64LessOrEqual(int64_t(1) << 32, 0xFFFFFFFFu, 0));
    EXPECT_TRUE(gfx::Int64LessOrEqual(0xFFFFFFFFll, 0xFFFFFFFFu, 0));
    EXPECT_TRUE(gfx::Int64LessOrEqual(-1, 0u, 0));           // high words compare signed
    EXPECT_FALSE(gfx::Int64LessOrEqual(0, 0xFFFFFFFFu, -1));  // (high -1) is negative
    EXPECT_TRUE(gfx::Int64LessOrEqual(0x7FFFFFFFll, 0x80000000u, 0));  // low words unsigned
}

}  // namespace gfx_math_tests
}  // namespace
