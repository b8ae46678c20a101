/*
 * Creates the render device on a window, keeps the engine's copy of fog, light, material and gamma
 * settings, and opens and presents frames. Device creation is steered by IsDeviceAcceptable and
 * ModifyDeviceSettings and ends in OnDeviceCreated, which reads the card's abilities, sets
 * lighting defaults and sends the cached state. Some setters write to the device at once, others
 * just fill m_environment. A frame runs from BeginFrame to Present, which draws the fade last and
 * records a lost device until ResetDevice succeeds. Size and mode changes finish by giving the
 * camera its projection again.
 */
#include "EngineLib/Src/render/NuvorDevice.h"

#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorSky.h"
#include "app/base/DebugTrace.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace gfx;

// Set by the constructor before the device exists, so a non-null pointer does not yet mean that
// the device is ready.
NuvorDevice* g_pNuvorDevice = nullptr;
MeshScratchBuffers g_MeshScratch;

// Seconds as a double: 30,000,000 ticks at 10,000,000 per second give 3.0. A float would lose the
// fine steps once the counter has run for long.
double NuvorPerformanceTime() { return double(plat::PerfCounter()) / double(plat::PerfFrequency()); }

namespace {

uint32_t PackChannel(float v) {
    // Channels past the byte range would spill into their neighbours.
    int i = int(v);
    // The fraction is cut off before the clamp: 127.9 gives 127, 300 gives 255 and -5 gives 0.
    return uint32_t(std::clamp(i, 0, 255));
}

Result OnDeviceCreatedThunk(RenderDevice&, void* user) {
    return static_cast<NuvorDevice*>(user)->OnDeviceCreated();
}

void AllocateScratch(bool withSkinned) {
    // The pointers are overwritten without a look at what they held, so FreeScratch has to run
    // first or the earlier buffers leak.
    g_MeshScratch.vertices44 = new uint8_t[MeshScratchBuffers::kVertex44Count * 44];
    g_MeshScratch.bytes720k = new uint8_t[720000];
    if (withSkinned) g_MeshScratch.vertices68 = new uint8_t[MeshScratchBuffers::kVertex68Count * 68];
    g_MeshScratch.bytes80k = new uint8_t[80000];
    for (auto& b : g_MeshScratch.bytes100k) b = new uint8_t[100000];
    g_MeshScratch.bytes520k = new uint8_t[520000];
}

void FreeScratch() {
    delete[] g_MeshScratch.vertices44;
    delete[] g_MeshScratch.bytes720k;
    delete[] g_MeshScratch.vertices68;
    delete[] g_MeshScratch.bytes80k;
    for (auto& b : g_MeshScratch.bytes100k) delete[] b;
    delete[] g_MeshScratch.bytes520k;
    // The pointers go back to their initial state, so a second call does not delete the same
    // buffers again.
    g_MeshScratch = MeshScratchBuffers{};
}

}  // namespace

NuvorDevice::NuvorDevice(Nuvor3D* root, void* window, bool windowed, int width, int height,
                         std::unique_ptr<RenderDevice> backend)
    : m_backend(std::move(backend)) {
    m_regionPresent = false;
    m_displayModes.clear();
    m_meshScratch = true;
    // The scratch buffers are global, so whatever an earlier device left in them is freed before
    // new ones are made.
    FreeScratch();
    AllocateScratch(m_meshScratch);

    // The members from here to m_root have to be set before CreateDevice, because OnDeviceCreated
    // uses them: RestoreDeviceState reads m_gamma and m_root.
    m_fogMode = 3;
    m_fadeActive = false;
    m_deviceLost = false;
    m_gamma = 1.2f;
    // Turns clip coordinates into texture coordinates. With w = 1, x from -1..1 becomes 0..1, and
    // y is flipped, so y = 1 becomes 0 at the top. The depth is dropped and z is set from w alone.
    m_textureProjection = Matrix4::Zero();
    m_textureProjection._11 = 0.5f;
    m_textureProjection._22 = -0.5f;
    m_textureProjection._41 = 0.5f;
    m_textureProjection._42 = 0.5f;
    m_textureProjection._43 = 1.0f;
    m_textureProjection._44 = 1.0f;
    m_maxVertexShaderConst = 0;
    m_root = root;
    g_pNuvorDevice = this;

    // Registered before the device is created, so that the first creation already reaches
    // OnDeviceCreated.
    m_backend->SetCallbackDeviceCreated(&OnDeviceCreatedThunk, this);
    // A failure in any of the three steps shows or reports its reason and ends the process, so the
    // rest of the program never gets a half-built device.
    if (Failed(m_backend->Init())) {
        nuvor::ReportToGame(0, "failed to create d3d", "CREATION");
        plat::ExitProcess(0);
    }
    if (Failed(m_backend->SetWindow(window, window, window))) {
        nuvor::ReportToGame(0, "failed to set window", "d3d creation");
        plat::ExitProcess(0);
    }
    m_presentWindow = window;
    m_borderlessAtOrigin = windowed;
    // Negative sizes become 0, since the cast to unsigned would turn them into huge numbers.
    Result hr = m_backend->CreateDevice(0, windowed, uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)),
                                        &NuvorDevice::IsDeviceAcceptable, &NuvorDevice::ModifyDeviceSettings, this);
    if (Failed(hr)) {
        char text[64];
        std::snprintf(text, sizeof text, "create device failed -- %x", uint32_t(hr));
        plat::ShowMessageBox(text, "error", 0);
        plat::ExitProcess(0);
    }
    // IsNight answers false until this is set, so nothing asks the sky while the device is still
    // being made.
    m_ready = true;
}

