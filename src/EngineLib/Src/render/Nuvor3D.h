#pragma once
// The engine's root object: fixes the order in which the engine's parts come into being and go,
// owns the data-root path and runs the per-frame steps.
#include <cstdint>
#include <functional>
#include <memory>

namespace gfx { class RenderDevice; }
class NuvorDevice;
class NuvorCamera;
class NuvorMainRender;
class NuvorSky;

// Objects the application attaches to the root; the root deletes them at shutdown.
class NuvorOwnedObject {
public:
    virtual ~NuvorOwnedObject() = default;
};

// Creation, frame work and teardown of the engine services that live in other modules (buffer pool,
// resource manager and budgets, material table, renderers, cloud layer). The application wires them before Init; a hook left empty is skipped.
struct Nuvor3DServiceHooks {
    std::function<void()> createDrawBatcher, destroyDrawBatcher;
    std::function<void()> createShadowPatchCache, destroyShadowPatchCache;
    std::function<void()> setupDrawBatcher;
    std::function<void()> createResourceManager, destroyResourceManager;
    std::function<void()> createMaterialTable, destroyMaterialTable;
    std::function<void(uint32_t common, uint32_t texture, uint32_t vertex, uint32_t sound)> setMemoryBudgets;
    std::function<void()> createParticleRender, destroyParticleRender;
    std::function<void()> createTextRender, destroyTextRender;
    std::function<void()> createTextureSequences, destroyTextureSequences;
    std::function<void()> createShaderMesh, destroyShaderMesh;
    std::function<void()> createBillboards, destroyBillboards;
    std::function<void(NuvorMainRender*)> createCloudLayer;
    // Frame steps.
    std::function<void()> prepareShaderMeshFrame;
    std::function<void(void* water, float elapsed)> animateWater;
    std::function<void()> drawBillboards, drawShaderMeshes, drawParticles, flushTexts;
    std::function<int()> trimFrameCaches;
    // Post-processing frame start and finish; false/absent means no chain.
    std::function<bool(int r, int g, int b)> postProcessBeginFrame;
    std::function<void()> postProcessEndFrame;
};

// Manual-reset event created signalled; the model getters of the resource layer wait on it.
class NuvorLoadingEvent;
class NuvorBufferPool;
class CTamFileSystem;
class NuvorEngineLog;
class NuvorSoundSystem;

class Nuvor3D {
public:
    static constexpr size_t kPathSize = 1024;

    Nuvor3D();
    explicit Nuvor3D(const Nuvor3DServiceHooks& hooks);
    virtual ~Nuvor3D();
    Nuvor3D(const Nuvor3D&) = delete;
    Nuvor3D& operator=(const Nuvor3D&) = delete;

    // The render backend the device will use (default: OpenGL on the window). Before Init.
    void SetRenderBackend(std::unique_ptr<gfx::RenderDevice> backend);
    Nuvor3DServiceHooks& Hooks() { return m_hooks; }

    // modulePath: the executable's full path (null: the running executable's).
    bool Init(const char* modulePath, void* window, bool windowed, int width, int height, uint32_t commonBudget,
              uint32_t textureBudget, uint32_t vertexBudget, uint32_t soundBudget, float fieldOfView,
              float nearPlane, float farPlane, int packMode, int residentDirectories, int mapping, int oldSystem);
    const char* GetRootPath() const { return m_rootPath; }
    // Root + "\bitmaps" in a shared buffer, valid until the next call.
    const char* GetBitmapPath();
    void SetModulePath(const char* modulePath);
    bool CreateDevice(void* window, bool windowed, int width, int height);
    bool CreateCamera(float fieldOfView, int width, int height, float nearPlane, float farPlane);
    void BeginFrame(int r, int g, int b, float lightRed, float lightGreen, float lightBlue);
    void EndFrame();
    int FlushFrame(bool skip, float elapsed, void* water);
    void Shutdown();

    NuvorDevice* GetDevice() const { return m_device; }
    NuvorCamera* GetCamera() const { return m_camera; }
    NuvorMainRender* GetMainRender() const { return m_mainRender; }
    NuvorSky* GetSky() const { return m_sky; }
    NuvorSoundSystem* GetSoundSystem() const { return m_soundSystem; }
    // The application attaches these after Init; the root owns them from then on.
    void AttachSky(NuvorSky* sky);
    void AttachShadowObject(NuvorOwnedObject* shadow);
    NuvorOwnedObject* GetShadowObject() const { return m_shadow; }
    int levelWord = 2;
    int firstFlag = 0;
    uint8_t oldSystem = 0;
    float lightColor[3] = {0, 0, 0};

private:
    Nuvor3DServiceHooks m_hooks;
    std::unique_ptr<gfx::RenderDevice> m_backend;
    NuvorOwnedObject* m_shadow = nullptr;
    NuvorSky* m_sky = nullptr;
    NuvorMainRender* m_mainRender = nullptr;
    char m_rootPath[kPathSize] = {};
    char m_scratchPath[kPathSize] = {};
    NuvorDevice* m_device = nullptr;
    NuvorBufferPool* m_bufferPool = nullptr;
    CTamFileSystem* m_packedFiles = nullptr;
    NuvorEngineLog* m_engineLog = nullptr;
    NuvorCamera* m_camera = nullptr;
    NuvorSoundSystem* m_soundSystem = nullptr;
    bool m_postFrameActive = false;
};

extern Nuvor3D* g_pNuvor3D;

class NuvorLoadingEvent {
public:
    NuvorLoadingEvent(bool manualReset, bool signalled);
    void Set();
    void Reset();
    void Wait();
    bool IsSet() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    bool m_manualReset;
};
extern NuvorLoadingEvent* g_pLoadingEvent;
