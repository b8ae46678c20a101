// Emitter motion paths: path files, splines of the three kinds, polylines, arc lengths and the
// numeric tools behind them.
#include "Etc/EffectEngine/Src/PathFile.h"
#include "support/EffectFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The result of the load is not returned. Callers see a failure through IsLoaded on the file
// object.
CPathFile Read(const std::string& bytes) {
    CPathFile file;
    file.ReadData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return file;
}

void ExpectNear(const gfx::Vector3& v, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

TEST(PathFile, TwoPointPolyline) {
    // A record holds x, y, z and then the time, and the first argument is the kind. This path
    // covers 4 units in 2 time units.
    CPathFile file = Read(kit::PathFileBytes(3, {{0, 0, 0, 0}, {4, 0, 0, 2}}));
    ASSERT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.GetKind(), 3);
    std::unique_ptr<CCubicSplineCurve> spline;
    file.BuildSpline(spline);
    EXPECT_EQ(spline, nullptr);  // kind 3 builds no spline
    std::unique_ptr<CPolylinePath> line;
    // The caller's pointer is filled only for a matching, loaded path and is otherwise left null,
    // so it must be checked after the call.
    file.BuildPolyline(line);
    ASSERT_NE(line, nullptr);
    ExpectNear(line->PointAt(1.0f), 2, 0, 0);
    // The direction has unit length. The speed of 2 units per time unit does not show in it.
    ExpectNear(line->DirectionAt(1.0f), 1, 0, 0);
    ExpectNear(line->PointAt(-5.0f), 0, 0, 0);  // clamped to the knot range
    ExpectNear(line->PointAt(9.0f), 4, 0, 0);
}

TEST(PathFile, UntrustedFilesReadNothing) {
    // A count beyond the bytes present is cut to the records there; one point is no path.
    EXPECT_TRUE(Read(kit::PathFileBytes(3, {{0, 0, 0, 0}, {1, 0, 0, 1}}, 1000000)).IsLoaded());
    // The smaller of the claimed and the present count is used: two records are there, but a claim
    // of 1 leaves a single point.
    EXPECT_FALSE(Read(kit::PathFileBytes(3, {{0, 0, 0, 0}, {1, 0, 0, 1}}, 1)).IsLoaded());
    // Two points need 32 bytes for their records alone, so 20 bytes cannot hold a path.
    EXPECT_FALSE(Read(kit::PathFileBytes(0, {{0, 0, 0, 0}, {1, 0, 0, 1}}).substr(0, 20)).IsLoaded());
    EXPECT_FALSE(Read(kit::PathFileBytes(0, {{0, 0, 0, 1}, {1, 0, 0, 1}})).IsLoaded());  // times must rise
    EXPECT_FALSE(Read("").IsLoaded());
    CPathFile missing;
    EXPECT_FALSE(missing.Read("\\bitmaps\\effect\\no-such-path.bin"));
    std::unique_ptr<CPolylinePath> line;
    missing.BuildPolyline(line);
    EXPECT_EQ(line, nullptr);
}

TEST(PathFile, NaturalSplineThroughCollinearPointsIsTheLine) {
    CPathFile file = Read(kit::PathFileBytes(0, {{0, 0, 0, 0}, {2, 2, 0, 1}, {4, 4, 0, 2}, {6, 6, 0, 3}}));
    std::unique_ptr<CCubicSplineCurve> s;
    file.BuildSpline(s);
    ASSERT_NE(s, nullptr);
    ExpectNear(s->PointAt(1.5f), 3, 3, 0);
    ExpectNear(s->PointAt(2.0f), 4, 4, 0);
    // Three pieces of length 2 x sqrt(2) each make 6 x sqrt(2). The speed is constant, so half
    // that length lies at half the time, 1.5.
    EXPECT_NEAR(s->Length(0.0f, 3.0f), 6.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(s->DeviationFromLine(0.0f, 3.0f, nullptr, nullptr), 0.0f, 1e-3f);
    // A length of zero gives the first knot time, and one beyond the whole curve gives the last.
    EXPECT_EQ(s->ParameterAtLength(0.0f, 10, 1e-4f), 0.0f);
    EXPECT_EQ(s->ParameterAtLength(100.0f, 10, 1e-4f), 3.0f);
    EXPECT_NEAR(s->ParameterAtLength(3.0f * std::sqrt(2.0f), 10, 1e-4f), 1.5f, 1e-3f);
    // Zero iterations never converge.
    EXPECT_EQ(s->ParameterAtLength(3.0f, 0, 1e-4f), kCurveNoParameter);
    // The mark for "not found" is the largest float, so it must be compared against before the
    // result is used as a time.
    EXPECT_EQ(kCurveNoParameter, 3.4028235e38f);
}

TEST(PathFile, SplineKindsPassTheirPoints) {
    // The first and last points are the same, which lets the closed kind return to its start. The
    // inner points do not lie on one line, so the kinds really bend.
    const std::vector<std::array<float, 4>> pts = {{0, 0, 0, 0}, {10, 5, 0, 1}, {0, 10, 3, 2}, {-10, 5, 0, 3}, {0, 0, 0, 4}};
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CCubicSplineCurve> s;
        Read(kit::PathFileBytes(kind, pts)).BuildSpline(s);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsSolved());
        for (const auto& p : pts) ExpectNear(s->PointAt(p[3]), p[0], p[1], p[2], 1e-3f);
    }
    // The natural kind has no bend at its ends; the closed one meets itself smoothly.
    std::unique_ptr<CCubicSplineCurve> natural, closed;
    Read(kit::PathFileBytes(0, pts)).BuildSpline(natural);
    ExpectNear(natural->SecondDerivative(0.0f), 0, 0, 0, 1e-3f);
    ExpectNear(natural->SecondDerivative(4.0f), 0, 0, 0, 1e-3f);
    Read(kit::PathFileBytes(2, pts)).BuildSpline(closed);
    // Equal slopes at both ends mean that the closed curve has no corner where it meets itself.
    const gfx::Vector3 a = closed->FirstDerivative(0.0f), b = closed->FirstDerivative(4.0f);
    ExpectNear(a, b.x, b.y, b.z, 1e-2f);
}

