#pragma once
// The keyframes of one bone in one core animation, in time order, and the bone's pose at any time
// of the animation.
#include "EngineLib/Src/actor/NuvorCoreKeyframe.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>

class NuvorCoreTrack {
public:
    NuvorCoreTrack() = default;
    virtual ~NuvorCoreTrack() { delete[] m_keyframes; }
    NuvorCoreTrack(const NuvorCoreTrack&) = delete;
    NuvorCoreTrack& operator=(const NuvorCoreTrack&) = delete;

    // Names the driven bone; "NoParent" names none and is refused with a report.
    bool setCoreBoneId(const std::string& name);
    const std::string& GetBoneName() const { return m_boneName; }
    // The skeleton's id of the bone, given when the animation is linked to a skeleton.
    void SetBoneId(int32_t id) { m_boneId = id; }
    int32_t GetBoneId() const { return m_boneId; }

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

    // The bone's translation and rotation at time t of an animation of the given duration: the
    // keyframe index is first guessed from t / duration, then walked to the keys around t.
    bool Sample(float t, float duration, gfx::Vector3& translation, gfx::Quaternion& rotation) const;

private:
    int32_t m_boneId = 0;
    std::string m_boneName = "NoParent";
    NuvorCoreKeyframe* m_keyframes = nullptr;
    int32_t m_keyframeCount = 0;
};
