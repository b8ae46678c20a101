/*
 * Loads a triangle file, places it in the world and sorts it into a loose quadtree over x-z that
 * answers range, segment and debug drawing requests. BuildFromBytes transforms the triangles and
 * sizes the root from their bounds, then Insert stores a copy of each in the deepest cell that
 * holds it whole. Queries walk down from the root and drop a node whose loose square they miss.
 * Stored triangles come from the thread pool and return there in Destroy, while the copies Collect
 * hands out come from the main pool.
 */
#include "Actor/CollisionMesh.h"

#include "Actor/TrianglePools.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "app/base/BugReport.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>


namespace {

float ReadF32(const uint8_t* p) {
    // Assembled byte by byte, so the file reads as little-endian whatever the host's byte order or
    // the pointer's alignment.
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

int32_t ReadI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The whole file, through the packed file system when it is there.
bool ReadCollisionFile(const std::string& path, std::vector<uint8_t>& out) {
    if (CTamFileSystem* files = CTamFileSystem::GetInstance()) {
        TamFileHandle* handle = files->Open(path.c_str());
        if (!handle) return false;
        const int32_t size = files->GetSize(handle);
        bool ok = size >= 0 && int64_t(size) <= plat::kWholeFileLimit;
        if (ok) {
            out.resize(size_t(size));
            ok = size == 0 || files->Read(handle, out.data(), size);
        }
        files->Close(handle);
        return ok;
    }
    return plat::ReadWholeFile(path, out);
}

float MinOf3(float a, float b, float c) { return std::min(a, std::min(b, c)); }
float MaxOf3(float a, float b, float c) { return std::max(a, std::max(b, c)); }

// Zero matches neither sign, so a point on the line counts as touching.
bool SameSign(float a, float b) { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); }

// Two segments in the x-z plane touch or cross, by the signs of their line equations truncated to
// integers.
bool SegmentsCross(float ax, float az, float bx, float bz, float cx, float cz, float dx, float dz) {
    // Truncation turns values between -1 and 1 into 0, so a near miss, say 0.8, counts as
    // touching. In Intersect a wrong yes costs just a node visit, as the triangles get their own
    // test.
    const float c1 = std::trunc((dx - cx) * (az - cz) - (dz - cz) * (ax - cx));
    const float c2 = std::trunc((dx - cx) * (bz - cz) - (dz - cz) * (bx - cx));
    if (SameSign(c1, c2)) return false;
    const float c3 = std::trunc((bx - ax) * (cz - az) - (bz - az) * (cx - ax));
    const float c4 = std::trunc((bx - ax) * (dz - az) - (bz - az) * (dx - ax));
    return !SameSign(c3, c4);
}

constexpr uint8_t kMeshColour[4] = {123, 255, 255, 255};

void DestroyNode(CollisionMeshNode* node) {
    if (!node) return;
    for (auto& row : node->children)
        for (CollisionMeshNode*& child : row) {
            DestroyNode(child);
            child = nullptr;
        }
    ThreadTrianglePool& pool = PhysicsTrianglePools::Thread();
    for (Triangle* t : node->triangles) pool.Release(t);
    delete node;
}

}  // namespace

bool CircleOverlapsSquare(float cx, float cz, float h, const gfx::Vector3& point, float radius) {
    const float east = cx + h - point.x, west = cx - h - point.x;
    const float north = cz + h - point.z, south = cz - h - point.z;
    const bool inX = west <= 0.0f && east >= 0.0f;
    const bool inZ = south <= 0.0f && north >= 0.0f;
    if (inX && inZ) return true;
    // On an axis where the point is outside, this is its distance to the nearer side. With half
    // size 10 around (0, 0) and the point at (13, 14) the gaps are 3 and 4, so radius 5 misses the
    // corner and 5.1 overlaps.
    const float gapX = west > 0.0f ? west : -east;
    const float gapZ = south > 0.0f ? south : -north;
    if (inX) return gapZ < radius;
    if (inZ) return gapX < radius;
    return gapX * gapX + gapZ * gapZ < radius * radius;
}

bool SegmentOverlapsSquare(float cx, float cz, float h, const gfx::Vector3& from, const gfx::Vector3& to) {
    const float left = cx - h, right = cx + h, low = cz - h, high = cz + h;
    if (std::min(from.x, to.x) > left && std::max(from.x, to.x) < right && std::min(from.z, to.z) > low &&
        std::max(from.z, to.z) < high)
        return true;
    return SegmentsCross(from.x, from.z, to.x, to.z, left, low, right, low) ||
           SegmentsCross(from.x, from.z, to.x, to.z, right, low, right, high) ||
           SegmentsCross(from.x, from.z, to.x, to.z, right, high, left, high) ||
           SegmentsCross(from.x, from.z, to.x, to.z, left, high, left, low);
}

// Must match h in Insert, or queries could skip nodes whose triangles reach further. With root
// size 64 and looseness 2, depth 0 gives 64 and depth 1 gives 32, twice the plain half sizes.
float CollisionMesh::LooseHalf(int depth) const { return m_looseness * m_rootSize / float(2 << depth); }

