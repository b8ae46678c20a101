/*
 * Answers ray queries against terrain and entity shapes, sets positions down on the ground, and
 * runs one movement step for an entity. The ray queries ask the scene graph for entities near the
 * segment's start, test each candidate's collision shape and keep the nearest hit; terrain is
 * tested through temporary triangles taken from a pool. A movement step builds a terrain mesh
 * around the entity, adds the shapes that count for it and hands the joined list to the entity's
 * own walker, which decides the new position. Triangles from the pool must go back through
 * ReleaseTriangles, while triangles that belong to a placed box may be walked over but must never
 * be released. The step reuses member and static lists, so it cannot run twice at once.
 */
#include "Actor/Physics.h"

#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/PointCells.h"
#include "Actor/SceneGraph.h"
#include "Actor/TrianglePools.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/NetEntity2.h"

#include <algorithm>
#include <cmath>
#include <limits>

using gfx::Dot;
using GV = gfx::Vector3;

namespace {

const GV kUp(0.0f, 1.0f, 0.0f);
const GV kBoundsMin(-1.0f, -1.0f, -1.0f);
const GV kBoundsMax(1.0f, 1.0f, 1.0f);

// An entity that is not biotic has life 0, so a test such as LifeOf(e) < 1 treats it like a dead
// one.
int LifeOf(const EntityObjectClass* entity) {
    const CBiotic* living = entity->AsBiotic();
    return living ? living->GetLife() : 0;
}

bool KindIn(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The entities the scene graph's query found, copied so a nested query cannot change them.
std::vector<EntityObjectClass*> RangeA(const GV& centre, float radius) {
    if (!g_pSceneGraph) return {};
    g_pSceneGraph->CollectInRangeA(FromGfx(centre), radius);
    return g_pSceneGraph->GetRangeResults();
}

// The same kind of copy as RangeA makes, taken from the scene graph's other range query. Both read
// GetRangeResults, so the copy is what lets a caller start another query inside its loop.
std::vector<EntityObjectClass*> RangeCA(const GV& centre, float radius) {
    if (!g_pSceneGraph) return {};
    g_pSceneGraph->CollectInRangeCA(FromGfx(centre), radius);
    return g_pSceneGraph->GetRangeResults();
}

}  // namespace

// Projects the point on the segment, given as a start and an offset, and clamps to its ends. With
// start (0,0,0), segment (10,0,0) and point (4,3,0), t is 40 and lengthSq 100, so the parameter is
// 0.4 and the result 9, the squared distance. The parameter pointer may be null.
float PointSegmentDistanceSq(const GV& point, const GV& start, const GV& segment, float* parameter) {
    const GV d = point - start;
    const float t = Dot(d, segment);
    const float lengthSq = Dot(segment, segment);
    // A segment of zero length gives t = 0 and leaves here, so the division further down never
    // sees a zero lengthSq.
    if (t <= 0.0f) {
        if (parameter) *parameter = 0.0f;
        return Dot(d, d);
    }
    if (t >= lengthSq) {
        if (parameter) *parameter = 1.0f;
        const GV e = d - segment;
        return Dot(e, e);
    }
    const float u = t / lengthSq;
    if (parameter) *parameter = u;
    const GV e = d - segment * u;
    return Dot(e, e);
}

// Sets the height to 0 before asking the terrain, so the caller's variable is initialised even
// when there is no terrain. The pointer must not be null.
bool PhysicsClass::TerrainHeight(float x, float z, float* height) const {
    *height = 0.0f;
    return m_terrain && m_terrain->GetHeight(x, z, height);
}

// Puts the position on the first fixed object met between top and bottom, or else on the terrain.
// Returns true when the terrain was chosen and false when an object was. It uses m_terrain without
// a check, so callers must have had a successful TerrainHeight for the same x and z first.
bool PhysicsClass::SnapBetween(EntityKey ignore, Vector3& position, Vector3* normal, float top, float bottom,
                               float terrainHeight) {
    GV hit, hitNormal;
    float distance;
    // A collision object standing on the terrain wins, also when exactly level with it.
    if (RayCastStatic(ignore, GV(position.x, top, position.z), GV(position.x, bottom, position.z), &hit, &distance,
                      &hitNormal) &&
        hit.y >= terrainHeight) {
        position = FromGfx(hit);
        if (normal) *normal = FromGfx(hitNormal);
        return false;
    }
    position.y = terrainHeight;
    GV n(0.0f, 1.0f, 0.0f);
    m_terrain->GetNormal(position.x, position.z, &n);
    if (normal) *normal = FromGfx(n);
    return true;
}

// Without a terrain height the position stays as it was and the normal points straight up.
void PhysicsClass::SnapToGround(EntityKey ignore, Vector3& position, Vector3* normal, int probeHeight) {
    float h;
    if (!TerrainHeight(position.x, position.z, &h)) {
        if (normal) *normal = Vector3(0.0f, 1.0f, 0.0f);
        return;
    }
    // The search starts probeHeight above the position and goes 1000 below it: at y = 50 with a
    // probe of 100 it runs from 150 down to -950.
    SnapBetween(ignore, position, normal, position.y + float(probeHeight), position.y - 1000.0f, h);
}

// Unlike SnapToGround, the search ends at the terrain height instead of a fixed depth, and the
// return value says whether the position was snapped at all, not what it landed on.
bool PhysicsClass::SnapToGroundAbove(EntityKey ignore, Vector3& position, Vector3* normal, float probeHeight) {
    if (normal) *normal = Vector3(0.0f, 1.0f, 0.0f);
    float h;
    // Written as a negated comparison so that a probe height that is not a number is refused along
    // with zero and negative ones.
    if (!(probeHeight > 0.0f) || !TerrainHeight(position.x, position.z, &h)) return false;
    SnapBetween(ignore, position, normal, position.y + probeHeight, h, h);
    return true;
}

// True means the position now rests on terrain. False covers two cases: it was set on an object,
// or there was no terrain height and it was not moved.
bool PhysicsClass::SnapToGroundTerrainTest(EntityKey ignore, Vector3& position, Vector3* normal, float probeHeight) {
    if (normal) *normal = Vector3(0.0f, 1.0f, 0.0f);
    float h;
    if (!TerrainHeight(position.x, position.z, &h)) return false;
    return SnapBetween(ignore, position, normal, position.y + probeHeight, position.y - 1000.0f, h);
}

// Finds the nearest hit among entities whose script has MoveType 0 and CollisionType 1 or 2. The
// output pointers may each be null, and on a miss nothing is written through them.
EntityObjectClass* PhysicsClass::RayCastStatic(EntityKey ignore, const GV& from, const GV& to, GV* hit,
                                               float* distance, GV* normal) {
    EntityObjectClass* best = nullptr;
    float bestDistance = 1.0e9f;
    GV bestHit, bestNormal;
    // The radius is the full length of the segment around its start, so candidates beside and
    // behind the ray come along too; the shape test below sorts them out.
    for (EntityObjectClass* e : RangeA(from, (to - from).Length())) {
        if (e->key == ignore || !e->GetActor()) continue;
        const CEntityScript* script = CollisionTemplate(e);
        if (!script || script->MoveType != 0 || (script->CollisionType != 1 && script->CollisionType != 2)) continue;
        EntityCollisionBase* shape = e->GetCollisionBase();
        GV p, n;
        float d;
        if (shape && shape->IntersectSegment(from, to, kBoundsMin, kBoundsMax, e, &p, &n, &d) && d < bestDistance) {
            best = e;
            bestDistance = d;
            bestHit = p;
            bestNormal = n;
        }
    }
    if (best) {
        if (hit) *hit = bestHit;
        if (normal) *normal = bestNormal;
        if (distance) *distance = bestDistance;
    }
    return best;
}

// Casts against entities whatever their MoveType or CollisionType, as long as they have an actor
// and a collision template. Two results are tracked side by side, the nearest hit of all and the
// nearest hit of one key type, because the second may win without being the nearest.
EntityObjectClass* PhysicsClass::RayCastEntities(EntityKey ignore, const GV& from, const GV& to, GV* hit,
                                                 float* distance, GV* normal) {
    struct Best {
        EntityObjectClass* entity = nullptr;
        float distance = 1.0e9f;
        GV hit, normal;
    } nearest, item;
    for (EntityObjectClass* e : RangeCA(from, (to - from).Length())) {
        if (e->key == ignore || e->previewOnly || !e->GetActor() || !CollisionTemplate(e)) continue;
        const int kind = e->key.Kind();
        // Life is checked for these three kinds alone, so an entity of another kind, a player for
        // instance, can be hit whatever its life.
        if (KindIn(kind, {EntityKinds::kMonster, EntityKinds::kPet, EntityKinds::kTrap}) && LifeOf(e) <= 0) continue;
        EntityCollisionBase* shape = e->GetCollisionBase();
        GV p, n;
        float d;
        if (!shape || !shape->IntersectSegment(from, to, kBoundsMin, kBoundsMax, e, &p, &n, &d)) continue;
        if (d < nearest.distance) nearest = Best{e, d, p, n};
        if (e->key.type == 0x000B0000u && d < item.distance) item = Best{e, d, p, n};
    }
    if (!nearest.entity) return nullptr;
    // A dropped item a little behind what was hit is what the player meant.
    const Best& chosen = item.entity && item.distance < nearest.distance + 200.0f ? item : nearest;
    if (hit) *hit = chosen.hit;
    if (normal) *normal = chosen.normal;
    if (distance) *distance = chosen.distance;
    return chosen.entity;
}

// Builds temporary terrain triangles along the segment, keeps the nearest hit and gives the
// triangles back before returning. On a miss hit and distance are not written.
bool PhysicsClass::RayCastTerrain(const GV& from, const GV& to, GV* hit, float* distance, bool debugDraw) {
    std::vector<Triangle*> list;
    BuildTerrainTrianglesAlongSegment(list, from, to);
    GV best = to;
    // The starting value doubles as the mark for no hit, so it must match the one compared after
    // the loop.
    float bestDistance = 8999999488.0f;
    for (Triangle* t : list) {
        GV p;
        float d;
        if (t->IntersectSegment(from, to, &p, &d) && d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    // Drawing has to come before the release, since the list is emptied there and its triangles
    // return to the pool.
    if (debugDraw)
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance()) {
            static constexpr uint8_t kColour[4] = {128, 255, 0, 0};
            for (const Triangle* t : list) render->DrawDebugTriangle(t->p0, t->p1, t->p2, kColour, true);
        }
    ReleaseTriangles(list);
    if (!(bestDistance < 8999999488.0f)) return false;
    if (hit) *hit = best;
    if (distance) *distance = bestDistance;
    return true;
}

// Joins the terrain and entity casts. The end point is both input and output: it is moved to
// whichever hit is nearer and stays as it was when nothing is met. A null return can still mean
// that terrain was hit, which is what met tells the caller. The normal is written for an entity
// hit alone.
EntityObjectClass* PhysicsClass::RayPickEntity(EntityKey ignore, const GV& from, GV& to, GV* normal, bool* met) {
    GV terrainHit;
    float terrainDistance = 0.0f;
    const bool terrain = RayCastTerrain(from, to, &terrainHit, &terrainDistance, false);
    GV entityHit, entityNormal;
    float entityDistance = 0.0f;
    EntityObjectClass* entity = RayCastEntities(ignore, from, to, &entityHit, &entityDistance, &entityNormal);
    if (met) *met = terrain || entity;
    // At equal distance the entity wins over the terrain.
    if (entity && (!terrain || terrainDistance >= entityDistance)) {
        to = entityHit;
        if (normal) *normal = entityNormal;
        return entity;
    }
    if (terrain) to = terrainHit;
    return nullptr;
}

// Works like RayPickEntity, with the candidates narrowed to the static model category. There is no
// life test and no preference for items here, so the plain nearest shape is compared with the
// terrain.
EntityObjectClass* PhysicsClass::RayPickStatic(EntityKey ignore, const GV& from, GV& to, GV* normal, bool* met) {
    GV terrainHit;
    float terrainDistance = 0.0f;
    const bool terrain = RayCastTerrain(from, to, &terrainHit, &terrainDistance, false);
    EntityObjectClass* nearest = nullptr;
    float nearestDistance = 1.0e9f;
    GV nearestHit, nearestNormal;
    for (EntityObjectClass* e : RangeCA(from, (to - from).Length())) {
        if (e->key == ignore || e->previewOnly || !e->GetActor() || !(e->categoryMask & kCategoryStaticModel) ||
            !CollisionTemplate(e))
            continue;
        EntityCollisionBase* shape = e->GetCollisionBase();
        GV p, n;
        float d;
        if (shape && shape->IntersectSegment(from, to, kBoundsMin, kBoundsMax, e, &p, &n, &d) && d < nearestDistance)
            nearest = e, nearestDistance = d, nearestHit = p, nearestNormal = n;
    }
    if (met) *met = terrain || nearest;
    if (nearest && (!terrain || terrainDistance >= nearestDistance)) {
        to = nearestHit;
        if (normal) *normal = nearestNormal;
        return nearest;
    }
    if (terrain) to = terrainHit;
    return nullptr;
}

// Appends to the list without clearing it. The filter differs from RayCastStatic: that one demands
// MoveType 0, while this one refuses just MoveType 1 and the kinds listed below.
void PhysicsClass::CollectStaticObjects(EntityKey ignore, const GV& from, const GV& to,
                                        std::vector<EntityObjectClass*>& out) {
    for (EntityObjectClass* e : RangeCA(from, (to - from).Length())) {
        if (!e->GetActor() || e->key == ignore) continue;
        const CEntityScript* script = CollisionTemplate(e);
        if (!script || script->MoveType == 1) continue;
        if (KindIn(e->key.Kind(), {EntityKinds::kPlayer, EntityKinds::kMonster, EntityKinds::kNpc, EntityKinds::kPet,
                                   EntityKinds::kTrap}))
            continue;
        if (script->CollisionType == 1 || script->CollisionType == 2) out.push_back(e);
    }
}

// Gives the point an entity can reach on the straight way to the target, stopping short of the
// nearest object. The result may already hold the target when false is returned, so callers must
// go by the return value.
bool PhysicsClass::MoveUntilBlocked(EntityKey ignore, const GV& from, const GV& to, GV* result, bool keepHeight,
                                    float backOff) {
    float h;
    // The height itself is not used; this refuses a target that has no terrain under it.
    if (!TerrainHeight(to.x, to.z, &h)) return false;
    *result = to;
    GV a = from, b = to;
    // Levels the cast at the higher end: heights 10 and 30 both become 30. The copies a and b are
    // changed for the cast, and an unblocked move still returns the target with its own height.
    if (keepHeight) a.y = b.y = std::max(a.y, b.y);
    const float length = (b - a).Length();
    std::vector<EntityObjectClass*> objects;
    CollectStaticObjects(ignore, a, b, objects);
    if (objects.empty()) return true;
    float best = std::numeric_limits<float>::max();
    GV bestHit;
    for (EntityObjectClass* e : objects) {
        EntityCollisionBase* shape = e->GetCollisionBase();
        GV p, n;
        float d;
        if (shape && shape->IntersectSegment(a, b, kBoundsMin, kBoundsMax, e, &p, &n, &d) && d < best) {
            best = d;
            bestHit = p;
        }
    }
    if (best == std::numeric_limits<float>::max()) return true;
    if (best > length) return false;
    // Steps back from the hit towards the start. Going from x = 0 to x = 100 with a hit at 60 and
    // a backOff of 5, the entity ends at 55 before it is set on the ground.
    const GV back = bestHit + (a - b).Normalized() * backOff;
    Vector3 snapped = FromGfx(back);
    if (!SnapToGroundAbove(ignore, snapped, nullptr, 100.0f)) return false;
    *result = ToGfx(snapped);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The movement step

void PhysicsClass::ReleaseTriangles(std::vector<Triangle*>& list) {
    TrianglePool& pool = PhysicsTrianglePools::Main();
    for (Triangle* t : list) {
        t->ClearNeighbours();
        pool.Release(t);
    }
    list.clear();
}

// Runs one step and writes the new position into the record. Standing still or having no terrain
// height counts as success and changes nothing; false means that the entity was not found, is not
// a NetEntityClass2, or that the walker failed.
bool PhysicsClass::MoveEntity(MovementRecord& record, double elapsed) {
    // Holds the time step between 0.02 and 0.5, so a pause of 2 seconds moves the entity as far as
    // half a second would.
    const double dt = std::clamp(elapsed, double(0.02f), 0.5);
    GV forward, up, right;
    gfx::Matrix4 rotation;
    rotation.SetRotationAxes(record.angleX, record.angleY, 0.0f, forward, up, right);
    const GV v = forward * (0.5f * record.forwardSpeed) + right * (0.5f * record.sideSpeed);
    if (Dot(v, v) < 0.0001f) return true;
    float h;
    if (!TerrainHeight(record.position.x, record.position.z, &h)) return true;
    EntityObjectClass* found = g_pSceneGraph ? g_pSceneGraph->FindEntity(record.key) : nullptr;
    auto* mover = dynamic_cast<NetEntityClass2*>(found);
    if (!mover) return false;
    SurfaceWalker& walker = mover->collisionMover;
    const GV position = ToGfx(record.position);
    // Moved by something else since the last step: the walker forgets its floor.
    if (!walker.IsAtLastPosition(position) && !walker.IsFalling()) walker.Reset();

    // Half the size of the gathering cube. With unit axes, a forwardSpeed of 100, no side speed
    // and dt = 0.1, v is 50 long and r is 20, twice the walk's budget of 10.
    const float r = float(v.Length() * 4.0 * dt);
    const GV cubeMin = position - GV(r, r, r);
    const GV cubeMax = position + GV(r, r, r);
    std::vector<Triangle*>& list = m_list;
    list.clear();
    // Only what the walk can meet is gathered: the boxes of a crowd beyond the walk's reach (its
    // budget around where it starts, which the ground search may lift by a hundredth of its height)
    // are left out, when the walk could not tell them from the whole (below); the walker finds the
    // same ground, slides and falls as over all of them.
    std::vector<Triangle*>& terrain = m_terrainList;
    terrain.clear();
    // The terrain comes before the shapes because Gather may leave boxes out only once
    // StandsOnTerrain has found ground in this mesh.
    Triangle* start = BuildTerrainMesh(terrain, position, cubeMin, cubeMax);
    const bool withinReach = !walker.IsFalling() && StandsOnTerrain(terrain, position);
    const float budget = float(record.forwardSpeed * dt);
    // A negative budget counts as zero. For a budget of 10 at height 200, across is 11 and rise is
    // 15, the extra 4 leaving room for the ground search, which grows with the height.
    const float across = std::fmax(budget, 0.0f) + 1.0f, rise = across + 0.02f * std::fabs(position.y);
    const GV reachMin = position - GV(across, rise, across), reachMax = position + GV(across, rise, across);
    bool linked = false;
    std::vector<Triangle*>& owned = m_owned;
    owned.clear();
    const size_t gathered = Gather(record, list, owned, cubeMin, cubeMax, withinReach ? &reachMin : nullptr,
                                   withinReach ? &reachMax : nullptr, &linked);
    // Terrain triangles go into both lists: one is what the walker walks over, the other is what
    // must be returned to the pool.
    list.insert(list.end(), terrain.begin(), terrain.end());
    owned.insert(owned.end(), terrain.begin(), terrain.end());
    // Linked boxes alone on the ground: the stitching would add nothing (the terrain's own border
    // edges meet no other edge).
    walker.plainMesh = linked;

    walker.speed = record.forwardSpeed;
    GV out = position;
    // The triangle under the entity is passed as a starting point only when no shape contributes
    // triangles, as otherwise the floor could belong to a shape. The count includes boxes that
    // were left out, so leaving them out does not alter this choice.
    const int result = walker.Walk(position, ToGfx(record.target), &out, budget, list, gathered == 0 ? start : nullptr);
    walker.lastResult = result;
    // After a failure the walker starts afresh, the entity stays where it was, and its move target
    // is set to that same place.
    if (result == SurfaceWalker::kFailure) {
        walker.Reset();
        out = position;
    }
    record.position = FromGfx(out);
    if (result == SurfaceWalker::kFailure) mover->SetMoveTarget(out.x, out.y, out.z, 0, 1);
    // The copies go back to the pool; the boxes walked over as placed stay with their boxes.
    ReleaseTriangles(owned);
    list.clear();
    return result != SurfaceWalker::kFailure;
}

bool PhysicsClass::StandsOnTerrain(const std::vector<Triangle*>& terrain, const GV& position) {
    // The walker's own ground search, on the terrain: with a hit, the walk never looks for the nearest
    // triangle of all (which a far box's top could be).
    const GV from(position.x, 1.01f * position.y, position.z), to(position.x, 0.99f * position.y, position.z);
    for (const Triangle* t : terrain) {
        GV point;
        float distance;
        if (t->IntersectSegment(from, to, &point, &distance) && distance < 1000000.0f) return true;
    }
    return false;
}

// Gathers without a reach, so no shape is left out. The local list merely repeats the pointers and
// frees nothing when it goes; the caller has to pass its own list to ReleaseTriangles.
void PhysicsClass::GatherCollisionTriangles(const MovementRecord& record, std::vector<Triangle*>& list,
                                            const GV& cubeMin, const GV& cubeMax) {
    // Out of reach every triangle gathered is a copy: the list owns them all.
    std::vector<Triangle*> owned;
    Gather(record, list, owned, cubeMin, cubeMax, nullptr, nullptr, nullptr);
}

namespace {

// Touching boxes count as meeting, and so do boxes separated by no more than the slack: with a
// slack of 0.001, an edge at 5 meets one at 5.0005.
bool BoundsMeet(const GV& aMin, const GV& aMax, const GV& bMin, const GV& bMax, float slack) {
    return aMin.x <= bMax.x + slack && bMin.x <= aMax.x + slack && aMin.y <= bMax.y + slack &&
           bMin.y <= aMax.y + slack && aMin.z <= bMax.z + slack && bMin.z <= aMax.z + slack;
}

// Whether the triangle's bounds meet the box's.
bool TriangleMeets(const Triangle& t, const GV& low, const GV& high) {
    // True when all three corners lie beyond the same side. A triangle that merely passes by a
    // corner of the box is therefore kept, which costs a little work but loses none that crosses
    // it.
    const auto apart = [](float a, float b, float c, float lo, float hi) {
        return (a < lo && b < lo && c < lo) || (a > hi && b > hi && c > hi);
    };
    return !apart(t.p0.x, t.p1.x, t.p2.x, low.x, high.x) && !apart(t.p0.z, t.p1.z, t.p2.z, low.z, high.z) &&
           !apart(t.p0.y, t.p1.y, t.p2.y, low.y, high.y);
}

// An entity whose shape counts for the mover, as the gathering found it.
struct Counted {
    EntityObjectClass* entity;
    EntityCollisionBase* shape;
    bool flag;
    float margin;
    bool moving;  // a box that follows its entity
    bool near = true;
    bool small = true;   // no edge as long as the ground's
    bool alone = false;  // shares no corner with anything gathered
    CBoxCollisionBase::Placed placed;
};

// A placed box's twelve triangles as pool copies with the attribute, linked as the stitching would
// link them alone or not at all.
void AppendPlacedBox(std::vector<Triangle*>& list, std::vector<Triangle*>& owned,
                     const CBoxCollisionBase::Placed& placed, uint32_t attribute, bool linked) {
    TrianglePool& pool = PhysicsTrianglePools::Main();
    Triangle* copies[12];
    for (int i = 0; i < 12; ++i) {
        copies[i] = pool.Alloc();
        *copies[i] = placed.triangles[i];
        copies[i]->attribute = attribute;
        // The copy brought along the links of the placed triangle, which are cleared here so that
        // a copy never leads the walker into the box's own triangles.
        copies[i]->ClearNeighbours();
    }
    // Linking needs a second pass, because a triangle may link to one with a higher index whose
    // copy must exist first. A negative entry means that the edge has no neighbour.
    if (linked)
        for (int i = 0; i < 12; ++i)
            for (int e = 0; e < 3; ++e)
                if (placed.links[i][e] >= 0) {
                    copies[i]->neighbour[e] = copies[placed.links[i][e]];
                    copies[i]->neighbourEdge[e] = placed.linkEdges[i][e];
                }
    list.insert(list.end(), copies, copies + 12);
    owned.insert(owned.end(), copies, copies + 12);
}

}  // namespace

// Fills list with what the walker should meet and owned with the part that must be released. The
// return value counts the triangles as if no box had been left out, so it can exceed what was
// added. With a null reach pointer everything is gathered as copies.
size_t PhysicsClass::Gather(const MovementRecord& record, std::vector<Triangle*>& list, std::vector<Triangle*>& owned,
                            const GV& cubeMin, const GV& cubeMax, const GV* reachMin, const GV* reachMax,
                            bool* linked) {
    bool withinReach = reachMin && reachMax;
    if (linked) *linked = false;
    EntityObjectClass* mover = g_pSceneGraph ? g_pSceneGraph->FindEntity(record.key) : nullptr;
    if (!mover) return 0;
    const int moverKind = mover->key.Kind();
    using namespace EntityKinds;
    // For these kinds a mover without life gathers no shapes at all and is left with the terrain.
    if (KindIn(moverKind, {kPlayer, kMonster, kPet, kNpc2, kTrap, kStatue}) && LifeOf(mover) < 1) return 0;
    const GV centre = (cubeMin + cubeMax) * 0.5f;
    float margin = 0.0f;  // a mover without a box has none
    // The margin comes from the mover's own box, so a larger mover keeps further from moving
    // shapes: a Max().z of 10 gives 8.
    if (auto* box = dynamic_cast<CBoxCollisionBase*>(mover->GetCollisionBase()); box && box->GetBox())
        margin = std::fabs(0.8f * box->GetBox()->Max().z);
    const bool moverIsPlayer = moverKind == kPlayer;
    auto* living = dynamic_cast<CBiotic*>(mover);
    const TargetSelectClass* targets = living ? living->GetTargetSelect() : nullptr;
    const EntityKey attackTarget = targets ? targets->GetAttackTargetId() : EntityKey();
    const auto isAttackTarget = [&](const EntityObjectClass* e) {
        return targets && !e->key.IsNull() && attackTarget == e->key;
    };
    auto standing = [](const EntityObjectClass* e) {
        const uint32_t state = e->GetState();
        return (state == 0x60001 || state == 0x60005 || state == 0x60008 || state == 0x60015) && LifeOf(e) >= 1;
    };
    // Kept from call to call for their room (the movement step runs on the main thread only).
    static std::vector<Counted> counted;
    counted.clear();
    bool model = false;
    // The scene's answer copied into a list of the step's own (a nested query cannot change it).
    static std::vector<EntityObjectClass*> found;
    found.clear();
    if (g_pSceneGraph) {
        g_pSceneGraph->CollectInRangeCA(FromGfx(centre), centre.x - cubeMin.x);
        const auto& results = g_pSceneGraph->GetRangeResults();
        found.assign(results.begin(), results.end());
    }
    // Chooses what counts by the mover's kind. Players are blocked by other living kinds that are
    // standing, monsters by standing players but not by one another, and the remaining movers by
    // neither.
    for (EntityObjectClass* e : found) {
        if (e == mover) continue;
        const int kind = e->key.Kind();
        bool counts;
        if (moverKind == kPlayer) {
            if (KindIn(kind, {kNetItem, kMarkedItem, kMarkedItem2}))
                counts = false;
            else if (KindIn(kind, {kPlayer, kMonster, kNpc, kPet, kTrap}))
                counts = standing(e);
            else
                counts = true;
        } else if (moverKind == kMonster) {
            if (KindIn(kind, {kMonster, kNpc, kNetItem, kPet, kMarkedItem, kTrap, kMarkedItem2}))
                counts = false;
            else if (kind == kPlayer)
                counts = standing(e);
            else
                counts = true;
        } else {
            // This list also holds kStatue, which does count for players and monsters.
            counts = !KindIn(kind, {kPlayer, kMonster, kNpc, kNetItem, kMarkedItem, kMarkedItem2, kPet, kTrap, kStatue});
        }
        if (!counts || !e->GetActor()) continue;
        const CEntityScript* script = CollisionTemplate(e);
        if (!script || (script->CollisionType != 1 && script->CollisionType != 2)) continue;
        EntityCollisionBase* shape = e->GetCollisionBase();
        if (!shape) continue;
        model = model || shape->GetShape() == 2;
        // Shapes that move get the mover's margin and are flagged only as the attack target. Fixed
        // ones get no margin, and their flag is true for every mover that is not a player.
        if (script->MoveType != 0)
            counted.push_back({e, shape, isAttackTarget(e), margin, shape->GetShape() == 1, true, true, false, {}});
        else
            counted.push_back({e, shape, moverIsPlayer ? isAttackTarget(e) : true, 0.0f, false, true, true, false, {}});
    }
    // A model's ledge may carry the walker up beyond its reach: then everything is walked over.
    if (model) withinReach = false;
    size_t whole = 0;  // what the gathering of everything would give
    if (withinReach) {
        // A moving box that does not reach where the walk can go cannot be met this step, and it is
        // left out unless the mesh could link it to what
        // the walker meets: the stitching links only edges whose ends coincide, so a box that shares
        // no corner with another box (CBoxCollisionBase counts them as boxes are placed), and whose
        // edges are all shorter than the ground's (a terrain cell's side), is never reached. Such a
        // box met comes linked among its own twelve as the stitching would link it.
        constexpr float kSlack = 0.001f;
        const float groundEdge = m_terrain ? std::trunc(m_terrain->GetCellSize()) : 0.0f;
        for (Counted& c : counted) {
            if (!c.moving) continue;
            // The cast relies on moving being set for shape type 1 alone, in the loop above.
            c.placed = static_cast<CBoxCollisionBase*>(c.shape)->PlaceMovingTriangles(c.entity, c.margin);
            if (!c.placed.triangles) continue;
            // Counted before it is known whether the box is near, which keeps the returned total
            // the same when the box is then left out.
            whole += 12;
            // The diagonal of the bounds is at least as long as any edge of the box, so this errs
            // on the side of keeping it. With a cell of 100, a diagonal of 98 is small and one of
            // 99 is not. Without terrain no box is small, and so none is left out.
            c.small = (c.placed.max - c.placed.min).Length() < groundEdge - 1.0f;
        }
        // Counted once every box of the walk is placed where it stands.
        for (Counted& c : counted) {
            if (!c.moving || !c.placed.triangles) continue;
            const bool shares = *c.placed.sharedCorners > 0;
            // A box is dropped only if it is small, shares no corner and lies outside the reach;
            // failing one of these it stays, however far away it is.
            c.near = !c.small || shares || BoundsMeet(c.placed.min, c.placed.max, *reachMin, *reachMax, kSlack);
            c.alone = c.small && !shares;
        }
    }
    bool allLinked = true;
    for (const Counted& c : counted) {
        if (c.moving && withinReach) {
            if (!c.near || !c.placed.triangles) continue;
            // A box alone is walked over as placed: nothing writes to it (its links are all made, and no
            // other edge meets its corners); the walker's target keeps a copy of its own flag.
            if (c.alone && !c.flag) {
                // Only its triangles within the walk's reach: the others cannot be met, and their links
                // stay with the box.
                for (int i = 0; i < 12; ++i)
                    if (TriangleMeets(c.placed.triangles[i], *reachMin, *reachMax)) list.push_back(&c.placed.triangles[i]);
            } else
                AppendPlacedBox(list, owned, c.placed, c.flag ? TriangleAttr::kTarget : TriangleAttr::kMovingBox,
                                c.alone);
            allLinked = allLinked && c.alone;
            continue;
        }
        const size_t before = list.size();
        c.shape->CollectTriangles(c.entity, list, cubeMin, cubeMax, c.flag, c.margin);
        // CollectTriangles appends to list, so whatever lies past the old size is new and has to
        // be released after the walk.
        owned.insert(owned.end(), list.begin() + long(before), list.end());
        whole += list.size() - before;
        // A shape that added no triangles leaves the mesh fully linked; one that added some needs
        // the stitching.
        allLinked = allLinked && list.size() == before;
    }
    if (linked) *linked = withinReach && allLinked;
    return whole;
}

// Builds two linked triangles for each terrain cell the cube touches and returns the one under
// start, or null when start lies outside or nothing could be built.
Triangle* PhysicsClass::BuildTerrainMesh(std::vector<Triangle*>& list, const GV& start, const GV& cubeMin,
                                         const GV& cubeMax) {
    if (!m_terrain) return nullptr;
    const float cell = std::trunc(m_terrain->GetCellSize());
    if (!(cell >= 1.0f)) return nullptr;
    // With a cell of 100 and a cube from x = 250 to 330, the indices run from 2 to 4: three grid
    // points at 200, 300 and 400, hence two columns of cells.
    const float fi0 = std::trunc(cubeMin.x / cell), fi1 = std::trunc(cubeMax.x / cell + 1.0f);
    const float fj0 = std::trunc(cubeMin.z / cell), fj1 = std::trunc(cubeMax.z / cell + 1.0f);
    // A region far beyond any map (or not a number) builds nothing.
    if (!(fi1 - fi0 < 4096.0f && fj1 - fj0 < 4096.0f)) return nullptr;
    const int i0 = int(fi0), i1 = int(fi1), j0 = int(fj0), j1 = int(fj1);
    const int nx = i1 - i0 + 1, nz = j1 - j0 + 1;
    if (nx <= 1 || nz <= 1) return nullptr;
    std::vector<GV> grid(size_t(nx) * size_t(nz));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const float x = float(i0 + i) * cell, z = float(j0 + j) * cell;
            float h;
            // Heights are all read before a triangle is taken from the pool, so giving up here
            // leaves list unchanged and nothing to release.
            if (!m_terrain->GetHeight(x, z, &h)) return nullptr;
            grid[size_t(j) * nx + i] = GV(x, h, z);
        }
    TrianglePool& pool = PhysicsTrianglePools::Main();
    Triangle* found = nullptr;
    const int cols = nx - 1, rows = nz - 1;
    std::vector<Triangle*> previousRow(size_t(cols), nullptr);  // M of each column in the row before
    for (int j = 0; j < rows; ++j) {
        Triangle* previousM = nullptr;
        for (int i = 0; i < cols; ++i) {
            const GV& f = grid[size_t(j) * nx + i];
            const GV& g = grid[size_t(j + 1) * nx + i];
            const GV& hh = grid[size_t(j) * nx + i + 1];
            const GV& in = grid[size_t(j + 1) * nx + i + 1];
            // The cell is split along the diagonal from g to hh, which is edge 1 of both
            // triangles. Edge 0 lies on the cell's x side and edge 2 on its z side, so the links
            // below always join equal edge numbers. Changing the vertex order would break them.
            Triangle* l = pool.Alloc();
            l->SetVertices(f, g, hh);
            l->Update(TriangleAttr::kTerrain);
            l->ClearNeighbours();
            Triangle* m = pool.Alloc();
            m->SetVertices(in, hh, g);
            m->Update(TriangleAttr::kTerrain);
            m->ClearNeighbours();
            list.push_back(l);
            list.push_back(m);
            l->neighbour[1] = m, l->neighbourEdge[1] = 1;
            m->neighbour[1] = l, m->neighbourEdge[1] = 1;
            // Links are set in both directions at once, with the cell before in this row and,
            // further down, with the same column in the row before. Edges on the rim of the mesh
            // keep no neighbour.
            if (previousM) {
                l->neighbour[0] = previousM, l->neighbourEdge[0] = 0;
                previousM->neighbour[0] = l, previousM->neighbourEdge[0] = 0;
            }
            if (Triangle* below = previousRow[size_t(i)]) {
                l->neighbour[2] = below, l->neighbourEdge[2] = 2;
                below->neighbour[2] = l, below->neighbourEdge[2] = 2;
            }
            previousM = m;
            previousRow[size_t(i)] = m;
            if (!found && f.x <= start.x && start.x <= in.x && f.z <= start.z && start.z <= in.z)
                found = in.x + f.z - start.x >= start.z ? l : m;
        }
    }
    return found;
}

// Appends the two triangles of one cell, or none if a corner has no height. They come from the
// pool, so the caller must release them, and they get no links here, unlike those of
// BuildTerrainMesh.
void PhysicsClass::BuildTerrainCellTriangles(std::vector<Triangle*>& list, int cellX, int cellZ, int cellSize) {
    PhysicsClass* physics = GetInstance();
    const PhysicsTerrain* terrain = physics ? physics->m_terrain : nullptr;
    if (!terrain) return;
    const float x0 = float(cellX) * float(cellSize), z0 = float(cellZ) * float(cellSize);
    const float x1 = x0 + float(cellSize), z1 = z0 + float(cellSize);
    float h00, h10, h11, h01;
    if (!terrain->GetHeight(x0, z0, &h00) || !terrain->GetHeight(x1, z0, &h10) || !terrain->GetHeight(x1, z1, &h11) ||
        !terrain->GetHeight(x0, z1, &h01))
        return;
    const GV p00(x0, h00, z0), p10(x1, h10, z0), p11(x1, h11, z1), p01(x0, h01, z1);
    TrianglePool& pool = PhysicsTrianglePools::Main();
    Triangle* a = pool.Alloc();
    a->SetVertices(p00, p01, p10);
    Triangle* b = pool.Alloc();
    b->SetVertices(p11, p10, p01);
    list.push_back(a);
    list.push_back(b);
}

// Walks along the segment one cell length at a time and adds the cell at each point plus those at
// four points around it. The same cell may be added repeatedly, each time with triangles of its
// own; a nearest-hit search gives the same answer, and all of them need releasing.
void PhysicsClass::BuildTerrainTrianglesAlongSegment(std::vector<Triangle*>& list, const GV& from, const GV& to) {
    PhysicsClass* physics = GetInstance();
    const PhysicsTerrain* terrain = physics ? physics->m_terrain : nullptr;
    if (!terrain) return;
    const float cellF = std::trunc(terrain->GetCellSize());
    if (!(cellF >= 1.0f && cellF < 1.0e6f)) return;
    const int cell = int(cellF);
    const GV u = (to - from).Normalized();
    const GV s = gfx::Cross(kUp, u).Normalized();
    const GV w = gfx::Cross(u, s).Normalized();
    const float half = std::trunc(cellF * 0.5f);
    auto cellOf = [&](const GV& p) {
        const float cx = std::trunc(p.x / cellF), cz = std::trunc(p.z / cellF);
        // Points beyond any map cannot be covered.
        if (!(std::fabs(cx) < 1.0e8f && std::fabs(cz) < 1.0e8f)) return;
        BuildTerrainCellTriangles(list, int(cx), int(cz), cell);
    };
    // At most 51 points are taken, so with a cell of 100 the cover follows the segment for 5000
    // units from its start.
    for (int k = 0; k <= 50; ++k) {
        const GV p = from + u * (cellF * float(k));
        // Stops once the point has passed the end. For a segment of 250 and a cell of 100, the
        // points at 0, 100 and 200 are used and the one at 300 ends the loop; a direction that is
        // not a number ends it too.
        if (!(Dot(to - p, u) >= 0.0f)) break;
        cellOf(p);
        cellOf(p + s * half + w * half);
        cellOf(p + s * half - w * half);
        cellOf(p - s * half + w * half);
        cellOf(p - s * half - w * half);
    }
}