NuvorDevice::~NuvorDevice() {
    FreeScratch();
    m_displayModes.clear();
    m_backend->Shutdown();
    // Cleared just when it still points here, so that a device made later keeps its own entry.
    if (g_pNuvorDevice == this) g_pNuvorDevice = nullptr;
}

bool NuvorDevice::IsDeviceAcceptable(const Caps& caps, uint32_t adapterFormat, uint32_t backBufferFormat, bool,
                                     RenderDevice& device, void*) {
    // Turns down a back-buffer format that cannot be blended after the pixel shader when used for
    // a texture, which drawing transparent surfaces into textures depends on.
    return device.CheckDeviceFormat(0, caps.deviceType, adapterFormat, usage::QueryPostPixelShaderBlending,
                                    rtype::Texture, backBufferFormat);
}

bool NuvorDevice::ModifyDeviceSettings(DeviceSettings& s, const Caps& caps, void*) {
    // Hardware vertex processing needs both transform-and-light and vertex shader 1.1; with either
    // one absent, vertices are processed in software. The assignment below replaces whatever
    // vertex flags were proposed.
    bool hardware = (caps.devCaps & caps::DevHwTransformAndLight) &&
                    caps.vertexShaderVersion >= caps::VertexShaderVersion(1, 1);
    s.behaviorFlags = hardware ? create::HardwareVertexProcessing : create::SoftwareVertexProcessing;
    // A pure device is allowed only together with hardware vertex processing, hence the repeated
    // test.
    if (hardware && (caps.devCaps & caps::DevPureDevice)) s.behaviorFlags |= create::PureDevice;
    s.behaviorFlags |= create::Multithreaded;
    if (s.pp.multiSampleType == multisample::NonMaskable) s.pp.multiSampleType = multisample::None;
    return true;
}

Result NuvorDevice::OnDeviceCreated() {
    const Caps& caps = m_backend->GetDeviceCaps();
    // Anything above 1.0 counts, which comes to the same as 1.1 or later.
    m_vs11 = caps.vertexShaderVersion > caps::VertexShaderVersion(1, 0);
    m_vs20 = caps.vertexShaderVersion >= caps::VertexShaderVersion(2, 0);
    m_ps11 = caps.pixelShaderVersion >= caps::PixelShaderVersion(1, 1);
    m_ps20 = caps.pixelShaderVersion >= caps::PixelShaderVersion(2, 0);
    m_maxTextureBlendStages = int(caps.maxTextureBlendStages);
    // -1 is taken as no stated limit, and 1000 lets the constant-count test below pass.
    m_maxVertexShaderConst = caps.maxVertexShaderConst == -1 ? 1000 : caps.maxVertexShaderConst;

    const std::string& description = m_backend->Adapter().description;
    m_nvidia = description.find("NVIDIA") != std::string::npos;
    m_nvidia5200 = m_nvidia && description.find("5200") != std::string::npos;
    m_quadro = m_nvidia && description.find("Quadro") != std::string::npos;

    const DeviceSettings& settings = m_backend->GetDeviceSettings();
    // Software vertex processing turns off the pixel shader levels too, so GetShaderLevels then
    // gives 0 and 0. The next line keeps the pair matched: vertex 1.1 with pixel 2.0 is reported
    // as 11 and 11.
    if (settings.behaviorFlags & create::SoftwareVertexProcessing) m_vs11 = m_vs20 = m_ps11 = m_ps20 = false;
    if (!m_vs20) m_ps20 = false;
    // A 30-bone palette of 3-row matrices takes 90 constants, with a few left for the lights.
    m_skinningVertexShaders = m_vs11;
    m_skinningConstants = m_maxVertexShaderConst >= 96;
    m_static44Form = m_maxTextureBlendStages >= 2;

    m_deviceCreated = m_deviceCreated2 = true;
    // Does nothing while the root has no camera yet, as may be the case at first creation.
    ReapplyCameraProjection(GetBackBufferWidth(), GetBackBufferHeight());
    // Has to be known before RestoreDeviceState, whose SetFog call picks the fog end by it.
    m_wFog = (caps.rasterCaps & caps::RasterWFog) != 0;

    // Comes before RestoreDeviceState, which sends m_material and m_sunLight once more. It also
    // means that each created device starts from the default sun and material, not from the last
    // ones set.
    InitLightingDefaults();
    RestoreDeviceState();
    m_dxt1 = m_backend->CheckDeviceFormat(0, devtype::Hal, settings.adapterFormat, 0, rtype::Texture, fmt::DXT1);
    m_dxt2 = m_backend->CheckDeviceFormat(0, devtype::Hal, settings.adapterFormat, 0, rtype::Texture, fmt::DXT2);
    m_rtA8R8G8B8 = m_backend->CheckDeviceFormat(0, devtype::Hal, settings.adapterFormat, usage::RenderTarget,
                                                rtype::Texture, fmt::A8R8G8B8);
    TraceSettings();
    // The list is built once, with the refresh rate in force at the first creation. Later
    // creations keep it, so entries are not added twice.
    if (!m_displayModesBuilt) {
        BuildDisplayModeList();
        m_displayModesBuilt = true;
    }
    return result::Ok;
}

