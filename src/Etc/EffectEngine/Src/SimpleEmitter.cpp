/*
 * Runs and draws particles on the CPU, with their records held in one fixed pool that the emitters
 * share. An emitter keeps only pool indices, and Init must give it a parameter block before Update
 * or Render does anything. Update drops particles near the end of their life, moves the rest
 * through Advance, then lets the kind's Emit spawn new ones if the camera is near enough and sees
 * the anchor. Render only reads the resulting records and queues camera-dependent quads on the
 * shared particle renderer. When the pool runs dry, emission simply stops short.
 */
#include "Etc/EffectEngine/Src/SimpleEmitter.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEmitterPi = 3.14159265f;
// An eighth of a turn (pi / 4, or 45 degrees) in radians, handed to RandomDeviant by both burst
// kinds.
constexpr float kConeAngle = 0.7853982f;
// These two limit spawning only: particles already alive go on moving and ageing when the camera
// is farther away or looks elsewhere.
constexpr float kEmitRange = 10000.0f;
constexpr float kEmitRadius = 200.0f;

float RandSigned() { return plat::Rand01() * 2.0f - 1.0f; }
// Normalises a random point of a cube, so directions towards the cube's corners come up somewhat
// more often than those along the axes.
gfx::Vector3 RandomUnit() { return gfx::Vector3(RandSigned(), RandSigned(), RandSigned()).Normalize(); }
gfx::Vector3 Translation(const gfx::Matrix4& m) { return {m._41, m._42, m._43}; }
// The colours are any 32-bit values and a particle may outlive its curve (t beyond 1, or NaN from a
// mid time of NaN): worked in double and held to the int range before it is held to a channel's.
int Lerp(int a, int b, float t) {
    // The step is cut towards zero before it is added: from 200 to 100 at t = 0.255 the step is
    // -25.5, which becomes -25 and gives 175.
    return std::clamp(TruncateToInt(double(a) + double(std::trunc(t * float(double(b) - double(a))))), 0, 255);
}

// A mid time of exactly 0 or 1 would divide by zero.
float UsableMid(float m) { return m == 0.0f ? 0.1f : m == 1.0f ? 0.9f : m; }

// May be null. Update then emits nothing, while Render still draws but without culling.
const NuvorCamera* EmitterCamera() {
    Nuvor3D* root = GetEffectEngineRoot();
    return root ? root->GetCamera() : nullptr;
}

// A missing camera or frustum counts as not outside, so callers that need a camera must test for
// it themselves.
bool Outside(const NuvorCamera* camera, const gfx::Vector3& centre, float radius) {
    const NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    return frustum && frustum->TestSphere(6, centre, radius) == 2;
}

}  // namespace

// ---- pool ----

CSimpleParticlePool::CSimpleParticlePool(int capacity)
    : m_records(size_t(std::max(capacity, 0))), m_free(size_t(std::max(capacity, 0))), m_top(std::max(capacity, 0) - 1),
      m_capacity(std::max(capacity, 0)), m_live(size_t(std::max(capacity, 0)), 0) {
    // m_free is a stack whose top entry is m_free[m_top]. Filled in rising order, it hands out the
    // highest index first, and m_top is -1 when nothing is free.
    for (int i = 0; i < m_capacity; ++i) m_free[size_t(i)] = i;
}

CSimpleParticlePool& CSimpleParticlePool::Shared() {
    static CSimpleParticlePool pool;
    return pool;
}

namespace {
// Touches the pool while this unit's statics are initialised, so that its allocation does not wait
// for the first emitter.
[[maybe_unused]] const CSimpleParticlePool& g_simplePool = CSimpleParticlePool::Shared();
}

int CSimpleParticlePool::Take() {
    // An empty stack has m_top = -1, which as unsigned is larger than any capacity, so one
    // comparison covers both the empty pool and a capacity of 0.
    if (unsigned(m_top) >= unsigned(m_capacity)) return -1;
    const int index = m_free[size_t(m_top--)];
    m_live[size_t(index)] = 1;
    ++m_liveCount;
    return index;
}

