#include "EngineLib/Src/render/NuvorEffect.h"

#include "app/base/StringFormat.h"

#include <cstring>

using namespace gfx;

namespace {

constexpr uint32_t kTerrainVertexFormat = 0x252;  // position, normal, diffuse, two coordinate pairs

void Stage(RenderDevice& d, uint32_t stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2,
           uint32_t alphaOp, uint32_t alphaArg1) {
    d.SetTextureStageState(stage, tss::ColorOp, colorOp);
    d.SetTextureStageState(stage, tss::ColorArg1, colorArg1);
    d.SetTextureStageState(stage, tss::ColorArg2, colorArg2);
    d.SetTextureStageState(stage, tss::AlphaOp, alphaOp);
    d.SetTextureStageState(stage, tss::AlphaArg1, alphaArg1);
    d.SetTextureStageState(stage, tss::TexCoordIndex, stage);
}

void Blend(RenderDevice& d, bool on, uint32_t source, uint32_t destination) {
    d.SetRenderState(rs::AlphaBlendEnable, on ? 1 : 0);
    d.SetRenderState(rs::SrcBlend, source);
    d.SetRenderState(rs::DestBlend, destination);
}

}  // namespace

int32_t NuvorEffect::ParameterOf(const std::string& name) {
    static const std::map<std::string, int32_t> names = {
        {"gUVMatrix", effectparam::UVMatrix},       {"gUVMatrix2", effectparam::UVMatrix2},
        {"BaseTex0", effectparam::BaseTex0},        {"LayerTexture1", effectparam::LayerTexture1},
        {"LayerTexture2", effectparam::LayerTexture1 + 1}, {"LayerTexture3", effectparam::LayerTexture1 + 2},
        {"AlphaTexture1", effectparam::AlphaTexture1}, {"AlphaTexture2", effectparam::AlphaTexture1 + 1},
        {"AlphaTexture3", effectparam::AlphaTexture1 + 2}, {"LightMap", effectparam::LightMap},
        {"gFogColor", effectparam::FogColor}};
    auto found = names.find(name);
    return found == names.end() ? 0 : found->second;
}

void NuvorEffect::Tell(const std::string& text) {
    if (m_device) m_device->RecordEffectCall(StringFormat("effect %d %s", m_number, text.c_str()));
}

void NuvorEffect::Activate(RenderDevice* device) {
    m_device = device;
    if (!device) return;
    Tell("activate");
    device->SetFVF(kTerrainVertexFormat);
    device->SetTransform(ts::World, Matrix4::Identity());
    device->SetMaterial(Material());
    device->SetRenderState(rs::Lighting, 0);
}

void NuvorEffect::SetTechnique(int32_t technique) {
    m_technique = technique;
    Tell(StringFormat("technique %d", technique));
}

int32_t NuvorEffect::Begin() {
    m_begun = true;
    Tell("begin");
    // The fog pass has no fixed-function form of its own: the light-map pass applies the device fog.
    return m_technique == terraintechnique::Fog ? 0 : 1;
}

void NuvorEffect::BeginPass(int32_t pass) {
    Tell(StringFormat("pass %d", pass));
    ApplyPass();
}

void NuvorEffect::EndPass() { Tell("end pass"); }

void NuvorEffect::End() {
    m_begun = false;
    Tell("end");
    if (!m_device) return;
    RenderDevice& d = *m_device;
    Blend(d, false, blend::One, blend::Zero);
    d.SetTexture(0, nullptr);
    d.SetTexture(1, nullptr);
    Stage(d, 1, tss::OpDisable, tss::ArgTexture, tss::ArgCurrent, tss::OpDisable, tss::ArgTexture);
}

