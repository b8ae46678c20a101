#pragma once
// Sphere-tree culling: the bounding spheres of many moving objects in a loose hierarchy, so that
// the objects in view, within a distance of a point or near a segment are found without testing
// every object. One factory holds two trees: the leaf tree (root -> groups -> object spheres) and
// the root tree (root -> groups -> link spheres, each standing for one leaf-tree group). Queries
// walk the root tree and continue inside the leaf group a link stands for. Groups are formed,
// refitted and dropped through two work queues that Update() drains.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class NuvorFrustum;
class SpherePack;
class SpherePackFactory;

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

private:
    friend class SpherePackFactory;
    friend class SphereGroupGrid;
    void Reset();
    // Moves the centre and keeps the parent's sum of its children's centres.
    void SetCentre(const Vector3& newCentre);

    SpherePack* parent = nullptr;
    SpherePack* firstChild = nullptr;
    SpherePack* next = nullptr;
    SpherePack* prev = nullptr;
    SpherePack** recomputeCell = nullptr;
    SpherePack** integrationCell = nullptr;
    uint32_t flags = 0;
    int32_t childCount = 0;
    // The sum of the children's centres, kept as they join, leave and move, so a refit finds
    // their mean without walking them.
    double childSumX = 0.0, childSumY = 0.0, childSumZ = 0.0;
    float leeway = 0.0f;
    void* userData = nullptr;
    SpherePackFactory* factory = nullptr;
    // Where a group lies in its tree's group grid.
    uint64_t gridKey = 0;
    uint32_t gridSlot = 0;
    bool gridded = false;
    // Where it lies in its factory's list of handed-out spheres.
    uint32_t handedSlot = 0;
};

// The groups of one tree by the cell of their centre on the ground plane (cells as wide as the
// tree's group limit), so that placing a sphere looks only at the groups that can take it: the 9
// cells around its centre and the few groups wider than a cell. Each cell keeps its groups' centre
// and radius next to the pointer, so the search reads one array and not every group it passes.
// A crowd is then placed in time linear in its size.
struct SphereGridEntry {
    Vector3 centre;
    float radius = 0.0f;
    SpherePack* group = nullptr;
};

class SphereGroupGrid {
public:
    explicit SphereGroupGrid(float cellSize);
    // Files a group, or moves it after its centre or radius changed.
    void Update(SpherePack* group);
    void Remove(SpherePack* group);
    float GetCellSize() const { return m_cellSize; }
    // Calls visit(entry) for the wide groups, then for the groups of the point's own cell, then for
    // those of the 8 cells around it. Before each neighbour cell, skip(d2) is asked with the
    // squared distance from the point to the cell on the ground plane, a bound below the distance
    // of every centre in it: true leaves the cell out.
    template <typename Skip, typename Visit>
    void ForNear(const Vector3& point, Skip&& skip, Visit&& visit) const {
        for (const SphereGridEntry& e : m_wide) visit(e);
        const int64_t cx = Cell(point.x), cz = Cell(point.z);
        if (const auto* own = Find(cx, cz))
            for (const SphereGridEntry& e : *own) visit(e);
        const double lowX = double(cx) * m_cellSize, lowZ = double(cz) * m_cellSize;
        const double gapBelowX = double(point.x) - lowX, gapAboveX = lowX + m_cellSize - double(point.x);
        const double gapBelowZ = double(point.z) - lowZ, gapAboveZ = lowZ + m_cellSize - double(point.z);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dz == 0) continue;
                const double gx = dx < 0 ? gapBelowX : dx > 0 ? gapAboveX : 0.0;
                const double gz = dz < 0 ? gapBelowZ : dz > 0 ? gapAboveZ : 0.0;
                if (skip(gx * gx + gz * gz)) continue;
                if (const auto* list = Find(cx + dx, cz + dz))
                    for (const SphereGridEntry& e : *list) visit(e);
            }
    }

private:
    static constexpr uint64_t kWideKey = uint64_t(1) << 63;
    int64_t Cell(float v) const;
    static uint64_t Key(int64_t x, int64_t z);
    std::vector<SphereGridEntry>& ListOf(uint64_t key);
    const std::vector<SphereGridEntry>* Find(int64_t x, int64_t z) const {
        auto it = m_cells.find(Key(x, z));
        return it == m_cells.end() ? nullptr : &it->second;
    }

    float m_cellSize;
    std::unordered_map<uint64_t, std::vector<SphereGridEntry>> m_cells;
    std::vector<SphereGridEntry> m_wide;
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
    uint32_t GetFreeCount() const { return m_pool.GetFreeCount(); }
    const SphereWorkQueue& GetIntegrationQueue() const { return m_integration; }

private:
    friend class SpherePack;
    SpherePack* TakeSphere();
    void GiveBack(SpherePack* sphere);
    void QueueIntegration(SpherePack* sphere);
    void QueueRecompute(SpherePack* group);
    void Detach(SpherePack* sphere);
    static void AddChild(SpherePack* parent, SpherePack* child);
    static void SetLeeway(SpherePack* child, const SpherePack* parent);
    bool Refit(SpherePack* group);
    void Place(SpherePack* sphere, SpherePack* treeRoot, float groupLimit);
    void MoveLink(SpherePack* group);

    void VisitVisible(SpherePack* sphere, const NuvorFrustum& frustum, SpherePackCallback* callback, int state);
    void VisitRange(SpherePack* sphere, const Vector3& centre, float radius, SpherePackCallback* callback, int state);
    void VisitLine(SpherePack* sphere, const SphereSegment& line, SpherePackCallback* callback);

    // Every sphere taken from the pool and not given back; each knows its place, so taking and
    // giving back cost the same however many there are.
    std::vector<SpherePack*> m_handedOut;
    PoolTemplateClass<SpherePack> m_pool;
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

    SphereGroupGrid& GridOf(const SpherePack* sphere) {
        return sphere->HasFlag(SpherePack::kRootTree) ? m_rootGrid : m_leafGrid;
    }
};
