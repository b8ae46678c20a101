/*
 * Derives a triangle's edges, centroid and plane from its vertices, tests triangles against
 * segments, points and rays, and clips lines against a box. Vertices go in first, then Update
 * derives the rest and drops the cached normal, which UnitNormal recomputes on its next call.
 * FindExitEdge, SlopeDegrees and IsBelow read that derived state and so depend on Update, while
 * IntersectSegment and ClosestPoint work from the vertices. NearestHit moves the box centre before
 * IntersectLine clips the line.
 */
#include "Actor/CollisionGeometry.h"

#include <algorithm>
#include <cmath>

using gfx::Cross;
using gfx::Dot;

// The flag makes this a cache: a direction changed after the first call keeps returning the old
// unit vector until ClearFlags runs.
const gfx::Vector3& ray<3, float>::GetUnitDirection() {
    if (!flags[0]) {
        const float len = direction.Length();
        if (len > 0.0f) {
            unit = direction * (1.0f / len);
            unitCopy = unit;
        }
        flags[0] = 1;
    }
    return unit;
}

void Triangle::SetVertices(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c) {
    p0 = a;
    p1 = b;
    p2 = c;
    edge0 = p1 - p0;
    edge1 = p2 - p1;
    edge2 = p0 - p2;
    edge20 = p2 - p0;
}

void Triangle::Update(uint32_t attr) {
    attribute = attr;
    edge0 = p1 - p0;
    edge1 = p2 - p1;
    edge2 = p0 - p2;
    edge20 = p2 - p0;
    centroid = (p0 + p1 + p2) * 0.33333334f;
    plane.origin = p0;
    plane.second = p0;
    // Equals (p1 - p0) x (p2 - p0), so vertex order picks the facing: (0,0,0), (0,0,1), (1,0,0)
    // gives (0,1,0), up.
    plane.direction = Cross(edge2, edge0);
    plane.ClearFlags();
}

bool Triangle::IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point, float* distance) const {
    gfx::Vector3 d = to - from;
    const float length = d.Length();
    d.Normalize();
    const gfx::Vector3 e1 = p1 - p0;
    const gfx::Vector3 e2 = p2 - p0;
    const gfx::Vector3 p = Cross(d, e2);
    float det = Dot(e1, p);
    gfx::Vector3 s;
    // Flipping s along with det lets both faces pass the same range checks. From (0.25,1,0.25) to
    // (0.25,-1,0.25) with vertices (0,0,0), (1,0,0), (0,0,1), det goes from -1 to 1, u and v are
    // 0.25, and the hit is (0.25,0,0.25) at distance 1.
    if (det <= 0.0f) {
        s = p0 - from;
        det = -det;
    } else {
        s = from - p0;
    }
    const float scale = std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z)));
    if (det < 0.0001f * scale) return false;
    const float u = Dot(s, p);
    if (!(u >= 0.0f && u <= det)) return false;
    const gfx::Vector3 q = Cross(s, e1);
    const float v = Dot(d, q);
    if (!(v >= 0.0f && u + v <= det)) return false;
    const gfx::Vector3 hit = p0 + e1 * (u / det) + e2 * (v / det);
    const gfx::Vector3 offset = hit - from;
    const float dist = offset.Length();
    // The negated comparisons also reject NaN, which 0 / 0 yields above when det, u and v are all
    // zero.
    if (!(dist <= length) || !(Dot(offset, d) >= 0.0f)) return false;
    if (point) *point = hit;
    if (distance) *distance = dist;
    return true;
}

