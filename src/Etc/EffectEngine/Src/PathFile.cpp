/*
 * Turns path bytes into motion curves: points with times are checked and stored once, then copied
 * into a cubic spline or a polyline that gives a position at a time. A time query first finds the
 * segment and the offset from its start knot, with times outside the path clamped to its ends.
 * Each spline builder solves for the quadratic coefficients, and a shared last step derives the
 * linear and cubic ones. Arc-length queries use segment lengths that are integrated numerically
 * and cached when first needed. The arithmetic divides by knot steps, so it relies on strictly
 * rising times.
 */
#include "Etc/EffectEngine/Src/PathFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kThird = 0.33333334f;
constexpr float kTiny = 1e-6f;

// Joins the bytes by shifts, so the value reads as little-endian whatever the host's byte order or
// the pointer's alignment.
uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
float F32At(const uint8_t* p) {
    const uint32_t bits = U32At(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

float Get(const gfx::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void Set(gfx::Vector3& v, int axis, float f) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = f; }

}  // namespace

// ---- knot curves ----

CKnotCurve::CKnotCurve(std::vector<float> knots)
    : CCurveBase(knots.empty() ? 0.0f : knots.front(), knots.empty() ? 0.0f : knots.back()),
      m_n(knots.size() > 1 ? int(knots.size()) - 1 : 0), m_knots(std::move(knots)) {}

// An inner knot belongs to the segment that starts there, while the last knot belongs to the end
// of the last segment. With knots 0, 1, 3, time 1 gives segment 1 with s = 0, and time 3 or later
// gives segment 1 with s = 2.
void CKnotCurve::Locate(float t, int& segment, float& s) const {
    if (m_n <= 0 || t <= m_knots.front()) { segment = 0; s = 0.0f; return; }
    if (t >= m_knots[size_t(m_n)]) { segment = m_n - 1; s = Step(m_n - 1); return; }
    int i = 0;
    while (i + 1 < m_n && !(t < m_knots[size_t(i) + 1])) ++i;
    segment = i;
    s = t - m_knots[size_t(i)];
}

// Fills both tables once; a non-empty table marks them as done. m_cumulative[i] is the length from
// the curve's start to the end of segment i, so lengths 2 and 3 give 2 and 5.
void CKnotCurve::BuildLengths() const {
    if (!m_segmentLengths.empty() || m_n <= 0) return;
    m_segmentLengths.resize(size_t(m_n));
    m_cumulative.resize(size_t(m_n));
    float sum = 0.0f;
    for (int i = 0; i < m_n; ++i) {
        m_segmentLengths[size_t(i)] = SegmentLength(i, 0.0f, Step(i));
        sum += m_segmentLengths[size_t(i)];
        m_cumulative[size_t(i)] = sum;
    }
}

float CKnotCurve::Length(float t0, float t1) const {
    if (m_n <= 0) return 0.0f;
    int i0, i1;
    float s0, s1;
    Locate(t0, i0, s0);
    Locate(t1, i1, s1);
    // Both times lie in one segment, so a single integral is enough and the cache is not needed.
    if (i0 >= i1) return SegmentLength(i0, s0, s1);
    BuildLengths();
    float sum = 0.0f;
    for (int i = i0 + 1; i < i1; ++i) sum += m_segmentLengths[size_t(i)];
    return sum + SegmentLength(i0, s0, Step(i0)) + SegmentLength(i1, 0.0f, s1);
}

// Inverts the length function: the cumulative table picks the segment, then Newton steps refine
// the offset inside it. Each pass tests the guess before moving it, so with a limit of 0 an inner
// length gives kCurveNoParameter.
float CKnotCurve::ParameterAtLength(float length, int iterationLimit, float tolerance) const {
    if (length <= 0.0f || m_n <= 0) return m_start;
    BuildLengths();
    if (length >= m_cumulative.back()) return m_end;
    int i = 0;
    while (i < m_n && !(length < m_cumulative[size_t(i)])) ++i;
    if (i >= m_n) return kCurveNoParameter;  // a length or a table that is not a number
    const float e = i == 0 ? length : length - m_cumulative[size_t(i) - 1];
    if (m_segmentLengths[size_t(i)] <= 0.0f) return m_knots[size_t(i)];
    // The first guess assumes even speed over the segment: with a step of 2, a length of 4 and e =
    // 1, s starts at 0.5.
    float s = Step(i) / m_segmentLengths[size_t(i)] * e;
    for (int k = 0; k < iterationLimit; ++k) {
        const float g = SegmentLength(i, 0.0f, s);
        if (std::fabs(g - e) <= tolerance) return m_knots[size_t(i)] + s;
        const float speed = SegmentSpeed(i, s);
        if (speed == 0.0f) break;
        // Speed is the derivative of length by s, which makes this the Newton step; the zero test
        // above guards the division.
        s -= (g - e) / speed;
    }
    return kCurveNoParameter;
}

float CKnotCurve::DeviationFromLine(float t0, float t1, const gfx::Vector3* p0, const gfx::Vector3* p1) const {
    if (m_n <= 0 || t1 == t0) return 0.0f;
    const gfx::Vector3 a = p0 ? *p0 : PointAt(t0);
    const gfx::Vector3 b = p1 ? *p1 : PointAt(t1);
    // Line movement per unit of time, so that line and curve are compared at the same moment and
    // not at the nearest points.
    const gfx::Vector3 v = (b - a) * (1.0f / (t1 - t0));
    int i0, i1;
    float s0, s1;
    Locate(t0, i0, s0);
    Locate(t1, i1, s1);
    float sum = 0.0f;
    for (int i = i0; i <= i1; ++i) {
        const float from = i == i0 ? s0 : 0.0f;
        const float to = i == i1 ? s1 : Step(i);
        // SegmentDeviation measures s from the segment's knot, so the line is moved to that knot's
        // time. With t0 = 0.5 and a first knot at 0, the line start becomes a - v * 0.5.
        sum += SegmentDeviation(i, from, to, a + v * (m_knots[size_t(i)] - t0), v);
    }
    return sum;
}

// ---- cubic splines ----

CCubicSplineCurve::CCubicSplineCurve(int kind, std::vector<float> times, std::vector<gfx::Vector3> points)
    : CKnotCurve(std::move(times)), m_a(std::move(points)) {
    // Makes the point count match the knots, as the builders index m_a up to m_n. m_c also gets
    // one entry more than there are segments, because each segment reads the c of its end knot.
    m_a.resize(size_t(m_n) + 1);
    m_b.assign(size_t(m_n), {});
    m_c.assign(size_t(m_n) + 1, {});
    m_d.assign(size_t(m_n), {});
    if (m_n <= 0) return;
    switch (kind) {
    case kEndSlope: BuildEndSlope(); break;
    case kClosed: BuildClosed(); break;
    default: BuildNatural(); break;
    }
}

// Runs from the last segment down, since each c needs the one after it. The caller must have set
// m_c[m_n] first.
void CCubicSplineCurve::BackSubstitute(const std::vector<gfx::Vector3>& z, const std::vector<float>& mu) {
    for (int j = m_n - 1; j >= 0; --j) m_c[size_t(j)] = z[size_t(j)] - m_c[size_t(j) + 1] * mu[size_t(j)];
    FinishFromC();
}

// Derives b and d from a and c so that each segment ends exactly at the next point with a matching
// second derivative. Where both c values are zero, d is zero and b is the plain chord slope.
void CCubicSplineCurve::FinishFromC() {
    for (int j = m_n - 1; j >= 0; --j) {
        const size_t u = size_t(j);
        const float h = Step(j);
        m_b[u] = (m_a[u + 1] - m_a[u]) * (1.0f / h) - (m_c[u + 1] + m_c[u] * 2.0f) * (h * kThird);
        m_d[u] = (m_c[u + 1] - m_c[u]) * (1.0f / h * kThird);
    }
}

// Solves the tridiagonal system for c in one forward sweep and one back substitution. For values
// 0, 1, 0 at times 0, 1, 2: alpha[1] = -6, l[1] = 4, z[1] = -1.5, so c[1] = -1.5, and the first
// segment gets b = 1.5 and d = -0.5, which reaches 1 at s = 1.
void CCubicSplineCurve::BuildNatural() {
    const size_t n = size_t(m_n);
    std::vector<gfx::Vector3> alpha(n + 1), z(n + 1);
    std::vector<float> l(n + 1, 1.0f), mu(n + 1, 0.0f);
    for (size_t i = 1; i < n; ++i)
        alpha[i] = (m_a[i + 1] - m_a[i]) * (3.0f / Step(int(i))) - (m_a[i] - m_a[i - 1]) * (3.0f / Step(int(i) - 1));
    for (size_t i = 1; i < n; ++i) {
        const float hp = Step(int(i) - 1);
        l[i] = 2.0f * (m_knots[i + 1] - m_knots[i - 1]) - hp * mu[i - 1];
        mu[i] = Step(int(i)) / l[i];
        z[i] = (alpha[i] - z[i - 1] * hp) * (1.0f / l[i]);
    }
    m_c[n] = {};
    BackSubstitute(z, mu);
}

// Fixes the slope at each end to the plain difference of the two end points, not divided by the
// time step. A first chord of 2 over a step of 0.5 starts with slope 2, although its mean slope is
// 4. With an end step of 1, that end's alpha is zero.
void CCubicSplineCurve::BuildEndSlope() {
    const size_t n = size_t(m_n);
    std::vector<gfx::Vector3> alpha(n + 1), z(n + 1);
    std::vector<float> l(n + 1, 1.0f), mu(n + 1, 0.0f);
    const float h0 = Step(0), hl = Step(m_n - 1);
    alpha[0] = (m_a[1] - m_a[0]) * (3.0f * (1.0f / h0 - 1.0f));
    alpha[n] = (m_a[n] - m_a[n - 1]) * (3.0f * (1.0f - 1.0f / hl));
    for (size_t i = 1; i < n; ++i)
        alpha[i] = (m_a[i + 1] - m_a[i]) * (3.0f / Step(int(i))) - (m_a[i] - m_a[i - 1]) * (3.0f / Step(int(i) - 1));
    l[0] = 2.0f * h0;
    mu[0] = 0.5f;
    z[0] = alpha[0] * (1.0f / l[0]);
    for (size_t i = 1; i < n; ++i) {
        const float hp = Step(int(i) - 1);
        l[i] = 2.0f * (m_knots[i + 1] - m_knots[i - 1]) - hp * mu[i - 1];
        mu[i] = Step(int(i)) / l[i];
        z[i] = (alpha[i] - z[i - 1] * hp) * (1.0f / l[i]);
    }
    l[n] = (2.0f - mu[n - 1]) * hl;
    z[n] = (alpha[n] - z[n - 1] * hl) * (1.0f / l[n]);
    m_c[n] = z[n];
    BackSubstitute(z, mu);
}

// Wrapping around breaks the tridiagonal shape, so a full matrix is solved for each axis. Row 0
// makes the first and last c equal, and row n matches the slopes across the seam. Row n uses point
// 0 in place of point n, so the path is expected to end where it starts.
void CCubicSplineCurve::BuildClosed() {
    const int n = m_n, m = n + 1;
    const float h0 = Step(0), hl = Step(n - 1);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<float> a(size_t(m) * size_t(m), 0.0f), rhs(size_t(m), 0.0f);
        auto at = [&](int r, int c) -> float& { return a[size_t(r) * size_t(m) + size_t(c)]; };
        auto p = [&](int i) { return Get(m_a[size_t(i)], axis); };
        at(0, 0) = 1.0f;
        at(0, n) -= 1.0f;
        for (int i = 1; i < n; ++i) {
            const float hp = Step(i - 1), h = Step(i);
            at(i, i - 1) += hp;
            at(i, i) += 2.0f * (hp + h);
            at(i, i + 1) += h;
            rhs[size_t(i)] = 3.0f * (p(i + 1) - p(i)) / h - 3.0f * (p(i) - p(i - 1)) / hp;
        }
        // These entries are added, not assigned, because columns can coincide: with two segments,
        // columns 1 and n - 1 are the same cell and must hold h0 + hl.
        at(n, 0) += 2.0f * (hl + h0);
        at(n, 1) += h0;
        at(n, n - 1) += hl;
        rhs[size_t(n)] = 3.0f * (p(1) - p(0)) / h0 - 3.0f * (p(0) - p(n - 1)) / hl;
        // The solution is read back from rhs. A failed axis clears m_solved and the build still
        // runs to its end, so callers have to ask IsSolved.
        if (!GaussJordanSolve(m, a, rhs)) m_solved = false;
        for (int i = 0; i <= n; ++i) Set(m_c[size_t(i)], axis, rhs[size_t(i)]);
    }
    FinishFromC();
}