// Gives null for -1, for an index out of range and for a released slot. It cannot tell who holds a
// slot, so an emitter must forget an index once it has released it.
SimpleParticle* CSimpleParticlePool::Get(int index) {
    return index >= 0 && index < m_capacity && m_live[size_t(index)] ? &m_records[size_t(index)] : nullptr;
}

void CSimpleParticlePool::Release(int index) {
    // Makes a second release of the same index harmless. Without it the index would lie on the
    // free stack twice and two particles would end up sharing one record.
    if (!Get(index)) return;
    m_free[size_t(++m_top)] = index;
    m_records[size_t(index)] = SimpleParticle();
    m_live[size_t(index)] = 0;
    --m_liveCount;
}

// ---- emitter ----

CSimpleEmitter::CSimpleEmitter(bool animate, bool move, bool age, bool curves)
    : m_animate(animate), m_move(move), m_age(age), m_curves(curves), m_pool(CSimpleParticlePool::Shared()) {
    m_live.reserve(100);
}

CSimpleEmitter::~CSimpleEmitter() {
    // The pool outlives the emitter, so slots not given back here would stay taken for every other
    // emitter.
    Release();
    m_animator.Reset();
}

// Returns null for 4 and any other kind not listed, so the result must be tested before use.
std::unique_ptr<CSimpleEmitter> CSimpleEmitter::Create(int emitterKind) {
    switch (emitterKind) {
    case 0: return std::make_unique<CStreamEmitter>();
    case 1: return std::make_unique<CBurstEmitter>();
    case 2: return std::make_unique<CAimedBurstEmitter>();
    case 3: return std::make_unique<CAreaStreamEmitter>();
    case 5: return std::make_unique<CStaticEmitter>();
    case 6: return std::make_unique<CRingStreamEmitter>();
    default: return nullptr;
    }
}

void CSimpleEmitter::Init(const SimpleParticleParams& params, int templateNumber, int definitionIndex) {
    // Only the address is kept: the parameter block must outlive the emitter, since spawning,
    // stepping and drawing read it later.
    m_params = &params;
    m_templateNumber = templateNumber;
    m_definitionIndex = definitionIndex;
    // Copied so that it can be replaced for this emitter without changing the shared block.
    sourcePoint = params.sourcePoint;
    m_colourMid = UsableMid(params.colorMidTime);
    m_sizeMid = UsableMid(params.sizeMidTime);
    if (EffectResourceMgr* resources = EffectResourceMgr::GetInstance()) {
        Nuvor3D* root = GetEffectEngineRoot();
        const std::string base = root && root->GetRootPath() ? root->GetRootPath() : "";
        // The handle is looked up by the same template and definition pair, so registration has to
        // come first. If the handle is null, the texture and the animator stay as they were.
        resources->RegisterTexture(base + "\\bitmaps\\effect\\" + params.textureName, templateNumber, definitionIndex);
        const auto handle = resources->GetTextureHandle(templateNumber, definitionIndex);
        if (!EffectResourceMgr::IsNullHandle(handle)) {
            m_textureHandle = handle;
            // The last frame is worked out in 64 bits and held to -1..99: a 4 x 4 grid gives 15, a
            // 16 x 16 grid gives 99 and a grid with no columns gives -1.
            m_animator.Setup(params.frameColumns, params.frameRows, params.frameTime, 0,
                             int(std::clamp<int64_t>(int64_t(params.frameColumns) * params.frameRows - 1, -1, 99)));
        }
    }
}

void CSimpleEmitter::Release() {
    for (int index : m_live) m_pool.Release(index);
    m_live.clear();
}

SimpleParticle* CSimpleEmitter::GetParticle(size_t i) const { return i < m_live.size() ? m_pool.Get(m_live[i]) : nullptr; }

