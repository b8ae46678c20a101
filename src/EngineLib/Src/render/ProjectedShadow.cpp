/*
 * Draws a caster's silhouette into a texture as seen from the light, then lays that texture over
 * the terrain below. AcquireTexture comes first; BeginCasterPass and EndCasterPass enclose the
 * caller's drawing of the caster; SetupProjection then builds the matrix that turns positions into
 * texture coordinates, and Project finds or builds a terrain patch and draws it. The receivers go
 * out in batches through one dynamic vertex and index buffer pair, with the batch counters and
 * locked pointers kept in members between the steps. Guard is tested again at nearly every step,
 * because a failed step releases the texture and the later ones must then do nothing.
 */
#include "EngineLib/Src/render/ProjectedShadow.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "app/base/BugReport.h"
#include "app/base/DebugTrace.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/gfx/TextureTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// May be null; the code here tests it before each use.
extern Nuvor3D* g_pNuvor3D;

namespace {

NuvorMainRender* Renderer() { return g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr; }
NuvorDevice* Device() { return g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr; }

// Receivers and the caster are both moved by this position, so it must not change between
// SetupProjection and the drawing of the receivers.
gfx::Vector3 CameraEye() {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    return camera ? camera->GetPosition() : gfx::Vector3();
}

NuvorDynamicBufferPair* SetA() {
    NuvorMainRender* render = Renderer();
    return render ? render->GetBufferSetA() : nullptr;
}

// The receivers of one pass: a patch, or a band of its rows when the whole patch exceeds a batch.
struct PatchBand {
    // Borrowed: a band is valid only as long as the patch it points to.
    const ShadowPatch* patch;
    int32_t firstRow, rows;
    int32_t Vertices() const { return patch->columns * rows; }
    // Six indices for each grid cell, (rows - 1) * (columns - 1) cells: 3 rows of 4 columns give
    // (18 - 6) * 3 = 36.
    int32_t Indices() const { return (rows * 6 - 6) * (patch->columns - 1); }
};

// Splits patches so that each piece fits one batch by both vertices and indices. CountReceivers
// and DrawReceivers both call it with the same limits, so the totals counted beforehand match what
// is drawn. Patches with fewer than two rows or columns hold no cell and are passed over.
std::vector<PatchBand> BandsOf(const std::list<ShadowPatch*>& patches, int32_t maxVertices, int32_t maxIndices) {
    std::vector<PatchBand> bands;
    for (const ShadowPatch* patch : patches) {
        if (!patch || patch->columns < 2 || patch->rows < 2) continue;
        if (patch->VertexCount() <= maxVertices && patch->IndexCount() <= maxIndices) {
            bands.push_back({patch, 0, patch->rows});
            continue;
        }
        // Bands share their edge row, so the shadow has no seam.
        const int32_t c = patch->columns;
        // The tighter of the two limits wins. With 21 columns, 1000 vertices and 3000 indices:
        // 1000 / 21 = 47 rows and 3000 / 120 + 1 = 26 rows, so 26. A patch of 60 rows then gives
        // bands starting at rows 0, 25 and 50 with 26, 26 and 10 rows.
        const int32_t rowsPerBand = std::min(maxVertices / c, maxIndices / (6 * (c - 1)) + 1);
        // A band of one row has no cell, and the step of rowsPerBand - 1 would be 0, so the loop
        // below would never end. A patch too wide for two rows is left out entirely.
        if (rowsPerBand < 2) continue;
        // Stops before the last row, which alone would form no cell and already closes the band
        // before it.
        for (int32_t first = 0; first < patch->rows - 1; first += rowsPerBand - 1)
            bands.push_back({patch, first, std::min(rowsPerBand, patch->rows - first)});
    }
    return bands;
}

}  // namespace

// ---------------------------------------------------------------- patches, pools, cache

void ShadowPatch::ReleaseVertices() {
    if (!points.empty()) {
        ShadowVertexPool& pool = ShadowVertexPool::Instance();
        // The list owns its records: a pointer that also stands in another patch's list would be
        // freed twice.
        for (ShadowVertex* v : points) pool.Free(v);
    }
    // The swap gives up the vector's capacity too, which clear() would keep, so a patch waiting in
    // the pool holds no vertex list memory.
    std::vector<ShadowVertex*>().swap(points);
}

// Built on the first call, so static objects in other files can use it whatever their construction
// order.
ShadowPatchPool& ShadowPatchPool::Instance() {
    static ShadowPatchPool pool;
    return pool;
}

ShadowVertexPool& ShadowVertexPool::Instance() {
    static ShadowVertexPool pool;
    return pool;
}

// The size limit is checked only on a miss, so the patch being returned is never deleted by the
// same call. A miss can delete all the others, so no pointer from an earlier Find may still be in
// use; Project meets this by drawing at once and then emptying its list.
ShadowPatch* ShadowPatchCache::Find(int32_t id) {
    auto it = m_patches.find(id);
    if (it != m_patches.end()) return it->second;
    if (m_bytes > kFlushBytes) Clear();
    return nullptr;
}

