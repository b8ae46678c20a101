/*
 * Runs the life of one effect element: wait for the start delay, step through start, loop and end
 * keys, and follow an anchor on the owner, a bone or a fixed point. Derived Update methods call
 * CheckStart first, then UpdateKeys, and hand the results to a particle system or an emitter.
 * Timing, owner, attachment mode and cached struck points live in the shared CEffectInstance,
 * while keys and bone names come from the definition. m_phase is 0 for start, 1 for loop and 2 for
 * end.
 */
#include "Etc/EffectEngine/Src/EffectElement.h"

#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"

#include <algorithm>
#include <cmath>

CEffectElement::CEffectElement(CEffectElementDef* definition, CEffectInstance* instance)
    : m_name(definition ? definition->name : std::string()), m_definition(definition), m_instance(instance) {}

void CEffectElement::Finish() {
    // Jumps to the first end key from any phase. This is how a looping element leaves its loop, as
    // UpdateKeys alone keeps it there.
    m_phase = 2;
    m_keyIndex = 0;
}

// True only in the one call that starts the element, so callers can hang one-time setup on it. The
// scale applies to the elapsed time: created at 10, now 12, scale 0.5 gives 1.0, which satisfies a
// delay of 1.0 but not 1.5.
bool CEffectElement::CheckStart(float timeScale) {
    if (m_started) return false;
    if (!((m_instance->currentTime - m_instance->creationTime) * timeScale >= m_definition->startDelay)) return false;
    m_startTime = m_instance->currentTime;
    gfx::Matrix4 unused;
    ComputeAnchor(unused, m_startPosition, true);
    m_started = 1;
    return true;
}

bool CEffectElement::UpdateKeys(float dt) {
    if (!m_started) return false;
    m_timeInKey += dt;
    m_totalTime += dt;
    const CEffectElementDef& def = *m_definition;
    const int startCount = def.GetKeyCount(0), loopCount = def.GetKeyCount(1), endCount = def.GetKeyCount(2);
    const KeyFrame* current = def.GetKey(m_phase, m_keyIndex);
    // A missing key counts as duration 0, so any positive step moves on from an empty phase.
    const float duration = current ? current->duration : 0.0f;
    if (duration < m_timeInKey) {
        // The overshoot is dropped and at most one key is passed per call. With duration 0.5, a
        // time of 0.4 and a step of 0.2, the next key begins at 0, not at 0.1.
        m_timeInKey = 0.0f;
        switch (m_phase) {
        case 0: {
            if (startCount == 0) {
                if (loopCount == 0) {
                    m_phase = 2;
                    if (endCount != 0) m_keyIndex = 0;
                    return false;
                }
                m_phase = 1;
                m_keyIndex = 0;
            }
            // After the last start key comes loop key 0, or end key 0 if there are no loop keys.
            // Two start keys, no loop keys and one end key play as start 0, start 1, end 0.
            const int next = m_keyIndex + 1;
            if (next < startCount) {
                m_keyIndex = next;
            } else if (loopCount != 0) {
                m_phase = 1;
                m_keyIndex = 0;
            } else {
                m_phase = 2;
                if (endCount == 0) return false;
                m_keyIndex = 0;
            }
            break;
        }
        case 1:
            // Wraps around: with three loop keys, key 2 is followed by key 0.
            m_keyIndex = loopCount ? (m_keyIndex + 1) % loopCount : 0;
            break;
        default:
            if (endCount == 0) return false;
            if (m_keyIndex + 1 >= endCount) return false;
            ++m_keyIndex;
            break;
        }
    }
    const KeyFrame* key = def.GetKey(m_phase, m_keyIndex);
    if (!key) return false;
    // The deltas are rates per unit of time, not the change over the whole key: a scaleDelta of 3
    // in a key lasting 2 adds 6 by its end.
    const float t = m_timeInKey;
    if (def.HasFlag(CEffectElementDef::kColorFlag)) {
        // Summed wide: colours of a damaged file may lie far outside 0..255.
        auto channel = [t](int start, int delta) {
            // The change is cut to an integer before it is added, then the sum is converted again.
            // Start 100, delta 50 and t 0.25 give 12.5, cut to 12, so 112.
            return TruncateToInt(double(start) + double(TruncateToInt(double(delta) * t)));
        };
        m_color.r = channel(key->startColor.r, key->colorDelta[0]);
        m_color.g = channel(key->startColor.g, key->colorDelta[1]);
        m_color.b = channel(key->startColor.b, key->colorDelta[2]);
        m_color.a = channel(key->startColor.a, key->colorDelta[3]);
    }
    // Without their flag, scale, rotation and position keep their previous values, whereas the two
    // extra values fall back to 0.
    if (def.HasFlag(CEffectElementDef::kScaleFlag)) m_scale = key->startScale + key->scaleDelta * t;
    if (def.HasFlag(CEffectElementDef::kRotationFlag)) m_rotation = key->startRotation + key->rotationDelta * t;
    if (def.HasFlag(CEffectElementDef::kPositionFlag)) m_position = key->startPosition + key->positionDelta * t;
    m_extra1 = def.HasFlag(CEffectElementDef::kExtra1Flag) ? key->extraValue1 : 0.0f;
    m_extra2 = def.HasFlag(CEffectElementDef::kExtra2Flag) ? key->extraValue2 : 0.0f;
    return true;
}

