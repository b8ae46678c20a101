#include "Actor/NuvorActor.h"

#include "EntityObject/AniSFManager.h"
#include "EntityObject/Biotic.h"
#include "Actor/TransformedActorInstManager.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "EntityManager/ClientWorld.h"
#include "Actor/CollisionBase.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "app/NuvorSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityManager/EntityScripts.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "tables/AniNameTable.h"

#include <cctype>
#include <cmath>
#include <cstdio>

NuvorActorClass::NuvorActorClass(EntityObjectClass* owner, const CEntityScript* script, bool isStatic)
    : m_owner(owner), m_script(script), m_isStatic(isStatic) {
    int16_t speed = 0;
    if (const auto* monster = dynamic_cast<const CMonsterScript*>(script)) speed = monster->MoveSpeed;
    else if (const auto* guard = dynamic_cast<const CSiegeNpcGuardScript*>(script)) speed = guard->MoveSpeed;
    else if (const auto* statue = dynamic_cast<const CStatueScript*>(script)) speed = statue->MoveSpeed;
    if (speed == 0 && g_cvForwardSpeed) speed = int16_t(g_cvForwardSpeed->m_value);
    m_moveValue = uint16_t(speed);
}

NuvorActorClass::~NuvorActorClass() {
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance())
        for (const auto& part : m_parts)
            if (part->GetRequestNumber() != 0) cache->ReleaseModelInstance(*part);
}

NuvorActorInstance* NuvorActorClass::GetActorInstance() const {
    if (m_owner && TransformedActorInstManager::IsTransformedKey(m_owner->key.type))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            if (NuvorActorInstance* lent = transformed->GetInstance(m_owner->key.type, m_owner->key.id)) return lent;
    return m_parts.empty() ? nullptr : m_parts.front()->GetInstance();
}

void NuvorActorClass::PlaceInstance(NuvorActorInstance* instance, const Vector3& position, const Vector3& angles,
                                    float scale, const Vector3* groundNormal) {
    if (!instance) return;
    const Vector3 normal = groundNormal ? *groundNormal : Vector3(0, 0, 0);
    instance->SetTransform(position.x, position.y, position.z, angles.x, angles.y, angles.z, normal.x, normal.y,
                           normal.z, scale);
}

bool NuvorActorClass::Render(const Vector3& position, const Vector3& angles, float scale, uint32_t alpha,
                             const Vector3* groundNormal) {
    const auto draw = [&](NuvorActorInstance* instance) {
        if (!instance) return false;
        PlaceInstance(instance, position, angles, scale, groundNormal);
        return instance->Render(alpha);
    };
    if (m_owner && TransformedActorInstManager::IsTransformedKey(m_owner->key.type))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            if (NuvorActorInstance* lent = transformed->GetInstance(m_owner->key.type, m_owner->key.id))
                return draw(lent);
    bool visible = false;
    for (const auto& part : m_parts)
        if (part->IsArrived()) visible = draw(part->GetInstance()) || visible;
    return visible;
}

void NuvorActorClass::SetPartsAnimating(bool on) {
    if (m_owner && m_owner->released) return;
    for (const auto& part : m_parts)
        if (NuvorActorInstance* instance = part->GetInstance()) instance->SetMixerOn(on);
}

int NuvorActorClass::StartAnimationNumber() const {
    switch (m_owner ? m_owner->key.Kind() : 0) {
    case 3: return 131;
    case 4: case 5: case 22: case 27: case 51: return 0;
    case 49: case 76: return 0;
    default: return -1;  // the model's first animation
    }
}

void NuvorActorClass::OnInstanceLoaded(NuvorActorInstance* instance) {
    if (!instance || (m_owner && m_owner->released)) return;
    if (!m_owner || !(m_owner->categoryMask & kCategoryStateAnimation)) return;
    const int number = StartAnimationNumber();
    if (number < 0) {
        instance->SetAnimation(0, true, 0.25);
        return;
    }
    CAniNameTable* names = GetAniNameTable();
    std::string name = names ? names->GetName(number) : std::string();
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // A model without that animation plays its first one.
    if (!instance->SetAnimationByName(name, true, 0.25)) instance->SetAnimation(0, true, 0.25);
    m_animation = number;
    m_loop = true;
}

bool NuvorActorClass::IsLoaded() {
    if (m_taken.size() != m_parts.size()) m_taken.resize(m_parts.size(), false);
    bool all = true;
    bool arrived = false;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (!m_parts[i]->IsArrived()) {
            all = false;
            continue;
        }
        if (!m_taken[i]) {
            m_taken[i] = true;
            arrived = true;
        }
    }
    if (arrived) m_collisionDue = true;
    if (all && !m_parts.empty() && !m_started) {
        m_started = true;
        SetPartsAnimating(true);
        for (const auto& part : m_parts) OnInstanceLoaded(part->GetInstance());
    }
    // The owner's collision is completed once the model's boxes are filed; until then it keeps its
    // default radii.
    if (m_collisionDue && m_owner && g_pEntityTemplateDb &&
        g_pEntityTemplateDb->GetCollisionRegistry().Find(m_owner->key.type)) {
        m_collisionDue = false;
        g_pEntityTemplateDb->FinalizeCollisionLoading(m_owner);
    }
    return all && !m_parts.empty();
}