// Carries the fraction of a particle over to the next call. At a rate of 30 and dt = 0.05 the sum
// is 1.5, so one is emitted and 0.5 kept; the next call reaches 2.0 and emits two. The cap on dt
// keeps a long stall from releasing more than a quarter second's worth.
int CSimpleEmitter::EmissionCount(float dt) {
    dt = std::min(dt, 0.25f);
    m_accumulator += m_params->emissionRate * dt;
    // Written as a negation so that NaN also ends up here. It is reset because a NaN sum would
    // stay NaN and block emission for good.
    if (!(m_accumulator > 0.0f)) {
        if (std::isnan(m_accumulator)) m_accumulator = 0.0f;
        return 0;
    }
    // The limit is tested before the cast, since converting a float beyond the int range is
    // undefined.
    const int n = m_accumulator >= float(CSimpleParticlePool::kCapacity) ? CSimpleParticlePool::kCapacity : int(m_accumulator);
    m_accumulator -= float(n);
    if (m_accumulator >= 1.0f) m_accumulator = 0.0f;  // beyond what the pool holds: not carried
    return n;
}

// Here the emission rate is a plain count, not a rate per second. The flag is set before the rate
// is looked at, so a rate of 0 uses up the shot too, and particles that find no pool slot are not
// made up for later.
int CSimpleEmitter::OneShotCount() {
    if (m_oneShotDone) return 0;
    m_oneShotDone = true;
    const float rate = m_params->emissionRate;
    if (!(rate > 0.0f)) return 0;  // a rate of NaN from an effect file emits nothing
    return int(std::min(rate, float(CSimpleParticlePool::kCapacity)));
}

SimpleParticle* CSimpleEmitter::Spawn() {
    const int index = m_pool.Take();
    // Take's -1 for an empty pool goes straight into Get, which turns it into null.
    SimpleParticle* p = m_pool.Get(index);
    if (!p) return nullptr;
    m_live.push_back(index);
    const SimpleParticleParams& b = *m_params;
    // One random number drives both values, so they are tied: with speed {10, 50}, lifetime {1, 3}
    // and r = 0.25, the speed is 40 and the lifetime 1.5. Note that speed runs from entry 1 to
    // entry 0, lifetime from 0 to 1.
    const float r = plat::Rand01();
    p->speed = b.speed[1] + r * (b.speed[0] - b.speed[1]);
    p->lifetime = b.lifetime[0] + r * (b.lifetime[1] - b.lifetime[0]);
    // The negated test catches NaN as well, and the floor keeps the later division of age by
    // lifetime away from 0.
    if (!(p->lifetime > 0.2f)) p->lifetime = 0.2f;
    p->age = p->frameTimer = p->spin = 0.0f;
    p->frame = 0;
    p->width = b.startSize[0];
    p->height = b.startSize[1];
    p->r = b.startColor.r;
    p->g = b.startColor.g;
    p->b = b.startColor.b;
    p->a = b.startColor.a;
    p->renderMode = b.renderMode;
    p->blendType = b.blendType;
    // A placeholder that each spawning kind overwrites. The direction set below is final for the
    // area stream; the other kinds shown replace it and then renew initialVelocity to match.
    p->position = {};
    p->direction = b.direction.Normalized();
    p->initialVelocity = p->direction * p->speed;
    return p;
}

// Scale multiplies only the diagonal of the local matrix. The offset is added after that matrix,
// so it is not scaled by it, but it is still carried along by the anchor.
gfx::Vector3 CSimpleEmitter::Origin() const {
    gfx::Matrix4 local = localMatrix;
    local._11 *= scale.x;
    local._22 *= scale.y;
    local._33 *= scale.z;
    return gfx::TransformCoord(gfx::TransformCoord(position, local) + offset, anchorMatrix);
}

gfx::Vector3 CSimpleEmitter::BaseDirection() const {
    // Transforms the tip of the Y axis and takes off the anchor's translation, which leaves the
    // anchor's up direction. Without the bone flag the block's direction is used unturned.
    if (boneFlag) return (gfx::TransformCoord(gfx::Vector3(0, 1, 0), anchorMatrix) - Translation(anchorMatrix)).Normalize();
    return m_params->direction.Normalized();
}

// Two straight pieces that meet at the mid time. With m = 0.5, x = 0.75 lies in the second piece
// at t = 0.5, halfway between the mid and end colours.
void CSimpleEmitter::ColourAt(float x, int out[4]) {
    const SimpleParticleParams& b = *m_params;
    const float m = m_colourMid;
    const bool first = m > x;
    const float t = first ? x / m : (x - m) / (1.0f - m);
    const EffectColor& from = first ? b.startColor : b.midColor;
    const EffectColor& to = first ? b.midColor : b.endColor;
    out[0] = Lerp(from.r, to.r, t);
    out[1] = Lerp(from.g, to.g, t);
    out[2] = Lerp(from.b, to.b, t);
    out[3] = Lerp(from.a, to.a, t);
}

