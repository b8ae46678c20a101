/*
 * Plays the part of a graphics backend without drawing: what the engine asks for is written down
 * and answered from results set beforehand. Most operations take the recursive lock, append their
 * name to calls, keep their arguments in a list of their own and then return a scripted result.
 * Single results such as createResult stay in force until changed, while the deques give up one
 * result per call and fall back to Ok when empty. The base class checks arguments and keeps the
 * state, so Draw copies that state into its record before the next draw can change it.
 */
#include "platform/gfx/RecordingDevice.h"

#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace gfx {

// The result fields keep their Ok initialisers, so creation succeeds with these defaults; a change
// to the public members counts from the next call that reads them.
RecordingDevice::RecordingDevice() {
    // A plain shader-model-2 adapter on a 32-bit desktop unless a test scripts otherwise.
    caps.devCaps = caps::DevHwTransformAndLight | caps::DevPureDevice;
    caps.caps2 = caps::Caps2FullscreenGamma | caps::Caps2DynamicTextures;
    caps.rasterCaps = caps::RasterWFog | caps::RasterFogRange;
    caps.maxTextureBlendStages = 8;
    caps.maxActiveLights = 8;
    caps.vertexShaderVersion = caps::VertexShaderVersion(2, 0);
    caps.pixelShaderVersion = caps::PixelShaderVersion(2, 0);
    caps.maxVertexShaderConst = 256;
    caps.maxTextureWidth = caps.maxTextureHeight = 4096;
    caps.textureCaps = texcaps::Projected | texcaps::CubeMap | texcaps::VolumeMap;
    adapter.description = "Recording Adapter";
    adapter.desktop = DisplayMode{1280, 1024, 60, fmt::X8R8G8B8};
    adapter.modes = {{800, 600, 60, fmt::X8R8G8B8}, {1024, 768, 60, fmt::X8R8G8B8}, {1280, 1024, 60, fmt::X8R8G8B8}};
    // Under a (headless) main window the modes are the window part's, as the OpenGL device's are.
    if (plat::MainWindow::Exists()) {
        std::vector<DisplayMode> offered;
        // Colour depth is reduced to two formats: 24 and 32 bits both become X8R8G8B8, 16 bits
        // becomes R5G6B5.
        for (const plat::DisplayModeDesc& m : plat::MainWindow::ListDisplayModes())
            offered.push_back(DisplayMode{uint32_t(m.width), uint32_t(m.height), uint32_t(m.refreshRate),
                                          m.bits >= 24 ? fmt::X8R8G8B8 : fmt::R5G6B5});
        // An empty list from the window leaves the three modes above in place.
        if (!offered.empty()) adapter.modes = offered;
    }
    adapter.combinationAdapterFormats = {fmt::X8R8G8B8};
    adapter.availableTextureMemory = 256u << 20;
    textureFormats = {fmt::A8R8G8B8, fmt::X8R8G8B8, fmt::R5G6B5, fmt::A4R4G4B4, fmt::A1R5G5B5, fmt::DXT1, fmt::DXT2,
                      fmt::DXT3, fmt::DXT5};
    // R5G6B5 is absent here but present among the blendable formats, so the answer for it depends
    // on the usage asked about.
    renderTargetFormats = {fmt::A8R8G8B8, fmt::X8R8G8B8};
    blendableFormats = {fmt::X8R8G8B8, fmt::A8R8G8B8, fmt::R5G6B5};
}

size_t RecordingDevice::CountCalls(const std::string& name) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
}

// The blending query is tested first: a use with both bits is answered from blendableFormats
// alone. Nothing goes into calls, so format queries do not disturb the recorded order.
bool RecordingDevice::CheckDeviceFormat(uint32_t, uint32_t, uint32_t, uint32_t use, uint32_t, uint32_t format) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (use & usage::QueryPostPixelShaderBlending) return blendableFormats.count(format) != 0;
    if (use & usage::RenderTarget) return renderTargetFormats.count(format) != 0;
    return textureFormats.count(format) != 0;
}

// Runs before the base class makes the texture, for plain, cube and volume textures alike. With
// one failure queued, the first creation fails and the second succeeds.
Result RecordingDevice::OnCreateTexture(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("CreateTexture");
    if (textureResults.empty()) return result::Ok;
    Result r = textureResults.front();
    textureResults.pop_front();
    return r;
}

Result RecordingDevice::OnCreateBuffer(bool index, uint32_t, uint32_t) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back(index ? "CreateIndexBuffer" : "CreateVertexBuffer");
    std::deque<Result>& results = index ? indexBufferResults : vertexBufferResults;
    if (results.empty()) return result::Ok;
    Result r = results.front();
    results.pop_front();
    return r;
}

// The result is not used up: the base class calls again after a failed Init, and each such attempt
// is recorded.
Result RecordingDevice::OpenApi() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("Init");
    return initResult;
}

Result RecordingDevice::AttachWindow(void*) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("SetWindow");
    return setWindowResult;
}

Caps RecordingDevice::AdapterCaps(uint32_t) { return caps; }