void NuvorEffect::ApplyPass() {
    if (!m_device) return;
    RenderDevice& d = *m_device;
    auto texture = [this](int32_t parameter) {
        auto found = m_textures.find(parameter);
        return found == m_textures.end() ? nullptr : found->second;
    };
    d.SetRenderState(rs::ZFunc, cmp::LessEqual);
    switch (m_technique) {
        case terraintechnique::BaseNoFog:
            d.SetTexture(0, texture(effectparam::BaseTex0));
            d.SetTexture(1, nullptr);
            Stage(d, 0, tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpDisable, tss::ArgTexture, tss::ArgCurrent, tss::OpDisable, tss::ArgTexture);
            Blend(d, false, blend::One, blend::Zero);
            break;
        case terraintechnique::LayerNoFog:
            // Layer colour over the first coordinates, its coverage from the alpha map's alpha.
            d.SetTexture(0, texture(effectparam::LayerTexture1));
            d.SetTexture(1, texture(effectparam::AlphaTexture1));
            Stage(d, 0, tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpSelectArg1, tss::ArgCurrent, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgTexture);
            Blend(d, true, blend::SrcAlpha, blend::InvSrcAlpha);
            break;
        case terraintechnique::LightMapFog:
            // The light map (given as the base texture) multiplies what the earlier passes drew.
            d.SetTexture(0, nullptr);
            d.SetTexture(1, texture(effectparam::BaseTex0));
            Stage(d, 0, tss::OpSelectArg1, tss::ArgDiffuse, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpModulate, tss::ArgTexture, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgCurrent);
            Blend(d, true, blend::DestColor, blend::Zero);
            break;
        default:
            // Single pass: the base layer lit by the light map.
            d.SetTexture(0, texture(effectparam::BaseTex0));
            d.SetTexture(1, texture(effectparam::LightMap));
            Stage(d, 0, tss::OpModulate, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpModulate, tss::ArgTexture, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgCurrent);
            Blend(d, false, blend::One, blend::Zero);
            break;
    }
}

void NuvorEffect::SetTexture(int32_t parameter, Texture* texture) {
    m_textures[parameter] = texture;
    Tell(StringFormat("texture %d %s", parameter, texture ? "set" : "null"));
}

void NuvorEffect::SetTexture(const std::string& name, Texture* texture) {
    const int32_t parameter = ParameterOf(name);
    if (parameter == 0) return;
    m_textures[parameter] = texture;
    Tell(StringFormat("texture %s %s", name.c_str(), texture ? "set" : "null"));
}

Texture* NuvorEffect::GetTexture(const std::string& name) const {
    auto found = m_textures.find(ParameterOf(name));
    return found == m_textures.end() ? nullptr : found->second;
}

void NuvorEffect::SetMatrix(int32_t parameter, const Matrix4& matrix) {
    m_matrices[parameter] = matrix;
    Tell(StringFormat("matrix %d", parameter));
}

void NuvorEffect::SetMatrixArray(int32_t parameter, const Matrix4* matrices, int32_t count) {
    for (int32_t i = 0; i < count; ++i) m_matrices[parameter * 16 + i] = matrices[i];
    Tell(StringFormat("matrix array %d %d", parameter, count));
}

void NuvorEffect::SetVector(int32_t parameter, const float value[4]) {
    m_vectors[parameter] = Vector4{value[0], value[1], value[2], value[3]};
    Tell(StringFormat("vector %d %.3f %.3f %.3f %.3f", parameter, value[0], value[1], value[2], value[3]));
}

const float* NuvorEffect::GetVector(int32_t parameter) const {
    auto found = m_vectors.find(parameter);
    return found == m_vectors.end() ? nullptr : &found->second.x;
}

NuvorShaderSystem& NuvorShaderSystem::Instance() {
    static NuvorShaderSystem system;
    return system;
}

NuvorEffect& NuvorShaderSystem::GetEffect(int32_t number) {
    std::unique_ptr<NuvorEffect>& effect = m_effects[number];
    if (!effect) effect = std::make_unique<NuvorEffect>(number);
    return *effect;
}
