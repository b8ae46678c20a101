#pragma once
// The shader system's effects: each effect is known by its number, its techniques by number and its
// parameters by number or by name, as the engine's drawers address them. An effect keeps the values
// set on it and, while a pass is open, puts them on the device. The renderer's shadow state (whether
// the sun shadow is applied by the effects) lives here too.
//
// Techniques are carried out on the device's fixed-function pipeline: the base texture (or the
// layer texture) on stage 0 over the first texture coordinates, and the light map or alpha map on
// stage 1 over the second ones. Every call is also told to the device, so a recording backend logs it.
#include "platform/gfx/Math.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace effectparam {
constexpr int32_t UVMatrix = 1, UVMatrix2 = 2, BaseTex0 = 22, LayerTexture1 = 23, AlphaTexture1 = 29, LightMap = 35,
                  FogColor = 45, BaseColour = 90, LightColour = 91;
constexpr int32_t kUVMatrices = 7;
// Mesh effects' keys.
constexpr int32_t Bones = 0, TFactor = 38, UVShift = 70, Bloom = 89;
// Registry keys of the cloud effect and the textures by slot.
constexpr int32_t Tex0 = 11, FogStartEnd = 74, CloudScale = 84;
}  // namespace effectparam

namespace terraintechnique {
constexpr int32_t BaseNoFog = 37, LightMapFog = 38, LayerNoFog = 39, Fog = 40;
}

class ShaderEffect {
public:
    static constexpr int32_t kTerrain = 7;
    static constexpr int32_t kRegistrySize = 92;

    explicit ShaderEffect(int32_t number) : m_number(number) {}
    ~ShaderEffect();
    ShaderEffect(const ShaderEffect&) = delete;
    ShaderEffect& operator=(const ShaderEffect&) = delete;
    int32_t GetNumber() const { return m_number; }
    void SetDevice(gfx::RenderDevice* device) { m_device = device; }

    // ---- the effect file ----
    // Reads an effect file: "technique NAME" lines, each followed by its "pass" lines with their
    // "state NAME VALUE" lines, and "parameter NAME" lines naming the registry's parameters the
    // effect declares; "#" starts a comment. False, with the reason, for a malformed text.
    // A pass may carry its own pixel program: a "pixel" line, the GLSL body, and a line "end";
    // and "sampler STAGE NAME" lines: the texture set for that parameter goes to that stage (0..7)
    // when the pass is applied.
    bool Parse(const std::string& text, std::string& error);
    // Makes the device programs of the passes that carry one; false, with the reason, when one
    // does not compile (the effect then fails like a malformed file).
    bool CompilePrograms(gfx::RenderDevice* device, std::string& error);
    bool IsLoaded() const { return m_loaded; }
    // Whether the file declared the parameter of a registry key.
    bool HasParameter(int32_t key) const;
    // Begins a technique by name (ignoring case; else "DM1", else the first) and applies its pass
    // 0; the pass count, 0 when the effect has no technique. The same name again does nothing.
    int32_t BeginTechnique(const std::string& name);
    const std::string& GetTechniqueName() const { return m_techniqueName; }
    // Applies pass index of the begun technique.
    void Pass(int32_t index);
    void EndTechnique();
    std::vector<std::string> GetTechniqueNames() const;
    // The registry's name of a key ("gBones" for 0), empty outside it; the key of a name or -1.
    static const char* RegistryName(int32_t key);
    static int32_t RegistryKey(const std::string& name);

    // Makes the effect current on the device: its vertex layout, an identity world and no material.
    void Activate(gfx::RenderDevice* device);
    void SetTechnique(int32_t technique);
    int32_t GetTechnique() const { return m_technique; }
    // Starts the current technique; the number of passes.
    int32_t Begin();
    void BeginPass(int32_t pass);
    void EndPass();
    void End();

    void SetTexture(int32_t parameter, gfx::Texture* texture);
    void SetTexture(const std::string& name, gfx::Texture* texture);
    void SetMatrix(int32_t parameter, const gfx::Matrix4& matrix);
    void SetMatrixArray(int32_t parameter, const gfx::Matrix4* matrices, int32_t count);
    void SetVector(int32_t parameter, const float value[4]);
    // A registry parameter's value as four-float vectors, handed to the pass programs.
    void SetValue(int32_t key, const float* values, int32_t vectors);
    const std::vector<float>* GetValue(int32_t key) const;

    gfx::Texture* GetTexture(const std::string& name) const;
    const float* GetVector(int32_t parameter) const;

    // The parameter number of a name ("LayerTexture2" -> 24); 0 when unknown.
    static int32_t ParameterOf(const std::string& name);

private:
    struct PassStates {
        std::vector<std::pair<uint32_t, uint32_t>> states;
        std::string pixel;
        uint32_t program = 0;
        std::vector<std::pair<uint32_t, int32_t>> samplers;  // stage, parameter number
    };
    struct Technique {
        std::string name;
        std::vector<PassStates> passes;
    };

    bool Telling() const { return m_device && m_device->RecordsEffectCalls(); }
    void Tell(const std::string& text);
    void Tell(const char* text) {
        if (Telling()) Tell(std::string(text));
    }
    void ApplyPass();
    // The terrain's single pass through the file's program for its layer count; false when the
    // file has none (the fixed pipeline draws it).
    bool ApplyLayerProgram(gfx::RenderDevice& d);
    bool m_programOn = false;

    bool m_loaded = false;
    std::vector<Technique> m_techniques;
    std::vector<bool> m_declared = std::vector<bool>(kRegistrySize, false);
    const Technique* m_begunTechnique = nullptr;
    std::string m_techniqueName;

