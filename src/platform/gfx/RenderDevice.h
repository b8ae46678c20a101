#pragma once
// The render device: what the engine draws through, in place of the original device interface
// and the sample framework that created and reset it. One abstract device with two backends:
// OpenGL (GLDevice.h) and a recording device for tests (RecordingDevice.h).
#include "platform/gfx/GfxTypes.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gfx {

// Reference-counted device object; it dies on the last Release.
class Resource {
public:
    virtual ~Resource() = default;
    void AddRef() { ++m_refs; }
    uint32_t Release() {
        uint32_t left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    // A number of its own for the life of the process: a resource made where a freed one lay
    // has another (a cached picture keyed on what it was drawn from must not take it for the old).
    uint64_t Serial() const { return m_serial; }

private:
    std::atomic<uint32_t> m_refs{1};
    uint64_t m_serial = NextSerial();
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

// Buffers live in memory; a backend mirrors them when it draws.
// A buffer's bytes, zeroed, made when first locked or read: pools make many buffers up front
// (the terrain's hundreds) that a session may never fill.
class BufferBytes {
public:
    uint8_t* Bytes(uint32_t length) const {
        if (m_bytes.size() != length) m_bytes.resize(length);
        return m_bytes.data();
    }

private:
    mutable std::vector<uint8_t> m_bytes;
};

class VertexBuffer : public Resource {
public:
    VertexBuffer(uint32_t length, uint32_t usage, uint32_t format)
        : m_length(length), m_usage(usage), m_format(format) {}
    // Locks size bytes at offset (size 0 = up to the end).
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result Unlock();
    uint32_t Length() const { return m_length; }
    uint32_t Format() const { return m_format; }
    uint32_t Usage() const { return m_usage; }
    bool IsLocked() const { return m_locked; }
    const uint8_t* Data() const { return m_data.Bytes(m_length); }
    uint32_t Version() const { return m_version; }  // grows on every unlock
    // Tests make the next lock fail.
    void FailNextLock() { m_failNextLock = true; }
    // The range and flags of the last lock (discard or no-overwrite for dynamic buffers).
    uint32_t LastLockOffset() const { return m_lastOffset; }
    uint32_t LastLockFlags() const { return m_lastFlags; }

private:
    uint32_t m_length;
    BufferBytes m_data;
    uint32_t m_usage, m_format;
    bool m_locked = false, m_failNextLock = false;
    uint32_t m_version = 0;
    uint32_t m_lastOffset = 0, m_lastFlags = 0;
};

class IndexBuffer : public Resource {
public:
    IndexBuffer(uint32_t length, uint32_t usage, uint32_t format)
        : m_length(length), m_usage(usage), m_format(format) {}
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result Unlock();
    uint32_t Length() const { return m_length; }
    uint32_t Format() const { return m_format; }
    uint32_t Usage() const { return m_usage; }
    bool IsLocked() const { return m_locked; }
    const uint8_t* Data() const { return m_data.Bytes(m_length); }
    void FailNextLock() { m_failNextLock = true; }
    uint32_t LastLockOffset() const { return m_lastOffset; }
    uint32_t LastLockFlags() const { return m_lastFlags; }

private:
    uint32_t m_length;
    BufferBytes m_data;
    uint32_t m_usage, m_format;
    bool m_locked = false, m_failNextLock = false;
    uint32_t m_lastOffset = 0, m_lastFlags = 0;
};

class Texture;

// Backends learn here of device objects that die holding a backend name (called on the releasing
// thread; kind 0 texture, 1 depth surface).
using BackendNameReleaser = void (*)(uint32_t name, uint32_t kind);
void SetBackendNameReleaser(BackendNameReleaser releaser);
void ReleaseBackendName(uint32_t name, uint32_t kind);
// A backend that keeps a texture's pictures itself may drop the texture's own copy once it has it
// (Texture::DropBytes); the copy is read back from it here when the CPU next locks or reads a level.
// True when out (the level's size bytes) was filled.
using BackendTextureReader = bool (*)(const Texture& texture, uint32_t level, uint8_t* out, size_t size);
void SetBackendTextureReader(BackendTextureReader reader);
// Once a crowd has gone (any thread): a backend whose driver keeps what the busiest frames took asks
// for it back at its next present. TakeDriverMemoryRequest answers once per request.
void RequestDriverMemoryReturn();
bool TakeDriverMemoryRequest();

// A 2D image: a texture level, a render target or a depth surface.
class Surface : public Resource {
public:
    Surface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, Texture* owner)
        : m_width(width), m_height(height), m_format(format), m_usage(usage), m_owner(owner) {}
    ~Surface() override {
        if (!m_owner && backendName) ReleaseBackendName(backendName, 1);
    }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t Format() const { return m_format; }
    uint32_t Usage() const { return m_usage; }
    Texture* Owner() const { return m_owner; }  // null for a stand-alone surface
    // A backend's own handle (GL: texture or render buffer name).
    uint32_t backendName = 0;

private:
    uint32_t m_width, m_height, m_format, m_usage;
    Texture* m_owner;
};

class Texture : public Resource {
public:
    Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format);
    // A volume: one level holding depth slices of height rows each, one slice after the other
    // (LockRect of level 0 gives the row pitch; a slice is pitch x height bytes).
    static Texture* NewVolume(uint32_t width, uint32_t height, uint32_t depth, uint32_t format);
    // A cube: one level holding the six faces (+x, -x, +y, -y, +z, -z) of size rows each, stored
    // like a volume of depth 6.
    static Texture* NewCube(uint32_t size, uint32_t format);
    ~Texture() override;
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t Depth() const { return m_depth; }
    bool IsVolume() const { return m_volume; }
    bool IsCube() const { return m_cube; }
    uint32_t Levels() const { return static_cast<uint32_t>(m_levels.size()); }
    uint32_t Format() const { return m_format; }
    uint32_t Usage() const { return m_usage; }
    Result LockRect(uint32_t level, LockedRect& out, uint32_t flags);
    // Most detailed level drawn (0 = level 0), clamped to the chain; returns the previous one.
    uint32_t SetLOD(uint32_t level);
    uint32_t GetLOD() const { return m_lod; }
    Result UnlockRect(uint32_t level);
    // The surface of a level, with a reference added for the caller.
    Result GetSurfaceLevel(uint32_t level, Surface** out);
    // A render target's bytes live with the backend: its memory here is made only when the CPU
    // first reads or locks a level.
    const std::vector<uint8_t>& LevelData(uint32_t level) const { return Bytes(level); }
    uint32_t LevelPitch(uint32_t level) const { return m_levels[level].pitch; }
    uint32_t Version() const { return m_version; }  // grows on every unlock but a read-only lock's
    // Frees the levels' bytes (none locked) once the backend holds the pictures; the next lock or
    // read of a level reads it back through the backend's texture reader.
    void DropBytes();
    // Whether no texel of the top level lets what is below show through: a format without alpha, or
    // full alpha throughout. Worked out once for each version of the picture (a 2D picture the CPU
    // wrote; never a render target's, a volume or a cube).
    bool IsOpaque() const;
    // Whether every texel of the top level's rectangle [x0, x1) x [y0, y1) is opaque, as IsOpaque
    // for the whole; false for a rectangle outside the level. A map of the level's opaque texels
    // (a bit each) is made once for each version of a picture with alpha.
    bool IsOpaqueIn(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const;
    // Whether every texel of every level is one colour (out: it as 0xAARRGGBB, alpha full for X8R8G8B8):
    // sampled with any filter or coordinates it gives that colour. A8R8G8B8 and X8R8G8B8 2D pictures the
    // CPU wrote only; worked out once for each version.
    bool IsOneColour(uint32_t& argb) const;
    uint32_t backendName = 0;  // GL texture name
    uint32_t backendVersion = 0;

private:
    std::vector<uint8_t>& Bytes(uint32_t level) const;
    const std::vector<uint8_t>* TopLevelBytes(std::vector<uint8_t>& scratch) const;
    bool TexelOpaque(const uint8_t* b, size_t texel) const;
    struct Level {
        uint32_t width, height, pitch;
        size_t byteCount = 0;
        mutable std::vector<uint8_t> bytes;
        mutable bool dropped = false;  // bytes held by the backend only
        Surface* surface = nullptr;
        bool locked = false;
        bool readOnly = false;  // the open lock only reads: its unlock leaves the picture as it was
    };
    uint32_t m_width, m_height, m_usage, m_format;
    uint32_t m_depth = 1;
    bool m_volume = false;
    bool m_cube = false;
    std::vector<Level> m_levels;
    uint32_t m_version = 0;
    uint32_t m_lod = 0;
    mutable uint32_t m_opaqueVersion = ~0u;
    mutable bool m_opaque = false;
    mutable uint32_t m_opaqueTexelsVersion = ~0u;
    mutable std::vector<uint64_t> m_opaqueTexels;  // a bit a texel of the top level, row after row
    mutable uint32_t m_oneColourVersion = ~0u;
    mutable bool m_oneColour = false;
    mutable uint32_t m_colour = 0;
};

// What the device did since its counts were last taken, for a developer's trace of what a frame costs
// on a software rasteriser. A draw's pixels are its vertices' screen box within the viewport (an
// upper bound of what it filled); a clear's are the viewport's.
struct DrawCounts {
    uint64_t frames = 0, draws = 0, pixels = 0, blendedPixels = 0, targetPixels = 0;
    uint64_t clears = 0, clearedPixels = 0, uploads = 0, uploadBytes = 0, targetSwitches = 0;
    uint64_t programsLinked = 0;  // the backend's own programs for a state, each machine code of its own
    uint64_t picturesRestored = 0, picturesKept = 0;  // the back buffer's kept picture copied back, taken
    uint64_t picturePixelsRestored = 0;  // of those copies: only what was drawn over since comes back
};

// Mixes the bytes into a running hash, word by word: signatures of draws and of windows' records are
// gathered every frame over some hundred kilobytes.
uint64_t MixBytes(uint64_t h, const void* data, size_t n);

// What a run of draws would draw with, gathered while signing (RenderDevice::BeginSignature).
struct DrawSignature {
    uint64_t hash = 0;
    uint32_t draws = 0;
    // False once a draw read a picture that carries no version (a render target's texture) or drew
    // into anything but the back buffer: the same signature would not mean the same pixels.
    bool sound = true;
};

// The arguments of a clear held back (RenderDevice::HoldClear).
struct HeldClear {
    uint32_t flags = 0, color = 0, stencil = 0;
    float z = 1.0f;
    Viewport viewport;
};

class RenderDevice;
struct FrameDrawRecord;  // DrawRecord.h
// The sample framework's callbacks, with the same questions and answers.
using IsDeviceAcceptableFn = bool (*)(const Caps& caps, uint32_t adapterFormat, uint32_t backBufferFormat,
                                      bool windowed, RenderDevice& device, void* user);
using ModifyDeviceSettingsFn = bool (*)(DeviceSettings& settings, const Caps& caps, void* user);
using DeviceCreatedFn = Result (*)(RenderDevice& device, void* user);

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // --- Framework: creation, settings and enumeration (shared by the backends) ---
    // Opens the graphics interface; NoDirect3D when it is unavailable.
    Result Init();
    // The window the device presents to (an opaque native handle, for GL an SDL_Window*).
    Result SetWindow(void* focus, void* fullScreenWindow, void* windowedWindow);
    void* Window() const { return m_window; }
    void SetCallbackDeviceCreated(DeviceCreatedFn fn, void* user) { m_created = fn; m_createdUser = user; }
    // Chooses settings for the adapter (the acceptable test, then the modify callback) and creates.
    Result CreateDevice(uint32_t adapter, bool windowed, uint32_t width, uint32_t height,
                        IsDeviceAcceptableFn acceptable, ModifyDeviceSettingsFn modify, void* user);
    // Re-creates (or resets) the device with given settings.
    Result CreateDeviceFromSettings(const DeviceSettings& settings, bool preserveInput);
    bool HasDevice() const { return m_hasDevice; }
    const DeviceSettings& GetDeviceSettings() const { return m_settings; }
    const PresentParams& GetPresentParameters() const { return m_settings.pp; }
    bool IsWindowed() const { return m_settings.pp.windowed; }
    const Caps& GetDeviceCaps() const { return m_caps; }
    // The borderless-window option: no frame, placed at the screen origin with the back-buffer size.
    void SetBorderlessWindow(bool on) { m_borderless = on; }
    bool IsBorderlessWindow() const { return m_borderless; }
    void Shutdown();

