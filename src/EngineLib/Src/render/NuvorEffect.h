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

namespace effectparam {
constexpr int32_t UVMatrix = 1, UVMatrix2 = 2, BaseTex0 = 22, LayerTexture1 = 23, AlphaTexture1 = 29, LightMap = 35,
                  FogColor = 45;
constexpr int32_t kUVMatrices = 7;
// Mesh effects' keys.
constexpr int32_t Bones = 0, TFactor = 38, UVShift = 70, Bloom = 89;
}  // namespace effectparam

namespace terraintechnique {
constexpr int32_t BaseNoFog = 37, LightMapFog = 38, LayerNoFog = 39, Fog = 40;
}

class NuvorEffect {
public:
    static constexpr int32_t kTerrain = 7;

    explicit NuvorEffect(int32_t number) : m_number(number) {}
    int32_t GetNumber() const { return m_number; }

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

    gfx::Texture* GetTexture(const std::string& name) const;
    const float* GetVector(int32_t parameter) const;

    // The parameter number of a name ("LayerTexture2" -> 24); 0 when unknown.
    static int32_t ParameterOf(const std::string& name);

private:
    void Tell(const std::string& text);
    void ApplyPass();

    int32_t m_number;
    int32_t m_technique = 0;
    bool m_begun = false;
    gfx::RenderDevice* m_device = nullptr;
    std::map<int32_t, gfx::Texture*> m_textures;
    std::map<int32_t, gfx::Matrix4> m_matrices;
    std::map<int32_t, gfx::Vector4> m_vectors;
};

struct NuvorRenderRecord;

// What a technique name is made of besides the material: the device's shader levels and switches.
struct TechniqueContext {
    int vertexLevel = 20, pixelLevel = 20;
    bool nvidiaOrBelowModel2 = false, nvidia5200 = false, quadro = false, night = false;
    int maxVertexConstants = 256;
    bool shadowOn = false, reflectionOn = false, waterReflectionPass = false, cloudBlend = false;
};

class NuvorShaderSystem {
public:
    static NuvorShaderSystem& Instance();
    // The effect of a number, made on first use.
    NuvorEffect& GetEffect(int32_t number);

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
    NuvorEffect* GetCurrent() const { return m_current; }
    void ApplyVertexDeclaration();
    // Names and begins the technique; its pass count (the same name again begins nothing).
    int32_t SelectTechnique(const NuvorRenderRecord& material, int32_t mode, const std::string& text);
    const std::string& GetTechniqueName() const { return m_techniqueName; }
    // The world relative to the camera's eye, with the view that matches it.
    void SetTransforms(const gfx::Matrix4& world);
    void SetSceneParameters();
    void SetMaterial(const NuvorRenderRecord& material, float bloom);
    void SetTint(const float tint[4]);
    // The bone palette; kinds 5, 6, 19 and 20 are given bones without the world.
    void SetBones(const gfx::Matrix4* palette, int32_t count);
    void SetUVShift(float u, float v);
    void ApplyPass(int32_t pass, int32_t count);
    // Ends the technique and gives the fixed pipeline back its state; the effect stays selected.
    void EndEffect();
    // Forgets the current effect (device reset).
    void DropCurrent();

    // The sun shadow as applied by the effects: enabled by the options, active while drawing what
    // receives it; receivers farther than the distance draw without it.
    bool shadowEnabled = false;
    bool shadowActive = false;
    float shadowDistance = 3000.0f;

private:
    gfx::RenderDevice* Device() const;
    void Tell(const std::string& text) const;

    std::map<int32_t, std::unique_ptr<NuvorEffect>> m_effects;
    NuvorEffect* m_current = nullptr;
    std::string m_techniqueName;
    int32_t m_passes = 0;
    bool m_translucent = false;
    bool m_bonesWithoutWorld = false;
    gfx::Matrix4 m_cameraWorld;
    gfx::Matrix4 m_cameraView;
};
