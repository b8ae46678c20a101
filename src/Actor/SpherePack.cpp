#include "Actor/SpherePack.h"

#include "EngineLib/Src/render/NuvorFrustum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

namespace {

float Distance2(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Whether a range visit in the testing state leaves the sphere out.
bool BeyondRange(const Vector3& centre, float radius, const SpherePack* sphere, int state) {
    const float reach = radius + sphere->radius;
    return state == 1 && Distance2(centre, sphere->centre) > reach * reach;
}

}  // namespace

SpherePack::~SpherePack() = default;

void SpherePack::Reset() {
    childGrid.reset();
    cellKey = 0;
    cellSlot = cellIndex = 0;
    ordinal = lastOrdinal = 0;
    centre = Vector3();
    radius = radius2 = 0.0f;
    parent = firstChild = next = prev = nullptr;
    recomputeCell = integrationCell = nullptr;
    flags = 0;
    childCount = 0;
    leeway = 0.0f;
    userData = nullptr;
    factory = nullptr;
    gridKey = 0;
    gridSlot = 0;
    gridded = false;
    childSumX = childSumY = childSumZ = 0.0;
}

void SpherePack::SetCentre(const Vector3& newCentre) {
    if (parent) {
        parent->childSumX += double(newCentre.x) - double(centre.x);
        parent->childSumY += double(newCentre.y) - double(centre.y);
        parent->childSumZ += double(newCentre.z) - double(centre.z);
    }
    centre = newCentre;
    if (parent && parent->childGrid) parent->childGrid->Move(this);
}

void SpherePack::MoveSphere(const Vector3& newCentre) {
    SetCentre(newCentre);
    if (!parent || HasFlag(kIntegrate)) return;
    if (Distance2(centre, parent->centre) < leeway) return;
    SpherePackFactory* f = factory;
    f->QueueRecompute(parent);
    f->Detach(this);
    f->QueueIntegration(this);
    f->Update();
}

void SpherePack::MoveAndResize(const Vector3& newCentre, float newRadius) {
    SetCentre(newCentre);
    // The radius is kept even while the sphere waits for placement: a waiting link is still walked
    // by queries and must not hide a group that grew.
    const bool resized = radius != newRadius;
    if (resized) {
        radius = newRadius;
        radius2 = newRadius * newRadius;
    }
    if (!parent || HasFlag(kIntegrate)) return;
    if (resized) SpherePackFactory::SetLeeway(this, parent);
    SpherePackFactory* f = factory;
    if (Distance2(centre, parent->centre) >= leeway) {
        f->QueueRecompute(parent);
        f->Detach(this);
        f->QueueIntegration(this);
    } else {
        f->QueueRecompute(parent);
    }
}

SphereWorkQueue::SphereWorkQueue(size_t capacity, SpherePack** SpherePack::*cellField)
    : m_cells(capacity < 1 ? 1 : capacity, nullptr), m_cellField(cellField) {}

SpherePack** SphereWorkQueue::Push(SpherePack* sphere) {
    if (m_count == m_cells.size()) Grow();
    SpherePack** cell = &m_cells[m_push];
    *cell = sphere;
    m_push = (m_push + 1) % m_cells.size();
    ++m_count;
    return cell;
}

SpherePack* SphereWorkQueue::Pop() {
    while (m_count > 0) {
        SpherePack* sphere = m_cells[m_pop];
        m_cells[m_pop] = nullptr;
        m_pop = (m_pop + 1) % m_cells.size();
        --m_count;
        if (sphere) return sphere;
    }
    return nullptr;
}

void SphereWorkQueue::Grow() {
    std::vector<SpherePack*> grown(m_cells.size() * 2, nullptr);
    for (size_t i = 0; i < m_count; ++i) {
        SpherePack* sphere = m_cells[(m_pop + i) % m_cells.size()];
        grown[i] = sphere;
        if (sphere) sphere->*m_cellField = &grown[i];
    }
    m_cells.swap(grown);
    m_pop = 0;
    m_push = m_count;
}

SphereGroupGrid::SphereGroupGrid(float cellSize) : m_cellSize(cellSize > 1.0f ? cellSize : 1.0f) {
    m_slots.resize(64);
    m_shift = 64 - 6;
}

int64_t SphereGroupGrid::Cell(float v) const {
    const double c = double(v) / double(m_cellSize);
    // Far-off or broken coordinates share the outermost cells; the distance tests sort them out.
    if (!(c > -1e15)) return c == c ? int64_t(-1e15) : 0;
    if (c > 1e15) return int64_t(1e15);
    const int64_t whole = int64_t(c);  // towards zero; one down for negative fractions
    return whole - int64_t(double(whole) > c);
}

uint64_t SphereGroupGrid::Key(int64_t x, int64_t z) {
    // 31 bits a coordinate: cells that far apart share a list, which only adds candidates.
    constexpr uint64_t mask = (uint64_t(1) << 31) - 1;
    return (uint64_t(x) & mask) | ((uint64_t(z) & mask) << 31);
}

uint64_t SphereGroupGrid::Beside(uint64_t key, int dx, int dz) {
    constexpr uint64_t mask = (uint64_t(1) << 31) - 1;
    return Key(int64_t(key & mask) + dx, int64_t((key >> 31) & mask) + dz);
}

void SphereGroupGrid::GrowTable() {
    std::vector<CellSlot> old(m_slots.size() * 2);
    old.swap(m_slots);
    --m_shift;
    const size_t mask = m_slots.size() - 1;
    for (const CellSlot& slot : old) {
        if (slot.key == kNoKey) continue;
        size_t at = Home(slot.key);
        while (m_slots[at].key != kNoKey) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

SphereGridCell& SphereGroupGrid::CellOf(uint64_t key) {
    if (key == kWideKey) return m_wide;
    size_t mask = m_slots.size() - 1;
    size_t at = Home(key);
    for (;; at = (at + 1) & mask) {
        if (m_slots[at].key == key) return m_cells[m_slots[at].cell];
        if (m_slots[at].key == kNoKey) break;
    }
    if ((m_used + 1) * 2 > m_slots.size()) {
        GrowTable();
        mask = m_slots.size() - 1;
        for (at = Home(key); m_slots[at].key != kNoKey; at = (at + 1) & mask) {
        }
    }
    uint32_t cell;
    if (!m_freeCells.empty()) {
        cell = m_freeCells.back();
        m_freeCells.pop_back();
    } else {
        cell = uint32_t(m_cells.size());
        m_cells.emplace_back();
    }
    m_slots[at].key = key;
    m_slots[at].cell = cell;
    ++m_used;
    return m_cells[cell];
}

void SphereGroupGrid::DropIfEmpty(uint64_t key) {
    const size_t mask = m_slots.size() - 1;
    size_t hole = Home(key);
    while (m_slots[hole].key != key) {
        if (m_slots[hole].key == kNoKey) return;
        hole = (hole + 1) & mask;
    }
    const SphereGridCell& cell = m_cells[m_slots[hole].cell];
    if (!cell.own.empty() || !cell.near.Empty()) return;
    m_freeCells.push_back(m_slots[hole].cell);
    --m_used;
    // Later slots of the same probe run move back into the hole, so no lookup stops early.
    for (size_t at = (hole + 1) & mask; m_slots[at].key != kNoKey; at = (at + 1) & mask) {
        const size_t home = Home(m_slots[at].key);
        // The slot may move when its home does not lie in (hole, at], cyclically.
        const bool stays = hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
        if (stays) continue;
        m_slots[hole] = m_slots[at];
        hole = at;
    }
    m_slots[hole] = CellSlot();
}

void SphereGridColumns::Push(const SphereGridEntry& e) {
    x.push_back(e.centre.x);
    y.push_back(e.centre.y);
    z.push_back(e.centre.z);
    radius.push_back(e.radius);
    group.push_back(e.group);
}

void SphereGridColumns::Set(size_t i, const SphereGridEntry& e) {
    x[i] = e.centre.x;
    y[i] = e.centre.y;
    z[i] = e.centre.z;
    radius[i] = e.radius;
    group[i] = e.group;
}

void SphereGridColumns::Take(const SpherePack* g) {
    for (size_t i = 0; i < group.size(); ++i) {
        if (group[i] != g) continue;
        Set(i, At(group.size() - 1));
        x.pop_back();
        y.pop_back();
        z.pop_back();
        radius.pop_back();
        group.pop_back();
        return;
    }
}

template <typename Each>
void SphereGroupGrid::ForBlock(uint64_t key, Each&& each) {
    // The wide groups are one list that every search reads whole.
    if (key == kWideKey) {
        each(key, 0, 0);
        return;
    }
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) each(Beside(key, dx, dz), dx, dz);
}

bool SphereGroupGrid::Reaches(const SpherePack* group, int dx, int dz) const {
    const int64_t cx = Cell(group->centre.x), cz = Cell(group->centre.z);
    // Near the clamped or wrapped cells the geometry says nothing: every group stays a candidate.
    constexpr int64_t kPlain = int64_t(1) << 29;
    if (cx <= -kPlain || cx >= kPlain || cz <= -kPlain || cz >= kPlain) return true;
    const double cell = m_cellSize;
    const auto gap = [cell](double c, int64_t index) {
        const double low = double(index) * cell;
        return c < low ? low - c : (c > low + cell ? c - low - cell : 0.0);
    };
    const double gx = gap(double(group->centre.x), cx + dx), gz = gap(double(group->centre.z), cz + dz);
    // A margin for the rounding of the cell a point is given; it only adds candidates.
    const double reach = double(group->radius) + 1.0 + cell * 1e-6;
    return gx * gx + gz * gz <= reach * reach;
}

void SphereGroupGrid::Update(SpherePack* group) {
    const uint64_t key =
        group->radius > m_cellSize ? kWideKey : Key(Cell(group->centre.x), Cell(group->centre.z));
    const SphereGridEntry entry{group->centre, group->radius, group};
    if (group->gridded && group->gridKey == key) {
        CellOf(key).own[group->gridSlot] = entry;
        ForBlock(key, [&](uint64_t beside, int dx, int dz) {
            SphereGridCell& cell = CellOf(beside);
            for (size_t i = 0; i < cell.near.Size(); ++i)
                if (cell.near.group[i] == group) cell.near.Set(i, entry);
            if (beside == kWideKey) return;
            cell.reach.Take(group);
            if (Reaches(group, dx, dz)) cell.reach.Push(entry);
        });
        return;
    }
    Remove(group);
    std::vector<SphereGridEntry>& own = CellOf(key).own;
    group->gridKey = key;
    group->gridSlot = uint32_t(own.size());
    group->gridded = true;
    own.push_back(entry);
    ForBlock(key, [&](uint64_t beside, int dx, int dz) {
        SphereGridCell& cell = CellOf(beside);
        cell.near.Push(entry);
        if (beside != kWideKey && Reaches(group, dx, dz)) cell.reach.Push(entry);
    });
}

void SphereGroupGrid::Remove(SpherePack* group) {
    if (!group->gridded) return;
    const uint64_t key = group->gridKey;
    group->gridded = false;
    std::vector<SphereGridEntry>& own = CellOf(key).own;
    const SphereGridEntry last = own.back();
    own[group->gridSlot] = last;
    last.group->gridSlot = group->gridSlot;
    own.pop_back();
    ForBlock(key, [&](uint64_t beside, int, int) {
        SphereGridCell& cell = CellOf(beside);
        cell.near.Take(group);
        if (beside == kWideKey) return;
        cell.reach.Take(group);
        DropIfEmpty(beside);
    });
}

SphereBlock::SphereBlock()
    : spheres(static_cast<SpherePack*>(
          ::operator new(sizeof(SpherePack) * kSpheres, std::align_val_t(alignof(SpherePack))))) {}

SphereBlock::~SphereBlock() {
    for (uint32_t i = 0; i < built; ++i) spheres[i].~SpherePack();
    ::operator delete(spheres, std::align_val_t(alignof(SpherePack)));
}

void SphereStore::AddBlock() {
    auto block = std::make_unique<SphereBlock>();
    block->slot = uint32_t(m_blocks.size());
    Open(block.get());
    m_blocks.push_back(std::move(block));
    m_freeCount += SphereBlock::kSpheres;
    ++m_emptyBlocks;
}

void SphereStore::Open(SphereBlock* block) {
    block->openSlot = uint32_t(m_open.size());
    m_open.push_back(block);
}

void SphereStore::Close(SphereBlock* block) {
    SphereBlock* last = m_open.back();
    m_open[block->openSlot] = last;
    last->openSlot = block->openSlot;
    m_open.pop_back();
}

SpherePack* SphereStore::Take() {
    if (m_open.empty()) AddBlock();
    SphereBlock* block = m_open.back();
    if (block->freeCount == SphereBlock::kSpheres) --m_emptyBlocks;
    SpherePack* sphere;
    if (block->unused < SphereBlock::kSpheres) {
        sphere = &block->spheres[block->unused++];
        if (block->built < block->unused) {
            new (sphere) SpherePack();
            sphere->block = block;
            ++block->built;
        }
    } else {
        sphere = block->firstFree;
        block->firstFree = sphere->next;
    }
    --m_freeCount;
    if (--block->freeCount == 0) Close(block);
    return sphere;
}

void SphereStore::Give(SpherePack* sphere) {
    SphereBlock* block = sphere->block;
    if (block->freeCount == 0) Open(block);
    ++m_freeCount;
    if (++block->freeCount < SphereBlock::kSpheres) {
        sphere->next = block->firstFree;
        block->firstFree = sphere;
        return;
    }
    if (m_emptyBlocks >= m_keptBlocks) {
        Close(block);
        m_freeCount -= SphereBlock::kSpheres;
        const uint32_t slot = block->slot;
        m_blocks[slot] = std::move(m_blocks.back());
        m_blocks[slot]->slot = slot;
        m_blocks.pop_back();
        return;
    }
    // Emptied, it hands out its spheres in order again.
    block->firstFree = nullptr;
    block->unused = 0;
    ++m_emptyBlocks;
}

SpherePackFactory::SpherePackFactory(const Vector3& centre, int sphereCount, float rootGroupLimit,
                                     float leafGroupLimit, float slack)
    : m_store(kKeptSpheres),
      m_integration(size_t(sphereCount > 0 ? sphereCount : 1) * 4, &SpherePack::integrationCell),
      m_recompute(size_t(sphereCount > 0 ? sphereCount : 1) * 4, &SpherePack::recomputeCell),
      m_rootGroupLimit(rootGroupLimit),
      m_leafGroupLimit(leafGroupLimit),
      m_slack(slack),
      m_rootGrid(rootGroupLimit),
      m_leafGrid(leafGroupLimit) {
    for (SpherePack** root : {&m_rootTree, &m_leafTree}) {
        SpherePack* s = TakeSphere();
        s->centre = centre;
        s->radius = kRootRadius;
        s->radius2 = kRootRadius * kRootRadius;
        s->flags = SpherePack::kGroup | SpherePack::kRootSphere |
                   (root == &m_rootTree ? SpherePack::kRootTree : SpherePack::kLeafTree);
        *root = s;
    }
}

// The store's blocks take every sphere with them.
SpherePackFactory::~SpherePackFactory() = default;

SpherePack* SpherePackFactory::TakeSphere() {
    SpherePack* sphere = m_store.Take();
    sphere->Reset();
    sphere->factory = this;
    sphere->handedSlot = uint32_t(m_handedOut.size());
    m_handedOut.push_back(sphere);
    return sphere;
}

void SpherePackFactory::GiveBack(SpherePack* sphere) {
    const uint32_t slot = sphere->handedSlot;
    if (slot >= m_handedOut.size() || m_handedOut[slot] != sphere) return;
    SpherePack* last = m_handedOut.back();
    m_handedOut[slot] = last;
    last->handedSlot = slot;
    m_handedOut.pop_back();
    sphere->childGrid.reset();
    m_store.Give(sphere);
}

SpherePack* SpherePackFactory::CreateSphere(const Vector3& centre, float radius, void* userData, uint32_t treeFlag) {
    SpherePack* sphere = TakeSphere();
    sphere->centre = centre;
    sphere->radius = radius;
    sphere->radius2 = radius * radius;
    sphere->userData = userData;
    sphere->flags = (treeFlag & SpherePack::kRootTree) ? SpherePack::kRootTree : SpherePack::kLeafTree;
    QueueIntegration(sphere);
    return sphere;
}

void SpherePackFactory::AddChild(SpherePack* parent, SpherePack* child) {
    child->ordinal = ++parent->lastOrdinal;
    child->parent = parent;
    child->prev = nullptr;
    child->next = parent->firstChild;
    if (parent->firstChild) parent->firstChild->prev = child;
    parent->firstChild = child;
    ++parent->childCount;
    parent->childSumX += double(child->centre.x);
    parent->childSumY += double(child->centre.y);
    parent->childSumZ += double(child->centre.z);
    FileChild(parent, child);
}

void SpherePackFactory::FileChild(SpherePack* parent, SpherePack* child) {
    if (parent->childGrid) parent->childGrid->Add(child);
}

bool SpherePackFactory::CellsWouldServe(SpherePack* group, float radius) {
    // Only a leaf group's children: their radii stay as made (a link's follows its group). The cells are
    // made for the first query that would read few of them (a walker's, in a crowd spread wider than
    // its reach): a group no such query asks keeps no cells, and its children's moves cost nothing more.
    if (group->childCount < SphereChildGrid::kMadeAt || !group->HasFlag(SpherePack::kLeafTree) ||
        group->HasFlag(SpherePack::kRootSphere))
        return false;
    const auto across = [](float reach) {
        const float cells = 2.0f * reach / SphereChildGrid::kCellSize + 1.0f;
        return cells * cells;
    };
    return 4.0f * across(radius + SphereChildGrid::kCellSize) <= across(group->radius);
}

void SpherePackFactory::UnfileChild(SpherePack* parent, SpherePack* child) {
    if (!parent->childGrid) return;
    if (parent->childCount - 1 < SphereChildGrid::kDroppedBelow)
        parent->childGrid.reset();
    else
        parent->childGrid->Remove(child);
}

void SpherePackFactory::SetLeeway(SpherePack* child, const SpherePack* parent) {
    const float d = parent->radius - child->radius;
    child->leeway = d > 0.0f ? d * d : 0.0f;
}

void SpherePackFactory::QueueIntegration(SpherePack* sphere) {
    AddChild(sphere->HasFlag(SpherePack::kRootTree) ? m_rootTree : m_leafTree, sphere);
    sphere->flags |= SpherePack::kIntegrate;
    sphere->integrationCell = m_integration.Push(sphere);
}

void SpherePackFactory::QueueRecompute(SpherePack* group) {
    if (group->HasFlag(SpherePack::kRecompute)) return;
    if (group->childCount > 0) {
        group->flags |= SpherePack::kRecompute;
        group->recomputeCell = m_recompute.Push(group);
    } else {
        RemoveSphere(group);
    }
}

void SpherePackFactory::RemoveSphere(SpherePack* sphere) {
    if (!sphere || sphere->HasFlag(SpherePack::kRootSphere)) return;
    if (sphere->HasFlag(SpherePack::kGroup) && sphere->HasFlag(SpherePack::kLeafTree) && sphere->userData) {
        auto* link = static_cast<SpherePack*>(sphere->userData);
        sphere->userData = nullptr;
        RemoveSphere(link);
    }
    Detach(sphere);
    GiveBack(sphere);
}

void SpherePackFactory::Detach(SpherePack* sphere) {
    if (sphere->recomputeCell) *sphere->recomputeCell = nullptr;
    if (sphere->integrationCell) *sphere->integrationCell = nullptr;
    sphere->recomputeCell = sphere->integrationCell = nullptr;
    sphere->flags &= ~uint32_t(SpherePack::kRecompute | SpherePack::kIntegrate);
    if (sphere->gridded) GridOf(sphere).Remove(sphere);
    SpherePack* parent = sphere->parent;
    if (!parent) return;
    UnfileChild(parent, sphere);
    if (sphere->prev)
        sphere->prev->next = sphere->next;
    else
        parent->firstChild = sphere->next;
    if (sphere->next) sphere->next->prev = sphere->prev;
    sphere->next = sphere->prev = nullptr;
    sphere->parent = nullptr;
    --parent->childCount;
    if (parent->childCount == 0) {
        // Exact again for the next child, whatever rounding the sums gathered.
        parent->childSumX = parent->childSumY = parent->childSumZ = 0.0;
    } else {
        parent->childSumX -= double(sphere->centre.x);
        parent->childSumY -= double(sphere->centre.y);
        parent->childSumZ -= double(sphere->centre.z);
    }
    // The last child leaving takes its group (and a leaf group's link) with it at once.
    if (parent->childCount == 0 && parent->HasFlag(SpherePack::kGroup) && !parent->HasFlag(SpherePack::kRootSphere))
        RemoveSphere(parent);
}

bool SpherePackFactory::Refit(SpherePack* group) {
    if (group->childCount == 0) return true;
    if (group->HasFlag(SpherePack::kRootSphere)) return false;
    const double n = double(group->childCount);
    const Vector3 mean(float(group->childSumX / n), float(group->childSumY / n), float(group->childSumZ / n));
    float largest = 0.0f;
    for (SpherePack* c = group->firstChild; c; c = c->next) {
        const float need = std::sqrt(Distance2(mean, c->centre)) + c->radius;
        if (need > largest) largest = need;
        if (largest + m_slack >= group->radius) {
            // Not worth shrinking: the group keeps its centre and radius.
            group->flags &= ~uint32_t(SpherePack::kRecompute);
            return false;
        }
    }
    group->SetCentre(mean);
    group->radius = largest + m_slack;
    group->radius2 = group->radius * group->radius;
    for (SpherePack* c = group->firstChild; c; c = c->next) SetLeeway(c, group);
    group->flags &= ~uint32_t(SpherePack::kRecompute);
    if (group->gridded) GridOf(group).Update(group);
    return false;
}

void SpherePackFactory::MoveLink(SpherePack* group) {
    if (group->HasFlag(SpherePack::kLeafTree) && group->userData)
        static_cast<SpherePack*>(group->userData)->MoveAndResize(group->centre, group->radius);
}

SpherePack* SpherePackFactory::NearestEnclosing(const SphereGridColumns& groups, const Vector3& at, float r,
                                                float& distance2) {
    // A group's key is its squared distance's bits when it encloses the sphere, else those of
    // infinity (a non-negative float orders as its bits). The least key is found by a loop the
    // compiler runs several groups a step, without branches; a second pass finds whose it is.
    constexpr uint32_t kNone = 0x7F800000u;
    const float* xs = groups.x.data();
    const float* ys = groups.y.data();
    const float* zs = groups.z.data();
    const float* rs = groups.radius.data();
    const size_t count = groups.Size();
    const auto key = [&](size_t i) {
        const float dx = xs[i] - at.x, dy = ys[i] - at.y, dz = zs[i] - at.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        const float room = rs[i] - r;
        const bool encloses = (room > 0.0f) & (d2 < room * room);
        return encloses ? std::bit_cast<uint32_t>(d2) : kNone;
    };
    uint32_t least = kNone;
    for (size_t i = 0; i < count; ++i) least = std::min(least, key(i));
    if (least == kNone) return nullptr;
    for (size_t i = 0; i < count; ++i)
        if (key(i) == least) {
            distance2 = std::bit_cast<float>(least);
            return groups.group[i];
        }
    return nullptr;
}

void SpherePackFactory::Place(SpherePack* sphere, SpherePack* treeRoot, float groupLimit) {
    // The group that takes the sphere is the nearest one enclosing it; failing that, the one that
    // grows least to take it, if it stays within the group limit; failing that, a new group. The
    // grid hands out only the groups that can matter, so a placement does not walk every group (nor
    // the spheres still waiting): a gridded group is never wider than a cell (the group limit).
    SphereGroupGrid& grid = GridOf(treeRoot);
    const double cellSize = grid.GetCellSize();
    const Vector3 at = sphere->centre;
    const float r = sphere->radius;
    // An enclosing group's centre is nearer than its radius, so in the cells around the sphere's.
    // Most placements in a crowd end here, so the test is kept to a few comparisons a group.
    float wideDistance2 = 0.0f, nearDistance2 = 0.0f;
    SpherePack* const wide = NearestEnclosing(grid.Wide(), at, r, wideDistance2);
    const SphereGridColumns* const nearGroups = grid.Reaching(at);
    SpherePack* const near = nearGroups ? NearestEnclosing(*nearGroups, at, r, nearDistance2) : nullptr;
    SpherePack* const enclosing = wide && (!near || wideDistance2 < nearDistance2) ? wide : near;
    SpherePack* least = nullptr;
    float bestGrowth = 1e9f;
    if (!enclosing) {
        // The least growth (centre distance + sphere radius - group radius).
        const auto consider = [&](const SphereGridEntry& e) {
            const float reach = bestGrowth - r + e.radius;
            if (reach <= 0.0f) return;
            const float d2 = Distance2(e.centre, at);
            if (d2 >= reach * reach) return;
            const float growth = std::sqrt(d2) + r - e.radius;
            if (growth < bestGrowth) {
                least = e.group;
                bestGrowth = growth;
            }
        };
        grid.ForNear(at, consider);
        // A group farther out may still grow less, though never within the limit (its centre is a
        // cell, the limit, away or more): weighed with every group it would be the least, and the
        // sphere would get a group of its own. Past the second ring none grows less than one that
        // fits, so only that ring is looked at, and only when the best so far fits; a cell is left
        // out when no group in it can grow less than the best.
        if (least && bestGrowth + m_slack + least->radius <= groupLimit) {
            SpherePack* fitting = least;
            grid.ForRing(
                at, 2,
                [&](double gap2) { return std::sqrt(gap2) + double(r) - cellSize >= double(bestGrowth); },
                consider);
            if (least != fitting) least = nullptr;
        }
    }
    if (enclosing) {
        Detach(sphere);
        AddChild(enclosing, sphere);
        SetLeeway(sphere, enclosing);
        // The group already holds the sphere; it is refitted at the next update, once however many
        // spheres joined it, so placing a crowd does not walk a group's children for each of them.
        QueueRecompute(enclosing);
        return;
    }
    if (least && bestGrowth + m_slack + least->radius <= groupLimit) {
        Detach(sphere);
        least->radius = bestGrowth + m_slack + least->radius;
        least->radius2 = least->radius * least->radius;
        GridOf(least).Update(least);
        AddChild(least, sphere);
        SetLeeway(sphere, least);
        MoveLink(least);
        QueueRecompute(least);
        return;
    }
    Detach(sphere);
    SpherePack* group = TakeSphere();
    group->centre = sphere->centre;
    group->radius = sphere->radius + m_slack;
    group->radius2 = group->radius * group->radius;
    group->flags = SpherePack::kGroup | (treeRoot->flags & (SpherePack::kRootTree | SpherePack::kLeafTree));
    AddChild(group, sphere);
    AddChild(treeRoot, group);
    GridOf(group).Update(group);
    Refit(group);
    SetLeeway(sphere, group);
    if (group->HasFlag(SpherePack::kLeafTree))
        group->userData = CreateSphere(group->centre, group->radius, group, SpherePack::kRootTree);
}

void SpherePackFactory::Update() {
    size_t n = m_recompute.GetCount();
    for (size_t i = 0; i < n; ++i) {
        SpherePack* group = m_recompute.Pop();
        if (!group) break;
        group->recomputeCell = nullptr;
        if (Refit(group)) {
            if (!group->HasFlag(SpherePack::kRootSphere)) RemoveSphere(group);
        } else {
            // The link must keep standing for the group it leads to, or queries would miss it.
            MoveLink(group);
        }
    }
    n = m_integration.GetCount();
    for (size_t i = 0; i < n; ++i) {
        SpherePack* sphere = m_integration.Pop();
        if (!sphere) break;
        sphere->integrationCell = nullptr;
        sphere->flags &= ~uint32_t(SpherePack::kIntegrate);
        if (sphere->HasFlag(SpherePack::kRootTree))
            Place(sphere, m_rootTree, m_rootGroupLimit);
        else
            Place(sphere, m_leafTree, m_leafGroupLimit);
    }
}

void SpherePackFactory::CollectVisible(const NuvorFrustum& frustum, SpherePackCallback* callback) {
    m_callback = callback;
    VisitVisible(m_rootTree, frustum, this, 1);
}

void SpherePackFactory::CollectInRange(const Vector3& centre, float radius, SpherePackCallback* callback) {
    m_callback = callback;
    VisitRange(m_rootTree, centre, radius, this, 1);
}

void SpherePackFactory::CollectOnLine(const SphereSegment& line, SpherePackCallback* callback) {
    m_callback = callback;
    VisitLine(m_rootTree, line, this);
}

void SpherePackFactory::OnSphereVisible(const NuvorFrustum& frustum, SpherePack* link, int state) {
    if (auto* group = static_cast<SpherePack*>(link->userData)) VisitVisible(group, frustum, m_callback, state);
}

void SpherePackFactory::OnLineHit(const SphereSegment& line, SpherePack* link) {
    if (auto* group = static_cast<SpherePack*>(link->userData)) VisitLine(group, line, m_callback);
}

void SpherePackFactory::OnRangeHit(const Vector3& centre, float radius, SpherePack* link, int state) {
    if (auto* group = static_cast<SpherePack*>(link->userData)) VisitRange(group, centre, radius, m_callback, state);
}

void SpherePackFactory::VisitVisible(SpherePack* sphere, const NuvorFrustum& frustum, SpherePackCallback* callback,
                                     int state) {
    if (state == 1 &&
        frustum.TestSphere(6, gfx::Vector3(sphere->centre.x, sphere->centre.y, sphere->centre.z), sphere->radius) == 2)
        return;
    if (sphere->HasFlag(SpherePack::kGroup)) {
        for (SpherePack* c = sphere->firstChild; c; c = c->next) VisitVisible(c, frustum, callback, state);
    } else {
        callback->OnSphereVisible(frustum, sphere, state);
    }
}

void SpherePackFactory::VisitRange(SpherePack* sphere, const Vector3& centre, float radius,
                                   SpherePackCallback* callback, int state) {
    if (BeyondRange(centre, radius, sphere, state)) return;
    if (sphere->HasFlag(SpherePack::kGroup))
        VisitRangeChildren(sphere, centre, radius, callback, state);
    else
        callback->OnRangeHit(centre, radius, sphere, state);
}

void SpherePackFactory::VisitRangeChildren(SpherePack* group, const Vector3& centre, float radius,
                                           SpherePackCallback* callback, int state) {
    if (state == 1 && SphereChildGrid::Enabled() && (group->childGrid || CellsWouldServe(group, radius))) {
        if (!group->childGrid) {
            group->childGrid = std::make_unique<SphereChildGrid>();
            for (SpherePack* c = group->firstChild; c; c = c->next) group->childGrid->Add(c);
        }
        if (VisitRangeByCells(group, centre, radius, callback)) return;
    }
    // Each child tested here as its own visit would test it, in the same order: a crowd's leaf group
    // holds some hundred spheres, and a call for each cost more than its test.
    for (SpherePack* c = group->firstChild; c; c = c->next) {
        if (BeyondRange(centre, radius, c, state)) continue;
        if (c->HasFlag(SpherePack::kGroup))
            VisitRangeChildren(c, centre, radius, callback, state);
        else
            callback->OnRangeHit(centre, radius, c, state);
    }
}

bool SpherePackFactory::VisitRangeByCells(SpherePack* group, const Vector3& centre, float radius,
                                          SpherePackCallback* callback) {
    // A leaf group's children are spheres, not groups. Those within range are told as the list
    // walk would tell them: the later joined first.
    const size_t base = m_nearChildren.size();
    if (!group->childGrid->ForNear(centre, radius, [&](SpherePack* c) {
            if (!BeyondRange(centre, radius, c, 1)) m_nearChildren.emplace_back(c->ordinal, c);
        }))
        return false;
    std::sort(m_nearChildren.begin() + long(base), m_nearChildren.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // By index: a callback's own query may add to the list behind these.
    const size_t end = m_nearChildren.size();
    for (size_t i = base; i < end; ++i) callback->OnRangeHit(centre, radius, m_nearChildren[i].second, 1);
    m_nearChildren.resize(base);
    return true;
}

namespace {
bool g_childGrids = true;
}

void SphereChildGrid::SetEnabled(bool on) { g_childGrids = on; }
bool SphereChildGrid::Enabled() { return g_childGrids; }

SphereChildGrid::SphereChildGrid() : m_slots(64) {}

uint32_t SphereChildGrid::SlotOf(uint64_t key) {
    if (2 * (m_used + 1) > m_slots.size()) Grow();
    const size_t mask = m_slots.size() - 1;
    size_t at = Hash(key) & mask;
    for (; m_slots[at].key != key; at = (at + 1) & mask)
        if (m_slots[at].key == kNoKey) {
            m_slots[at].key = key;
            ++m_used;
            break;
        }
    return uint32_t(at);
}

void SphereChildGrid::Grow() {
    // Emptied cells are dropped; the table doubles while a quarter of it would stay taken.
    std::vector<Slot> old = std::move(m_slots);
    size_t kept = 0;
    for (const Slot& slot : old) kept += slot.children.empty() ? 0 : 1;
    size_t size = old.size();
    while (4 * (kept + 1) > size) size *= 2;
    m_slots.assign(size, Slot{});
    m_used = 0;
    const size_t mask = size - 1;
    for (Slot& slot : old) {
        if (slot.children.empty()) continue;
        size_t at = Hash(slot.key) & mask;
        while (m_slots[at].key != kNoKey) at = (at + 1) & mask;
        for (SpherePack* c : slot.children) c->cellSlot = uint32_t(at);
        m_slots[at] = std::move(slot);
        ++m_used;
    }
}

void SphereChildGrid::Add(SpherePack* child) {
    if (child->radius > kCellSize) {
        child->cellSlot = kWideSlot;
    } else {
        m_reach = std::max(m_reach, child->radius);
        child->cellKey = Key(Cell(child->centre.x), Cell(child->centre.z));
        child->cellSlot = SlotOf(child->cellKey);
    }
    std::vector<SpherePack*>& list = ListOf(child);
    child->cellIndex = uint32_t(list.size());
    list.push_back(child);
}

void SphereChildGrid::Remove(SpherePack* child) {
    std::vector<SpherePack*>& list = ListOf(child);
    const uint32_t at = child->cellIndex;
    if (at >= list.size() || list[at] != child) return;
    list[at] = list.back();
    list[at]->cellIndex = at;
    list.pop_back();
}

void SphereChildGrid::Move(SpherePack* child) {
    if (child->cellSlot == kWideSlot || child->cellKey == Key(Cell(child->centre.x), Cell(child->centre.z))) return;
    Remove(child);
    Add(child);
}

void SpherePackFactory::VisitLine(SpherePack* sphere, const SphereSegment& line, SpherePackCallback* callback) {
    const Vector3& d = line.delta;
    const float len2 = d.x * d.x + d.y * d.y + d.z * d.z;
    float t = 0.0f;
    if (len2 > 0.0f) {
        t = ((sphere->centre.x - line.start.x) * d.x + (sphere->centre.y - line.start.y) * d.y +
             (sphere->centre.z - line.start.z) * d.z) / len2;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const Vector3 closest(line.start.x + d.x * t, line.start.y + d.y * t, line.start.z + d.z * t);
    if (Distance2(closest, sphere->centre) > sphere->radius2) return;
    if (sphere->HasFlag(SpherePack::kGroup)) {
        for (SpherePack* c = sphere->firstChild; c; c = c->next) VisitLine(c, line, callback);
    } else {
        callback->OnLineHit(line, sphere);
    }
}
