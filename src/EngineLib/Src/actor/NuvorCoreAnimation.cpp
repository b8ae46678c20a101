#include "EngineLib/Src/actor/NuvorCoreAnimation.h"

#include "EngineLib/Src/actor/NuvorCoreTrack.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"

NuvorCoreAnimation::~NuvorCoreAnimation() { Unload(); }

bool NuvorCoreAnimation::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) return false;
    m_name = params.name;
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager || !manager->RegisterResourceUncounted(ResHandle(word1, word2), this)) return false;
    AddRef();
    return true;
}

void NuvorCoreAnimation::Destroy() {
    Unload();
    m_largestKeyframeCount = 0;
    m_name.clear();
}

bool NuvorCoreAnimation::Unload() {
    for (auto& entry : m_tracks) delete entry.second;
    m_tracks.clear();
    return true;
}

bool NuvorCoreAnimation::Recreate() {
    return ReloadFile([this] { Unload(); });
}

void NuvorCoreAnimation::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

void NuvorCoreAnimation::ReleaseLocked() { UnloadLocked(); }

bool NuvorCoreAnimation::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_tracks.empty();
}

float NuvorCoreAnimation::GetKeyframeTime(int32_t index) const {
    const int32_t n = m_largestKeyframeCount;
    if (n == 1) return 0.0f;
    return m_duration / float(n - 1) * float(index);
}

void NuvorCoreAnimation::AddTrack(const std::string& name, NuvorCoreTrack* track) {
    if (!track) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto found = m_tracks.find(name);
    if (found != m_tracks.end()) {
        delete found->second;
        found->second = track;
    } else {
        m_tracks.emplace(name, track);
    }
    if (track->GetKeyframeCount() > m_largestKeyframeCount) m_largestKeyframeCount = track->GetKeyframeCount();
}
