/*
 * Answers collision queries for entities, either with a box held in entity space or with a mesh
 * fetched from the actor cache. A box that never moves keeps twelve world-space triangles from its
 * last placing, while a moving one has them rebuilt on demand and kept until its position, angles
 * or margin change. Both kinds file their eight corners in one shared register, so each placing
 * has a running count of corners it shares with other boxes. Corners must therefore be taken out
 * with the values they went in with, before they are overwritten or their box dies. Segment
 * queries on a box run in its local space and return world results, whereas mesh queries take
 * world points directly.
 */
#include "Actor/CollisionBase.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionMesh.h"
#include "Actor/NuvorActor.h"
#include "Actor/PointCells.h"
#include "Actor/SurfaceWalker.h"
#include "Actor/TrianglePools.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "app/base/BugReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using GV = gfx::Vector3;

// Null for a null entity or while there is no script manager, so callers must check the result.
const CEntityScript* CollisionTemplate(const EntityObjectClass* entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return entity && scripts ? scripts->FindScript(entity->key.type) : nullptr;
}

// An entity without a script counts as not moving, which sends its box down the stored-triangles
// path.
bool TemplateMoves(const EntityObjectClass* entity) {
    const CEntityScript* script = CollisionTemplate(entity);
    return script && script->MoveType != 0;
}

