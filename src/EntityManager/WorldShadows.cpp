/*
 * Decides which entities cast shadows and draws those shadows in two separate ways. For entities
 * near the player, RenderShadowPass gathers casters, sets their render options and, where no
 * shadow target can be used, projects them itself. For trees, Register binds a texture to each
 * visible tree and draws its silhouette once, Draw projects the registered ones onto the terrain,
 * and Recycle and Reclaim return textures to the pool. Register, Draw and Recycle depend on that
 * order within a frame. A third part prepares a screen-sized quad for shadow volumes.
 */
#include "EntityManager/WorldShadows.h"

#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "app/base/BugReport.h"
#include "app/base/DebugTrace.h"
#include "platform/gfx/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

NuvorDevice* Device(Nuvor3D* root) { return root ? root->GetDevice() : nullptr; }

float BoundingRadius(const EntityObjectClass* entity) {
    const EntityCollisionBase* base = entity ? entity->GetCollisionBase() : nullptr;
    return base ? base->boundingRadius : 0.0f;
}

gfx::Vector3 Gfx(const Vector3& v) { return gfx::Vector3(v.x, v.y, v.z); }

// Not wholly outside the first six planes of the camera's frustum.
bool InView(Nuvor3D* root, const EntityObjectClass* entity, float radius) {
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    // Without a camera or frustum everything counts as in view, so missing culling data never
    // hides a shadow.
    return !frustum || frustum->TestSphere(6, Gfx(entity->position), radius) != 2;
}

}  // namespace

// ---------------------------------------------------------------- client shadow object

NuvorClientShadowClass* GetClientShadow() {
    // Null also when the engine's shadow object is of another class, so callers have to check.
    return g_pNuvor3D ? dynamic_cast<NuvorClientShadowClass*>(g_pNuvor3D->GetShadowObject()) : nullptr;
}

// False tells the caller to use the projection path instead. The current target is saved only on
// success, so EndPass may follow only a true result.
bool NuvorClientShadowClass::BeginPass() {
    NuvorDevice* device = Device(m_root);
    NuvorMainRender* render = m_root ? m_root->GetMainRender() : nullptr;
    if (!device || !render || !device->CanRenderToTexture() || !render->GetShadowTarget()) return false;
    m_savedTarget = device->GetD3DDevice()->GetRenderTarget();
    return true;
}

void NuvorClientShadowClass::EndPass() {
    if (NuvorDevice* device = Device(m_root)) device->GetD3DDevice()->SetRenderTarget(0, m_savedTarget);
    m_savedTarget = nullptr;
}

void ClientWorldClass::CollectShadowCasters() {
    NuvorClientShadowClass* shadow = GetClientShadow();
    if (!shadow) return;
    // The lists are emptied before the next check, so without a scene or a player no entity
    // pointers from an earlier frame remain in them.
    shadow->casters.clear();
    shadow->receivers.clear();
    shadow->blobs.clear();
    if (!g_pSceneGraph || !g_pPlayerEntity) return;
    g_pSceneGraph->CollectInRangeAll(g_pPlayerEntity->position, shadow->distance);
    for (EntityObjectClass* entity : g_pSceneGraph->GetRangeResults()) {
        const int kind = entity->key.Kind();
        const bool caster = kind == 3 || kind == 4 || kind == 6 || kind == 7 || kind == 10 || kind == 65;
        if (caster && InView(m_root, entity, BoundingRadius(entity))) shadow->casters.push_back(entity);
    }
}

namespace {

// Characters standing on something other than the ground get no projected shadow (option 1 = 1).
void ShadowRayTest(EntityObjectClass* entity) {
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (!physics) return;
    // The ray runs from 10 above the entity's position to 20 below it: at height 100 it covers 110
    // down to 80. It tests entities only, so bare ground gives no hit.
    const gfx::Vector3 from(entity->position.x, entity->position.y + 10.0f, entity->position.z);
    const gfx::Vector3 to(entity->position.x, entity->position.y - 20.0f, entity->position.z);
    if (physics->RayCastEntities(entity->key, from, to, nullptr, nullptr, nullptr)) {
        // Option 0 keeps its old value here; option 1 alone is enough, since ProjectCasters wants
        // option 0 at 1 and option 1 at 0.
        entity->renderOptions[1] = 1;
    } else {
        entity->renderOptions[1] = 0;
        entity->renderOptions[0] = 1;
    }
}

bool IsCharacter(int kind) { return kind == 3 || kind == 27 || kind == 5; }

}  // namespace