gfx::Vector3 Triangle::ClosestPoint(const gfx::Vector3& point) const {
    const gfx::Vector3 a = p0 - point, b = p1 - point, c = p2 - point;
    const gfx::Vector3 ab = b - a, ac = c - a;
    // ap = -a, bp = -b, cp = -c.
    const float d1 = -Dot(ab, a), d2 = -Dot(ac, a);
    // The signs of d1 to d6 place the point in a vertex, edge or face region, tested in that
    // order.
    if (d1 <= 0.0f && d2 <= 0.0f) return p0;
    const float d3 = -Dot(ab, b), d4 = -Dot(ac, b);
    if (d3 >= 0.0f && d4 <= d3) return p1;
    const float d5 = -Dot(ab, c), d6 = -Dot(ac, c);
    if (d6 >= 0.0f && d5 <= d6) return p2;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the last test guards the division for a zero-length
    // edge. With vertices (0,0,0), (4,0,0), (0,0,4) and point (1,0,-2), d1 = 4 and d3 = -12,
    // giving 4 / 16 along ab: (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f && d1 - d3 != 0.0f) return p0 + (p1 - p0) * (d1 / (d1 - d3));
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f && d2 - d6 != 0.0f) return p0 + (p2 - p0) * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f && (d4 - d3) + (d5 - d6) != 0.0f)
        return p1 + (p2 - p1) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float sum = va + vb + vc;
    if (sum != 0.0f) {
        const float v = vb / sum, w = vc / sum;
        if (v >= -0.0001f && w >= -0.0001f && 1.0f - v - w >= -0.0001f) return p0 + (p1 - p0) * v + (p2 - p0) * w;
    }
    // Degenerate: the nearest vertex, p0 unless another is strictly nearer.
    gfx::Vector3 best = p0;
    float bestSq = Dot(a, a);
    if (Dot(b, b) < bestSq) {
        best = p1;
        bestSq = Dot(b, b);
    }
    if (Dot(c, c) < bestSq) best = p2;
    return best;
}

int Triangle::FindExitEdge(const gfx::Vector3& from, const gfx::Vector3& direction, gfx::Vector3* point, float* fraction,
                           float* parameter, int skipEdge) {
    const gfx::Vector3 n = UnitNormal();
    const float m = std::max(std::fabs(from.x), std::max(std::fabs(from.y), std::fabs(from.z)));
    for (int i = 0; i < 3; ++i) {
        if (i == skipEdge) continue;
        const gfx::Vector3& edge = Edge(i);
        const float edgeLength = edge.Length();
        gfx::Vector3 e = edge;
        if (edgeLength > 0.0f) e = edge * (1.0f / edgeLength);
        // Points into the triangle, so a clearly positive den below means the ray moves inwards
        // across this edge.
        const gfx::Vector3 side = Cross(n, e);
        const float den = Dot(direction, side);
        if (!(den < 0.0001f)) continue;
        const float t = Dot(from - Vertex(i), side) * (-1.0f / den);
        // The tolerance grows with the start's largest coordinate, as float rounding does: at
        // 1000, t down to -0.1 passes.
        if (t < -0.0001f * m) continue;
        const gfx::Vector3 crossing = from + direction * t;
        float s = Dot(crossing - Vertex(i), e) / edgeLength;
        // Also rejects the NaN a zero-length edge produces.
        if (!(s >= -0.0001f && s <= 1.0001f)) continue;
        // Keeps the fraction off the corners; point stays unclamped.
        s = std::clamp(s, 0.0001f, 0.9999f);
        if (point) *point = crossing;
        if (fraction) *fraction = s;
        if (parameter) *parameter = t;
        return i;
    }
    return -1;
}

float SlopeFromNormal(const gfx::Vector3& n) {
    const float c = n.y;  // n . up
    // Rounding can push a unit normal just past 1, where acos would return NaN.
    if (c > 1.0f) return 0.0f;
    if (c < -1.0f) return 180.0f;
    return float(std::acos(c) * 57.29577951308232);
}

float Triangle::SlopeDegrees() { return SlopeFromNormal(UnitNormal()); }

bool IsBelow(const Triangle& a, Triangle& b) { return Dot(a.centroid - b.p0, b.UnitNormal()) < 0.0f; }