// Takes ownership of the patch, which Clear later deletes. The rows and columns must be filled in
// already, since the size is computed here.
int32_t ShadowPatchCache::Add(ShadowPatch* patch) {
    const int32_t id = ++m_counter;
    m_patches[id] = patch;
    // 36 bytes for each vertex, the same stride DrawReceivers gives the vertex stream: a 17 by 17
    // patch counts as 289 * 36 = 10404 bytes.
    m_bytes += uint32_t(patch->rows) * uint32_t(patch->columns) * 36u;
    return id;
}

// m_counter keeps running, so an id handed out before the clear misses in Find instead of naming a
// newer patch.
void ShadowPatchCache::Clear() {
    for (auto& [id, patch] : m_patches) delete patch;
    m_patches.clear();
    m_bytes = 0;
}

// ---------------------------------------------------------------- the shadow object

ProjectedShadow::~ProjectedShadow() { Reset(); }

// Brings the object back to its starting state; the destructor runs it as well, so it has to cope
// with no renderer and no texture.
void ProjectedShadow::Reset() {
    for (ShadowPatch* patch : m_patches) {
        if (patch->id != -1) continue;  // cached: the cache keeps it
        patch->ReleaseVertices();
        ShadowPatchPool::Instance().Free(patch);
    }
    m_patches.clear();
    ReleaseTexture();
    refreshTimer = 0.0f;
    rendered = false;
    m_casterKey.clear();
    m_dirty = false;
    m_maxVertices = kMaxBatchVertices;
    m_maxIndices = kMaxBatchIndices;
    projectionDistance = kDefaultDistance;
}

// Safe to repeat: a shadow that already has its texture returns true without asking the renderer
// again. On success both texture and surface are set; on failure neither member has been touched
// and the renderer has been told to release.
bool ProjectedShadow::AcquireTexture() {
    NuvorDevice* device = Device();
    NuvorMainRender* render = Renderer();
    if (!device || !render || !device->CanRenderToTexture()) return false;
    if (m_texture) return true;
    // Held until return, so the request, a release after a failure and the member updates happen
    // under one lock.
    std::lock_guard<std::recursive_mutex> lock(render->Lock());
    gfx::Surface* surface = nullptr;
    gfx::Texture* texture = render->AcquireShadowTexture(this, &surface);
    if (!texture) {
        render->ReleaseShadowTexture(this);
        return false;
    }
    if (!surface) {
        SendBugReport(0, "pshadow", "getsurface failed");
        render->ReleaseShadowTexture(this);
        return false;
    }
    m_texture = texture;
    m_surface = surface;
    // Makes the next BeginCasterPass clear the whole surface once, border included.
    m_dirty = true;
    rendered = false;  // a pooled texture holds nothing of this caster yet
    // A key kept from the previous texture could match an unchanged caster and pass off the new
    // texture as already drawn.
    m_casterKey.clear();
    return true;
}

// The renderer is told before the pointers are dropped, and only if something is held. The members
// are reset even without a renderer. The rendered flag stays as it is; AcquireTexture clears it
// together with the next texture.
void ProjectedShadow::ReleaseTexture() {
    NuvorMainRender* render = Renderer();
    if (render && (m_texture || m_surface)) render->ReleaseShadowTexture(this);
    m_texture = nullptr;
    m_surface = nullptr;
    m_dirty = false;
    m_casterKey.clear();
    // Left, top, right and bottom of the drawn part as fractions of the picture; 0, 0, 1, 1 means
    // all of it, so nothing inside the picture is culled.
    m_drawn[0] = m_drawn[1] = 0.0f, m_drawn[2] = m_drawn[3] = 1.0f;
}

// Unlike ReleaseTexture, this makes no call to the renderer. It fits only when the renderer no
// longer counts the texture as this shadow's; otherwise the claim is not given back.
void ProjectedShadow::ForgetTexture() {
    m_texture = nullptr;
    m_surface = nullptr;
    m_dirty = false;
    rendered = false;
    m_casterKey.clear();
    m_drawn[0] = m_drawn[1] = 0.0f, m_drawn[2] = m_drawn[3] = 1.0f;
}

// True only while a texture is held and the device can render to one, is not lost and it is not
// night. The device test stands first because the others dereference it.
bool ProjectedShadow::Guard() const {
    NuvorDevice* device = Device();
    return device && !device->IsNight() && device->CanRenderToTexture() && !device->IsDeviceLost() && m_texture;
}

gfx::Vector3 ProjectedShadow::AdjustedLight(const gfx::Vector3& sun, float scale) {
    gfx::Vector3 l = sun;
    if (scale > 5.0f) {
        // Large shadows ignore the sun and use a fixed, nearly vertical axis. The small x and z
        // keep it from being parallel to the (0, 1, 0) up vector, with which the look-at matrix
        // would have no defined side axis.
        l = gfx::Vector3(0.001f, 0.99f, 0.001f).Normalized();
    } else if (std::fabs(l.y) < 0.8f) {
        // A low sun keeps its compass direction but is raised to a height of 0.8, which bounds the
        // length of the shadow. The horizontal part is sin(acos(0.8)) = 0.6, so (0.8, -0.6, 0)
        // becomes (0.6, -0.8, 0).
        const float az = std::atan2(l.z, l.x), q = std::sin(std::acos(0.8f));
        l = gfx::Vector3(q * std::cos(az), -0.8f, q * std::sin(az)).Normalized();
    }
    return l.Normalized();
}

