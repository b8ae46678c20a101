#pragma once
// Holder of the shared device-dependent drawing resources: the full-screen fade quad, the per-frame
// surfaces of the post-processing chain and the sun shadow map. Every device reset is bracketed by
// InvalidateDeviceObjects and RestoreDeviceObjects.
#include "platform/gfx/RenderDevice.h"

#include <memory>

class Nuvor3D;
class NuvorCloudLayer;
class NuvorShadowMap;

class NuvorMainRender {
public:
    static constexpr uint32_t kFadeVertexSize = 20;  // position-RHW and diffuse colour

    explicit NuvorMainRender(Nuvor3D* root);
    ~NuvorMainRender();
    NuvorMainRender(const NuvorMainRender&) = delete;
    NuvorMainRender& operator=(const NuvorMainRender&) = delete;

    // Once, at engine start-up: the first restore.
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
    // The two surfaces the post-processing chain holds for one frame; released after each present.
    gfx::Surface* frameSurfaces[2] = {nullptr, nullptr};
    void ReleaseFrameSurfaces();

private:
    void CreateFadeQuad();
    void LoadEnvironmentTextures();

    Nuvor3D* m_root;
    gfx::VertexBuffer* m_fadeQuad = nullptr;
    std::unique_ptr<NuvorShadowMap> m_shadowMap;
    NuvorCloudLayer* m_cloudLayer = nullptr;
    gfx::Texture* m_starTextures[2] = {nullptr, nullptr};
    gfx::Texture* m_coastTexture = nullptr;
};
