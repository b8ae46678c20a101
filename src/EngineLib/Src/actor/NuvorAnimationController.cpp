/*
 * Blends the animation plays of one model into its skeleton. Starting an animation queues actions
 * stamped with the mixer's clock; a start that replaces the others runs the due ones at once,
 * while a play added beside others waits for the next AdvanceTime. That step moves the clock, runs
 * due actions, advances the active states and then poses the bones or marks the pose as due.
 * Actions find their state by play number, so one whose state has gone simply drops out. States
 * and actions are pool records: whoever takes one off its list must also free it.
 */
#include "EngineLib/Src/actor/NuvorAnimationController.h"

#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreTrack.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/render/NuvorException.h"

#include <cmath>

namespace {
constexpr const char* kAnimationControllerSource = "EngineLib/Src/actor/mixer";
constexpr uint32_t kPoolRecords = 200;

// The caller passes its own __LINE__, since one taken here would name this line for every report.
void Report(const char* description, int line) { NuvorException(10, description, "no function info", kAnimationControllerSource, line); }
}  // namespace

PoolTemplateClass<AnimationState>& GetAnimationStatePool() {
    static PoolTemplateClass<AnimationState> pool(kPoolRecords);
    // The comma expression makes KeepAtMost run once, as part of this static's initialisation, and
    // not on every call; the pool declared above it is ready by then.
    static const bool keepsFirstFill = (pool.KeepAtMost(kPoolRecords), true);  // one set per shown figure
    (void)keepsFirstFill;
    return pool;
}

PoolTemplateClass<MixerAction>& GetMixerActionPool() {
    static PoolTemplateClass<MixerAction> pool(kPoolRecords);
    static const bool keepsFirstFill = (pool.KeepAtMost(kPoolRecords), true);  // one set per shown figure
    (void)keepsFirstFill;
    return pool;
}

// The lists hold bare pointers, so without Reset the records would not return to the shared pools.
NuvorAnimationController::~NuvorAnimationController() { Reset(); }

// The assignment wipes whatever the pooled record held; above all startWeight is back at -1, which
// makes a fade read its state's weight. Actions join the back of the queue and run in that order
// when due together.
MixerAction* NuvorAnimationController::NewAction(int32_t type, int32_t playNumber, double due) {
    MixerAction* action = GetMixerActionPool().Alloc();
    *action = MixerAction();
    action->type = type;
    action->playNumber = playNumber;
    action->dueTime = due;
    m_actions.push_back(action);
    return action;
}

// Drops unfinished fades and starts; the states keep the weights they have reached.
void NuvorAnimationController::ClearActions() {
    for (MixerAction* action : m_actions) GetMixerActionPool().Free(action);
    m_actions.clear();
}