// Turns clip coordinates of -1..1 into texture coordinates, with y flipped because v runs
// downwards. The offsets add 0.00390625 to the plain 0.5: x = -1 gives 0.00390625, x = 1 gives
// 1.00390625, and y = 1 gives 0.00390625.
gfx::Matrix4 ProjectedShadow::TextureBias() {
    gfx::Matrix4 b = gfx::Matrix4::Identity();
    b._11 = 0.5f;
    b._22 = -0.5f;
    b._41 = 0.50390625f;
    b._42 = 0.50390625f;
    return b;
}

namespace {

// Straight down if there is no device.
gfx::Vector3 SunDirection() {
    NuvorDevice* device = Device();
    return device ? device->GetSunLight().direction : gfx::Vector3(0.0f, -1.0f, 0.0f);
}

}  // namespace

// Opens the scene on the shadow surface and sets up the light's view. On true the scene is left
// open for the caller to draw the caster, and EndCasterPass has to follow; on false no caster may
// be drawn.
bool ProjectedShadow::BeginCasterPass(const gfx::Matrix4& world, float targetX, float targetY, float targetZ,
                                      uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue, float scale) {
    if (!Guard()) return false;
    NuvorMainRender* render = Renderer();
    gfx::RenderToSurface* target = render ? render->GetShadowTarget() : nullptr;
    if (!target) return false;
    gfx::RenderDevice* d = Device()->GetD3DDevice();
    const uint32_t w = target->Width(), h = target->Height();
    gfx::Viewport inner;
    // Keeps a border of one texel on each side free of the caster, so a receiver sampling at the
    // edge reads the clear colour rather than a smeared silhouette. A target 128 wide leaves
    // texels 1 to 126.
    inner.x = 1;
    inner.y = 1;
    inner.width = w > 2 ? w - 2 : w;
    inner.height = h > 2 ? h - 2 : h;
    m_casterWorld = world;
    const gfx::Vector3 l = AdjustedLight(SunDirection(), scale);
    const gfx::Vector3 t(targetX, targetY, targetZ);
    // The eye stands projectionDistance back from the target, against the light's direction.
    const gfx::Vector3 eye = t - l * projectionDistance;
    m_lightView = gfx::LookAtLH(eye, t, gfx::Vector3(0.0f, 1.0f, 0.0f));
    // The side of 512 * scale has to equal the one in SetupProjection; otherwise the shadow on the
    // ground would differ in size from the caster.
    m_lightProjection = gfx::OrthoLH(512.0f * scale, 512.0f * scale, 1.0f, 25000.0f);
    if (m_dirty) {
        // The border texels are cleared once per acquisition and never drawn into after.
        m_dirty = false;
        if (target->BeginScene(m_surface) != gfx::result::Ok) {
            // Releasing also covers the cleared m_dirty: the next AcquireTexture sets it again, so
            // the full clear is not lost.
            ReleaseTexture();
            SendBugReport(0, "projectshadow", "dirty begin scene error");
            return false;
        }
        gfx::Viewport full;
        full.width = w;
        full.height = h;
        d->SetViewport(full);
        d->Clear(gfx::clear::Target, kClearColour, 0.0f, 0);
        if (target->EndScene() != gfx::result::Ok) {
            ReleaseTexture();
            SendBugReport(0, "projectshadow", "end scene error");
            return false;
        }
    }
    if (target->BeginScene(m_surface) != gfx::result::Ok) {
        ReleaseTexture();
        SendBugReport(0, "projectshadow", "begin scene error");
        return false;
    }
    d->SetViewport(inner);
    // Runs on each pass, limited to the inner viewport, and wipes the previous silhouette.
    d->Clear(gfx::clear::Target, kClearColour, 0.0f, 0);
    if (NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr) {
        camera->casterColor[0] = float(red);
        camera->casterColor[1] = float(green);
        camera->casterColor[2] = float(blue);
        camera->casterColor[3] = float(alpha);
        camera->shadowProjectionDistance = projectionDistance;
        // Row vector order: world first, then the light's view, then its projection.
        camera->shadowWorldViewProj = world * m_lightView * m_lightProjection;
        camera->shadowLightView = m_lightView;
        camera->shadowLightProjection = m_lightProjection;
    }
    return true;
}