// Same two pieces as the colour, but with its own mid time and no clamping: an x above 1 runs on
// past the end size.
void CSimpleEmitter::SizeAt(float x, float& width, float& height) {
    const SimpleParticleParams& b = *m_params;
    const float m = m_sizeMid;
    const bool first = m > x;
    const float t = first ? x / m : (x - m) / (1.0f - m);
    const float* from = first ? b.startSize : b.midSize;
    const float* to = first ? b.midSize : b.endSize;
    width = from[0] + t * (to[0] - from[0]);
    height = from[1] + t * (to[1] - from[1]);
}

void CSimpleEmitter::StepParticle(SimpleParticle& p, float dt) {
    if (m_age) p.age += dt;
    if (m_animate) {
        // The step that turns the frame adds no time to the timer. With a frame time of 0.1 and dt
        // = 0.06 the timer goes 0.06, 0.12, then the frame turns, so a frame lasts three steps.
        if (p.frameTimer > m_params->frameTime) {
            ++p.frame;
            p.frameTimer = 0.0f;
        } else {
            p.frameTimer += dt;
        }
    }
    // Taken after the age has grown, so colour, size and the start of movement all follow the new
    // age.
    const float x = p.lifetime != 0.0f ? p.age / p.lifetime : 0.99f;
    if (m_curves) {
        int c[4];
        ColourAt(x, c);
        p.r = c[0];
        p.g = c[1];
        p.b = c[2];
        p.a = c[3];
        SizeAt(x, p.width, p.height);
    }
    if (m_move && x >= m_params->movementStart) p.position += p.direction * (p.speed * dt);
}

void CSimpleEmitter::Advance(float dt) {
    for (size_t i = 0; i < m_live.size(); ++i)
        if (SimpleParticle* p = m_pool.Get(m_live[i])) StepParticle(*p, dt);
}

void CSimpleEmitter::Update(float timeScale) {
    if (!m_emitting || !m_params) return;
    const double now = EffectTimeNow();
    // A last time of 0 marks an emitter that has not run yet; its first update then gets dt = 0
    // instead of the whole clock value.
    if (m_lastTime == 0.0) m_lastTime = now;
    const float dt = float(now - m_lastTime) * timeScale;
    m_lastTime = now;
    size_t out = 0;
    // Packs the surviving indices to the front in their old order. The test uses the age before
    // this update's step, so a particle is removed in the update after the one that takes it past
    // 0.9. An index without a record counts as finished.
    for (size_t i = 0; i < m_live.size(); ++i) {
        SimpleParticle* p = m_pool.Get(m_live[i]);
        const float x = !p ? 1.0f : p->lifetime != 0.0f ? p->age / p->lifetime : 0.99f;
        if (x > 0.9f) {
            m_pool.Release(m_live[i]);
            continue;
        }
        m_live[out++] = m_live[i];
    }
    m_live.resize(out);
    // Must run before Emit: the aimed burst sets its source and target here and spawns from them.
    // It also means that new particles are first stepped in the next update.
    Advance(dt);
    // Stops spawning only; the particles already alive play out their lives.
    if (m_stop) return;
    const NuvorCamera* camera = EmitterCamera();
    const gfx::Vector3 anchor = Translation(anchorMatrix);
    // Because Emit is skipped altogether, the accumulator gains nothing while out of range or
    // view, and a one-shot stays ready until the camera comes near.
    if (!camera || (anchor - camera->GetPosition()).Length() >= kEmitRange || Outside(camera, anchor, kEmitRadius)) return;
    Emit(dt);
}

// ---- kinds ----

