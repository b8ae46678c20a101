/*
 * Creates, hands out and releases the drawing resources that other render classes share. Init
 * makes the index buffer factory, the file textures and the effects, then calls
 * RestoreDeviceObjects for everything that has to be rebuilt after a device reset;
 * InvalidateDeviceObjects drops that second group, and Destroy drops both. Most creation failures
 * leave a null pointer and let the rest continue, so users check what they get. The pooled shadow
 * textures and their registry are guarded by one recursive mutex; the other members are used
 * without it.
 */
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorFontTexture.h"
#include "EngineLib/Src/render/ShaderSystem.h"

#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorPostProcess.h"
#include "EngineLib/Src/render/NuvorShadowMap.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "EngineLib/Src/render/RenderResourcePools.h"
#include "app/base/DebugTrace.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/TextureFile.h"

#include <string>

#include <cstring>

using namespace gfx;

namespace {
// Takes the pointer by reference so the caller's own slot becomes null; releasing the same slot
// twice therefore does nothing the second time.
template <typename T>
void ReleaseObject(T*& object) {
    if (object) object->Release();
    object = nullptr;
}
}  // namespace

NuvorMainRender::NuvorMainRender(Nuvor3D* root) : m_root(root), m_postProcess(std::make_unique<NuvorPostProcess>(root)) {}

NuvorMainRender::~NuvorMainRender() { Destroy(); }

// Without a device the steps that need one are skipped, and the texture loading and the restore
// return at once by their own checks.
void NuvorMainRender::Init() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (device) {
        m_indexFactory = std::make_unique<IndexBufferFactory>(device);
        if (device->GetDeviceCaps().textureCaps & texcaps::CubeMap) {
            m_cubeMapEnabled = true;
            NuvorTrace("cubemap enable. \n");
        }
    }
    LoadEnvironmentTextures();
    // Every effect file once the device is classified; none is loaded later.
    if (m_root && device) ShaderSystem::Instance().LoadEffects(m_root->GetRootPath());
    RestoreDeviceObjects();
}

// Also run by the destructor, so it may follow an explicit call: released slots are null by then.
// The file textures are released here and not in InvalidateDeviceObjects, which is why they stay
// in place across a reset.
void NuvorMainRender::Destroy() {
    ShaderSystem::Instance().Clear();
    m_cloudySky.reset();
    for (Texture** slot : {&m_starTextures[0], &m_starTextures[1], &m_coastTexture, &m_noiseVolume, &m_lobbyCube})
        ReleaseObject(*slot);
    m_indexFactory.reset();
    delete m_cloudLayer;
    m_cloudLayer = nullptr;
    InvalidateDeviceObjects();
}

// Attaching the layer already held keeps it, since deleting it first would store a dangling
// pointer. A different layer, or null, deletes the current one.
void NuvorMainRender::AttachCloudLayer(NuvorCloudLayer* layer) {
    if (m_cloudLayer && m_cloudLayer != layer) delete m_cloudLayer;
    m_cloudLayer = layer;
}

void NuvorMainRender::LoadEnvironmentTextures() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device) return;
    // Straight from the disk; a missing file leaves its texture null and its users skip it.
    const std::string folder = std::string(m_root->GetRootPath()) + "\\shaderbin\\";
    // Pairs each file name with the member that receives it; another texture needs an entry here
    // and its slot in the release list of Destroy.
    const struct {
        const char* name;
        Texture** slot;
    } files[] = {{"star1.dds", &m_starTextures[0]}, {"star2.dds", &m_starTextures[1]}, {"coast.dds", &m_coastTexture}};
    for (const auto& f : files)
        if (Failed(CreateTextureFromFile(*device->GetD3DDevice(), (folder + f.name).c_str(), f.slot))) *f.slot = nullptr;
}