// Collects what the picture of the caster depends on into a list of words, so two equal lists mean
// a redraw can be skipped. Any new input that changes the silhouette must be added here, or a
// stale shadow would stay on the ground.
std::vector<uint32_t> ProjectedShadow::CasterKey(NuvorActorInstance& instance, const gfx::Vector3& target,
                                                uint32_t option) {
    std::vector<uint32_t> key;
    // Bit patterns, not values: a pass drawn from the same bits draws the same texels.
    const auto floats = [&key](const float* values, size_t count) {
        // Copied with memcpy, as reading a float through an integer pointer is undefined. Since
        // bits are compared, 0.0 and -0.0 count as different, which costs a redraw but never
        // misses one.
        const size_t at = key.size();
        key.resize(at + count);
        std::memcpy(key.data() + at, values, count * sizeof(float));
    };
    const auto vector = [&floats](const gfx::Vector3& v) {
        const float xyz[3] = {v.x, v.y, v.z};
        floats(xyz, 3);
    };
    floats(&instance.GetWorld().m[0][0], 16);
    vector(target);
    vector(CameraEye());
    vector(SunDirection());
    if (ProjectedShadow* shadow = instance.GetShadow()) floats(&shadow->projectionDistance, 1);
    key.push_back(option);
    NuvorModel* model = instance.GetModel();
    if (NuvorSkeleton* skeleton = model ? model->GetSkeleton() : nullptr) {
        // The count goes in ahead of the matrices, so a changed number of bones alters the key
        // even where a null bone adds no matrix.
        key.push_back(uint32_t(skeleton->GetBones().size()));
        for (const NuvorBone* bone : skeleton->GetBones())
            if (bone) floats(&bone->skinningMatrix.m[0][0], 16);
    }
    key.push_back(instance.IsPlaced() ? 1u : 0u);
    // What is worn: the meshes, their submeshes and materials, and how many of their parts can be
    // drawn yet (a mesh still loading is drawn once it is there).
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (NuvorRenderer* renderer = model ? model->GetRenderer() : nullptr)
        for (const NuvorMesh* mesh : renderer->GetMeshes()) {
            if (!mesh) continue;
            key.push_back(mesh->GetCoreMeshHandle().word1);
            key.push_back(mesh->GetCoreMeshHandle().word2);
            key.push_back(uint32_t(mesh->GetSubmeshCount()));
            // Null while the resource is absent or is of another type; its submeshes then enter
            // the key with a drawable count of 0.
            auto* core = resources ? dynamic_cast<NuvorCoreMesh*>(resources->GetMeshResource(mesh->GetCoreMeshHandle())) : nullptr;
            for (int i = 0; i < mesh->GetSubmeshCount(); ++i)
                if (const NuvorSubmesh* submesh = mesh->GetSubmesh(i)) {
                    key.push_back(uint32_t(submesh->GetCoreSubmeshIndex()));
                    key.push_back(submesh->GetMaterial().word1);
                    key.push_back(submesh->GetMaterial().word2);
                    NuvorCoreSubmesh* parts = core ? core->getCoreSubmesh(submesh->GetCoreSubmeshIndex()) : nullptr;
                    // Starts at 1 if the core submesh exists, so "not there" (0) differs from
                    // "there, but nothing drawable yet" (1); three drawable parts give 4. A part
                    // counts once it has an index buffer and at least one vertex buffer.
                    uint32_t drawable = parts ? 1u : 0u;
                    for (int level = 0; parts && level < NuvorCoreSubmesh::kLevels; ++level)
                        for (const NuvorMeshPart* part : parts->partsByLevel[level])
                            if (part && part->IsDrawable() && part->indexBuffer &&
                                (part->skinnedBuffer || part->softSkinnedBuffer || part->staticBuffer || part->staticBuffer2))
                                ++drawable;
                    key.push_back(drawable);
                }
        }
    return key;
}

// Measures the picture before closing the scene, because the read-back works on the current
// target. If the scene cannot be closed the texture is released, and the next shadow has to start
// from AcquireTexture.
bool ProjectedShadow::EndCasterPass() {
    if (!Guard()) return false;
    NuvorMainRender* render = Renderer();
    gfx::RenderToSurface* target = render ? render->GetShadowTarget() : nullptr;
    if (!target) return false;
    MeasureDrawnPart();
    if (target->EndScene() != gfx::result::Ok) {
        ReleaseTexture();
        SendBugReport(0, "projectshadow", "end scene error");
        return false;
    }
    return true;
}

// A silhouette fills a few texels of the picture and the receivers cover all of it: on a software
// rasteriser nearly all of their pixels were shaded only to be discarded. The drawn texels, read
// back while the texture is still the target, bound the ground worth drawing.
void ProjectedShadow::MeasureDrawnPart() {
    // Set first, so that each early return below leaves the whole picture marked as drawn and only
    // costs some culling.
    m_drawn[0] = m_drawn[1] = 0.0f, m_drawn[2] = m_drawn[3] = 1.0f;
    gfx::RenderDevice* d = Device() ? Device()->GetD3DDevice() : nullptr;
    // Only a picture whose alpha the receivers read: an opaque one shows its clear colour too. And only
    // where the read-back is free: a graphics card would stall on it each frame for each caster, and
    // shades the discarded pixels at no cost worth it.
    if (!d || !d->ReadsBackWithoutStall() || !m_surface || !m_texture || m_texture->Format() != gfx::fmt::A8R8G8B8)
        return;
    const int32_t w = int32_t(m_surface->Width()), h = int32_t(m_surface->Height());
    std::vector<uint32_t> texels;
    if (w <= 0 || h <= 0 || d->ReadBackBuffer(0, 0, w, h, texels) != gfx::result::Ok ||
        texels.size() != size_t(w) * size_t(h))
        return;
    // Starts inverted, so the first texel with alpha sets all four bounds, and right stays at -1
    // if there is none.
    int32_t left = w, top = h, right = -1, bottom = -1;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (texels[size_t(y) * size_t(w) + size_t(x)] >> 24) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) {
        // Left beyond right marks an empty picture; OutsidePicture tests for this and rejects
        // every triangle.
        m_drawn[0] = m_drawn[1] = 1.0f, m_drawn[2] = m_drawn[3] = 0.0f;
        return;
    }
    // Filtering reaches a texel from up to one texel away.
    m_drawn[0] = float(left - 1) / float(w), m_drawn[1] = float(top - 1) / float(h);
    // The far side of texel right is right + 1, and filtering adds one more. For w = 128, left =
    // 40 and right = 60 the range is 39/128 = 0.305 to 62/128 = 0.484. Values may leave 0..1 at
    // the border; OutsidePicture clamps them.
    m_drawn[2] = float(right + 2) / float(w), m_drawn[3] = float(bottom + 2) / float(h);
}

