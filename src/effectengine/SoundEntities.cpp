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
#include "Text/FontClass.h"
#include "app/DebugLogs.h"
#include "app/base/ConsoleVariables.h"

#include <algorithm>
#include <vector>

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

std::vector<SoundDebugRecord>& DebugSounds() {
    static std::vector<SoundDebugRecord> list;
    return list;
}

}  // namespace

void NoteDebugSound(const std::string& name, const gfx::Vector3& position, int handle, float minDistance,
                    float maxDistance, float volume) {
    if (handle < 0 || GetCVarValue("SHOW_SOUND") == 0.0) return;
    DebugSounds().push_back(SoundDebugRecord{name, position, handle, minDistance, maxDistance, volume});
}

size_t GetDebugSoundCount() { return DebugSounds().size(); }

void DrawSoundDebugOverlay() {
    if (GetCVarValue("SHOW_SOUND") == 0.0) return;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    auto& list = DebugSounds();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const SoundDebugRecord& r) { return !sound || !sound->IsSound3DPlaying(r.handle); }),
               list.end());
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    FontClass* font = FontClass::GetInstance();
    for (const SoundDebugRecord& r : list) {
        int x = 0, y = 0;
        if (camera && font && camera->ProjectToScreen(r.position, x, y)) font->PrintText(2, x, y, r.name.c_str());
    }
    if (sound)
        QueueDebugText(10, 270, "RollOff = %f , MasterVol = %f ,Wav Vol[%f] , Music Vol[%f]", 0.0,
                       double(sound->GetMasterVolume()), double(sound->GetSoundVolume()), double(sound->GetStreamVolume()));
}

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
