/*
 * Builds the engine's parts in order of dependency, runs the steps of a frame over them and
 * deletes them in a fixed order. Init makes the device first, then the paths, packed files,
 * renderer, camera, resource manager and drawers. A frame runs from BeginFrame through the flushes
 * to FinishFrame and PresentFrame. The root owns its parts through raw pointers, which are null
 * before Init and after Shutdown, so the frame steps test them. The event at the end lets threads
 * wait for a flag under a mutex.
 */
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorFontTexture.h"

#include "EngineLib/Src/render/NuvorTerrainManager.h"

#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorPostProcess.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "EngineLib/Src/actor/NuvorBufferPool.h"
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/ShaderMesh.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "app/base/TamFileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/gfx/GLDevice.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

Nuvor3D* g_pNuvor3D = nullptr;
NuvorLoadingEvent* g_pLoadingEvent = nullptr;

Nuvor3D::Nuvor3D() : m_shadowPatches(std::make_unique<ShadowPatchCache>()) {
    levelWord = 2;
    firstFlag = 0;
}

Nuvor3D::~Nuvor3D() { Shutdown(); }

void Nuvor3D::SetRenderBackend(std::unique_ptr<gfx::RenderDevice> backend) { m_backend = std::move(backend); }

void Nuvor3D::SetModulePath(const char* modulePath) {
    // The first path set wins: once the root is filled, later calls change nothing, including the
    // one in Init.
    if (m_rootPath[0] != '\0') return;
    std::string path = modulePath ? std::string(modulePath) : plat::ExecutablePath();
    // An empty path, or one too long for the buffer, becomes ".", which has no separator to cut at
    // and so stands for the current folder.
    if (path.empty() || path.size() >= kPathSize) path = ".";
    // The executable's folder without its trailing separator.
    size_t cut = path.find_last_of("\\/");
    // Either kind of separator counts: "C:\game\app.exe" becomes "C:\game", and a path without one
    // is kept whole.
    if (cut != std::string::npos) path.resize(cut);
    std::snprintf(m_rootPath, kPathSize, "%s", path.c_str());
}

const char* Nuvor3D::GetBitmapPath() {
    std::string path = std::string(m_rootPath) + "\\bitmaps";
    // With a very long root the end of the suffix is cut off rather than written past the buffer;
    // one byte stays free for the terminator.
    size_t n = std::min(path.size(), kPathSize - 1);
    std::memcpy(m_scratchPath, path.data(), n);
    m_scratchPath[n] = '\0';
    return m_scratchPath;
}

bool Nuvor3D::CreateDevice(void* window, bool windowed, int width, int height) {
    // A backend set beforehand is used up here: the move leaves m_backend empty, so a second call
    // would create the OpenGL device.
    std::unique_ptr<gfx::RenderDevice> backend = m_backend ? std::move(m_backend) : gfx::CreateGLDevice();
    m_device = new NuvorDevice(this, window, windowed, width, height, std::move(backend));
    return true;
}

bool Nuvor3D::CreateCamera(float fieldOfView, int width, int height, float nearPlane, float farPlane) {
    m_camera = new NuvorCamera(this);
    // The camera passes its matrices to the device through the root, so the device has to exist
    // before this call for them to arrive there.
    m_camera->SetProjection(fieldOfView, float(width), float(height), nearPlane, farPlane);
    m_camera->SetLookAt(0, 0, 0, 0, 0, 0);
    return true;
}