    // --- Backend queries ---
    virtual const AdapterInfo& Adapter() = 0;
    virtual bool CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                   uint32_t usage, uint32_t resourceType, uint32_t format) = 0;
    virtual uint64_t GetAvailableTextureMem() { return Adapter().availableTextureMemory; }

    // --- Device ---
    virtual Result TestCooperativeLevel() = 0;
    // Resets with new presentation parameters (after a loss or for a new size).
    virtual Result Reset(const PresentParams& pp) = 0;
    virtual Result Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Whole back buffer when both rectangles are null; else the source strip into the destination.
    virtual Result Present(const Rect* source, const Rect* dest, void* overrideWindow) = 0;
    virtual Result SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRamp& ramp) = 0;
    virtual Result SetDialogBoxMode(bool enable) = 0;
    // The window goes away before the device: from now on only the thread that owns the device
    // draws (a loading thread's call does nothing).
    virtual void OnWindowClosing() {}
    // Back-buffer pixels as 0xAARRGGBB, top row first.
    virtual Result ReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<uint32_t>& out) = 0;
    // Whether reading a target back costs no more than the copy: a software rasteriser draws on the
    // processor, so the pixels are there; a graphics card would have to finish the frame's work first.
    virtual bool ReadsBackWithoutStall() const { return false; }

    // --- Fixed-function state ---
    Result SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state) const { return state < rs::Count ? m_rs[state] : 0; }
    Result SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, uint32_t state) const;
    Result SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, uint32_t state) const;
    Result SetTransform(uint32_t slot, const Matrix4& m);
    // Fails on a pure device, as the original does.
    Result GetTransform(uint32_t slot, Matrix4& out) const;
    Result SetLight(uint32_t index, const Light& light);
    Result LightEnable(uint32_t index, bool enable);
    bool IsLightEnabled(uint32_t index) const { return index < kMaxLights && m_lightOn[index]; }
    const Light& GetLight(uint32_t index) const { return m_lights[index < kMaxLights ? index : 0]; }
    Result SetMaterial(const Material& material);
    // User clip planes (a, b, c, d) in world space: points with a x + b y + c z + d < 0 are cut
    // while the plane's bit of rs::ClipPlaneEnable is set.
    Result SetClipPlane(uint32_t index, const float plane[4]);
    const float* GetClipPlane(uint32_t index) const { return m_clipPlanes[index < kMaxClipPlanes ? index : 0]; }
    // Managed resources are dropped so their next use reloads them; counted (the GL backend keeps
    // no managed copies of its own).
    virtual Result EvictManagedResources() {
        ++m_evictions;
        return result::Ok;
    }
    uint32_t EvictionCount() const { return m_evictions; }
    const Material& GetMaterial() const { return m_material; }
    Result SetViewport(const Viewport& vp);
    Result GetViewport(Viewport& out) const { out = m_viewport; return result::Ok; }
    // A fixed-function format; it replaces any declaration.
    Result SetFVF(uint32_t format);
    // A vertex declaration of at most kMaxDeclElements elements (count 0: none); it replaces the
    // fixed-function format until the next SetFVF.
    Result SetVertexDeclaration(const VertexElement* elements, uint32_t count);
    uint32_t GetDeclarationSize() const { return m_declCount; }
    // The world palette of indexed vertex blending (entries above 0 set through ts::WorldMatrix(n)).
    const Matrix4& GetWorldMatrix(uint32_t n) const { return n < kMaxPalette ? m_palette[n] : m_world; }
    Result SetTexture(uint32_t stage, Texture* texture);
    Texture* GetTexture(uint32_t stage) const { return stage < kMaxStages ? m_textures[stage] : nullptr; }

    // --- Resources and targets ---
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, VertexBuffer** out);
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, IndexBuffer** out);
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                         uint32_t pool, Texture** out);
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, Surface** out);
    // One level of A8R8G8B8 or X8R8G8B8 texels; bound to a stage like a texture, read by pass
    // programs as uVolume[stage]. NotAvailable without volume-map support.
    Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t format, Texture** out);
    // A cube texture of size x size faces (A8R8G8B8 or X8R8G8B8); pass programs read it as
    // uCube[stage]. NotAvailable without cube-map support.
    Result CreateCubeTexture(uint32_t size, uint32_t format, Texture** out);
    // Null restores the back buffer / the automatic depth surface.
    virtual Result SetRenderTarget(uint32_t index, Surface* target);
    virtual Result SetDepthStencilSurface(Surface* depth);
    Surface* GetRenderTarget() const { return m_target; }
    Surface* GetDepthStencilSurface() const { return m_depth; }

    // --- Drawing ---
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    Result SetIndices(IndexBuffer* buffer);
    Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                uint32_t startIndex, uint32_t primitiveCount);
    Result DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // The effect system tells the device what it sets and begins; a recording backend logs it. The
    // effect system words its calls only for a device that records them (they were formatted on every
    // terrain leaf's draw).
    virtual bool RecordsEffectCalls() const { return false; }
    virtual void RecordEffectCall(const std::string&) {}
    // Fills a rectangle of a surface (the whole surface for null) with an 0xAARRGGBB colour: a
    // texture level or a render target. Depth surfaces and compressed levels are refused.
    virtual Result ColorFill(Surface* surface, const Rect* rect, uint32_t color);
    // Signing: until EndSignature a draw reaches no target; its vertices, indices and every state it
    // would read (render, stage and sampler states, transforms, lights, material, clip planes, viewport,
    // declaration, the textures with their versions, the program and its constants) go into the
    // signature instead.
    void BeginSignature();
    DrawSignature EndSignature();
    bool Signing() const { return m_signing; }
    // Adds words of the caller's own (a clear it will run) to the signature being gathered.
    void SignWords(const void* data, size_t bytes);
    // The back buffer's clear held back: it runs before the next draw, target change or present, unless
    // taken first (by a caller that starts the target from a kept picture instead).
    void HoldClear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
    bool TakeHeldClear(HeldClear& out);
    Result RunHeldClear();
    Result RunClear(const HeldClear& clear);
    // The rectangles' depth set to the nearest (0) on the back buffer, the colour as it is: nothing drawn
    // later under the depth test reaches them (the scene's pixels under windows that will cover them).
    // The held clear runs first; while signing, the rectangles go into the signature instead. Rectangles
    // are cut to the viewport; into a texture target nothing is reserved.
    Result ReserveDepth(const std::vector<Rect>& rects);
    // The back buffer's colour, depth and stencil copied to a picture kept on the device, and back; false
    // when the backend keeps none or the size changed since it was kept.
    bool KeepBackBufferPicture();
    bool RestoreBackBufferPicture();
    virtual void DropBackBufferPicture() {}
    // Counting costs a pass over each draw's vertices: off until asked for.
    void SetCounting(bool on) { m_counting = on; }
    bool Counting() const { return m_counting; }
    // The counts so far, which start again from zero.
    DrawCounts TakeCounts() { return std::exchange(m_counts, DrawCounts{}); }
    // While a record is set, every draw also goes into it as triangles (a developer's measurement:
    // DrawRecord.h); the caller owns it.
    void SetDrawRecord(FrameDrawRecord* record) { m_drawRecord = record; }
    FrameDrawRecord* DrawRecordSet() const { return m_drawRecord; }
    // The frame's pass the draws that follow belong to, written into each recorded draw (the engine's
    // numbering: FramePassClock sets it while a record is set).
    void SetDrawPass(uint32_t pass) { m_drawPass = pass; }
    uint32_t DrawPass() const { return m_drawPass; }

    // --- Effect programs ---
    // An effect pass's own pixel stage, in GLSL 330: the source is the body after a header that
    // declares the fixed vertex stage's outputs (vColor, vTex0, vTex1, vFog; vWorldPos, vNormal
    // and vViewDir, the eye-to-vertex direction, in world space), the samplers uTex[8] of the
    // texture stages with uHasTex[8] (whether each holds a 2D texture), the samplers uVolume[8]
    // of the stages holding a volume texture, the device fog (uFog, uFogColor), the texture
    // factor uTFactor, the alpha test (AlphaPasses(a)) and the output fragColor. Effect
    // parameters reach it as vec4 uniforms
    // (or vec4 arrays; a matrix as its four rows) named after the parameter, with '.' read as '_'.
    // Returns a handle, 0 with the reason when the source does not compile.
    virtual uint32_t CreatePixelProgram(const std::string& source, std::string& error);
    // Whether a pixel program's own source names a uniform (true when the backend cannot tell).
    virtual bool PixelProgramReads(uint32_t program, const std::string& uniform) const {
        (void)program, (void)uniform;
        return true;
    }
    // 0 gives the fixed pipeline back.
    Result SetPixelProgram(uint32_t program);
    uint32_t GetPixelProgram() const { return m_pixelProgram; }
    // A parameter's value for the programs: count four-float vectors (kept until set again).
    void SetProgramConstant(const std::string& name, const float* values, uint32_t vectors);
    const std::vector<float>* GetProgramConstant(const std::string& name) const;

    static constexpr uint32_t kMaxLights = 8;
    static constexpr uint32_t kMaxStages = 8;
    static constexpr uint32_t kMaxClipPlanes = 6;
    static constexpr uint32_t kMaxDeclElements = 8;
    // Matrices of the blend palette a vertex may index.
    static constexpr uint32_t kMaxPalette = 32;
    static uint32_t VertexCount(uint32_t type, uint32_t primitiveCount);