void CStreamEmitter::Emit(float dt) {
    const int n = m_params->streamOneShot ? OneShotCount() : EmissionCount(dt);
    const gfx::Vector3 origin = Origin(), base = BaseDirection();
    for (int k = 0; k < n; ++k) {
        SimpleParticle* p = Spawn();
        // The pool is empty, so the rest of this call's count is dropped rather than carried over.
        if (!p) return;
        p->direction = (RandomUnit() * m_params->spreadWeight + base * m_params->directionWeight).Normalize();
        p->initialVelocity = p->direction * p->speed;
        // The random vector has unit length, so particles start on the surface of a sphere of
        // startRadius, not inside it.
        p->position = origin + RandomUnit() * m_params->startRadius;
    }
}

void CBurstEmitter::Emit(float) {
    const int n = OneShotCount();
    const gfx::Vector3 origin = Origin(), base = BaseDirection();
    for (int k = 0; k < n; ++k) {
        SimpleParticle* p = Spawn();
        if (!p) return;
        p->position = origin;
        p->direction = base.RandomDeviant(kConeAngle, gfx::Vector3()).Normalize();
        p->initialVelocity = p->direction * p->speed;
    }
}

void CBurstEmitter::Advance(float dt) {
    for (int index : m_live) {
        SimpleParticle* p = m_pool.Get(index);
        if (!p) continue;
        StepParticle(*p, dt);
        // The velocity is rebuilt from the launch velocity and the age, so errors do not add up.
        // Launched upwards at 490, a particle has speed 0 at age 0.5 and falls at 490 at age 1.
        // StepParticle uses the result in the next update.
        gfx::Vector3 v = p->initialVelocity + gfx::Vector3(0, -980.0f * p->age, 0);
        p->speed = v.Length();
        // At the very top of the arc the speed can be 0; the old direction is kept then to avoid
        // dividing by it.
        if (p->speed != 0.0f) p->direction = v * (1.0f / p->speed);
    }
}

void CAimedBurstEmitter::Emit(float) {
    const int n = OneShotCount();
    // Both points were set by Advance earlier in the same Update.
    const gfx::Vector3 d = (target - source).Normalized();
    const gfx::Vector3& box = m_params->sourceBoxHalfExtents;
    for (int k = 0; k < n; ++k) {
        SimpleParticle* p = Spawn();
        if (!p) return;
        p->direction = d.RandomDeviant(kConeAngle, gfx::Vector3()).Normalize();
        const gfx::Vector3 u = RandomUnit();
        // A unit vector stretched by the half extents, so the start points lie on an ellipsoid
        // that touches the box's sides, not throughout the box.
        p->position = source + gfx::Vector3(u.x * box.x, u.y * box.y, u.z * box.z);
        p->initialVelocity = p->direction * p->speed;
    }
}

void CAimedBurstEmitter::Advance(float dt) {
    source = gfx::TransformCoord(sourcePoint, anchorMatrix);  // the block's point or its request's
    target = Origin();
    attraction = m_params->further[1];
    for (int index : m_live) {
        SimpleParticle* p = m_pool.Get(index);
        if (!p) continue;
        StepParticle(*p, dt);
        const gfx::Vector3 d = (target - p->position).Normalized();
        // The pull towards the target grows with age and is added to the launch velocity afresh
        // each time: with an attraction of 200 it adds 100 at age 0.5. Its direction follows the
        // particle's present position, so the path bends as the particle moves.
        const gfx::Vector3 v = p->initialVelocity + d * (p->age * attraction);
        p->speed = v.Length();
        if (p->speed != 0.0f) p->direction = v * (1.0f / p->speed);
    }
}

void CAreaStreamEmitter::Emit(float dt) {
    const int n = EmissionCount(dt);
    const gfx::Vector3 origin = Origin();
    const gfx::Vector3& h = m_params->areaHalfExtents;
    for (int k = 0; k < n; ++k) {
        SimpleParticle* p = Spawn();
        if (!p) return;
        if (m_params->ringFlag) {
            // An angle from -pi to pi places the particle on the outline of an ellipse, level with
            // the origin; h.y has no part in it. The other branch fills the whole box.
            const float a = RandSigned() * kEmitterPi;
            p->position = origin + gfx::Vector3(std::cos(a) * h.x, 0.0f, std::sin(a) * h.z);
        } else {
            p->position = origin + gfx::Vector3(RandSigned() * h.x, RandSigned() * h.y, RandSigned() * h.z);
        }
    }
}