bool Nuvor3D::Init(const char* modulePath, void* window, bool windowed, int width, int height, uint32_t commonBudget,
                   uint32_t textureBudget, uint32_t vertexBudget, uint32_t soundBudget, float fieldOfView,
                   float nearPlane, float farPlane, int packMode, int residentDirectories, int mapping,
                   int oldSystemFlag) {
    oldSystem = uint8_t(oldSystemFlag != 0);
    CreateDevice(window, windowed, width, height);
    // Set as soon as the device exists, so that code run by the later constructors can reach the
    // root through the global.
    g_pNuvor3D = this;
    SetModulePath(modulePath);
    m_bufferPool = new NuvorBufferPool();

    // The longest root is 1023 characters, and the two extra bytes leave room for the backslash
    // and the terminator.
    char rootWithBackslash[kPathSize + 2];
    std::snprintf(rootWithBackslash, sizeof rootWithBackslash, "%s\\", m_rootPath);
    m_packedFiles = new CTamFileSystem(packMode != 0, residentDirectories != 0, rootWithBackslash, mapping != 0);
    const int packResult = m_packedFiles->GetStartupResult();
    // On failure the device, the buffer pool and the packed files stay allocated until Shutdown;
    // the members created further down are still null, which its deletes accept.
    if (packResult != 0) {
        char text[1024];
        // The first line names the file at fault (an archive or tam.cfg itself) and what is wrong
        // with it, so the user can mend the install; the system's own line follows.
        std::snprintf(text, sizeof text, "%s\nFailed to load Tam.cfg - %d\n", m_packedFiles->GetStartupProblem().c_str(),
                      packResult);
        plat::ShowMessageBox(text, "Kavel Error", 0);
        NuvorException(9, text, "load!", __FILE__, 175);  // building it sends the report
        return false;
    }

    m_mainRender = new NuvorMainRender(this);
    m_mainRender->Init();
    CreateCamera(fieldOfView, width, height, nearPlane, farPlane);
    m_engineLog = new NuvorEngineLog();
    // The resource manager with its pools; its factory comes with the budgets.
    if (!NuvorResourceManager::HasInstance()) new NuvorResourceManager();
    NuvorResourceManager::GetInstance()->SetMemoryBudgets(commonBudget, textureBudget, vertexBudget, soundBudget);
    // Neither this table nor the resource manager is kept in a member; Shutdown reaches both
    // through GetInstance and deletes them there.
    if (!MaterialTable::HasInstance()) new MaterialTable();
    CreateCoreModelLoadEvent();
    m_textureSequences = new NuvorTextureSequence(this);
    m_billboards = new ActorBillboard(this);
    m_shaderMesh = new ShaderMesh(this);
    // A sound system without a device stays disabled and ignores its calls; the engine runs on.
    m_soundSystem = new NuvorSoundSystem(window, m_camera, m_rootPath);
    // The event is global, so one left by an earlier Init is freed first. The new one starts
    // signalled, so Wait returns at once until Reset is called.
    delete g_pLoadingEvent;
    g_pLoadingEvent = new NuvorLoadingEvent(true, true);
    if (m_mainRender) m_mainRender->AttachCloudLayer(new NuvorCloudLayer(this));
    return true;
}

// The cast gives null both when no sky is attached and when the attached sky is not an
// environment.
NuvorEnvironment* Nuvor3D::GetEnvironment() const { return dynamic_cast<NuvorEnvironment*>(m_sky); }

void Nuvor3D::AttachSky(NuvorSky* sky) {
    // Attaching the same object again must not delete it; a different one, or null, deletes the
    // one held before.
    if (m_sky && m_sky != sky) delete m_sky;
    m_sky = sky;
}

void Nuvor3D::AttachShadowObject(NuvorOwnedObject* shadow) {
    if (m_shadow && m_shadow != shadow) delete m_shadow;
    m_shadow = shadow;
}

void Nuvor3D::BeginFrame(int r, int g, int b, float lightRed, float lightGreen, float lightBlue, bool holdClear) {
    lightColor[0] = lightRed;
    lightColor[1] = lightGreen;
    lightColor[2] = lightBlue;
    m_blobShadows.clear();
    if (m_device) m_device->BeginFrame(r, g, b, holdClear);
    if (m_mainRender && m_mainRender->GetPostProcess()) m_mainRender->GetPostProcess()->BeginFrame(r, g, b);
}

void Nuvor3D::EndFrame() {
    FinishFrame();
    PresentFrame();
}

void Nuvor3D::FinishFrame() {
    // The display step ends with the frame's flat pictures and texts over everything else.
    if (!m_device) return;
    // The glow chain puts the scene into the back buffer first; the texts go over it unblurred.
    if (m_mainRender && m_mainRender->GetPostProcess()) m_mainRender->GetPostProcess()->EndFrame();
    if (NuvorTextRender* texts = NuvorTextRender::GetInstance()) texts->DrawFrame();
}