void NuvorAnimationController::PruneInactive() {
    for (auto it = m_states.begin(); it != m_states.end();) {
        if ((*it)->active == 0) {
            GetAnimationStatePool().Free(*it);
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
}

// An action stays queued until it is due and ExecuteAction reports it finished, so a fade runs
// again on each pass. Queue order matters: a play's start stands before its fade, which would
// otherwise find no state and be dropped.
void NuvorAnimationController::RunDueActions() {
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        MixerAction* action = *it;
        if (action->dueTime <= m_clock && ExecuteAction(*action)) {
            GetMixerActionPool().Free(action);
            it = m_actions.erase(it);
        } else {
            ++it;
        }
    }
}

void NuvorAnimationController::SetAnimation(int32_t index, int32_t kind, bool keepOthers, double blend, int32_t loop,
                                            int32_t startFrame, int32_t endFrame, float speed) {
    // With no state to blend from, the new play takes full weight at once.
    if (m_states.empty()) blend = 0.0;
    if (!keepOthers) {
        ClearActions();
        // Only the newest state is kept to fade out, so quick changes do not pile up half-faded
        // plays.
        while (m_states.size() > 1) {
            GetAnimationStatePool().Free(m_states.front());
            m_states.pop_front();
        }
        if (!m_states.empty()) {
            const int32_t old = m_states.back()->playNumber;
            // Switching off falls due when the fade ends. At clock 3.0 with a blend of 0.5 the old
            // play fades from 3.0 and goes inactive at 3.5; with a blend of 0 both happen in the
            // RunDueActions below.
            NewAction(MixerAction::kSetActive, old, m_clock + blend)->target = 0.0f;
            MixerAction* fade = NewAction(MixerAction::kFade, old, m_clock);
            fade->duration = blend;
            fade->target = 0.0f;
        }
    }
    const int32_t play = ++m_playCounter;
    // If an overlay became the main play, AdvanceTime would report its end instead of the body
    // animation's.
    if (kind != 2) m_mainPlay = play;
    if (startFrame == -1) Report("startframe==-1", __LINE__);
    MixerAction* start = NewAction(MixerAction::kStart, play, m_clock);
    start->animationIndex = index;
    start->kind = kind;
    start->loop = uint8_t(loop == 1 ? 1 : 0);
    start->startFrame = startFrame;
    start->endFrame = endFrame;
    start->speed = speed;
    start->target = 1.0f;
    if (startFrame == -1) Report("startframe!=-1", __LINE__);
    MixerAction* fade = NewAction(MixerAction::kFade, play, m_clock);
    fade->duration = blend;
    fade->target = 1.0f;
    if (!keepOthers) RunDueActions();
    // A blend of 0 has just switched the old state off; this frees it now and not at the next
    // step.
    PruneInactive();
}

void NuvorAnimationController::SetAnimationByName(const std::string& name, bool keepOthers, double blend, int32_t loop,
                                                  int32_t startFrame, int32_t endFrame, float speed) {
    NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
    const int32_t index = core ? core->getCoreAnimationId(name) : -1;
    if (index == -1) return;
    // Reached only for a known name; the clock restarts so that the due times set below count from
    // 0.
    m_clock = 0.0;
    SetAnimation(index, 0, keepOthers, blend, loop, startFrame, endFrame, speed);
}

void NuvorAnimationController::SetOverlayAnimation(const std::string& name, int32_t loop, float speed) {
    NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
    const int32_t index = name.empty() || !core ? -1 : core->getCoreAnimationId(name);
    // Removes a running overlay first, then switches the body plays: kind 1 leaves the lower body
    // free for a new overlay, kind 0 takes it back when there is none.
    for (auto it = m_states.begin(); it != m_states.end();) {
        if ((*it)->kind == 2) {
            GetAnimationStatePool().Free(*it);
            it = m_states.erase(it);
            continue;
        }
        if (index == -1 && (*it)->kind == 1) (*it)->kind = 0;
        else if (index != -1 && (*it)->kind == 0) (*it)->kind = 1;
        ++it;
    }
    // Keeping the others leaves the body plays running, but it also means that the overlay's start
    // waits in the queue until the next AdvanceTime.
    if (index != -1) SetAnimation(index, 2, true, 0.0, loop, 0, -1, speed);
}

NuvorCoreAnimation* NuvorAnimationController::FetchAnimation(const ResHandle& handle) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    NuvorBaseResource* resource = nullptr;
    if (resources)
        resource = residentAnimations ? resources->GetAnimationResource(handle) : resources->LoadResource(handle);
    auto* animation = dynamic_cast<NuvorCoreAnimation*>(resource);
    if (!animation) {
        const std::string name = resources ? resources->GetResourceName(handle) : std::string();
        NuvorException(4, name + " pointer null", "Pointer Null", kAnimationControllerSource, __LINE__);
        // A resource of the wrong type is given back here, because a caller that gets null does
        // not call ReleaseAnimation.
        if (resource && !residentAnimations) resources->ReleaseResource(handle);
    }
    return animation;
}

// Pairs with a successful FetchAnimation; only the LoadResource path has something to give back.
// residentAnimations must not change between the two calls, or loads and releases no longer match.
void NuvorAnimationController::ReleaseAnimation(const ResHandle& handle) {
    if (residentAnimations) return;
    if (NuvorResourceManager* resources = NuvorResourceManager::GetInstance()) resources->ReleaseResource(handle);
}

AnimationState* NuvorAnimationController::CreateState(int32_t playNumber, const ResHandle& animation, int32_t index) {
    AnimationState* state = GetAnimationStatePool().Alloc();
    *state = AnimationState();
    state->playNumber = playNumber;
    state->animation = animation;
    state->animationIndex = index;
    // A lone state shows fully from its first pose; beside others it starts at 0 and its fade
    // brings it in.
    state->weight = m_states.empty() ? 1.0f : 0.0f;
    m_states.push_back(state);
    return state;
}

