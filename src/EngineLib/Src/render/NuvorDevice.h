#pragma once
// The engine's one render device: chooses and creates the device, classifies the adapter, keeps
// the shared fixed-function state (material, sun, ambient, fog, gamma), begins and presents frames,
// draws the screen fade and lists the display modes.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

class Nuvor3D;

// One display mode as the video options list it; every accepted mode is listed twice.
struct NuvorDisplayMode {
    uint8_t variant = 0;  // 0 the borderless full-screen entry, 1 the window entry
    int32_t width = 0, height = 0;
    int32_t bitsPerPixel = 0;  // 16 or 32
    int32_t refreshRate = 0;
};

// Values the effect system reads as shader parameters.
struct NuvorEffectEnvironment {
    gfx::Material sceneMaterial;
    gfx::Light secondaryLight;
    float ambientScale = 1.0f;
    float staticLightScale = 0.9f;
    float constantSeven = 7.0f;
    float staticColorA[4] = {0.8745f, 0.886f, 0.89f, 1.0f};
    float staticColorB[4] = {0.8745f, 0.886f, 0.945f, 1.0f};
};

// Shading values of the map preferences that the shader passes read (hemisphere light, the render
// values and colours B and C, the object diffuse colour).
struct NuvorShadingValues {
    float hemiScale = 0.0f, diffuseScale = 0.0f;
    float hemiSky[3] = {}, hemiGround[3] = {};
    float renderValues[3] = {};
    float colorB[4] = {}, colorC[4] = {}, objectDiffuse[4] = {};
    float valueC = 0.0f;
};

// Scratch buffers of the mesh readers, allocated with the device.
struct MeshScratchBuffers {
    static constexpr size_t kVertex44Count = 20000, kVertex68Count = 10000;
    uint8_t* vertices44 = nullptr;  // 20,000 records of 44 bytes
    uint8_t* bytes720k = nullptr;
    uint8_t* vertices68 = nullptr;  // 10,000 records of 68 bytes, only with the mesh-scratch switch
    uint8_t* bytes80k = nullptr;
    uint8_t* bytes100k[3] = {};
    uint8_t* bytes520k = nullptr;  // 10,000 records of 52 bytes
};
extern MeshScratchBuffers g_MeshScratch;

class NuvorDevice {
public:
    // Takes the backend (owned). The engine root passes windowed = true.
    NuvorDevice(Nuvor3D* root, void* window, bool windowed, int width, int height,
                std::unique_ptr<gfx::RenderDevice> backend);
    ~NuvorDevice();
    NuvorDevice(const NuvorDevice&) = delete;
    NuvorDevice& operator=(const NuvorDevice&) = delete;

    // Frame.
    // holdClear: the clear waits until the target is first needed, so that a frame starting from a kept
    // picture of its still scene can take it back (gfx::RenderDevice::HoldClear).
    void BeginFrame(int r, int g, int b, bool holdClear = false);
    void Present();
    void StartFade(bool enable);
    bool IsFadeActive() const { return m_fadeActive; }
    int GetFadePhase() const { return m_fadePhase; }

    // Device changes. Results are the backend's.
    gfx::Result ChangeDevice(bool windowed, int width, int height, int bitsPerPixel, bool borderlessAtOrigin);
    gfx::Result SetDialogMode(bool enable, int left, int top, int right, int bottom);
    void SetRegionPresent(bool on) { m_regionPresent = on; }
    bool IsRegionPresent() const { return m_regionPresent; }
    void RestoreDeviceState();
    gfx::PresentParams GetPresentParameters() const;

    // Lost-device handling of the main loop.
    gfx::Result TestCooperativeLevel();  // Ok, result::DeviceLost or result::DeviceNotReset
    bool IsDeviceLost() const { return m_deviceLost; }
    void SetDeviceLost(bool lost) { m_deviceLost = lost; }
    // Resets with the stored presentation parameters; clears the lost mark on success.
    gfx::Result ResetDevice();
    gfx::Result ResetDevice(const gfx::PresentParams& pp);

