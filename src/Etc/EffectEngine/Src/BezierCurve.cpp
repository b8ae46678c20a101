/*
 * Evaluates a Bezier curve and its derivatives as Bernstein sums over the control points and over
 * difference tables built once in the constructor. The constructor also expands |B(t)|^2 into
 * coefficients, so the deviation from a chord is integrated term by term in closed form instead of
 * being sampled. PointAt reads the caller's points at every call while the tables keep their
 * values from construction, so points moved later no longer match the derivatives.
 */
#include "Etc/EffectEngine/Src/BezierCurve.h"

#include <cmath>

namespace {
constexpr float kTiny = 1e-6f;

// A vector shorter than kTiny comes back unscaled, so a vanishing derivative never causes a
// division by zero; callers can't rely on unit length.
gfx::Vector3 NormalisedOrAsIs(gfx::Vector3 v) {
    const float length = v.Length();
    return length < kTiny ? v : v * (1.0f / length);
}

double Binomial(int n, int k) {
    double r = 1.0;
    // Multiplying before dividing keeps each step a whole binomial: C(4, 2) runs 1, 3, 6.
    for (int i = 1; i <= k; ++i) r = r * double(n - k + i) / double(i);
    return r;
}

double Power(double x, int e) {
    double r = 1.0;
    for (int i = 0; i < e; ++i) r *= x;
    return r;
}

// The integral over [a, b] of (1 - t)^(m - i) t^i.
double IntegrateTerm(int m, int i, double a, double b) {
    // The antiderivative is the upper tail of the Bernstein sum of degree m + 1. For m = 1, i = 0
    // it gives (2x(1 - x) + x^2) / 2 = x - x^2 / 2, whose derivative is 1 - x.
    auto antiderivative = [&](double x) {
        double sum = 0.0;
        for (int j = i + 1; j <= m + 1; ++j) sum += Binomial(m + 1, j) * Power(x, j) * Power(1.0 - x, m + 1 - j);
        return sum / (double(m + 1) * Binomial(m, i));
    };
    return antiderivative(b) - antiderivative(a);
}
}  // namespace

CBezierCurve::CBezierCurve(int degree, const gfx::Vector3* points)
    : CCurveBase(0.0f, 1.0f), m_degree(degree < 1 ? 1 : degree), m_count(m_degree + 1), m_points(points) {
    const int n = m_degree;
    // Each table is one entry shorter than the last, so a line has no second differences and a
    // quadratic no third; the derivative methods test for that.
    for (int i = 0; i < n; ++i) m_d.push_back(m_points[i + 1] - m_points[i]);
    for (int i = 0; i + 1 < n; ++i) m_dd.push_back(m_d[size_t(i) + 1] - m_d[size_t(i)]);
    for (int i = 0; i + 2 < n; ++i) m_ddd.push_back(m_dd[size_t(i) + 1] - m_dd[size_t(i)]);
    m_binomial.resize(size_t(n) + 1);
    // Pascal's triangle is kept down to row 0 because derivatives use the rows below n.
    for (int k = 0; k <= n; ++k) {
        m_binomial[size_t(k)].resize(size_t(k) + 1, 1.0f);
        for (int j = 1; j < k; ++j)
            m_binomial[size_t(k)][size_t(j)] = m_binomial[size_t(k) - 1][size_t(j) - 1] + m_binomial[size_t(k) - 1][size_t(j)];
    }
    m_squareCoefficients.assign(size_t(2 * n) + 1, 0.0);
    for (int j = 0; j <= n; ++j)
        for (int k = j; k <= n; ++k) {
            const double term = double(m_binomial[size_t(n)][size_t(j)]) * m_binomial[size_t(n)][size_t(k)] *
                                gfx::Dot(m_points[j], m_points[k]);
            // Only pairs with j <= k are visited, so mixed pairs count twice: degree 1 gives
            // P0.P0, 2 P0.P1, P1.P1.
            m_squareCoefficients[size_t(j + k)] += j == k ? term : 2.0 * term;
        }
}

gfx::Vector3 CBezierCurve::Bernstein(const gfx::Vector3* v, int m, float t) const {
    gfx::Vector3 sum;
    const float s = 1.0f - t;
    for (int i = 0; i <= m; ++i) {
        float w = m_binomial[size_t(m)][size_t(i)];
        for (int k = 0; k < m - i; ++k) w *= s;
        for (int k = 0; k < i; ++k) w *= t;
        sum = sum + v[i] * w;
    }
    return sum;
}

gfx::Vector3 CBezierCurve::PointAt(float t) const { return Bernstein(m_points, m_degree, t); }

gfx::Vector3 CBezierCurve::FirstDerivative(float t) const {
    return Bernstein(m_d.data(), m_degree - 1, t) * float(m_degree);
}

gfx::Vector3 CBezierCurve::SecondDerivative(float t) const {
    if (m_dd.empty()) return {};
    return Bernstein(m_dd.data(), m_degree - 2, t) * float(m_degree * (m_degree - 1));
}

gfx::Vector3 CBezierCurve::ThirdDerivative(float t) const {
    if (m_ddd.empty()) return {};
    return Bernstein(m_ddd.data(), m_degree - 3, t) * float(m_degree * (m_degree - 1) * (m_degree - 2));
}

gfx::Vector3 CBezierCurve::UnitTangent(float t) const { return NormalisedOrAsIs(FirstDerivative(t)); }

gfx::Vector3 CBezierCurve::Binormal(float t) const {
    const gfx::Vector3 d1 = FirstDerivative(t), d2 = SecondDerivative(t);
    // This is d2 without its part along d1, scaled by |d1|^2 to avoid a division. On a straight
    // curve it vanishes, and the binormal with it.
    const gfx::Vector3 normal = NormalisedOrAsIs(d2 * gfx::Dot(d1, d1) - d1 * gfx::Dot(d1, d2));
    return gfx::Cross(NormalisedOrAsIs(d1), normal);
}

float CBezierCurve::DeviationFromLine(float a, float b, const gfx::Vector3* pointA, const gfx::Vector3* pointB) const {
    const gfx::Vector3 A = pointA ? *pointA : PointAt(a);
    const gfx::Vector3 E = pointB ? *pointB : PointAt(b);
    const int n = m_degree;
    double square = 0.0;
    for (int i = 0; i <= 2 * n; ++i) square += m_squareCoefficients[size_t(i)] * IntegrateTerm(2 * n, i, a, b);
    const double line = double(b - a) / 3.0 * (gfx::Dot(A, A) + gfx::Dot(A, E) + gfx::Dot(E, E));
    // B . L in the terms (1 - t)^(n + 1 - i) t^i, with L written as L0 (1 - t) + L1 t.
    double cross = 0.0;
    // An empty range would divide by zero in the slope, and its integral is zero anyway.
    if (b != a) {
        const gfx::Vector3 slope = (E - A) * (1.0f / (b - a));
        const gfx::Vector3 l0 = A - slope * a, l1 = l0 + slope;
        for (int i = 0; i <= n + 1; ++i) {
            double c = 0.0;
            if (i <= n) c += double(m_binomial[size_t(n)][size_t(i)]) * gfx::Dot(m_points[i], l0);
            // Multiplying by t raises the power of t by one, so the l1 part takes the previous
            // control point.
            if (i >= 1) c += double(m_binomial[size_t(n)][size_t(i) - 1]) * gfx::Dot(m_points[i - 1], l1);
            cross += c * IntegrateTerm(n + 1, i, a, b);
        }
    }
    return float(square + line - 2.0 * cross);
}
