#pragma once
// Sphere-tree culling: the bounding spheres of many moving objects in a loose hierarchy, so that
// the objects in view, within a distance of a point or near a segment are found without testing
// every object. One factory holds two trees: the leaf tree (root -> groups -> object spheres) and
// the root tree (root -> groups -> link spheres, each standing for one leaf-tree group). Queries
// walk the root tree and continue inside the leaf group a link stands for. Groups are formed,
// refitted and dropped through two work queues that Update() drains.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class NuvorFrustum;
class SpherePack;
class SpherePackFactory;
class SphereChildGrid;
struct SphereBlock;

struct SphereSegment {
    Vector3 start;
    Vector3 delta;
};

class SpherePackCallback {
public:
    virtual void OnSphereVisible(const NuvorFrustum& frustum, SpherePack* sphere, int state) {
        (void)frustum;
        (void)sphere;
        (void)state;
    }
    virtual void OnLineHit(const SphereSegment& line, SpherePack* sphere) {
        (void)line;
        (void)sphere;
    }
    virtual void OnRangeHit(const Vector3& centre, float radius, SpherePack* sphere, int state) {
        (void)centre;
        (void)radius;
        (void)sphere;
        (void)state;
    }
    virtual ~SpherePackCallback() = default;
};

class Sphere {
public:
    virtual ~Sphere() = default;
    Vector3 centre;
    float radius = 0.0f;
    float radius2 = 0.0f;
};

class SpherePack : public Sphere {
public:
    ~SpherePack() override;
    enum Flags : uint32_t {
        kGroup = 0x01,
        kRootTree = 0x02,
        kLeafTree = 0x04,
        kRootSphere = 0x08,
        kRecompute = 0x10,
        kIntegrate = 0x20,
    };

    // Within the leeway nothing happens; beyond it the sphere leaves its group and is placed again
    // at once.
    void MoveSphere(const Vector3& newCentre);
    // For link spheres: the group is refitted, and the sphere re-placed at the next update when it
    // left its leeway.
    void MoveAndResize(const Vector3& newCentre, float newRadius);

    bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
    void* GetUserData() const { return userData; }
    SpherePack* GetParent() const { return parent; }
    SpherePack* GetFirstChild() const { return firstChild; }
    SpherePack* GetNextSibling() const { return next; }
    int GetChildCount() const { return childCount; }
    float GetLeeway() const { return leeway; }
    bool HasChildGrid() const { return childGrid != nullptr; }

private:
    friend class SpherePackFactory;
    friend class SphereGroupGrid;
    friend class SphereChildGrid;
    friend class SphereStore;
    void Reset();
    // Moves the centre and keeps the parent's sum of its children's centres.
    void SetCentre(const Vector3& newCentre);

    // What a refit reads of each child, together at the front.
    float leeway = 0.0f;
    SpherePack* next = nullptr;
    SpherePack* parent = nullptr;
    SpherePack* firstChild = nullptr;
    SpherePack* prev = nullptr;
    SpherePack** recomputeCell = nullptr;
    SpherePack** integrationCell = nullptr;
    uint32_t flags = 0;
    int32_t childCount = 0;
    // The sum of the children's centres, kept as they join, leave and move, so a refit finds
    // their mean without walking them.
    double childSumX = 0.0, childSumY = 0.0, childSumZ = 0.0;
    void* userData = nullptr;
    SpherePackFactory* factory = nullptr;
    // Where a group lies in its tree's group grid.
    uint64_t gridKey = 0;
    uint32_t gridSlot = 0;
    bool gridded = false;
    // Where it lies in its factory's list of handed-out spheres.
    uint32_t handedSlot = 0;
    // The store's block it was made in; kept across uses.
    SphereBlock* block = nullptr;
    // Its place in its parent's child list, counted as children join at the front: the later, the
    // earlier in the list.
    uint64_t ordinal = 0;
    uint64_t lastOrdinal = 0;  // a group's: the last given to a child
    // A crowded leaf group's children by cell, and a child's links in its cell (or the wide list's place).
    std::unique_ptr<SphereChildGrid> childGrid;
    uint64_t cellKey = 0;
    uint32_t cellSlot = 0;
    uint32_t cellIndex = 0;
};

