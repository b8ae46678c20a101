#pragma once
// An engine root on the recording render device, and a recorder of the reports the engine sends.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/Sprite.h"
#include "support/EngineReports.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Hand-written effect files of every effect id and shader level, below folder + "/shaderbin"
// (the engine's effects are mandatory). Each declares its technique "DM1"; the skinned default
// (3) also has the two-pass technique "DTwoPass" (blending on in pass 1).
void WriteShaderFiles(const std::string& folder);
// A process-wide data root holding those files and the names-over-heads layout, for engines that
// need no data of their own.
const std::string& ShaderRoot();

// A device script: A8R8G8B8 render targets and shader model 2.0, enough for the shadow, water and
// post-processing targets.
void WithRenderTargets(gfx::RecordingDevice& device);

// A recording device scripted by the caller, then an engine root started on it. The module's
// data root gets the effect files; the default module lies in ShaderRoot().
struct RecordingEngine {
    gfx::RecordingDevice* device = nullptr;  // owned by the engine's NuvorDevice
    std::unique_ptr<Nuvor3D> root;

    RecordingEngine();
    // Scripts the device, then runs Init (fov 0.7, near 50, far 8000, 1024 x 768).
    // packMode 1 asks the packed file system to read "tam.cfg" below the module's folder.
    bool Start(void (*script)(gfx::RecordingDevice&) = nullptr, const char* modulePath = nullptr, int packMode = 0);
    NuvorDevice& Device() const { return *root->GetDevice(); }
    NuvorCamera& Camera() const { return *root->GetCamera(); }

private:
    std::unique_ptr<gfx::RecordingDevice> m_pending;
};

// A sprite object that records what goes through it (and still draws on its device): Begin flags,
// picture draws with their transform, glyph quads of fonts, End calls.
class SpriteRecorder : public gfx::Sprite {
public:
    explicit SpriteRecorder(gfx::RenderDevice* device) : gfx::Sprite(device) {}
    struct Event {
        char what;  // 'B' begin, 'D' picture draw, 'Q' glyph quad, 'E' end
        uint32_t flags = 0;
        gfx::Texture* texture = nullptr;
        gfx::Rect source{};
        uint32_t colour = 0;
        gfx::Matrix4 transform{};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<Event> events;
    // Makes the next Begin fail with this result (Ok: no failure).
    gfx::Result failBegin = gfx::result::Ok;

    gfx::Result Begin(uint32_t flags) override;
    gfx::Result Draw(gfx::Texture* texture, const gfx::Rect* source, uint32_t colour) override;
    void DrawQuad(gfx::Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  uint32_t colour) override;
    gfx::Result End() override;
    // The events of one kind, in order.
    std::vector<Event> Of(char what) const;
    // The letters of the events, e.g. "BDDEBQE".
    std::string Sequence() const;

private:
    bool m_inDraw = false;
};

// An engine root on the OpenGL device in a hidden test window, over its own data root holding the
// kit's effect files with the named ones replaced by the game folder's (data/shaders/NAME.fx).
// Start is false without a display.
struct OpenGLEngine {
    std::unique_ptr<Nuvor3D> root;
    void* window = nullptr;
    std::string dataRoot;
    bool Start(int width, int height, std::initializer_list<const char*> gameEffects = {});
    // The same over a game folder of the caller's (its own effects, layouts and pictures), which is
    // left in place.
    bool StartIn(const std::string& gameFolder, int width, int height);
    gfx::RenderDevice& Device() const { return *root->GetDevice()->GetD3DDevice(); }
    ~OpenGLEngine();

private:
    bool InitOn(const std::string& folder, int width, int height);
};

// Puts a recorder in place of the engine's sprite object; the main renderer owns it.
SpriteRecorder* InstallSpriteRecorder(RecordingEngine& engine);

}  // namespace kit