gfx::Vector3 CCubicSplineCurve::PointAt(float t) const {
    if (m_n <= 0) return m_a.empty() ? gfx::Vector3() : m_a[0];
    int i;
    float s;
    Locate(t, i, s);
    const size_t u = size_t(i);
    return m_a[u] + (m_b[u] + (m_c[u] + m_d[u] * s) * s) * s;
}

gfx::Vector3 CCubicSplineCurve::SegmentDerivative(int i, float s) const {
    const size_t u = size_t(i);
    return m_b[u] + (m_c[u] * 2.0f + m_d[u] * (3.0f * s)) * s;
}

// Outside the knot range this gives the slope at the nearer end, not zero, even though PointAt
// stands still there.
gfx::Vector3 CCubicSplineCurve::FirstDerivative(float t) const {
    if (m_n <= 0) return {};
    int i;
    float s;
    Locate(t, i, s);
    return SegmentDerivative(i, s);
}

gfx::Vector3 CCubicSplineCurve::SecondDerivative(float t) const {
    if (m_n <= 0) return {};
    int i;
    float s;
    Locate(t, i, s);
    return m_c[size_t(i)] * 2.0f + m_d[size_t(i)] * (6.0f * s);
}

// Constant within a segment, so it can jump at a knot.
gfx::Vector3 CCubicSplineCurve::ThirdDerivative(float t) const {
    if (m_n <= 0) return {};
    int i;
    float s;
    Locate(t, i, s);
    return m_d[size_t(i)] * 6.0f;
}

