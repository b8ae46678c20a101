/*
 * Switches placed effect objects on and off by player distance, active hours and war area, and
 * draws those that are on. The update step calls Activate or Deactivate and then advances the
 * effect list; the render step goes by the entity's active flag and queues that list. A separate
 * starter looks up the entity's template and creates the effect it names on the list.
 */
#include "effectengine/PlacedEffects.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/SoundEntities.h"
#include "tables/RegionMgr.h"

namespace {

const CEntityScript* TemplateOf(const EntityObjectClass* entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return scripts ? scripts->FindScript(entity->GetTypeWord()) : nullptr;
}

// Reads the player's position directly, so it may be called only once g_pPlayerEntity is known to
// be set.
float DistanceToPlayer(const EntityObjectClass* entity) {
    const Vector3& a = entity->position;
    const Vector3& b = g_pPlayerEntity->position;
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

}  // namespace

// An entity without an effect list is refused too, because the new effect is created on that list.
int StartTemplateEffect(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != EntityKinds::kEffect || !entity->GetEffectList()) return -1;
    const CEntityScript* script = TemplateOf(entity);
    if (!script || script->FileName.empty()) return -1;
    return CreateEffectByTemplateName(entity, 2, script->FileName, entity->GetEffectList());
}

// Expects a non-null entity; both frame steps test for that before calling. Without a region
// manager nothing is hidden.
bool IsPlacedEffectHidden(const EntityObjectClass* entity) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const uint32_t w = entity->GetTypeWord();
    // Two gate effects go while the player's side fights in the occupation war.
    if (regions && regions->IsInOccupationWarArea(entity->position))
        return (w == 0xC014B || w == 0xC014C) && g_pPlayerEntity &&
               (g_pPlayerEntity->occupationWarRole == 3 || g_pPlayerEntity->occupationWarRole == 4);
    return false;
}

void UpdatePlacedEffectObject(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != EntityKinds::kEffect) return;
    const CEntityScript* script = TemplateOf(entity);
    const bool hidden = IsPlacedEffectHidden(entity);
    if (!g_pPlayerEntity) {
        entity->Activate();
    } else if (DistanceToPlayer(entity) >= kPlacedEffectReach) {
        // Distance is tested before the hours, so an object at 25000 or farther is switched off
        // even during its active hours.
        entity->Deactivate();
    } else if (script && (script->ActivateTime != 0.0f || script->DeactivateTime != 0.0f)) {
        // Only a script with at least one non-zero hour gets here. A missing clock counts as hour
        // 0.
        EnviornmentSystemClass* clock = EnviornmentSystemClass::GetInstance();
        const int hour = clock ? int(clock->GetHourOfDay()) : 0;
        if (IsInSoundHours(script->ActivateTime, script->DeactivateTime, hour))
            entity->Activate();
        else
            entity->Deactivate();
    } else if (!hidden) {
        // Objects without hours are switched on here. One hidden by the war is left in whatever
        // state it had, neither switched on nor off.
        entity->Activate();
    }
    // A hidden object's effects are not advanced, so they continue from the same point once it is
    // visible again.
    if (hidden) return;
    if (CEntityEffectList* list = entity->GetEffectList(); list && list->GetCount() > 0) list->Update(1.0f);
}

void RenderPlacedEffectObject(EntityObjectClass* entity) {
    // The active flag is left by the update step, so drawing follows the last decision made there.
    if (!entity || entity->GetKind() != EntityKinds::kEffect || !entity->active) return;
    if (g_pPlayerEntity) {
        if (DistanceToPlayer(entity) >= kPlacedEffectReach) return;
        NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
        NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
        const Vector3& p = entity->position;
        // The view test uses a sphere of radius 500 around the position. Without a frustum the
        // test is skipped and the object is drawn.
        if (frustum && frustum->TestSphere(6, gfx::Vector3(p.x, p.y, p.z), 500.0f) == 2) return;
        if (IsPlacedEffectHidden(entity)) return;
    }
    // With no player entity this is reached straight away, without the distance, view and war
    // tests.
    RegisterEffectListForRender(entity->GetEffectList());
}