namespace {

// The translation is written into the fourth row over a pure rotation, so a point is first turned
// about the entity's origin and then moved. Yaw comes from angles.y, pitch from angles.x and roll
// from angles.z.
gfx::Matrix4 EntityWorld(const Vector3& position, const Vector3& angles) {
    gfx::Matrix4 m = gfx::RotationYawPitchRoll(angles.y, angles.x, angles.z);
    m._41 = position.x;
    m._42 = position.y;
    m._43 = position.z;
    return m;
}

// The corners of every box placed now (a moving box where it was last placed, a box that never
// moves where it stands), by their cells: each placing counts the others that have a corner near one
// of its own, and they count it, so the movement step knows a box shares no corner with anything
// without comparing it with every box around (main thread only, as the boxes are placed).
class CornerFiling {
public:
    // The count goes up per pair of near corners, not per box. If a box is filed against a
    // neighbour with which it shares a face, four of its corners each find one entry, and both
    // counts rise by 4. The count pointer is kept in the entries and written by later filings, so
    // it must stay valid until Unfile.
    void File(const void* owner, const GV corners[8], int* count) {
        for (int i = 0; i < 8; ++i) {
            const GV& p = corners[i];
            ForOthersNear(owner, p, [&](Entry& other) {
                ++*count;
                ++*other.count;
            });
            Add(Entry{owner, p, pointcells::CellOf(p), count, kNone});
        }
    }
    // Mirrors File for the others' counts but leaves the owner's own count alone, so callers set
    // that to zero before filing again. Remove takes out one entry per call, so a flat box with
    // coinciding corners still loses all eight.
    void Unfile(const void* owner, const GV corners[8]) {
        for (int i = 0; i < 8; ++i) {
            const GV& p = corners[i];
            Remove(owner, p);
            ForOthersNear(owner, p, [&](Entry& other) { --*other.count; });
        }
    }

private:
    // Ends a bucket chain and also marks an empty free list.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // Entries are linked by index rather than by pointer, so the vector may reallocate as it
    // grows. A null owner marks a freed slot.
    struct Entry {
        const void* owner;
        GV point;
        pointcells::Cell cell;
        int* count;
        uint32_t next;
    };
    // The mask needs a power-of-two table, which Grow keeps by starting at 1024 and doubling: hash
    // 5000 & 1023 gives bucket 904. The table must not be empty here, as size() - 1 would wrap
    // round to a huge mask.
    size_t Bucket(const pointcells::Cell& cell) const { return pointcells::Hash(cell) & (m_heads.size() - 1); }
    void Add(Entry entry) {
        // Keeps the table at most half full: with 1024 buckets the 512th entry still fits and the
        // 513th doubles it (513 * 2 > 1024). An empty table grows here too. This has to come
        // before the bucket is computed, since the mask changes with the size.
        if ((m_used + 1) * 2 > m_heads.size()) Grow();
        uint32_t at;
        if (m_free != kNone) {
            at = m_free;
            m_free = m_entries[at].next;
        } else {
            at = uint32_t(m_entries.size());
            m_entries.push_back(entry);
        }
        const size_t bucket = Bucket(entry.cell);
        entry.next = m_heads[bucket];
        m_entries[at] = entry;
        m_heads[bucket] = at;
        ++m_used;
    }
    void Remove(const void* owner, const GV& p) {
        if (m_heads.empty()) return;
        // link points at whatever leads to the current entry, either the bucket head or the
        // previous entry's next, so unlinking is the same write in both cases.
        uint32_t* link = &m_heads[Bucket(pointcells::CellOf(p))];
        for (uint32_t k = *link; k != kNone; link = &m_entries[k].next, k = *link) {
            Entry& e = m_entries[k];
            // Bit for bit: a corner that is not a number is taken out as well.
            if (e.owner != owner || std::memcmp(&e.point, &p, sizeof p) != 0) continue;
            *link = e.next;
            // The chain has already been closed around this entry, so its next can now be reused
            // for the free list. Done the other way round, the bucket would be led into the free
            // list.
            e.next = m_free;
            e.owner = nullptr;
            m_free = k;
            --m_used;
            return;
        }
    }
    // Only the chains are rebuilt. Entries keep their slots, so the free list stays valid, and the
    // stored cell spares working it out again.
    void Grow() {
        std::vector<uint32_t> heads(m_heads.empty() ? 1024 : m_heads.size() * 2, kNone);
        m_heads.swap(heads);
        for (uint32_t k = 0; k < m_entries.size(); ++k) {
            Entry& e = m_entries[k];
            // Relinking a freed slot would overwrite its next and cut the free list.
            if (!e.owner) continue;
            const size_t bucket = Bucket(e.cell);
            e.next = m_heads[bucket];
            m_heads[bucket] = k;
        }
    }
    template <class Visit>
    void ForOthersNear(const void* owner, const GV& p, Visit&& visit) {
        if (m_heads.empty()) return;
        pointcells::ForCellsNear(p, [&](const pointcells::Cell& cell) {
            for (uint32_t k = m_heads[Bucket(cell)]; k != kNone; k = m_entries[k].next) {
                Entry& e = m_entries[k];
                // Different cells can fall into one bucket, so the cell is compared as well.
                // Without that, an entry could be visited once for each nearby cell that hashes to
                // its bucket, and be counted twice.
                if (e.owner != owner && e.cell == cell && pointcells::Near(e.point, p)) visit(e);
            }
            return true;
        });
    }
    std::vector<uint32_t> m_heads;
    std::vector<Entry> m_entries;
    uint32_t m_free = kNone;
    // Live entries only; freed slots are left out, so the growth test follows the real chain load.
    size_t m_used = 0;
};

CornerFiling& Filing() {
    static CornerFiling filing;
    return filing;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Box

CBoxCollisionBase::~CBoxCollisionBase() {
    // The corners as they were filed: an entry left behind would count into a box that is gone.
    if (m_moving && m_moving->placed.triangles) Filing().Unfile(m_moving.get(), m_moving->filed);
    // The stored placing is filed under the box itself and the moving one under its MovingPlacing,
    // so each has to be taken out under its own owner.
    if (m_triangles && m_storedFiled) Filing().Unfile(this, m_storedCorners);
    if (m_triangles) PhysicsTrianglePools::Blocks().Release(m_triangles);
}

// IntersectSegment goes into the box with the inverse and comes back with the world matrix, so the
// two must be made from the same placement. For a box that does not move, they stay as the last
// Place left them.
void CBoxCollisionBase::UpdateMatrices(const EntityObjectClass* entity) {
    m_world = EntityWorld(entity->position, entity->angles);
    gfx::Inverse(m_inverse, m_world);
}

// For a unit box the first top triangle is (0,1,0), (0,1,1), (1,1,0), and its normal is (-1,0,0) x
// (0,0,1) = (0,1,0), straight up. Corners relies on the top and bottom coming first and on the
// order within each quad, so neither can change alone.
void CBoxCollisionBase::BuildTriangles(const GV& min, const GV& max, const gfx::Matrix4& world,
                                       uint32_t attribute, Triangle* out[12]) {
    const float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
    // Each face as a quad a, b, c, d giving (a, b, c) and (b, d, c), wound so the normal
    // (p0 - p2) x (p1 - p0) points out of the box.
    const GV quads[6][4] = {
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z0}, {x1, y1, z1}},  // top
        {{x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}},  // bottom
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}, {x0, y1, z1}},  // -x
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y0, z1}, {x1, y1, z1}},  // +x
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y0, z0}, {x1, y1, z0}},  // -z
        {{x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}},  // +z
    };
    for (int f = 0; f < 6; ++f) {
        const GV* q = quads[f];
        const GV a = gfx::TransformCoord(q[0], world), b = gfx::TransformCoord(q[1], world);
        const GV c = gfx::TransformCoord(q[2], world), d = gfx::TransformCoord(q[3], world);
        out[f * 2]->SetVertices(a, b, c);
        out[f * 2]->Update(attribute);
        out[f * 2 + 1]->SetVertices(b, d, c);
        out[f * 2 + 1]->Update(attribute);
    }
}

