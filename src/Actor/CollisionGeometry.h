#pragma once
// The collision code's geometry: the triangle record every collision query works on (vertices,
// edges, centroid, a plane carrying the cached unit normal, neighbour links, an attribute word),
// its segment, closest-point and exit-edge tests, and the oriented box of box shapes.
#include "platform/gfx/Math.h"

#include <cstdint>

template <int N, typename T>
class ray;

// A ray used as a plane: origin, a second point, a direction and its cached unit direction.
template <>
class ray<3, float> {
public:
    ray() = default;
    virtual ~ray() = default;
    ray(const ray&) = default;
    ray& operator=(const ray&) = default;

    // Computes the unit direction when not cached; a zero direction stays zero.
    const gfx::Vector3& GetUnitDirection();
    bool HasUnitDirection() const { return flags[0] != 0; }
    void ClearFlags() { flags[0] = flags[1] = flags[2] = 0; }

    gfx::Vector3 origin;
    gfx::Vector3 second;
    gfx::Vector3 direction;
    gfx::Vector3 unit;
    gfx::Vector3 unitCopy;
    uint8_t flags[3] = {};
};

// Attribute bits of a collision triangle: where it came from and what it is to the mover.
namespace TriangleAttr {
constexpr uint32_t kTerrain = 1, kModel = 2, kStaticBox = 4, kMovingBox = 8, kTarget = 16, kFlagged = 32;
}

struct Triangle {
    gfx::Vector3 edge0;   // p1 - p0
    gfx::Vector3 edge1;   // p2 - p1
    gfx::Vector3 edge2;   // p0 - p2
    gfx::Vector3 edge20;  // p2 - p0
    gfx::Vector3 centroid;
    ray<3, float> plane;  // origin p0, direction edge2 x edge0
    gfx::Vector3 p0, p1, p2;
    Triangle* neighbour[3] = {};
    int neighbourEdge[3] = {};
    uint32_t attribute = 0;

    const gfx::Vector3& Vertex(int i) const { return i == 0 ? p0 : (i == 1 ? p1 : p2); }
    const gfx::Vector3& Edge(int i) const { return i == 0 ? edge0 : (i == 1 ? edge1 : edge2); }

    // Vertices and the four edge vectors; nothing else changes.
    void SetVertices(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c);
    // Attribute, edges, centroid and plane; the unit normal is recomputed on next use.
    void Update(uint32_t attr);
    const gfx::Vector3& UnitNormal() { return plane.GetUnitDirection(); }
    void ClearNeighbours() {
        neighbour[0] = neighbour[1] = neighbour[2] = nullptr;
    }

    // Two-sided segment test with a relative parallel tolerance; the end point itself counts.
    bool IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point,
                          float* distance) const;
    gfx::Vector3 ClosestPoint(const gfx::Vector3& point) const;
    // The edge (0..2) a ray starting inside leaves through, or -1; skipEdge is not considered.
    int FindExitEdge(const gfx::Vector3& from, const gfx::Vector3& direction, gfx::Vector3* point,
                     float* fraction, float* parameter, int skipEdge);
    float SlopeDegrees();
};

// Whether A's centroid lies behind B's plane.
bool IsBelow(const Triangle& a, Triangle& b);
// A unit normal facing down or steeper than 60 degrees.
bool IsWallNormal(const gfx::Vector3& n);
float SlopeFromNormal(const gfx::Vector3& n);

// A box in its own frame (axis-aligned there).
class OrientedBox {
public:
    OrientedBox(const gfx::Vector3& minimum, const gfx::Vector3& maximum) { SetCorners(minimum, maximum); }
    void SetCorners(const gfx::Vector3& minimum, const gfx::Vector3& maximum);
    // Liang-Barsky clipping of the infinite line; count 0, 1 or 2.
    bool IntersectLine(const gfx::Vector3& origin, const gfx::Vector3& unitDirection, int* count,
                       gfx::Vector3 points[2]) const;
    // The first point of the line from 'from' towards 'to' on the box moved by offset; the
    // segment's length plays no part.
    bool NearestHit(const gfx::Vector3& offset, const gfx::Vector3& from, const gfx::Vector3& to,
                    gfx::Vector3* point);

    const gfx::Vector3& Min() const { return m_min; }
    const gfx::Vector3& Max() const { return m_max; }

private:
    gfx::Vector3 m_min, m_max, m_centre;
    gfx::Vector3 m_axis[3];
    gfx::Vector3 m_extent;
};
