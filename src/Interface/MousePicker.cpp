#include "Interface/MousePicker.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Actor/SpherePack.h"
#include "Actor/CollisionGeometry.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/ShaderMesh.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "Actor/NuvorActor.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Actor/CollisionBase.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "EntityObject/TargetSelect.h"
#include "Text/FontClass.h"
#include "quest/SiegeBuildingTypes.h"
#include "app/base/ConsoleVariables.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The bounds the collision shapes are asked with; no shape reads them.
const gfx::Vector3 kUnitMin(-1.0f, -1.0f, -1.0f), kUnitMax(1.0f, 1.0f, 1.0f);

NuvorCamera* EngineCamera() { return g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr; }

bool IsLivingKind(int kind) { return kind == 4 || kind == 27 || kind == 65; }

constexpr int kAniClientObject = 22, kSiegeBuilding = 50;
constexpr int kBoxShape = 1, kModelShape = 2;

int ShapeOf(const EntityObjectClass* entity) {
    const EntityCollisionBase* base = entity->GetCollisionBase();
    return base ? base->GetShape() : 0;
}

// The ray's direction along the ground, unit length (zero for a vertical ray).
gfx::Vector3 Horizontal(const gfx::Vector3& direction) {
    gfx::Vector3 h(direction.x, 0.0f, direction.z);
    const float length = h.Length();
    return length > 0.0f ? h * (1.0f / length) : gfx::Vector3();
}

bool MostlyVertical(const gfx::Vector3& n) {
    return std::fabs(n.y) >= std::fabs(n.x) && std::fabs(n.y) >= std::fabs(n.z);
}

// Where the segment from-to runs through the box: its parameters in and out, when it does.
bool SpanInBox(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& lo, const gfx::Vector3& hi,
               float& enter, float& leave) {
    const float a[3] = {from.x, from.y, from.z}, d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float mn[3] = {lo.x, lo.y, lo.z}, mx[3] = {hi.x, hi.y, hi.z};
    enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (a[i] < mn[i] || a[i] > mx[i]) return false;
            continue;
        }
        const float t0 = (mn[i] - a[i]) / d[i], t1 = (mx[i] - a[i]) / d[i];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave) return false;
    }
    return true;
}

// What the bounds of a figure's model parts say of the segment, before any triangle: whether it can
// meet the drawn body at all, and the span of the segment within the parts' bounds (grown by half for
// the limbs' play), where a meeting is looked for.
struct BodyReach {
    bool model = false;    // placed with a renderer: its triangles are what is met
    bool hasParts = false; // an actor with parts (for a model still on its way)
    bool bounded = false;  // the parts have bounds
    bool near = false;     // the segment passes through one part's bounds
    float enter = 0.0f, leave = 1.0f;
};

BodyReach ReachOf(const EntityObjectClass* entity, const gfx::Vector3& from, const gfx::Vector3& to) {
    BodyReach reach;
    const NuvorActorClass* actor = entity->GetActor();
    const NuvorActorInstance* instance = actor ? actor->GetActorInstance() : nullptr;
    NuvorRenderer* renderer = instance && instance->IsPlaced() && instance->GetModel() ? instance->GetModel()->GetRenderer()
                                                                                       : nullptr;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    reach.hasParts = actor && !actor->GetParts().empty();
    reach.model = renderer && resources;
    if (!reach.model) return reach;
    // The instance's world stands a z-up model up first; the part bounds are already upright.
    static gfx::Matrix4 up;
    static const bool upright = gfx::Inverse(up, NuvorActorInstance::ModelUpAxis());
    gfx::Matrix4 inverse;
    const bool framed = upright && gfx::Inverse(inverse, up * instance->GetWorld());
    reach.near = !framed;
    if (!framed) return reach;
    const gfx::Vector3 a = gfx::TransformCoord(from, inverse), b = gfx::TransformCoord(to, inverse);
    gfx::Vector3 allLo(1e30f, 1e30f, 1e30f), allHi(-1e30f, -1e30f, -1e30f);
    for (NuvorMesh* mesh : renderer->GetMeshes()) {
        gfx::Vector3 lo, hi;
        if (!NuvorActorInstance::PartBounds(mesh, lo, hi)) continue;
        reach.bounded = true;
        const gfx::Vector3 grow = (hi - lo) * 0.5f;
        lo = lo - grow, hi = hi + grow;
        allLo = gfx::Vector3(std::min(allLo.x, lo.x), std::min(allLo.y, lo.y), std::min(allLo.z, lo.z));
        allHi = gfx::Vector3(std::max(allHi.x, hi.x), std::max(allHi.y, hi.y), std::max(allHi.z, hi.z));
        float enter = 0.0f, leave = 0.0f;
        reach.near = reach.near || SpanInBox(a, b, lo, hi, enter, leave);
    }
    // Passing through a part's bounds, the segment is within the bounds of them all.
    if (reach.bounded && reach.near) SpanInBox(a, b, allLo, allHi, reach.enter, reach.leave);
    return reach;
}

