#pragma once
// The pool of playing sounds behind the sound system: 70 channel objects, each holding one sample
// from the resource manager and the device channel playing it. An object stays attached to its
// sample after the sound ends, so the next play of that sample reuses it; idle objects are recycled
// only when their list is full. 3D sounds are ranked by distance (far sounds get low priorities and
// give way first); 2D sounds fade in and out. Runs under the sound system's lock.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>

namespace plat {
class SoundDevice;
class SoundSample;
}  // namespace plat
class NuvorSoundSystem;

class NuvorSndChannel {
public:
    NuvorSndChannel() = default;
    virtual ~NuvorSndChannel() = default;

    // Back to the idle values, keeping the slot index and the sample handle.
    void Reset();
    // Takes the sample from the resource manager; false (and the use given back) when it has none.
    bool Acquire();
    // Gives the resource's use back.
    void Release();
    // Starts the sample on a free device channel; the channel or -1.
    int Play(bool loop);
    bool HasPlayingChannel() const;

    int slotIndex = 0;
    ResHandle handle;
    plat::SoundSample* sample = nullptr;
    int volume = 0;
    float volumeFactor = 1.0f;
    int channel = -1;
    int priorityClass = 0;
    bool is3D = true;
    int64_t startTime = 0;
    float distance = 0.0f;
    float maxDistance = 10.0f;
    float minDistance = 5.0f;
    gfx::Vector3 position{0.0f, 0.0f, 0.0f};
    gfx::Vector3 velocity{0.0f, 0.0f, 0.0f};
    bool muted = false;
    float fadeLength = 0.0f;
    float fadeRemaining = 0.0f;
    int fadeState = 0;  // 0 none, 1 fade-in, 2 fade-out
    int fadeTarget = 0;

    plat::SoundDevice* device = nullptr;
    NuvorSoundSystem* system = nullptr;
};

// The free objects: all 70 at creation, object i at position i, so the first pop gives object 69.
class SndChannelStack {
public:
    static constexpr int kCapacity = 70;
    explicit SndChannelStack(NuvorSndChannel* objects);
    void Push(NuvorSndChannel* object);  // ignored when full
    NuvorSndChannel* Pop();              // null when empty
    int Size() const { return m_top + 1; }

private:
    NuvorSndChannel* m_objects;
    NuvorSndChannel* m_slots[kCapacity] = {};
    int m_capacity = kCapacity;
    int m_top = -1;
};

class FMOD_SndBufferCache {
public:
    static constexpr int kObjectCount = 70;
    enum Kind { k2D = 0, k3D = 1 };
    static constexpr uint8_t kListLimit[2] = {20, 50};
    static constexpr uint8_t kRecyclePerAttempt[2] = {2, 3};
    static constexpr uint8_t kPerSampleLimit[2] = {2, 4};

    FMOD_SndBufferCache(NuvorSoundSystem* system, plat::SoundDevice* device);
    ~FMOD_SndBufferCache();

    int Play2D(const ResHandle& handle, int volume, bool loop, float fadeInSeconds);
    int Play3D(const ResHandle& handle, const gfx::Vector3& worldPosition, bool loop, float minDistance,
               float maxDistance, float volumeFactor, int volume, int priorityClass);
    bool Stop2D(int channel, float fadeOutSeconds);
    bool Stop3D(int channel);
    bool IsPlaying3D(int channel);
    bool IsHandlePlaying(const ResHandle& handle, int kind);
    void SetVolumeAll(int volume);
    void SetMuteAll(bool muted);
    // The same for the playing channels the filter picks.
    void SetMuteWhere(bool muted, const std::function<bool(const NuvorSndChannel&)>& pick);
    void StopAll();
    void Update(float elapsedSeconds);

    // The fade curve: volume at x (0..1) of a fade towards target.
    static int FadeVolume(double x, int target);

    // ---- inspection ----
    const std::list<NuvorSndChannel*>& List(int kind) const { return kind == k3D ? m_list3D : m_list2D; }
    int Count(const ResHandle& handle, int kind) const;
    int FreeCount() const { return m_free->Size(); }
    NuvorSndChannel* FindByChannel(int channel, int kind);

    // ---- steps, public for tests ----
    NuvorSndChannel* FindIdle(const ResHandle& handle, int kind);
    NuvorSndChannel* FindByHandle(const ResHandle& handle, int kind);
    bool CanPlay(const ResHandle& handle, int kind);
    bool IncrementCount(const ResHandle& handle, int kind);
    bool DecrementCount(const ResHandle& handle, int kind);
    void EraseCount(const ResHandle& handle, int kind);
    bool MakeRoom(const ResHandle& handle, int kind);
    bool StealFarthest(float distance);
    void UpdateDistances();
    void SortByDistance();
    void UpdateFades(float elapsedSeconds);

private:
    std::map<ResHandle, int>* Counters(int kind);
    std::list<NuvorSndChannel*>* ListOf(int kind);
    static int LimitOf(const uint8_t* limits, int kind);
    void ReturnToStack(NuvorSndChannel* object, int kind, bool stop);
    // A free object for the handle, set up, its sample taken and started; listed and counted when
    // it plays, back on the stack when not.
    template <typename Setup>
    int StartFreeObject(const ResHandle& handle, int kind, bool loop, Setup setup);
    void SetChannelVolume(NuvorSndChannel& object);

    std::map<ResHandle, int> m_counters3D;
    std::map<ResHandle, int> m_counters2D;
    std::list<NuvorSndChannel*> m_list3D;
    std::list<NuvorSndChannel*> m_list2D;
    NuvorSndChannel m_objects[kObjectCount];
    SndChannelStack* m_free;
    NuvorSoundSystem* m_system;
    plat::SoundDevice* m_device;
};