void NuvorDevice::TraceSettings() {
    const DeviceSettings& s = m_backend->GetDeviceSettings();
    NuvorTrace("screen width [%d] height [%d]\n", s.pp.backBufferWidth, s.pp.backBufferHeight);
    NuvorTrace("backbufferformat %s \n", fmt::Name(s.pp.backBufferFormat));
    NuvorTrace("depthbufferformat %s \n", fmt::Name(s.pp.autoDepthStencilFormat));
    NuvorTrace("%s %s %s\n", s.deviceType == devtype::Hal ? "HAL" : s.deviceType == devtype::Ref ? "REF" : "SW",
               (s.behaviorFlags & create::HardwareVertexProcessing) ? "hardware vp" : "software vp",
               m_backend->Adapter().description.c_str());
    if (m_dxt1) NuvorTrace("dxt1 compress supported\n");
    if (m_dxt2) NuvorTrace("dxt2 compress supported\n");
    NuvorTrace("max hardware light %d\n", m_maxActiveLights);
    NuvorTrace("available texture memory %d\n", int(m_backend->GetAvailableTextureMem()));
}

void NuvorDevice::BuildDisplayModeList() {
    const AdapterInfo& info = m_backend->Adapter();
    bool has32 = false, has16 = false;
    for (uint32_t f : info.combinationAdapterFormats) {
        // Each format other than the two 32-bit ones counts as 16-bit.
        if (f == fmt::X8R8G8B8 || f == fmt::A8R8G8B8) has32 = true;
        else has16 = true;
    }
    const DeviceSettings& s = m_backend->GetDeviceSettings();
    for (const DisplayMode& mode : info.modes) {
        bool is32 = mode.format == fmt::X8R8G8B8 || mode.format == fmt::A8R8G8B8;
        if (is32 ? !has32 : !has16) continue;
        // In a window the desktop's rate decides, in full screen the chosen one. At 60 Hz, a mode
        // of 1024 by 768 at 60 is listed and the same size at 75 is left out.
        uint32_t wanted = s.pp.windowed ? info.desktop.refreshRate : s.pp.fullScreenRefreshRate;
        if (mode.refreshRate != wanted) continue;
        // Each accepted mode is listed twice, as variant 0 and variant 1, with the other values
        // the same.
        for (uint8_t variant : {uint8_t(0), uint8_t(1)}) {
            auto rec = std::make_unique<NuvorDisplayMode>();
            rec->variant = variant;
            rec->width = int32_t(mode.width);
            rec->height = int32_t(mode.height);
            rec->bitsPerPixel = is32 ? 32 : 16;
            rec->refreshRate = int32_t(mode.refreshRate);
            m_displayModes.push_back(std::move(rec));
        }
    }
}

void NuvorDevice::ReapplyCameraProjection(int width, int height) {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    if (!camera) return;
    // Field of view, near and far are passed back unchanged; only the picture's size, and so its
    // proportions, is new.
    camera->SetProjection(camera->GetFieldOfView(), float(width), float(height), camera->GetNear(), camera->GetFar());
}