bool CollisionMesh::Build(const std::string& path, const gfx::Vector3& position, const gfx::Vector3& angles) {
    std::vector<uint8_t> bytes;
    if (ReadCollisionFile(path, bytes) && BuildFromBytes(bytes.data(), bytes.size(), position, angles)) return true;
    const std::string body = StringFormat("Collsion NULL : %s", path.c_str());
    SendBugReport(0, "Model Collision NULL", body.c_str());
    return false;
}

bool CollisionMesh::BuildFromBytes(const uint8_t* data, size_t size, const gfx::Vector3& position, const gfx::Vector3& angles) {
    if (!data || size < 4) return false;
    const int32_t count = ReadI32(data);
    // A count below zero or beyond the bytes present is a damaged file.
    if (count < 0 || uint64_t(count) * kTriangleBytes > size - 4) return false;

    // The file is z-up; the first factor turns it into the y-up world.
    gfx::Matrix4 place = gfx::RotationYawPitchRoll(angles.y, angles.x, angles.z);
    place._41 = position.x;
    place._42 = position.y;
    place._43 = position.z;
    const gfx::Matrix4 m = gfx::Multiply(gfx::RotationX(-1.5707964f), place);

    ThreadTrianglePool& pool = PhysicsTrianglePools::Thread();
    // The root's centre and size need the bounds of the whole file, so triangles wait here before
    // Insert runs.
    std::vector<Triangle*> read;
    read.reserve(size_t(count));
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + 4 + size_t(i) * kTriangleBytes;
        gfx::Vector3 v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = gfx::TransformCoord(gfx::Vector3(ReadF32(p + k * 12), ReadF32(p + k * 12 + 4), ReadF32(p + k * 12 + 8)), m);
        Triangle* t = pool.Alloc();
        t->SetVertices(v[0], v[1], v[2]);
        t->Update(TriangleAttr::kModel);
        // Starts the bounds on a real vertex; the zeros would stretch them to the world origin.
        if (i == 0) {
            minX = maxX = v[0].x;
            minZ = maxZ = v[0].z;
        }
        for (const gfx::Vector3& q : v) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minZ = std::min(minZ, q.z);
            maxZ = std::max(maxZ, q.z);
        }
        read.push_back(t);
    }
    // A mesh that already has a root keeps its centre and size and takes the new triangles in as
    // well. A count of zero makes no root but still returns true.
    if (!m_root && !read.empty()) {
        const float span = std::max(maxX - minX, maxZ - minZ);
        // Rounds down to an even whole number: a span of 101.5 gives 100. At looseness 2 the
        // root's loose half size is then 100, still beyond the 50.75 needed.
        m_rootSize = 2.0f * std::trunc(span * 0.5f);
        m_root = new CollisionMeshNode();
        m_root->centreX = (minX + maxX) * 0.5f;
        m_root->centreZ = (minZ + maxZ) * 0.5f;
    }
    for (Triangle* t : read) {
        if (m_root) Insert(m_root, *t);
        pool.Release(t);
    }
    return true;
}

void CollisionMesh::Insert(CollisionMeshNode* node, const Triangle& triangle) {
    const int d = node->depth;
    if (d + 1 < m_maxDepth) {
        // Width of a child cell. Root size 64 at depth 0 gives cell 32, o 16 and, at looseness 2,
        // h 32, so a child centred 16 from the middle takes triangles from -16 to 48.
        const float cell = m_rootSize / float(2 << d);
        const float o = cell * 0.5f;
        const float h = m_looseness * cell * 0.5f;
        // The centroid picks a single child, so a triangle is stored once and queries meet no
        // duplicate copies of it.
        const int ix = triangle.centroid.x > node->centreX ? 1 : 0;
        const int iz = triangle.centroid.z > node->centreZ ? 1 : 0;
        const float cx = node->centreX + (ix ? o : -o);
        const float cz = node->centreZ + (iz ? o : -o);
        const float lx = MinOf3(triangle.p0.x, triangle.p1.x, triangle.p2.x);
        const float hx = MaxOf3(triangle.p0.x, triangle.p1.x, triangle.p2.x);
        const float lz = MinOf3(triangle.p0.z, triangle.p1.z, triangle.p2.z);
        const float hz = MaxOf3(triangle.p0.z, triangle.p1.z, triangle.p2.z);
        // The whole x-z bounding box has to fit; otherwise the triangle stays on this node, where
        // a query that prunes the child can still find it.
        if (lx >= cx - h && hx <= cx + h && lz >= cz - h && hz <= cz + h) {
            CollisionMeshNode*& child = node->children[iz][ix];
            if (!child) {
                child = new CollisionMeshNode();
                child->parent = node;
                child->depth = d + 1;
                child->centreX = cx;
                child->centreZ = cz;
            }
            Insert(child, triangle);
            return;
        }
    }
    ThreadTrianglePool& pool = PhysicsTrianglePools::Thread();
    Triangle* kept = pool.Alloc();
    kept->SetVertices(triangle.p0, triangle.p1, triangle.p2);
    kept->Update(TriangleAttr::kModel);
    kept->ClearNeighbours();
    const float a = kept->edge0.Length(), b = kept->edge1.Length(), c = kept->edge2.Length();
    // Slivers would only disturb the walker's edge crossing.
    if (!(MinOf3(a, b, c) >= 0.0001f * MaxOf3(a, b, c))) {
        pool.Release(kept);
        return;
    }
    node->triangles.push_back(kept);
}