// Without end keys every index passes the test, so entering the end phase already finishes the
// element.
bool CEffectElement::IsFinished() const { return m_phase == 2 && m_keyIndex >= m_definition->GetKeyCount(2); }

// ---- anchors

void CEffectElement::ComputeAnchor(gfx::Matrix4& matrix, gfx::Vector3& position, bool startForm) {
    const bool bone = !m_definition->firstBone.empty();
    // The start form fills only the position and leaves the matrix alone; CheckStart relies on
    // this and passes a dummy.
    if (startForm) {
        if (bone)
            StartAnchorFromBone(position);
        else
            StartAnchorFromOwner(position);
    } else {
        if (bone)
            AnchorFromTwoBones(matrix, position);
        else
            AnchorFromMode(matrix, position);
    }
}

void CEffectElement::StartAnchorFromOwner(gfx::Vector3& position) {
    GetOwnerPosition(m_instance->owner, m_instance->attachmentMode, position);
}

gfx::Vector3 CEffectElement::CachedStruckPoint(const std::string& bone) {
    // The reference points into the instance, so one lookup serves every element of the same
    // effect. Near zero means not yet filled; once filled, the point is reused even if the owner
    // moves. A struck point really at the origin is looked up again on each call.
    gfx::Vector3& cache = StartsWith(bone, "Struck_bone1") ? m_instance->struckPoint1 : m_instance->struckPoint;
    if (IsNearZero(cache))
        GetEffectBonePosition(m_instance->owner, bone, cache, m_instance->related, m_instance->useRelated);
    return cache;
}

void CEffectElement::StartAnchorFromBone(gfx::Vector3& position) {
    const std::string& bone = m_definition->firstBone;
    if (!StartsWith(bone, "Struck_bone"))
        GetEffectBonePosition(m_instance->owner, bone, position, m_instance->related, m_instance->useRelated);
    else
        position = CachedStruckPoint(bone);
}

void CEffectElement::AnchorFromMode(gfx::Matrix4& matrix, gfx::Vector3& position) {
    gfx::Vector3 pos, angles;
    const int mode = m_instance->attachmentMode;
    void* owner = m_instance->owner;
    if (mode == 3) {
        pos = m_instance->fixedPoint;
    } else if (mode >= 6 && mode <= 9) {
        // Without an owner these modes still write a matrix from the default vectors, whereas the
        // last branch returns and leaves matrix and position as they were.
        if (owner) {
            GetOwnerPosition(owner, mode, pos);
            GetInstanceAngles(m_instance, owner, mode, angles);
            // The shifts run along world axes and ignore the owner's angles: in mode 6 an owner at
            // x 100 gives an anchor at x 115.
            if (mode == 6) pos.x += 15.0f;
            if (mode == 7) pos.x -= 15.0f;
            if (mode == 8) pos.z -= 30.0f;
            if (mode == 9) pos.z += 30.0f;
        }
    } else {
        if (!owner) return;
        GetOwnerPosition(owner, mode, pos);
        GetInstanceAngles(m_instance, owner, mode, angles);
    }
    matrix = RotationMatrixXYZ(angles);
    // Translation sits in the fourth row and is written after the rotation, so the angles do not
    // turn the position.
    matrix._41 = pos.x;
    matrix._42 = pos.y;
    matrix._43 = pos.z;
    position = pos;
}

// The first bone supplies the position. The second only supplies a direction, used when the
// definition does not ask for the bone's own orientation.
void CEffectElement::AnchorFromTwoBones(gfx::Matrix4& matrix, gfx::Vector3& position) {
    CEffectInstance& inst = *m_instance;
    const std::string& first = m_definition->firstBone;
    const std::string& second = m_definition->secondBone;
    const bool ownOrientation = m_definition->boneOrientation == 1;
    gfx::Vector3 a, b;
    gfx::Matrix4 boneMatrix;
    if (StartsWith(first, "Struck_bone")) {
        a = CachedStruckPoint(first);
    } else if (inst.attachmentMode == 4) {
        GetActorBonePosition(inst.actorInstance, inst.owner, first, a);
    } else {
        GetEffectBonePosition(inst.owner, first, a, inst.related, inst.useRelated);
        if (ownOrientation) GetOwnerBoneMatrix(inst.owner, first, boneMatrix);
    }
    if (StartsWith(second, "Struck_bone")) {
        b = CachedStruckPoint(second);
    } else if (inst.attachmentMode == 5) {
        GetEffectBonePosition(inst.secondEntity, second, b, inst.related, inst.useRelated);
        // If the second entity yields nothing usable, seen as a near-zero point, the owner's
        // struck point becomes the target.
        if (IsNearZero(b)) GetEffectBonePosition(inst.owner, "Struck_bone1", b, inst.related, inst.useRelated);
    } else if (inst.attachmentMode == 4) {
        GetActorBonePosition(inst.actorInstance, inst.owner, second, b);
    } else {
        GetEffectBonePosition(inst.owner, second, b, inst.related, inst.useRelated);
    }
    if (ownOrientation)
        matrix = boneMatrix;
    else
        matrix = RotationFromUpTo(b - a);
    // A bone matrix brings its own translation, so the fourth row and column are overwritten. Both
    // orientation cases then end up placed at the first bone.
    matrix._14 = matrix._24 = matrix._34 = 0.0f;
    matrix._41 = a.x;
    matrix._42 = a.y;
    matrix._43 = a.z;
    matrix._44 = 1.0f;
    position = a;
}

