#pragma once
// The keyframes of one bone in one core animation.
#include "EngineLib/Src/actor/NuvorCoreKeyframe.h"

#include <cstdint>

class NuvorCoreTrack {
public:
    NuvorCoreTrack() = default;
    virtual ~NuvorCoreTrack() { delete[] m_keyframes; }
    NuvorCoreTrack(const NuvorCoreTrack&) = delete;
    NuvorCoreTrack& operator=(const NuvorCoreTrack&) = delete;

    // Makes count keyframes as one array in place of any earlier ones (count above 0).
    void SetKeyframeCount(int32_t count) {
        delete[] m_keyframes;
        m_keyframes = count > 0 ? new NuvorCoreKeyframe[count] : nullptr;
        m_keyframeCount = count > 0 ? count : 0;
    }
    int32_t GetKeyframeCount() const { return m_keyframeCount; }
    NuvorCoreKeyframe* GetKeyframe(int32_t index) {
        return index >= 0 && index < m_keyframeCount ? &m_keyframes[index] : nullptr;
    }

private:
    NuvorCoreKeyframe* m_keyframes = nullptr;
    int32_t m_keyframeCount = 0;
};