void NuvorDevice::InitLightingDefaults() {
    m_ambientR = m_ambientG = m_ambientB = 255.0f;
    m_backgroundR = m_backgroundG = m_backgroundB = 255.0f;
    m_material = Material{};
    m_material.diffuse = {0.7f, 0.7f, 0.7f, 1.0f};
    m_material.ambient = {0.7f, 0.7f, 0.7f, 0.7f};
    m_material.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    m_material.emissive = {0.1f, 0.1f, 0.1f, 0.1f};
    m_material.power = 16.0f;
    m_backend->SetMaterial(m_material);
    m_environment.sceneMaterial = m_material;
    m_environmentCopy.sceneMaterial = m_material;

    m_sunLight = Light{};
    m_sunLight.type = lighttype::Directional;
    m_sunLight.diffuse = {1, 1, 1, 1};
    m_sunLight.specular = {1, 1, 1, 1};
    // A light's direction points the way the light travels, so this sun shines downwards and
    // towards +z, at about (0, -0.71, 0.71) once normalized.
    m_sunLight.direction = Vector3(0, -3, 3).Normalize();
    m_sunLight.range = 1000.0f;
    // Slot 0 belongs to the sun, and the secondary light that starts as its copy is kept in the
    // environment records without a device slot.
    m_backend->SetLight(0, m_sunLight);
    m_backend->LightEnable(0, true);
    m_environment.secondaryLight = m_sunLight;
    m_environmentCopy.secondaryLight = m_sunLight;
    m_backend->SetRenderState(rs::Lighting, 1);
    int lights = m_backend->GetDeviceCaps().maxActiveLights;
    // A count of -1 or 0 gives no usable limit, so 8 is assumed.
    m_maxActiveLights = (lights == -1 || lights == 0) ? 8 : lights;
}

void NuvorDevice::RestoreDeviceState() {
    // SetGamma, SetFog and the light and material calls below send values cached in members,
    // because a new device starts with none of them.
    SetGamma(m_gamma);
    RenderDevice& d = *m_backend;
    d.SetRenderState(rs::FogEnable, 1);
    d.SetRenderState(rs::ZEnable, 1);
    d.SetRenderState(rs::AlphaTestEnable, 0);
    d.SetRenderState(rs::AlphaBlendEnable, 0);
    bool software = (d.GetDeviceSettings().behaviorFlags & create::SoftwareVertexProcessing) != 0;
    d.SetRenderState(rs::MultisampleAntialias, software ? 0 : 1);
    d.SetRenderState(rs::DitherEnable, 1);
    for (uint32_t s = 0; s < 2; ++s) {
        d.SetSamplerState(s, samp::MinFilter, samp::FilterLinear);
        d.SetSamplerState(s, samp::MagFilter, samp::FilterLinear);
        d.SetSamplerState(s, samp::MipFilter, samp::FilterLinear);
    }
    // The fog distances are worked out from the camera's planes, so without a camera the fog is
    // left for a later SetFog. When sent, it comes back switched on and in mode 3, whatever mode
    // was last used.
    if (m_root && m_root->GetCamera())
        SetFog(1, 3, m_fogRed, m_fogGreen, m_fogBlue, m_fogStart, m_fogEnd, m_fogDensity);
    d.SetMaterial(m_material);
    d.SetLight(0, m_sunLight);
    d.LightEnable(0, true);
    d.SetRenderState(rs::Lighting, 1);
}

