#pragma once
// The engine's root object: fixes the order in which the engine's parts come into being and go,
// owns the data-root path and runs the per-frame steps.
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx { class RenderDevice; class Texture; }
class NuvorDevice;
class NuvorCamera;
class NuvorMainRender;
class NuvorSky;
class NuvorEnvironment;
class ActorBillboard;
class ShaderMesh;
class NuvorTextureSequence;
class ShadowPatchCache;

// Objects the application attaches to the root; the root deletes them at shutdown.
class NuvorOwnedObject {
public:
    virtual ~NuvorOwnedObject() = default;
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
    virtual ~Nuvor3D();
    Nuvor3D(const Nuvor3D&) = delete;
    Nuvor3D& operator=(const Nuvor3D&) = delete;

    // The render backend the device will use (default: OpenGL on the window). Before Init.
    void SetRenderBackend(std::unique_ptr<gfx::RenderDevice> backend);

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
    void BeginFrame(int r, int g, int b, float lightRed, float lightGreen, float lightBlue, bool holdClear = false);
    void EndFrame();
    // EndFrame in two steps, for a caller that reads the finished picture before it is shown.
    void FinishFrame();
    void PresentFrame();
    // The engine's own drawing of a frame, called by the scene code after it queued its frame:
    // the queued opaque actor meshes, then, unless skip is set, the actor billboards and the
    // queued translucent actor meshes. Returns the caches' trimming result (0: nothing
    // trimmed).
    // The queued opaque models alone (FlushFrame draws the rest and whatever is queued after this);
    // with stillKept, those the still scene's picture holds (DrawStillOpaqueMeshes) are left out.
    void FlushOpaqueMeshes(bool stillKept = false);
    // The queued opaque models whose draw is the same as last frame's, for the still scene's picture;
    // they stay queued.
    void DrawStillOpaqueMeshes();
    int FlushFrame(bool skip);
    void Shutdown();

    NuvorDevice* GetDevice() const { return m_device; }
    NuvorCamera* GetCamera() const { return m_camera; }
    NuvorMainRender* GetMainRender() const { return m_mainRender; }
    NuvorSky* GetSky() const { return m_sky; }
    // The environment (the sky with the dynamic lights); null while none is attached.
    NuvorEnvironment* GetEnvironment() const;
    NuvorSoundSystem* GetSoundSystem() const { return m_soundSystem; }
    ActorBillboard* GetActorBillboard() const { return m_billboards; }
    ShaderMesh* GetShaderMesh() const { return m_shaderMesh; }
    // The named texture sequences the actor models and effects play.
    NuvorTextureSequence* GetTextureSequences() const { return m_textureSequences; }
    // The application attaches these after Init; the root owns them from then on.
    void AttachSky(NuvorSky* sky);
    // An environment deleted by its holder first lets the root forget it.
    void DetachEnvironment(NuvorSky* sky) {
        if (m_sky == sky) m_sky = nullptr;
    }
    void AttachShadowObject(NuvorOwnedObject* shadow);
    NuvorOwnedObject* GetShadowObject() const { return m_shadow; }
    // The detail level the video options set (0..2). It is also the characters' shadow mode: 0
    // none, 1 blob shadows, 2 per-object projected shadows (the highest level).
    int ShadowMode() const { return levelWord; }
    // The terrain patches of static shadow casters, built once (null after shutdown).
    ShadowPatchCache* GetShadowPatchCache() const { return m_shadowPatches.get(); }
    struct BlobShadow {
        float size = 0.0f;
        gfx::Texture* texture = nullptr;
        float position[3] = {0, 0, 0};
        uint8_t alpha = 255;
        uint8_t flags[4] = {0, 0, 0, 0};
    };
    // The frame's blob shadows; the queue empties when a frame begins.
    void QueueBlobShadow(const BlobShadow& shadow) { m_blobShadows.push_back(shadow); }
    size_t GetBlobShadowCount() const { return m_blobShadows.size(); }
    const std::vector<BlobShadow>& GetBlobShadows() const { return m_blobShadows; }
    int levelWord = 2;
    int firstFlag = 0;
    uint8_t oldSystem = 0;
    float lightColor[3] = {0, 0, 0};

private:
    std::vector<BlobShadow> m_blobShadows;
    std::unique_ptr<ShadowPatchCache> m_shadowPatches;
    std::unique_ptr<gfx::RenderDevice> m_backend;
    NuvorTextureSequence* m_textureSequences = nullptr;
    NuvorOwnedObject* m_shadow = nullptr;
    NuvorSky* m_sky = nullptr;
    NuvorMainRender* m_mainRender = nullptr;
    ActorBillboard* m_billboards = nullptr;
    ShaderMesh* m_shaderMesh = nullptr;
    char m_rootPath[kPathSize] = {};
    char m_scratchPath[kPathSize] = {};
    NuvorDevice* m_device = nullptr;
    NuvorBufferPool* m_bufferPool = nullptr;
    CTamFileSystem* m_packedFiles = nullptr;
    NuvorEngineLog* m_engineLog = nullptr;
    NuvorCamera* m_camera = nullptr;
    NuvorSoundSystem* m_soundSystem = nullptr;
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