void CBoxCollisionBase::Place(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
    // Half the horizontal diagonal, enlarged by the square root of two: a 3 by 4 base has diagonal
    // 5 and gets about 3.54 instead of 2.5. It is set before the early return so that moving boxes
    // get it too.
    horizontalRadius = std::sqrt((max.x - min.x) * (max.x - min.x) + (max.z - min.z) * (max.z - min.z)) *
                       std::sqrt(2.0f) * 0.5f;
    if (TemplateMoves(entity)) return;  // rebuilt at every test instead
    UpdateMatrices(entity);
    if (!m_triangles) m_triangles = PhysicsTrianglePools::Blocks().Alloc();
    // The old corners must leave the register before Corners overwrites them below, because Remove
    // matches them bit for bit.
    if (m_storedFiled) Filing().Unfile(this, m_storedCorners);
    Triangle* out[12];
    for (int i = 0; i < 12; ++i) out[i] = &m_triangles->triangles[i];
    BuildTriangles(ToGfx(min), ToGfx(max), m_world, TriangleAttr::kFlagged, out);
    // Unfile does not lower this box's own count and File only adds to it, so it starts again from
    // zero.
    m_storedSharedCorners = 0;
    Corners(m_triangles->triangles, m_storedCorners);
    Filing().File(this, m_storedCorners, &m_storedSharedCorners);
    m_storedFiled = true;
}

// An entity without the animated category gets no box, and the queries then find nothing. The box
// object is replaced here, so a pointer from an earlier GetBox does not survive; RefreshBox alters
// the existing one in place.
void CBoxCollisionBase::SetBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
    if (!entity || !(entity->categoryMask & kCategoryAnimated)) return;
    m_box = std::make_unique<OrientedBox>(ToGfx(min), ToGfx(max));
    Place(min, max, entity);
}

void CBoxCollisionBase::RefreshBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
    if (!entity || !(entity->categoryMask & kCategoryAnimated)) return;
    if (!m_box)
        m_box = std::make_unique<OrientedBox>(ToGfx(min), ToGfx(max));
    else
        m_box->SetCorners(ToGfx(min), ToGfx(max));
    Place(min, max, entity);
}