void ClientWorldClass::RenderShadowPass() {
    NuvorClientShadowClass* shadow = GetClientShadow();
    if (!shadow || !shadow->IsActive()) return;
    // With a shadow target, this pass only sets the casters' options and puts the render target
    // back; nothing is projected here.
    if (shadow->BeginPass()) {
        CollectShadowCasters();
        for (EntityObjectClass* entity : shadow->casters) {
            NuvorActorClass* actor = entity->GetActor();
            if (!actor || !actor->IsLoaded() || entity->renderOptions[1] != 0) continue;
            const int kind = entity->key.Kind();
            if (kind == 4) {
                entity->renderOptions[0] = 1;
            } else if (IsCharacter(kind)) {
                ShadowRayTest(entity);
            } else {
                // Other casters take the projected shadow.
                entity->renderOptions[0] = 1;
            }
        }
        shadow->EndPass();
        return;
    }
    // Without a shadow target the casters are projected here. Characters take the ray test first,
    // because the loop after it switches on option 0 for every caster whose option 1 is still
    // clear.
    CollectShadowCasters();
    for (EntityObjectClass* entity : shadow->casters) {
        NuvorActorClass* actor = entity->GetActor();
        if (IsCharacter(entity->key.Kind()) && actor && actor->IsLoaded()) ShadowRayTest(entity);
    }
    for (EntityObjectClass* entity : shadow->casters)
        if (entity->renderOptions[1] == 0) entity->renderOptions[0] = 1;
    shadow->ProjectCasters();
}

void NuvorClientShadowClass::ProjectCasters() {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    if (!camera || !terrain) return;
    // Counts casters handed over, not casters looked at, so skipped or distant ones do not use up
    // the frame's allowance.
    int given = 0;
    for (EntityObjectClass* entity : casters) {
        if (given >= kMaxCastersPerFrame) break;
        if (entity->renderOptions[0] != 1 || entity->renderOptions[1] != 0) continue;
        const gfx::Vector3 position = Gfx(entity->position);
        if ((position - camera->GetPosition()).Length() > GetProjectionDistance()) continue;
        ShadowCasterDescription d;
        // The size is relative to a radius of 150: a radius of 300 gives 2.0, and an entity
        // without a collision base gives 0.
        d.size = BoundingRadius(entity) / 150.0f;
        d.terrain = terrain;
        d.position = &position;
        AddCaster(d);
        ++given;
    }
    Render();
}

// ---------------------------------------------------------------- tree shadow textures

bool TreeShadowTexture::Prepare() {
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    NuvorDevice* device = Device(g_pNuvor3D);
    if (!render || !device) return false;
    // A texture object that already has its texture reuses it, so acquiring happens only on first
    // use or after a release.
    if (!m_texture && !AcquireTexture()) {
        ReleaseContent();
        return false;
    }
    gfx::RenderDevice* d = device->GetD3DDevice();
    m_savedTarget = d->GetRenderTarget();
    if (d->SetRenderTarget(0, m_surface) != gfx::result::Ok) return false;
    // The clear to white wipes whatever an earlier tree left in a reused texture.
    d->Clear(gfx::clear::Target, 0xFFFFFFFFu, 1.0f, 0);
    return true;
}

bool TreeShadowTexture::Finish() {
    NuvorDevice* device = Device(g_pNuvor3D);
    if (!device || !m_texture) return false;
    return device->GetD3DDevice()->SetRenderTarget(0, m_savedTarget) == gfx::result::Ok;
}

void TreeShadowTexture::ReleaseContent() {
    ReleaseTexture();
    active = false;
}

// m_textures owns the textures for the manager's whole life. m_free, m_active and m_kept hold
// plain pointers, and between calls each texture sits in exactly one of the three.
CStaticProjectShadowManager::CStaticProjectShadowManager(Nuvor3D* root) : m_root(root) {
    for (int i = 0; i < kTextures; ++i) {
        m_textures.push_back(std::make_unique<TreeShadowTexture>());
        m_free.push_back(m_textures.back().get());
    }
}

CStaticProjectShadowManager::~CStaticProjectShadowManager() {
    for (auto& texture : m_textures) texture->ReleaseContent();
}

bool CStaticProjectShadowManager::Drawing() const {
    NuvorDevice* device = Device(m_root);
    // A missing device does not count as a reason to stop; only its noDraw flag or the manager's
    // own switch does.
    return (!device || !device->noDraw) && enabled;
}