Texture* NuvorMainRender::GetNoiseVolume() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    // The member doubles as the "already loaded" mark. The pointer is returned without an added
    // reference, so callers must not release it; Destroy does.
    if (!m_noiseVolume && device) {
        const std::string path = std::string(m_root->GetRootPath()) + "\\shaderbin\\noisevolume.dds";
        if (Failed(CreateVolumeTextureFromFile(*device->GetD3DDevice(), path.c_str(), &m_noiseVolume)))
            m_noiseVolume = nullptr;
    }
    return m_noiseVolume;
}

Texture* NuvorMainRender::GetLobbyCubeMap() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!m_lobbyCube && device) {
        const std::string path = std::string(m_root->GetRootPath()) + "\\shaderbin\\LobbyCube.dds";
        // A failed load is traced on each call, so a caller asking every frame repeats both the
        // disk access and the message.
        if (Failed(CreateCubeTextureFromFile(*device->GetD3DDevice(), path.c_str(), &m_lobbyCube))) {
            m_lobbyCube = nullptr;
            NuvorTrace("fail to load cube map\n");
        }
    }
    return m_lobbyCube;
}

RenderToSurface* NuvorMainRender::GetPreviewRenderToSurface(int index) const {
    return index >= 0 && index < kPreviews ? m_previewTargets[index] : nullptr;
}

Surface* NuvorMainRender::GetPreviewSurface(int index) const {
    return index >= 0 && index < kPreviews ? m_previewSurfaces[index] : nullptr;
}

Texture* NuvorMainRender::GetPreviewTexture(int index) const {
    return index >= 0 && index < kPreviews ? m_previewTextures[index] : nullptr;
}

// Lets go in the reverse order of creation: the render-to-surface object, the surface, then the
// texture it belongs to.
void NuvorMainRender::ReleasePreviewTarget(int index) {
    if (index < 0 || index >= kPreviews) return;
    ReleaseObject(m_previewTargets[index]);
    ReleaseObject(m_previewSurfaces[index]);
    ReleaseObject(m_previewTextures[index]);
}

// Builds a chain of texture, level-0 surface and render-to-surface object, where each step needs
// the one before. A failure stops the chain but keeps the earlier steps, so a preview can have a
// texture while its surface or target is null.
void NuvorMainRender::RecreatePreviewTarget(int index) {
    if (index < 0 || index >= kPreviews) return;
    ReleasePreviewTarget(index);
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device) return;
    RenderDevice* d = device->GetD3DDevice();
    // A device without such targets still starts; the previews stay empty.
    if (Failed(d->CreateTexture(kPreviewSize, kPreviewSize, 1, usage::RenderTarget, device->GetBackBufferFormat(),
                                pool::Default, &m_previewTextures[index]))) {
        m_previewTextures[index] = nullptr;
        return;
    }
    if (Failed(m_previewTextures[index]->GetSurfaceLevel(0, &m_previewSurfaces[index]))) {
        m_previewSurfaces[index] = nullptr;
        return;
    }
    // Size and format are read back from the surface, so the target matches what was really
    // created; it also gets a D24S8 depth buffer.
    Surface* s = m_previewSurfaces[index];
    if (Failed(CreateRenderToSurface(d, s->Width(), s->Height(), s->Format(), true, fmt::D24S8,
                                     &m_previewTargets[index])))
        m_previewTargets[index] = nullptr;
}

void NuvorMainRender::CreatePreviewTargets() {
    for (int i = 0; i < kPreviews; ++i) RecreatePreviewTarget(i);
}

void NuvorMainRender::SetSprite(Sprite* sprite) {
    // Setting the same sprite again must return early: the release below could destroy the very
    // object about to be stored.
    if (m_sprite == sprite) return;
    ReleaseObject(m_sprite);
    m_sprite = sprite;
}

