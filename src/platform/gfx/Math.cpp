/*
 * Builds, combines and applies the matrices, quaternions and planes of the renderer. Vectors are
 * rows multiplied from the left, so translation sits in the fourth row and a * b applies a first,
 * then b. Multiply carries the matrix products that the composite builders and Project and
 * Unproject chain together. Camera matrices are left-handed with depth from 0 to 1, and angles are
 * in radians. Quaternion::ToMatrix3 uses the column-vector layout instead, and RotationQuaternion
 * transposes it to fit the rest.
 */
#include "platform/gfx/Math.h"

#include "platform/Random.h"

namespace gfx {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r = Matrix4::Zero();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const { return Multiply(*this, o); }

// Takes the values row by row: values[6] lands in m[1][2].
void Matrix4::Set(const float values[16]) {
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = values[i];
}

// Builds the rotation from negated angles and reads the axes from its columns, the layout
// SetFromAxes writes. The columns equal the rows of RotationY(b) * RotationX(a) * RotationZ(c), so
// with b at a quarter turn and the others zero, forward goes from +Z to +X.
void Matrix4::SetRotationAxes(float a, float b, float c, Vector3& forward, Vector3& up, Vector3& right) {
    *this = RotationYawPitchRoll(-b, -a, -c);
    forward = Vector3(_13, _23, _33).Normalize();
    up = Vector3(_12, _22, _32).Normalize();
    right = Vector3(_11, _21, _31).Normalize();
}

// With the axes in columns, a transformed vector becomes its dot products with right, up and
// forward. The axes are stored as given, so they must be unit length and mutually perpendicular
// for a pure rotation. SetIdentity clears any old translation.
void Matrix4::SetFromAxes(const Vector3& forward, const Vector3& up, const Vector3& right) {
    SetIdentity();
    _11 = right.x; _21 = right.y; _31 = right.z;
    _12 = up.x; _22 = up.y; _32 = up.z;
    _13 = forward.x; _23 = forward.y; _33 = forward.z;
}

// The cross product with X vanishes for a vector along X, so Y takes over there: (2,0,0) gives
// (0,0,2). The result is not normalised, and a zero vector yields zero.
Vector3 Vector3::Perpendicular() const {
    Vector3 r = Cross(*this, Vector3(1, 0, 0));
    // A squared length that is not a number keeps the first answer.
    if (Dot(r, r) < 1e-12f) r = Cross(*this, Vector3(0, 1, 0));
    return r;
}

Vector3 Vector3::RandomDeviant(float angle, const Vector3& up) const {
    const bool noUp = std::fabs(up.x) <= 0.0001f && std::fabs(up.y) <= 0.0001f && std::fabs(up.z) <= 0.0001f;
    Vector3 axis = noUp ? Perpendicular() : up;
    // Scales the random number to a turn: 32767 comes out as about 6.283, a full circle.
    const float turn = float(plat::Rand()) * 0.0000305185f * 6.283184f;
    // Turns about unit axes: a quaternion of a longer axis would scale the vector as well as turn it.
    axis = Quaternion::RotateVector(Quaternion::FromAngleAxis(turn, Normalized()), axis);
    return Quaternion::RotateVector(Quaternion::FromAngleAxis(angle, axis.Normalized()), *this);
}

// Blends this quaternion towards the other in place; both should be unit length. A factor of 0
// keeps this one and 1 reaches the other's rotation.
void Quaternion::Slerp(float factor, const Quaternion& other) {
    float cosine = x * other.x + y * other.y + z * other.z + w * other.w;
    float to = factor;
    // A quaternion and its negation are the same rotation, so flipping the sign of the second
    // weight takes the shorter arc.
    if (cosine < 0.0f) {
        cosine = -cosine;
        to = -to;
    }
    float from = 1.0f - factor;
    // Nearly equal rotations keep the linear weights, since sine would approach zero as a divisor.
    // This also keeps a cosine rounded above 1 away from acos. At a cosine of 0 and a factor of
    // 0.5, both weights are about 0.707.
    if (1.0f - cosine > 0.001f) {
        const float theta = std::acos(cosine);
        const float sine = std::sin(theta);
        from = std::sin(theta * from) / sine;
        to = std::sin(theta * to) / sine;
    }
    x = from * x + to * other.x;
    y = from * y + to * other.y;
    z = from * z + to * other.z;
    w = from * w + to * other.w;
}

// Needs a unit axis, which it does not check. Quaternions store the half angle: a quarter turn
// about Y gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::FromAngleAxis(float angle, const Vector3& axis) {
    const float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

Matrix3 Quaternion::ToMatrix3(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix3 r;
    r.m[0][0] = 1 - 2 * y * y - 2 * z * z; r.m[0][1] = 2 * x * y - 2 * z * w; r.m[0][2] = 2 * x * z + 2 * y * w;
    r.m[1][0] = 2 * x * y + 2 * z * w; r.m[1][1] = 1 - 2 * x * x - 2 * z * z; r.m[1][2] = 2 * y * z - 2 * x * w;
    r.m[2][0] = 2 * x * z - 2 * y * w; r.m[2][1] = 2 * y * z + 2 * x * w; r.m[2][2] = 1 - 2 * x * x - 2 * y * y;
    return r;
}

Matrix4 Transpose(const Matrix4& a) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
    return r;
}

