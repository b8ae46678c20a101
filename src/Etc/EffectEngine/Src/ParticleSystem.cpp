/*
 * Runs particle systems on top of one shared pool of records. A system holds only pool indices;
 * each step refreshes the owner position, releases expired particles, emits new ones, moves them
 * all and then lets the affectors act, while rendering walks the same index list and queues quads.
 * Emitters belong to the description and are shared by every system built from it, so per-system
 * counts, bursts and carries live in the system, and an emitter's placement is rewritten just
 * before it emits. The description must outlive its systems, which keep a reference to it.
 */
#include "Etc/EffectEngine/Src/ParticleSystem.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
// The code starts at 0, so 0 is the result whenever the mapping leaves it untouched.
int DrawCode(int blend) {
    int code = 0;
    gfx::MapRenderKind(blend, code);
    return code;
}

// Particles for a float count: truncated, and held within what one step can ever place (file
// values may be huge or not numbers).
int CountOf(float f) {
    // The negated test also sends NaN to 0. Together with the upper bound it keeps the cast in
    // range, since converting an out-of-range float to int is undefined; 2.9 gives 2.
    if (!(f > 0.0f)) return 0;
    return f >= float(CParticlePool::kCapacity) ? CParticlePool::kCapacity : int(f);
}
}  // namespace

// ---- pool ----

CParticlePool::CParticlePool(int capacity)
    : m_records(size_t(std::max(capacity, 0))), m_capacity(std::max(capacity, 0)), m_free(size_t(m_capacity)),
      m_top(m_capacity - 1), m_live(size_t(m_capacity), 0) {
    // The free list is a stack with its top at the end, so a full-size pool hands out index 999
    // first, and a released slot is the next one reused.
    for (int i = 0; i < m_capacity; ++i) m_free[size_t(i)] = i;
}

CParticlePool& CParticlePool::Shared() {
    // Built on the first call, so static objects in other source files can use the pool before the
    // reference below is initialised.
    static CParticlePool pool;
    return pool;
}

namespace {
// The shared pool exists from program start.
[[maybe_unused]] const CParticlePool& g_particlePool = CParticlePool::Shared();
}  // namespace

int CParticlePool::Allocate() {
    // The unsigned comparison also catches a top of -1, which a pool of fewer than 100 records
    // reaches when it runs empty, as it starts below the reserved mark.
    if (m_top == kReservedTop || unsigned(m_top) >= unsigned(m_capacity)) return -1;
    const int index = m_free[size_t(m_top)];
    m_free[size_t(m_top)] = -1;
    --m_top;
    m_live[size_t(index)] = 1;
    ++m_liveCount;
    return index;
}

void CParticlePool::Release(int index) {
    // The live check makes a second release harmless. Without it the index would sit on the free
    // stack twice and be handed to two particles.
    if (index < 0 || index >= m_capacity || !m_live[size_t(index)]) return;
    ++m_top;
    m_records[size_t(index)].Clear();
    m_free[size_t(m_top)] = index;
    m_live[size_t(index)] = 0;
    --m_liveCount;
}

CParticle* CParticlePool::Get(int index) {
    if (index < 0 || index >= m_capacity || !m_live[size_t(index)]) return nullptr;
    // The record vector is never resized, so this pointer stays usable until the index is
    // released.
    return &m_records[size_t(index)];
}

// ---- description ----

CParticleSystemTemplate::~CParticleSystemTemplate() = default;

CParticleEmitter* CParticleSystemTemplate::AddEmitter(const std::string& typeName) {
    CParticleFactoryRegistry* factories = CParticleFactoryRegistry::GetInstance();
    std::unique_ptr<CParticleEmitter> emitter(factories ? factories->CreateEmitter(typeName) : nullptr);
    if (!emitter) return nullptr;
    // Equals the position the emitter is about to take in the list. Move and Render look a
    // particle's emitter up by this index, so it has to be set before push_back and the list must
    // not be reordered.
    emitter->emitterIndex = int(m_emitters.size());
    m_emitters.push_back(std::move(emitter));
    return m_emitters.back().get();
}

