/*
 * Keeps circular skill fences on the ground, decides which moves may cross their edges and draws
 * them as terrain decals. CreateFence builds a fence from skill data at the entity's position, and
 * it lives until its owner's removal, Clear, or the window timer that calls RemoveExpired. The
 * movement methods work from that list together with the linked owners kept in an entity's skill
 * slots: a bound entity is held inside, others are held out. The manager owns the fences through
 * raw pointers, and overlapping fences point at each other, so a single removal must also clear
 * those cross links.
 */
#include "Skill/CircleFenceManager.h"

#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/NuvorID.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/DeveloperTrace.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kModule[] = "Skill/Circle_Fence";

// Containment is measured on the ground plane with this, so height does not matter there, while
// overlap and nearness use the 3D distance below.
float DistanceXZ(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float Distance3(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Gives null for a null entity and for one that is not a CBiotic. The const is cast away so that
// const and changing callers can share one lookup.
CSkillSlotManager* SlotsOf(const EntityObjectClass* entity) {
    const CBiotic* living = dynamic_cast<const CBiotic*>(entity);
    return living ? const_cast<CSkillSlotManager*>(&living->skillSlots) : nullptr;
}

// Either of the two affects ties an entity to its own fence; null slots count as having none.
bool CarriesFenceAffect(const CSkillSlotManager* slots) { return slots && (slots->HasAffect(1070) || slots->HasAffect(1089)); }

float BoundingRadius(const EntityObjectClass* entity) {
    return entity->collisionBase ? entity->collisionBase->boundingRadius : 0.0f;
}

// Unit vector from the entity's position to its move target (3D); zero when it stands.
Vector3 MoveDirection(const EntityObjectClass* entity) {
    const NetEntityClass2* net = dynamic_cast<const NetEntityClass2*>(entity);
    if (!net) return Vector3();
    Vector3 d;
    Vector3Subtract(&d, net->GetMoveTarget(), entity->position);
    d.Normalize();
    return d;
}

Vector3 Ahead(const Vector3& from, const Vector3& dir, float length) {
    return Vector3(from.x + dir.x * length, from.y + dir.y * length, from.z + dir.z * length);
}

// A tie goes to the first point.
const Vector3& Nearer(const Vector3 points[2], const Vector3& to) {
    return Distance3(points[1], to) < Distance3(points[0], to) ? points[1] : points[0];
}

}  // namespace

// --- CircleFence ---

bool CircleFence::ContainsXZ(const Vector3& p) const { return DistanceXZ(p, centre) <= radius; }

// Touching counts as overlapping: radii 300 and 200 with centres 500 apart give true.
bool CircleFence::Overlaps(const CircleFence& other) const { return radius + other.radius >= Distance3(centre, other.centre); }

// --- CircleFenceManager ---

CircleFenceManager::CircleFenceManager() { StartTimer(); }

// The timer is killed only if it was started, so a failed start does not lead to a kill of an id
// that was never set.
CircleFenceManager::~CircleFenceManager() {
    Clear();
    if (m_timerRunning) plat::KillWindowTimer(plat::MainWindow::Handle(), kTimerId);
}

// Needs the main window to exist already; without it the start fails, is reported, and
// FenceTimerProc does not get to sweep expired fences.
bool CircleFenceManager::StartTimer() {
    const plat::WindowHandle window = plat::MainWindow::Handle();
    m_timerRunning = window && plat::SetWindowTimer(window, kTimerId, kTimerPeriodMs, FenceTimerProc) != 0;
    if (!m_timerRunning) NuvorException(10, "Fence Timer Error!", "no function info", kModule, 1136);
    return m_timerRunning;
}

void FenceTimerProc(plat::WindowHandle, uint32_t message, uintptr_t id, uint32_t) {
    if (message != plat::WM_TIMER || id != CircleFenceManager::kTimerId) return;
    static bool traced = false;
    if (!traced) {
        traced = true;
        DeveloperTrace("circle fences: timer 201 runs");
    }
    // The manager is looked up at each tick, so a tick that comes while there is none does
    // nothing.
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->RemoveExpired();
}

// Splits the list first and deletes afterwards, so m_fences never holds a dead pointer while the
// links are being cleared.
void CircleFenceManager::RemoveExpired() {
    const uint32_t now = plat::TickCount();
    std::vector<CircleFence*> kept;
    kept.reserve(m_fences.size());
    std::vector<CircleFence*> gone;
    for (CircleFence* f : m_fences) {
        // The unsigned subtraction stays right when the tick count wraps, and the signed cast
        // makes a fence with time left negative. Start 1000 and duration 5000 give -500 at tick
        // 5500, so it is kept; it goes once the value passes the grace time.
        if (int32_t(now - f->startTime - f->duration) > kExpiryGraceMs) gone.push_back(f);
        else kept.push_back(f);
    }
    m_fences.swap(kept);
    for (CircleFence* f : gone) {
        // Only the survivors need unlinking, since the expired fences are deleted in this same
        // loop.
        for (CircleFence* other : m_fences) other->overlaps.remove(f);
        delete f;
    }
}

// Returns null and adds nothing for a null entity, a level out of range or a skill without data.
// The returned fence still belongs to the manager, so callers must not delete it or keep it past
// its removal.
CircleFence* CircleFenceManager::CreateFence(EntityObjectClass* entity, uint16_t kind, uint8_t level, uint32_t startTime) {
    if (!entity || level >= kSkillLevelCount) return nullptr;
    const SkillLevelData* data = FindSkillData(kind) ? FindSkillLevelData(kind, level) : nullptr;
    if (!data) return nullptr;
    CircleFence* fence = new CircleFence;
    fence->radius = float(uint32_t(data->Param[3]));
    fence->duration = uint32_t(data->DurationTime);
    // The position is copied, so the fence stays where it was made when its owner walks on.
    fence->centre = entity->position;
    fence->owner = entity->key;
    fence->startTime = startTime;
    fence->decal.SetEnabled(true);
    // Links are made in both directions, so that either fence can be removed first. The new fence
    // joins m_fences only after this loop, or it would be found to overlap itself.
    for (CircleFence* other : m_fences) {
        if (!other->Overlaps(*fence)) continue;
        if (std::find(other->overlaps.begin(), other->overlaps.end(), fence) == other->overlaps.end())
            other->overlaps.push_back(fence);
        if (std::find(fence->overlaps.begin(), fence->overlaps.end(), other) == fence->overlaps.end())
            fence->overlaps.push_back(other);
    }
    m_fences.push_back(fence);
    return fence;
}

// Does nothing when the owner has no fence. The local player's link goes first, as its key is read
// from the fence, and the delete comes last.
void CircleFenceManager::RemoveFence(const EntityKey& owner) {
    CircleFence* fence = FindFenceByOwner(owner);
    if (!fence) return;
    if (g_pPlayerEntity && g_pPlayerEntity->skillSlots.HasLinkedEntity(fence->owner))
        g_pPlayerEntity->skillSlots.RemoveLinkedEntity(fence->owner);
    // The search cannot fail, because FindFenceByOwner took the pointer from this same list.
    m_fences.erase(std::find(m_fences.begin(), m_fences.end(), fence));
    for (CircleFence* other : m_fences) other->overlaps.remove(fence);
    delete fence;
}

// No links are cleared here, because the fences at both ends of them are deleted together.
void CircleFenceManager::Clear() {
    for (CircleFence* f : m_fences) delete f;
    m_fences.clear();
}

// Searches in order of creation, so with two fences of one owner the older is returned.
CircleFence* CircleFenceManager::FindFenceByOwner(const EntityKey& key) const {
    for (CircleFence* f : m_fences)
        if (f->owner == key) return f;
    return nullptr;
}

// Returns the oldest fence that covers the point, not the nearest. The height is passed along but
// has no effect on containment.
CircleFence* CircleFenceManager::FindFenceAt(float x, float y, float z) const {
    const Vector3 p(x, y, z);
    for (CircleFence* f : m_fences)
        if (f->ContainsXZ(p)) return f;
    return nullptr;
}

// The array must have room for the maximum; entries past the returned count are left unwritten.
int CircleFenceManager::CollectFencesAt(float x, float y, float z, CircleFence** out, int maximum) const {
    const Vector3 p(x, y, z);
    int n = 0;
    for (CircleFence* f : m_fences) {
        if (n >= maximum) break;
        if (f->ContainsXZ(p)) out[n++] = f;
    }
    return n;
}

// Nearness is measured to the centre, not the edge: a fence of radius 50 at 400 is preferred to
// one of radius 500 at 600, although the latter's edge is closer. Null means that no fence leaves
// the point outside.
CircleFence* CircleFenceManager::FindNearestFenceOutside(float x, float y, float z) const {
    const Vector3 p(x, y, z);
    CircleFence* best = nullptr;
    float bestDistance = 0.0f;
    for (CircleFence* f : m_fences) {
        if (f->ContainsXZ(p)) continue;
        const float d = Distance3(p, f->centre);
        if (!best || d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    return best;
}

// The points lie on the line through the centre that runs parallel to the move, not on the path
// itself. For a centre at (0, 0), radius 100 and a move from (0, 50) to (300, 50) they are (100,
// 0) and (-100, 0). The first is on the side the move heads for.
void CircleFenceManager::GetCrossPoints(const Vector3& start, const Vector3& end, const CircleFence& fence, Vector3 out[2]) {
    float dx = end.x - start.x, dz = end.z - start.z;
    float length = std::hypot(dx, dz);
    if (length == 0.0f) {
        // No horizontal move: the edge point nearest the start, towards +x from the centre itself.
        dx = start.x - fence.centre.x;
        dz = start.z - fence.centre.z;
        length = std::hypot(dx, dz);
        if (length == 0.0f) {
            dx = 1.0f;
            dz = 0.0f;
            length = 1.0f;
        }
        out[0] = Vector3(fence.centre.x + dx / length * fence.radius, 0.0f, fence.centre.z + dz / length * fence.radius);
        out[1] = out[0];
    } else {
        // The unit direction gives the same points as the slope form and stays finite along z.
        const float ux = dx / length, uz = dz / length;
        out[0] = Vector3(fence.centre.x + ux * fence.radius, 0.0f, fence.centre.z + uz * fence.radius);
        out[1] = Vector3(fence.centre.x - ux * fence.radius, 0.0f, fence.centre.z - uz * fence.radius);
    }
    // Each point on the ground; where no loaded map piece covers it, at the centre's height.
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    for (int i = 0; i < 2; ++i) {
        float height = 0.0f;
        out[i].y = terrain && terrain->GetHeight(out[i].x, out[i].z, height) ? height : fence.centre.y;
    }
}

// Works in two modes. A bound player whose target lies outside a fence gets an edge point near the
// target, so the walk ends at the border; an unbound player aiming into a fence gets the edge
// point on the near side. Without a player the target comes back unchanged.
Vector3 CircleFenceManager::ClampMoveTarget(const Vector3& target) const {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return target;
    const CSkillSlotManager& slots = player->skillSlots;
    const Vector3 p = player->position;
    Vector3 result = target;
    Vector3 edge[2];
    if (slots.IsFenceBound()) {
        CircleFence* own = FindFenceByOwner(player->key);
        if (CarriesFenceAffect(&slots) && own && !own->ContainsXZ(target)) {
            GetCrossPoints(p, target, *own, edge);
            // With the centre at the origin, radius 100 and a target at x = 300, the points at 100
            // and -100 are 200 and 400 away, so x = 100 is taken.
            result = Nearer(edge, target);
        }
        for (const EntityKey& key : slots.GetLinkedEntities()) {
            CircleFence* f = FindFenceByOwner(key);
            if (!f || f->ContainsXZ(target)) continue;
            // Each linked fence is tested against the original target, so when the target lies
            // outside several of them the last one in the list decides.
            GetCrossPoints(p, target, *f, edge);
            result = Nearer(edge, target);
        }
        return result;
    }
    CircleFence* found[kMaxFencesAt];
    const int n = CollectFencesAt(target.x, target.y, target.z, found, kMaxFencesAt);
    if (n == 0) return result;
    // Among the fences covering the target, the one whose centre is closest to the player stands
    // for the obstacle.
    CircleFence* nearest = found[0];
    for (int i = 1; i < n; ++i)
        if (Distance3(found[i]->centre, p) < Distance3(nearest->centre, p)) nearest = found[i];
    GetCrossPoints(p, target, *nearest, edge);
    // Here the nearer point is measured from the player: coming from x = 300 towards the centre of
    // a fence with radius 100, the walk stops at x = 100 and not at the far side.
    return Nearer(edge, p);
}

// Tests run from staying in to staying out: the entity's own fence, the local player's linked
// fences, for other entities the fences they stand in, and last the nearest fence they are outside
// of. The first refusal ends it. This is more than a query, since the local player may be pulled
// inside on the way.
bool CircleFenceManager::IsMoveBlocked(EntityObjectClass* entity) {
    if (!entity) return false;
    CSkillSlotManager* slots = SlotsOf(entity);
    // A standing entity has a zero direction, so the points tested below are its own position.
    const Vector3 dir = MoveDirection(entity);
    if (CarriesFenceAffect(slots))
        if (CircleFence* own = FindFenceByOwner(entity->key))
            if (!own->CheckStayInside(Ahead(entity->position, dir, 100.0f))) return true;
    const bool local = g_pPlayerEntity && entity == static_cast<EntityObjectClass*>(g_pPlayerEntity);
    if (local && slots && !slots->GetLinkedEntities().empty()) {
        // The keys are copied because PullInside moves the player and may send its position during
        // the loop, which should not depend on the live list.
        const std::list<EntityKey> keys = slots->GetLinkedEntities();
        for (const EntityKey& key : keys) {
            CircleFence* f = FindFenceByOwner(key);
            if (!f) continue;
            // The pull comes before the test, so the point ahead is taken from the corrected
            // position.
            if (!f->ContainsXZ(entity->position)) PullInside(f, entity);
            if (!f->CheckStayInside(Ahead(entity->position, dir, 100.0f))) return true;
        }
    }
    if (!local) {
        CircleFence* found[kMaxFencesAt];
        const Vector3& e = entity->position;
        const int n = CollectFencesAt(e.x, e.y, e.z, found, kMaxFencesAt);
        for (int i = 0; i < n; ++i)
            if (!found[i]->CheckStayInside(Ahead(e, dir, 100.0f))) return true;
    }
    const Vector3& e = entity->position;
    CircleFence* outside = FindNearestFenceOutside(e.x, e.y, e.z);
    // The owner may walk into its own fence from outside; for others the nearest fence is a wall.
    if (!outside || outside->owner == entity->key) return false;
    // The step is as long as the bounding radius, so the body's edge and not its middle is tested.
    // The height is kept, as the step is horizontal.
    const float reach = BoundingRadius(entity);
    const Vector3 step(e.x + dir.x * reach, e.y, e.z + dir.z * reach);
    return !outside->CheckStayOutside(step);
}

// True for a bound entity even when it stands outside the circles, and for an unbound one that
// happens to stand in any fence.
bool CircleFenceManager::IsFenced(const EntityObjectClass* entity) const {
    if (!entity) return false;
    const CSkillSlotManager* slots = SlotsOf(entity);
    if (slots && slots->IsFenceBound()) return true;
    return FindFenceAt(entity->position.x, entity->position.y, entity->position.z) != nullptr;
}

// Links whose owner has no fence are passed over, and an entity without skill slots counts as
// inside.
bool CircleFenceManager::IsInsideLinkedFences(const EntityObjectClass* entity) const {
    const CSkillSlotManager* slots = entity ? SlotsOf(entity) : nullptr;
    if (!slots) return true;
    for (const EntityKey& key : slots->GetLinkedEntities()) {
        const CircleFence* f = FindFenceByOwner(key);
        if (f && !f->ContainsXZ(entity->position)) return false;
    }
    return true;
}

// Repairs what IsInsideLinkedFences reports. With several links the pulls follow one another, and
// each starts from the position the last one left.
void CircleFenceManager::PullBackLinked(EntityObjectClass* entity) {
    CSkillSlotManager* slots = entity ? SlotsOf(entity) : nullptr;
    if (!slots) return;
    const std::list<EntityKey> keys = slots->GetLinkedEntities();
    for (const EntityKey& key : keys)
        if (CircleFence* f = FindFenceByOwner(key); f && !f->ContainsXZ(entity->position)) PullInside(f, entity);
}

bool CircleFenceManager::PullInside(CircleFence* fence, EntityObjectClass* entity) {
    if (!fence || !entity) return false;
    const Vector3 e = entity->position;
    const float d = Distance3(e, fence->centre);
    // The 3D distance is never shorter than the horizontal one, so an entity that ContainsXZ found
    // outside does not end up in this branch.
    if (d < fence->radius) {
        NuvorException(10, "Damn It!", "no function info", kModule, 777);
        return false;
    }
    Vector3 towards;
    Vector3Subtract(&towards, fence->centre, e);
    towards.Normalize();
    // With distance 600, radius 500 and bounding radius 30 the entity moves 180 and ends 420 from
    // the centre, so its body clears the edge by 50.
    const float length = (d - fence->radius) + BoundingRadius(entity) + 50.0f;
    const Vector3 moved = Ahead(e, towards, length);
    // The move goes through the scene graph when there is one, so that the graph takes part in it;
    // the direct write is the fallback.
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(entity, moved.x, moved.y, moved.z);
    else entity->position = moved;
    // The server must know where the fence put the local player, or its next move starts elsewhere.
    if (CPlayer* local = g_pPlayerEntity; local && entity == static_cast<EntityObjectClass*>(local) &&
                                          Vector3Differs(local->position, local->serverPosition))
        local->SendPositionUpdate();
    return true;
}

// Placing and drawing share this filter, so both apply the same range and view tests. Nothing is
// visited without a camera and its frustum. The plain distance test comes first and spares far
// fences the frustum test, whose result 2 is treated as out of view.
template <typename Fn>
void CircleFenceManager::ForEachVisibleFence(Fn fn) {
    Nuvor3D* root = g_pNuvor3D;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (!camera || !frustum) return;
    const gfx::Vector3& eye = camera->GetPosition();
    const Vector3 eyePoint(eye.x, eye.y, eye.z);
    for (CircleFence* f : m_fences) {
        if (Distance3(f->centre, eyePoint) >= kDecalRange) continue;
        if (frustum->TestSphere(6, gfx::Vector3(f->centre.x, f->centre.y, f->centre.z), f->radius) == 2) continue;
        fn(*f);
    }
}

// The mesh is given the diameter on both sides: radius 300 makes a square of 600. DrawDecals
// renders what is built here, so this step belongs before it.
void CircleFenceManager::PlaceDecals() {
    ForEachVisibleFence([](CircleFence& f) { f.decal.BuildMesh(f.centre, 2.0f * f.radius, 2.0f * f.radius, false); });
}

void CircleFenceManager::DrawDecals() {
    KavelTerrainDecalPlaneTextureManager* textures = KavelTerrainDecalPlaneTextureManager::GetInstance();
    ForEachVisibleFence([textures](CircleFence& f) {
        // Without a texture manager an empty handle is set, which replaces any texture the decal
        // held before.
        f.decal.SetTexture(textures ? textures->GetTexture(kDecalTexture) : ResHandle());
        f.decal.Render(kDecalTexture);
    });
}
