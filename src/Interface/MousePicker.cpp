#include "Interface/MousePicker.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Actor/SpherePack.h"
#include "Actor/CollisionGeometry.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Actor/CollisionBase.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/TargetSelect.h"
#include "Text/FontClass.h"
#include "quest/SiegeBuildingTypes.h"
#include "app/base/ConsoleVariables.h"

#include <algorithm>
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

}  // namespace

bool MousePickerClass::PassesKindFilter(EntityObjectClass* entity) {
    switch (entity->GetKind()) {
        case 3: return SceneGraphClass::IsShownToLocalPlayer(entity);
        case 4: case 5: case 11: case 27: case 49: case 50: case 51: case 65: case 71: case 76: return true;
        default: return false;
    }
}

bool MousePickerClass::CursorRay(gfx::Vector3& start, gfx::Vector3& end, gfx::Vector3& direction) const {
    NuvorCamera* camera = EngineCamera();
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!g_pPlayerEntity || !camera || !input) return false;
    gfx::Vector3 origin;
    if (!camera->GetPickRayAt(float(input->m_MouseX), float(input->m_MouseY), origin, direction)) return false;
    end = origin + direction * kRayLength;
    start = origin + direction * kRayStart;
    // A start still above the player on the screen moves up to 50 units before the player, so
    // roofs and walls between the camera and the player are not picked.
    const Vector3& p = g_pPlayerEntity->position;
    const gfx::Vector3 player(p.x, p.y, p.z);
    int sx = 0, sy = 0, px = 0, py = 0;
    if (camera->ProjectToScreen(start, sx, sy) && camera->ProjectToScreen(player, px, py) && sy + 5 < py)
        start = start + direction * std::max(0.0f, (start - player).Length() - kRayStart);
    return true;
}

bool MousePickerClass::PickUnderCursor(bool moveTarget, EntityObjectClass*& entity, Vector3& ground) {
    entity = nullptr;
    gfx::Vector3 start, end, direction;
    if (!CursorRay(start, end, direction)) return false;
    PhysicsClass* physics = PhysicsClass::GetInstance();
    gfx::Vector3 normal(0, 1, 0);
    bool met = false;
    EntityObjectClass* hit = physics ? physics->RayPickEntity(g_pPlayerEntity->key, start, end, &normal, &met) : nullptr;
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

EntityObjectClass* MousePickerClass::PickEntityUnderCursor() {
    gfx::Vector3 start, end, direction;
    if (!CursorRay(start, end, direction) || !g_pSceneGraph) return nullptr;
    const float length = (end - start).Length();
    g_pSceneGraph->CollectInRangeAll(Vector3(start.x, start.y, start.z), length);
    EntityObjectClass* nearest = nullptr;
    float nearestDistance = 1.0e9f;
    for (EntityObjectClass* candidate : g_pSceneGraph->GetRangeResults()) {
        // Preview copies (the style and costume windows' models) are pictures, never targets.
        if (!candidate || candidate == static_cast<EntityObjectClass*>(g_pPlayerEntity) || !candidate->GetActor() ||
            candidate->previewOnly)
            continue;
        const int kind = candidate->GetKind();
        if (IsLivingKind(kind)) {
            const auto* living = dynamic_cast<const CBiotic*>(candidate);
            if (!living || living->GetLife() <= 0) continue;
        }
        if (!IsInteractiveNetKind(candidate->key) && kind != 65) continue;
        // The entity's own collision shape (its box or model) is what the cursor must touch.
        EntityCollisionBase* shape = candidate->GetCollisionBase();
        gfx::Vector3 hit, normal;
        float distance = 0.0f;
        if (shape && shape->IntersectSegment(start, end, kUnitMin, kUnitMax, candidate, &hit, &normal, &distance) &&
            distance < nearestDistance) {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    if (nearest && nearest->GetKind() == 3 && !SceneGraphClass::IsShownToLocalPlayer(nearest)) return nullptr;
    if (nearest && PassesKindFilter(nearest)) LightPicked(nearest);
    return nearest;
}