CParticleAffector* CParticleSystemTemplate::AddAffector(const std::string& typeName) {
    CParticleFactoryRegistry* factories = CParticleFactoryRegistry::GetInstance();
    std::unique_ptr<CParticleAffector> affector(factories ? factories->CreateAffector(typeName) : nullptr);
    if (!affector) return nullptr;
    m_affectors.push_back(std::move(affector));
    return m_affectors.back().get();
}

// ---- running system ----

CParticleSystem::CParticleSystem(const CParticleSystemTemplate& description, Nuvor3D* root, const gfx::Vector3& start,
                                 void* owner, int attachmentMode)
    : m_description(description), m_start(start), m_base(start), m_owner(owner), m_attachmentMode(attachmentMode),
      m_root(root), m_stepCounts(size_t(description.GetEmitterCount()), 0),
      m_bursts(size_t(description.GetEmitterCount()), 0), m_carries(size_t(description.GetEmitterCount()), 0.0f),
      m_pool(CParticlePool::Shared()) {}

CParticleSystem::~CParticleSystem() {
    // The pool outlives the system, so records not handed back here would stay taken for every
    // other system.
    for (int index : m_particles) m_pool.Release(index);
}

CParticle* CParticleSystem::GetParticle(size_t i) const {
    return i < m_particles.size() ? m_pool.Get(m_particles[i]) : nullptr;
}

bool CParticleSystem::Update(float dt) {
    m_accumulator += dt;
    // Frames gather until the sum exceeds the step, and the whole sum is then used as h. Two
    // frames of 0.016 give one step of 0.032, not one of 0.025 with a remainder.
    if (!(m_accumulator > kStep)) return true;
    // Comes before Emit because Place builds the position of unattached emitters from m_base.
    GetOwnerPosition(m_owner, 0, m_base);
    m_age += dt;
    const float h = m_accumulator;
    Age(h);
    Emit(h);
    Move(h);
    // Affectors run after Move, so a velocity they change is applied by Move only from the next
    // step.
    for (int i = 0; i < m_description.GetAffectorCount(); ++i) m_description.GetAffector(size_t(i))->AffectParticles(*this, h);
    m_accumulator = 0.0f;
    return true;
}

void CParticleSystem::Age(float h) {
    size_t out = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const int index = m_particles[i];
        CParticle* p = m_pool.Get(index);
        // Expiry is tested before time is subtracted, so a particle lives through the step in
        // which it runs out. With 0.02 left and h = 0.03 it drops to -0.01, is still moved and
        // drawn, and is released at the next step.
        if (p && p->timeToLive <= 0.0f) {
            m_pool.Release(index);
            continue;
        }
        if (p) p->timeToLive -= h;
        // Survivors are packed toward the front in place, which keeps their order; out never
        // passes i.
        m_particles[out++] = index;
    }
    m_particles.resize(out);
}

void CParticleSystem::Emit(float h) {
    // Fixed when the system was constructed, so emitters added to the description later do not
    // emit here.
    const size_t count = m_stepCounts.size();
    uint32_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        CParticleEmitter* e = m_description.GetEmitter(uint16_t(i));
        const float rate = e->GetEmissionRate();
        int n = CountOf(rate * h);
        // Slow emitters would truncate to 0 at every step, so their time is gathered instead. At
        // rate 10 and h = 0.03 the carried products are 0.3, 0.6, 0.9 and 1.2, so one particle
        // appears on the fourth step. The carry then restarts at 0 and the leftover fraction is
        // dropped.
        if (n == 0) {
            m_carries[i] += h;
            n = CountOf(rate * m_carries[i]);
            if (n != 0) m_carries[i] = 0.0f;
        } else {
            m_carries[i] = 0.0f;
        }
        m_stepCounts[i] = n;
        total += uint32_t(n);
        e->OnStepStart();
    }
    // The quota limits one step's new particles, not the number alive. A negative quota becomes a
    // huge unsigned value and so never limits.
    const uint32_t quota = uint32_t(m_description.GetQuota());
    if (quota < total) {
        const float ratio = float(quota) / float(total);
        // All emitters shrink by the same ratio, rounding down: with quota 10 and counts 20 and 10
        // the results are 6 and 3. This needs the full total, hence the separate first pass.
        for (int& n : m_stepCounts) n = int(float(n) * ratio);
    }
    for (size_t i = 0; i < count; ++i) {
        CParticleEmitter* e = m_description.GetEmitter(uint16_t(i));
        Place(*e);
        int n = m_stepCounts[i];
        // A burst emitter ignores its rate and the quota. It asks for burstSize particles on each
        // of its first burstLimit steps, then nothing; a step counts even if the pool refuses
        // some.
        if (e->burstLimit != 0) {
            n = 0;
            if (m_bursts[i] < e->burstLimit) {
                ++m_bursts[i];
                n = e->burstSize;
            }
        }
        // Nothing is released while emitting, so once the pool refuses it refuses the rest.
        for (int k = 0; k < n; ++k)
            if (!EmitOne(*e, h)) break;
    }
}

