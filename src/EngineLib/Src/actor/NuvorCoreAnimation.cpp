/*
 * Reads the keyframe tracks of an animation file into a map keyed by bone name, and owns them.
 * Create keeps the name and registers the object but reads no tracks; Recreate opens the file,
 * drops the old tracks, runs Load and then gives the new tracks their bone ids. Load takes tracks
 * one by one from loadCoreTrack and files them through addCoreTrack. m_lock is recursive, which
 * lets Recreate hold it while addCoreTrack takes it again.
 */
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"

#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreTrack.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/StringFormat.h"

#include <cstring>

namespace {
const char* const kCoreAnimationSource = "EngineLib\\Src\\actor\\coreanimation.cpp";
constexpr int32_t kKeyframeBytes = 32;
// The smallest track: an empty name and a keyframe count.
constexpr int32_t kMinTrackBytes = 8;
constexpr size_t kReportBodySize = 1024;

}  // namespace

NuvorCoreAnimation::~NuvorCoreAnimation() { Unload(); }

bool NuvorCoreAnimation::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) {
        NuvorException(8, params.path, "NuvorCoreAnimation::Create", kCoreAnimationSource, __LINE__);
        return false;
    }
    m_name = params.name;
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager || !manager->RegisterResourceUncounted(ResHandle(word1, word2), this)) return false;
    // The reference is taken only once registration has succeeded, so a refused Create adds none.
    AddRef();
    return true;
}

void NuvorCoreAnimation::Destroy() {
    Unload();
    m_largestKeyframeCount = 0;
    m_name.clear();
}

bool NuvorCoreAnimation::Unload() {
    // The map holds plain pointers: clearing it without these deletes would leak every track.
    for (auto& entry : m_tracks) delete entry.second;
    m_tracks.clear();
    m_loaded = false;
    return true;
}

bool NuvorCoreAnimation::Load(EngineMemoryFile& file, uint32_t) {
    // Four bytes are read and the fifth stays zero, so the message below can treat whatever was
    // read as a terminated string.
    char magic[5] = {};
    if (!file.Read(magic, 4) || std::memcmp(magic, "CAF\0", 4) != 0) {
        ShowLastErrorBox();
        NuvorException(8, m_path + " failed to load! - MAGIC : " + std::string(magic), "NuvorCoreAnimation::Load",
                       kCoreAnimationSource, __LINE__);
        return false;
    }
    const auto failed = [this](int32_t line) {
        NuvorException(8, m_path + " failed to load!", "NuvorCoreAnimation::Create", kCoreAnimationSource, line);
        return false;
    };
    uint32_t version = 0;
    if (!file.ReadUInt(&version) || version < kMinVersion || version > kMaxVersion) return failed(__LINE__);
    float duration = 0.0f;
    // Written as a negated comparison so that a NaN duration is refused as well; a test for <= 0
    // would let it through.
    if (!file.ReadFloat(&duration) || !(duration > 0.0f)) return failed(__LINE__);
    m_version = int32_t(version);
    m_duration = duration;
    if (!file.ReadInt(&m_extraWord)) m_extraWord = 0;
    int32_t count = 0;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow: 80 bytes left
    // allow at most 10 tracks.
    if (!file.ReadInt(&count) || count <= 0 || count > file.BytesLeft() / kMinTrackBytes) {
        SetLastError(5, kCoreAnimationSource, __LINE__);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        NuvorCoreTrack* track = loadCoreTrack(file);
        if (!track) {
            // One bad track undoes the whole load: the tracks filed so far are deleted, so no
            // partial animation remains.
            Destroy();
            return false;
        }
        addCoreTrack(track);
    }
    m_loaded = true;
    return true;
}

