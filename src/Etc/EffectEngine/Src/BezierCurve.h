#pragma once
// A Bezier curve of any degree over the parameter range 0..1: point, derivatives, tangent,
// binormal and the closed-form deviation of the curve from its chord.
#include "Etc/EffectEngine/Src/CurveBase.h"

#include <vector>

class CBezierCurve : public CCurveBase {
public:
    // degree n >= 1 and n + 1 control points, referenced, not copied: the caller keeps them alive.
    CBezierCurve(int degree, const gfx::Vector3* points);

    gfx::Vector3 PointAt(float t) const override;
    gfx::Vector3 FirstDerivative(float t) const override;
    gfx::Vector3 SecondDerivative(float t) const override;
    gfx::Vector3 ThirdDerivative(float t) const override;
    // The integral over [a, b] of |B(t) - L(t)|^2, L the straight segment from B(a) to B(b); the end
    // points are computed when not given.
    float DeviationFromLine(float a, float b, const gfx::Vector3* pointA, const gfx::Vector3* pointB) const override;

    float Speed(float t) const { return FirstDerivative(t).Length(); }
    gfx::Vector3 UnitTangent(float t) const;
    gfx::Vector3 Binormal(float t) const;
    float TotalLength() const { return Length(m_start, m_end); }
    int GetDegree() const { return m_degree; }
    bool HasThirdDifferences() const { return !m_ddd.empty(); }

private:
    // Sum over i of C(m, i) (1 - t)^(m - i) t^i v_i, m = v.size() - 1.
    gfx::Vector3 Bernstein(const gfx::Vector3* v, int m, float t) const;

    int m_degree;
    int m_count;
    const gfx::Vector3* m_points;
    std::vector<gfx::Vector3> m_d, m_dd, m_ddd;
    std::vector<std::vector<float>> m_binomial;  // row k: C(k, 0..k)
    std::vector<double> m_squareCoefficients;    // of |B(t)|^2 in the terms (1 - t)^(2n - i) t^i
};