// Rebuilds the light's view relative to the camera, aimed at the caster's own translation; the
// unnamed parameters play no part. BeginCasterPass aims at the target it was given, so picture and
// projection line up when that target is the caster's world position.
void ProjectedShadow::SetupProjection(const gfx::Matrix4& world, float, float, float, float scale) {
    if (!Guard()) return;
    const gfx::Vector3 eyePosition = CameraEye();
    m_casterWorld = world;
    // AppendPatch subtracts the same eye position from the terrain. Working near the origin keeps
    // float precision when the world coordinates are large.
    m_casterWorld._41 -= eyePosition.x;
    m_casterWorld._42 -= eyePosition.y;
    m_casterWorld._43 -= eyePosition.z;
    const gfx::Vector3 l = AdjustedLight(SunDirection(), scale);
    const gfx::Vector3 t(m_casterWorld._41, m_casterWorld._42, m_casterWorld._43);
    const gfx::Vector3 eye = t - l * projectionDistance;
    m_lightView = gfx::LookAtLH(eye, t, gfx::Vector3(0.0f, 1.0f, 0.0f));
    const gfx::Matrix4 ortho = gfx::OrthoLH(512.0f * scale, 512.0f * scale, 1.0f, 25000.0f);
    // Maps a camera-relative position straight to texture coordinates; MapToTexture and the shader
    // parameter below both use this one matrix.
    m_textureProjection = m_lightView * ortho * TextureBias();
    ShaderSystem& shaders = ShaderSystem::Instance();
    static const NuvorRenderRecord kNoMaterial;
    shaders.SetSceneParameters();
    // The technique is selected before GetCurrent is asked for the effect, and the texture and
    // matrix are set on that effect before ApplyPass starts the pass.
    shaders.SelectTechnique(kNoMaterial, 0, std::string());
    if (ShaderEffect* effect = shaders.GetCurrent()) effect->SetTexture(effectparam::Tex0, m_texture);
    shaders.SetTransforms(gfx::Matrix4::Identity());
    if (ShaderEffect* effect = shaders.GetCurrent())
        effect->SetMatrix(ShaderEffect::RegistryKey("gmatProjectShadow"), m_textureProjection);
    shaders.ApplyPass(0, 1);
    // Without programs the receivers show the shadow texture through the coordinates their
    // vertices carry, blended by its alpha.
    if (NuvorDevice* device = Device(); device && shaders.GetCurrent()) {
        gfx::RenderDevice* d = device->GetD3DDevice();
        d->SetTexture(0, m_texture);
        d->SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1);
        d->SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture);
        d->SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1);
        d->SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture);
        // Takes the first coordinate set, the u and v that MapToTexture wrote.
        d->SetTextureStageState(0, gfx::tss::TexCoordIndex, 0);
        d->SetTextureStageState(1, gfx::tss::ColorOp, gfx::tss::OpDisable);
    }
}

// The position must already be relative to the camera, as the matrix was built in that space.
void ProjectedShadow::MapToTexture(ShadowVertex& v) const {
    const gfx::Vector3 t = gfx::TransformCoord(gfx::Vector3(v.x, v.y, v.z), m_textureProjection);
    v.u = t.x;
    v.v = t.y;
}

// Needs SetupProjection to have run for this caster. A *patchId of 0 means no patch has been
// cached yet. If the id is no longer in the cache, the patch is built afresh and *patchId receives
// the new id.
void ProjectedShadow::Project(NuvorTerrainManager* terrain, const gfx::Vector3& position,
                              const std::vector<ShadowVertex>* extraTriangles, float scale, bool useCache,
                              int32_t* patchId) {
    if (!Guard()) return;
    ShadowPatchCache* cache = g_pNuvor3D ? g_pNuvor3D->GetShadowPatchCache() : nullptr;
    if (useCache && patchId && *patchId != 0 && cache) {
        if (ShadowPatch* cached = cache->Find(*patchId)) {
            m_patches.push_back(cached);
            DrawReceivers(extraTriangles, useCache);
            return;
        }
    }
    BuildTerrainPatch(terrain, position, scale, useCache, patchId);
    DrawReceivers(extraTriangles, useCache);
}

// ---------------------------------------------------------------- receivers

