#include "Interface/MousePicker.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Actor/SpherePack.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/TargetSelect.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance along the unit ray to the sphere's first surface point; negative when the ray misses it.
float RayHitsSphere(const gfx::Vector3& origin, const gfx::Vector3& dir, const Vector3& centre, float radius) {
    const float ox = origin.x - centre.x, oy = origin.y - centre.y, oz = origin.z - centre.z;
    const float b = ox * dir.x + oy * dir.y + oz * dir.z;
    const float c = ox * ox + oy * oy + oz * oz - radius * radius;
    const float disc = b * b - c;
    if (disc < 0.0f) return -1.0f;
    const float t = -b - std::sqrt(disc);
    return t >= 0.0f ? t : (c <= 0.0f ? 0.0f : -1.0f);
}

NuvorCamera* EngineCamera() { return g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr; }

bool IsLivingKind(int kind) { return kind == 4 || kind == 27 || kind == 65; }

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
    EntityObjectClass* hit = physics ? physics->RayPickEntity(g_pPlayerEntity->key, start, end, &normal) : nullptr;
    m_rayStart = start;
    m_hitNormal = normal;
    ground = Vector3(end.x, end.y, end.z);
    TargetSelectClass* targets = g_pPlayerEntity->GetTargetSelect();
    if (!hit) {
        m_pickedKey = EntityKey();
        if (physics) physics->SnapToGround(g_pPlayerEntity->key, ground, nullptr, 100);
        m_pickPoint = ground;
        if (moveTarget && targets) targets->SetTargetId(EntityKey());
        return true;
    }
    if (moveTarget && targets) targets->SetTargetId(hit->key);
    m_pickPoint = ground;
    if (!PassesKindFilter(hit)) {
        m_pickedKey = EntityKey();
        return true;
    }
    m_pickedKey = hit->key;
    entity = hit;
    return true;
}

EntityObjectClass* MousePickerClass::PickEntityUnderCursor() {
    gfx::Vector3 start, end, direction;
    if (!CursorRay(start, end, direction) || !g_pSceneGraph) return nullptr;
    const float length = (end - start).Length();
    g_pSceneGraph->CollectInRangeAll(Vector3(start.x, start.y, start.z), length);
    EntityObjectClass* nearest = nullptr;
    float nearestDistance = 1.0e9f;
    for (EntityObjectClass* candidate : g_pSceneGraph->GetRangeResults()) {
        if (!candidate || candidate == static_cast<EntityObjectClass*>(g_pPlayerEntity) || !candidate->GetActor() ||
            !candidate->cullingSphere)
            continue;
        const int kind = candidate->GetKind();
        if (IsLivingKind(kind)) {
            const auto* living = dynamic_cast<const CBiotic*>(candidate);
            if (!living || living->GetLife() <= 0) continue;
        }
        if (!IsInteractiveNetKind(candidate->key) && kind != 65) continue;
        const float t = RayHitsSphere(start, direction, candidate->position, candidate->cullingSphere->radius);
        if (t >= 0.0f && t <= length && t < nearestDistance) {
            nearestDistance = t;
            nearest = candidate;
        }
    }
    if (nearest && nearest->GetKind() == 3 && !SceneGraphClass::IsShownToLocalPlayer(nearest)) return nullptr;
    return nearest;
}