void CRingStreamEmitter::Emit(float dt) {
    const int n = m_params->ringOneShot ? OneShotCount() : EmissionCount(dt);
    // Only the x scale sizes the ring, so it stays a circle under uneven scaling.
    const float radius = m_params->ringRadius * scale.x;
    gfx::Vector3 axis;
    if (boneFlag) {
        axis = gfx::TransformNormal(gfx::Vector3(0, 1, 0), anchorMatrix);
    } else {
        axis = gfx::TransformNormal(gfx::TransformNormal(m_params->ringAxis, localMatrix), anchorMatrix);
    }
    axis.Normalize();
    gfx::Vector3 u;
    // Builds a vector at right angles to the axis from z and the larger of x and y, so that the
    // length divided by is not needlessly small. An axis of (0, 1, 0) takes the second branch and
    // gives u = (0, 0, -1).
    if (std::fabs(axis.y) <= std::fabs(axis.x)) {
        const float l = std::sqrt(axis.x * axis.x + axis.z * axis.z);
        if (l > 0.0f) u = gfx::Vector3(-axis.z, 0.0f, axis.x) * (1.0f / l);
    } else {
        const float l = std::sqrt(axis.y * axis.y + axis.z * axis.z);
        if (l > 0.0f) u = gfx::Vector3(0.0f, axis.z, -axis.y) * (1.0f / l);
    }
    // With u it spans the ring's plane, so u * cos + w * sin runs round the axis.
    const gfx::Vector3 w = gfx::Cross(axis, u);
    const gfx::Vector3 origin = Origin();
    const int segments = m_params->ringSegments;
    for (int k = 0; k < n; ++k) {
        SimpleParticle* p = Spawn();
        if (!p) return;
        // With segments the angle snaps to equal steps: for 8 segments a random 0.4 gives step 3,
        // or 135 degrees, and rotation.y turns the whole pattern in radians. Without segments any
        // angle may come up and rotation.y is not added.
        const float angle = segments > 0 ? 2.0f * kEmitterPi * float(int(plat::Rand01() * float(segments))) / float(segments) + rotation.y
                                         : plat::Rand01() * 2.0f * kEmitterPi;
        p->position = origin + (u * std::cos(angle) + w * std::sin(angle)) * radius;
        gfx::Vector3 d;
        // Modes 3 to 5 depend on the position just set: outwards, inwards, and along the ring. For
        // an axis of +Y, a particle on the +X side gets +Z in mode 5.
        switch (m_params->directionMode) {
        case 1: d = axis; break;
        case 2: d = -axis; break;
        case 3: d = p->position - origin; break;
        case 4: d = origin - p->position; break;
        case 5: d = gfx::Cross(p->position - origin, axis); break;
        default: d = m_params->direction; break;
        }
        p->direction = d.Normalize();
        p->initialVelocity = p->direction * p->speed;
    }
}

// ---- drawing ----