    // Queries.
    gfx::RenderDevice* GetD3DDevice() const { return m_backend.get(); }
    const gfx::Caps& GetDeviceCaps() const { return m_backend->GetDeviceCaps(); }
    int GetBackBufferWidth() const { return int(m_backend->GetPresentParameters().backBufferWidth); }
    int GetBackBufferHeight() const { return int(m_backend->GetPresentParameters().backBufferHeight); }
    uint32_t GetBackBufferFormat() const { return m_backend->GetPresentParameters().backBufferFormat; }
    int GetAdapterBitDepth() const;
    uint32_t GetSurfaceFormat() const { return gfx::fmt::A8R8G8B8; }
    float GetGamma() const { return m_gamma; }
    bool CanRenderToTexture() const { return m_rtA8R8G8B8 && m_deviceCreated; }
    bool SupportsDXT1() const { return m_dxt1; }
    bool SupportsDXT2() const { return m_dxt2; }
    bool SupportsShaderModel2() const { return m_vs20 && m_ps20; }
    bool SupportsShaderModel1() const { return m_vs11 && m_ps11; }
    bool HasVertexShadersOnly() const { return m_vs11 && !m_ps11; }
    bool HasNoShaders() const { return !m_vs11 && !m_ps11; }
    void GetShaderLevels(int& vs, int& ps) const;
    bool IsNvidiaOrBelowModel2() const { return SupportsShaderModel2() ? m_nvidia : true; }
    bool IsNvidia() const { return m_nvidia; }
    bool IsNvidia5200() const { return m_nvidia5200; }
    bool IsQuadro() const { return m_quadro; }
    bool HasLargeTextureMemory() const;
    bool IsNight() const;
    const std::vector<std::unique_ptr<NuvorDisplayMode>>& GetDisplayModes() const { return m_displayModes; }
    bool IsBorderlessAtOrigin() const { return m_borderlessAtOrigin; }
    bool IsReady() const { return m_ready; }
    int GetMaxTextureBlendStages() const { return m_maxTextureBlendStages; }
    int GetMaxVertexShaderConstants() const { return m_maxVertexShaderConst; }
    int GetMaxActiveLights() const { return m_maxActiveLights; }
    bool IsWFogCapable() const { return m_wFog; }
    const gfx::Matrix4& GetTextureProjection() const { return m_textureProjection; }
    uint32_t GetVertexFormat1() const { return m_vertexFormat1; }
    uint32_t GetVertexFormat2() const { return m_vertexFormat2; }
    void SetVertexFormats(uint32_t one, uint32_t two) { m_vertexFormat1 = one; m_vertexFormat2 = two; }
    bool IsMeshScratchEnabled() const { return m_meshScratch; }
    // Skinned meshes are deformed by vertex shaders when the device can (both skinning flags) and
    // the fallback switch is off; the bone palette then holds 30 bones, else 20.
    bool HasShaderSkinning() const { return m_skinningVertexShaders && m_skinningConstants && !m_skinningFallback; }
    void SetSkinningFallback(bool on) { m_skinningFallback = on; }
    int32_t GetPaletteSize() const { return HasShaderSkinning() ? 30 : 20; }
    // Static meshes with a second texture coordinate get 44-byte buffers only on devices with two
    // texture stages.
    bool HasStatic44Form() const { return m_static44Form; }

    // Shared state.
    int SetFog(int enable, int mode, float red, float green, float blue, float startFraction, float endFraction,
               float density);
    void SetSunLight(float x, float y, float z, float r, float g, float b);
    void SetSecondaryLight(float x, float y, float z, float r, float g, float b);
    void SetAmbientLight(float r, float g, float b);
    void SetAmbientScale(float scale);
    void SetGamma(float gamma);
    void ApplyMaterial();
    void EnableZBuffer(bool enable);
    void SetSceneMaterialDiffuse(float r, float g, float b);
    void SetSceneMaterialAmbient(float r, float g, float b);
    void SetSceneMaterialSpecular(float r, float g, float b, float power);
    void SetStaticLightScale(float value);
    void SetStaticColorA(float r, float g, float b);
    void SetStaticColorB(float r, float g, float b);
    void SetBackgroundValues(float r, float g, float b);
    void InitLightingDefaults();
    // The map preferences' shading values, read by the shader passes.
    NuvorShadingValues shading;
    // Daylight: the sun drives the world's lighting (the open world); off on tile (5,1) and the
    // character screens.
    bool daylight = false;
    // Set while nothing may be drawn (the frame's drawing steps skip their work).
    bool noDraw = false;
    // Set while the water reflection pass draws the mirrored scene.
    bool reflectionPass = false;
    // The video options' water-reflection switch (the option store writes it).
    bool reflectionSwitch = false;
    // The mirrored ground and figures are drawn into the water only while this holds.
    bool IsReflectionOn() const { return reflectionSwitch && CanRenderToTexture(); }
    // The sun test: daylight on and the sky's sun below -0.1.
    bool IsSunDown() const;
    // Managed resources are let go so the next use reloads them; the GL backend keeps nothing
    // managed of its own, a recording device counts the requests.
    void EvictManagedResources() { m_backend->EvictManagedResources(); }

