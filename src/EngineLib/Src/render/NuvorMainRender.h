#pragma once
// Holder of the shared device-dependent drawing resources: the full-screen fade quad, three model
// preview targets, the two dynamic buffer sets many drawers refill each frame, the sprite object of
// the text renderer, a 128 x 128 target, the pool of small render-target textures with the registry
// of the projected shadows that hold one, the engine's small font, the environment textures, the
// per-frame surfaces of the post-processing chain and the sun shadow map. Every device reset is
// bracketed by InvalidateDeviceObjects and RestoreDeviceObjects.
#include "platform/gfx/RenderDevice.h"

#include <map>
#include <memory>
#include <mutex>

class NuvorFontTexture;
class Nuvor3D;
class NuvorCloudLayer;
class NuvorSkyDome;
class NuvorPostProcess;
class NuvorShadowMap;
class NuvorImageTexture;
class NuvorDynamicBufferPair;
class IndexBufferFactory;
class RenderTargetPool;
class ProjectedShadow;
namespace gfx {
class Font;
class Sprite;
class RenderToSurface;
}  // namespace gfx

// A holder of device objects of its own (the terrain manager) that the renderer tells of resets.
class NuvorDeviceObjectClient {
public:
    virtual ~NuvorDeviceObjectClient() = default;
    virtual void RestoreDeviceObjects() = 0;
    virtual void InvalidateDeviceObjects() = 0;
};

class NuvorMainRender {
public:
    static constexpr uint32_t kFadeVertexSize = 20;  // position-RHW and diffuse colour
    static constexpr int kPreviews = 3;
    static constexpr int kPreviewSize = 256;
    static constexpr int kPoolTextures = 28;
    static constexpr int kShadowTargetSize = 128;

    explicit NuvorMainRender(Nuvor3D* root);
    ~NuvorMainRender();
    NuvorMainRender(const NuvorMainRender&) = delete;
    NuvorMainRender& operator=(const NuvorMainRender&) = delete;

    // Once, at engine start-up: the file textures, then the first restore.
    void Init();
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void Destroy();

    gfx::VertexBuffer* GetFadeQuad() const { return m_fadeQuad; }
    // A fade quad that cannot be locked is released; the next restore makes a new one.
    void DropFadeQuad();
    NuvorShadowMap* GetShadowMap() const { return m_shadowMap.get(); }
    // The sky's cloud layer; the renderer owns it from then on and deletes it in Destroy.
    void AttachCloudLayer(NuvorCloudLayer* layer);
    NuvorCloudLayer* GetCloudLayer() const { return m_cloudLayer; }
    // The night sky's two star textures and the water's coast texture (null when their file is missing).
    gfx::Texture* GetStarTexture(int index) const { return index == 0 || index == 1 ? m_starTextures[index] : nullptr; }
    gfx::Texture* GetCoastTexture() const { return m_coastTexture; }
    NuvorImageTexture* GetCloudySky() const { return m_cloudySky.get(); }
    // "\shaderbin\noisevolume.dds", made on the first call (each call tries again while it is missing).
    gfx::Texture* GetNoiseVolume();
    // "\shaderbin\LobbyCube.dds", the reflections' cube map, made on the first call (each call tries
    // again while it is missing).
    gfx::Texture* GetLobbyCubeMap();
    bool IsCubeMapEnabled() const { return m_cubeMapEnabled; }
    // The two surfaces the post-processing chain holds for one frame; released after each present.
    gfx::Surface* frameSurfaces[2] = {nullptr, nullptr};
    void ReleaseFrameSurfaces();

    // Model previews, index 0..2 (null for any other index).
    gfx::RenderToSurface* GetPreviewRenderToSurface(int index) const;
    gfx::Surface* GetPreviewSurface(int index) const;
    gfx::Texture* GetPreviewTexture(int index) const;
    void CreatePreviewTargets();
    void RecreatePreviewTarget(int index);
    void ReleasePreviewTarget(int index);

    // The shared objects, reached directly by their users (null while the device is invalid).
    NuvorDynamicBufferPair* GetBufferSetA() const { return m_setA.get(); }
    NuvorDynamicBufferPair* GetBufferSetB() const { return m_setB.get(); }
    gfx::Sprite* GetSprite() const { return m_sprite; }
    // Tests put a recording sprite in place; the renderer takes the reference.
    void SetSprite(gfx::Sprite* sprite);
    gfx::RenderToSurface* GetShadowTarget() const { return m_shadowTarget; }
    bool SupportsProjectedTextures() const { return m_projectedTextures; }
    // The small "Arial" bitmap font; the frame step draws the texts queued on it.
    NuvorFontTexture* GetEngineFont() const { return m_engineFont.get(); }
    IndexBufferFactory* GetIndexBufferFactory() const { return m_indexFactory.get(); }
    void SetTerrainManager(NuvorDeviceObjectClient* terrain) { m_terrain = terrain; }
    // The world's sky dome while the world lives (not owned).
    void SetSkyDome(NuvorSkyDome* dome) { m_skyDome = dome; }
    NuvorSkyDome* GetSkyDome() const { return m_skyDome; }
    // The post-processing chain's scene target (owned; disabled until its surfaces exist).
    NuvorPostProcess* GetPostProcess() const { return m_postProcess.get(); }

    // The projected shadows' textures, under the renderer's lock: a shadow holds at most one pooled
    // texture (with its level-0 surface) until it gives it back; null when the pool is empty.
    gfx::Texture* AcquireShadowTexture(ProjectedShadow* shadow, gfx::Surface** surface = nullptr);
    void ReleaseShadowTexture(ProjectedShadow* shadow);
    size_t ShadowUserCount() const;
    int FreePoolTextures() const;
    std::recursive_mutex& Lock() { return m_lock; }

private:
    struct ShadowUser {
        gfx::Texture* texture = nullptr;
        gfx::Surface* surface = nullptr;
    };
    void CreateFadeQuad();
    void LoadEnvironmentTextures();
    void CreateDynamicBuffers();
    void DestroyDynamicBuffers();

    Nuvor3D* m_root;
    gfx::VertexBuffer* m_fadeQuad = nullptr;
    gfx::RenderToSurface* m_previewTargets[kPreviews] = {};
    gfx::Surface* m_previewSurfaces[kPreviews] = {};
    gfx::Texture* m_previewTextures[kPreviews] = {};
    NuvorCloudLayer* m_cloudLayer = nullptr;
    std::map<ProjectedShadow*, ShadowUser> m_shadowUsers;
    std::unique_ptr<IndexBufferFactory> m_indexFactory;
    bool m_cubeMapEnabled = false;
    gfx::Sprite* m_sprite = nullptr;
    std::unique_ptr<NuvorDynamicBufferPair> m_setA, m_setB;
    std::unique_ptr<RenderTargetPool> m_targetPool;
    std::unique_ptr<NuvorShadowMap> m_shadowMap;
    NuvorDeviceObjectClient* m_terrain = nullptr;
    NuvorSkyDome* m_skyDome = nullptr;
    std::unique_ptr<NuvorPostProcess> m_postProcess;
    gfx::Texture* m_starTextures[2] = {nullptr, nullptr};
    gfx::Texture* m_coastTexture = nullptr;
    gfx::Texture* m_noiseVolume = nullptr;
    gfx::Texture* m_lobbyCube = nullptr;
    std::unique_ptr<NuvorImageTexture> m_cloudySky;
    gfx::RenderToSurface* m_shadowTarget = nullptr;
    bool m_projectedTextures = false;
    std::unique_ptr<NuvorFontTexture> m_engineFont;
    mutable std::recursive_mutex m_lock;
};