// The figure's drawn body met by the segment, within the span its reach gives: the triangles its
// model is drawn with, posed as it now stands, the nearest meeting's distance from the start, its
// point and the face's normal. drawn is false when the model has no triangles to go by (a figure
// without model parts, or parts the reader cannot pose): its collision shape answers then, within the
// same span. So nothing of a figure is met before the distance its span starts at, which lets a sweep
// over a crowd take the figures nearest first and stop where none behind can be nearer.
bool MeetsDrawnBody(const EntityObjectClass* entity, const BodyReach& reach, const gfx::Vector3& from,
                    const gfx::Vector3& to, float& distance, gfx::Vector3& point, gfx::Vector3& normal, bool& drawn) {
    drawn = false;
    if (!reach.model) {
        // A model still on its way is not drawn yet: nothing of the figure lies under the pointer, and
        // its collision box, standing where it will be, named it where the screen shows only ground.
        drawn = reach.hasParts;
        return false;
    }
    if (reach.bounded && !reach.near) {
        drawn = true;  // the figure is drawn elsewhere: nothing of it lies on the segment
        return false;
    }
    const gfx::Vector3 along = to - from;
    const gfx::Vector3 a = from + along * reach.enter, b = from + along * reach.leave;
    float t = 0.0f;
    if (!ShaderMesh::FirstMeeting(*entity->GetActor()->GetActorInstance(), a, b, t, normal, drawn)) return false;
    point = a + (b - a) * t;
    distance = (point - from).Length();
    return true;
}

// An entity a click or the pointer may find by its figure: drawn (an actor, not a preview copy),
// living when it is of the living kinds.
bool FigureCandidate(EntityObjectClass* candidate) {
    if (!candidate || candidate == static_cast<EntityObjectClass*>(g_pPlayerEntity) || !candidate->GetActor() ||
        candidate->previewOnly || (candidate->categoryMask & kCategoryStaticModel))
        return false;
    if (IsLivingKind(candidate->GetKind())) {
        const auto* living = dynamic_cast<const CBiotic*>(candidate);
        if (!living || living->GetLife() <= 0) return false;
    }
    return true;
}

}  // namespace

bool MousePickerClass::PassesKindFilter(EntityObjectClass* entity) {
    switch (entity->GetKind()) {
        case 3: return SceneGraphClass::IsShownToLocalPlayer(entity);
        case 4: case 5: case 11: case 27: case 49: case 50: case 51: case 65: case 71: case 76: return true;
        default: return false;
    }
}

