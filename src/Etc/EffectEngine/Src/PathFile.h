#pragma once
// Emitter motion paths: a small binary file of points with times, turned into a cubic spline (natural,
// end-slope or closed) or a polyline that gives positions at a path time, with arc-length timing.
// Path files are untrusted: the point count is bounded by the bytes present, and a path needs at
// least two points with rising times.
#include "Etc/EffectEngine/Src/CurveBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A curve made of segments between knot times; lengths of whole segments are cached on first use.
class CKnotCurve : public CCurveBase {
public:
    explicit CKnotCurve(std::vector<float> knots);
    float Length(float t0, float t1) const override;
    float ParameterAtLength(float length, int iterationLimit, float tolerance) const override;
    // Integral of the squared distance between the curve and the straight line from P0 (at t0) to P1
    // (at t1); missing points are taken from the curve.
    float DeviationFromLine(float t0, float t1, const gfx::Vector3* p0, const gfx::Vector3* p1) const override;
    virtual float SegmentSpeed(int i, float s) const = 0;
    virtual float SegmentLength(int i, float s0, float s1) const = 0;
    virtual float SegmentDeviation(int i, float s0, float s1, const gfx::Vector3& lineStart,
                                   const gfx::Vector3& lineVelocity) const = 0;

    int GetSegmentCount() const { return m_n; }
    // Segment and local parameter of a time, clamped to the knot range.
    void Locate(float t, int& segment, float& s) const;

protected:
    float Step(int i) const { return m_knots[size_t(i) + 1] - m_knots[size_t(i)]; }
    void BuildLengths() const;

    int m_n;
    std::vector<float> m_knots;
    mutable std::vector<float> m_segmentLengths, m_cumulative;
};

class CCubicSplineCurve : public CKnotCurve {
public:
    enum Kind { kNatural = 0, kEndSlope = 1, kClosed = 2 };
    // times and points hold n + 1 entries (n >= 1) with rising times.
    CCubicSplineCurve(int kind, std::vector<float> times, std::vector<gfx::Vector3> points);

    gfx::Vector3 PointAt(float t) const override;
    gfx::Vector3 FirstDerivative(float t) const override;
    gfx::Vector3 SecondDerivative(float t) const override;
    gfx::Vector3 ThirdDerivative(float t) const override;
    float SegmentSpeed(int i, float s) const override;
    float SegmentLength(int i, float s0, float s1) const override;
    float SegmentDeviation(int i, float s0, float s1, const gfx::Vector3& lineStart,
                           const gfx::Vector3& lineVelocity) const override;
    // False when the closed kind's system was singular on some axis.
    bool IsSolved() const { return m_solved; }

private:
    void BuildNatural();
    void BuildEndSlope();
    void BuildClosed();
    void BackSubstitute(const std::vector<gfx::Vector3>& z, const std::vector<float>& mu);
    void FinishFromC();
    gfx::Vector3 SegmentDerivative(int i, float s) const;

    std::vector<gfx::Vector3> m_a, m_b, m_c, m_d;
    bool m_solved = true;
};

class CPolylinePath {
public:
    CPolylinePath(std::vector<float> times, std::vector<gfx::Vector3> points);
    gfx::Vector3 PointAt(float t) const;
    gfx::Vector3 DirectionAt(float t) const;
    int GetSegmentCount() const { return m_n; }

private:
    int Locate(float& t) const;
    std::vector<float> m_times;
    std::vector<gfx::Vector3> m_points;
    int m_n;
};

class CPathFile {
public:
    enum { kPolylineKind = 3 };
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kPointRecordSize = 16;

    CPathFile() = default;
    virtual ~CPathFile() = default;

    // Reads the file once (later calls answer the first result). A file that does not open, holds
    // fewer than two points or times that do not rise reads nothing.
    bool Read(const std::string& gamePath);
    bool ReadData(const uint8_t* data, size_t size);
    // A spline of the file's kind (0..2); the out value is left as it is for other kinds.
    void BuildSpline(std::unique_ptr<CCubicSplineCurve>& out) const;
    void BuildPolyline(std::unique_ptr<CPolylinePath>& out) const;

    bool IsLoaded() const { return m_loaded; }
    bool IsEmpty() const { return m_points.empty(); }
    int GetKind() const { return m_kind; }
    const std::vector<gfx::Vector3>& GetPoints() const { return m_points; }
    const std::vector<float>& GetTimes() const { return m_times; }

private:
    std::vector<gfx::Vector3> m_points;
    std::vector<float> m_times;
    int m_kind = 0;
    bool m_loaded = false;
    bool m_tried = false;
};
