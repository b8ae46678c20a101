/*
 * Moves a shot from the attacker's hand to a point on the target's body, one step per frame. The
 * order is SetEffectDefinition, Setup, Launch: the first supplies the bone and effect names that
 * the other two read. The flight handlers ask OnUFOFlying for a fresh aim point each frame, so a
 * moving target is followed. Ending is a state change first. OnEnd then raises ended, and Update
 * tells the projectile manager once, guarded by reported. The arrow classes swap the straight step
 * for CurvedStep and differ in starting direction and in what arrival does.
 */
#include "effectengine/FlyingObjects.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityObject/EntityObject.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/polygon/ProgramaticEffect.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/ProjectileController.h"

#include <cmath>

namespace {

constexpr float kFlyPi = 3.14159265f;

EntityObjectClass* FlyingFind(const EntityKey& key) {
    return g_pSceneGraph && !key.IsNull() ? g_pSceneGraph->FindEntity(key) : nullptr;
}

gfx::Vector3 FlyingPos(const EntityObjectClass* e) { return gfx::Vector3(e->position.x, e->position.y, e->position.z); }

float FlyingDistance(const gfx::Vector3& a, const gfx::Vector3& b) { return (a - b).Length(); }

gfx::Vector3 TurnAbout(const gfx::Vector3& v, const gfx::Vector3& axis, float angle) {
    return gfx::Quaternion::RotateVector(gfx::Quaternion::FromAngleAxis(angle, axis.Normalized()), v);
}

// (0, 0, 1) turned about the vertical by the entity's yaw.
gfx::Vector3 FacingOf(const EntityObjectClass* e) {
    return TurnAbout(gfx::Vector3(0, 0, 1), gfx::Vector3(0, 1, 0), e->angles.y).Normalized();
}

// Null while the actor is missing or still loading, so callers need a fallback or must end the
// flight.
NuvorActorInstance* ReadyModel(const EntityObjectClass* e) {
    NuvorActorClass* actor = e->GetActor();
    return actor && actor->IsLoaded() ? actor->GetActorInstance() : nullptr;
}

// Both counters are shared by all arrows of their kind, so arrows launched one after another take
// successive angles.
unsigned g_multiFan = 0;
unsigned g_allInFan = 0;

}  // namespace

// ---- TargetTraceFlyingObject ----

TargetTraceFlyingObject::TargetTraceFlyingObject() { TargetTraceFlyingObject::Reset(); }

float TargetTraceFlyingObject::FrameSeconds() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    return clock ? float(clock->StepTime) : 0.0f;
}

void TargetTraceFlyingObject::SetEffectDefinition(const ProgramaticEffectDef& definition) {
    // The first bone, the second bone and the "texture", which for projectiles names the template.
    startBone = definition.texts[0];
    aimBone = definition.texts[1];
    flightEffect = definition.texts[2];
    // The report guard is cleared here and in Reset, but not in Setup.
    reported = 0;
}

void TargetTraceFlyingObject::Setup(const EntityKey& attacker, const EntityKey& target) {
    attackerKey = attacker;
    targetKey = target;
    ended = 0;
    // Only the base part is reset. The virtual Reset would wipe the keys just stored and the
    // effect name needed two lines below.
    UFO_Entity::Reset();
    trail.SetFollowed(this);
    if (!flightEffect.empty() && IsEffectSystemUp()) CreateEffectByTemplateName(this, 1, flightEffect, GetEffectList());
}

void TargetTraceFlyingObject::Reset() {
    position = offset = gfx::Vector3();
    state = kHold;
    attackerKey = targetKey = EntityKey();
    ended = reported = spread = 0;
    startBone.clear();
    aimBone.clear();
    flightEffect.clear();
    trail.ClearPoints();
    elapsed = 0.0f;
    flightFrames = 0;
    UFO_Entity::Reset();
}

void TargetTraceFlyingObject::Launch() {
    // Fired in the frame it was made, it has not been held yet: it leaves from the hand all the same.
    if (state == kHold) OnHold();
    // OnHold switches to the ending state when the attacker is gone, so the state is tested again
    // before the flight starts.
    if (state != kHold) return;
    state = kFlight;
    elapsed = 0.0f;
    flightFrames = 0;
    DeveloperTrace("flight: shot launched");
}