void CBoxCollisionBase::CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list,
                                         const GV& cubeMin, const GV& cubeMax, bool flag, float margin) {
    if (!m_box) return;
    TrianglePool& pool = PhysicsTrianglePools::Main();
    if (!TemplateMoves(entity)) {
        if (!m_triangles) return;
        const GV centre = (cubeMin + cubeMax) * 0.5f;
        // A sphere around the cube's centre, taken from the x extent alone, so the sides are
        // expected to be equal. Side 2 gives radius 1.414, which reaches the middle of the cube's
        // edges but not its corners at 1.732.
        const float radius = (cubeMax.x - cubeMin.x) * 1.4142135f * 0.5f;
        const uint32_t attr = flag ? (TriangleAttr::kStaticBox | TriangleAttr::kTarget) : TriangleAttr::kStaticBox;
        for (const Triangle& t : m_triangles->triangles) {
            // Written as a negated <= so that a distance that is not a number is skipped as well.
            if (!((t.ClosestPoint(centre) - centre).Length() <= radius)) continue;
            Triangle* copy = pool.Alloc();
            copy->SetVertices(t.p0, t.p1, t.p2);
            copy->Update(attr);
            list.push_back(copy);
        }
        return;
    }
    // A moving box adds all twelve triangles without the distance test used for stored ones.
    const Placed placed = PlaceMovingTriangles(entity, margin);
    if (!placed.triangles) return;
    const uint32_t attr = flag ? TriangleAttr::kTarget : TriangleAttr::kMovingBox;
    for (int i = 0; i < 12; ++i) {
        Triangle* copy = pool.Alloc();
        *copy = placed.triangles[i];
        copy->attribute = attr;
        // The copied links point into the box's own placing, not at the other copies, so they must
        // be dropped before a walk links the copies.
        copy->ClearNeighbours();
        list.push_back(copy);
    }
}

CBoxCollisionBase::Placed CBoxCollisionBase::PlaceMovingTriangles(const EntityObjectClass* entity, float margin) {
    if (!m_box || !entity) return {};
    // The very same values (bit for bit) make the very same triangles.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Comparing bits lets a position that is not a number match itself and reuse the placing,
    // while 0.0 and -0.0 count as different and cause a rebuild.
    if (m_moving && same(m_moving->position, entity->position) && same(m_moving->angles, entity->angles) &&
        same(m_moving->margin, margin))
        return m_moving->placed;
    // Lives on the heap and is reused for the life of the box: its address is the owner key in the
    // register, and the pointers handed out in Placed lead into it. They stay valid until the box
    // is destroyed, but the next placing changes what they show.
    if (!m_moving) m_moving = std::make_unique<MovingPlacing>();
    MovingPlacing& p = *m_moving;
    if (p.placed.triangles) Filing().Unfile(&p, p.filed);
    p.position = entity->position;
    p.angles = entity->angles;
    p.margin = margin;
    // A moving box is widened along z by the mover's margin on both sides.
    GV min = m_box->Min(), max = m_box->Max();
    // Works in local space before the entity's rotation, and scales about the origin rather than
    // the box's middle. A z range of 1 to 3 with margin 0.5 becomes 0.4 to 3.2.
    min.z = min.z * 0.9f - margin;
    max.z = max.z * 0.9f + margin;
    Triangle* out[12];
    for (int i = 0; i < 12; ++i) {
        // Starts from a fresh triangle so that no link from the previous placing reaches the
        // stitching.
        p.triangles[i] = Triangle();
        out[i] = &p.triangles[i];
    }
    BuildTriangles(min, max, EntityWorld(entity->position, entity->angles), TriangleAttr::kMovingBox, out);
    p.placed.min = p.placed.max = p.triangles[0].p0;
    for (const Triangle& t : p.triangles)
        for (const GV& v : {t.p0, t.p1, t.p2}) {
            // fmin and fmax return the other operand when one is not a number, so a single bad
            // component does not spoil the bounds.
            p.placed.min = GV(std::fmin(p.placed.min.x, v.x), std::fmin(p.placed.min.y, v.y), std::fmin(p.placed.min.z, v.z));
            p.placed.max = GV(std::fmax(p.placed.max.x, v.x), std::fmax(p.placed.max.y, v.y), std::fmax(p.placed.max.z, v.z));
        }
    // The twelve as the walker's stitching links them among themselves, kept as indices: one table
    // for every box whose corners are apart (the layout's), the stitching itself for a flat one.
    GV corners[8];
    Corners(p.triangles, corners);
    p.sharedCorners = 0;
    std::copy(corners, corners + 8, p.filed);
    Filing().File(&p, corners, &p.sharedCorners);
    // Compares the 28 pairs of corners and stops at the first near one. Near corners could be
    // linked in ways the shared layout table does not have, so such a box is stitched on its own.
    bool apart = true;
    for (int i = 0; i < 8 && apart; ++i)
        for (int j = i + 1; j < 8 && apart; ++j) apart = !pointcells::Near(corners[i], corners[j]);
    static const BoxLinks layout = LayoutLinks();
    if (apart) {
        std::memcpy(p.links, layout.links, sizeof p.links);
        std::memcpy(p.linkEdges, layout.edges, sizeof p.linkEdges);
    } else {
        StitchedLinks(p.triangles, p.links, p.linkEdges);
    }
    // Both branches leave the links as indices and the triangles unlinked, so the pointers are set
    // here for either case; -1 becomes null.
    for (int i = 0; i < 12; ++i)
        for (int e = 0; e < 3; ++e) {
            p.triangles[i].neighbour[e] = p.links[i][e] >= 0 ? &p.triangles[p.links[i][e]] : nullptr;
            p.triangles[i].neighbourEdge[e] = p.linkEdges[i][e];
        }
    p.placed.links = p.links;
    p.placed.linkEdges = p.linkEdges;
    // Handed out as a pointer because the count goes on changing when other boxes are filed or
    // taken out after this placing.
    p.placed.sharedCorners = &p.sharedCorners;
    p.placed.triangles = p.triangles;
    return p.placed;
}

