#pragma once
// The sound side of the effect synthesizer: the world's sound entities (kind 17), shown while the
// player is within reach and the game clock is inside their hours, which loop their sound or repeat
// it once per delay period; the positioned one-shot sounds of animation events, skills and hits;
// the far ambience played at random around the player; and the SHOW_SOUND overlay.
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

#include <string>
#include <vector>

class EntityObjectClass;

// Reach of the ambient sounds of sound entities.
constexpr float kAmbientSoundReach = 8000.0f;

// The sound at the position when the local player is nearer than 8000: the handle, -1 for none.
// One category of positioned sounds: heard only nearer than reach to the local player.
struct PositionedSoundCategory {
    float reach;
    float volumeFactor;  // 0 or less silences the category
    float minDistance, maxDistance;
    bool loop;
};
extern const PositionedSoundCategory kEffectSoundCategory;
extern const PositionedSoundCategory kMotionSoundCategory;

// Sounds of skills, hits and attack animations at a point; the handle, -1 when nothing played.
int PlayEffectSound(const gfx::Vector3& position, const std::string& name, float volume);
// Sounds of the other animation events.
int PlayMotionSound(const gfx::Vector3& position, const std::string& name, float volume);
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

// Random far sounds around the player by region and time of day: every 5 seconds, while none of its
// own sounds still plays, up to maximum-sounds attempts, each playing with a chance of one in five
// a sound of the region's rows between the near and the far distance.
class FarDistanceAmbientSoundGenerator : public Singleton<FarDistanceAmbientSoundGenerator> {
public:
    static constexpr float kTickSeconds = 1.0f, kBurstSeconds = 5.0f, kPlayChance = 0.2f;

    FarDistanceAmbientSoundGenerator() = default;
    // Stops every sound it started.
    virtual ~FarDistanceAmbientSoundGenerator();

    void Init(int maxSounds, float farDistance, float nearDistance);
    // Set while the player stands on a special tile (the music manager's step).
    void SetInArea(bool inArea) { m_inArea = inArea; }
    void Update(float elapsedSeconds, float hourOfDay);
    // May start one sound for the fraction of the day (0..1).
    void GenerateOne(float dayFraction);

    // The slot of a day fraction: 0 "T0 Sound", 1 "T6", 2 "T12", 3 "T18"; -1 for none.
    static int SlotOfDay(float dayFraction);
    // The row list a region plays from: its own for regions 14-34 and 55-58, else the default (0).
    static int ListOfRegion(int regionId);

    bool IsInitialised() const { return m_initialised; }
    bool IsInArea() const { return m_inArea; }
    int GetMaxSounds() const { return m_maxSounds; }
    float GetFarDistance() const { return m_far; }
    float GetNearDistance() const { return m_near; }
    float GetBurstTimer() const { return m_burstTimer; }
    const std::vector<int>& GetHandles() const { return m_handles; }

private:
    bool m_initialised = false;
    bool m_inArea = false;
    int m_maxSounds = 0;
    float m_far = 10000.0f, m_near = 10000.0f;
    float m_burstTimer = 0.0f;
    float m_tickTimer = 0.0f;
    std::vector<int> m_handles;
};
