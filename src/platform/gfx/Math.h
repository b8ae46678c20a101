#pragma once
// The engine's maths: left-handed space, row vectors (v' = v x M), matrices stored row by row
// with the element names _11 .. _44 of the original device library and its exact conventions.
#include <cmath>
#include <cstdint>

namespace gfx {

struct Quaternion;

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Makes the vector unit length; a zero vector stays zero.
    Vector3& Normalize() {
        float len = Length();
        if (len > 0.0f) { x /= len; y /= len; z /= len; }
        return *this;
    }
    Vector3 Normalized() const { Vector3 v = *this; return v.Normalize(); }
    // Divides by the length when it is above the threshold and answers it; otherwise leaves the
    // vector as it is and answers 0.
    float NormalizeAbove(float threshold) {
        const float len = Length();
        if (len <= threshold) return 0.0f;
        x /= len; y /= len; z /= len;
        return len;
    }
    // Each component within tolerance of v's (a difference equal to it still counts).
    bool NearlyEquals(const Vector3& v, float tolerance) const {
        return std::fabs(x - v.x) <= tolerance && std::fabs(y - v.y) <= tolerance && std::fabs(z - v.z) <= tolerance;
    }
    // this x (1, 0, 0), or this x (0, 1, 0) when that is (nearly) zero; not normalised.
    Vector3 Perpendicular() const;
    // This direction turned by angle about an axis (up, or Perpendicular() when up is zero) that is
    // first turned about this direction by a random amount (the C runtime's rand). The length is kept.
    Vector3 RandomDeviant(float angle, const Vector3& up) const;
    // this += (other - this) x factor, per component.
    void Lerp(float factor, const Vector3& other) {
        x += (other.x - x) * factor;
        y += (other.y - y) * factor;
        z += (other.z - z) * factor;
    }
    // The vector part of conj(q) (v, 0) q: the skeleton files' convention.
    void RotateByQuaternion(const Quaternion& q);
};

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A plane a x + b y + c z + d = 0; points with a positive value lie on the normal's side.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
    float DotCoord(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    float DotNormal(const Vector3& v) const { return a * v.x + b * v.y + c * v.z; }
};

struct Matrix4 {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
    Matrix4() { SetIdentity(); }
    static Matrix4 Identity() { return Matrix4(); }
    static Matrix4 Zero() { Matrix4 r; for (auto& row : r.m) for (float& v : row) v = 0; return r; }
    void SetIdentity() {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
    }
    bool operator==(const Matrix4& o) const {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != o.m[r][c]) return false;
        return true;
    }
    Matrix4 operator*(const Matrix4& o) const;

    // The sixteen values in row order.
    void Set(const float values[16]);
    // Adds v to the translation row.
    void Translate(const Vector3& v) { _41 += v.x; _42 += v.y; _43 += v.z; }
    void SetScaling(const Vector3& v) { SetIdentity(); _11 = v.x; _22 = v.y; _33 = v.z; }
    Vector3 GetTranslation() const { return {_41, _42, _43}; }
    // The yaw-pitch-roll rotation of (yaw -b, pitch -a, roll -c); its normalised columns 3, 2 and 1
    // are handed back as forward, up and right.
    void SetRotationAxes(float a, float b, float c, Vector3& forward, Vector3& up, Vector3& right);
    // Identity with columns 1, 2 and 3 set to right, up and forward.
    void SetFromAxes(const Vector3& forward, const Vector3& up, const Vector3& right);
};

// Three rows of three.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float* Row(int r) const { return m[r]; }
    float* Row(int r) { return m[r]; }
    // Each component is a row dotted with v.
    Vector3 operator*(const Vector3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// x, y, z, w with w last.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w = cos(angle / 2), vector part sin(angle / 2) x axis; the axis is taken as given.
    static Quaternion FromAngleAxis(float angle, const Vector3& axis);
    static Matrix3 ToMatrix3(const Quaternion& q);
    // ToMatrix3(q) x v: the rotation by q.
    static Vector3 RotateVector(const Quaternion& q, const Vector3& v) { return ToMatrix3(q) * v; }
    // The Hamilton product this x o.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Quaternion Conjugate() const { return {-x, -y, -z, w}; }
    // this = the spherical interpolation from this to other at factor, along the shorter arc
    // (nearly equal rotations interpolate linearly).
    void Slerp(float factor, const Quaternion& other);
    // This quaternion times v taken as a quaternion with w = 0, in place.
    void MultiplyVector(const Vector3& v) {
        const Quaternion q = *this;
        x = q.w * v.x + q.y * v.z - q.z * v.y;
        y = q.w * v.y + q.z * v.x - q.x * v.z;
        z = q.w * v.z + q.x * v.y - q.y * v.x;
        w = -(q.x * v.x + q.y * v.y + q.z * v.z);
    }
};