bool MousePickerClass::CursorRay(gfx::Vector3& start, gfx::Vector3& end, gfx::Vector3& direction,
                                 gfx::Vector3& nearStart) const {
    NuvorCamera* camera = EngineCamera();
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!g_pPlayerEntity || !camera || !input) return false;
    gfx::Vector3 origin;
    if (!camera->GetPickRayAt(float(input->m_MouseX), float(input->m_MouseY), origin, direction)) return false;
    end = origin + direction * kRayLength;
    start = nearStart = origin + direction * kRayStart;
    // A start still above the player on the screen moves up to 50 units before the player, so
    // roofs and walls between the camera and the player are not picked.
    const Vector3& p = g_pPlayerEntity->position;
    const gfx::Vector3 player(p.x, p.y, p.z);
    int sx = 0, sy = 0, px = 0, py = 0;
    if (camera->ProjectToScreen(start, sx, sy) && camera->ProjectToScreen(player, px, py) && sy + 5 < py)
        start = start + direction * std::max(0.0f, (start - player).Length() - kRayStart);
    return true;
}

EntityObjectClass* MousePickerClass::FigureOnRay(const gfx::Vector3& start, const gfx::Vector3& end, bool interactiveOnly,
                                                 gfx::Vector3& hit, float& distance, gfx::Vector3& normal) const {
    if (!g_pSceneGraph) return nullptr;
    g_pSceneGraph->CollectInRangeAll(Vector3(start.x, start.y, start.z), (end - start).Length());
    const float length = (end - start).Length();
    struct Met {
        EntityObjectClass* entity = nullptr;
        float distance = 1.0e9f;
        size_t order = 0;  // in the range query's: of two at one distance the first wins
        gfx::Vector3 hit, normal;
        bool Beats(const Met& other) const {
            return distance < other.distance || (distance == other.distance && order < other.order);
        }
    } nearest, item;
    const auto consider = [&](EntityObjectClass* candidate, const BodyReach& reach, size_t order) {
        if (reach.model && (!reach.bounded || reach.near)) ++m_counts.bodies;
        gfx::Vector3 p, n;
        float d = 0.0f;
        bool drawn = false;
        bool met = MeetsDrawnBody(candidate, reach, start, end, d, p, n, drawn);
        if (!drawn) {
            // No triangles to go by: the collision shape (its box or model) is what must be met.
            const gfx::Vector3 along = end - start;
            const gfx::Vector3 a = start + along * reach.enter;
            EntityCollisionBase* shape = candidate->GetCollisionBase();
            met = shape && shape->IntersectSegment(a, start + along * reach.leave, kUnitMin, kUnitMax, candidate, &p, &n, &d);
            if (met) d += length * reach.enter;
        }
        if (!met) return;
        const Met m{candidate, d, order, p, n};
        if (m.Beats(nearest)) nearest = m;
        if (candidate->key.type == 0x000B0000u && m.Beats(item)) item = m;
    };
    // The figures the segment reaches, with the distance before which none of it can be met.
    struct Reached {
        EntityObjectClass* entity;
        BodyReach reach;
        float from;  // where its span starts, from the segment's start
        size_t order;
    };
    static std::vector<Reached> reached;  // kept for its room: the picks of every frame
    reached.clear();
    const std::vector<EntityObjectClass*>& inRange = g_pSceneGraph->GetRangeResults();
    const bool plain = GetCVarValue("DeveloperPlainPick") != 0.0;
    for (size_t i = 0; i < inRange.size(); ++i) {
        EntityObjectClass* candidate = inRange[i];
        if (!candidate || (interactiveOnly && !IsInteractiveNetKind(candidate->key) && candidate->GetKind() != 65) ||
            !FigureCandidate(candidate) || (!interactiveOnly && !CollisionTemplate(candidate)))
            continue;
        const BodyReach reach = ReachOf(candidate, start, end);
        if (plain) {
            consider(candidate, reach, i);  // 1: every figure's triangles tested, for a comparison
            continue;
        }
        if (reach.model && reach.bounded && !reach.near) continue;  // drawn elsewhere
        reached.push_back(Reached{candidate, reach, length * reach.enter, i});
    }
    // Nearest first: a figure whose span starts beyond the nearest meeting cannot be nearer, and a
    // heap of money only counts within 200 behind it.
    std::sort(reached.begin(), reached.end(), [](const Reached& x, const Reached& y) {
        return x.from < y.from || (x.from == y.from && x.order < y.order);
    });
    for (const Reached& r : reached) {
        const float from = r.from - 0.01f - r.from * 1e-5f;  // the span's start, less its rounding
        if (from > nearest.distance + 200.0f) break;
        const bool money = r.entity->key.type == 0x000B0000u;
        if (from > nearest.distance && (!money || from > item.distance)) continue;
        consider(r.entity, r.reach, r.order);
    }
    // A dropped heap of money a little behind what was met is what the player meant.
    const Met& chosen = item.entity && item.distance < nearest.distance + 200.0f ? item : nearest;
    if (!chosen.entity) return nullptr;
    hit = chosen.hit, distance = chosen.distance, normal = chosen.normal;
    return chosen.entity;
}