void CSimpleEmitter::Render(int) {
    if (!m_emitting || !m_params) return;
    const NuvorCamera* camera = EmitterCamera();
    NuvorParticleRender& render = NuvorParticleRender::Shared();
    NuvorParticleQuad quad;
    for (int index : m_live) {
        const SimpleParticle* p = m_pool.Get(index);
        if (!p) continue;
        // Uses the full larger side as the radius, not half of it. A particle culled here loses
        // its trail too.
        if (Outside(camera, p->position, std::max(p->width, p->height))) continue;
        // Alpha goes in the top byte, then red, green and blue. The clamps are needed because
        // Spawn copies start colours unchecked, and a value above 255 would spill into the next
        // channel.
        const uint32_t colour = uint32_t(std::clamp(p->a, 0, 255)) << 24 | uint32_t(std::clamp(p->r, 0, 255)) << 16 |
                                uint32_t(std::clamp(p->g, 0, 255)) << 8 | uint32_t(std::clamp(p->b, 0, 255));
        float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (m_frameAnimation)
            for (auto& c : uv) m_animator.MapFrame(unsigned(p->frame), c[0], c[1]);
        quad.centre = p->position;
        quad.textureHandle[0] = m_textureHandle[0];
        quad.textureHandle[1] = m_textureHandle[1];
        gfx::MapRenderKind(p->blendType, quad.drawMode);
        quad.quadCount = 1;
        const float hw = p->width * 0.5f, hh = p->height * 0.5f;
        for (int c = 0; c < 4; ++c) {
            quad.corners[c].colour = colour;
            quad.corners[c].u = uv[c][0];
            quad.corners[c].v = uv[c][1];
            quad.corners[c].offsetX = quad.corners[c].offsetY = 0.0f;
        }
        const gfx::Vector3 view = camera ? camera->GetDirection() : gfx::Vector3(0, 0, 1);
        // A direction that is zero or parallel to the view gives no sideways axis, so such
        // particles fall through to the plain billboard.
        const bool stretched = (p->renderMode == 2 || p->renderMode == 3) && p->direction.Length() > 0.0f &&
                               gfx::Cross(p->direction, view).Length() > 1e-6f;
        if (p->renderMode == 1) {
            const float offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            // The inverse view matrix supplies the camera's axes. With its translation replaced by
            // the particle's position, corners laid out in the z = 0 plane face the camera.
            gfx::Matrix4 world = camera ? gfx::Inverse(camera->GetView()) : gfx::Matrix4();
            world._41 = p->position.x;
            world._42 = p->position.y;
            world._43 = p->position.z;
            const float cs = std::cos(p->spin), sn = std::sin(p->spin);
            for (int c = 0; c < 4; ++c) {
                float x = offsets[c][0], y = offsets[c][1];
                if (p->spin != 0.0f) {
                    const float rx = x * cs - y * sn;
                    y = x * sn + y * cs;
                    x = rx;
                }
                quad.corners[c].position = gfx::TransformCoord(gfx::Vector3(x, y, 0.0f), world);
            }
            quad.kind = NuvorParticleQuad::kFree;
            render.QueueQuad(quad);
        } else if (stretched) {
            const gfx::Vector3 side = gfx::Cross(p->direction, view).Normalized();
            // Width runs along the direction of flight and height across it.
            const gfx::Vector3 a = p->direction * hw, b = side * hh;
            const gfx::Vector3 corners[4] = {p->position - a + b, p->position + a + b, p->position + a - b,
                                             p->position - a - b};
            for (int c = 0; c < 4; ++c) quad.corners[c].position = corners[c];
            quad.kind = NuvorParticleQuad::kFree;
            render.QueueQuad(quad);
            if (p->renderMode == 3) {
                // Both trail copies get 80 percent of the particle's alpha, so 200 becomes 160;
                // the second is not fainter than the first.
                const uint32_t trailAlpha = uint32_t(float(std::clamp(p->a, 0, 255)) * 0.8f) << 24;
                for (int k = 1; k <= 2; ++k) {
                    NuvorParticleQuad trail = quad;
                    // Each copy sits one more width behind: for a width of 10 they lie 10 and 20
                    // units back.
                    const gfx::Vector3 back = p->direction * (-p->width * float(k));
                    // The first copy shows the left half of the texture and the second the right
                    // half, whatever frame the head is showing.
                    const float u0 = k == 1 ? 0.0f : 0.5f;
                    const float us[4] = {u0, u0 + 0.5f, u0 + 0.5f, u0};
                    const float vs[4] = {0, 0, 1, 1};
                    for (int c = 0; c < 4; ++c) {
                        trail.corners[c].position = corners[c] + back;
                        trail.corners[c].colour = (colour & 0x00FFFFFFu) | trailAlpha;
                        trail.corners[c].u = us[c];
                        trail.corners[c].v = vs[c];
                    }
                    render.QueueQuad(trail);
                }
            }
        } else {
            // All four corners share the centre and carry the size as offsets, which leaves the
            // turn towards the camera to the renderer. Spin has no effect in this form.
            const float offsets[4][2] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
            for (int c = 0; c < 4; ++c) {
                quad.corners[c].position = p->position;
                quad.corners[c].offsetX = offsets[c][0];
                quad.corners[c].offsetY = offsets[c][1];
            }
            quad.kind = NuvorParticleQuad::kBillboard;
            render.QueueQuad(quad);
        }
    }
}