// The children of a crowded leaf group by the cell of their centre on the ground plane, so that a
// range query inside the group reads the children of the cells around its centre, not every child:
// each walking character asks for the characters around it, and a crowd shares one leaf group (the
// tree's groups are thousands of units wide). Children wider than a cell are kept apart and always
// looked at. A move within its cell costs a comparison of the cell's key (a crowd moves every step,
// and its spheres lie side by side in the store's blocks, where a query reads them). The cells are
// an open-addressed table (linear probing, at most half full); a cell that empties keeps its slot
// until the table is made again.
class SphereChildGrid {
public:
    static constexpr float kCellSize = 256.0f;
    // Made for groups of at least kMadeAt children, at the first query that would read few of its
    // cells; dropped below kDroppedBelow children.
    static constexpr int kMadeAt = 32, kDroppedBelow = 16;
    SphereChildGrid();
    void Add(SpherePack* child);
    void Remove(SpherePack* child);
    // After the child's centre changed.
    void Move(SpherePack* child);
    // Calls visit(child) for every child that may lie within radius + its own radius of the point
    // (and for some beyond), the caller making the exact test; false, with nothing visited, when the
    // cells to read are more than a quarter of those filed: the walk over every child costs less then
    // (its test is a few instructions a child, in order; the cells' reads and the sort into the list's
    // order cost more than it for a crowd of 100 within 500, whose queries meet a third of it).
    template <class Visit>
    bool ForNear(const Vector3& point, float radius, Visit&& visit) const {
        const float reach = radius + m_reach;
        const int64_t x0 = Cell(point.x - reach), x1 = Cell(point.x + reach);
        const int64_t z0 = Cell(point.z - reach), z1 = Cell(point.z + reach);
        if (4 * (x1 - x0 + 1) * (z1 - z0 + 1) > int64_t(m_used)) return false;
        for (int64_t z = z0; z <= z1; ++z)
            for (int64_t x = x0; x <= x1; ++x)
                if (const Slot* slot = Find(Key(x, z)))
                    for (SpherePack* c : slot->children) visit(c);
        for (SpherePack* c : m_wide) visit(c);
        return true;
    }
    // Off: range queries scan every child as before (a test's comparison).
    static void SetEnabled(bool on);
    static bool Enabled();

private:
    static constexpr uint64_t kNoKey = ~uint64_t(0);
    static constexpr uint32_t kWideSlot = 0xFFFFFFFFu;
    struct Slot {
        uint64_t key = kNoKey;
        std::vector<SpherePack*> children;
    };
    // floor(v / kCellSize) without a call (the cell size is a power of two: the product is exact).
    static int64_t Cell(float v) {
        const float q = v * (1.0f / kCellSize);
        const int64_t c = int64_t(q);
        return float(c) > q ? c - 1 : c;
    }
    static uint64_t Key(int64_t x, int64_t z) { return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(z)); }
    static size_t Hash(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 20); }
    const Slot* Find(uint64_t key) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.key == key) return &slot;
            if (slot.key == kNoKey) return nullptr;
        }
    }
    // The slot of the key, taken when new.
    uint32_t SlotOf(uint64_t key);
    void Grow();
    std::vector<SpherePack*>& ListOf(const SpherePack* child) {
        return child->cellSlot == kWideSlot ? m_wide : m_slots[child->cellSlot].children;
    }
    std::vector<Slot> m_slots;  // a power of two long
    uint32_t m_used = 0;        // slots with a key
    float m_reach = 0.0f;       // the widest child filed in a cell (never narrows)
    std::vector<SpherePack*> m_wide;
};

// The spheres of one factory, made a block of 200 at a time: a crowd's spheres then lie side by
// side, in the order they were taken, instead of wherever one allocation each put them, and a crowd
// costs one allocation a block. A block taken up again after it emptied hands its spheres out in
// address order once more. A block that empties is deleted once the emptied blocks kept already
// hold the kept count of spheres, so a burst's memory goes back.
struct SphereBlock {
    static constexpr uint32_t kSpheres = 200;
    SphereBlock();
    ~SphereBlock();
    SphereBlock(const SphereBlock&) = delete;
    SphereBlock& operator=(const SphereBlock&) = delete;
    // Built as first taken: a block's memory is written once, by the taker's reset.
    SpherePack* spheres;
    uint32_t built = 0;
    SpherePack* firstFree = nullptr;  // given back, linked through `next`
    uint32_t unused = 0;              // from this index on, not taken since the block was made or emptied
    uint32_t freeCount = kSpheres;
    uint32_t openSlot = 0;            // where it lies in the store's blocks with free spheres
    uint32_t slot = 0;                // where it lies in the store's blocks
};