TEST(PathFile, KnotLocation) {
    CCubicSplineCurve s(0, {1, 2, 4}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    int i;
    float local;
    // Times outside the knots 1..4 are clamped to them, so 0 gives the start of segment 0.
    s.Locate(0.0f, i, local);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(local, 0.0f);
    s.Locate(9.0f, i, local);
    EXPECT_EQ(i, 1);
    // The local value is the time since the knot that starts the segment, not a fraction: 4 - 2 =
    // 2, and for time 3 it is 3 - 2 = 1.
    EXPECT_EQ(local, 2.0f);
    s.Locate(3.0f, i, local);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(local, 1.0f);
}

TEST(CurveTools, RombergGaussJordanPolynomial) {
    EXPECT_FLOAT_EQ(RombergIntegral(0.0f, 2.0f, [](float) { return 3.0f; }), 6.0f);
    EXPECT_NEAR(RombergIntegral(0.0f, 1.0f, [](float x) { return x * x * x * x; }), 0.2f, 1e-6f);

    // The matrix is stored row by row. Its first element is 0, so the solver has to pick another
    // pivot and cannot divide by the diagonal as it stands.
    std::vector<float> m = {0, 2, 1, 1}, rhs = {4, 3};  // 2y = 4, x + y = 3
    ASSERT_TRUE(GaussJordanSolve(2, m, rhs));
    EXPECT_NEAR(rhs[0], 1.0f, 1e-6f);
    EXPECT_NEAR(rhs[1], 2.0f, 1e-6f);
    // The determinant is -2, so the first row of the inverse is -0.5, 1. Both arguments are
    // overwritten, the right-hand side with the solution.
    EXPECT_NEAR(m[0], -0.5f, 1e-6f);  // the matrix became its inverse
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    // The second row is twice the first, so the determinant is 0 and there is no unique solution.
    std::vector<float> singular = {1, 2, 2, 4}, r2 = {1, 2};
    EXPECT_FALSE(GaussJordanSolve(2, singular, r2));

    // Coefficients start at the constant term: p is 1 + 2x and q is 3x^2. At x = 2 they give 5 and
    // 12.
    const CPolynomial p({1, 2}), q({0, 0, 3});
    EXPECT_EQ((p * q).Degree(), 3);
    EXPECT_FLOAT_EQ((p * q)(2.0f), 5.0f * 12.0f);
    EXPECT_FLOAT_EQ((p - q)(1.0f), 0.0f);
    // The integral of 1 + 2x + 3x^2 is x + x^2 + x^3 with no constant term, which gives 3 at x =
    // 1.
    EXPECT_FLOAT_EQ((p + q).Integral()(1.0f), 1.0f + 1.0f + 1.0f);
    EXPECT_EQ(CPolynomial().Degree(), -1);

    gfx::Vector3 v(3, 4, 0);
    // The return value is the length before scaling. Below the limit it is 0 and the vector stays
    // as it was, so callers can tell the cases apart.
    EXPECT_FLOAT_EQ(v.NormalizeAbove(1e-6f), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    gfx::Vector3 tiny(1e-7f, 0, 0);
    EXPECT_EQ(tiny.NormalizeAbove(1e-6f), 0.0f);
    EXPECT_EQ(tiny.x, 1e-7f);
}

}  // namespace

namespace {

TEST(PathFile, LengthsThatAreNotNumbersFindNoParameter) {
    CCubicSplineCurve s(0, {0, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Comparisons with a NaN are false, so the checks for both ends of the curve let it through
    // and the search itself must end without a result.
    EXPECT_EQ(s.ParameterAtLength(std::nanf(""), 10, 1e-4f), kCurveNoParameter);
    const float inf = std::numeric_limits<float>::infinity();
    // One infinite point spoils the lengths of the whole curve. Even an ordinary length of 1 must
    // then give the "not found" mark, not an arbitrary time.
    CCubicSplineCurve wild(0, {0, 1, 2}, {{0, 0, 0}, {inf, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(wild.ParameterAtLength(1.0f, 10, 1e-4f), kCurveNoParameter);
}

}  // namespace