void ProjectedShadow::BuildTerrainPatch(NuvorTerrainManager* terrain, const gfx::Vector3& position, float scale,
                                        bool useCache, int32_t* patchId) {
    if (!Guard() || !terrain) return;
    // The scale is capped at 8, so the patch reaches at most 3200 units from the position along x
    // and z, which bounds the number of vertices.
    const float s = std::min(scale, 8.0f);
    const gfx::Vector3 min = position + gfx::Vector3(-400.0f * s, -600.0f, -400.0f * s);
    const gfx::Vector3 max = position + gfx::Vector3(400.0f * s, 600.0f, 400.0f * s);
    ShadowPatch* patch = ShadowPatchPool::Instance().Alloc();
    // -1 means not owned by the cache; both Reset and DrawReceivers decide by it whether to free
    // the patch.
    patch->id = -1;
    const float failed =
        CollectTerrainVertices(terrain, patch->points, min, max, patch->columns, patch->rows, 0xFFFFFFFFu);
    // The collector returns 0 for success and 100 for failure. It leaves columns and rows unset
    // when it fails, so its result is tested first.
    if (failed != 0.0f || patch->columns < 2 || patch->rows < 2) {
        // The vertices go back before the patch that lists them.
        patch->ReleaseVertices();
        ShadowPatchPool::Instance().Free(patch);
        return;
    }
    ShadowPatchCache* cache = g_pNuvor3D ? g_pNuvor3D->GetShadowPatchCache() : nullptr;
    if (useCache && patchId && cache) {
        // The cache owns it from now on; its id keeps it out of the pass's release.
        *patchId = cache->Add(patch);
        patch->id = *patchId;
    }
    m_patches.push_back(patch);
}

float ProjectedShadow::CollectTerrainVertices(NuvorTerrainManager* terrain, std::vector<ShadowVertex*>& points,
                                              const gfx::Vector3& min, const gfx::Vector3& max, int32_t& columns,
                                              int32_t& rows, uint32_t colour) {
    if (!m_texture || !terrain) return 100.0f;
    const int32_t cell = int32_t(terrain->GetCellSize());
    // Rules out a division by zero below, also for a cell size under 1 that the conversion has cut
    // to 0.
    if (cell <= 0) return 100.0f;
    const float c = 1.0f / float(cell);
    const int32_t i0 = int32_t(c * min.x), j0 = int32_t(c * min.z);
    // The added 1 carries the far edge past the box. With cells of 128 and x from 1000 to 1800, i0
    // = 7 and i1 = 15: nine columns from 896 to 1920.
    const int32_t i1 = int32_t(c * max.x + 1.0f), j1 = int32_t(c * max.z + 1.0f);
    const int32_t cols = i1 - i0 + 1, rowCount = j1 - j0 + 1;
    if (cols < 1 || rowCount < 1) return 100.0f;
    ShadowVertexPool& pool = ShadowVertexPool::Instance();
    points.reserve(points.size() + size_t(cols) * size_t(rowCount));
    // Row by row along z, with x running inside. AppendPatch relies on this order when it finds a
    // vertex at k + columns * j.
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
            ShadowVertex* v = pool.Alloc();
            *v = ShadowVertex();
            float height = 0.0f;
            // Outside a loaded map piece the ground counts as height 0.
            if (i < 0 || j < 0 || !terrain->GetSampleHeight(i, j, height)) height = 0.0f;
            v->x = float(i * cell);
            v->z = float(j * cell);
            // Lifted 5 units so the shadow does not share its depth with the terrain and flicker
            // against it.
            v->y = height + 5.0f;
            v->colour = colour;
            points.push_back(v);
        }
    }
    columns = cols;
    rows = rowCount;
    return 0.0f;
}

// Totals for the whole pass, which BeginBatch then counts down to size its locks.
void ProjectedShadow::CountReceivers() {
    m_verticesLeft = m_indicesLeft = 0;
    for (const PatchBand& band : BandsOf(m_patches, m_maxVertices, m_maxIndices)) {
        m_verticesLeft += band.Vertices();
        m_indicesLeft += band.Indices();
    }
    // BeginBatch subtracts these as the previous batch, so leftovers from an earlier pass would
    // make the first batch too small.
    m_batchVertices = m_batchIndices = 0;
}

// Books off the batch just drawn, then locks room for the next one. Returns false when nothing is
// left or a lock fails; true means both pointers are valid. With 5000 vertices left, 1800 used and
// a limit of 2000, it leaves 3200 and locks 2000.
bool ProjectedShadow::BeginBatch() {
    if (!Guard()) return false;
    m_verticesLeft -= m_batchVertices;
    if (m_verticesLeft <= 0) return false;
    // Culled triangles are not in m_batchIndices, so the remainder can lie above the real need but
    // not below it.
    m_indicesLeft -= m_batchIndices;
    if (m_indicesLeft <= 0) return false;
    m_batchVertices = m_batchIndices = 0;
    m_vertexCapacity = std::min(m_verticesLeft, m_maxVertices);
    m_indexCapacity = std::min(m_indicesLeft, m_maxIndices);
    m_lockedVertices = nullptr;
    m_lockedIndices = nullptr;
    NuvorDynamicBufferPair* a = SetA();
    if (!a) return false;
    if (m_vertexCapacity != 0) m_lockedVertices = static_cast<ShadowVertex*>(a->LockVertices(m_vertexCapacity));
    if (m_indexCapacity != 0) m_lockedIndices = static_cast<uint16_t*>(a->LockIndices(m_indexCapacity));
    if (m_lockedVertices && m_lockedIndices) return true;
    // A half-taken batch is given back, so no lock stays open.
    if (m_lockedVertices) a->UnlockVertices();
    if (m_lockedIndices) a->UnlockIndices();
    m_lockedVertices = nullptr;
    m_lockedIndices = nullptr;
    m_vertexCapacity = m_indexCapacity = 0;
    return false;
}