EntityObjectClass* MousePickerClass::LabelledUnderCursor(const gfx::Vector3& eye, float& distance) const {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* labels = ui ? dynamic_cast<CEntityInfoSpriteInWorldMgr*>(ui->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId))
                      : nullptr;
    if (!input || !labels || !g_pSceneGraph) return nullptr;
    const int x = input->m_MouseX, y = input->m_MouseY;
    EntityObjectClass* nearest = nullptr;
    for (const CEntityInfoSpriteInWorldMgr::DrawnLabel& label : labels->DrawnLabels()) {
        if (x < label.rect.left || x >= label.rect.right || y < label.rect.top || y >= label.rect.bottom) continue;
        EntityObjectClass* entity = g_pSceneGraph->FindEntity(label.entity);
        if (!FigureCandidate(entity)) continue;
        const float d = (gfx::Vector3(entity->position.x, entity->position.y, entity->position.z) - eye).Length();
        // Of two names over each other the nearer figure's, drawn over the other.
        if (!nearest || d < distance) nearest = entity, distance = d;
    }
    return nearest;
}

bool MousePickerClass::PickUnderCursor(bool moveTarget, EntityObjectClass*& entity, Vector3& ground) {
    entity = nullptr;
    gfx::Vector3 start, end, direction, nearStart;
    if (!CursorRay(start, end, direction, nearStart)) return false;
    PhysicsClass* physics = PhysicsClass::GetInstance();
    gfx::Vector3 normal(0, 1, 0);
    bool met = false;
    // The ground and the static models from the start before the player; the figures from the
    // camera, by their drawn bodies: with the camera low behind the player most of the screen lies
    // above the player's feet, and the townsfolk or a wolf between the camera and the player are
    // what a person points at there, and a figure's collision box reaches past what is drawn of it.
    const gfx::Vector3 rayEnd = end;
    EntityObjectClass* hit = physics ? physics->RayPickStatic(g_pPlayerEntity->key, start, end, &normal, &met) : nullptr;
    const float metDistance = met ? (end - nearStart).Length() : 1.0e9f;
    gfx::Vector3 figureHit, figureNormal;
    float figureDistance = 0.0f;
    if (EntityObjectClass* figure = FigureOnRay(nearStart, rayEnd, false, figureHit, figureDistance, figureNormal);
        figure && figureDistance <= metDistance) {
        hit = figure, end = figureHit, normal = figureNormal, met = true;
        start = nearStart;
    }
    // A name drawn under the pointer picks its own figure, unless something nearer is drawn over it:
    // the ray through the name passes over that figure's head to whatever stands behind.
    float labelled = 0.0f;
    if (EntityObjectClass* named = LabelledUnderCursor(nearStart, labelled);
        named && (!met || labelled < (end - nearStart).Length())) {
        hit = named, met = true;
        end = gfx::Vector3(named->position.x, named->position.y, named->position.z);
        normal = gfx::Vector3(0.0f, 1.0f, 0.0f);
        start = nearStart;
    }
    m_rayStart = start;
    m_hitNormal = normal;
    ground = Vector3(end.x, end.y, end.z);
    TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect();
    m_debugKey = hit && GetCVarValue("SHOW_COLLISION") != 0.0 ? hit->key : EntityKey();
    if (!hit) {
        m_pickedKey = EntityKey();
        if (moveTarget && targets) targets->SetTargetId(EntityKey());
        m_pickPoint = ground;
        // A ray that meets neither the ground nor an entity in its whole length (far beyond what the
        // camera draws) points into the sky: there is no ground point under the cursor. Its end put
        // on the ground walked the player thousands of units away, past the map's edge.
        if (physics && !met) return false;
        if (physics) physics->SnapToGround(g_pPlayerEntity->key, ground, nullptr, 100);
        m_pickPoint = ground;
        return true;
    }
    if (moveTarget && targets) targets->SetTargetId(hit->key);
    AdjustPickPoint(hit, direction, normal, ground);
    m_pickPoint = ground;
    if (!PassesKindFilter(hit)) {
        m_pickedKey = EntityKey();
        return true;
    }
    LightPicked(hit);
    if (hit->GetKind() == kSiegeBuilding && !SiegeBuildings::IsSiegeBuilding(hit->key)) {
        m_pickedKey = EntityKey();
        return true;
    }
    m_pickedKey = hit->key;
    entity = hit;
    return true;
}