protected:
    RenderDevice();
    // Backend hooks.
    virtual Result OpenApi() = 0;
    virtual Result AttachWindow(void* window) = 0;
    virtual Caps AdapterCaps(uint32_t deviceType) = 0;
    virtual Result BuildDevice(const DeviceSettings& settings) = 0;
    virtual void DestroyDevice() = 0;
    virtual void OnStateChanged() {}
    virtual void OnResourceDestroyed(Texture*) {}
    // A backend's own verdict on a texture about to be made (after the format check).
    virtual Result OnCreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format) {
        return result::Ok;
    }
    // The same for a vertex or index buffer.
    virtual Result OnCreateBuffer(bool index, uint32_t length, uint32_t usage) { return result::Ok; }
    // A draw with everything resolved: vertices of the current format, optional 16/32-bit indices.
    struct DrawCall {
        uint32_t type, primitiveCount, vertexCount, stride, format;
        const uint8_t* vertices;       // first vertex addressed by index 0
        const uint8_t* indices;        // null for a non-indexed draw
        uint32_t indexSize;
        uint32_t vertexBase;           // added to every index
        const VertexElement* elements = nullptr;  // a declaration in place of format
        uint32_t elementCount = 0;
    };
    virtual Result Draw(const DrawCall& call) = 0;
    // A resource made by this device; backends may attach their own names.
    virtual void OnSurfaceCreated(Surface*) {}
    // The back buffer into the kept picture (keep) or the picture into the back buffer.
    virtual bool CopyBackBufferPicture(bool keep) {
        (void)keep;
        return false;
    }

    DeviceSettings m_settings;
    Caps m_caps;
    bool m_hasDevice = false;
    void* m_window = nullptr;
    bool m_borderless = false;
    bool m_apiOpen = false;

    uint32_t m_rs[rs::Count] = {};
    uint32_t m_tss[kMaxStages][tss::Count] = {};
    uint32_t m_samp[kMaxStages][samp::Count] = {};
    Matrix4 m_world, m_view, m_proj, m_texture0;
    Light m_lights[kMaxLights];
    bool m_lightOn[kMaxLights] = {};
    Material m_material;
    float m_clipPlanes[kMaxClipPlanes][4] = {};
    uint32_t m_evictions = 0;
    Viewport m_viewport;
    uint32_t m_fvf = 0;
    VertexElement m_decl[kMaxDeclElements] = {};
    uint32_t m_declCount = 0;
    Matrix4 m_palette[kMaxPalette];
    Texture* m_textures[kMaxStages] = {};
    VertexBuffer* m_stream = nullptr;
    uint32_t m_streamOffset = 0, m_streamStride = 0;
    IndexBuffer* m_indices = nullptr;
    Surface* m_target = nullptr;
    Surface* m_depth = nullptr;
    uint32_t m_pixelProgram = 0;
    uint32_t m_programCount = 0;
    std::map<std::string, std::vector<float>> m_programConstants;
    uint32_t m_constantsVersion = 0;  // grows on every constant set

    void ResetStateDefaults();
    bool DeclarationFits(uint32_t stride) const;
    // A draw's share of the counts (its screen box), when counting.
    void CountDraw(const DrawCall& call);
    // The box of viewport pixels (left, top, right, bottom) a draw's vertices span as the vertex stage
    // places them (skinned through the palette), the whole viewport when one lies behind the eye; false
    // when the vertices cannot be read as the stage reads them.
    bool DrawBox(const DrawCall& call, float box[4]) const;
    // DrawBox in parts, for a caller that boxes many primitives of one draw: what the vertex stage
    // reads, made once a draw (false as DrawBox), each vertex placed on the viewport once, and the box
    // of some placed vertices as DrawBox gives it for them.
    struct VertexPlacing {
        VertexElement position{}, indices{}, weights{};
        bool hasPosition = false, hasIndices = false, hasWeights = false;
        bool pretransformed = false, skinned = false;
        Matrix4 toClip, viewProj;
    };
    struct PlacedVertex {
        enum State : uint8_t { kUnreadable, kBehind, kPlaced };
        State state = kUnreadable;
        float x = 0.0f, y = 0.0f;
    };
    bool PrepareVertexPlacing(const DrawCall& call, VertexPlacing& placing) const;
    PlacedVertex PlaceVertex(const DrawCall& call, const VertexPlacing& placing, uint32_t vertex) const;
    bool BoxOfPlaced(const PlacedVertex* vertices, uint32_t count, float box[4]) const;
    // The box of count vertices, the i-th given by vertexAt(i): DrawBox and BoxOfPlaced share it.
    template <class VertexAt>
    bool BoxOfVertices(uint32_t count, VertexAt&& vertexAt, float box[4]) const;
    // The vertex the draw's i-th element (index or vertex) names.
    static uint32_t DrawVertexAt(const DrawCall& call, uint32_t i);
    // How many of the palette's first matrices a skinned draw's vertices (count of them from first)
    // may read by their blend indices: the palette's later entries are whatever other draws left.
    uint32_t PaletteEntriesRead(const DrawCall& call, uint64_t first, uint64_t count) const;
    void RecordDraw(const DrawCall& call);  // DrawRecord.cpp
    FrameDrawRecord* m_drawRecord = nullptr;
    uint32_t m_drawPass = 0;

    bool m_counting = false;
    DrawCounts m_counts;

private:
    // Signs a draw (while signing) or runs a held clear before it; true when the draw is signed only.
    bool SignedOnly(const DrawCall& call);
    void SignState(const DrawCall& call);
    bool m_signing = false;
    DrawSignature m_signature;
    bool m_clearHeld = false;
    HeldClear m_heldClear;

    DeviceCreatedFn m_created = nullptr;
    void* m_createdUser = nullptr;
};

}  // namespace gfx