int NuvorDevice::SetFog(int enable, int mode, float red, float green, float blue, float startFraction,
                        float endFraction, float density) {
    // The values are cached as fractions and raw colours before anything is sent, so GetFog
    // returns what was passed in and RestoreDeviceState can send it again after a change of
    // planes.
    m_fogEnable = enable;
    m_fogMode = mode;
    m_fogRed = red;
    m_fogGreen = green;
    m_fogBlue = blue;
    m_fogStart = startFraction;
    m_fogEnd = endFraction;
    m_fogDensity = density;
    RenderDevice& d = *m_backend;
    d.SetRenderState(rs::FogEnable, uint32_t(enable));
    // Red 255, green 128 and blue 0 pack to 0xFF8000.
    d.SetRenderState(rs::FogColor, PackChannel(red) << 16 | PackChannel(green) << 8 | PackChannel(blue));
    if (mode != 3) {
        d.SetRenderState(rs::FogTableMode, uint32_t(mode));
        // Render states are 32-bit integers, so a float is passed as its bit pattern. These modes
        // work from density, and the start and end distances are not sent.
        d.SetRenderState(rs::FogDensity, FloatBits(density));
        return enable;
    }
    // Table fog is switched off so that the linear vertex fog takes effect.
    d.SetRenderState(rs::FogTableMode, fog::None);
    d.SetRenderState(rs::FogVertexMode, fog::Linear);
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    // Without a camera the planes are 0 and 1, which leaves the start fraction as it is.
    float n = camera ? camera->GetNear() : 0.0f;
    float f = camera ? camera->GetFar() : 1.0f;
    // The fraction is a place between the near and far planes: near 10, far 1010 and 0.5 give 510.
    d.SetRenderState(rs::FogStart, FloatBits(n + (f - n) * startFraction));
    // Without w-based fog the end is fixed at the far plane and endFraction is merely remembered.
    d.SetRenderState(rs::FogEnd, FloatBits(m_wFog ? n + (f - n) * endFraction : f));
    // Range fog measures the true distance from the eye instead of the depth, so objects at the
    // screen's edge do not change their fog as the camera turns.
    if (d.GetDeviceCaps().rasterCaps & caps::RasterFogRange) d.SetRenderState(rs::RangeFogEnable, 1);
    return enable;
}

void NuvorDevice::GetFog(float& red, float& green, float& blue, float& start, float& end, float& density) const {
    red = m_fogRed;
    green = m_fogGreen;
    blue = m_fogBlue;
    start = m_fogStart;
    end = m_fogEnd;
    density = m_fogDensity;
}

void NuvorDevice::SetSunLight(float x, float y, float z, float r, float g, float b) {
    // Specular and range keep the values from InitLightingDefaults. m_sunLight is also what
    // RestoreDeviceState sends, so the sun should be changed through here and not on the device
    // directly.
    m_sunLight.type = lighttype::Directional;
    m_sunLight.diffuse = {r, g, b, 1.0f};
    m_sunLight.direction = Vector3(x, y, z).Normalize();
    m_backend->SetLight(0, m_sunLight);
}

void NuvorDevice::SetSecondaryLight(float x, float y, float z, float r, float g, float b) {
    // Changes the environment record alone; no device light is touched.
    Light& l = m_environment.secondaryLight;
    l.type = lighttype::Directional;
    l.diffuse = {r, g, b, 1.0f};
    l.direction = Vector3(x, y, z).Normalize();
}

void NuvorDevice::SetAmbientLight(float r, float g, float b) {
    m_ambientR = r;
    m_ambientG = g;
    m_ambientB = b;
    // The members keep the unscaled colour and the scale is applied only to what is sent. A red of
    // 200 at scale 0.5 is sent as 100, and at scale 2 it is capped at 255.
    float s = m_environment.ambientScale;
    m_backend->SetRenderState(rs::Ambient, 0xFF000000u | PackChannel(r * s) << 16 | PackChannel(g * s) << 8 |
                                               PackChannel(b * s));
}

void NuvorDevice::SetAmbientScale(float scale) {
    m_environment.ambientScale = scale;
    // Sends the stored colour again with the new scale; as that colour is unscaled, repeated calls
    // do not add up.
    SetAmbientLight(m_ambientR, m_ambientG, m_ambientB);
}

void NuvorDevice::SetGamma(float gamma) {
    // Without full-screen gamma support the call changes nothing, and m_gamma keeps its old value
    // too.
    if (!(m_backend->GetDeviceCaps().caps2 & caps::Caps2FullscreenGamma)) return;
    m_gamma = gamma;
    GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // A plain multiplication, not a power curve. At 1.2, entry 100 becomes 120 and entries
        // from 213 up are cut at 255.
        float v = float(i) * gamma;
        int c = v < 0.0f ? 0 : (v > 255.0f ? 255 : int(v));
        // The factor 257 spreads a byte over 16 bits, so that 255 becomes exactly 65535 and 120
        // becomes 30840.
        uint16_t value = uint16_t(c * 257);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    m_backend->SetGammaRamp(0, gamma::Calibrate, ramp);
}

void NuvorDevice::ApplyMaterial() {
    // Works on a copy, so m_material keeps its unclamped colours and its emissive part. The alpha
    // values are not clamped.
    Material m = m_material;
    auto clamp01 = [](Color4& c) {
        c.r = std::clamp(c.r, 0.0f, 1.0f);
        c.g = std::clamp(c.g, 0.0f, 1.0f);
        c.b = std::clamp(c.b, 0.0f, 1.0f);
    };
    clamp01(m.diffuse);
    clamp01(m.ambient);
    clamp01(m.specular);
    m.emissive.r = m.emissive.g = m.emissive.b = 0.0f;
    m_backend->SetMaterial(m);
}