void MousePickerClass::LightPicked(EntityObjectClass* entity) {
    if (!IsInteractiveNetKind(entity->key)) return;
    gfx::Vector3 view(0.0f, 0.0f, 1.0f);
    if (NuvorCamera* camera = EngineCamera()) view = camera->GetDirection();
    view.Normalize();
    // Above the entity and toward the camera, so the lit side is the one the player sees.
    HighlightLight& light = m_highlight;
    light.entity = entity->key;
    light.position = Vector3(entity->position.x - view.x * 200.0f, entity->position.y + 150.0f - view.y * 200.0f,
                             entity->position.z - view.z * 200.0f);
    light.colour = Vector3(1.0f, 1.0f, 1.0f);
    light.attenuation = Vector3(0.0f, 0.0025f, 0.0f);
    light.intensity = 0.5f;
    light.range = 1000.0f;
    light.on = true;
    light.second = false;
}

void MousePickerClass::AdjustPickPoint(EntityObjectClass* hit, const gfx::Vector3& direction,
                                       const gfx::Vector3& normal, Vector3& point) const {
    const gfx::Vector3 along = Horizontal(direction);
    const int shape = ShapeOf(hit);
    PhysicsClass* physics = PhysicsClass::GetInstance();
    const bool staticModel = (hit->categoryMask & kCategoryStaticModel) != 0;
    if (!staticModel && hit->GetKind() != kAniClientObject) {
        // A character: the point goes 80 past where the ray met it, so a click on someone standing
        // in the way walks behind them; a point that would fall back behind the ray start stays there.
        if (hit->categoryMask & kCategoryCharacter) {
            const Vector3 past(point.x + along.x * 80.0f, point.y, point.z + along.z * 80.0f);
            const float ahead = (past.x - m_rayStart.x) * along.x + (past.z - m_rayStart.z) * along.z;
            point = ahead > 0.0f ? past : Vector3(m_rayStart.x, m_rayStart.y, m_rayStart.z);
            if (physics) physics->SnapToGround(g_pPlayerEntity->key, point, nullptr, 100);
        }
        return;
    }
    // A small client object, or the walkable top of a static model: the point lies just past where
    // the ray met it, on the ground the player walks to.
    if ((hit->GetKind() == kAniClientObject && shape == kBoxShape) ||
        (staticModel && !IsWallNormal(normal))) {
        point = Vector3(point.x + along.x * 50.0f, point.y, point.z + along.z * 50.0f);
        return;
    }
    if (shape != kModelShape) return;
    const gfx::Vector3 at(point.x, point.y, point.z);
    if (!MostlyVertical(normal)) {
        // A wall: the point stands 100 out from it.
        point = Vector3(at.x + normal.x * 100.0f, at.y + normal.y * 100.0f, at.z + normal.z * 100.0f);
        return;
    }
    // A floor or roof: a short look ahead and down for a wall close by, to stand 100 out from it.
    if (!physics) return;
    gfx::Vector3 probe(along.x, 0.5f, along.z);
    probe.Normalize();
    const gfx::Vector3 from(at.x, at.y + 100.0f, at.z);
    const gfx::Vector3 to = from + probe * 1000.0f;
    gfx::Vector3 wallHit, wallNormal;
    float distance = 0.0f;
    EntityObjectClass* wall = physics->RayCastStatic(g_pPlayerEntity->key, from, to, &wallHit, &distance, &wallNormal);
    if (!wall || ShapeOf(wall) != kModelShape || MostlyVertical(wallNormal)) return;
    const gfx::Vector3 offset = at - wallHit;
    const float gap = std::fabs(offset.x * wallNormal.x + offset.y * wallNormal.y + offset.z * wallNormal.z);
    if (gap >= 100.0f) return;
    point = Vector3(wallHit.x + wallNormal.x * 100.0f, wallHit.y + wallNormal.y * 100.0f,
                    wallHit.z + wallNormal.z * 100.0f);
}