// Uses the root unchecked; RestoreDeviceObjects calls it only after it has found a device.
void NuvorMainRender::CreateDynamicBuffers() {
    NuvorDevice* device = m_root->GetDevice();
    m_setA = std::make_unique<NuvorDynamicBufferPair>(device, NuvorDynamicBufferPair::kIndicesA, NuvorDynamicBufferPair::kVerticesA,
                                                NuvorDynamicBufferPair::kStrideA, NuvorDynamicBufferPair::kFormatA);
    m_setB = std::make_unique<NuvorDynamicBufferPair>(device, NuvorDynamicBufferPair::kIndicesB, NuvorDynamicBufferPair::kVerticesB,
                                                NuvorDynamicBufferPair::kStrideB, NuvorDynamicBufferPair::kFormatB);
}

void NuvorMainRender::DestroyDynamicBuffers() {
    // The wrappers unlock a locked buffer before they release it.
    m_setB.reset();
    m_setA.reset();
}

// On a reset it must follow InvalidateDeviceObjects: the shadow target's slot is overwritten
// without a release. The font, the sprite and the post-processing chain are made only when absent,
// so the chain built by the constructor survives the first restore.
void NuvorMainRender::RestoreDeviceObjects() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device) return;
    // After a reset no effect is current until one is selected again.
    ShaderSystem::Instance().OnResetDevice();
    RenderDevice* d = device->GetD3DDevice();
    CreatePreviewTargets();
    if (!m_engineFont) {
        m_engineFont = std::make_unique<NuvorFontTexture>("Arial", 8, 0);
        m_engineFont->InitDeviceObjects(d);
        m_engineFont->RestoreDeviceObjects();
    }
    device->SetVertexFormats(338, 594);
    CreateDynamicBuffers();
    m_projectedTextures = (device->GetDeviceCaps().textureCaps & texcaps::Projected) != 0;
    if (Failed(CreateRenderToSurface(d, kShadowTargetSize, kShadowTargetSize, fmt::A8R8G8B8, false, fmt::Unknown,
                                     &m_shadowTarget)))
        m_shadowTarget = nullptr;
    if (!m_sprite && Failed(CreateSprite(d, &m_sprite))) m_sprite = nullptr;
    {
        // The pool is swapped under the lock because AcquireShadowTexture and ReleaseShadowTexture
        // reach it under the same one.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_targetPool = std::make_unique<RenderTargetPool>(device, d, kPoolTextures, kShadowTargetSize, kShadowTargetSize);
    }
    if (!m_postProcess) m_postProcess = std::make_unique<NuvorPostProcess>(m_root);
    m_shadowMap = std::make_unique<NuvorShadowMap>(m_root);
    m_shadowMap->CreateDeviceObjects();
    if (m_terrain) m_terrain->RestoreDeviceObjects();
    device->RestoreDeviceState();
    CreateFadeQuad();
}