// Must run before DrawBatch, since the buffers cannot be drawn from while locked. The batch counts
// are kept: DrawBatch needs them, and the next BeginBatch subtracts them.
void ProjectedShadow::EndBatch() {
    NuvorDevice* device = Device();
    NuvorDynamicBufferPair* a = SetA();
    if (!m_texture || !device || !device->CanRenderToTexture() || device->IsDeviceLost() || !a) return;
    if (m_vertexCapacity != 0 && m_lockedVertices) a->UnlockVertices();
    if (m_indexCapacity != 0 && m_lockedIndices) a->UnlockIndices();
    m_lockedVertices = nullptr;
    m_lockedIndices = nullptr;
}

// The indices in each batch count from 0; startVertex is passed as the base vertex and moves them
// to the batch's place in the buffer. The final flag only picks the trace text.
void ProjectedShadow::DrawBatch(bool final) {
    NuvorDynamicBufferPair* a = SetA();
    NuvorDevice* device = Device();
    if (!a || !device) return;
    const gfx::Result drawn = device->GetD3DDevice()->DrawIndexedPrimitive(
        gfx::prim::TriangleList, a->startVertex, 0, uint32_t(m_batchVertices), uint32_t(a->startIndex),
        uint32_t(m_batchIndices / 3));
    if (drawn != gfx::result::Ok)
        NuvorTrace(final ? "indexed false -project loop %d %d %d %d %d \n" : "indexed false -shadow loop %d %d %d %d %d \n",
                   a->startVertex, 0, m_batchVertices, a->startIndex, m_batchIndices / 3);
}

void ProjectedShadow::AppendPatch(const ShadowPatch& patch) {
    if (!Guard() || !m_lockedVertices || !m_lockedIndices) return;
    PatchBand whole{&patch, 0, patch.rows};
    const int32_t c = patch.columns;
    // A patch goes in whole or not at all, so the locked memory is never overrun. DrawReceivers
    // opens a new batch beforehand when the room is short.
    if (whole.Vertices() > m_vertexCapacity - m_batchVertices || whole.Indices() > m_indexCapacity - m_batchIndices)
        return;
    // Number of this patch's first vertex, so several patches can share a batch.
    const int32_t n = m_batchVertices;
    const gfx::Vector3 eye = CameraEye();
    for (const ShadowVertex* point : patch.points) {
        ShadowVertex& out = m_lockedVertices[m_batchVertices++];
        out.x = point->x - eye.x;
        out.y = point->y - eye.y;
        out.z = point->z - eye.z;
        out.colour = point->colour;
        MapToTexture(out);
    }
    const bool cull = CullsOutsidePicture();
    for (int32_t j = 0; j + 1 < patch.rows; ++j) {
        for (int32_t k = 0; k + 1 < c; ++k) {
            const int32_t v = n + k + c * j;
            // Two triangles of equal winding for each cell. With n = 0, c = 9, k = 2 and j = 1, v
            // is 11 and the triangles are 11, 20, 12 and 12, 20, 21. The indices are 16 bits wide,
            // so a batch must not exceed 65536 vertices.
            const uint16_t quad[6] = {uint16_t(v), uint16_t(v + c), uint16_t(v + 1),
                                      uint16_t(v + 1), uint16_t(v + c), uint16_t(v + c + 1)};
            for (int32_t t = 0; t < 6; t += 3) {
                // Only the indices of a culled triangle are left out; its vertices stay, because
                // neighbouring cells use them and the numbering counts on them.
                if (cull && OutsidePicture(m_lockedVertices[quad[t]], m_lockedVertices[quad[t + 1]],
                                           m_lockedVertices[quad[t + 2]]))
                    continue;
                std::memcpy(m_lockedIndices + m_batchIndices, quad + t, 3 * sizeof(uint16_t));
                m_batchIndices += 3;
            }
        }
    }
}

// The receivers' program discards every pixel outside the shadow picture; the fixed stages would
// show the texture's edge there, and a texture transform would move the coordinates.
bool ProjectedShadow::CullsOutsidePicture() const {
    NuvorDevice* device = Device();
    gfx::RenderDevice* d = device ? device->GetD3DDevice() : nullptr;
    return d && d->GetPixelProgram() != 0 &&
           d->GetTextureStageState(0, gfx::tss::TextureTransformFlags) != gfx::tss::TtffCount2;
}

