/*
 * Plays, limits and fades sounds by moving channel objects between a free stack and two lists, one
 * for 2D and one for 3D. A play request first looks for an idle object that already holds the
 * sample, then checks the per-sample count, makes room in the list, and takes an object off the
 * stack to load and start. Lists, counters and stack must change together: a listed object is off
 * the stack and counted under its handle. Update is meant to run regularly, since it advances the
 * fades and refreshes the 3D distances that decide which sound gives way.
 */
#include "EngineLib/Src/render/FMOD_SndBufferCache.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSampleResource.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "platform/Sound.h"

#include <cmath>
#include <ctime>

namespace {
constexpr int32_t kCodeSound = 10;

plat::SoundVector ToDevice(const gfx::Vector3& v) { return {v.x, v.y, v.z}; }

float Length(const gfx::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

gfx::Vector3 ListenerPosition(plat::SoundDevice* device) {
    const plat::SoundVector p = device->GetListenerPosition();
    return {p.x, p.y, p.z};
}
}  // namespace

// ---- the channel object ----

void NuvorSndChannel::Reset() {
    sample = nullptr;
    volume = 0;
    volumeFactor = 1.0f;
    // The channel number is lost here, so a sound that is still playing has to be stopped before
    // Reset.
    channel = -1;
    priorityClass = 0;
    is3D = true;
    startTime = int64_t(std::time(nullptr));
    distance = 0.0f;
    maxDistance = 10.0f;
    minDistance = 5.0f;
    position = {0.0f, 0.0f, 0.0f};
    velocity = {0.0f, 0.0f, 0.0f};
    muted = false;
    fadeLength = 0.0f;
    fadeRemaining = 0.0f;
    fadeState = 0;
    fadeTarget = 0;
}

bool NuvorSndChannel::Acquire() {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return false;
    auto* resource = dynamic_cast<NuvorSoundSampleResource*>(manager->LoadResource(handle));
    if (resource && resource->GetSample()) {
        sample = resource->GetSample();
        // The resource's flag decides whether Play sends 3D placement, not the list the object
        // will join.
        is3D = resource->GetFlag();
        return true;
    }
    manager->ReleaseResource(handle);
    return false;
}

void NuvorSndChannel::Release() {
    if (NuvorResourceManager* manager = NuvorResourceManager::GetInstance()) manager->ReleaseResource(handle);
}

// The channel number stays in the object after its sound ends, so the device has to be asked
// whether it is still playing.
bool NuvorSndChannel::HasPlayingChannel() const {
    return sample && channel != -1 && device && device->IsPlaying(channel);
}

// Starts the channel paused, so that loop mode, volume, mute and 3D placement are in force before
// anything is heard; the last step lets it run.
int NuvorSndChannel::Play(bool loop) {
    if (!sample || !device) return -1;
    startTime = int64_t(std::time(nullptr));
    channel = device->PlayPaused(sample);
    if (channel == -1) return -1;
    device->SetLoopMode(channel, loop);
    device->SetVolume(channel, volume);
    // SetMuteWhere reaches only channels that are already playing, so a new sound takes its mute
    // state from the system here.
    muted = system && (system->IsEffectsMuted() || system->IsAllMuted());
    device->SetMute(channel, muted);
    if (is3D) {
        device->Set3DAttributes(channel, ToDevice(position), plat::SoundVector{});
        device->Set3DMinMaxDistance(channel, minDistance, maxDistance);
    }
    if (!device->SetPaused(channel, false)) return -1;
    return channel;
}

// ---- the free stack ----

SndChannelStack::SndChannelStack(NuvorSndChannel* objects) : m_objects(objects) {
    for (int i = 0; i < kCapacity; ++i) m_slots[i] = &objects[i];
    m_top = kCapacity - 1;
}

// Finds the object through its slotIndex, which must be set before the first push. Duplicates are
// not detected: push an object once, after it has left its list.
void SndChannelStack::Push(NuvorSndChannel* object) {
    if (!object || m_top + 1 >= m_capacity) return;
    m_slots[++m_top] = &m_objects[object->slotIndex];
}

NuvorSndChannel* SndChannelStack::Pop() { return m_top < 0 ? nullptr : m_slots[m_top--]; }

// ---- the cache ----

FMOD_SndBufferCache::FMOD_SndBufferCache(NuvorSoundSystem* system, plat::SoundDevice* device)
    : m_system(system), m_device(device) {
    // Reset leaves the slot, handle, device and system alone, so they are set here, before the
    // objects are used.
    for (int i = 0; i < kObjectCount; ++i) {
        m_objects[i].slotIndex = i;
        m_objects[i].handle = ResHandle::Null();
        m_objects[i].device = device;
        m_objects[i].system = system;
        m_objects[i].Reset();
    }
    m_free = new SndChannelStack(m_objects);
}

FMOD_SndBufferCache::~FMOD_SndBufferCache() {
    for (NuvorSndChannel* o : m_list2D) m_free->Push(o);
    for (NuvorSndChannel* o : m_list3D) m_free->Push(o);
    m_list2D.clear();
    m_list3D.clear();
    m_counters2D.clear();
    m_counters3D.clear();
    delete m_free;
}

// Index 1 is 3D and any other kind reads index 0: kListLimit gives 50 for k3D and 20 for k2D.
int FMOD_SndBufferCache::LimitOf(const uint8_t* limits, int kind) { return limits[kind == k3D ? 1 : 0]; }

std::map<ResHandle, int>* FMOD_SndBufferCache::Counters(int kind) {
    if (kind == k2D) return &m_counters2D;
    if (kind == k3D) return &m_counters3D;
    NuvorException(kCodeSound, "Unknown Type!", "no function info", __FILE__, __LINE__);
    return nullptr;
}

std::list<NuvorSndChannel*>* FMOD_SndBufferCache::ListOf(int kind) {
    if (kind == k2D) return &m_list2D;
    if (kind == k3D) return &m_list3D;
    NuvorException(kCodeSound, "Unknown Type!", "no function info", __FILE__, __LINE__);
    return nullptr;
}

int FMOD_SndBufferCache::Count(const ResHandle& handle, int kind) const {
    const auto& counters = kind == k3D ? m_counters3D : m_counters2D;
    auto it = counters.find(handle);
    return it == counters.end() ? 0 : it->second;
}

NuvorSndChannel* FMOD_SndBufferCache::FindIdle(const ResHandle& handle, int kind) {
    std::list<NuvorSndChannel*>* list = ListOf(kind);
    if (!list) return nullptr;
    for (NuvorSndChannel* o : *list)
        if (o->handle == handle && !o->HasPlayingChannel()) return o;
    return nullptr;
}

NuvorSndChannel* FMOD_SndBufferCache::FindByHandle(const ResHandle& handle, int kind) {
    std::list<NuvorSndChannel*>* list = ListOf(kind);
    if (!list) return nullptr;
    for (NuvorSndChannel* o : *list)
        if (o->handle == handle) return o;
    return nullptr;
}

NuvorSndChannel* FMOD_SndBufferCache::FindByChannel(int channel, int kind) {
    std::list<NuvorSndChannel*>* list = ListOf(kind);
    if (!list) return nullptr;
    for (NuvorSndChannel* o : *list)
        if (o->channel == channel) return o;
    return nullptr;
}

bool FMOD_SndBufferCache::IsHandlePlaying(const ResHandle& handle, int kind) {
    NuvorSndChannel* o = FindByHandle(handle, kind);
    return o && o->HasPlayingChannel();
}

// The count covers every listed object of the sample, idle ones too. With the limit of 4 for 3D, a
// count of 3 allows one more object and a count of 4 does not.
bool FMOD_SndBufferCache::CanPlay(const ResHandle& handle, int kind) {
    std::map<ResHandle, int>* counters = Counters(kind);
    if (!counters) return false;
    auto it = counters->find(handle);
    return it == counters->end() || it->second < LimitOf(kPerSampleLimit, kind);
}

bool FMOD_SndBufferCache::IncrementCount(const ResHandle& handle, int kind) {
    std::map<ResHandle, int>* counters = Counters(kind);
    if (!counters) return false;
    auto it = counters->find(handle);
    if (it == counters->end()) {
        counters->emplace(handle, 1);
        return true;
    }
    if (it->second >= LimitOf(kPerSampleLimit, kind)) return false;
    ++it->second;
    return true;
}

// True tells the caller to erase the entry: the count has reached 0, or there was nothing to count
// down, which is also reported.
bool FMOD_SndBufferCache::DecrementCount(const ResHandle& handle, int kind) {
    std::map<ResHandle, int>* counters = Counters(kind);
    if (!counters) return false;
    auto it = counters->find(handle);
    if (it == counters->end() || it->second <= 0) {
        NuvorException(kCodeSound, "Invalid Snd Counter!", "no function info", __FILE__, __LINE__);
        return true;
    }
    return --it->second == 0;
}

void FMOD_SndBufferCache::EraseCount(const ResHandle& handle, int kind) {
    if (std::map<ResHandle, int>* counters = Counters(kind)) counters->erase(handle);
}

// Undoes what StartFreeObject set up, except for the list entry, which the caller must remove
// itself. The stop comes before Reset, which forgets the channel.
void FMOD_SndBufferCache::ReturnToStack(NuvorSndChannel* o, int kind, bool stop) {
    if (stop && o->HasPlayingChannel()) m_device->StopSound(o->channel);
    if (DecrementCount(o->handle, kind)) EraseCount(o->handle, kind);
    o->Release();
    o->Reset();
    m_free->Push(o);
}

// True when the list has space, or when at least one idle object of another sample could be
// recycled. Playing sounds are left alone, so a full list of playing sounds gives false.
bool FMOD_SndBufferCache::MakeRoom(const ResHandle& handle, int kind) {
    std::list<NuvorSndChannel*>* list = ListOf(kind);
    if (!list) return false;
    // The two list limits add up to the 70 objects of the pool (20 + 50), so room in a list also
    // means an object on the stack.
    if (list->size() < size_t(LimitOf(kListLimit, kind))) return true;
    int recycled = 0;
    // Recycling up to 2 objects (2D) or 3 (3D) at once leaves spare room for the next plays. The
    // 3D list is sorted farthest first, so its far idle objects tend to go first.
    const int most = LimitOf(kRecyclePerAttempt, kind);
    for (auto it = list->begin(); it != list->end() && recycled < most;) {
        NuvorSndChannel* o = *it;
        if (o->HasPlayingChannel() || o->handle == handle) {
            ++it;
            continue;
        }
        ReturnToStack(o, kind, false);
        it = list->erase(it);
        ++recycled;
    }
    return recycled > 0;
}

// Relies on the last sort having put the farthest object in front, and takes it even while it
// plays. With the front at 40, a new sound at 30 replaces it and one at 50 is refused; equal
// distances also replace.
bool FMOD_SndBufferCache::StealFarthest(float distance) {
    if (m_list3D.empty()) return false;
    NuvorSndChannel* o = m_list3D.front();
    if (o->distance < distance) return false;
    ReturnToStack(o, k3D, true);
    m_list3D.pop_front();
    return true;
}

int FMOD_SndBufferCache::Play2D(const ResHandle& handle, int volume, bool loop, float fadeInSeconds) {
    // Needs the final volume already in the object: it becomes the fade's target, and the sound
    // then starts at 0.
    auto setFade = [&](NuvorSndChannel* o) {
        if (fadeInSeconds > 0.0f) {
            o->fadeLength = o->fadeRemaining = fadeInSeconds;
            o->fadeState = 1;
            o->fadeTarget = o->volume;
            o->volume = 0;
        }
    };
    if (NuvorSndChannel* idle = FindIdle(handle, k2D)) {
        idle->volume = volume;
        setFade(idle);
        return idle->Play(loop);
    }
    // No idle object was found, so when the count is at its limit the sample's objects are all
    // playing and the request is refused.
    if (!CanPlay(handle, k2D) || !MakeRoom(handle, k2D)) return -1;
    return StartFreeObject(handle, k2D, loop, [&](NuvorSndChannel* o) {
        o->volume = volume;
        setFade(o);
    });
}

// The setup step runs before Play because Play sends the volume and position to the device.
// Counting and listing wait until the sound has started, so a failure only has to put the object
// back.
template <typename Setup>
int FMOD_SndBufferCache::StartFreeObject(const ResHandle& handle, int kind, bool loop, Setup setup) {
    NuvorSndChannel* o = m_free->Pop();
    if (!o) return -1;
    o->handle = handle;
    setup(o);
    // A failed Acquire has already given the resource back, so Release is called only in the later
    // failure case.
    if (!o->Acquire()) {
        o->Reset();
        m_free->Push(o);
        return -1;
    }
    const int channel = o->Play(loop);
    if (channel == -1) {
        o->Release();
        o->Reset();
        m_free->Push(o);
        return -1;
    }
    IncrementCount(handle, kind);
    ListOf(kind)->push_back(o);
    return channel;
}

int FMOD_SndBufferCache::Play3D(const ResHandle& handle, const gfx::Vector3& worldPosition, bool loop,
                                float minDistance, float maxDistance, float volumeFactor, int volume,
                                int priorityClass) {
    // Distances are measured in the device's sound units, as in UpdateDistances, so new and listed
    // sounds can be compared.
    const gfx::Vector3 p = NuvorSoundSystem::ToSoundUnits(worldPosition);
    const float d = Length(ListenerPosition(m_device) - p);
    auto place = [&](NuvorSndChannel* o) {
        o->distance = d;
        o->position = p;
        o->volume = volume;
        o->minDistance = minDistance;
        o->maxDistance = maxDistance;
        o->volumeFactor = volumeFactor;
    };
    if (NuvorSndChannel* idle = FindIdle(handle, k3D)) {
        place(idle);
        idle->priorityClass = priorityClass;
        SortByDistance();
        return idle->Play(loop);
    }
    if (CanPlay(handle, k3D)) {
        // Stealing is tried only after recycling idle objects has failed, because it can cut off a
        // sound that is still heard.
        if (!MakeRoom(handle, k3D) && !StealFarthest(d)) return -1;
        // The list is sorted again on the next frame.
        return StartFreeObject(handle, k3D, loop, [&](NuvorSndChannel* o) {
            place(o);
            o->priorityClass = priorityClass;
        });
    }
    // The sample holds all its objects: the first of them moves here when it is farther away.
    NuvorSndChannel* first = FindByHandle(handle, k3D);
    // With objects at 40, 30, 20 and 10, a new sound at 25 takes over the one at 40, while one at
    // 45 is refused. The object stays listed and counted.
    if (!first || !(first->distance > d)) return -1;
    if (first->HasPlayingChannel()) m_device->StopSound(first->channel);
    place(first);
    // Taking the larger class means a moved object never loses priority: 255 stays 255.
    first->priorityClass = std::max(first->priorityClass, priorityClass);
    return first->Play(loop);
}

// With a fade time this only marks the object, and UpdateFades stops the channel later. Without
// one it stops at once, and a sound that has already ended also counts as success.
bool FMOD_SndBufferCache::Stop2D(int channel, float fadeOutSeconds) {
    NuvorSndChannel* o = FindByChannel(channel, k2D);
    if (!o) return false;
    if (fadeOutSeconds > 0.0f) {
        o->fadeLength = o->fadeRemaining = fadeOutSeconds;
        // The fade starts from the current volume, so stopping in the middle of a fade-in causes
        // no jump up to full volume.
        o->fadeTarget = o->volume;
        o->fadeState = 2;
        return true;
    }
    if (!o->sample || o->channel == -1) return false;
    if (m_device->IsPlaying(o->channel)) return m_device->StopSound(o->channel);
    return true;
}

bool FMOD_SndBufferCache::Stop3D(int channel) {
    NuvorSndChannel* o = FindByChannel(channel, k3D);
    if (!o || !o->sample || o->channel == -1) return false;
    if (m_device->IsPlaying(o->channel)) return m_device->StopSound(o->channel);
    return true;
}

bool FMOD_SndBufferCache::IsPlaying3D(int channel) {
    NuvorSndChannel* o = FindByChannel(channel, k3D);
    return o && o->HasPlayingChannel();
}

void FMOD_SndBufferCache::SetChannelVolume(NuvorSndChannel& o) { m_device->SetVolume(o.channel, o.volume); }

void FMOD_SndBufferCache::SetVolumeAll(int volume) {
    for (auto* list : {&m_list2D, &m_list3D})
        for (NuvorSndChannel* o : *list)
            if (o->HasPlayingChannel()) {
                // The factor keeps the balance between sounds: a volume of 200 with a factor of
                // 0.5 gives 100.
                o->volume = int(float(volume) * o->volumeFactor);
                SetChannelVolume(*o);
            }
}

void FMOD_SndBufferCache::SetMuteAll(bool muted) {
    SetMuteWhere(muted, [](const NuvorSndChannel&) { return true; });
}

void FMOD_SndBufferCache::SetMuteWhere(bool muted, const std::function<bool(const NuvorSndChannel&)>& pick) {
    for (auto* list : {&m_list2D, &m_list3D})
        for (NuvorSndChannel* o : *list)
            if (o->HasPlayingChannel() && pick(*o)) {
                o->muted = muted;
                m_device->SetMute(o->channel, muted);
            }
}

// Objects stay listed, counted and attached to their samples, ready for FindIdle to reuse.
void FMOD_SndBufferCache::StopAll() {
    for (auto* list : {&m_list2D, &m_list3D})
        for (NuvorSndChannel* o : *list)
            if (o->HasPlayingChannel()) m_device->StopSound(o->channel);
}

void FMOD_SndBufferCache::Update(float elapsedSeconds) {
    if (!m_list3D.empty()) {
        // The distances must be fresh before the sort, which orders and ranks by them.
        UpdateDistances();
        SortByDistance();
    }
    if (!m_list2D.empty()) UpdateFades(elapsedSeconds);
}

void FMOD_SndBufferCache::UpdateDistances() {
    const gfx::Vector3 listener = ListenerPosition(m_device);
    for (NuvorSndChannel* o : m_list3D) o->distance = Length(listener - o->position);
}

// Puts the farthest sound first, the order StealFarthest and Play3D rely on; at equal distance the
// older start comes first.
void FMOD_SndBufferCache::SortByDistance() {
    m_list3D.sort([](const NuvorSndChannel* a, const NuvorSndChannel* b) {
        if (a->distance != b->distance) return a->distance > b->distance;
        return a->startTime < b->startTime;
    });
    int rank = 0;
    for (NuvorSndChannel* o : m_list3D) {
        // Class 255 keeps a fixed priority and uses up no rank: distances 40, 30 and 20 with the
        // middle one in class 255 get 0, 255 and 1.
        if (o->priorityClass == 255) {
            if (o->channel != -1) m_device->SetPriority(o->channel, 255);
            continue;
        }
        if (o->channel != -1) m_device->SetPriority(o->channel, rank);
        ++rank;
    }
}

// An exponential curve that rises slowly at first: for target 255, x = 0 gives 0 and x = 0.5 gives
// 61. The result is cut to a whole number, so x = 1 gives 254.
int FMOD_SndBufferCache::FadeVolume(double x, int target) {
    return int((std::pow(10.0, x * std::log10(1.0 + double(target) * 0.0352941)) - 1.0) * 28.333333333333332);
}

void FMOD_SndBufferCache::UpdateFades(float elapsedSeconds) {
    auto clear = [](NuvorSndChannel* o) {
        o->fadeLength = o->fadeRemaining = 0.0f;
        o->fadeState = 0;
        o->fadeTarget = 0;
    };
    for (NuvorSndChannel* o : m_list2D) {
        if (o->fadeState == 1 && o->fadeLength > 0.0f) {
            o->fadeRemaining -= elapsedSeconds;
            if (o->fadeRemaining > 0.0f) {
                if (o->channel != -1) {
                    o->volume = int(float(FadeVolume(1.0 - double(o->fadeRemaining / o->fadeLength), o->fadeTarget)) *
                                    o->volumeFactor);
                    SetChannelVolume(*o);
                }
            } else {
                // The curve can end just below the target, so the last step sets the target
                // itself. A target of 0 or less stops the channel instead.
                if (o->volume != o->fadeTarget) {
                    o->volume = o->fadeTarget;
                    if (o->fadeTarget <= 0) {
                        if (o->channel != -1) m_device->StopSound(o->channel);
                    } else if (o->channel != -1) {
                        m_device->SetVolume(o->channel, int(float(o->fadeTarget) * o->volumeFactor));
                    }
                }
                clear(o);
            }
        } else if (o->fadeState == 2 && o->HasPlayingChannel()) {
            if (o->fadeLength > 0.0f) {
                o->fadeRemaining -= elapsedSeconds;
                if (o->fadeRemaining > 0.0f) {
                    // The remaining share falls from 1 to 0, so the fade-in curve is run
                    // backwards: halfway down from 255 the volume is 61, before the factor.
                    o->volume = int(float(FadeVolume(double(o->fadeRemaining / o->fadeLength), o->fadeTarget)) *
                                    o->volumeFactor);
                    SetChannelVolume(*o);
                } else {
                    // Only the channel is stopped; the object keeps its sample, and clearing the
                    // fade leaves it ready for the next play.
                    m_device->StopSound(o->channel);
                    clear(o);
                }
            } else {
                m_device->StopSound(o->channel);
                clear(o);
            }
        }
    }
}