// The stitching is given these twelve alone, so a neighbour always lies in the same array and the
// pointer difference is its index: &twelve[7] gives 7. Where there is no neighbour the edge is a
// filler 0, so the link has to be checked first.
void CBoxCollisionBase::StitchedLinks(Triangle* twelve, int8_t links[12][3], int8_t edges[12][3]) {
    std::vector<Triangle*> own;
    for (int i = 0; i < 12; ++i) own.push_back(&twelve[i]);
    SurfaceWalker::StitchOpenEdges(own);
    for (int i = 0; i < 12; ++i) {
        for (int e = 0; e < 3; ++e) {
            const Triangle* n = twelve[i].neighbour[e];
            links[i][e] = n ? int8_t(n - twelve) : int8_t(-1);
            edges[i][e] = n ? int8_t(twelve[i].neighbourEdge[e]) : int8_t(0);
        }
        twelve[i].ClearNeighbours();
    }
}

CBoxCollisionBase::BoxLinks CBoxCollisionBase::LayoutLinks() {
    // The links depend on which corners coincide, never on where they stand: a unit box gives them.
    Triangle unit[12];
    Triangle* out[12];
    for (int i = 0; i < 12; ++i) out[i] = &unit[i];
    BuildTriangles(GV(0, 0, 0), GV(1, 1, 1), gfx::Matrix4::Identity(), TriangleAttr::kMovingBox, out);
    BoxLinks links;
    StitchedLinks(unit, links.links, links.edges);
    return links;
}


void CBoxCollisionBase::Corners(const Triangle* twelve, GV out[8]) {
    // The top's two triangles hold its four corners (a, b, c and b, d, c), the bottom's the others.
    const Triangle* t = twelve;
    // In a quad's second triangle (b, d, c), p1 is d, the one corner that the first triangle
    // lacks.
    const GV corners[8] = {t[0].p0, t[0].p1, t[0].p2, t[1].p1, t[2].p0, t[2].p1, t[2].p2, t[3].p1};
    for (int i = 0; i < 8; ++i) out[i] = corners[i];
}

