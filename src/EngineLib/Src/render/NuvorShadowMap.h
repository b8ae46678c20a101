#pragma once
// The engine's one sun shadow map: redrawn only after the camera has moved far enough; computes the
// light view-projection that the effect system uses (orthographic fit or perspective shadow map).
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "platform/gfx/RenderDevice.h"

#include <vector>

class Nuvor3D;

class NuvorShadowMap {
public:
    explicit NuvorShadowMap(Nuvor3D* root);
    ~NuvorShadowMap();
    NuvorShadowMap(const NuvorShadowMap&) = delete;
    NuvorShadowMap& operator=(const NuvorShadowMap&) = delete;

    // Checks that the device can draw into textures: the map is then supported. Its targets (36 MB
    // at 2048 x 2048) are made by the first update: until the map is drawn, the materials that
    // sample it are given a blank texel, all the cleared map would give them.
    bool CreateDeviceObjects();
    // Makes the targets when they are not there yet; false when the map cannot have them.
    bool EnsureTargets();
    // True when the map must be redrawn now; the caller draws the casters, then EndUpdate.
    bool BeginUpdate();
    void EndUpdate();
    void ComputeLightMatrix();
    void Release();

    const gfx::Matrix4& GetLightViewProjection() const { return m_lightViewProj; }
    bool IsSupported() const { return m_supported; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    void SetPerspective(bool on) { m_perspective = on; }
    void SetFitToBoxes(bool on) { m_fitToBoxes = on; }
    void SetSlideBack(bool on, float distance) { m_slideBack = on; m_slideBackDistance = distance; }
    bool IsLightBehind() const { return m_lightBehind; }
    float GetLightNear() const { return m_lightNear; }
    float GetLightFar() const { return m_lightFar; }
    int GetMapSize() const { return m_mapSize; }
    gfx::Texture* GetTexture() const { return m_fullTexture; }
    gfx::Texture* GetHalfTexture() const { return m_halfTexture; }
    // What a material samples for the full and the half-size map: the targets once drawn, else the
    // blank texel (null when even that cannot be made).
    gfx::Texture* SampledTexture();
    gfx::Texture* SampledHalfTexture();
    const gfx::Vector3& GetLastEye() const { return m_lastEye; }

    std::vector<void*> casters;  // entities drawn into the map, filled by the world drawing
    std::vector<gfx::Vector3> points;
    std::vector<NuvorBox> boxes;

private:
    void ComputeOrthographic();
    void ComputePerspective();

    gfx::Matrix4 m_lastView;
    gfx::Vector3 m_lastTarget;
    gfx::Vector3 m_lastEye{-100000.0f, -1000000.0f, -1000000.0f};
    gfx::Vector3 m_lastAngles{-1.0f, -1.0f, -1.0f};
    gfx::Texture* m_fullTexture = nullptr;
    gfx::Surface* m_fullSurface = nullptr;
    gfx::Surface* m_depthSurface = nullptr;
    gfx::Texture* m_halfTexture = nullptr;
    gfx::Surface* m_halfSurface = nullptr;
    gfx::Texture* m_blank = nullptr;  // one cleared texel, made when first sampled
    gfx::Surface* m_savedTarget = nullptr;
    gfx::Surface* m_savedDepth = nullptr;
    gfx::Viewport m_savedViewport;
    int m_mapSize = 2048, m_secondSize = 2048;
    float m_shadowNear = 50.0f, m_shadowFar = 15000.0f;
    float m_slideBackDistance = 0.0f;
    bool m_slideBack = false;
    float m_workNear = 50.0f, m_workFar = 15000.0f;
    float m_factor = 1.5f;
    float m_pointLightThreshold = 0.001f;
    gfx::Matrix4 m_lightViewProj;
    float m_lightNear = 0.0f, m_lightFar = 0.0f;
    bool m_lightBehind = false, m_fitToBoxes = false, m_perspective = false, m_reserved = false;
    bool m_supported = false, m_enabled = true;
    Nuvor3D* m_root;
};