// True means finished and lets RunDueActions drop the action; only a fade still under way returns
// false.
bool NuvorAnimationController::ExecuteAction(MixerAction& action) {
    switch (action.type) {
    case MixerAction::kFade: {
        AnimationState* state = FindState(action.playNumber);
        if (!state) return true;
        // The weight is read on the first run, so a play replaced during its own fade-in goes on
        // from there: at 0.4 it fades from 0.4 to 0 without a jump.
        if (action.startWeight == -1.0) action.startWeight = state->weight;
        float elapsed = float(m_clock - action.dueTime);
        if (elapsed < 0.0f) elapsed = 0.0f;
        const float duration = float(action.duration);
        float t = 1.0f;
        // A duration of 0 leaves t at 1 and avoids dividing by it. At 0.5 into a fade of 2.0 from
        // 0 to 1, t and the weight are both 0.25.
        if (duration != 0.0f) t = std::fmin(elapsed / duration, 1.0f);
        state->weight = (1.0f - t) * float(action.startWeight) + t * action.target;
        return t >= 1.0f;
    }
    case MixerAction::kSetActive:
        SetStateActive(action.playNumber, action.target != 0.0f ? 1 : 0);
        return true;
    case MixerAction::kStart: {
        NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
        const ResHandle handle = core ? core->GetAnimationHandle(action.animationIndex) : ResHandle::Null();
        NuvorCoreAnimation* animation = FetchAnimation(handle);
        // Counts as finished, so the start is not tried again; the fade queued behind it then
        // drops out for lack of a state.
        if (!animation) return true;
        AnimationState* state = CreateState(action.playNumber, handle, action.animationIndex);
        state->active = 1;
        // The values turn round here: loop 1 asks for repeating, which is loopMode 0.
        state->loopMode = action.loop == 1 ? 0 : 1;
        state->speed = action.speed;
        const float start = animation->GetKeyframeTime(action.startFrame);
        // An end frame of -1 stands for the last keyframe: with a largest count of 30 it becomes
        // 29.
        const int32_t endFrame = action.endFrame == -1 ? animation->GetLargestKeyframeCount() - 1 : action.endFrame;
        // Looks the state up by number, so it works only once CreateState has listed it.
        SetStateRange(action.playNumber, start, animation->GetKeyframeTime(endFrame));
        if (start == -1.0f) Report("start!=-1", __LINE__);
        state->kind = action.kind;
        ReleaseAnimation(handle);
        return true;
    }
    default:
        return true;
    }
}

bool NuvorAnimationController::AdvanceTime(double elapsed, bool pose) {
    if (elapsed < 0.0) elapsed = 0.0;
    m_clock += elapsed;
    // Due actions come before the loop, so a play started here also moves by the whole elapsed
    // time, and one switched off here is freed without moving.
    RunDueActions();
    bool ended = false;
    for (auto it = m_states.begin(); it != m_states.end();) {
        AnimationState* state = *it;
        if (state->active == 0) {
            GetAnimationStatePool().Free(state);
            it = m_states.erase(it);
            continue;
        }
        if (state->position < 0.0f) Report("(*titor)->Position >0", __LINE__);
        state->position += state->speed * float(elapsed);
        if (WrapPosition(*state) && state->playNumber == m_mainPlay) ended = true;
        ++it;
    }
    // Posing needs the final positions and so follows the loop; otherwise the bones stay as they
    // were and the model is told that a pose is due.
    if (pose) UpdateSkeleton();
    else if (m_model) m_model->MarkPoseDue();
    return ended;
}

// A play-once state rests at its end, so at a speed of 0 or more it returns true again on each
// later step, and AdvanceTime repeats the end of a main play likewise.
bool NuvorAnimationController::WrapPosition(AnimationState& state) {
    // The small addition lets a position that rounding left just short of the end count as having
    // reached it.
    const float p = state.position + 0.000001f;
    if (p < state.endTime) return false;
    bool wrapped = false;
    if (state.loopMode == 0) {
        float rest = p - state.endTime;
        // Copes with steps longer than the range: from 0.5 to 2.0, a position of 5.2 overshoots by
        // 3.2, which leaves 0.2 and puts the state at 0.7. An empty range skips fmod, which gives
        // NaN for a divisor of 0.
        if (state.startTime != state.endTime) rest = std::fmod(rest, state.endTime - state.startTime);
        state.position = state.startTime + rest;
        wrapped = true;
    } else if (state.loopMode == 1) {
        state.position = state.endTime;
        wrapped = true;
    }
    if (state.position < 0.0f) Report("track->Position>=0", __LINE__);
    return wrapped;
}

// Transposes the rotation and negates the whole first column, translation included, which mirrors
// the resulting x of a row vector. With no rotation and translation (2, 3, 4), the point (1, 0, 0)
// lands at (-3, 3, 4).
gfx::Matrix4 NuvorAnimationController::SkinningMatrix(const gfx::Quaternion& rotation, const gfx::Vector3& translation) {
    const gfx::Matrix4 d = gfx::RotationQuaternion(rotation);
    gfx::Matrix4 out;
    for (int row = 0; row < 3; ++row) {
        out.m[row][0] = -d.m[0][row];
        out.m[row][1] = d.m[1][row];
        out.m[row][2] = d.m[2][row];
        out.m[row][3] = 0.0f;
    }
    out.m[3][0] = -translation.x;
    out.m[3][1] = translation.y;
    out.m[3][2] = translation.z;
    out.m[3][3] = 1.0f;
    return out;
}