    const gfx::Light& GetSunLight() const { return m_sunLight; }
    const gfx::Material& GetCurrentMaterial() const { return m_material; }
    gfx::Material& CurrentMaterial() { return m_material; }
    const NuvorEffectEnvironment& GetEnvironment() const { return m_environment; }
    const NuvorEffectEnvironment& GetEnvironmentCopy() const { return m_environmentCopy; }
    void GetBackgroundValues(float& r, float& g, float& b) const { r = m_backgroundR; g = m_backgroundG; b = m_backgroundB; }
    void GetAmbientLight(float& r, float& g, float& b) const { r = m_ambientR; g = m_ambientG; b = m_ambientB; }
    void GetFog(float& red, float& green, float& blue, float& start, float& end, float& density) const;
    int GetFogEnable() const { return m_fogEnable; }
    int GetFogMode() const { return m_fogMode; }
    Nuvor3D* GetRoot() const { return m_root; }

    // Framework callbacks.
    static bool IsDeviceAcceptable(const gfx::Caps& caps, uint32_t adapterFormat, uint32_t backBufferFormat,
                                   bool windowed, gfx::RenderDevice& device, void* user);
    static bool ModifyDeviceSettings(gfx::DeviceSettings& settings, const gfx::Caps& caps, void* user);
    gfx::Result OnDeviceCreated();

    // Draws the fade quad over the frame (Present does it first).
    void DrawFade();

private:
    void BuildDisplayModeList();
    void ReapplyCameraProjection(int width, int height);
    void TraceSettings();

    std::unique_ptr<gfx::RenderDevice> m_backend;
    bool m_meshScratch = true;
    bool m_skinningVertexShaders = false, m_skinningConstants = false, m_skinningFallback = false;
    bool m_static44Form = false;
    // Fade.
    double m_fadeStart = 0.0;
    int m_fadePhase = 4;
    float m_fadeDuration = 0.7f;
    bool m_fadeActive = false;
    uint32_t m_fadeColor = 0;
    bool m_deviceLost = false;
    float m_gamma = 1.2f;
    // Present region.
    int m_regionLeft = 0, m_regionTop = 0, m_regionRight = 0, m_regionBottom = 0;
    bool m_regionPresent = false;
    void* m_presentWindow = nullptr;
    gfx::PresentParams m_savedPresentParams;
    bool m_hasSavedPresentParams = false;
    // Capabilities.
    bool m_rtA8R8G8B8 = false, m_vs11 = false, m_vs20 = false, m_ps11 = false, m_ps20 = false;
    bool m_deviceCreated = false, m_deviceCreated2 = false;
    gfx::Matrix4 m_textureProjection;
    int m_maxTextureBlendStages = 0;
    uint32_t m_vertexFormat1 = 338, m_vertexFormat2 = 594;
    bool m_dxt1 = false, m_dxt2 = false;
    Nuvor3D* m_root = nullptr;
    float m_backgroundR = 255, m_backgroundG = 255, m_backgroundB = 255;
    NuvorEffectEnvironment m_environment;
    NuvorEffectEnvironment m_environmentCopy;
    bool m_ready = false;
    gfx::Material m_material;
    // Fog.
    int m_fogEnable = 0;
    float m_fogRed = 0, m_fogGreen = 0, m_fogBlue = 0, m_fogStart = 0, m_fogEnd = 0, m_fogDensity = 0;
    bool m_wFog = false;
    int m_fogMode = 3;
    gfx::Light m_sunLight;
    float m_ambientR = 255, m_ambientG = 255, m_ambientB = 255;
    int m_maxActiveLights = 0;
    bool m_nvidia = false, m_nvidia5200 = false, m_quadro = false;
    int m_maxVertexShaderConst = 0;
    std::vector<std::unique_ptr<NuvorDisplayMode>> m_displayModes;
    bool m_displayModesBuilt = false;
    bool m_borderlessAtOrigin = false;
};

extern NuvorDevice* g_pNuvorDevice;

// Seconds on the engine's general clock (the performance counter).
double NuvorPerformanceTime();