// ---- particle system element

CParticleSystemElement::CParticleSystemElement(CParticleElementDef* definition, CEffectInstance* instance)
    : CEffectElement(definition, instance) {}

CParticleSystemElement::~CParticleSystemElement() {
    if (m_system) m_system->ReleaseTextures();
}

// m_system exists only once the element has started, so before that the resource calls do nothing.
void CParticleSystemElement::LoadResources() {
    if (m_system) m_system->LoadTextures();
}

void CParticleSystemElement::ReleaseResources() {
    if (m_system) m_system->ReleaseTextures();
}

bool CParticleSystemElement::Update(float dt, float timeScale) {
    const CEffectTemplate* tmpl = m_instance->effectTemplate;
    // CheckStart stands first so that its start time and position are recorded even if the later
    // tests fail. As it succeeds once, the system is built at most once.
    if (CheckStart(timeScale) && tmpl && tmpl->playKind == 4) {
        // The cast holds because the constructor accepts only a CParticleElementDef.
        auto* def = static_cast<CParticleElementDef*>(m_definition);
        m_system = std::make_unique<CParticleSystem>(def->description, GetEffectEngineRoot(), m_startPosition,
                                                     m_instance->owner, m_instance->attachmentMode);
        m_system->SetTemplateKey(tmpl->templateNumber, def->runningIndex);
        LoadResources();
        // m_life also grows during the start delay. Resetting it here makes the limit count from
        // the creation of the system.
        m_life = 0.0f;
    }
    if (m_system) {
        UpdateKeys(dt);
        m_system->Update(dt);
    }
    if (IsFinished()) return false;
    m_life += dt;
    return !(m_life > kLifeSeconds);
}

void CParticleSystemElement::Render(int pass) {
    if (m_system) m_system->Render(pass);
}

// ---- simple particle element

CSimpleParticleElement::CSimpleParticleElement(CSimpleParticleElementDef* definition, CEffectInstance* instance)
    : CEffectElement(definition, instance) {}

void CSimpleParticleElement::AttachEmitter(const SimpleParticleParams* params, int templateNumber) {
    if (!params) return;
    // Only the pointer is kept, so the parameters must outlive the element. If no emitter results,
    // Update returns false from its first call.
    m_params = params;
    m_emitter = CSimpleEmitter::Create(params->emitterKind);
    if (m_emitter) m_emitter->Init(*params, templateNumber, m_definition->runningIndex);
}

void CSimpleParticleElement::Finish() {
    CEffectElement::Finish();
    if (m_emitter) m_emitter->SetStop(true);
}

// Needs an emitter; Update checks for one before calling.
void CSimpleParticleElement::PushTransform() {
    CSimpleEmitter& e = *m_emitter;
    e.localMatrix = gfx::Multiply(gfx::Multiply(gfx::RotationX(m_rotation.x), gfx::RotationY(m_rotation.y)),
                                  gfx::RotationZ(m_rotation.z));
    e.position = m_position;
    e.offset = m_definition->vector;
    e.scale = m_scale;
    e.rotation = m_rotation;
    e.boneFlag = !m_definition->firstBone.empty();
    gfx::Vector3 anchor;
    // The anchor is written straight into the emitter, and the separate position is dropped
    // because the matrix already contains it. When an owner is missing and ComputeAnchor returns
    // early, the matrix of the previous frame stays in force.
    ComputeAnchor(e.anchorMatrix, anchor, false);
}

bool CSimpleParticleElement::Update(float dt, float timeScale) {
    if (!m_emitter) return false;
    if (CheckStart(timeScale)) m_emitter->SetEmitting(true);
    if (m_started) {
        UpdateKeys(dt);
        // The transform is pushed before the emitter updates, so even the first emission uses the
        // current anchor.
        PushTransform();
        m_emitter->Update(timeScale);
    }
    if (!IsFinished()) return true;
    // Finished keys stop emission but not the element: it stays alive until the last particle is
    // gone.
    m_emitter->SetStop(true);
    m_endCounter += dt;
    return m_emitter->HasLiveParticles();
}

void CSimpleParticleElement::Render(int pass) {
    if (m_emitter) m_emitter->Render(pass);
}
