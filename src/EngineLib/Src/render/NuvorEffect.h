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

class NuvorShaderSystem {
public:
    static NuvorShaderSystem& Instance();
    // The effect of a number, made on first use.
    NuvorEffect& GetEffect(int32_t number);

    // The sun shadow as applied by the effects: enabled by the options, active while drawing what
    // receives it; receivers farther than the distance draw without it.
    bool shadowEnabled = false;
    bool shadowActive = false;
    float shadowDistance = 3000.0f;

private:
    std::map<int32_t, std::unique_ptr<NuvorEffect>> m_effects;
};