// Computes the adjugate and divides it by the determinant. The input is copied first, so out may
// be the same matrix as a. Only a determinant of exactly zero is refused: out becomes identity and
// the result is false, with the determinant still reported if asked for.
bool Inverse(Matrix4& out, const Matrix4& a, float* determinant) {
    // Cofactor expansion in double precision so near-singular view-projections keep their digits.
    double s[16], inv[16];
    for (int i = 0; i < 16; ++i) s[i] = a.m[i / 4][i % 4];
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
             s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
             s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
             s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
              s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
             s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
             s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
             s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
              s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
             s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
             s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
              s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
              s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
             s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
             s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
              s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
              s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
    // The first row of the input times the first column of the adjugate gives the determinant.
    double det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
    if (determinant) *determinant = static_cast<float>(det);
    if (det == 0.0) {
        out.SetIdentity();
        return false;
    }
    for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
    return true;
}

// Drops the success flag, so a singular matrix comes back as identity with no sign of failure.
Matrix4 Inverse(const Matrix4& a) {
    Matrix4 r;
    Inverse(r, a);
    return r;
}

// Sets just the entries that differ from identity, so it relies on a default Matrix4 being
// identity, as do the scaling, rotation and orthographic builders.
Matrix4 Translation(float x, float y, float z) {
    Matrix4 r;
    r._41 = x; r._42 = y; r._43 = z;
    return r;
}

Matrix4 Scaling(float x, float y, float z) {
    Matrix4 r;
    r._11 = x; r._22 = y; r._33 = z;
    return r;
}

// A positive angle turns +Y towards +Z; RotationY turns +Z towards +X, and RotationZ turns +X
// towards +Y.
Matrix4 RotationX(float a) {
    Matrix4 r;
    float c = std::cos(a), s = std::sin(a);
    r._22 = c; r._23 = s; r._32 = -s; r._33 = c;
    return r;
}

Matrix4 RotationY(float a) {
    Matrix4 r;
    float c = std::cos(a), s = std::sin(a);
    r._11 = c; r._13 = -s; r._31 = s; r._33 = c;
    return r;
}

Matrix4 RotationZ(float a) {
    Matrix4 r;
    float c = std::cos(a), s = std::sin(a);
    r._11 = c; r._12 = s; r._21 = -s; r._22 = c;
    return r;
}

Matrix4 RotationQuaternion(const Quaternion& q) {
    const Matrix3 r = Quaternion::ToMatrix3(q);
    Matrix4 out;
    // Swaps the indices to turn the column-vector result into the row-vector layout; without it
    // the rotation would run backwards.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = r.m[j][i];
    return out;
}

// Rolls first, then pitches, then yaws, since the leftmost factor is applied first.
Matrix4 RotationYawPitchRoll(float yaw, float pitch, float roll) {
    return RotationZ(roll) * RotationX(pitch) * RotationY(yaw);
}

// The camera axes go in the columns and the fourth row moves the eye to the origin. From (0,0,-5)
// looking at the origin, _43 is 5, so the origin appears at depth 5. The eye must differ from the
// target, and up must not be parallel to the view direction, or a cross product or direction of
// zero length leaves no usable axis.
Matrix4 LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    Vector3 z = (at - eye).Normalize();
    Vector3 x = Cross(up, z).Normalize();
    Vector3 y = Cross(z, x);
    Matrix4 r;
    r._11 = x.x; r._12 = y.x; r._13 = z.x; r._14 = 0;
    r._21 = x.y; r._22 = y.y; r._23 = z.y; r._24 = 0;
    r._31 = x.z; r._32 = y.z; r._33 = z.z; r._34 = 0;
    r._41 = -Dot(x, eye); r._42 = -Dot(y, eye); r._43 = -Dot(z, eye); r._44 = 1;
    return r;
}

// Starts from zero because _44 must be 0: _34 copies the view depth into w for the later division.
// With zn 1 and zf 101, _33 is 1.01 and _43 is -1.01, so depth 1 maps to 0 and depth 101 to 101 /
// 101 = 1. The two planes must differ, and aspect must not be zero.
Matrix4 PerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
    Matrix4 r = Matrix4::Zero();
    float ys = 1.0f / std::tan(fovY * 0.5f);
    r._11 = ys / aspect;
    r._22 = ys;
    r._33 = zf / (zf - zn);
    r._34 = 1.0f;
    r._43 = -zn * zf / (zf - zn);
    return r;
}

Matrix4 OrthoLH(float w, float h, float zn, float zf) {
    Matrix4 r;
    r._11 = 2.0f / w;
    r._22 = 2.0f / h;
    r._33 = 1.0f / (zf - zn);
    r._43 = zn / (zn - zf);
    return r;
}