// A triangle whose corners all lie beyond one edge of the drawn part of the picture: every pixel
// it covers lies there too, and is discarded (outside the picture, or where its texels are all
// clear). The margin keeps a triangle whose interpolation could round onto the edge.
bool ProjectedShadow::OutsidePicture(const ShadowVertex& a, const ShadowVertex& b, const ShadowVertex& c) const {
    constexpr float kMargin = 1.0f / 1024.0f;
    // The mark MeasureDrawnPart leaves when no texel was drawn.
    if (m_drawn[0] > m_drawn[2]) return true;
    const float u0 = std::max(m_drawn[0], 0.0f) - kMargin, v0 = std::max(m_drawn[1], 0.0f) - kMargin;
    const float u1 = std::min(m_drawn[2], 1.0f) + kMargin, v1 = std::min(m_drawn[3], 1.0f) + kMargin;
    // All three corners have to lie beyond the same edge. A triangle that passes a corner of the
    // picture, with its points beyond different edges, is kept, so the test errs towards drawing.
    // With a left edge of 0.304, u values of 0.1, 0.2 and 0.25 are rejected, while 0.2, 0.2 and
    // 0.4 are kept.
    return (a.u < u0 && b.u < u0 && c.u < u0) || (a.u > u1 && b.u > u1 && c.u > u1) ||
           (a.v < v0 && b.v < v0 && c.v < v0) || (a.v > v1 && b.v > v1 && c.v > v1);
}

void ProjectedShadow::DrawReceivers(const std::vector<ShadowVertex>* extraTriangles, bool useCache) {
    NuvorDynamicBufferPair* a = SetA();
    NuvorDevice* device = Device();
    if (Guard() && a && device) {
        gfx::RenderDevice* d = device->GetD3DDevice();
        d->SetFVF(a->GetFormat());
        d->SetStreamSource(0, a->Vertices().GetBuffer(), 0, 36);
        CountReceivers();
        // The same split CountReceivers has just totalled; other limits here would make the counts
        // run out early or late.
        const std::vector<PatchBand> bands = BandsOf(m_patches, m_maxVertices, m_maxIndices);
        bool open = BeginBatch();
        if (open) {
            d->SetIndices(a->Indices().GetBuffer());
            for (const PatchBand& band : bands) {
                if (m_batchVertices + band.Vertices() > m_vertexCapacity ||
                    m_batchIndices + band.Indices() > m_indexCapacity) {
                    EndBatch();
                    // Skipped when culling left no triangle in the batch.
                    if (m_batchIndices >= 3) DrawBatch(false);
                    // A failed BeginBatch holds no lock, and open then keeps the closing steps
                    // below from running.
                    if (!(open = BeginBatch())) break;
                }
                if (band.firstRow == 0 && band.rows == band.patch->rows) {
                    AppendPatch(*band.patch);
                } else {
                    // A band of a patch too large for one batch: the same grid, fewer rows.
                    ShadowPatch part;
                    part.columns = band.patch->columns;
                    part.rows = band.rows;
                    const auto first = band.patch->points.begin() + ptrdiff_t(band.firstRow) * part.columns;
                    // Copies the pointers, not the vertices. For firstRow = 25 and 21 columns, the
                    // band starts at point 525.
                    part.points.assign(first, first + ptrdiff_t(band.rows) * part.columns);
                    AppendPatch(part);
                    part.points.clear();  // the records stay the patch's
                }
            }
            if (open) {
                EndBatch();
                if (m_batchVertices != 0 && m_batchIndices >= 3) DrawBatch(true);
                // Comes after the last terrain batch, because it resets the batch counters for its
                // own use.
                DrawExtraTriangles(extraTriangles);
            }
        }
    }
    // Runs even if nothing could be drawn, so the next pass does not inherit this pass's patches.
    // A patch with a cache id is left to the cache.
    for (ShadowPatch* patch : m_patches) {
        if (useCache || patch->id != -1) continue;
        patch->ReleaseVertices();
        ShadowPatchPool::Instance().Free(patch);
    }
    m_patches.clear();
}

void ProjectedShadow::DrawExtraTriangles(const std::vector<ShadowVertex>* list) {
    if (!Guard() || !list || list->size() < 3) return;
    // Whole triangles only: a batch never ends inside one.
    const int32_t count = int32_t(list->size() / 3 * 3);
    // No corners are shared here, so each one takes a vertex and an index. A list of 8 is cut to
    // 6, two triangles.
    m_verticesLeft = m_indicesLeft = count;
    m_batchVertices = m_batchIndices = 0;
    if (!BeginBatch()) return;
    const bool cull = CullsOutsidePicture();
    for (int32_t i = 0; i < count; i += 3) {
        if (m_batchVertices + 3 > m_vertexCapacity || m_batchIndices + 3 > m_indexCapacity) {
            EndBatch();
            if (m_batchIndices >= 3) DrawBatch(false);
            if (!BeginBatch()) return;
        }
        ShadowVertex* corners = m_lockedVertices + m_batchVertices;
        for (int32_t k = 0; k < 3; ++k) {
            // Copied without subtracting the camera position, so the caller must supply positions
            // already relative to the camera.
            corners[k] = (*list)[size_t(i + k)];
            MapToTexture(corners[k]);
        }
        // The counters have not moved yet, so the next triangle overwrites these three vertices.
        if (cull && OutsidePicture(corners[0], corners[1], corners[2])) continue;
        for (int32_t k = 0; k < 3; ++k) m_lockedIndices[m_batchIndices++] = uint16_t(m_batchVertices++);
    }
    EndBatch();
    if (m_batchVertices != 0 && m_batchIndices >= 3) DrawBatch(true);
}