bool CParticleSystem::EmitOne(CParticleEmitter& e, float h) {
    const int index = m_pool.Allocate();
    CParticle* p = index < 0 ? nullptr : m_pool.Get(index);
    if (!p) return false;
    m_particles.push_back(index);
    p->sized = 1;
    p->width = m_description.width;
    p->height = m_description.height;
    // Size is set first so that the emitter's own initialisation can still override it.
    e.InitParticle(*p, h);
    if (e.endAtLife) {
        // Ties the particle's end to the system's age, so all particles of this emitter expire at
        // about the same time. With a maximum life of 5 and an age of 4.95, a new one gets 0.05
        // and starts in state 2, drawn with the dying blend at once.
        const float remaining = e.GetMaxLifeTime() - m_age;
        if (remaining <= 0.0f) {
            p->timeToLive = p->totalTimeToLive = 0.0f;
        } else {
            if (remaining < 0.1f) p->state = 2;
            p->timeToLive = p->totalTimeToLive = remaining;
        }
    }
    return true;
}

// Chooses the emitter's position and direction from one of three sources, in order: a motion path,
// a bone, or the base position plus offset. The emitter's offset plays no part on a path.
void CParticleSystem::Place(CParticleEmitter& e) {
    gfx::Vector3 position, direction;
    if (!e.pathFileName.empty()) {
        const float period = m_description.GetPathPeriod();
        // A period of 0 would give no finite path time: such a path stays at its start.
        const float t = period != 0.0f ? m_age / period + e.pathTimeOffset : e.PathStart();
        e.PathPointAt(t, position);
    } else if (!e.attachBone.empty()) {
        if (!GetEffectBonePosition(m_owner, e.attachBone, position, nullptr, 0)) position = {};
        gfx::Vector3 target;
        if (!e.targetBone.empty()) {
            if (!GetEffectBonePosition(m_owner, e.targetBone, target, nullptr, 0)) target = {};
            direction = (target - position).Normalized();
        } else {
            direction = e.fixedDirection;
        }
        // Only the y part of the offset is used, as a distance along the direction rather than
        // along a world axis.
        position += direction * e.offset.y;
        // The cast is unchecked and relies on no other emitter class carrying this type name. The
        // segment starts at the position already shifted by the offset.
        if (e.GetTypeName() == "BoneTraceLineEmitter") static_cast<BoneTraceLineEmitter&>(e).SetSegment(position, target);
    } else {
        position = m_base + e.offset;
        direction = e.fixedDirection;
    }
    direction.Normalize();
    e.SetPosition(position);
    e.SetDirection(direction);
}

void CParticleSystem::Move(float h) {
    for (int index : m_particles) {
        CParticle* p = m_pool.Get(index);
        if (!p) continue;
        const CParticleEmitter* e = m_description.GetEmitter(uint16_t(p->emitterIndex));
        // The total life is tested before the division because endAtLife can set it to 0. With a
        // total of 4 and 1 left, the elapsed share is 0.75.
        if ((p->state == 0 || p->state == 1) && e && p->totalTimeToLive != 0.0f &&
            (p->totalTimeToLive - p->timeToLive) / p->totalTimeToLive >= e->dyingFraction) {
            p->state = 2;
            const int first = p->animator.GetFirst(), last = p->animator.GetLast();
            // Extends the frame range by half its span plus one: first 0 and last 7 give 7 + 3 + 1
            // = 11. The 64-bit sum cannot overflow before it is clamped back to int.
            const int64_t dyingLast = int64_t(last) + (int64_t(last) - first) / 2 + 1;
            p->animator.Setup(int(p->animator.GetColumns()), int(p->animator.GetRows()), e->frameTime, first,
                              int(std::clamp<int64_t>(dyingLast, INT32_MIN, INT32_MAX)));
        }
        p->animator.Advance(h);
        // Velocity is updated first and the new value moves the particle: from rest with
        // acceleration 10 and h = 0.1, velocity becomes 1 and the position shifts by 0.1.
        p->velocity += p->acceleration * h;
        p->position += p->velocity * h;
    }
}