Result RecordingDevice::BuildDevice(const DeviceSettings& settings) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("BuildDevice");
    // Stored before the result is known, so builds lists refused attempts too.
    builds.push_back(settings);
    return createResult;
}

void RecordingDevice::DestroyDevice() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("DestroyDevice");
}

Result RecordingDevice::TestCooperativeLevel() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("TestCooperativeLevel");
    if (cooperativeResults.empty()) return result::Ok;
    Result r = cooperativeResults.front();
    cooperativeResults.pop_front();
    return r;
}

Result RecordingDevice::Reset(const PresentParams& pp) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("Reset");
    resets.push_back(pp);
    if (Succeeded(resetResult)) {
        // The new parameters must be in place before ResetStateDefaults, which sizes the viewport
        // from them. After a failed reset the old settings and state remain.
        m_settings.pp = pp;
        ResetStateDefaults();
    }
    return resetResult;
}

Result RecordingDevice::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("Clear");
    clears.push_back({flags, color, z, stencil});
    // A clear of depth or stencil alone leaves the colour that ReadBackBuffer returns.
    if (flags & clear::Target) clearColor = color;
    return result::Ok;
}

Result RecordingDevice::BeginScene() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("BeginScene");
    ++sceneDepth;
    return result::Ok;
}

Result RecordingDevice::EndScene() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("EndScene");
    // An End without a Begin is recorded but refused, so the depth never goes below zero.
    if (sceneDepth == 0) return result::InvalidCall;
    --sceneDepth;
    return result::Ok;
}

Result RecordingDevice::Present(const Rect* source, const Rect* dest, void* window) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("Present");
    // hasRects speaks for the source only; a null destination is stored as a default Rect.
    PresentRecord p{source != nullptr, source ? *source : Rect{}, dest ? *dest : Rect{}, window};
    presents.push_back(p);
    if (presentResults.empty()) return result::Ok;
    Result r = presentResults.front();
    presentResults.pop_front();
    return r;
}

Result RecordingDevice::SetGammaRamp(uint32_t, uint32_t flags, const GammaRamp& ramp) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("SetGammaRamp");
    gammaRamps.push_back(ramp);
    // Entry i of gammaFlags belongs to entry i of gammaRamps.
    gammaFlags.push_back(flags);
    return result::Ok;
}

Result RecordingDevice::SetDialogBoxMode(bool enable) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("SetDialogBoxMode");
    dialogBoxMode = enable;
    return result::Ok;
}

Result RecordingDevice::ReadBackBuffer(int32_t, int32_t, int32_t w, int32_t h, std::vector<uint32_t>& out) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (w <= 0 || h <= 0) return result::InvalidCall;
    // The position is ignored: the picture is w x h copies of the last cleared colour, whatever
    // was drawn since.
    out.assign(size_t(w) * size_t(h), clearColor);
    return result::Ok;
}

Result RecordingDevice::Draw(const DrawCall& c) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("Draw");
    DrawRecord d;
    d.type = c.type;
    d.primitiveCount = c.primitiveCount;
    d.format = c.format;
    d.stride = c.stride;
    // For an indexed draw vertexCount is the number of indices, which says nothing about how many
    // vertices there are, so no vertices are copied. Two listed triangles of stride 20 give 6 x 20
    // = 120 bytes.
    if (!c.indices) d.vertices.assign(c.vertices, c.vertices + size_t(c.vertexCount) * c.stride);
    std::memcpy(d.rs, m_rs, sizeof m_rs);
    d.world = m_world;
    d.view = m_view;
    d.texture0 = m_textures[0];
    d.colorOp0 = m_tss[0][tss::ColorOp];
    d.colorArg1_0 = m_tss[0][tss::ColorArg1];
    d.alphaOp0 = m_tss[0][tss::AlphaOp];
    d.alphaArg1_0 = m_tss[0][tss::AlphaArg1];
    d.declarationSize = c.elementCount;
    d.vertexBase = c.vertexBase;
    d.target = m_target;
    d.texture1 = m_textures[1];
    d.pixelProgram = m_pixelProgram;
    d.minFilter0 = m_samp[0][samp::MinFilter];
    d.addressU0 = m_samp[0][samp::AddressU];
    // Left empty while blending is off.
    if (m_rs[rs::IndexedVertexBlendEnable]) d.palette.assign(m_palette, m_palette + kMaxPalette);
    draws.push_back(std::move(d));
    return result::Ok;
}

}  // namespace gfx

namespace gfx {

Result RecordingDevice::ColorFill(Surface* surface, const Rect* rect, uint32_t color) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    calls.push_back("ColorFill");
    // Recorded before the base class checks the arguments, so refused fills appear too. A
    // rectangle that covers the whole surface still counts as not whole; only a null one does.
    fills.push_back({surface, rect == nullptr, color});
    return RenderDevice::ColorFill(surface, rect, color);
}

void RecordingDevice::RecordEffectCall(const std::string& text) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Shares the list with the device calls, so a test can see an effect call's place among the
    // draws.
    calls.push_back(text);
}

}  // namespace gfx