bool TargetTraceFlyingObject::OnUFOFlying(gfx::Vector3& aim, gfx::Vector3& attackerPosition) {
    EntityObjectClass* attacker = FlyingFind(attackerKey);
    EntityObjectClass* target = FlyingFind(targetKey);
    if (!attacker || !target) {
        state = kEnding;
        return false;
    }
    attackerPosition = FlyingPos(attacker);
    if (!target->GetActor()) {
        // The state stays unchanged on this path; OnFlight and CurvedStep end the flight
        // themselves when they get false.
        SendBugReport(123, "actor null", "TargetTraceFlyingObject::OnUFOFlying()");
        return false;
    }
    NuvorActorInstance* model = ReadyModel(target);
    if (!model) {
        state = kEnding;
        return false;
    }
    const gfx::Vector3 t = FlyingPos(target);
    gfx::Vector3 spine, head;
    const bool hasSpine = model->GetBonePosition("Bip01 Spine", spine);
    // A missing or implausibly distant bone is replaced by a fixed height above the target's
    // position. With both replaced, heights 120 and 180 give an aim point 150 above it.
    if (!hasSpine || FlyingDistance(spine, t) > kBoneRange) spine = t + gfx::Vector3(0, 120, 0);
    const bool hasHead = model->GetBonePosition("Bip01 Head", head);
    if (!hasHead || FlyingDistance(head, t) > kBoneRange) head = t + gfx::Vector3(0, 180, 0);
    // Without a head bone the spine point also falls back to its fixed height, even if the spine
    // bone was found.
    if (!hasHead) spine = t + gfx::Vector3(0, 120, 0);
    aim = (spine + head) * 0.5f;
    return true;
}

void TargetTraceFlyingObject::OnHold() {
    EntityObjectClass* attacker = FlyingFind(attackerKey);
    if (!attacker) {
        state = kEnding;
        return;
    }
    const gfx::Vector3 at = FlyingPos(attacker);
    const gfx::Vector3 raised = at + gfx::Vector3(0, 120, 0);
    NuvorActorInstance* model = ReadyModel(attacker);
    if (!model) {
        position = raised;
        // From here on offset is a unit direction, the heading of the shot, not a displacement.
        offset = FacingOf(attacker);
        return;
    }
    gfx::Vector3 start;
    // The distance check on the start bone applies only to attackers of key kind 3; others start
    // at the bone wherever it is.
    if (model->GetBonePosition(startBone, start))
        position = attacker->key.Kind() == 3 && FlyingDistance(start, at) > kBoneRange ? raised : start;
    else
        position = raised;
    gfx::Vector3 aim;
    if (model->GetBonePosition(aimBone, aim) && FlyingDistance(aim, at) < kBoneRange)
        offset = (aim - position).Normalized();
    else
        offset = FacingOf(attacker);
}

void TargetTraceFlyingObject::OnFlight() {
    gfx::Vector3 aim, from;
    if (!OnUFOFlying(aim, from)) {
        state = kEnding;
        return;
    }
    const float dt = FrameSeconds();
    elapsed += dt;
    const gfx::Vector3 toAim = (aim - position).Normalized();
    const gfx::Vector3 jitter = offset.RandomDeviant(kFlyPi / 10.0f, gfx::Vector3()).Normalized();
    // The forward part scales with frame time, the 30-unit wobble does not. At 0.02 s the shot
    // advances 60 units towards the aim plus 30 along the deviated heading.
    const gfx::Vector3 step = position + toAim * (3000.0f * dt) + jitter * 30.0f;
    gfx::Vector3 candidate = step;
    // Past the aim point: the attacker and the aim lie on the same side of the candidate.
    if (gfx::Dot((from - candidate).Normalized(), (aim - candidate).Normalized()) >= 0.0f) candidate = aim;
    // A candidate moved onto the aim has distance 0, so an overshoot always ends here. Position
    // keeps its last value on this path.
    if (elapsed > kHomingSeconds || FlyingDistance(aim, candidate) < kArrivalRange) {
        state = kEnding;
        return;
    }
    if (state != kFlight) return;
    offset = (aim - step).Normalized();
    position = candidate;
    trail.Update();
}

void TargetTraceFlyingObject::Update() {
    // Counted before the base update, so the frame in which the flight ends is included.
    if (state == kFlight || state == kFlight2) ++flightFrames;
    UFO_Entity::Update();
    if (ended && !reported) {
        // How many frames a loaded client drew of the flight: a test sees the shot in the air only in those.
        DeveloperTrace(("flight: shot ended after " + std::to_string(flightFrames) + " frames").c_str());
        if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance())
            manager->ReportHit(attackerKey, this);
        // Set even without a manager, so the report is tried only once.
        reported = 1;
    }
}

void TargetTraceFlyingObject::Render() {
    trail.Render();
    UFO_Entity::Render();
}