    int32_t m_number;
    int32_t m_technique = 0;
    bool m_begun = false;
    gfx::RenderDevice* m_device = nullptr;
    // Each set texture is held by a counted reference: a display-mode change may give the texture
    // back to its owner while the effect still names it.
    std::map<int32_t, gfx::Texture*> m_textures;
    std::map<int32_t, gfx::Matrix4> m_matrices;
    std::map<int32_t, gfx::Vector4> m_vectors;
    std::map<int32_t, std::vector<float>> m_values;
};

struct NuvorRenderRecord;
class NuvorCamera;

// What a technique name is made of besides the material: the device's shader levels and switches.
struct TechniqueContext {
    int vertexLevel = 20, pixelLevel = 20;
    bool nvidiaOrBelowModel2 = false, nvidia5200 = false, quadro = false, night = false;
    int maxVertexConstants = 256;
    bool shadowOn = false, reflectionOn = false, waterReflectionPass = false, cloudBlend = false;
};

class ShaderSystem {
public:
    // The effect that is lit by the sky's sun ("sun_vec", "sun_color").
    static constexpr int32_t kSunEffect = 11;
    static ShaderSystem& Instance();
    // The effect of a number, made on first use.
    ShaderEffect& GetEffect(int32_t number);

    // ---- mesh effects ----
    // Vertex layouts of the effects' streams.
    enum Layout { kNoLayout = 0, kStatic = 1, kSkinned = 2, kSkinnedMin = 3, kLightMapped = 4, kPosition = 5,
                  kParticle = 6 };
    // The layout of an effect id, kNoLayout for an id the table lacks.
    static Layout LayoutOf(int32_t id);
    // Whether the id has an effect on a device with or without shader model 2.
    static bool HasEffect(int32_t id, bool shaderModel2);
    // The technique an effect kind draws a material with (mode and text for terrain, water and
    // particles).
    static std::string TechniqueName(int32_t kind, const NuvorRenderRecord* material, int32_t mode,
                                     const std::string& text, const TechniqueContext& context);
    TechniqueContext CurrentContext() const;

    // False, leaving no current effect, for an id without an effect on this device; the operations
    // below are skipped while none is current.
    bool SelectEffect(int32_t id);
    ShaderEffect* GetCurrent() const { return m_current; }
    void ApplyVertexDeclaration();
    // Names and begins the technique; its pass count (the same name again begins nothing).
    int32_t SelectTechnique(const NuvorRenderRecord& material, int32_t mode, const std::string& text);
    const std::string& GetTechniqueName() const { return m_techniqueName; }
    // The world relative to the camera's eye, with the view that matches it.
    void SetTransforms(const gfx::Matrix4& world);
    // The view and projection the last SetTransforms gave the device (a pure device reads none back).
    const gfx::Matrix4& GetCameraView() const { return m_cameraView; }
    const gfx::Matrix4& GetCameraProjection() const { return m_cameraProjection; }
    void SetSceneParameters();
    void SetMaterial(const NuvorRenderRecord& material, float bloom);
    void SetTint(const float tint[4]);
    // The bone palette; kinds 5, 6, 19 and 20 are given bones without the world.
    void SetBones(const gfx::Matrix4* palette, int32_t count);
    void SetUVShift(float u, float v);
    void ApplyPass(int32_t pass, int32_t count);
    // Ends the technique and gives the fixed pipeline back its state; the effect stays selected.
    void EndEffect();
    // Before a device reset: no technique stays begun on any effect across it.
    void OnLostDevice();
    // After a device reset: no effect is current until one is selected again.
    void OnResetDevice();

    // Loads every effect file of this device from root + "\\shaderbin\\" in load order; a file
    // that is missing or malformed is reported ("shadercreationfail"), shown ("create shader
    // failed -- %x") and ends the process.
    void LoadEffects(const std::string& rootPath);
    // The file of an effect id on a device of these capabilities ("" for an id without one).
    static std::string EffectFileName(int32_t id, bool shaderModel2, bool nvidia5200, bool shaderModel1,
                                      bool vertexShadersOnly);
    // The ids in load order on a device with or without shader model 2.
    static std::vector<int32_t> LoadOrder(bool shaderModel2);
    bool IsLoaded(int32_t id) const;
    void Clear();

    // The sun shadow as applied by the effects: enabled by the options, active while drawing what
    // receives it; receivers farther than the distance draw without it.
    bool shadowEnabled = false;
    bool shadowActive = false;
    float shadowDistance = 3000.0f;

private:
    gfx::RenderDevice* Device() const;
    bool Telling() const {
        const gfx::RenderDevice* device = Device();
        return device && device->RecordsEffectCalls();
    }
    void Tell(const std::string& text) const;
    void Tell(const char* text) const {
        if (Telling()) Tell(std::string(text));
    }
    // The cloud effect's textures, weather blend, fade and sky fog from the renderer's cloud layer.
    void BindCloudLayer();
    // The sky model's values for the dome's effect, the sun's for the effect that lights by it.
    void BindSky();
    // The per-kind scene values: fog range, ambient, lights and material colours.
    void BindSceneValues();
    // The per-kind material values (textures by slot, tint, bloom); false when a texture is missing.
    bool BindMaterialValues(const NuvorRenderRecord& material, float bloom);
    // The effect's own matrices of the current kind (eye-relative, clipped where the kind draws
    // into the water reflection).
    void SetTransformParameters(const gfx::Matrix4& world, const NuvorCamera& camera);

    std::map<int32_t, std::unique_ptr<ShaderEffect>> m_effects;
    ShaderEffect* m_current = nullptr;
    std::string m_techniqueName;
    int32_t m_passes = 0;
    bool m_translucent = false;
    gfx::Matrix4 m_cameraWorld;
    gfx::Matrix4 m_cameraView;
    gfx::Matrix4 m_cameraProjection;
};