void CollisionMesh::Collect(std::vector<Triangle*>& list, const gfx::Vector3& centre, float radius, bool flag) const {
    if (!m_root) return;
    TrianglePool& pool = PhysicsTrianglePools::Main();
    const uint32_t attr = flag ? (TriangleAttr::kModel | TriangleAttr::kFlagged) : TriangleAttr::kModel;
    auto visit = [&](auto&& self, const CollisionMeshNode* node) -> void {
        // Dropping a node drops its subtree, which works because a child's loose square lies
        // within its parent's: at root size 64 a child reaches 16 + 32 = 48 of 64.
        if (!CircleOverlapsSquare(node->centreX, node->centreZ, LooseHalf(node->depth), centre, radius)) return;
        for (const Triangle* t : node->triangles) {
            const gfx::Vector3 gap = t->ClosestPoint(centre) - centre;
            if (!(gap.Length() <= radius)) continue;
            // Copies come from the main pool, unlike stored triangles, so they outlive this mesh
            // and Update can set their attribute without touching the tree.
            Triangle* copy = pool.Alloc();
            copy->SetVertices(t->p0, t->p1, t->p2);
            copy->Update(attr);
            list.push_back(copy);
        }
        for (int iz = 0; iz < 2; ++iz)
            for (int ix = 0; ix < 2; ++ix)
                if (node->children[iz][ix]) self(self, node->children[iz][ix]);
    };
    visit(visit, m_root);
}

bool CollisionMesh::Intersect(const gfx::Vector3& from, const gfx::Vector3& to, bool wallsOnly, gfx::Vector3* point,
                              gfx::Vector3* normal) const {
    if (!m_root) return false;
    // Doubles as the no-hit mark: hits at this distance or beyond are ignored.
    float best = 1000000.0f;
    auto visit = [&](auto&& self, const CollisionMeshNode* node) -> void {
        if (!SegmentOverlapsSquare(node->centreX, node->centreZ, LooseHalf(node->depth), from, to)) return;
        for (Triangle* t : node->triangles) {
            // Fills the cached normal on first use, so this const query writes to stored
            // triangles.
            if (wallsOnly && !IsWallNormal(t->UnitNormal())) continue;
            gfx::Vector3 hit;
            float distance;
            if (t->IntersectSegment(from, to, &hit, &distance) && distance < best) {
                // Lowered with each nearer hit, so point and normal end on the nearest one; equal
                // distances keep the first found, and a miss leaves both untouched.
                best = distance;
                if (point) *point = hit;
                if (normal) *normal = t->plane.GetUnitDirection();
            }
        }
        for (int iz = 0; iz < 2; ++iz)
            for (int ix = 0; ix < 2; ++ix)
                if (node->children[iz][ix]) self(self, node->children[iz][ix]);
    };
    visit(visit, m_root);
    return best < 1000000.0f;
}

bool CollisionMesh::IntersectSegment(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point, gfx::Vector3* normal) const {
    return Intersect(from, to, false, point, normal);
}

bool CollisionMesh::IntersectWalls(const gfx::Vector3& from, const gfx::Vector3& to, gfx::Vector3* point, gfx::Vector3* normal) const {
    return Intersect(from, to, true, point, normal);
}

void CollisionMesh::Render() const {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render || !m_root) return;
    auto visit = [&](auto&& self, const CollisionMeshNode* node) -> void {
        for (int iz = 0; iz < 2; ++iz)
            for (int ix = 0; ix < 2; ++ix)
                if (node->children[iz][ix]) self(self, node->children[iz][ix]);
        for (const Triangle* t : node->triangles) render->DrawDebugTriangle(t->p0, t->p1, t->p2, kMeshColour, true);
    };
    visit(visit, m_root);
}

void CollisionMesh::Destroy() {
    DestroyNode(m_root);
    // Makes a repeated call, such as the destructor's, do nothing, and lets a later build start a
    // fresh root.
    m_root = nullptr;
}

void CollisionMesh::ListTriangles(std::vector<Triangle*>& out) const {
    auto visit = [&](auto&& self, const CollisionMeshNode* node) -> void {
        // The pointers still belong to the mesh and go stale at Destroy.
        out.insert(out.end(), node->triangles.begin(), node->triangles.end());
        for (auto& row : node->children)
            for (CollisionMeshNode* child : row)
                if (child) self(self, child);
    };
    if (m_root) visit(visit, m_root);
}

size_t CollisionMesh::GetTriangleCount() const {
    std::vector<Triangle*> all;
    ListTriangles(all);
    return all.size();
}