bool IsWallNormal(const gfx::Vector3& n) {
    if (n.y <= 0.0f) return true;
    // Angle from straight up, compared with 60 degrees in radians. A y of 0.6 over a horizontal
    // 0.8 gives about 53 degrees, no wall; a level floor divides by zero to infinity and gives
    // about 0.
    const float angle = 1.5707964f - std::atan(n.y / std::sqrt(n.x * n.x + n.z * n.z));
    return angle > 1.0471975f;
}

void OrientedBox::SetCorners(const gfx::Vector3& minimum, const gfx::Vector3& maximum) {
    m_min = minimum;
    m_max = maximum;
    m_centre = (minimum + maximum) * 0.5f;
    m_axis[0] = gfx::Vector3(1, 0, 0);
    m_axis[1] = gfx::Vector3(0, 1, 0);
    m_axis[2] = gfx::Vector3(0, 0, 1);
    m_extent = maximum - m_centre;
}

namespace {
// One slab side: the line stays where denominator x t >= numerator.
bool Clip(float denominator, float numerator, float& t0, float& t1) {
    // Positive denominators bound t from below, negative ones from above; dividing waits until a
    // bound really tightens.
    if (denominator > 0.0f) {
        if (numerator > denominator * t1) return false;
        if (numerator > denominator * t0) t0 = numerator / denominator;
        return true;
    }
    if (denominator < 0.0f) {
        if (numerator > denominator * t0) return false;
        if (numerator > denominator * t1) t1 = numerator / denominator;
        return true;
    }
    // Parallel to this side: t has no say, so the line is wholly in or out.
    return numerator <= 0.0f;
}
constexpr float kLineLimit = 8999999488.0f;
}  // namespace

bool OrientedBox::IntersectLine(const gfx::Vector3& origin, const gfx::Vector3& unitDirection, int* count,
                                gfx::Vector3 points[2]) const {
    const gfx::Vector3 rel = origin - m_centre;
    const gfx::Vector3 o(Dot(rel, m_axis[0]), Dot(rel, m_axis[1]), Dot(rel, m_axis[2]));
    const gfx::Vector3 d(Dot(unitDirection, m_axis[0]), Dot(unitDirection, m_axis[1]), Dot(unitDirection, m_axis[2]));
    float t0 = -kLineLimit, t1 = kLineLimit;
    // Two sides per axis: with half size 2 around the centre, a line from x = -5 along +x gets t0
    // = 3 and t1 = 7.
    const bool inside = Clip(d.x, -o.x - m_extent.x, t0, t1) && Clip(-d.x, o.x - m_extent.x, t0, t1) &&
                        Clip(d.y, -o.y - m_extent.y, t0, t1) && Clip(-d.y, o.y - m_extent.y, t0, t1) &&
                        Clip(d.z, -o.z - m_extent.z, t0, t1) && Clip(-d.z, o.z - m_extent.z, t0, t1);
    *count = 0;
    if (!inside || (t0 == -kLineLimit && t1 == kLineLimit)) return false;
    if (t1 < 0.0f) return false;
    if (t0 < 0.0f) {
        points[0] = origin + unitDirection * t1;
        *count = 1;
    } else if (t0 != t1) {
        points[0] = origin + unitDirection * t0;
        points[1] = origin + unitDirection * t1;
        *count = 2;
    } else {
        points[0] = origin + unitDirection * t0;
        *count = 1;
    }
    return true;
}

bool OrientedBox::NearestHit(const gfx::Vector3& offset, const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point) {
    // Rebuilt from the corners, so the offsets of successive calls do not add up; the moved centre
    // stays in place afterwards.
    m_centre = offset + (m_min + m_max) * 0.5f;
    gfx::Vector3 d = to - from;
    d.Normalize();
    int count = 0;
    gfx::Vector3 points[2];
    if (!IntersectLine(from, d, &count, points) || count == 0) return false;
    if (count == 1) {
        *point = points[0];
    } else {
        const gfx::Vector3 a = points[0] - from, b = points[1] - from;
        *point = Dot(a, a) <= Dot(b, b) ? points[0] : points[1];
    }
    return true;
}