// ---- MultiShotArrow ----

float MultiShotArrow::NextFanAngle() {
    // Neighbouring entries lie opposite each other, so each pair starting at an even index spreads
    // to both sides. The third arrow on the fan gets 45 degrees, the fourth 225.
    static const float kFan[8] = {0.0f,           kFlyPi,        kFlyPi / 4.0f,        5.0f * kFlyPi / 4.0f,
                                  kFlyPi / 2.0f,  3.0f * kFlyPi / 2.0f, 3.0f * kFlyPi / 4.0f, 7.0f * kFlyPi / 4.0f};
    const float angle = kFan[g_multiFan];
    g_multiFan = (g_multiFan + 1) % 8;
    return angle;
}

void MultiShotArrow::Reset() {
    TargetTraceFlyingObject::Reset();
    steering = gfx::Vector3();
}

void MultiShotArrow::Launch() {
    TargetTraceFlyingObject::Launch();
    // The base Launch must run first, because its OnHold call may be what fills offset. A
    // spreading arrow starts at a right angle to the heading, turned around it by the fan angle.
    steering = spread ? TurnAbout(offset.Perpendicular(), offset, NextFanAngle()) : offset;
}

bool MultiShotArrow::CurvedStep(bool& arrived) {
    arrived = false;
    gfx::Vector3 aim, from;
    if (!OnUFOFlying(aim, from)) {
        state = kEnding;
        return false;
    }
    const float dt = FrameSeconds();
    elapsed += dt;
    const gfx::Vector3 toAim = (aim - position).Normalized();
    // Equal weights halve the angle between heading and aim on each call: an arrow starting 90
    // degrees off turns to 45, then to about 22.5. The turn therefore depends on the number of
    // frames, while the distance covered, 4500 units per second, follows frame time. Steering
    // keeps that length, hence the Normalized on the old value.
    steering = (toAim * 50.0f + steering.Normalized() * (100.0f - 50.0f)).Normalized() * 4500.0f;
    const gfx::Vector3 candidate = position + steering * dt;
    // Time is tested before arrival, so an arrow that times out within range does not count as
    // arrived.
    if (elapsed > kArrowSeconds) {
        state = kEnding;
        return false;
    }
    if (FlyingDistance(aim, candidate) < kArrivalRange) {
        // The state is left alone here, so that each caller decides what arrival means.
        arrived = true;
        return false;
    }
    offset = steering.Normalized();
    position = candidate;
    trail.Update();
    return true;
}

void MultiShotArrow::OnFlight() {
    bool arrived = false;
    // Only arrival is left to handle; CurvedStep has already set the ending state in its other
    // failures.
    if (!CurvedStep(arrived) && arrived) state = kEnding;
}

// ---- AllInShotArrow ----

float AllInShotArrow::NextFanAngle() {
    // Steps of about 36 degrees: the tenth arrow gets 5.6547 radians and the eleventh starts again
    // at 0.
    const float angle = float(g_allInFan) * 0.6283f;
    g_allInFan = (g_allInFan + 1) % 10;
    return angle;
}

void AllInShotArrow::RestartFan() { g_allInFan = 0; }

void AllInShotArrow::Launch() {
    TargetTraceFlyingObject::Launch();
    // Goes sideways whatever spread says, and draws from this class's own fan counter.
    steering = TurnAbout(offset.Perpendicular().Normalized(), offset, NextFanAngle());
}

// ---- DrillShotArrow ----

void DrillShotArrow::Reset() {
    MultiShotArrow::Reset();
    hitCount = 0;
}

void DrillShotArrow::OnFlight() {
    bool arrived = false;
    // Stopping is not ending: Update sees this state and asks the manager whether the arrow goes
    // on.
    if (!CurvedStep(arrived) && arrived) state = kFlyingStopped;
}

void DrillShotArrow::Update() {
    // Calls the base update directly, so the ReportHit and frame count of
    // TargetTraceFlyingObject::Update do not happen for drill arrows.
    UFO_Entity::Update();
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    if (state == kFlyingStopped && !reported) {
        if (manager && manager->DrillAdvance(attackerKey, this)) {
            ++hitCount;
        } else {
            state = kEnding;
            // Marks the arrow as reported at once, so the DrillFinish branch is skipped when ended
            // follows.
            reported = 1;
        }
    } else if (ended && !reported) {
        // Reached when the flight ended without a refused advance, such as by time or a lost
        // target; the hits counted so far are passed on.
        if (manager) manager->DrillFinish(attackerKey, this, hitCount);
        reported = 1;
    }
}