bool NuvorActorClass::AllPartsArrived() const {
    for (const auto& part : m_parts)
        if (!part->IsArrived()) return false;
    return !m_parts.empty();
}

float NuvorActorClass::GetAnimationProgress() const {
    if (m_animation < 0 || m_clipLength <= 0.0f) return 0.0f;
    if (m_ended) return 100.0f;
    return m_animTime / m_clipLength * 100.0f;
}

void NuvorActorClass::SetAnimationEvents(int animation, const std::string& name, std::vector<float> times) {
    m_events[{animation, name}] = std::move(times);
}

const std::vector<float>& NuvorActorClass::GetAnimationEventTimes(const std::string& name) const {
    static const std::vector<float> kNone;
    auto it = m_events.find({m_animation, name});
    return it == m_events.end() ? kNone : it->second;
}

bool NuvorActorClass::SetAnimation(int number, bool loop, int arg) {
    (void)arg;
    if (!IsLoaded()) return false;
    if (loop && number == m_animation) return false;  // a looping play is not restarted
    // A new animation of an interactive entity: its hit and swing moments start over.
    if (m_owner && IsInteractiveNetKind(m_owner->key))
        if (auto* living = dynamic_cast<CBiotic*>(m_owner); living && living->GetAniSF())
            living->GetAniSF()->ResetTempo();
    if (NuvorActorInstance* instance = GetActorInstance()) {
        CAniNameTable* names = GetAniNameTable();
        std::string name = names ? names->GetName(number) : std::string();
        if (name.size() > 260) name.resize(260);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        NuvorCoreModel* core = instance->GetModel() ? instance->GetModel()->GetCoreModel() : nullptr;
        if (core && core->getCoreAnimationId(name) == -1) {
            char body[512];
            std::snprintf(body, sizeof body, "ID:%x, Type:%x, ActorName : %s | Ani Frame : %d | miss ani %s ",
                          m_owner ? m_owner->key.id : 0u, m_owner ? m_owner->key.type : 0u,
                          m_owner ? m_owner->GetName().c_str() : "", number, name.c_str());
            SendBugReport(0, "ani missing report", body);
        }
        instance->SetAnimationByName(name, loop, 0.25);
    }
    m_animation = number;
    m_loop = loop;
    m_animTime = 0.0f;
    m_ended = false;
    return true;
}

int NuvorActorClass::Advance(float seconds, float timeScale) {
    if (NuvorActorInstance* instance = GetActorInstance(); instance && instance->IsMixerOn())
        return instance->Update(double(seconds) * double(timeScale), true) && !m_loop ? 1 : 0;
    if (m_animation < 0) return 0;
    m_animTime += seconds * timeScale;
    if (m_clipLength <= 0.0f || m_animTime < m_clipLength) return 0;
    if (m_loop) {
        while (m_animTime >= m_clipLength) m_animTime -= m_clipLength;
        return 0;
    }
    if (m_ended) return 0;
    m_ended = true;
    return 1;
}

// ---------------------------------------------------------------- per-object projected shadows

namespace {

constexpr float kShadowSize = 150.0f;
// How far around a caster the collision models' ground takes its shadow.
constexpr float kReceiverRange = 200.0f;
constexpr uint32_t kShadowShade = 4;

NuvorTerrainManager* WorldTerrain() { return g_pClientWorld ? g_pClientWorld->GetTerrainManager() : nullptr; }

float ShadowScale(const EntityObjectClass* owner) {
    const EntityCollisionBase* base = owner ? owner->GetCollisionBase() : nullptr;
    return (base ? base->boundingRadius : 0.0f) * 0.005f;
}

ProjectedShadow* ShadowOf(NuvorActorInstance* instance) { return instance ? instance->GetShadow() : nullptr; }

// The frame clock's step of the current frame (the same for every caster drawn in it).
float FrameStep() {
    static double last = 0.0, step = 0.0;
    const double now = FrameClockNow();
    if (now != last) {
        step = last == 0.0 ? 0.0 : now - last;
        last = now;
    }
    return float(step);
}

}  // namespace

bool NuvorActorClass::HoldsShadowSurface() const {
    ProjectedShadow* shadow = ShadowOf(GetActorInstance());
    return shadow && shadow->HoldsTexture();
}

bool NuvorActorClass::AcquireShadowSurface(NuvorActorInstance* second) {
    ProjectedShadow* shadow = ShadowOf(GetActorInstance());
    if (!shadow) return false;
    if (ProjectedShadow* other = ShadowOf(second); other && !other->HoldsTexture()) other->AcquireTexture();
    return shadow->HoldsTexture() || shadow->AcquireTexture();
}

