#pragma once
// The animation mixer of one model instance: a clock, a queue of timed actions (start a play, fade
// its weight, switch it off) and the playing animation states, which it advances and blends into
// the model's skeleton, leaving one skinning matrix per bone. Deliberately without a virtual
// destructor: its pool deletes it as this very class.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <list>
#include <string>

class NuvorModel;
class NuvorCoreAnimation;

// One playing animation.
struct AnimationState {
    int32_t playNumber = 0;
    float weight = 0.0f;
    float speed = 1.0f;
    float position = 0.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
    int32_t animationIndex = 0;
    int32_t kind = 0;  // 0 whole skeleton, 1 all but the lower body, 2 overlay: the lower body only
    uint8_t active = 0;
    int32_t loopMode = 0;  // 0 loop, 1 play once
    ResHandle animation;
};

// One queued action.
struct MixerAction {
    enum Type : int32_t { kFade = 1, kSetActive = 3, kStart = 5 };
    int32_t type = 0;
    int32_t playNumber = 0;
    double dueTime = 0.0;
    double duration = 0.0;
    double startWeight = -1.0;  // -1: taken from the state when the fade first runs
    int32_t animationIndex = 0;
    uint8_t loop = 0;
    int32_t startFrame = 0;
    int32_t endFrame = -1;
    float speed = 1.0f;
    int32_t kind = 0;
    float target = 0.0f;
};

// The two process-wide record pools every controller shares.
PoolTemplateClass<AnimationState>& GetAnimationStatePool();
PoolTemplateClass<MixerAction>& GetMixerActionPool();

class NuvorAnimationController {
public:
    NuvorAnimationController() = default;
    ~NuvorAnimationController();
    NuvorAnimationController(const NuvorAnimationController&) = delete;
    NuvorAnimationController& operator=(const NuvorAnimationController&) = delete;

    void SetModel(NuvorModel* model) { m_model = model; }
    NuvorModel* GetModel() const { return m_model; }

    // Starts a play: kind 2 never becomes the main play; without keep the others fade out over blend.
    void SetAnimation(int32_t index, int32_t kind, bool keepOthers, double blend, int32_t loop, int32_t startFrame,
                      int32_t endFrame, float speed);
    void SetAnimationByName(const std::string& name, bool keepOthers, double blend, int32_t loop, int32_t startFrame,
                            int32_t endFrame, float speed);
    // Starts (a known name) or stops (empty or unknown) the lower-body overlay.
    void SetOverlayAnimation(const std::string& name, int32_t loop, float speed);
    // True when the main play reached or passed its end in this step.
    bool AdvanceTime(double elapsed, bool pose);
    // Percent of the last state of that animation, 0 when none plays it.
    float GetAnimationProgress(int32_t index) const;
    // Every record back to its pool; the controller is as constructed.
    void Reset();

    AnimationState* FindState(int32_t playNumber) const;
    void SetStateWeight(int32_t playNumber, float weight);
    void SetStateSpeed(int32_t playNumber, float speed);
    void SetStateActive(int32_t playNumber, uint8_t active);
    void SetStateKind(int32_t playNumber, int32_t kind);
    void SetStateLoopMode(int32_t playNumber, int32_t mode);
    void SetStateRange(int32_t playNumber, float start, float end);

    double GetClock() const { return m_clock; }
    void SetClock(double clock) { m_clock = clock; }
    int32_t GetMainPlay() const { return m_mainPlay; }
    int32_t GetPlayCounter() const { return m_playCounter; }
    const std::list<AnimationState*>& GetStates() const { return m_states; }
    const std::list<MixerAction*>& GetActions() const { return m_actions; }
    bool residentAnimations = true;

    // The skinning matrix of a bone-space rotation and translation, mirrored in x.
    static gfx::Matrix4 SkinningMatrix(const gfx::Quaternion& rotation, const gfx::Vector3& translation);
    // Poses the model's skeleton at the states' current positions (with the bones' skinning matrices).
    void UpdateSkeleton();

private:
    bool ExecuteAction(MixerAction& action);
    void RunDueActions();
    void ClearActions();
    void PruneInactive();
    bool WrapPosition(AnimationState& state);
    NuvorCoreAnimation* FetchAnimation(const ResHandle& handle);
    void ReleaseAnimation(const ResHandle& handle);
    AnimationState* CreateState(int32_t playNumber, const ResHandle& animation, int32_t index);
    MixerAction* NewAction(int32_t type, int32_t playNumber, double due);

    std::list<MixerAction*> m_actions;
    NuvorModel* m_model = nullptr;
    double m_clock = 0.0;
    int32_t m_playCounter = 1;
    std::list<AnimationState*> m_states;
    int32_t m_mainPlay = 0;
};
