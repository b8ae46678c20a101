/*
 * Starts engine roots for tests, on a recording device or on OpenGL, and writes the shader files
 * they load. WriteShaderFiles has to fill a data root before Init gets a module path inside it.
 * RecordingEngine makes its device at construction, so that a script can change it before Start
 * hands it to the root. SpriteRecorder notes each sprite call as an event and passes it on to the
 * real sprite, except for a Begin that a test makes fail.
 */
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/UiLayoutFile.h"

#include "EngineLib/Src/render/ShaderSystem.h"
#include "platform/gfx/GLDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kit {
RecordingEngine::RecordingEngine()
    : root(std::make_unique<Nuvor3D>()), m_pending(std::make_unique<gfx::RecordingDevice>()) {
    // Taken before Start moves m_pending into the root; moving the unique_ptr leaves the device
    // itself where it is, so this pointer stays good.
    device = m_pending.get();
}

void WriteShaderFiles(const std::string& folder) {
    const std::string directory = folder + "/shaderbin";
    std::filesystem::create_directories(directory);
    static const char* const kBases[] = {
        "skinningvertexonly", "skinningdiffusespecularreflectionlights", "skinningalphanolight", "terrain",
        "diffusespecularreflectionlights", "litdome", "water", "WaterReflection", "HDRLighting", "Particle",
        "skinningnolightminspec", "skinningprojectshadow", "skinningprojectshadowmin", "projectshadowrender",
        "StaticProjectShadow", "SkinningPointLight", "LightMap", "LightMapProjectShadow", "nolightmapwithlight",
        "cloudactor"};
    static const char* const kVariants[] = {"skinningminspec", "skinningalphanolightminspec",
                                            "diffusespecularreflectionminspec", "SkinningMinPointLight",
                                            "nolightmapwithlightmin"};
    const auto write = [&directory](const std::string& name, const std::string& text) {
        std::ofstream(directory + "/" + name, std::ios::binary) << text;
    };
    const std::string plain = "# kit effect\ntechnique DM1\n  pass\n    state ZEnable 1\n"
                              "parameter gBones\nparameter gTFactor\nparameter BaseTex0\n";
    for (const char* base : kBases) {
        std::string text = plain;
        // Appended to a copy, so the other files keep the single technique DM1.
        if (std::string(base) == "skinningdiffusespecularreflectionlights")
            text += "technique DTwoPass\n  pass\n    state AlphaBlendEnable 0\n  pass\n    state AlphaBlendEnable 1\n";
        write(std::string(base) + ".fxo", text);
    }
    // Each variant is written under four names: "skinningminspec" gives skinningminspec2020.fxo,
    // skinningminspec1111.fxo, skinningminspec110.fxo and skinningminspec.fxo.
    for (const char* base : kVariants)
        for (const char* suffix : {"2020", "1111", "110", ""}) write(std::string(base) + suffix + ".fxo", plain);
}

// One shader folder per test program, removed when the program ends: every ctest run starts many
// programs, and folders left behind slow down everything that lists the temporary folder.
const std::string& ShaderRoot() {
    struct Folder {
        TempFolder folder{"kavel-shaders"};
        // Refers to the string inside folder, so folder must stay declared first: members are
        // initialised in the order of their declaration, and the constructor body already writes
        // below this path.
        const std::string& path = folder.Path();
        Folder() {
            WriteShaderFiles(path);
            // The names-over-heads window measures and draws with its layout.
            std::filesystem::create_directories(path + "/bitmaps/interface4/ui");
            std::ofstream(path + "/bitmaps/interface4/ui/chatbubble.ui", std::ios::binary) << NameLabelLayout();
        }
    };
    static const Folder folder;
    return folder.path;
}

