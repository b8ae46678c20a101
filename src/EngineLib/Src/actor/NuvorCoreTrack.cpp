#include "EngineLib/Src/actor/NuvorCoreTrack.h"

#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"

namespace {
const char* const kCoreTrackSource = "EngineLib\\Src\\actor\\coretrack.cpp";
}

bool NuvorCoreTrack::setCoreBoneId(const std::string& name) {
    if (name == "NoParent") {
        SetLastError(2, kCoreTrackSource, __LINE__);
        NuvorException(9, "Invalid Id", "NuvorCoreTrack::setCoreBoneId", kCoreTrackSource, __LINE__);
        return false;
    }
    m_boneName = name;
    return true;
}

bool NuvorCoreTrack::Sample(float t, float duration, gfx::Vector3& translation, gfx::Quaternion& rotation) const {
    const int32_t n = m_keyframeCount;
    if (n <= 0) return true;
    const NuvorCoreKeyframe* keys = m_keyframes;
    const auto take = [&](const NuvorCoreKeyframe& key) {
        translation = key.translation;
        rotation = key.rotation;
        return true;
    };
    // The guess; a time or duration that is not a number lands on the last key.
    const float guess = t / duration * float(n - 1);
    if (!(guess < float(n - 1))) return take(keys[n - 1]);
    const int32_t i = guess > 0.0f ? int32_t(guess) : 0;
    if (i >= n - 1) return take(keys[n - 1]);

    if (i <= 0 && t == 0.0f) return take(keys[0]);
    // From the guess to the keys around t: prev the last key before t (the earlier of keys at one
    // time), next the one after it. Clips with held poses space their keys unevenly, so the guess
    // may be several keys off either way.
    int32_t prev = i;
    while (prev > 0 && keys[prev].time > t) --prev;
    while (prev + 1 < n && keys[prev + 1].time < t) ++prev;
    if (keys[prev].time > t) return take(keys[0]);
    // Keys that all lie before t leave no later key: the last one holds.
    if (prev >= n - 1) return take(keys[n - 1]);
    const int32_t next = prev + 1;
    const NuvorCoreKeyframe& a = keys[prev];
    const NuvorCoreKeyframe& b = keys[next];
    if (a.time == b.time) return take(a);
    float f = (t - a.time) / (b.time - a.time);
    if (f < 0.0f) f = 0.0f;
    translation = a.translation;
    translation.Lerp(f, b.translation);
    rotation = a.rotation;
    rotation.Slerp(f, b.rotation);
    return true;
}
