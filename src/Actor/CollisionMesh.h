#pragma once
// The triangle soup of one collision file, placed in the world with an entity's position and
// angles and indexed by a loose quadtree in the ground plane. The actor cache builds one per
// request on a loader thread and destroys it when the shape releases it.
#include "Actor/CollisionGeometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CollisionMeshNode {
    CollisionMeshNode* parent = nullptr;
    CollisionMeshNode* children[2][2] = {};  // [z above the centre][x above the centre]
    float centreX = 0.0f, centreZ = 0.0f;
    int depth = 0;
    std::vector<Triangle*> triangles;
};

class CollisionMesh {
public:
    static constexpr int kMaxDepth = 5;
    // The file's triangles are 36 bytes each after the int32 count.
    static constexpr int kTriangleBytes = 36;

    CollisionMesh() = default;
    ~CollisionMesh() { Destroy(); }
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    // Reads the collision file (through the packed file system) and places it; a file that cannot
    // be read or is damaged is reported and leaves the mesh empty. False then.
    bool Build(const std::string& path, const gfx::Vector3& position, const gfx::Vector3& angles);
    // The same from the file's bytes; false (mesh unchanged) when they do not hold a whole file.
    bool BuildFromBytes(const uint8_t* data, size_t size, const gfx::Vector3& position, const gfx::Vector3& angles);

    // Appends TrianglePool copies of the stored triangles within radius of the centre (attribute
    // 34 with the flag, 2 without).
    void Collect(std::vector<Triangle*>& list, const gfx::Vector3& centre, float radius, bool flag) const;
    bool IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point,
                          gfx::Vector3* normal) const;
    // Only the faces steeper than 60 degrees or facing down.
    bool IntersectWalls(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point,
                        gfx::Vector3* normal) const;
    void Render() const;
    // Frees the nodes and gives every stored triangle back to the thread pool.
    void Destroy();

    // Every stored triangle, for tests of the file and the benchmark's plain loop.
    void ListTriangles(std::vector<Triangle*>& out) const;
    const CollisionMeshNode* GetRoot() const { return m_root; }
    float GetRootSize() const { return m_rootSize; }
    size_t GetTriangleCount() const;

private:
    void Insert(CollisionMeshNode* node, const Triangle& triangle);
    bool Intersect(const gfx::Vector3& from, const gfx::Vector3& to, bool wallsOnly, gfx::Vector3* point,
                   gfx::Vector3* normal) const;
    float LooseHalf(int depth) const;

    float m_looseness = 2.0f;
    float m_rootSize = 500.0f;
    int m_maxDepth = kMaxDepth;
    CollisionMeshNode* m_root = nullptr;
};

// Whether the circle (x-z plane) overlaps the square of centre (cx, cz) and half size h.
bool CircleOverlapsSquare(float cx, float cz, float h, const gfx::Vector3& point, float radius);
// Whether the segment (x-z plane) lies strictly inside the square or crosses one of its sides.
bool SegmentOverlapsSquare(float cx, float cz, float h, const gfx::Vector3& from, const gfx::Vector3& to);