void NuvorDevice::EnableZBuffer(bool enable) { m_backend->SetRenderState(rs::ZEnable, enable ? 1 : 0); }

void NuvorDevice::SetSceneMaterialDiffuse(float r, float g, float b) {
    // The scene material setters write r, g and b into the environment record and leave alpha
    // alone. Nothing reaches the device here; ApplyMaterial sends m_material, which is a separate
    // one.
    Color4& c = m_environment.sceneMaterial.diffuse;
    c.r = r; c.g = g; c.b = b;
}

void NuvorDevice::SetSceneMaterialAmbient(float r, float g, float b) {
    Color4& c = m_environment.sceneMaterial.ambient;
    c.r = r; c.g = g; c.b = b;
}

void NuvorDevice::SetSceneMaterialSpecular(float r, float g, float b, float power) {
    Color4& c = m_environment.sceneMaterial.specular;
    c.r = r; c.g = g; c.b = b;
    m_environment.sceneMaterial.power = power;
}

void NuvorDevice::SetStaticLightScale(float value) { m_environment.staticLightScale = value; }

void NuvorDevice::SetStaticColorA(float r, float g, float b) {
    m_environment.staticColorA[0] = r;
    m_environment.staticColorA[1] = g;
    m_environment.staticColorA[2] = b;
}

void NuvorDevice::SetStaticColorB(float r, float g, float b) {
    m_environment.staticColorB[0] = r;
    m_environment.staticColorB[1] = g;
    m_environment.staticColorB[2] = b;
}

void NuvorDevice::SetBackgroundValues(float r, float g, float b) {
    m_backgroundR = r;
    m_backgroundG = g;
    m_backgroundB = b;
}

// ---- queries ----

int NuvorDevice::GetAdapterBitDepth() const {
    // ChangeDevice compares this with the requested depth to decide whether the formats must
    // change.
    uint32_t f = m_backend->GetDeviceSettings().adapterFormat;
    return (f == fmt::X8R8G8B8 || f == fmt::A8R8G8B8) ? 32 : 16;
}

void NuvorDevice::GetShaderLevels(int& vs, int& ps) const {
    // Levels are given as version times ten: 20 for 2.0, 11 for 1.1 and 0 for none.
    vs = m_vs20 ? 20 : (m_vs11 ? 11 : 0);
    ps = m_ps20 ? 20 : (m_ps11 ? 11 : 0);
}

bool NuvorDevice::HasLargeTextureMemory() const { return m_backend->GetAvailableTextureMem() > 25000000ull; }

bool NuvorDevice::IsNight() const {
    if (!m_ready || !m_root) return false;
    NuvorSky* sky = m_root->GetSky();
    // Night begins a little below the horizon: a sun height of -0.05 is not yet night, -0.2 is.
    // Without a sky it is never night.
    return sky && sky->GetSunDirection().y < -0.1f;
}

// With daylight off the sun never counts as down, whatever its height.
bool NuvorDevice::IsSunDown() const { return daylight && IsNight(); }

PresentParams NuvorDevice::GetPresentParameters() const { return m_backend->GetPresentParameters(); }

// ---- frame ----

void NuvorDevice::BeginFrame(int r, int g, int b, bool holdClear) {
    uint32_t flags = clear::Target | clear::ZBuffer;
    // Clearing a stencil that the depth format lacks makes the whole clear fail, so the flag is
    // added just for D24S8.
    if (m_backend->GetPresentParameters().autoDepthStencilFormat == fmt::D24S8) flags |= clear::Stencil;
    uint32_t color = 0xFF000000u | PackChannel(float(r)) << 16 | PackChannel(float(g)) << 8 | PackChannel(float(b));
    // A held clear is left with the backend to run later; Present calls RunHeldClear before it
    // draws the fade.
    if (holdClear)
        m_backend->HoldClear(flags, color, 1.0f, 0);
    else
        m_backend->Clear(flags, color, 1.0f, 0);
    m_backend->BeginScene();
}