void Nuvor3D::PresentFrame() {
    if (m_device) m_device->Present();
}

void Nuvor3D::FlushOpaqueMeshes(bool stillKept) {
    if (m_shaderMesh) m_shaderMesh->FlushOpaque(stillKept ? ShaderMesh::OpaqueSet::kMoving : ShaderMesh::OpaqueSet::kAll);
}

void Nuvor3D::DrawStillOpaqueMeshes() {
    if (m_shaderMesh) m_shaderMesh->FlushOpaque(ShaderMesh::OpaqueSet::kStill);
}

int Nuvor3D::FlushFrame(bool skip) {
    // The ground streams its blocks around the camera before the frame's drawers need them.
    if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance()) terrain->Update();
    // Opaque actors and the particles every frame; translucent actors after the billboards, on drawn
    // frames only.
    if (m_shaderMesh) m_shaderMesh->FlushOpaque();
    NuvorParticleRender::Shared().Render();
    if (!skip && m_billboards) m_billboards->Draw();
    if (!skip && m_shaderMesh) m_shaderMesh->FlushAlpha();
    // The engine font's texts, drawn also on skipped frames.
    if (NuvorFontTexture* font = m_mainRender ? m_mainRender->GetEngineFont() : nullptr) font->FlushTexts();
    // Trimming follows the frame's drawing and also runs on skipped frames; without a manager the
    // result is 0.
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    return resources ? resources->TrimFrameCaches() : 0;
}

void Nuvor3D::Shutdown() {
    // Users go before what they use: drawers, sky and camera first, then the resource manager, and
    // the device, packed files and buffer pool near the end. Each member is nulled after its
    // delete, so an explicit Shutdown followed by the destructor's does not free a member twice.
    delete m_shaderMesh;
    m_shaderMesh = nullptr;
    delete m_billboards;
    m_billboards = nullptr;
    delete m_shadow;
    m_shadow = nullptr;
    delete m_sky;
    m_sky = nullptr;
    // Its frames go back to the resource manager, which is deleted below.
    delete m_textureSequences;
    m_textureSequences = nullptr;
    delete m_camera;
    m_camera = nullptr;
    delete m_mainRender;
    m_mainRender = nullptr;
    delete MaterialTable::GetInstance();
    CloseCoreModelLoadEvent();
    delete NuvorResourceManager::GetInstance();
    delete m_soundSystem;
    m_soundSystem = nullptr;
    delete m_engineLog;
    m_engineLog = nullptr;
    delete g_pLoadingEvent;
    g_pLoadingEvent = nullptr;
    delete m_device;
    m_device = nullptr;
    delete m_packedFiles;
    m_packedFiles = nullptr;
    delete m_bufferPool;
    m_bufferPool = nullptr;
    m_shadowPatches.reset();
    // Another instance may have taken the global over; destroying this one must then leave it
    // alone.
    if (g_pNuvor3D == this) g_pNuvor3D = nullptr;
}

// ---- loading event ----

struct NuvorLoadingEvent::State {
    // Guards the flag below, which Set, Reset, Wait and IsSet touch only while holding it.
    mutable std::mutex mutex;
    std::condition_variable cv;
    bool set = false;
};

NuvorLoadingEvent::NuvorLoadingEvent(bool manualReset, bool signalled)
    : m_state(std::make_shared<State>()), m_manualReset(manualReset) {
    m_state->set = signalled;
}

void NuvorLoadingEvent::Set() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->set = true;
    // Every waiter wakes, even with automatic reset; there the first to get the mutex clears the
    // flag and the others go back to sleep.
    m_state->cv.notify_all();
}

void NuvorLoadingEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->set = false;
}

void NuvorLoadingEvent::Wait() {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // The condition is checked before sleeping and after each wake-up, so an earlier Set is not
    // missed and a spurious wake-up does not end the wait.
    m_state->cv.wait(lock, [this] { return m_state->set; });
    // The mutex is still held here, so with automatic reset one Set lets at most one waiter
    // through.
    if (!m_manualReset) m_state->set = false;
}

bool NuvorLoadingEvent::IsSet() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->set;
}
