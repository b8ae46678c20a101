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

    static constexpr uint32_t kMinVersion = 600, kMaxVersion = 1300;

    // Registers itself uncounted and holds one reference to itself.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    // Back to the constructed, unloaded state (the duration stays until the next load).
    void Destroy() override;
    // Reads a whole "CAF" file from its start.
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    // Deletes every track with its keyframes.
    bool Unload() override;
    // Reads the file again and links the tracks to the skeleton.
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    // True while no track is held.
    bool IsEmpty() override;

    // Time of keyframe index when the keyframes are spread evenly over the duration.
    float GetKeyframeTime(int32_t index) const;

    // One track with its keyframes, or null.
    NuvorCoreTrack* loadCoreTrack(EngineMemoryFile& file);
    // Takes ownership of the track, filed by its bone name; a track already there for that bone is
    // reported and replaced. Raises the largest keyframe count.
    bool addCoreTrack(NuvorCoreTrack* track);
    // The track of a bone name, or null.
    NuvorCoreTrack* FindTrack(const std::string& boneName) const;
    const std::map<std::string, NuvorCoreTrack*>& GetTracks() const { return m_tracks; }
    // Gives every track its bone's id in the skeleton; a bone the skeleton lacks gets id 0 and a
    // bug report.
    void LinkTracksToSkeleton();
    void SetDuration(float seconds) { m_duration = seconds; }
    float GetDuration() const { return m_duration; }
    int32_t GetLargestKeyframeCount() const { return m_largestKeyframeCount; }
    int32_t GetVersion() const { return m_version; }
    int32_t GetExtraWord() const { return m_extraWord; }
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetName() const { return m_name; }
    // The bundle's kind of this animation (read by the actors to choose among animations).
    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetKind() const { return m_kind; }
    // The skeleton of the model the animation plays on.
    void SetSkeleton(NuvorCoreSkeleton* skeleton) { m_skeleton = skeleton; }
    NuvorCoreSkeleton* GetSkeleton() const { return m_skeleton; }

private:
    float m_duration = 0.0f;
    int32_t m_extraWord = 0;
    std::map<std::string, NuvorCoreTrack*> m_tracks;
    int32_t m_largestKeyframeCount = 0;
    std::string m_name;
    int32_t m_kind = 0;
    int32_t m_version = 0;
    bool m_loaded = false;
    NuvorCoreSkeleton* m_skeleton = nullptr;
};