void NuvorActorClass::ReleaseShadowSurface(NuvorActorInstance* second) {
    if (ProjectedShadow* shadow = ShadowOf(GetActorInstance())) shadow->ReleaseTexture();
    if (ProjectedShadow* other = ShadowOf(second)) other->ReleaseTexture();
}

bool NuvorActorClass::RenderShadowSurface(NuvorActorInstance* second) {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !m_owner || !IsLoaded() || !WorldTerrain()) return false;
    if (ShadowScale(m_owner) > 3.0f) return false;
    const Vector3& p = m_owner->position;
    const float frame = FrameStep();
    bool drawn = false;
    int option = 0;
    for (NuvorActorInstance* instance : {GetActorInstance(), second}) {
        ProjectedShadow* shadow = ShadowOf(instance);
        const int fourth = option++;
        if (!shadow || !shadow->HoldsTexture()) continue;
        // The silhouette is drawn again every 1/15 s; between, the texture keeps the last one.
        if (shadow->rendered && shadow->refreshTimer > 0.0f) {
            shadow->refreshTimer += frame;
            if (shadow->refreshTimer > ProjectedShadow::kRefreshSeconds) shadow->refreshTimer = 0.0f;
            continue;
        }
        if (!shadow->BeginCasterPass(instance->GetWorld(), p.x, p.y, p.z, uint32_t(kShadowSize), kShadowShade,
                                     kShadowShade, kShadowShade, 1.0f))
            continue;
        // The silhouette: the caster's meshes with the shadow-caster effect, drawn at once.
        instance->Render(255, 255, 255, 255, 1, 19, 0, uint8_t(fourth), 0);
        g_pNuvor3D->FlushFrame(true);
        if (shadow->EndCasterPass()) {
            shadow->rendered = true;
            drawn = true;
        }
        shadow->refreshTimer += frame;
        if (shadow->refreshTimer > ProjectedShadow::kRefreshSeconds) shadow->refreshTimer = 0.0f;
    }
    return drawn;
}

std::vector<ShadowVertex> NuvorActorClass::CollectShadowReceivers() const {
    std::vector<ShadowVertex> receivers;
    SceneGraphClass* scene = g_pSceneGraph;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!m_owner || !scene || !camera) return receivers;
    const Vector3& p = m_owner->position;
    const gfx::Vector3 eye = camera->GetPosition();
    const gfx::Vector3 boxMin(p.x - kReceiverRange, p.y - kReceiverRange, p.z - kReceiverRange);
    const gfx::Vector3 boxMax(p.x + kReceiverRange, p.y + kReceiverRange, p.z + kReceiverRange);
    scene->CollectInRangeCA(p, kReceiverRange);
    // The query's result list is reused by the next query: copy it first.
    const std::vector<EntityObjectClass*> near = scene->GetRangeResults();
    std::vector<Triangle*> triangles;
    for (EntityObjectClass* entity : near) {
        NuvorActorClass* actor = entity ? entity->GetActor() : nullptr;
        if (!actor || !actor->IsLoaded() || !entity->collisionBase || entity->collisionBase->GetShape() != 2) continue;
        entity->collisionBase->CollectTriangles(entity, triangles, boxMin, boxMax, false, 0.0f);
    }
    for (Triangle* t : triangles) {
        // Walls and steep slopes would stretch the shadow: only ground that faces up enough.
        const gfx::Vector3& n = t->UnitNormal();
        if (std::fabs(n.x + n.z) > std::fabs(n.y)) continue;
        for (int i = 0; i < 3; ++i) {
            const gfx::Vector3& v = t->Vertex(i);
            ShadowVertex out;
            out.x = v.x - eye.x;
            out.y = v.y + 1.0f - eye.y;
            out.z = v.z - eye.z;
            receivers.push_back(out);
        }
    }
    PhysicsClass::ReleaseTriangles(triangles);
    return receivers;
}

bool NuvorActorClass::RenderProjectedShadow(NuvorActorInstance* second) {
    NuvorTerrainManager* terrain = WorldTerrain();
    if (!m_owner || !IsLoaded() || !terrain || ShadowScale(m_owner) > 3.0f) return false;
    const Vector3& p = m_owner->position;
    bool drawn = false;
    std::vector<ShadowVertex> receivers;
    bool collected = false;
    for (NuvorActorInstance* instance : {GetActorInstance(), second}) {
        ProjectedShadow* shadow = ShadowOf(instance);
        if (!shadow || !shadow->HoldsTexture() || !shadow->rendered) continue;
        if (!collected) {
            receivers = CollectShadowReceivers();
            collected = true;
        }
        shadow->SetupProjection(instance->GetWorld(), p.x, p.y, p.z, 1.0f);
        shadow->Project(terrain, gfx::Vector3(p.x, p.y, p.z), receivers.empty() ? nullptr : &receivers, 1.0f, false,
                        nullptr);
        drawn = true;
    }
    return drawn;
}
