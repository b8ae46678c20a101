/*
 * Plays positioned sounds for effects, motions and ambience, and starts random far ambience around
 * the player. The four public play functions all pass through one gate that compares the distance
 * to the player with the category's reach, and effect and motion sounds are also listed for the
 * debug overlay. Ambient entities are polled: an update switches the entity on or off by distance
 * and hour, then starts, watches or delays its sound. The far generator needs Init before its
 * Update does anything, keeps the handles it started and stops them on destruction.
 */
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
#include "app/state/DebugLogs.h"
#include "app/base/ConsoleVariables.h"
#include "app/state/NuvorSystem.h"
#include "tables/EtcEffectTable.h"
#include "tables/RegionMgr.h"

#include <cmath>

#include <algorithm>
#include <vector>

namespace {

float DistanceTo(const gfx::Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

// The ambient play functions pass their own minimum distance and loop flag, so only the reach,
// volume factor and maximum distance of this category take effect.
constexpr PositionedSoundCategory kAmbientSoundCategory{kAmbientSoundReach, 1.0f, 0.0f, 1000000000.0f, false};

// Returns -1 without asking the sound system when there is no player, when the volume factor is
// not positive, or when the position is at or beyond the reach. The distance is measured to the
// player, not to the camera.
int PlayPositioned(const PositionedSoundCategory& category, const gfx::Vector3& position, const std::string& name,
                   float volume, float minDistance, bool loop) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (!sound || !g_pPlayerEntity || DistanceTo(position, g_pPlayerEntity->position) >= category.reach) return -1;
    if (category.volumeFactor <= 0.0f) return -1;
    std::string file = name;
    return sound->PlaySound3D(file, position, loop, minDistance, category.maxDistance, category.volumeFactor * volume, 0);
}

int PlayListedSound(const PositionedSoundCategory& category, const gfx::Vector3& position, const std::string& name,
                    float volume) {
    const int handle = PlayPositioned(category, position, name, volume, category.minDistance, category.loop);
    NoteDebugSound(name, position, handle, category.minDistance, category.maxDistance, category.volumeFactor * volume);
    return handle;
}

// The list is built on first use, so callers don't depend on the order in which static objects are
// initialised.
std::vector<SoundDebugRecord>& DebugSounds() {
    static std::vector<SoundDebugRecord> list;
    return list;
}

}  // namespace

void NoteDebugSound(const std::string& name, const gfx::Vector3& position, int handle, float minDistance,
                    float maxDistance, float volume) {
    // Sounds that did not start have a negative handle and are not listed. Sounds started while
    // SHOW_SOUND is 0 are not added later when it is switched on.
    if (handle < 0 || GetCVarValue("SHOW_SOUND") == 0.0) return;
    DebugSounds().push_back(SoundDebugRecord{name, position, handle, minDistance, maxDistance, volume});
}

size_t GetDebugSoundCount() { return DebugSounds().size(); }

void DrawSoundDebugOverlay() {
    if (GetCVarValue("SHOW_SOUND") == 0.0) return;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    auto& list = DebugSounds();
    // Finished sounds are dropped before drawing, so only playing ones get a label. Without a
    // sound system the whole list is emptied. This is the only place that prunes it, so entries
    // stay while SHOW_SOUND is 0.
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

const PositionedSoundCategory kEffectSoundCategory{5000.0f, 1.0f, 5.0f, 1000000000.0f, false};
const PositionedSoundCategory kMotionSoundCategory{4000.0f, 1.0f, 5.0f, 1000000000.0f, false};

int PlayEffectSound(const gfx::Vector3& position, const std::string& name, float volume) {
    return PlayListedSound(kEffectSoundCategory, position, name, volume);
}

int PlayMotionSound(const gfx::Vector3& position, const std::string& name, float volume) {
    return PlayListedSound(kMotionSoundCategory, position, name, volume);
}

int PlayAmbientSound(const gfx::Vector3& position, const std::string& name, float volume, float minDistance) {
    return PlayPositioned(kAmbientSoundCategory, position, name, volume, minDistance, false);
}

int PlayAmbientSoundLooped(const gfx::Vector3& position, const std::string& name, float volume, float minDistance) {
    return PlayPositioned(kAmbientSoundCategory, position, name, volume, minDistance, true);
}

// The start hour is included and the end hour is not. A start later than the end wraps past
// midnight: 22 to 6 accepts 23 and 5 but rejects 6. Both at 0 means the whole day, and so do two
// equal non-zero hours, because the last test then accepts any hour.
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
        // The hour is cut to a whole number, so 5.9 still counts as 5. Without a clock, hour 0 is
        // used.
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
    // The mark moves on even while a sound is playing, so the length of the sound is not added to
    // the delay that follows it.
    entity->soundMark = now;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (entity->soundPlaying) {
        // The update that finds the sound finished only clears the flag; a restart or the delay
        // begins with the next one.
        entity->soundPlaying = script && sound && sound->IsSound3DPlaying(entity->soundChannel) ? 1 : 0;
        return;
    }
    const std::string name = "ambi\\" + script->SoundFile;
    // A delay of zero or less means a continuous loop, which is started again if it is ever found
    // stopped.
    if (script->DelayTime <= 0.0f) {
        entity->soundChannel = PlayAmbientSoundLooped(at, name, script->Volume, script->MinDistance);
        entity->soundPlaying = 1;
        return;
    }
    // The wait must exceed DelayTime, and the update that crosses it still returns. With a delay
    // of 5, going from 4.9 to 5.1 plays nothing until the next update.
    if (entity->soundDelay <= script->DelayTime) {
        entity->soundDelay += delta;
        return;
    }
    // Reset before the camera test, so when the camera is out of reach this turn is skipped and a
    // full delay runs again.
    entity->soundDelay = 0.0f;
    Nuvor3D* root = g_pNuvor3D;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    if (camera && DistanceTo(camera->GetPosition(), p) < kAmbientSoundReach) {
        entity->soundChannel = PlayAmbientSound(at, name, script->Volume, script->MinDistance);
        entity->soundPlaying = 1;
    }
}