bool CBoxCollisionBase::IntersectSegment(const GV& from, const GV& to, const GV& boundsMin,
                                         const GV& boundsMax, EntityObjectClass* entity, GV* hit,
                                         GV* normal, float* distance) {
    (void)boundsMin, (void)boundsMax;
    if (!m_box) return false;
    // A moving box gets its matrices made anew for each query. Otherwise, or with a null entity,
    // those already held are used.
    if (entity && TemplateMoves(entity)) UpdateMatrices(entity);
    const GV localFrom = gfx::TransformCoord(from, m_inverse);
    const GV localTo = gfx::TransformCoord(to, m_inverse);
    GV p;
    if (!m_box->NearestHit(GV(), localFrom, localTo, &p)) return false;
    // Measured in local space. The matrices only turn and move, so the length is the same in the
    // world.
    if (distance) *distance = (p - localFrom).Length();
    if (hit) *hit = gfx::TransformCoord(p, m_world);
    const GV& mn = m_box->Min();
    const GV& mx = m_box->Max();
    // Compares the hit with how far each face lies from the local origin. On a box from -1 to 1,
    // hit (1, 0.2, 0.5) gives gaps 0, 2, 0.8, 1.2, 0.5 and 1.5, so +x is chosen. On an exact tie
    // at an edge or corner the earlier axis wins, as the test below is strict.
    const float gaps[6] = {std::fabs(p.x - std::fabs(mx.x)),  std::fabs(-p.x - std::fabs(mn.x)),
                           std::fabs(p.y - std::fabs(mx.y)),  std::fabs(-p.y - std::fabs(mn.y)),
                           std::fabs(p.z - std::fabs(mx.z)),  std::fabs(-p.z - std::fabs(mn.z))};
    static const GV axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int face = -1;
    float best = 10000000.0f;
    for (int i = 0; i < 6; ++i)
        if (gaps[i] < best) {
            best = gaps[i];
            face = i;
        }
    // With no face chosen, as when the gaps are not numbers, the normal falls back to straight up.
    if (normal) *normal = face >= 0 ? gfx::TransformNormal(axes[face], m_world) : GV(0, 1, 0);
    return true;
}

// A box does not tell walls from floors, so its top and bottom can be hit here too.
bool CBoxCollisionBase::IntersectWalls(const GV& from, const GV& to, const GV& boundsMin,
                                       const GV& boundsMax, EntityObjectClass* entity, GV* hit,
                                       GV* normal, float* distance) {
    return IntersectSegment(from, to, boundsMin, boundsMax, entity, hit, normal, distance);
}

void CBoxCollisionBase::RenderBox(EntityObjectClass* entity) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!m_box || !entity || !render) return;
    uint8_t colour[4] = {123, 0, 0, 122};
    // The local player's own box changes colour while an attack target is selected.
    if (g_pPlayerEntity && entity == static_cast<EntityObjectClass*>(g_pPlayerEntity))
        if (TargetSelectClass* target = g_pPlayerEntity->GetTargetSelect();
            target && !target->GetAttackTargetId().IsNull()) {
            colour[0] = 223, colour[1] = 255, colour[2] = 0, colour[3] = 0;
        }
    // Draws the box as set, without the z scaling and margin that PlaceMovingTriangles applies, so
    // the physics triangles of a moving box can differ from what is seen.
    render->DrawDebugBox(m_box->Min(), m_box->Max(), colour, EntityWorld(entity->position, entity->angles));
    // A figure the server moves shows a second box where the server last put it: the gap between
    // the two is how far the drawn figure runs behind or ahead.
    const int kind = entity->key.Kind();
    const bool otherPlayer = kind == EntityKinds::kPlayer && entity != static_cast<EntityObjectClass*>(g_pPlayerEntity);
    if (otherPlayer || kind == EntityKinds::kMonster || kind == EntityKinds::kPet || kind == EntityKinds::kTrap ||
        kind == EntityKinds::kStatue)
        if (const auto* moved = dynamic_cast<const NetEntityClass2*>(entity)) {
            const uint8_t server[4] = {123, 122, 0, 0};
            render->DrawDebugBox(m_box->Min(), m_box->Max(), server, EntityWorld(moved->serverPosition, entity->angles));
        }
}

// ---------------------------------------------------------------------------------------------
// Model

CModelCollisionBase::~CModelCollisionBase() {
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->ReleaseCollisionMesh(m_handle);
}