void NuvorAnimationController::UpdateSkeleton() {
    NuvorSkeleton* skeleton = m_model ? m_model->GetSkeleton() : nullptr;
    if (!skeleton) return;
    skeleton->ClearAccumulation();
    for (AnimationState* state : m_states) {
        if (!state->active) continue;
        NuvorCoreAnimation* animation = FetchAnimation(state->animation);
        if (!animation) continue;
        for (const auto& [name, track] : animation->GetTracks()) {
            NuvorBone* bone = track ? skeleton->GetBone(track->GetBoneId()) : nullptr;
            if (!bone) continue;
            if (state->kind == 1 || state->kind == 2) {
                NuvorCoreBone* core = skeleton->GetCoreBone(bone->GetCoreBoneId());
                // Mark 0 is the lower body: kind 2 drives those bones and kind 1 the others. A
                // bone without a core bone gets -1 and so stays with kind 1.
                const int32_t mark = core ? core->lowerBodyMark : -1;
                if (state->kind == 1 && mark == 0) continue;
                if (state->kind == 2 && mark != 0) continue;
            }
            gfx::Vector3 translation;
            gfx::Quaternion rotation;
            track->Sample(state->position, animation->GetDuration(), translation, rotation);
            // Applied before accumulating, so the extra turn is weighted along with its play;
            // kinds 0 and 2 ignore it.
            if (bone->HasExtraRotation() && state->kind == 1) rotation = rotation * bone->GetExtraRotation();
            bone->AccumulatePose(state->weight, translation, rotation);
        }
        // Released only now because the loop above reads the animation's tracks.
        ReleaseAnimation(state->animation);
    }
    // Commits once, after the last state, since several plays may add to the same bone.
    skeleton->CommitPose();
    skeleton->UpdateAbsolute();
    for (NuvorBone* bone : skeleton->GetBones())
        bone->skinningMatrix = SkinningMatrix(bone->GetBoneSpaceRotation(), bone->GetBoneSpaceTranslation());
}

float NuvorAnimationController::GetAnimationProgress(int32_t index) const {
    const AnimationState* last = nullptr;
    // Runs on to the last match: states are appended as they start, so that is the latest play of
    // this animation.
    for (const AnimationState* state : m_states)
        if (state->animationIndex == index) last = state;
    if (!last) return 0.0f;
    const float range = last->endTime - last->startTime;
    return range == 0.0f ? 0.0f : last->position / range * 100.0f;
}

// Play numbers begin again at 2, as SetAnimation raises the counter before using it, and a main
// play of 0 matches none. The model is forgotten too, so SetModel must come before the next start.
void NuvorAnimationController::Reset() {
    for (AnimationState* state : m_states) GetAnimationStatePool().Free(state);
    m_states.clear();
    ClearActions();
    m_model = nullptr;
    m_clock = 0.0;
    m_mainPlay = 0;
    m_playCounter = 1;
    residentAnimations = true;
}

AnimationState* NuvorAnimationController::FindState(int32_t playNumber) const {
    for (AnimationState* state : m_states)
        if (state->playNumber == playNumber) return state;
    return nullptr;
}

// Like the setters below, ignores a number without a state, so a caller need not check whether the
// play has ended.
void NuvorAnimationController::SetStateWeight(int32_t playNumber, float weight) {
    if (AnimationState* state = FindState(playNumber)) state->weight = weight;
}
void NuvorAnimationController::SetStateSpeed(int32_t playNumber, float speed) {
    if (AnimationState* state = FindState(playNumber)) state->speed = speed;
}
// Only marks the state; PruneInactive or AdvanceTime frees the record later.
void NuvorAnimationController::SetStateActive(int32_t playNumber, uint8_t active) {
    if (AnimationState* state = FindState(playNumber)) state->active = active;
}
void NuvorAnimationController::SetStateKind(int32_t playNumber, int32_t kind) {
    if (AnimationState* state = FindState(playNumber)) state->kind = kind;
}
void NuvorAnimationController::SetStateLoopMode(int32_t playNumber, int32_t mode) {
    if (AnimationState* state = FindState(playNumber)) state->loopMode = mode;
}
// Also rewinds the play, as the position jumps to the new start.
void NuvorAnimationController::SetStateRange(int32_t playNumber, float start, float end) {
    if (AnimationState* state = FindState(playNumber)) {
        state->startTime = start;
        state->endTime = end;
        state->position = start;
    }
}