void MousePickerClass::DrawCollisionDebug(double showCollision) {
    if (showCollision == 0.0) {
        m_debugKey = EntityKey();
        return;
    }
    EntityObjectClass* entity = g_pSceneGraph && m_debugKey.type != 0 ? g_pSceneGraph->FindEntity(m_debugKey) : nullptr;
    const EntityCollisionBase* base = entity ? entity->GetCollisionBase() : nullptr;
    NuvorCamera* camera = EngineCamera();
    FontClass* font = FontClass::GetInstance();
    if (!base || !camera || !font) return;
    int x = 0, y = 0;
    if (!camera->ProjectToScreen(gfx::Vector3(entity->position.x, entity->position.y, entity->position.z), x, y)) return;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(entity->key.type) : nullptr;
    font->PutStringToRect(2, gfx::Rect{x - 150, y, x + 150, y + 14}, 2, 0xFFFFFFFFu, 3, "[%s] - (%d) -(%d) [%f]",
                          script ? script->Name.c_str() : "", int(entity->key.Kind()), int(entity->key.SubType()),
                          double(base->boundingRadius));
}

MousePickerClass::PickCounts MousePickerClass::TakePickCounts() {
    const PickCounts taken = m_counts;
    m_counts = PickCounts();
    return taken;
}

EntityObjectClass* MousePickerClass::PickEntityUnderCursor() {
    struct Timed {
        PickCounts& counts;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Timed() {
            ++counts.picks;
            counts.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } timed{m_counts};
    gfx::Vector3 moved, end, direction, start;
    if (!CursorRay(moved, end, direction, start) || !g_pSceneGraph) return nullptr;
    // The figure a click there picks: met from the camera by its drawn body, or named under the
    // pointer. Preview copies (the style and costume windows' models) are pictures, never targets.
    gfx::Vector3 hit, normal;
    float nearestDistance = 1.0e9f;
    EntityObjectClass* nearest = FigureOnRay(start, end, true, hit, nearestDistance, normal);
    float labelled = 0.0f;
    if (EntityObjectClass* named = LabelledUnderCursor(start, labelled);
        named && (IsInteractiveNetKind(named->key) || named->GetKind() == 65) && (!nearest || labelled < nearestDistance))
        nearest = named;
    if (nearest && nearest->GetKind() == 3 && !SceneGraphClass::IsShownToLocalPlayer(nearest)) return nullptr;
    if (nearest && PassesKindFilter(nearest)) LightPicked(nearest);
    return nearest;
}