// ---- far ambience ----

FarDistanceAmbientSoundGenerator::~FarDistanceAmbientSoundGenerator() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance())
        for (int handle : m_handles) sound->StopSound3D(handle);
}

void FarDistanceAmbientSoundGenerator::Init(int maxSounds, float farDistance, float nearDistance) {
    m_maxSounds = maxSounds;
    m_far = farDistance;
    m_near = nearDistance;
    m_initialised = true;
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    // Starts from the elapsed system time, so if that already reaches kBurstSeconds, the first
    // tick can start a burst at once.
    m_burstTimer = clock ? float(clock->GetElapsedTime()) : 0.0f;
}

void FarDistanceAmbientSoundGenerator::Update(float elapsedSeconds, float hourOfDay) {
    m_tickTimer += elapsedSeconds;
    // Time is gathered until a full tick has passed. Time from before Init stays in the tick timer
    // and goes into the burst timer on the first tick after it.
    if (m_tickTimer < kTickSeconds || !m_initialised) return;
    m_burstTimer += m_tickTimer;
    m_tickTimer = 0.0f;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::erase_if(m_handles, [&](int handle) { return !sound || !sound->IsSound3DPlaying(handle); });
    if (m_burstTimer >= kBurstSeconds) {
        // A new burst needs all sounds of the last one to have ended. The timer is cleared either
        // way, so a blocked burst waits another whole period.
        if (m_handles.empty()) {
            const int attempts = RandomIntRange(1, m_maxSounds);
            // Each attempt can still fail its own tests, so a burst may start fewer sounds than
            // drawn, or none. The hour is turned into a fraction of the day, 12 becoming 0.5.
            for (int i = 0; i < attempts; ++i) GenerateOne(hourOfDay * (1.0f / 24.0f));
        }
        m_burstTimer = 0.0f;
    }
    if (GetCVarValue("SHOW_SOUND") != 0.0)
        QueueDebugText(10, 300, "KavelTime = %f , Current Playing Generated Ambi %d", double(hourOfDay),
                       int(m_handles.size()));
}

int FarDistanceAmbientSoundGenerator::SlotOfDay(float dayFraction) {
    const float f = std::fabs(dayFraction);
    if (f < 0.25f) return 0;
    if (f < 0.417f) return 1;
    if (f < 0.584f) return 2;
    if (f < 0.833f) return 3;
    if (f < 1.0f) return 0;
    return -1;
}

// Regions 14 to 34 and 55 to 58 have lists of their own; the others share list 0.
int FarDistanceAmbientSoundGenerator::ListOfRegion(int regionId) {
    return (regionId >= 14 && regionId <= 34) || (regionId >= 55 && regionId <= 58) ? regionId : 0;
}

void FarDistanceAmbientSoundGenerator::GenerateOne(float dayFraction) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!g_pPlayerEntity || !regions || !m_inArea || RandomFloatRange(0.0f, 1.0f) > kPlayChance) return;
    const Vector3 p = g_pPlayerEntity->position;
    const int region = ListOfRegion(regions->GetRegionId(p.x, p.z));
    CEtcEffectTable* table = CEtcEffectTable::GetInstance();
    const int count = table ? table->GetFarSoundCount(uint32_t(region)) : 0;
    // Leaving here keeps the draw below from getting the range 0 to -1.
    if (count == 0) return;
    const FarDistanceAmbientRecord* row = table->GetFarSound(uint32_t(RandomIntRange(0, count - 1)), uint32_t(region));
    const int slot = SlotOfDay(dayFraction);
    if (!row || slot < 0) return;
    // The order must match the slot numbers returned by SlotOfDay.
    const std::string* names[4] = {&row->T0Sound, &row->T6Sound, &row->T12Sound, &row->T18Sound};
    // Names from the table are bare file names of the ambience folder.
    if (!NuvorSoundSystem::IsBareName(*names[slot])) return;
    std::string name = "ambi\\" + *names[slot];
    Vector3 direction(RandomFloatRange(-1.0f, 1.0f), RandomFloatRange(-1.0f, 1.0f), RandomFloatRange(-1.0f, 1.0f));
    const float length = direction.Length();
    // Scaled to length 1 so that the distance below alone sets how far away the sound is. A zero
    // vector is left as it is, which avoids a division by zero and puts the sound at the player.
    if (length > 0.0f) direction = Vector3(direction.x / length, direction.y / length, direction.z / length);
    // Evenly spread between near and far: with 10 and 50, a draw of 0.5 gives 30.
    const float distance = m_near + RandomFloatRange(0.0f, 1.0f) * (m_far - m_near);
    const gfx::Vector3 point(p.x + direction.x * distance, p.y + direction.y * distance, p.z + direction.z * distance);
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    const int handle = sound ? sound->PlaySound3D(name, point, false, 5.0f, 1000000000.0f, 1.0f, 0) : -1;
    // Only started sounds are kept, since a held handle blocks the next burst until Update finds
    // it finished.
    if (handle >= 0) m_handles.push_back(handle);
}