class SphereStore {
public:
    explicit SphereStore(uint32_t keptSpheres) : m_keptBlocks(keptSpheres / SphereBlock::kSpheres) {}
    SphereStore(const SphereStore&) = delete;
    SphereStore& operator=(const SphereStore&) = delete;
    // The sphere is not reset; its taker puts it in order.
    SpherePack* Take();
    void Give(SpherePack* sphere);
    uint32_t GetFreeCount() const { return m_freeCount; }
    size_t GetBlockCount() const { return m_blocks.size(); }

private:
    void AddBlock();
    void Open(SphereBlock* block);
    void Close(SphereBlock* block);
    std::vector<std::unique_ptr<SphereBlock>> m_blocks;
    std::vector<SphereBlock*> m_open;  // blocks with a free sphere; the last is taken from first
    uint32_t m_emptyBlocks = 0;
    uint32_t m_keptBlocks;
    uint32_t m_freeCount = 0;
};

// The groups of one tree by the cell of their centre on the ground plane (cells as wide as the
// tree's group limit), so that placing a sphere looks only at the groups that can take it: those
// of the cells around its centre and the few groups wider than a cell. Besides its own groups,
// each cell keeps a copy of the groups of the 9-cell block around it (centre and radius next to the
// pointer), so the common search is one scan of one array, with no branching from cell to cell.
// A crowd is then placed in time linear in its size.
struct SphereGridEntry {
    Vector3 centre;
    float radius = 0.0f;
    SpherePack* group = nullptr;
};

// Groups as columns, so that a scan over them runs several groups at a time.
struct SphereGridColumns {
    std::vector<float> x, y, z, radius;
    std::vector<SpherePack*> group;
    size_t Size() const { return group.size(); }
    bool Empty() const { return group.empty(); }
    SphereGridEntry At(size_t i) const { return SphereGridEntry{Vector3(x[i], y[i], z[i]), radius[i], group[i]}; }
    void Push(const SphereGridEntry& e);
    void Set(size_t i, const SphereGridEntry& e);
    // The last group moves into the place of the one taken out.
    void Take(const SpherePack* g);
};

struct SphereGridCell {
    std::vector<SphereGridEntry> own;  // groups whose centre lies in the cell
    SphereGridColumns near;            // groups whose centre lies in the cell or one of the 8 around
    // Those of `near` that reach into the cell on the ground plane: the only ones that can enclose
    // a point of it, about half of `near` in a crowd.
    SphereGridColumns reach;
};

