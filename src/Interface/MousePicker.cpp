#include "Interface/MousePicker.h"

#include "Actor/SceneGraph.h"
#include "Actor/SpherePack.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/InputDeviceClass.h"

#include <cmath>

namespace {

// Distance along the ray to the sphere's first surface point; negative when the ray misses it.
float RayHitsSphere(const gfx::Vector3& origin, const gfx::Vector3& dir, const Vector3& centre, float radius) {
    const float ox = origin.x - centre.x, oy = origin.y - centre.y, oz = origin.z - centre.z;
    const float b = ox * dir.x + oy * dir.y + oz * dir.z;
    const float c = ox * ox + oy * oy + oz * oz - radius * radius;
    const float disc = b * b - c;
    if (disc < 0.0f) return -1.0f;
    const float t = -b - std::sqrt(disc);
    return t >= 0.0f ? t : (c <= 0.0f ? 0.0f : -1.0f);
}

}  // namespace

bool MousePickerClass::PickUnderCursor(bool moveTarget, EntityObjectClass*& entity, Vector3& ground) {
    entity = nullptr;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!camera || !input) return false;
    gfx::Vector3 origin, dir;
    if (!camera->GetPickRayAt(float(input->m_MouseX), float(input->m_MouseY), origin, dir)) return false;
    float nearest = kRayLength;
    if (g_pSceneGraph)
        for (EntityObjectClass* candidate : g_pSceneGraph->GetVisible()) {
            if (!candidate || !candidate->cullingSphere) continue;
            if (moveTarget && candidate == static_cast<EntityObjectClass*>(g_pPlayerEntity)) continue;
            const float t = RayHitsSphere(origin, dir, candidate->position, candidate->cullingSphere->radius);
            if (t >= 0.0f && t < nearest) {
                nearest = t;
                entity = candidate;
            }
        }
    // The ground: the first step along the ray that reaches the terrain, else the plane of the player.
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    const float floorY = g_pPlayerEntity ? g_pPlayerEntity->position.y : 0.0f;
    for (float t = 0.0f; t <= kRayLength; t += kGroundStep) {
        const float x = origin.x + dir.x * t, y = origin.y + dir.y * t, z = origin.z + dir.z * t;
        float height = floorY;
        if (terrain && !terrain->GetHeight(x, z, height)) height = floorY;
        if (y <= height) {
            ground = Vector3(x, height, z);
            return true;
        }
    }
    ground = Vector3(origin.x + dir.x * kRayLength, floorY, origin.z + dir.z * kRayLength);
    return true;
}