float CCubicSplineCurve::SegmentSpeed(int i, float s) const { return SegmentDerivative(i, s).Length(); }

float CCubicSplineCurve::SegmentLength(int i, float s0, float s1) const {
    return RombergIntegral(s0, s1, [this, i](float s) { return SegmentSpeed(i, s); });
}

// Curve minus line is a cubic in s on each axis, so the summed squares form a polynomial that is
// integrated exactly, without sampling.
float CCubicSplineCurve::SegmentDeviation(int i, float s0, float s1, const gfx::Vector3& lineStart,
                                          const gfx::Vector3& lineVelocity) const {
    const size_t u = size_t(i);
    CPolynomial sum;
    for (int axis = 0; axis < 3; ++axis) {
        const CPolynomial diff({Get(m_a[u], axis) - Get(lineStart, axis), Get(m_b[u], axis) - Get(lineVelocity, axis),
                                Get(m_c[u], axis), Get(m_d[u], axis)});
        sum = sum + diff * diff;
    }
    const CPolynomial integral = sum.Integral();
    return integral(s1) - integral(s0);
}

// ---- polylines ----

CPolylinePath::CPolylinePath(std::vector<float> times, std::vector<gfx::Vector3> points)
    : m_times(std::move(times)), m_points(std::move(points)) {
    // Extra entries in the longer list are ignored. Empty input gives -1, and the queries test for
    // m_n < 1 before they call Locate.
    m_n = int(std::min(m_times.size(), m_points.size())) - 1;
}

