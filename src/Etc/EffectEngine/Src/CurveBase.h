#pragma once
// Parametric curves of the effect engine: the common base with arc-length operations, and the
// numeric tools the curves share (Romberg integration, Gauss-Jordan elimination, polynomials).
#include "platform/gfx/Math.h"

#include <functional>
#include <vector>

// Answered by the arc-length searches that do not converge within their iteration limit.
constexpr float kCurveNoParameter = 3.4028235e38f;

// Romberg integral of f over [a, b], order 5 (17 evaluations of f).
float RombergIntegral(float a, float b, const std::function<float(float)>& f);

// Solves the m x m system in place by Gauss-Jordan elimination with full pivoting: the matrix
// (row-major) becomes its inverse and rhs the solution. False when the matrix is singular, leaving
// the values of the passes done so far.
bool GaussJordanSolve(int m, std::vector<float>& matrix, std::vector<float>& rhs);

// A polynomial with float coefficients, lowest first; degree -1 when empty.
class CPolynomial {
public:
    CPolynomial() = default;
    explicit CPolynomial(std::vector<float> coefficients) : m_c(std::move(coefficients)) {}
    int Degree() const { return int(m_c.size()) - 1; }
    float Coefficient(int k) const { return k >= 0 && k < int(m_c.size()) ? m_c[size_t(k)] : 0.0f; }
    CPolynomial operator+(const CPolynomial& o) const;
    CPolynomial operator-(const CPolynomial& o) const;
    CPolynomial operator*(const CPolynomial& o) const;
    float operator()(float x) const;
    // The antiderivative with constant 0.
    CPolynomial Integral() const;

private:
    std::vector<float> m_c;
};

class CCurveBase {
public:
    CCurveBase(float start, float end) : m_start(start), m_end(end) {}
    virtual ~CCurveBase() = default;
    virtual gfx::Vector3 PointAt(float t) const = 0;
    virtual gfx::Vector3 FirstDerivative(float t) const = 0;
    virtual gfx::Vector3 SecondDerivative(float t) const = 0;
    virtual gfx::Vector3 ThirdDerivative(float t) const = 0;
    // Arc length between two parameters.
    virtual float Length(float t0, float t1) const;
    // The parameter at which the arc from the range start reaches the length; Newton steps from a
    // linear guess; kCurveNoParameter when the limit is reached.
    virtual float ParameterAtLength(float length, int iterationLimit, float tolerance) const;
    // How far the curve strays from its chord over [t0, t1]; the end points are computed when null.
    virtual float DeviationFromLine(float t0, float t1, const gfx::Vector3* p0, const gfx::Vector3* p1) const = 0;

    float GetStart() const { return m_start; }
    float GetEnd() const { return m_end; }

protected:
    float m_start, m_end;
};
