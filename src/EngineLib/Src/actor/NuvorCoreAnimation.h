#pragma once
// The animation resource (category 30, "qaf" files): the duration of one animation and its tracks
// of keyframes, by track name.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <map>
#include <string>

class NuvorCoreTrack;
class NuvorCoreSkeleton;

class NuvorCoreAnimation : public NuvorBaseResource {
public:
    NuvorCoreAnimation() = default;
    ~NuvorCoreAnimation() override;

    // Registers itself uncounted and holds one reference to itself.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    // Back to the constructed, unloaded state (the duration stays until the next load).
    void Destroy() override;
    // Deletes every track with its keyframes.
    bool Unload() override;
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    // True while no track is held.
    bool IsEmpty() override;

    // Time of keyframe index when the keyframes are spread evenly over the duration.
    float GetKeyframeTime(int32_t index) const;

    // Takes ownership of the track; raises the largest keyframe count.
    void AddTrack(const std::string& name, NuvorCoreTrack* track);
    void SetDuration(float seconds) { m_duration = seconds; }
    float GetDuration() const { return m_duration; }
    int32_t GetLargestKeyframeCount() const { return m_largestKeyframeCount; }
    const std::string& GetName() const { return m_name; }
    // The bundle's kind of this animation (read by the actors to choose among animations).
    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetKind() const { return m_kind; }
    // The skeleton of the model the animation plays on.
    void SetSkeleton(NuvorCoreSkeleton* skeleton) { m_skeleton = skeleton; }
    NuvorCoreSkeleton* GetSkeleton() const { return m_skeleton; }

private:
    float m_duration = 0.0f;
    std::map<std::string, NuvorCoreTrack*> m_tracks;
    int32_t m_largestKeyframeCount = 0;
    std::string m_name;
    int32_t m_kind = 0;
    NuvorCoreSkeleton* m_skeleton = nullptr;
};