void NuvorDevice::Present() {
    // The order matters: a clear still held would wipe the fade if it ran after it, and the fade
    // has to be drawn before EndScene closes the scene.
    m_backend->RunHeldClear();
    DrawFade();
    m_backend->EndScene();
    NuvorMainRender* render = m_root ? m_root->GetMainRender() : nullptr;
    if (render) render->ReleaseFrameSurfaces();

    auto note = [this](Result r) {
        // The flag is set but never cleared here, so a later strip that succeeds does not hide an
        // earlier loss.
        if (r == result::DeviceLost) m_deviceLost = true;
    };
    if (m_regionPresent) {
        int w = GetBackBufferWidth(), h = GetBackBufferHeight();
        // Four strips around the region are presented, so the window under it is not painted over.
        // On an 800 by 600 buffer with the region 200,150 to 600,450 they are the full-width top
        // 150 rows and bottom 150 rows, then the left and right 200 columns between them.
        const Rect strips[4] = {{0, 0, w, m_regionTop},
                                {0, m_regionBottom, w, h},
                                {0, m_regionTop, m_regionLeft, m_regionBottom},
                                {m_regionRight, m_regionTop, w, m_regionBottom}};
        for (const Rect& r : strips) note(m_backend->Present(&r, &r, m_presentWindow));
    } else {
        note(m_backend->Present(nullptr, nullptr, nullptr));
    }
}

void NuvorDevice::StartFade(bool enable) {
    if (enable) {
        // A fade already running starts again from the first phase. Switching off takes effect at
        // once, without fading back.
        m_fadeStart = NuvorPerformanceTime();
        m_fadePhase = 0;
        m_fadeDuration = 0.7f;
        m_fadeActive = true;
    } else {
        m_fadeActive = false;
    }
}

void NuvorDevice::DrawFade() {
    if (!m_fadeActive) return;
    NuvorMainRender* render = m_root ? m_root->GetMainRender() : nullptr;
    VertexBuffer* quad = render ? render->GetFadeQuad() : nullptr;
    if (!quad) {
        m_fadeActive = false;
        return;
    }
    // t runs from 0 to 255 over the phase's duration. In phase 0, 0.35 of 0.7 seconds gives 127.
    // In phase 1, 0.1 of 0.4 seconds gives 63, turned round to 192.
    float t = float(std::max(0.0, NuvorPerformanceTime() - m_fadeStart) / m_fadeDuration * 255.0);
    int alpha = t < 256.0f ? int(t) : 255;
    if (m_fadePhase == 1 || m_fadePhase == 3) alpha = 255 - alpha;
    if (t >= 256.0f) {
        // The phases run 0, 2, 1, 3, 4: darken, one frame fully dark, brighten, one frame fully
        // clear, finished. Phase 2 restarts the clock, so the brightening is timed from the dark
        // frame. The alpha was taken before the change, so this frame still shows the phase that
        // ends.
        switch (m_fadePhase) {
        case 0: m_fadePhase = 2; break;
        case 2:
            m_fadeStart = NuvorPerformanceTime();
            m_fadeDuration = 0.4f;
            m_fadePhase = 1;
            break;
        case 1: m_fadePhase = 3; break;
        case 3:
            m_fadePhase = 4;
            m_fadeActive = false;
            break;
        default: break;
        }
    }

    void* data = nullptr;
    // The quad is given up and this frame goes without a fade. The fade stays active and its clock
    // runs on, so the next frame asks for a quad again.
    if (Failed(quad->Lock(0, 0, &data, 0)) || !data) {
        render->DropFadeQuad();
        return;
    }
    // The colour is a near-black with the alpha in the top byte: alpha 127 gives 0x7F0B0B0B.
    m_fadeColor = uint32_t(alpha) << 24 | 0x0B0B0Bu;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    const uint32_t stride = NuvorMainRender::kFadeVertexSize;
    // The colour sits at byte 16 of each vertex, after the four floats of the screen position. The
    // length test keeps the writes inside a buffer that holds fewer than four vertices.
    for (uint32_t v = 0; v < 4 && (v + 1) * stride <= quad->Length(); ++v)
        std::memcpy(bytes + v * stride + 16, &m_fadeColor, 4);
    quad->Unlock();

    RenderDevice& d = *m_backend;
    d.SetRenderState(rs::FogEnable, 0);
    d.SetRenderState(rs::ZEnable, 0);
    d.SetRenderState(rs::AlphaBlendEnable, 1);
    d.SetRenderState(rs::SrcBlend, blend::SrcAlpha);
    d.SetRenderState(rs::DestBlend, blend::InvSrcAlpha);
    d.SetTransform(ts::World, Matrix4::Identity());
    d.SetTransform(ts::View, Matrix4::Identity());
    // Colour and alpha come from the vertices alone, so a texture still bound to stage 0 does not
    // show.
    d.SetTextureStageState(0, tss::ColorOp, tss::OpSelectArg1);
    d.SetTextureStageState(0, tss::ColorArg1, tss::ArgDiffuse);
    d.SetTextureStageState(0, tss::AlphaOp, tss::OpSelectArg1);
    d.SetTextureStageState(0, tss::AlphaArg1, tss::ArgDiffuse);
    d.SetFVF(fvf::XYZRHW | fvf::Diffuse);
    d.SetStreamSource(0, quad, 0, stride);
    d.DrawPrimitive(prim::TriangleStrip, 0, 2);

    // m_root needs no test here, because the quad could only come from it. View, depth test, fog
    // and blending are put back; the world matrix, stage states, vertex format and stream are not,
    // so the next drawing has to set its own.
    NuvorCamera* camera = m_root->GetCamera();
    if (camera) d.SetTransform(ts::View, camera->GetView());
    d.SetRenderState(rs::ZEnable, 1);
    d.SetRenderState(rs::FogEnable, 1);
    d.SetRenderState(rs::AlphaBlendEnable, 0);
}

