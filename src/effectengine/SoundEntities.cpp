#include "effectengine/SoundEntities.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"

namespace {

float DistanceTo(const gfx::Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

int PlayAmbient(const gfx::Vector3& position, const std::string& name, float volume, float minDistance, bool loop) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (!sound || !g_pPlayerEntity || DistanceTo(position, g_pPlayerEntity->position) >= kAmbientSoundReach)
        return -1;
    std::string file = name;
    return sound->PlaySound3D(file, position, loop, minDistance, 1000000000.0f, volume, 0);
}

}  // namespace

int PlayAmbientSound(const gfx::Vector3& position, const std::string& name, float volume, float minDistance) {
    return PlayAmbient(position, name, volume, minDistance, false);
}

int PlayAmbientSoundLooped(const gfx::Vector3& position, const std::string& name, float volume, float minDistance) {
    return PlayAmbient(position, name, volume, minDistance, true);
}

bool IsInActiveHours(float activateTime, float deactivateTime, int hour) {
    if (activateTime == 0.0f && deactivateTime == 0.0f) return true;
    const float h = float(hour);
    if (activateTime < deactivateTime) return activateTime <= h && h < deactivateTime;
    return h >= activateTime || h < deactivateTime;
}

void UpdateAmbientSoundEntity(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != EntityKinds::kSound || !g_pPlayerEntity) return;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script =
        dynamic_cast<const CSoundEntityScript*>(scripts ? scripts->FindScript(entity->GetTypeWord()) : nullptr);
    const Vector3& p = entity->position;
    const gfx::Vector3 at(p.x, p.y, p.z);
    bool shown = script && DistanceTo(at, g_pPlayerEntity->position) < kAmbientSoundReach;
    if (shown) {
        EnviornmentSystemClass* clock = EnviornmentSystemClass::GetInstance();
        const int hour = clock ? int(clock->GetHourOfDay()) : 0;
        shown = IsInActiveHours(script->ActivateTime, script->DeactivateTime, hour);
    }
    if (shown)
        entity->Activate();
    else
        entity->Deactivate();
    if (!entity->active) return;
    const double now = EffectTimeNow();
    const float delta = float(now - entity->soundMark);
    entity->soundMark = now;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (entity->soundPlaying) {
        entity->soundPlaying = script && sound && sound->IsSound3DPlaying(entity->soundChannel) ? 1 : 0;
        return;
    }
    const std::string name = "ambi\\" + script->SoundFile;
    if (script->DelayTime <= 0.0f) {
        entity->soundChannel = PlayAmbientSoundLooped(at, name, script->Volume, script->MinDistance);
        entity->soundPlaying = 1;
        return;
    }
    if (entity->soundDelay <= script->DelayTime) {
        entity->soundDelay += delta;
        return;
    }
    entity->soundDelay = 0.0f;
    Nuvor3D* root = g_pNuvor3D;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    if (camera && DistanceTo(camera->GetPosition(), p) < kAmbientSoundReach) {
        entity->soundChannel = PlayAmbientSound(at, name, script->Volume, script->MinDistance);
        entity->soundPlaying = 1;
    }
}
