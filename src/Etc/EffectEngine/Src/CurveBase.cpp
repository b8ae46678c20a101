/*
 * Supplies the numeric tools of the curves and measures arc length for any curve that has a first
 * derivative. Length integrates the speed with RombergIntegral, and ParameterAtLength inverts
 * Length by Newton steps, each of which integrates again from the start of the range. The linear
 * solver and the polynomials work only on the vectors they are given or own.
 */
#include "Etc/EffectEngine/Src/CurveBase.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRombergOrder = 5;
}

float RombergIntegral(float a, float b, const std::function<float(float)>& f) {
    float r[kRombergOrder], next[kRombergOrder];
    float h = b - a;
    r[0] = (f(a) + f(b)) * h * 0.5f;
    int g = 1;
    for (int i = 2; i <= kRombergOrder; ++i) {
        float sum = 0.0f;
        // Only the midpoints of the current intervals are new; the earlier samples are already in
        // r[0]. The passes add 1, 2, 4 and 8 samples to the two ends.
        for (int j = 1; j <= g; ++j) sum += f(a + (float(j) - 0.5f) * h);
        next[0] = (r[0] + sum * h) * 0.5f;
        float m = 4.0f;
        // Each column cancels the next error term of the trapezoid rule. For x^2 over 0..1 the
        // estimates 0.5 and 0.375 combine to (4 * 0.375 - 0.5) / 3 = 1/3.
        for (int k = 1; k < i; ++k, m *= 4.0f) next[k] = (m * next[k - 1] - r[k - 1]) / (m - 1.0f);
        std::copy(next, next + i, r);
        g *= 2;
        h *= 0.5f;
    }
    return r[kRombergOrder - 1];
}

bool GaussJordanSolve(int m, std::vector<float>& a, std::vector<float>& rhs) {
    if (m <= 0 || a.size() < size_t(m) * size_t(m) || rhs.size() < size_t(m)) return false;
    auto at = [&](int r, int c) -> float& { return a[size_t(r) * size_t(m) + size_t(c)]; };
    std::vector<int> rowOf(static_cast<size_t>(m), 0), colOf(static_cast<size_t>(m), 0), used(static_cast<size_t>(m), 0);
    for (int pass = 0; pass < m; ++pass) {
        float big = 0.0f;
        int pr = -1, pc = -1;
        for (int r = 0; r < m; ++r) {
            if (used[size_t(r)]) continue;
            for (int c = 0; c < m; ++c) {
                if (used[size_t(c)]) continue;
                if (std::fabs(at(r, c)) > big) { big = std::fabs(at(r, c)); pr = r; pc = c; }
            }
        }
        // Only an exact zero counts as singular; by now matrix and rhs may already be changed.
        if (big == 0.0f) return false;
        // One flag serves row and column because the swap below puts the pivot on the diagonal.
        used[size_t(pc)] = 1;
        if (pr != pc) {
            for (int c = 0; c < m; ++c) std::swap(at(pr, c), at(pc, c));
            std::swap(rhs[size_t(pr)], rhs[size_t(pc)]);
        }
        rowOf[size_t(pass)] = pr;
        colOf[size_t(pass)] = pc;
        const float inv = 1.0f / at(pc, pc);
        // Setting the pivot to 1 before scaling leaves the inverse's entry in its place, so no
        // second matrix is needed: a 1 x 1 matrix {4} becomes {0.25}.
        at(pc, pc) = 1.0f;
        for (int c = 0; c < m; ++c) at(pc, c) *= inv;
        rhs[size_t(pc)] *= inv;
        for (int r = 0; r < m; ++r) {
            if (r == pc) continue;
            const float factor = at(r, pc);
            at(r, pc) = 0.0f;
            for (int c = 0; c < m; ++c) at(r, c) -= at(pc, c) * factor;
            rhs[size_t(r)] -= rhs[size_t(pc)] * factor;
        }
    }
    // Row swaps made on the matrix show up as column swaps in its inverse, so they are undone
    // here, last one first. The solution in rhs is already in order.
    for (int pass = m - 1; pass >= 0; --pass) {
        if (rowOf[size_t(pass)] == colOf[size_t(pass)]) continue;
        for (int r = 0; r < m; ++r) std::swap(at(r, rowOf[size_t(pass)]), at(r, colOf[size_t(pass)]));
    }
    return true;
}

CPolynomial CPolynomial::operator+(const CPolynomial& o) const {
    std::vector<float> c(std::max(m_c.size(), o.m_c.size()));
    for (size_t k = 0; k < c.size(); ++k) c[k] = Coefficient(int(k)) + o.Coefficient(int(k));
    return CPolynomial(std::move(c));
}

CPolynomial CPolynomial::operator-(const CPolynomial& o) const {
    std::vector<float> c(std::max(m_c.size(), o.m_c.size()));
    // Coefficient answers 0 past the end, so the lengths may differ. Leading zeros stay: x - x
    // still has degree 1.
    for (size_t k = 0; k < c.size(); ++k) c[k] = Coefficient(int(k)) - o.Coefficient(int(k));
    return CPolynomial(std::move(c));
}

CPolynomial CPolynomial::operator*(const CPolynomial& o) const {
    // Without this check the size below would be wrong for an empty factor, wrapping around when
    // both are empty.
    if (m_c.empty() || o.m_c.empty()) return CPolynomial();
    std::vector<float> c(m_c.size() + o.m_c.size() - 1, 0.0f);
    for (size_t i = 0; i < m_c.size(); ++i)
        for (size_t j = 0; j < o.m_c.size(); ++j) c[i + j] += m_c[i] * o.m_c[j];
    return CPolynomial(std::move(c));
}

float CPolynomial::operator()(float x) const {
    float v = 0.0f;
    // Horner's scheme from the highest coefficient down: {1, 2, 3} at x = 2 runs 3, 8, 17. An
    // empty polynomial gives 0.
    for (size_t k = m_c.size(); k-- > 0;) v = v * x + m_c[k];
    return v;
}

CPolynomial CPolynomial::Integral() const {
    std::vector<float> c(m_c.size() + 1, 0.0f);
    for (size_t k = 0; k < m_c.size(); ++k) c[k + 1] = m_c[k] / float(k + 1);
    return CPolynomial(std::move(c));
}

float CCurveBase::Length(float t0, float t1) const {
    return RombergIntegral(t0, t1, [this](float t) { return FirstDerivative(t).Length(); });
}

float CCurveBase::ParameterAtLength(float length, int iterationLimit, float tolerance) const {
    if (length <= 0.0f) return m_start;
    const float total = Length(m_start, m_end);
    if (length >= total) return m_end;
    const float ratio = length / total;
    float t = (1.0f - ratio) * m_start + ratio * m_end;
    for (int i = 0; i < iterationLimit; ++i) {
        const float e = Length(m_start, t);
        if (std::fabs(e - length) < tolerance) return t;
        const float speed = FirstDerivative(t).Length();
        // The speed is the derivative of arc length and the divisor of the Newton step, so a
        // standstill ends the search with kCurveNoParameter.
        if (speed == 0.0f) break;
        t -= (e - length) / speed;
    }
    return kCurveNoParameter;
}