// True means the tree has a texture and is queued for the next Draw. Draw empties that queue, so a
// tree has to be registered again for each frame in which its shadow should show.
bool CStaticProjectShadowManager::Register(EntityObjectClass* entity) {
    NuvorDevice* device = Device(m_root);
    if (!Drawing() || !entity || (device && device->IsSunDown())) return false;
    if (entity->key.Kind() != 7) return false;
    NuvorActorClass* actor = entity->GetActor();
    if (!actor) {
        SendBugReport(123, "actor null", "CStaticProjectShadowManager::Register");
        return false;
    }
    const float radius = BoundingRadius(entity);
    // An actor that has not loaded has no shape to draw yet; the tree is simply refused and can be
    // registered on a later frame.
    if (!actor->IsLoaded() || radius < kMinRadius) return false;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    if (camera) {
        const gfx::Vector3 eye = camera->GetPosition();
        const float dx = entity->position.x - eye.x, dy = entity->position.y - eye.y, dz = entity->position.z - eye.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > kMaxDistance) return false;
    }
    if (!InView(m_root, entity, radius)) return false;
    if (m_active.count(entity->key) == 0) {
        auto kept = m_kept.find(entity->key);
        // A tree seen before gets its old texture back with the silhouette still on it, which
        // saves drawing it again.
        if (kept != m_kept.end()) {
            m_active[entity->key] = kept->second;
            m_kept.erase(kept);
        } else {
            // With the pool empty the tree goes without a shadow for now; Reclaim is what refills
            // the pool from m_kept.
            if (m_free.empty()) return false;
            TreeShadowTexture* texture = m_free.front();
            m_free.pop_front();
            texture->farDistance = 20000.0f;
            texture->projectionDistance = 20000.0f;
            // The factor halves above a radius of 3000 to hold back very large trees: 2000 * 0.005
            // and 4000 * 0.0025 both give 10.
            texture->scale = radius * (radius > 3000.0f ? 0.0025f : 0.005f);
            // The texture may have served another tree, so the ground patch remembered for that
            // one must be forgotten.
            texture->patchId = 0;
            // Run back to back, the two calls only clear the texture and restore the render
            // target; the silhouette is drawn afterwards in a pass of its own.
            if (!texture->Prepare() || !texture->Finish()) {
                texture->ReleaseContent();
                m_free.push_back(texture);
                return false;
            }
            DrawTreeSilhouette(*texture, *entity, *actor);
            // This mark makes Recycle move the texture to m_kept under the tree's key instead of
            // returning it to the pool.
            texture->SetInUse(true);
            m_active[entity->key] = texture;
        }
    }
    m_frameEntities.push_back(entity);
    CollectShadowed(entity, radius);
    return true;
}

// Finds the spot below the tree's crown and marks the entities of three kinds standing near it,
// for IsUnderTreeShadow to answer from.
void CStaticProjectShadowManager::CollectShadowed(EntityObjectClass* tree, float radius) {
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (!physics || !g_pSceneGraph) return;
    // For a radius of 1000, r is 800: the ray starts 800 above the tree's position and runs 1200
    // almost straight down, ending about 400 below it.
    const float r = std::min(radius, 800.0f);
    gfx::Vector3 direction(0.001f, -0.99f, 0.001f);
    direction.Normalize();
    const gfx::Vector3 from(tree->position.x, tree->position.y + r, tree->position.z);
    const gfx::Vector3 to(from.x + direction.x * 1.5f * r, from.y + direction.y * 1.5f * r,
                          from.z + direction.z * 1.5f * r);
    gfx::Vector3 hit;
    // Static geometry is tried first and the terrain only when that misses; if both miss, nothing
    // is marked.
    if (!physics->RayCastStatic(EntityKey(), from, to, &hit, nullptr, nullptr) &&
        !PhysicsClass::RayCastTerrain(from, to, &hit, nullptr, false))
        return;
    // This starts a new range query in the shared scene graph, so a caller should not rely on
    // results it fetched before calling Register.
    g_pSceneGraph->CollectInRangeAll(Vector3(hit.x, hit.y, hit.z), 100.0f);
    for (EntityObjectClass* entity : g_pSceneGraph->GetRangeResults()) {
        const int kind = entity->key.Kind();
        if (kind == 3 || kind == 4 || kind == 9) m_shadowed.insert(entity->key);
    }
}

void CStaticProjectShadowManager::DrawTreeSilhouette(TreeShadowTexture& texture, EntityObjectClass& tree,
                                                     NuvorActorClass& actor) {
    // Once per texture: trees stand still, so their silhouette and their ground patch are kept.
    NuvorActorInstance* instance = actor.GetActorInstance();
    if (!instance || !m_root) return;
    const Vector3& p = tree.position;
    // Draw passes the same texture.scale to its projection, so the value must not change after
    // this point or the silhouette and its ground shadow no longer match in size.
    if (!texture.BeginCasterPass(instance->GetWorld(), p.x, p.y, p.z, 150, 4, 4, 4, texture.scale)) return;
    instance->Render(255, 255, 255, 255, 1, 22, 0, 0, 0);
    // The flush has to come before EndCasterPass, so that whatever Render queued lands in this
    // texture and not in the target restored afterwards.
    m_root->FlushFrame(true);
    texture.rendered = texture.EndCasterPass();
}