bool OpenGLEngine::Start(int width, int height, std::initializer_list<const char*> gameEffects) {
    window = gfx::OpenGLTestWindow(width, height);
    if (!window) return false;
    std::string pattern = (std::filesystem::temp_directory_path() / "kavel-gl-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer that ends in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return false;
    dataRoot = name.data();
    WriteShaderFiles(dataRoot);
    // Must come after WriteShaderFiles, which would otherwise put the kit's text back over the
    // game's effect. The kit's file of that name may already exist, hence overwrite_existing; a
    // missing source file makes copy_file throw.
    for (const char* effect : gameEffects)
        std::filesystem::copy_file(std::string(KAVEL_SOURCE_DIR) + "/data/shaders/" + effect + ".fx",
                                   dataRoot + "/shaderbin/" + effect + ".fxo",
                                   std::filesystem::copy_options::overwrite_existing);
    return InitOn(dataRoot, width, height);
}

// Leaves dataRoot empty, and that is how the destructor knows not to delete the caller's folder.
bool OpenGLEngine::StartIn(const std::string& gameFolder, int width, int height) {
    window = gfx::OpenGLTestWindow(width, height);
    return window && InitOn(gameFolder, width, height);
}

bool OpenGLEngine::InitOn(const std::string& folder, int width, int height) {
    // Effects of an earlier engine in this process are forgotten; this device loads its own.
    ShaderSystem::Instance().Clear();
    root = std::make_unique<Nuvor3D>();
    root->SetRenderBackend(gfx::CreateGLDevice());
    return root->Init((folder + "/client").c_str(), window, true, uint32_t(width), uint32_t(height), 60u << 20,
                      80u << 20, 60u << 20, 25u << 20, 0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
}

// The shader system outlives this engine, so it is told of the device's end before Shutdown and
// emptied once the root is gone. The window closes only after the root that was given it. Each
// step checks its own member, because Start may have failed at any point: without a window there
// is no root and no folder either.
OpenGLEngine::~OpenGLEngine() {
    ShaderSystem::Instance().OnResetDevice();
    if (root) root->Shutdown();
    root.reset();
    ShaderSystem::Instance().Clear();
    if (window) gfx::CloseGLTestWindow(window);
    if (!dataRoot.empty()) {
        // The error_code form reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dataRoot, ignored);
    }
}

// Has the signature of Start's script parameter, so it can be passed there as it is and takes
// effect before Init.
void WithRenderTargets(gfx::RecordingDevice& device) {
    device.renderTargetFormats.insert(gfx::fmt::A8R8G8B8);
    device.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
    device.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
}

// Works once per object, since the pending device is moved into the root. The order is fixed:
// script the device, write the files, hand over the device, then Init.
bool RecordingEngine::Start(void (*script)(gfx::RecordingDevice&), const char* modulePath, int packMode) {
    if (script) script(*device);
    std::string module = modulePath ? std::string(modulePath) : ShaderRoot() + "/client";
    // A test's own data root (an absolute folder) gets the files too.
    if (modulePath && module[0] == '/') {
        // The data root is the folder that holds the module: "/tmp/x/client" is cut to "/tmp/x",
        // and the effects go to "/tmp/x/shaderbin".
        const size_t cut = module.find_last_of("\\/");
        WriteShaderFiles(cut == std::string::npos ? std::string(".") : module.substr(0, cut));
    }
    root->SetRenderBackend(std::move(m_pending));
    static int window;  // any non-null handle does for the recording device
    return root->Init(module.c_str(), &window, true, 1024, 768, 60u << 20, 80u << 20, 60u << 20, 25u << 20, 0.7f, 50.0f,
                      8000.0f, packMode, 1, 1, 0);
}

gfx::Result SpriteRecorder::Begin(uint32_t flags) {
    Event e{'B'};
    e.flags = flags;
    events.push_back(e);
    // The failure is used up by one call. The event is already stored, so a failed Begin still
    // shows as 'B' in Sequence, and the next Begin reaches the real sprite.
    if (gfx::Failed(failBegin)) {
        const gfx::Result r = failBegin;
        failBegin = gfx::result::Ok;
        return r;
    }
    return gfx::Sprite::Begin(flags);
}

gfx::Result SpriteRecorder::Draw(gfx::Texture* texture, const gfx::Rect* source, uint32_t colour) {
    Event e{'D'};
    e.texture = texture;
    e.source = source ? *source : gfx::Rect{};
    e.colour = colour;
    // Copied now, because the caller may set another transform before the test looks at the event.
    e.transform = GetTransform();
    events.push_back(e);
    // The base Draw calls DrawQuad in turn. Without the flag one picture would be recorded as "DQ"
    // instead of "D".
    m_inDraw = true;
    const gfx::Result r = gfx::Sprite::Draw(texture, source, colour);
    m_inDraw = false;
    return r;
}

void SpriteRecorder::DrawQuad(gfx::Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0,
                              float u1, float v1, uint32_t colour) {
    // Picture draws come through here too; only the glyphs of fonts are recorded as quads.
    if (m_inDraw) return gfx::Sprite::DrawQuad(texture, x0, y0, x1, y1, u0, v0, u1, v1, colour);
    Event e{'Q'};
    e.texture = texture;
    e.colour = colour;
    e.transform = GetTransform();
    e.x0 = x0;
    e.y0 = y0;
    e.x1 = x1;
    e.y1 = y1;
    events.push_back(e);
    gfx::Sprite::DrawQuad(texture, x0, y0, x1, y1, u0, v0, u1, v1, colour);
}

gfx::Result SpriteRecorder::End() {
    events.push_back(Event{'E'});
    return gfx::Sprite::End();
}

// Returns copies, so the result stays valid when further events are recorded.
std::vector<SpriteRecorder::Event> SpriteRecorder::Of(char what) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.what == what) out.push_back(e);
    return out;
}

std::string SpriteRecorder::Sequence() const {
    std::string s;
    for (const Event& e : events) s += e.what;
    return s;
}

// The pointer is good only while the renderer keeps this sprite, so events must be read before the
// engine is torn down.
SpriteRecorder* InstallSpriteRecorder(RecordingEngine& engine) {
    auto* recorder = new SpriteRecorder(engine.device);
    engine.root->GetMainRender()->SetSprite(recorder);
    return recorder;
}

}  // namespace kit