void CModelCollisionBase::Load(const std::string& path, const Vector3& position, const Vector3& angles) {
    if (GetShape() != 2) return;
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (!cache) return;
    // The handle is about to be overwritten, so the earlier request is given back while it is
    // still known.
    if (m_handle.request != 0) cache->ReleaseCollisionMesh(m_handle);
    // GetMesh looks at the cache only while this is null, so leaving the old pointer would keep
    // the previous mesh in use.
    m_mesh = nullptr;
    // The queries apply no entity transform, so the placement has to go into the request itself.
    m_handle = cache->RequestCollisionMesh(EntityKey(), path, position, angles, false);
}

// Asks the cache again on each call until the mesh is there, then keeps the pointer. Request 0
// means nothing was asked for. Until the mesh is found, queries report no hit and collecting adds
// nothing.
const CollisionMesh* CModelCollisionBase::GetMesh() {
    if (!m_mesh && m_handle.request != 0)
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) m_mesh = cache->FindCollisionMesh(m_handle.request);
    return m_mesh;
}

void CModelCollisionBase::CollectTriangles(EntityObjectClass* entity, std::vector<Triangle*>& list,
                                           const GV& cubeMin, const GV& cubeMax, bool flag, float margin) {
    (void)entity, (void)margin;
    // Uses the same sphere as a stored box, from the cube's centre and x extent.
    if (const CollisionMesh* mesh = GetMesh())
        mesh->Collect(list, (cubeMin + cubeMax) * 0.5f, (cubeMax.x - cubeMin.x) * std::sqrt(2.0f) * 0.5f, flag);
}

// The hit goes through a local so the distance can be worked out even when the caller wants no
// point. On a miss, hit and distance are left untouched. Unlike a box, the mesh has a separate
// query for walls.
bool CModelCollisionBase::MeshTest(bool wallsOnly, const GV& from, const GV& to, GV* hit, GV* normal,
                                   float* distance) {
    const CollisionMesh* mesh = GetMesh();
    GV p;
    if (!mesh || !(wallsOnly ? mesh->IntersectWalls(from, to, &p, normal) : mesh->IntersectSegment(from, to, &p, normal)))
        return false;
    if (hit) *hit = p;
    if (distance) *distance = (p - from).Length();
    return true;
}

bool CModelCollisionBase::IntersectSegment(const GV& from, const GV& to, const GV& boundsMin, const GV& boundsMax,
                                           EntityObjectClass* entity, GV* hit, GV* normal, float* distance) {
    (void)boundsMin, (void)boundsMax, (void)entity;
    return MeshTest(false, from, to, hit, normal, distance);
}

bool CModelCollisionBase::IntersectWalls(const GV& from, const GV& to, const GV& boundsMin, const GV& boundsMax,
                                         EntityObjectClass* entity, GV* hit, GV* normal, float* distance) {
    (void)boundsMin, (void)boundsMax, (void)entity;
    return MeshTest(true, from, to, hit, normal, distance);
}

void CModelCollisionBase::RenderBox(EntityObjectClass* entity) {
    // Checked before the actor, so a missing actor is reported only once there is a mesh to draw.
    const CollisionMesh* mesh = GetMesh();
    if (!mesh) return;
    if (!entity || !entity->GetActor()) {
        SendBugReport(123, "actor null", "CModelCollisionBase::RenderBox");
        return;
    }
    NuvorActorClass* actor = entity->GetActor();
    if (!actor->IsLoaded()) return;
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Vector3 lo, hi;
    gfx::Matrix4 world;
    // lo, hi and world are read only after GetModelBounds has succeeded. Without a renderer or
    // bounds the box is left out, but the mesh below is still drawn.
    if (const NuvorActorInstance* instance = actor->GetActorInstance();
        render && instance && instance->GetModelBounds(lo, hi, world)) {
        const uint8_t colour[4] = {123, 125, 0, 122};
        render->DrawDebugBox(lo, hi, colour, world);
    }
    mesh->Render();
}
