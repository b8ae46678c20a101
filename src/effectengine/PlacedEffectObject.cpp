/*
 * Decides each frame whether a placed effect is shown, runs its effects and queues them for
 * drawing. The update step weighs player distance, active hours and the war rules and leaves its
 * answer in the entity's effectShown flag, which the render step reads. Both steps ignore null and
 * entities of another kind. The war check is made separately in each step, because hiding by war
 * does not clear the flag.
 */
#include "effectengine/PlacedEffectObject.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/SoundEntities.h"
#include "tables/RegionMgr.h"
#include "app/base/ConsoleVariables.h"
#include "app/state/DebugLogs.h"

namespace {

const CEntityScript* ScriptOf(const EntityObjectClass* entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return scripts ? scripts->FindScript(entity->GetTypeWord()) : nullptr;
}

// Needs the player entity, so callers test g_pPlayerEntity first. The distance is measured in
// three dimensions, height included.
float DistanceToPlayer(const EntityObjectClass* entity) {
    const Vector3& p = g_pPlayerEntity->position;
    const Vector3& q = entity->position;
    return Vector3(q.x - p.x, q.y - p.y, q.z - p.z).Length();
}

// Runs each frame while the object is shown. Only an empty list gets a new effect, so a running
// one is not doubled, and one that has finished and left the list is started again.
void Show(EntityObjectClass* entity) {
    CEntityEffectList* list = entity->GetEffectList();
    if (list && list->GetCount() == 0)
        StartTemplateEffect(entity, 2, EntityScriptManager::GetInstance(), entity->GetTypeWord(), entity->GetId(), list);
    entity->effectShown = 1;
}

// Only on the change: stopping again each frame would restart the end keys of finishing effects.
void Hide(EntityObjectClass* entity) {
    if (!entity->effectShown) return;
    CEntityEffectList* list = entity->GetEffectList();
    if (list && list->GetCount() != 0) list->Stop(-1, true);
    entity->effectShown = 0;
}

}  // namespace

bool IsPlacedEffectHidden(const EntityObjectClass* entity) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!entity || !regions) return false;
    const uint32_t w = entity->GetTypeWord();
    // The occupation war area settles the answer by itself: an object inside it does not reach the
    // room test below.
    if (regions->IsInOccupationWarArea(entity->position)) {
        // Two gate effects go while the player's side fights in the occupation war.
        return (w == 0xC014B || w == 0xC014C) && g_pPlayerEntity &&
               (g_pPlayerEntity->occupationWarRole == 3 || g_pPlayerEntity->occupationWarRole == 4);
    }
    const Vector3& p = entity->position;
    if ((p.x > 0.0f || p.z > 0.0f) && regions->IsInRooms1002To1006(p)) return !PvPBattlefieldState::IsEnvironmentObjectVisible(w);
    return false;
}

void UpdatePlacedEffectObject(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != EntityKinds::kEffect) return;
    // Worked out once, before the branches, because both the choice to show and the run of the
    // effect list depend on it.
    const bool hidden = IsPlacedEffectHidden(entity);
    if (!g_pPlayerEntity) {
        Show(entity);
    } else if (DistanceToPlayer(entity) < kPlacedEffectRange) {
        const CEntityScript* script = ScriptOf(entity);
        // A missing script gives 0 for both hours, the same as a script without hours, so the
        // object is then governed by distance and war alone.
        const float start = script ? script->ActivateTime : 0.0f, end = script ? script->DeactivateTime : 0.0f;
        if (start != 0.0f || end != 0.0f) {
            const EnviornmentSystemClass* clock = EnviornmentSystemClass::GetInstance();
            // Without a clock the hour counts as 0, so hours are then judged as at midnight.
            if (IsInActiveHours(start, end, clock ? clock->hour : 0))
                Show(entity);
            else
                Hide(entity);
        } else if (!hidden) {
            Show(entity);  // while the war hides it, it stays as it was
        }
    } else {
        // Reached from exactly 25000 units on, as the range test above is strict.
        Hide(entity);
    }
    // While the war hides it, its effects stand still too.
    if (hidden) return;
    // Runs after the show or hide decision, so an effect started in this frame gets its first step
    // at once.
    if (CEntityEffectList* list = entity->GetEffectList()) list->Update(1.0f);
}

void RenderPlacedEffectObject(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != EntityKinds::kEffect) return;
    const Vector3& p = entity->position;
    if (g_pPlayerEntity && DistanceToPlayer(entity) < kPlacedEffectRange) {
        NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
        const NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
        // A result of 2 ends the whole call, the status text below included. With no camera or
        // frustum the object counts as in view.
        if (frustum && frustum->TestSphere(6, gfx::Vector3(p.x, p.y, p.z), kPlacedEffectViewRadius) == 2) return;
        // The war check is repeated because the update step may leave effectShown set on a hidden
        // object.
        if (entity->effectShown && !IsPlacedEffectHidden(entity)) RegisterEffectListForRender(entity->GetEffectList());
    } else if (!g_pPlayerEntity && entity->effectShown) {
        // With no player there is neither a distance nor a view test; the flag alone decides.
        RegisterEffectListForRender(entity->GetEffectList());
    }
    // The developers' look at every placed effect: its effect, hours, state and running effects.
    if (GetCVarValue("SHOW_ALL_EFFECT_ENTITY_STATUS") == 0.0) return;
    const CEntityScript* script = ScriptOf(entity);
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    int x = 0, y = 0;
    // The projection comes last, since it needs the camera and fills x and y for the text. An
    // object that cannot be projected gets no text.
    if (!script || !camera || !camera->ProjectToScreen(gfx::Vector3(p.x, p.y, p.z), x, y)) return;
    const CEntityEffectList* list = entity->GetEffectList();
    // The letter in brackets shows the flag: A while shown, D while not. The count is cast to int
    // to match %d in the format.
    QueueDebugText(x, y, entity->effectShown ? "%s[%f,%f] : (A)-(%d)" : "%s[%f,%f] : (D)-(%d)", script->FileName.c_str(),
                   double(script->ActivateTime), double(script->DeactivateTime), list ? int(list->GetCount()) : 0);
}
