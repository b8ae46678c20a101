#pragma once
// Points filed in cells of 1/64 unit, for finding the points that lie within the mesh stitching's
// tolerance (0.0001 in every coordinate) of one another: such a point lies in the same cell or, near
// a cell's side, in the next one, so a search looks at one cell, seldom two to eight, in place of
// every point.
#include "platform/gfx/Math.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pointcells {

constexpr float kTolerance = 0.0001f;

// Every coordinate within the tolerance.
inline bool Near(const gfx::Vector3& a, const gfx::Vector3& b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance && std::fabs(a.z - b.z) < kTolerance;
}

struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};

constexpr double kCellsPerUnit = 64.0;
// Twice the tolerance, in cells: what the cells take in beyond it, the comparison leaves out.
constexpr double kReach = 2.0 * double(kTolerance) * kCellsPerUnit;

// The floor of v in cells (what std::floor gives, without the library call it compiles to here).
inline int64_t CellIndex(float v) {
    const double scaled = double(v) * kCellsPerUnit;
    if (!(std::fabs(scaled) < 9.0e18)) return 0;  // beyond any map (or not a number): one cell for all
    const int64_t truncated = int64_t(scaled);
    return double(truncated) > scaled ? truncated - 1 : truncated;
}
inline Cell CellOf(const gfx::Vector3& p) { return {CellIndex(p.x), CellIndex(p.y), CellIndex(p.z)}; }

inline size_t Hash(const Cell& c) {
    uint64_t h = uint64_t(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= uint64_t(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return size_t(h ^ (h >> 29));
}

// Calls visit(cell) for every cell a point near q may lie in; a visit that returns false ends it.
template <class Visit>
void ForCellsNear(const gfx::Vector3& q, Visit&& visit) {
    int64_t low[3], high[3];
    const float v[3] = {q.x, q.y, q.z};
    bool one = true;
    for (int axis = 0; axis < 3; ++axis) {
        const int64_t cell = CellIndex(v[axis]);
        const double scaled = double(v[axis]) * kCellsPerUnit, offset = scaled - double(cell);
        low[axis] = cell - (offset < kReach ? 1 : 0);
        high[axis] = cell + (1.0 - offset <= kReach ? 1 : 0);
        one = one && low[axis] == high[axis];
    }
    // Most points lie well inside their cell.
    if (one) {
        visit(Cell{low[0], low[1], low[2]});
        return;
    }
    for (int64_t x = low[0]; x <= high[0]; ++x)
        for (int64_t y = low[1]; y <= high[1]; ++y)
            for (int64_t z = low[2]; z <= high[2]; ++z)
                if (!visit(Cell{x, y, z})) return;
}

// A set of points, each of an owner, asked whether it holds one near a point of another owner; its
// arrays keep their room when cleared.
class PointSet {
public:
    void Clear(size_t expected) {
        size_t buckets = 16;
        while (buckets < expected * 2) buckets *= 2;
        m_mask = buckets - 1;
        m_heads.assign(buckets, kNone);
        m_entries.clear();
    }
    // Past the room it was cleared for, the chains grow longer; the answers stay right.
    void Add(const gfx::Vector3& p, uint32_t owner) {
        const Cell cell = CellOf(p);
        const size_t bucket = Hash(cell) & m_mask;
        m_entries.push_back({p, cell, owner, m_heads[bucket]});
        m_heads[bucket] = uint32_t(m_entries.size() - 1);
    }
    bool HoldsNear(const gfx::Vector3& q, uint32_t notOwner) const {
        bool found = false;
        ForCellsNear(q, [&](const Cell& cell) {
            for (uint32_t k = m_heads[Hash(cell) & m_mask]; k != kNone && !found; k = m_entries[k].next) {
                const Entry& e = m_entries[k];
                found = e.owner != notOwner && e.cell == cell && Near(e.point, q);
            }
            return !found;
        });
        return found;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Entry {
        gfx::Vector3 point;
        Cell cell;
        uint32_t owner;
        uint32_t next;
    };
    size_t m_mask = 0;
    std::vector<uint32_t> m_heads;
    std::vector<Entry> m_entries;
};

}  // namespace pointcells