// ---- device changes ----

Result NuvorDevice::ChangeDevice(bool windowed, int width, int height, int bitsPerPixel, bool borderlessAtOrigin) {
    m_backend->SetBorderlessWindow(borderlessAtOrigin);
    m_borderlessAtOrigin = borderlessAtOrigin;
    Result hr;
    // With the window mode unchanged, the current settings are edited and used again. Going
    // between window and full screen lets the backend choose afresh through the two callbacks.
    if (windowed == m_backend->IsWindowed()) {
        DeviceSettings s = m_backend->GetDeviceSettings();
        // Colour and depth formats change together, 32-bit with D24X8 and anything else with
        // R5G6B5 and D16. Neither depth format has a stencil, so BeginFrame stops clearing one.
        if (bitsPerPixel != GetAdapterBitDepth()) {
            if (bitsPerPixel == 32) {
                s.adapterFormat = s.pp.backBufferFormat = fmt::X8R8G8B8;
                s.pp.autoDepthStencilFormat = fmt::D24X8;
            } else {
                s.adapterFormat = s.pp.backBufferFormat = fmt::R5G6B5;
                s.pp.autoDepthStencilFormat = fmt::D16;
            }
        }
        s.pp.backBufferWidth = uint32_t(std::max(width, 0));
        s.pp.backBufferHeight = uint32_t(std::max(height, 0));
        hr = m_backend->CreateDeviceFromSettings(s, false);
    } else {
        hr = m_backend->CreateDevice(0, windowed, uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)),
                                     &NuvorDevice::IsDeviceAcceptable, &NuvorDevice::ModifyDeviceSettings, this);
    }
    // After a failure the camera keeps its projection.
    if (Succeeded(hr)) ReapplyCameraProjection(width, height);
    return hr;
}

Result NuvorDevice::SetDialogMode(bool enable, int left, int top, int right, int bottom) {
    DeviceSettings s = m_backend->GetDeviceSettings();
    if (enable) {
        m_savedPresentParams = s.pp;
        m_hasSavedPresentParams = true;
        m_regionLeft = left;
        m_regionTop = top;
        m_regionRight = right;
        m_regionBottom = bottom;
        // Direct3D's dialog box mode asks for a lockable back buffer, the discard swap effect, a
        // plain format such as X8R8G8B8 and no multisampling, so the device is rebuilt this way
        // before the mode is switched on.
        s.pp.flags |= present::FlagLockableBackBuffer;
        s.pp.swapEffect = swap::Discard;
        s.pp.backBufferFormat = fmt::X8R8G8B8;
        s.pp.multiSampleType = multisample::None;
        s.pp.multiSampleQuality = 0;
    } else if (m_hasSavedPresentParams) {
        // Leaving dialog mode without having entered it keeps the current parameters.
        s.pp = m_savedPresentParams;
    }
    Result hr = m_backend->CreateDeviceFromSettings(s, true);
    // On failure the dialog mode is left as it was, since the device may not have the parameters
    // it needs.
    if (Failed(hr)) return hr;
    ReapplyCameraProjection(GetBackBufferWidth(), GetBackBufferHeight());
    m_backend->SetDialogBoxMode(enable);
    return hr;
}

Result NuvorDevice::TestCooperativeLevel() { return m_backend->TestCooperativeLevel(); }

Result NuvorDevice::ResetDevice() { return ResetDevice(m_backend->GetPresentParameters()); }

Result NuvorDevice::ResetDevice(const PresentParams& pp) {
    Result hr = m_backend->Reset(pp);
    // A failed reset leaves m_deviceLost as it was, so a caller watching the flag can try again.
    if (Succeeded(hr)) m_deviceLost = false;
    return hr;
}
