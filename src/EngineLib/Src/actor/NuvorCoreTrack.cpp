#include "EngineLib/Src/actor/NuvorCoreTrack.h"

#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"

namespace {
const char* const kSource = "EngineLib\\Src\\actor\\coretrack.cpp";
}

bool NuvorCoreTrack::setCoreBoneId(const std::string& name) {
    if (name == "NoParent") {
        SetLastError(2, kSource, __LINE__);
        NuvorException(9, "Invalid Id", "NuvorCoreTrack::setCoreBoneId", kSource, __LINE__);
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

    int32_t prev = -1, next = -1;
    if (i <= 0) {
        if (t == 0.0f) return take(keys[0]);
        for (int32_t k = 0; k < 5 && k < n; ++k)
            if (keys[k].time < t) {
                prev = k;
                break;
            }
        if (prev < 0) return take(keys[0]);
        for (int32_t k = 0; k < n; ++k)
            if (keys[k].time > t) {
                next = k;
                break;
            }
    } else {
        prev = i;
        if (keys[i].time > t) {
            prev = 0;
            for (int32_t k = i - 1; k >= 0; --k)
                if (keys[k].time < t) {
                    prev = k;
                    break;
                }
        }
        next = i + 1;
        if (t > keys[i + 1].time) {
            next = n - 1;
            for (int32_t k = i + 2; k < n; ++k)
                if (keys[k].time > t) {
                    next = k;
                    break;
                }
        }
    }
    // Keys that all lie at or before t leave no later key: the last one holds.
    if (next < 0) return take(keys[n - 1]);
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