void CStaticProjectShadowManager::Draw() {
    if (!Drawing() || m_frameEntities.empty() || !g_pPlayerEntity) return;
    NuvorTerrainManager* terrain = g_pClientWorld ? g_pClientWorld->GetTerrainManager() : nullptr;
    ShaderSystem& shaders = ShaderSystem::Instance();
    bool selected = false;
    for (EntityObjectClass* entity : m_frameEntities) {
        // The textures are looked up in m_active, which Recycle empties, so Draw has to run before
        // Recycle.
        auto found = m_active.find(entity->key);
        NuvorActorClass* actor = entity->GetActor();
        NuvorActorInstance* instance = actor ? actor->GetActorInstance() : nullptr;
        if (found == m_active.end() || !instance || !terrain || !found->second->rendered) continue;
        // The effect is selected at the first tree that can really be drawn, so a frame without
        // one changes no shader state. If selecting fails the loop ends, and EndEffect is skipped
        // too.
        if (!selected && (selected = shaders.SelectEffect(21))) shaders.ApplyVertexDeclaration();
        if (!selected) break;
        TreeShadowTexture& texture = *found->second;
        const Vector3& p = entity->position;
        texture.SetupProjection(instance->GetWorld(), p.x, p.y, p.z, texture.scale);
        texture.Project(terrain, gfx::Vector3(p.x, p.y, p.z), nullptr, texture.scale, true, &texture.patchId);
    }
    if (selected) shaders.EndEffect();
    // Each registered tree's texture stays bound to it for the frame; the entities are let go.
    m_frameEntities.clear();
}

// Closes the frame: kept textures no longer in use return to the pool, and active ones go to
// m_kept or to the pool by the same test.
void CStaticProjectShadowManager::Recycle() {
    if (!Drawing()) return;
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (!it->second->IsInUse()) {
            m_free.push_back(it->second);
            it = m_kept.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, texture] : m_active) {
        if (texture->IsInUse())
            m_kept[key] = texture;
        else
            m_free.push_back(texture);
    }
    m_active.clear();
    // Marks last for one frame, so IsUnderTreeShadow answers true only between a tree's Register
    // and this point.
    m_shadowed.clear();
}

void CStaticProjectShadowManager::Reclaim() {
    // Acts only when two or fewer textures are free, then gives up all kept ones at once. Those in
    // m_active are left alone; a tree that loses its kept texture is drawn afresh when next
    // registered.
    if (!Drawing() || m_free.size() > 2) return;
    for (auto& [key, texture] : m_kept) {
        texture->ReleaseContent();
        m_free.push_back(texture);
    }
    m_kept.clear();
}

bool CStaticProjectShadowManager::IsUnderTreeShadow(const EntityObjectClass* entity) const {
    return enabled && entity && m_shadowed.count(entity->key) != 0;
}

// ---------------------------------------------------------------- shadow volumes

CShadowVolumeRenderer::CShadowVolumeRenderer(Nuvor3D* root) {
    NuvorDevice* device = Device(root);
    if (!device) return;
    gfx::RenderDevice* d = device->GetD3DDevice();
    // 80 bytes are four vertices of 20: four floats for the position and four bytes of colour.
    if (d->CreateVertexBuffer(80, gfx::usage::WriteOnly, kQuadFormat, 1, &m_quad) != gfx::result::Ok || !m_quad) {
        NuvorTrace("shadow volume quad: no vertex buffer\n");
        m_quad = nullptr;
        return;
    }
    const float w = float(device->GetBackBufferWidth()), h = float(device->GetBackBufferHeight());
    void* data = nullptr;
    if (m_quad->Lock(0, 0, &data, 0) != gfx::result::Ok || !data) {
        // A buffer that cannot be filled is released at once, so a non-null m_quad always means a
        // finished quad.
        m_quad->Release();
        m_quad = nullptr;
        return;
    }
    // Corners in pixels, in triangle strip order: bottom left, top left, bottom right, top right.
    // At 800 by 600 they are (0,600), (0,0), (800,600) and (800,0).
    const float corners[4][2] = {{0.0f, h}, {0.0f, 0.0f}, {w, h}, {w, 0.0f}};
    uint8_t* out = static_cast<uint8_t*>(data);
    for (const auto& c : corners) {
        const float v[4] = {c[0], c[1], 0.0f, 1.0f};
        std::memcpy(out, v, 16);
        const uint32_t color = kQuadColor;
        // Writes the lowest byte first whatever the machine's byte order: 0x11223344 is stored as
        // 44 33 22 11.
        for (int i = 0; i < 4; ++i) out[16 + i] = uint8_t(color >> (8 * i));
        out += 20;
    }
    m_quad->Unlock();
}

CShadowVolumeRenderer::~CShadowVolumeRenderer() {
    if (m_quad) m_quad->Release();
    m_quad = nullptr;
    m_volumes.clear();
}