void CParticleSystem::LoadTextures() {
    const std::string root = m_root && m_root->GetRootPath() ? m_root->GetRootPath() : "";
    EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
    for (int i = 0; i < m_description.GetEmitterCount(); ++i) {
        CParticleEmitter* e = m_description.GetEmitter(uint16_t(i));
        if (resources) {
            // SetTemplateKey has to run first, because its two numbers form the key for both
            // registration and lookup.
            resources->RegisterTexture(root + "\\bitmaps\\effect\\" + e->textureName, m_templateNumber, m_definitionIndex);
            const auto handle = resources->GetTextureHandle(m_templateNumber, m_definitionIndex);
            // A null handle leaves the emitter's earlier one in place, which is -1, -1 at first.
            if (!EffectResourceMgr::IsNullHandle(handle)) e->textureHandle = handle;
        }
        // Path emitters have no curve to follow until this has run.
        e->LoadPath(root);
    }
    m_texturesLoaded = true;
}

// Only the flag changes; the handles stay on the emitters, which other systems may share.
void CParticleSystem::ReleaseTextures() { m_texturesLoaded = false; }

void CParticleSystem::Render(int) {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    static NuvorParticleQuad quad;  // one batch record reused for every particle
    for (int index : m_particles) {
        const CParticle* p = m_pool.Get(index);
        if (!p) continue;
        // The radius is the full larger side, so it covers the corners: a 2 x 2 quad reaches 1.41
        // from its centre against a radius of 2. Without a camera or frustum nothing is culled.
        if (frustum && frustum->TestSphere(6, p->position, std::max(p->width, p->height)) == 2) continue;
        const CParticleEmitter* e = m_description.GetEmitter(uint16_t(p->emitterIndex));
        const auto clamp = [](int c) { return uint32_t(std::clamp(c, 0, 255)); };
        // Packs element 3 into the top byte, then 0, 1 and 2: {255, 128, 0, 200} becomes
        // 0xC8FF8000. Clamping stops a value such as 300 from spilling into the next channel.
        const uint32_t colour = clamp(p->colour[3]) << 24 | clamp(p->colour[0]) << 16 | clamp(p->colour[1]) << 8 |
                                clamp(p->colour[2]);
        const auto& tl = p->animator.TopLeft();
        const auto& br = p->animator.BottomRight();
        const float w = p->width * 0.5f, hh = p->height * 0.5f;
        // Order is top left, top right, bottom right, bottom left. Each corner keeps the centre as
        // its position and carries only a half-size offset, so a 2 x 4 particle gets offsets of 1
        // and 2 either way.
        const float corners[4][4] = {{tl.u, tl.v, -w, hh}, {br.u, tl.v, w, hh}, {br.u, br.v, w, -hh}, {tl.u, br.v, -w, -hh}};
        quad.centre = p->position;
        for (int c = 0; c < 4; ++c) {
            quad.corners[c].position = p->position;
            quad.corners[c].colour = colour;
            quad.corners[c].u = corners[c][0];
            quad.corners[c].v = corners[c][1];
            quad.corners[c].offsetX = corners[c][2];
            quad.corners[c].offsetY = corners[c][3];
        }
        quad.textureHandle[0] = e ? e->textureHandle[0] : -1;
        quad.textureHandle[1] = e ? e->textureHandle[1] : -1;
        // Only states 0 and 2 use the emitter's blends; any other state draws with mode 0.
        quad.drawMode = !e ? 0 : p->state == 0 ? DrawCode(e->normalBlend) : p->state == 2 ? DrawCode(e->dyingBlend) : 0;
        quad.kind = NuvorParticleQuad::kBillboard;
        quad.quadCount = 1;
        NuvorParticleRender::Shared().QueueQuad(quad);
    }
}