// Clamps the caller's t in place, because the callers go on to compute with it.
int CPolylinePath::Locate(float& t) const {
    if (t <= m_times.front()) { t = m_times.front(); return 0; }
    if (t >= m_times[size_t(m_n)]) { t = m_times[size_t(m_n)]; return m_n - 1; }
    int i = 0;
    while (i + 1 < m_n && !(t < m_times[size_t(i) + 1])) ++i;
    return i;
}

gfx::Vector3 CPolylinePath::PointAt(float t) const {
    if (m_n < 1) return m_points.empty() ? gfx::Vector3() : m_points[0];
    const size_t i = size_t(Locate(t));
    gfx::Vector3 d = m_points[i + 1] - m_points[i];
    const float len = d.Length();
    d.NormalizeAbove(kTiny);
    // Distance covered along the unit direction: points 10 apart over 2 time units give 2.5 at 0.5
    // units into the segment.
    return m_points[i] + d * (len / (m_times[i + 1] - m_times[i]) * (t - m_times[i]));
}

gfx::Vector3 CPolylinePath::DirectionAt(float t) const {
    if (m_n < 1) return {};
    const size_t i = size_t(Locate(t));
    gfx::Vector3 d = m_points[i + 1] - m_points[i];
    d.NormalizeAbove(kTiny);
    return d;
}