inline void Vector3::RotateByQuaternion(const Quaternion& q) {
    const Quaternion r = q.Conjugate() * Quaternion(x, y, z, 0.0f) * q;
    x = r.x;
    y = r.y;
    z = r.z;
}

// Halvings of n after the first: 0 below 2, 1 for 2 and 3, 2 for 4 to 7, ...
inline int IntLog2(int n) {
    int count = 0;
    for (n /= 2; n > 0; n /= 2) ++count;
    return count;
}

// The engine draw code of a render kind: 0 -> 10, 1 -> 1, 2 -> 42, 3 -> 43, any other -> 1.
inline void MapRenderKind(int kind, int& code) {
    switch (kind) {
    case 0: code = 10; break;
    case 2: code = 42; break;
    case 3: code = 43; break;
    default: code = 1; break;
    }
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
Matrix4 Transpose(const Matrix4& a);
// Inverse; false (and the identity) for a singular matrix. The determinant is handed back when asked.
bool Inverse(Matrix4& out, const Matrix4& a, float* determinant = nullptr);
Matrix4 Inverse(const Matrix4& a);

Matrix4 Translation(float x, float y, float z);
Matrix4 Scaling(float x, float y, float z);
Matrix4 RotationX(float angle);
Matrix4 RotationY(float angle);
Matrix4 RotationZ(float angle);
// Roll about z, then pitch about x, then yaw about y.
Matrix4 RotationYawPitchRoll(float yaw, float pitch, float roll);
// The rotation matrix of a quaternion for row vectors (the transpose of Quaternion::ToMatrix3).
Matrix4 RotationQuaternion(const Quaternion& q);
// Scaling about the origin (none when scaling is null), then a rotation about a centre (the origin
// when centre is null), then a translation: the 2D transformation of the sprite objects.
Matrix4 Transformation2D(const float* scaling, const float* rotationCentre, float rotation, float tx, float ty);
Matrix4 LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix4 PerspectiveFovLH(float fovY, float aspect, float zn, float zf);
Matrix4 OrthoLH(float width, float height, float zn, float zf);
Matrix4 OrthoOffCenterLH(float left, float right, float bottom, float top, float zn, float zf);

// (x, y, z, 1) x M divided by w.
Vector3 TransformCoord(const Vector3& v, const Matrix4& m);
// (x, y, z, 0) x M.
Vector3 TransformNormal(const Vector3& v, const Matrix4& m);
Vector4 Transform(const Vector4& v, const Matrix4& m);

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

// World point to viewport pixels (x, y) and depth (z).
Vector3 Project(const Vector3& v, const Viewport& vp, const Matrix4& proj, const Matrix4& view,
                const Matrix4& world);
// Viewport pixels and depth back to world space.
Vector3 Unproject(const Vector3& v, const Viewport& vp, const Matrix4& proj, const Matrix4& view,
                  const Matrix4& world);

// The plane through three points, normal = normalise((p2 - p1) x (p3 - p1)).
Plane PlaneFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3);
Plane PlaneNormalize(const Plane& p);
// The four-vector (a, b, c, d) times M (pass the inverse transpose to move a plane by M).
Plane PlaneTransform(const Plane& p, const Matrix4& m);

// The entity, camera and effect code's small helpers.
inline float DotProduct(const Vector3& a, const Vector3& b) { return Dot(a, b); }
// Turns each of the four rows about the vertical axis: x' = x cos a + z sin a, z' = z cos a - x sin a.
void MatrixRotateYInPlace(Matrix4& m, float angle);
// out = x row0 + y row1 + z row2 + row3 (no division by w); returns out.
Vector3& TransformPoint(Vector3& out, const Matrix4& m, const Vector3& point);
// value <= (high << 32 | low) as signed 64-bit numbers.
inline bool Int64LessOrEqual(int64_t value, uint32_t low, int32_t high) {
    const int32_t valueHigh = int32_t(uint64_t(value) >> 32);
    if (valueHigh != high) return valueHigh < high;
    return uint32_t(uint64_t(value)) <= low;
}

}  // namespace gfx