// The new buffer is stored in the member only after it has been filled and unlocked; any failure
// before that leaves the fade quad null. The corners are fixed in back buffer pixels, so a changed
// size needs a new quad, which each restore makes.
void NuvorMainRender::CreateFadeQuad() {
    ReleaseObject(m_fadeQuad);
    NuvorDevice* device = m_root->GetDevice();
    RenderDevice* d = device->GetD3DDevice();
    VertexBuffer* vb = nullptr;
    if (Failed(d->CreateVertexBuffer(4 * kFadeVertexSize, usage::WriteOnly, fvf::XYZRHW | fvf::Diffuse, pool::Managed,
                                     &vb)))
        return;
    const float w = float(device->GetBackBufferWidth()), h = float(device->GetBackBufferHeight());
    // Order is bottom left, top left, bottom right, top right, which forms a triangle strip. For
    // an 800 x 600 back buffer: (0,600), (0,0), (800,600), (800,0).
    const float corners[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
    void* data = nullptr;
    if (Failed(vb->Lock(0, 0, &data, 0)) || !data) {
        vb->Release();
        return;
    }
    uint8_t* p = static_cast<uint8_t*>(data);
    for (int i = 0; i < 4; ++i) {
        // Depth 0 and rhw 1, as the position is already in screen space. These 16 bytes and the 4
        // of the opaque white colour make up the 20-byte vertex.
        const float v[4] = {corners[i][0], corners[i][1], 0.0f, 1.0f};
        const uint32_t colour = 0xFFFFFFFFu;
        std::memcpy(p + i * kFadeVertexSize, v, 16);
        std::memcpy(p + i * kFadeVertexSize + 16, &colour, 4);
    }
    if (Failed(vb->Unlock())) {
        vb->Release();
        return;
    }
    m_fadeQuad = vb;
}

void NuvorMainRender::DropFadeQuad() { ReleaseObject(m_fadeQuad); }

void NuvorMainRender::ReleaseFrameSurfaces() {
    for (Surface*& s : frameSurfaces) ReleaseObject(s);
    if (m_postProcess) m_postProcess->ReleaseSavedSurfaces();
}

// Repeated calls for one shadow give the same texture until it is released. The returned pointers
// carry no added reference; the registry holds them.
Texture* NuvorMainRender::AcquireShadowTexture(ProjectedShadow* shadow, Surface** surface) {
    if (surface) *surface = nullptr;
    if (!shadow) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The lookup creates an entry even when the pool then has nothing to give. Such a shadow still
    // counts in ShadowUserCount, and its next call tries the pool again.
    ShadowUser& user = m_shadowUsers[shadow];
    if (!user.texture && m_targetPool) {
        user.texture = m_targetPool->Take();
        // A texture whose surface cannot be had is still kept and returned, so a caller that asks
        // for the surface has to check it separately.
        if (user.texture && Failed(user.texture->GetSurfaceLevel(0, &user.surface))) user.surface = nullptr;
    }
    if (surface) *surface = user.surface;
    return user.texture;
}

// An unknown shadow is ignored. The surface goes first, so the texture returns to the pool without
// the registry's hold on its level 0; with no pool left, the texture is released outright.
void NuvorMainRender::ReleaseShadowTexture(ProjectedShadow* shadow) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_shadowUsers.find(shadow);
    if (it == m_shadowUsers.end()) return;
    ReleaseObject(it->second.surface);
    if (it->second.texture) {
        if (m_targetPool)
            m_targetPool->Return(it->second.texture);
        else
            it->second.texture->Release();
    }
    m_shadowUsers.erase(it);
}

size_t NuvorMainRender::ShadowUserCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_shadowUsers.size();
}

int NuvorMainRender::FreePoolTextures() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_targetPool ? m_targetPool->GetFreeCount() : 0;
}

// Each slot is left null, so a second call in a row finds nothing of its own to release. The
// registered terrain client is told every time, though, and so must cope with repeated calls.
void NuvorMainRender::InvalidateDeviceObjects() {
    if (m_engineFont) {
        m_engineFont->InvalidateDeviceObjects();
        m_engineFont->DeleteDeviceObjects();
        m_engineFont.reset();
    }
    for (int i = 0; i < kPreviews; ++i) ReleasePreviewTarget(i);
    DropFadeQuad();
    DestroyDynamicBuffers();
    ReleaseObject(m_shadowTarget);
    // A sprite batch still open is ended before its object is released.
    if (m_sprite && m_sprite->IsOpen()) m_sprite->End();
    ReleaseObject(m_sprite);
    ReleaseFrameSurfaces();
    ShaderSystem::Instance().OnLostDevice();
    // The chain dies with the device; its owner switches the new one on again.
    m_postProcess.reset();
    if (m_shadowMap) {
        m_shadowMap->Release();
        m_shadowMap.reset();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Borrowed textures die with the device: the shadows ask again after the restore.
        for (auto& [shadow, user] : m_shadowUsers) {
            // The textures are released and not returned, because the pool itself is destroyed
            // right after the loop.
            ReleaseObject(user.surface);
            ReleaseObject(user.texture);
            // Runs while the map is being walked. The lock is recursive and would let a call to
            // ReleaseShadowTexture through, but erasing the current entry would break the loop, so
            // ForgetTexture must not call it.
            shadow->ForgetTexture();
        }
        m_shadowUsers.clear();
        m_targetPool.reset();
    }
    if (m_terrain) m_terrain->InvalidateDeviceObjects();
}