// ---- path files ----

bool CPathFile::Read(const std::string& gamePath) {
    // The first attempt decides, even a failed one: a later call with another path does not open
    // it.
    if (m_tried) return m_loaded;
    m_tried = true;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(gamePath, bytes)) return false;
    return ReadData(bytes.data(), bytes.size());
}

bool CPathFile::ReadData(const uint8_t* data, size_t size) {
    m_tried = true;
    if (m_loaded || !data || size < kHeaderSize) return m_loaded;
    const uint64_t claimed = U32At(data);
    // The count in the header is capped by the whole records present. A 40-byte buffer that claims
    // 100 points yields (40 - 8) / 16 = 2, and a partial record at the end is dropped.
    const uint64_t count = std::min<uint64_t>(claimed, (size - kHeaderSize) / kPointRecordSize);
    if (count < 2) return false;
    std::vector<gfx::Vector3> points;
    std::vector<float> times;
    points.reserve(size_t(count));
    times.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* r = data + kHeaderSize + i * kPointRecordSize;
        points.emplace_back(F32At(r), F32At(r + 4), F32At(r + 8));
        const float t = F32At(r + 12);
        // Segments of zero or negative duration (or non-numbers) would divide by zero.
        if (!std::isfinite(t) || (!times.empty() && !(t > times.back()))) return false;
        times.push_back(t);
    }
    // Members are set only after every record has passed, so a failed read leaves the object
    // empty. The kind is stored unchecked and may be negative; BuildSpline filters it.
    m_kind = int(int32_t(U32At(data + 4)));
    m_points = std::move(points);
    m_times = std::move(times);
    m_loaded = true;
    return true;
}

void CPathFile::BuildSpline(std::unique_ptr<CCubicSplineCurve>& out) const {
    if (!m_loaded || m_kind < 0 || m_kind > 2) return;
    out = std::make_unique<CCubicSplineCurve>(m_kind, m_times, m_points);
}

// Works for a loaded file of any kind, and the result holds its own copies of the points and
// times.
void CPathFile::BuildPolyline(std::unique_ptr<CPolylinePath>& out) const {
    if (!m_loaded) return;
    out = std::make_unique<CPolylinePath>(m_times, m_points);
}
