// Feeds arbitrary bytes to the collision-file reader and random moves to the surface walker. The
// first two bytes (little-endian) give the length of the collision file that follows; the rest
// drives the moves: each move reads a start, a target, a budget, a speed and attribute bits laid
// on the mesh's triangles. Every walk must end (success or failure) without an overrun.
#include "Actor/CollisionMesh.h"
#include "Actor/Physics.h"
#include "Actor/SurfaceWalker.h"
#include "Actor/TrianglePools.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A coordinate in [-512, 512) in steps of 1/64, so walks meet the mesh.
    float Coordinate() {
        const uint16_t v = uint16_t(Byte() | Byte() << 8);
        return float(int32_t(v) - 32768) / 64.0f;
    }
    gfx::Vector3 Point() {
        const float x = Coordinate(), y = Coordinate(), z = Coordinate();
        return gfx::Vector3(x, y, z);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

constexpr size_t kMaxTriangles = 256;
constexpr uint32_t kAttributes[] = {1, 2, 4, 8, 16, 34, 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t fileSize = size_t(data[0] | data[1] << 8);
    if (fileSize > size - 2) fileSize = size - 2;
    Reader moves(data + 2 + fileSize, size - 2 - fileSize);

    CollisionMesh mesh;
    const gfx::Vector3 position = moves.Point();
    const gfx::Vector3 angles(float(moves.Byte()) / 40.0f, float(moves.Byte()) / 40.0f, 0.0f);
    if (!mesh.BuildFromBytes(data + 2, fileSize, position, angles)) return 0;

    gfx::Vector3 hit, normal;
    mesh.IntersectSegment(moves.Point(), moves.Point(), &hit, &normal);
    mesh.IntersectWalls(moves.Point(), moves.Point(), &hit, &normal);

    // The walker's mesh: pool copies of the stored triangles, as the movement step makes them.
    std::vector<Triangle*> stored, list;
    mesh.ListTriangles(stored);
    TrianglePool& pool = PhysicsTrianglePools::Main();
    for (size_t i = 0; i < stored.size() && i < kMaxTriangles; ++i) {
        Triangle* t = pool.Alloc();
        t->SetVertices(stored[i]->p0, stored[i]->p1, stored[i]->p2);
        t->Update(kAttributes[moves.Byte() % (sizeof kAttributes / sizeof kAttributes[0])]);
        t->ClearNeighbours();
        list.push_back(t);
    }
    mesh.Collect(list, moves.Point(), float(moves.Byte()) * 4.0f, moves.Byte() & 1);

    SurfaceWalker walker;
    for (int move = 0; move < 8 && !moves.Empty(); ++move) {
        const gfx::Vector3 from = moves.Point();
        const gfx::Vector3 to = moves.Point();
        const float budget = float(moves.Byte()) * 4.0f;
        walker.speed = 1.0f + float(moves.Byte()) * 8.0f;
        Triangle* start = list.empty() ? nullptr : list[moves.Byte() % list.size()];
        if (moves.Byte() & 1) start = nullptr;
        gfx::Vector3 out = from;
        const int result = walker.Walk(from, to, &out, budget, list, start);
        if (result != SurfaceWalker::kSuccess && result != SurfaceWalker::kFailure) __builtin_trap();
        if (result == SurfaceWalker::kFailure || (moves.Byte() & 3) == 0) walker.Reset();
    }
    PhysicsClass::ReleaseTriangles(list);
    return 0;
}