// Maps l to -1, rt to 1, b to -1 and t to 1. Passing b as 600 and t as 0 gives y running down the
// screen: y 0 maps to 1 and y 600 to -1.
Matrix4 OrthoOffCenterLH(float l, float rt, float b, float t, float zn, float zf) {
    Matrix4 r;
    r._11 = 2.0f / (rt - l);
    r._22 = 2.0f / (t - b);
    r._33 = 1.0f / (zf - zn);
    r._41 = (l + rt) / (l - rt);
    r._42 = (t + b) / (b - t);
    r._43 = zn / (zn - zf);
    return r;
}

Vector4 Transform(const Vector4& v, const Matrix4& m) {
    return {v.x * m._11 + v.y * m._21 + v.z * m._31 + v.w * m._41,
            v.x * m._12 + v.y * m._22 + v.z * m._32 + v.w * m._42,
            v.x * m._13 + v.y * m._23 + v.z * m._33 + v.w * m._43,
            v.x * m._14 + v.y * m._24 + v.z * m._34 + v.w * m._44};
}

Vector3 TransformCoord(const Vector3& v, const Matrix4& m) {
    Vector4 r = Transform({v.x, v.y, v.z, 1.0f}, m);
    // With no w to divide by, the undivided coordinates are returned.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// A w of 0 leaves out the translation. The result is not normalised, and under uneven scaling a
// surface normal needs the inverse transpose as m.
Vector3 TransformNormal(const Vector3& v, const Matrix4& m) {
    Vector4 r = Transform({v.x, v.y, v.z, 0.0f}, m);
    return {r.x, r.y, r.z};
}

// Goes from object space to viewport coordinates, flipping y because the screen counts downwards.
// In an 800 by 600 viewport at (0,0), a projected (0,0) lands on (400,300).
Vector3 Project(const Vector3& v, const Viewport& vp, const Matrix4& proj, const Matrix4& view,
                const Matrix4& world) {
    Vector3 p = TransformCoord(v, world * view * proj);
    return {vp.x + (1.0f + p.x) * vp.width * 0.5f, vp.y + (1.0f - p.y) * vp.height * 0.5f,
            vp.minZ + p.z * (vp.maxZ - vp.minZ)};
}

// Reverses Project step by step. The viewport needs a nonzero size and a maxZ different from minZ.
// A singular product inverts to identity, and the normalised device coordinates then come back
// unchanged.
Vector3 Unproject(const Vector3& v, const Viewport& vp, const Matrix4& proj, const Matrix4& view,
                  const Matrix4& world) {
    Vector3 ndc{(v.x - vp.x) * 2.0f / vp.width - 1.0f, 1.0f - (v.y - vp.y) * 2.0f / vp.height,
                (v.z - vp.minZ) / (vp.maxZ - vp.minZ)};
    return TransformCoord(ndc, Inverse(world * view * proj));
}

// Swapping p2 and p3 reverses the normal. The points must not lie on one line, which would leave
// no normal.
Plane PlaneFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    Vector3 n = Cross(p2 - p1, p3 - p1).Normalize();
    return {n.x, n.y, n.z, -Dot(n, p1)};
}

// Divides d along with the normal, so (0,0,2,4) becomes (0,0,1,2) and describes the same plane,
// now giving true distances. A plane without a normal becomes all zeros.
Plane PlaneNormalize(const Plane& p) {
    float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (len == 0.0f) return {0, 0, 0, 0};
    return {p.a / len, p.b / len, p.c / len, p.d / len};
}

// Multiplies by m as given. To follow points moved by a matrix, pass that matrix's inverse
// transpose; for a pure rotation the two are equal.
Plane PlaneTransform(const Plane& p, const Matrix4& m) {
    Vector4 r = Transform({p.a, p.b, p.c, p.d}, m);
    return {r.x, r.y, r.z, r.w};
}

// Scales, then rotates about the centre, then translates, so the centre is in already scaled
// coordinates. A null scaling means none, and a null centre means the origin. A quarter turn about
// (10,0) takes (11,0) to (10,1).
Matrix4 Transformation2D(const float* scaling, const float* rotationCentre, float rotation, float tx, float ty) {
    Matrix4 m;
    if (scaling) m = Scaling(scaling[0], scaling[1], 1.0f);
    if (rotation != 0.0f) {
        const float cx = rotationCentre ? rotationCentre[0] : 0.0f, cy = rotationCentre ? rotationCentre[1] : 0.0f;
        m = m * Translation(-cx, -cy, 0) * RotationZ(rotation) * Translation(cx, cy, 0);
    }
    return m * Translation(tx, ty, 0);
}

// Equals m * RotationY(angle) without a full product. The fourth row is included, so the
// translation turns as well.
void MatrixRotateYInPlace(Matrix4& m, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    for (auto& row : m.m) {
        // Both old values are saved first, because the second result still needs the x that the
        // first one overwrites.
        const float x = row[0], z = row[2];
        row[0] = x * c + z * s;
        row[2] = z * c - x * s;
    }
}

// Treats w as 1 and ignores the fourth column, so it suits matrices without projection. The whole
// result is built before it is assigned, so out may be the same vector as p.
Vector3& TransformPoint(Vector3& out, const Matrix4& m, const Vector3& p) {
    out = Vector3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                  p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
    return out;
}

}  // namespace gfx
