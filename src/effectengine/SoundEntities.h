#pragma once
// The world's sound entities (kind 17): shown while the player is within reach and the game clock
// is inside their hours, they loop their sound or repeat it once per delay period.
#include "platform/gfx/Math.h"

#include <string>

class EntityObjectClass;

// Reach of the ambient sounds of sound entities.
constexpr float kAmbientSoundReach = 8000.0f;

// The sound at the position when the local player is nearer than 8000: the handle, -1 for none.
int PlayAmbientSound(const gfx::Vector3& position, const std::string& name, float volume, float minDistance);
int PlayAmbientSoundLooped(const gfx::Vector3& position, const std::string& name, float volume, float minDistance);
// Whether the hour lies in the window [activate, deactivate); a window whose end is not after its
// start wraps past midnight; both 0: always.
bool IsInActiveHours(float activateTime, float deactivateTime, int hour);
// The per-frame step of a sound entity; other kinds return at once.
void UpdateAmbientSoundEntity(EntityObjectClass* entity);

// SHOW_SOUND: the positioned effect and motion sounds, listed while they play.
struct SoundDebugRecord {
    std::string name;
    gfx::Vector3 position;
    int handle = -1;
    float minDistance = 0.0f, maxDistance = 0.0f, volume = 0.0f;
};
// Lists a sound just started (only while SHOW_SOUND is on and the handle is valid).
void NoteDebugSound(const std::string& name, const gfx::Vector3& position, int handle, float minDistance,
                    float maxDistance, float volume);
// Drops ended sounds, names the others at their screen points and queues the volume line.
void DrawSoundDebugOverlay();
size_t GetDebugSoundCount();