class SphereGroupGrid {
public:
    explicit SphereGroupGrid(float cellSize);
    // Files a group, or moves it after its centre or radius changed.
    void Update(SpherePack* group);
    void Remove(SpherePack* group);
    float GetCellSize() const { return m_cellSize; }
    // Calls visit(entry) for the groups wider than a cell and for those of the 9 cells around the
    // point (its own and the 8 around it).
    template <typename Visit>
    void ForNear(const Vector3& point, Visit&& visit) const {
        for (size_t i = 0; i < m_wide.near.Size(); ++i) visit(m_wide.near.At(i));
        if (const SphereGridColumns* near = Near(point))
            for (size_t i = 0; i < near->Size(); ++i) visit(near->At(i));
    }
    // The same groups apart: those wider than a cell, and those of the 9 cells around (or null).
    const SphereGridColumns& Wide() const { return m_wide.near; }
    const SphereGridColumns* Near(const Vector3& point) const {
        const SphereGridCell* cell = Find(Key(Cell(point.x), Cell(point.z)));
        return cell ? &cell->near : nullptr;
    }
    // The groups of the 9 cells around the point that reach into its cell (or null).
    const SphereGridColumns* Reaching(const Vector3& point) const {
        const SphereGridCell* cell = Find(Key(Cell(point.x), Cell(point.z)));
        return cell ? &cell->reach : nullptr;
    }
    // Calls visit(entry) for the groups of the cells `ring` cells away from the point's own (ring 2:
    // the 16 cells around the 9). Before each cell, skip(d2) is asked with the squared distance from
    // the point to the cell on the ground plane, a bound below the distance of every centre in it:
    // true leaves the cell out.
    template <typename Skip, typename Visit>
    void ForRing(const Vector3& point, int ring, Skip&& skip, Visit&& visit) const {
        const int64_t cx = Cell(point.x), cz = Cell(point.z);
        const double cell = m_cellSize;
        const double lowX = double(cx) * cell, lowZ = double(cz) * cell;
        const double gapBelowX = double(point.x) - lowX, gapAboveX = lowX + cell - double(point.x);
        const double gapBelowZ = double(point.z) - lowZ, gapAboveZ = lowZ + cell - double(point.z);
        const auto gap = [cell](int d, double below, double above) {
            return d < 0 ? below + double(-d - 1) * cell : d > 0 ? above + double(d - 1) * cell : 0.0;
        };
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dz = -ring; dz <= ring; ++dz) {
                if (dx != -ring && dx != ring && dz != -ring && dz != ring) continue;
                const double gx = gap(dx, gapBelowX, gapAboveX), gz = gap(dz, gapBelowZ, gapAboveZ);
                if (skip(gx * gx + gz * gz)) continue;
                if (const SphereGridCell* found = Find(Key(cx + dx, cz + dz)))
                    for (const SphereGridEntry& e : found->own) visit(e);
            }
    }

private:
    static constexpr uint64_t kWideKey = uint64_t(1) << 63;
    // Cell keys use 62 bits, so no cell has this one.
    static constexpr uint64_t kNoKey = ~uint64_t(0);
    // The occupied cells in an open-addressed table (linear probing, at most half full): a lookup
    // is a multiply and a compare or two.
    struct CellSlot {
        uint64_t key = kNoKey;
        uint32_t cell = 0;
    };
    int64_t Cell(float v) const;
    static uint64_t Key(int64_t x, int64_t z);
    // The key of the cell dx, dz away from a cell's key.
    static uint64_t Beside(uint64_t key, int dx, int dz);
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    SphereGridCell& CellOf(uint64_t key);
    void DropIfEmpty(uint64_t key);
    void GrowTable();
    // Calls each(key, dx, dz) for the cells whose `near` list holds a group filed under the key.
    template <typename Each>
    void ForBlock(uint64_t key, Each&& each);
    // Whether the group reaches into the cell dx, dz away from that of its centre.
    bool Reaches(const SpherePack* group, int dx, int dz) const;
    const SphereGridCell* Find(uint64_t key) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = Home(key);; at = (at + 1) & mask) {
            const CellSlot& slot = m_slots[at];
            if (slot.key == key) return &m_cells[slot.cell];
            if (slot.key == kNoKey) return nullptr;
        }
    }

    float m_cellSize;
    std::vector<CellSlot> m_slots;                      // a power of two long
    int m_shift = 0;                                    // 64 - log2 of the table's length
    size_t m_used = 0;
    std::vector<SphereGridCell> m_cells;  // emptied ones are reused
    std::vector<uint32_t> m_freeCells;
    SphereGridCell m_wide;                // both lists hold the wide groups
};

// A ring of sphere pointers; cells of spheres that left early are cleared and skipped.
class SphereWorkQueue {
public:
    SphereWorkQueue(size_t capacity, SpherePack** SpherePack::*cellField);
    // Returns the cell the sphere must remember. A full ring grows (the cells move, and every
    // waiting sphere is told its new cell), so no waiting sphere is ever overwritten.
    SpherePack** Push(SpherePack* sphere);
    SpherePack* Pop();
    size_t GetCount() const { return m_count; }
    size_t GetCapacity() const { return m_cells.size(); }

private:
    void Grow();
    std::vector<SpherePack*> m_cells;
    size_t m_count = 0;
    size_t m_push = 0;
    size_t m_pop = 0;
    SpherePack** SpherePack::*m_cellField;
};

class SpherePackFactory : public SpherePackCallback {
public:
    static constexpr float kRootRadius = 5000000.0f;