NuvorCoreTrack* NuvorCoreAnimation::loadCoreTrack(EngineMemoryFile& file) {
    const auto invalid = [](int32_t lastError, int32_t line) {
        SetLastError(lastError, kCoreAnimationSource, line);
        NuvorException(8, "Invalid File Format", "NuvorCoreAnimation::loadCoreTrack", kCoreAnimationSource, line);
        return nullptr;
    };
    std::string boneName;
    // A name that cannot be read leaves the track unnamed; its keyframe count fails it next.
    file.ReadStdString(boneName);
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    NuvorCoreTrack* track = manager ? manager->GetCoreTrackPool().Alloc() : nullptr;
    if (!track) return invalid(3, __LINE__);
    track->setCoreBoneId(boneName);
    int32_t count = 0;
    // Every keyframe takes its 32 bytes: a count past the end of the file is refused before any is made.
    if (!file.ReadInt(&count) || count <= 0 || count > file.BytesLeft() / kKeyframeBytes) {
        // The track is not in m_tracks yet, so Unload would not reach it; it has to be deleted
        // here.
        delete track;
        return invalid(5, __LINE__);
    }
    track->SetKeyframeCount(count);
    for (int32_t k = 0; k < count; ++k) {
        NuvorCoreKeyframe* key = track->GetKeyframe(k);
        // Eight floats in file order: time, three for the translation, four for the rotation,
        // together the 32 bytes of kKeyframeBytes. The reads go unchecked because the count test
        // above has shown that the bytes are there.
        float v[8] = {};
        for (float& value : v) file.ReadFloat(&value);
        key->time = v[0];
        key->translation = gfx::Vector3(v[1], v[2], v[3]);
        key->rotation = gfx::Quaternion(v[4], v[5], v[6], v[7]);
    }
    return track;
}

bool NuvorCoreAnimation::addCoreTrack(NuvorCoreTrack* track) {
    if (!track) return true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto found = m_tracks.find(track->GetBoneName());
    // The later of two tracks for one bone wins. The pointer comparison covers the same track
    // being added twice, which must not be deleted just before it is stored again.
    if (found != m_tracks.end()) {
        NuvorException(6, m_path + " failed to load!", "NuvorCoreAnimation::addCoreTrack", kCoreAnimationSource, __LINE__);
        // The replaced track is not referred to by anything else.
        if (found->second != track) delete found->second;
        found->second = track;
    } else {
        m_tracks.emplace(track->GetBoneName(), track);
    }
    if (track->GetKeyframeCount() > m_largestKeyframeCount) m_largestKeyframeCount = track->GetKeyframeCount();
    return true;
}

NuvorCoreTrack* NuvorCoreAnimation::FindTrack(const std::string& boneName) const {
    auto found = m_tracks.find(boneName);
    return found == m_tracks.end() ? nullptr : found->second;
}

bool NuvorCoreAnimation::Recreate() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EngineMemoryFile file;
    if (!file.Open(m_path.c_str())) {
        NuvorException(10, "NuvorCoreAnimation::Recreate", "no function info", kCoreAnimationSource, __LINE__);
        return false;
    }
    // Done after the file has opened, so a file that cannot be opened leaves the old tracks in
    // place.
    Unload();
    const bool loaded = Load(file, 0);
    file.Close();
    if (!loaded) return false;
    // Freshly loaded tracks know their bone only by name; the numeric ids have to be looked up
    // again after each reload.
    LinkTracksToSkeleton();
    return true;
}

void NuvorCoreAnimation::LinkTracksToSkeleton() {
    for (auto& [boneName, track] : m_tracks) {
        // Without a skeleton no lookup succeeds, so every track ends with id 0 and its own report.
        NuvorCoreBone* bone = m_skeleton ? m_skeleton->FindBone(boneName) : nullptr;
        if (bone) {
            track->SetBoneId(bone->id);
            continue;
        }
        track->SetBoneId(0);
        std::string body = StringFormat("filename: %s ani:%s bone %s", m_path.c_str(), m_name.c_str(), boneName.c_str());
        // Cuts the text to 1023 characters, which leaves room for the terminating zero in 1024
        // bytes.
        if (body.size() > kReportBodySize - 1) body.resize(kReportBodySize - 1);
        nuvor::ReportToGame(0, "coreani setboneindex null", body.c_str());
    }
}

void NuvorCoreAnimation::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

void NuvorCoreAnimation::ReleaseLocked() { UnloadLocked(); }

bool NuvorCoreAnimation::IsEmpty() {
    // Recreate holds the same lock, so this waits for a reload to end and does not see a
    // half-filled map.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_tracks.empty();
}

float NuvorCoreAnimation::GetKeyframeTime(int32_t index) const {
    const int32_t n = m_largestKeyframeCount;
    // A single keyframe has no interval to divide by. Otherwise n keyframes span n - 1 intervals:
    // with a duration of 2 seconds and 5 keyframes the step is 0.5, and index 3 gives 1.5.
    if (n == 1) return 0.0f;
    return m_duration / float(n - 1) * float(index);
}
