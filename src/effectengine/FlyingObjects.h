#pragma once
// The flying objects of ranged attacks. Each belongs to one slot of a projectile controller, knows
// its attacker and target by key, carries its flight effect in its own effect list and drags a
// ribbon trail. Held at the attacker's hand until fired, it then flies at an aim point on the
// target's body and reports the hit to the manager when its flight ends.
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticArrowTrail.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>

struct ProgramaticEffectDef;

// A straight homing shot with a random wobble (the plain ranged attack).
class TargetTraceFlyingObject : public UFO_Entity {
public:
    // Flight limits: a homing shot ends after 2 s, arrows after 3 s; all end within 300 of the aim.
    static constexpr float kHomingSeconds = 2.0f, kArrowSeconds = 3.0f, kArrivalRange = 300.0f;
    // Bones farther than this from their entity are not believed.
    static constexpr float kBoneRange = 400.0f;

    TargetTraceFlyingObject();
    ~TargetTraceFlyingObject() override = default;

    void Update() override;
    void Render() override;
    void OnHold() override;
    void OnFlight() override;
    void OnEnd() override { ended = 1; }
    void Reset() override;
    virtual void Launch();

    // Start bone, aim bone and flight effect from the definition's first three texts.
    void SetEffectDefinition(const ProgramaticEffectDef& definition);
    // Keys stored, base reset, trail attached and the flight effect started.
    void Setup(const EntityKey& attacker, const EntityKey& target);
    void SetTarget(const EntityKey& target) { targetKey = target; }
    // The aim point on the target and the attacker's position; false (and the flight ends) when an
    // entity is gone or the target's model is not ready.
    bool OnUFOFlying(gfx::Vector3& aim, gfx::Vector3& attackerPosition);

    EntityKey attackerKey, targetKey;
    uint8_t ended = 0;
    uint8_t reported = 0;
    uint8_t spread = 0;
    std::string startBone, aimBone, flightEffect;
    S_ProgramaticArrowTrail trail;
    float elapsed = 0.0f;
    // Passes of the main loop the shot spent in the air (traced when its flight ends).
    int32_t flightFrames = 0;

protected:
    // Frame seconds of the main loop.
    static float FrameSeconds();
};

// An arrow that curves in toward its target; spreading skills start it sideways on an 8-angle fan.
class MultiShotArrow : public TargetTraceFlyingObject {
public:
    void OnFlight() override;
    void Reset() override;
    void Launch() override;
    // The next entry of the 8-angle fan (the counter is never reset).
    static float NextFanAngle();

    gfx::Vector3 steering;

protected:
    // One curved step; false when the flight ended. arrived: within the arrival range.
    bool CurvedStep(bool& arrived);
};

// A MultiShotArrow that always starts sideways on the 10-angle fan.
class AllInShotArrow : public MultiShotArrow {
public:
    void Launch() override;
    static float NextFanAngle();
    // The controller restarts the fan before the objects of each all-in skill.
    static void RestartFan();
};

// A MultiShotArrow that stops at the first target and strikes the targets one after another.
class DrillShotArrow : public MultiShotArrow {
public:
    void Update() override;
    void OnFlight() override;
    void Reset() override;
    void Launch() override { TargetTraceFlyingObject::Launch(); }

    int8_t hitCount = 0;
};

enum FlyingObjectState { kFlyingStopped = 2 };