    SpherePackFactory(const Vector3& centre, int sphereCount, float rootGroupLimit, float leafGroupLimit,
                      float slack);
    ~SpherePackFactory() override;

    // treeFlag bit 0x02: the root tree; otherwise the leaf tree. Waits for placement until Update().
    SpherePack* CreateSphere(const Vector3& centre, float radius, void* userData, uint32_t treeFlag);
    void RemoveSphere(SpherePack* sphere);
    void Update();

    void CollectVisible(const NuvorFrustum& frustum, SpherePackCallback* callback);
    void CollectInRange(const Vector3& centre, float radius, SpherePackCallback* callback);
    void CollectOnLine(const SphereSegment& line, SpherePackCallback* callback);

    void OnSphereVisible(const NuvorFrustum& frustum, SpherePack* sphere, int state) override;
    void OnLineHit(const SphereSegment& line, SpherePack* sphere) override;
    void OnRangeHit(const Vector3& centre, float radius, SpherePack* sphere, int state) override;

    SpherePack* GetRootTree() const { return m_rootTree; }
    SpherePack* GetLeafTree() const { return m_leafTree; }
    size_t GetHandedOutCount() const { return m_handedOut.size(); }
    uint32_t GetFreeCount() const { return m_store.GetFreeCount(); }
    const SphereWorkQueue& GetIntegrationQueue() const { return m_integration; }

private:
    friend class SpherePack;
    SpherePack* TakeSphere();
    void GiveBack(SpherePack* sphere);
    void QueueIntegration(SpherePack* sphere);
    void QueueRecompute(SpherePack* group);
    void Detach(SpherePack* sphere);
    void AddChild(SpherePack* parent, SpherePack* child);
    static void SetLeeway(SpherePack* child, const SpherePack* parent);
    bool Refit(SpherePack* group);
    void Place(SpherePack* sphere, SpherePack* treeRoot, float groupLimit);
    // The group nearest to the point that holds a sphere of radius r there whole, and its squared
    // distance; null when none does.
    static SpherePack* NearestEnclosing(const SphereGridColumns& groups, const Vector3& at, float r,
                                        float& distance2);
    void MoveLink(SpherePack* group);

    void VisitVisible(SpherePack* sphere, const NuvorFrustum& frustum, SpherePackCallback* callback, int state);
    void VisitRange(SpherePack* sphere, const Vector3& centre, float radius, SpherePackCallback* callback, int state);
    void VisitRangeChildren(SpherePack* group, const Vector3& centre, float radius, SpherePackCallback* callback,
                            int state);
    // A crowded leaf group's children within range found through its cells, told in its list's order;
    // false, with nothing told, when its cells would cost more than its list.
    bool VisitRangeByCells(SpherePack* group, const Vector3& centre, float radius, SpherePackCallback* callback);
    void FileChild(SpherePack* parent, SpherePack* child);
    // Whether a query of the radius inside the crowded leaf group would read few of its cells.
    static bool CellsWouldServe(SpherePack* group, float radius);
    void UnfileChild(SpherePack* parent, SpherePack* child);
    void VisitLine(SpherePack* sphere, const SphereSegment& line, SpherePackCallback* callback);

    // Every sphere taken from the pool and not given back; each knows its place, so taking and
    // giving back cost the same however many there are.
    std::vector<SpherePack*> m_handedOut;
    static constexpr uint32_t kKeptSpheres = 1000;
    SphereStore m_store;
    SphereWorkQueue m_integration;
    SphereWorkQueue m_recompute;
    SpherePack* m_rootTree = nullptr;
    SpherePack* m_leafTree = nullptr;
    SpherePackCallback* m_callback = nullptr;
    float m_rootGroupLimit;
    float m_leafGroupLimit;
    float m_slack;
    SphereGroupGrid m_rootGrid;
    SphereGroupGrid m_leafGrid;
    // What visits by cells found (list place, sphere), a visit's after those of the visits it is nested in.
    std::vector<std::pair<uint64_t, SpherePack*>> m_nearChildren;

    SphereGroupGrid& GridOf(const SpherePack* sphere) {
        return sphere->HasFlag(SpherePack::kRootTree) ? m_rootGrid : m_leafGrid;
    }
};
