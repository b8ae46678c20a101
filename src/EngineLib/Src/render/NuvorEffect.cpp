/*
 * Drives two sets of effects on the device's fixed-function pipeline. A terrain effect is
 * activated, given a technique and textures, then run through Begin, BeginPass, EndPass and End;
 * its setters fill maps, and BeginPass turns the stored textures into stage and blend state. Mesh
 * effects go through one shared system, where SelectEffect sets the current effect that the later
 * calls depend on and without which they do nothing. SelectTechnique builds a name from material
 * and device traits and sets blending when it changes, SetTransforms must come before SetBones,
 * and EndEffect puts the device state back. Both sets record their steps on the device as text.
 */
#include "EngineLib/Src/render/NuvorEffect.h"

#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "app/base/StringFormat.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace gfx;

namespace {

// The bits are position 0x002, normal 0x010, diffuse 0x040 and two coordinate pairs 0x200, a
// vertex of 12 + 12 + 4 + 16 = 44 bytes.
constexpr uint32_t kTerrainVertexFormat = 0x252;  // position, normal, diffuse, two coordinate pairs

// The second alpha argument is not set here, so pass only alpha operations that read the first one
// or disable the stage. Each stage reads the coordinate pair of its own number.
void Stage(RenderDevice& d, uint32_t stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2,
           uint32_t alphaOp, uint32_t alphaArg1) {
    d.SetTextureStageState(stage, tss::ColorOp, colorOp);
    d.SetTextureStageState(stage, tss::ColorArg1, colorArg1);
    d.SetTextureStageState(stage, tss::ColorArg2, colorArg2);
    d.SetTextureStageState(stage, tss::AlphaOp, alphaOp);
    d.SetTextureStageState(stage, tss::AlphaArg1, alphaArg1);
    d.SetTextureStageState(stage, tss::TexCoordIndex, stage);
}

// The factors are written even when blending is off, so nothing from an earlier pass lingers in
// them.
void Blend(RenderDevice& d, bool on, uint32_t source, uint32_t destination) {
    d.SetRenderState(rs::AlphaBlendEnable, on ? 1 : 0);
    d.SetRenderState(rs::SrcBlend, source);
    d.SetRenderState(rs::DestBlend, destination);
}

}  // namespace

// Returns 0 for a name outside the table, and callers take 0 to mean unknown. The second and third
// layer and alpha names map to the ids directly after the first, so those ids must stay
// consecutive.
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

// Records nothing until Activate has stored a device; the setters still keep their values without
// one.
void NuvorEffect::Tell(const std::string& text) {
    if (m_device) m_device->RecordEffectCall(StringFormat("effect %d %s", m_number, text.c_str()));
}

// The device is stored before the null test, so passing null detaches the effect and turns later
// passes into bookkeeping only. Lighting is switched off because the vertex diffuse colour is used
// as it is.
void NuvorEffect::Activate(RenderDevice* device) {
    m_device = device;
    if (!device) return;
    Tell("activate");
    device->SetFVF(kTerrainVertexFormat);
    device->SetTransform(ts::World, Matrix4::Identity());
    device->SetMaterial(Material());
    device->SetRenderState(rs::Lighting, 0);
}

// Only remembers the choice. Begin reads it for the pass count and BeginPass for the device state,
// so set it before Begin.
void NuvorEffect::SetTechnique(int32_t technique) {
    m_technique = technique;
    Tell(StringFormat("technique %d", technique));
}

// Returns how many passes the caller should draw: 0 for the fog technique, 1 for the others.
int32_t NuvorEffect::Begin() {
    m_begun = true;
    Tell("begin");
    // The fog pass has no fixed-function form of its own: the light-map pass applies the device fog.
    return m_technique == terraintechnique::Fog ? 0 : 1;
}

// The pass number is only recorded; the technique decides the state. Textures have to be set
// before this call, since a later SetTexture reaches the device only at the next BeginPass.
void NuvorEffect::BeginPass(int32_t pass) {
    Tell(StringFormat("pass %d", pass));
    ApplyPass();
}

void NuvorEffect::EndPass() { Tell("end pass"); }

// Undoes blending, both textures and stage 1, so a following single-texture draw is not multiplied
// by a leftover light map. The technique and the stored textures survive for the next Begin.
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
    // A parameter that was never set yields null, which unbinds the stage instead of keeping the
    // previous pass's texture.
    auto texture = [this](int32_t parameter) {
        auto found = m_textures.find(parameter);
        return found == m_textures.end() ? nullptr : found->second;
    };
    // Later terrain passes draw over the same surface at equal depth; a strict less-than test
    // would reject them.
    d.SetRenderState(rs::ZFunc, cmp::LessEqual);
    switch (m_technique) {
        case terraintechnique::BaseNoFog:
            d.SetTexture(0, texture(effectparam::BaseTex0));
            d.SetTexture(1, nullptr);
            // Colour is the bare texture, without the vertex colour, because the light-map pass
            // brings lighting in afterwards.
            Stage(d, 0, tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpDisable, tss::ArgTexture, tss::ArgCurrent, tss::OpDisable, tss::ArgTexture);
            Blend(d, false, blend::One, blend::Zero);
            break;
        case terraintechnique::LayerNoFog:
            // Layer colour over the first coordinates, its coverage from the alpha map's alpha.
            d.SetTexture(0, texture(effectparam::LayerTexture1));
            // Only the first layer and alpha slots are read, so each further layer has to be
            // placed in these slots before its own pass.
            d.SetTexture(1, texture(effectparam::AlphaTexture1));
            Stage(d, 0, tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            // Stage 1 keeps the layer's colour and swaps in the map's alpha. With alpha 0.25, a
            // layer value of 0.8 over ground of 0.4 gives 0.8 x 0.25 + 0.4 x 0.75 = 0.5.
            Stage(d, 1, tss::OpSelectArg1, tss::ArgCurrent, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgTexture);
            Blend(d, true, blend::SrcAlpha, blend::InvSrcAlpha);
            break;
        case terraintechnique::LightMapFog:
            // The light map (given as the base texture) multiplies what the earlier passes drew.
            d.SetTexture(0, nullptr);
            d.SetTexture(1, texture(effectparam::BaseTex0));
            // Stage 0 has no texture and just hands the vertex colour on, so that stage 1 can
            // multiply it with the light map over the second coordinates.
            Stage(d, 0, tss::OpSelectArg1, tss::ArgDiffuse, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpModulate, tss::ArgTexture, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgCurrent);
            // Source times destination plus nothing: a lit value of 0.5 over a drawn 0.8 leaves
            // 0.4. The pass can only darken, so the base and layers must already be in the frame.
            Blend(d, true, blend::DestColor, blend::Zero);
            break;
        default:
            // Single pass: the base layer lit by the light map.
            d.SetTexture(0, texture(effectparam::BaseTex0));
            d.SetTexture(1, texture(effectparam::LightMap));
            // Texture x vertex colour here, then x light map in stage 1, gives in one opaque pass
            // what the separate base and light-map passes build by blending.
            Stage(d, 0, tss::OpModulate, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpModulate, tss::ArgTexture, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgCurrent);
            Blend(d, false, blend::One, blend::Zero);
            break;
    }
}

// Stores the plain pointer and leaves the device alone. The texture must outlive its use here or
// be replaced, for instance with null.
void NuvorEffect::SetTexture(int32_t parameter, Texture* texture) {
    m_textures[parameter] = texture;
    Tell(StringFormat("texture %d %s", parameter, texture ? "set" : "null"));
}

// An unknown name is dropped without a record, so nothing gets stored under 0.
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

// The four values are copied, so the caller's array may be a temporary one.
void NuvorEffect::SetVector(int32_t parameter, const float value[4]) {
    m_vectors[parameter] = Vector4{value[0], value[1], value[2], value[3]};
    Tell(StringFormat("vector %d %.3f %.3f %.3f %.3f", parameter, value[0], value[1], value[2], value[3]));
}

// Null when the vector was never set. Otherwise points at the first of the four stored floats, and
// a later SetVector for the same parameter changes what the pointer shows.
const float* NuvorEffect::GetVector(int32_t parameter) const {
    auto found = m_vectors.find(parameter);
    return found == m_vectors.end() ? nullptr : &found->second.x;
}

NuvorShaderSystem& NuvorShaderSystem::Instance() {
    static NuvorShaderSystem system;
    return system;
}

// Creates the effect on first request and returns the same object afterwards, so its textures and
// vectors persist between uses. The number is not checked against the effect table; SelectEffect
// does that.
NuvorEffect& NuvorShaderSystem::GetEffect(int32_t number) {
    std::unique_ptr<NuvorEffect>& effect = m_effects[number];
    if (!effect) effect = std::make_unique<NuvorEffect>(number);
    return *effect;
}

// ---- mesh effects ----
//
// The mesh effects are carried out on the device's fixed-function pipeline: skinned layouts
// through indexed vertex blending over the world palette, the base texture on stage 0 modulated
// by the lit colour and the light map on stage 1 over the second coordinates.

namespace {

using gfx::VertexElement;
namespace dt = gfx::decltype_;
namespace du = gfx::declusage;

// Offsets are in bytes and must match the vertex buffers exactly. This layout ends at 28 + 8 = 36
// bytes per vertex.
const VertexElement kStaticLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Float3, du::Normal, 0},
                                       {24, dt::Color, du::Color, 0}, {28, dt::Float2, du::TexCoord, 0}};
// Four bone indices are packed into one 32-bit value at 48 and four weights follow at 52, making
// 68 bytes per vertex.
const VertexElement kSkinnedLayout[] = {{0, dt::Float3, du::Position, 0},  {12, dt::Color, du::Color, 0},
                                        {16, dt::Float3, du::Normal, 0},   {28, dt::Float3, du::Tangent, 0},
                                        {40, dt::Float2, du::TexCoord, 0}, {48, dt::Color, du::BlendIndices, 0},
                                        {52, dt::Float4, du::BlendWeight, 0}};
// The skinned layout without colour and tangent: 36 + 16 = 52 bytes per vertex.
const VertexElement kSkinnedMinLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Float3, du::Normal, 0},
                                           {24, dt::Float2, du::TexCoord, 0}, {32, dt::Color, du::BlendIndices, 0},
                                           {36, dt::Float4, du::BlendWeight, 0}};
// The static layout plus a second coordinate pair for the light map: 36 + 8 = 44 bytes per vertex.
const VertexElement kLightMappedLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Float3, du::Normal, 0},
                                            {24, dt::Color, du::Color, 0}, {28, dt::Float2, du::TexCoord, 0},
                                            {36, dt::Float2, du::TexCoord, 1}};
const VertexElement kPositionLayout[] = {{0, dt::Float3, du::Position, 0}};
const VertexElement kParticleLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Color, du::Color, 0},
                                         {16, dt::Float2, du::TexCoord, 0}, {24, dt::Float2, du::TexCoord, 1}};

// Ids without a row, such as 4 or 11, have no layout and cannot be selected.
struct EffectRow {
    int32_t id;
    NuvorShaderSystem::Layout layout;
    bool shaderModel2Only;
};
// The effect table: id, layout, loaded only on shader model 2.
constexpr EffectRow kEffects[] = {
    {1, NuvorShaderSystem::kSkinned, false},     {2, NuvorShaderSystem::kSkinnedMin, false},
    {3, NuvorShaderSystem::kSkinned, true},      {5, NuvorShaderSystem::kSkinned, true},
    {6, NuvorShaderSystem::kSkinnedMin, false},  {7, NuvorShaderSystem::kLightMapped, false},
    {8, NuvorShaderSystem::kStatic, true},       {9, NuvorShaderSystem::kStatic, false},
    {10, NuvorShaderSystem::kPosition, false},   {12, NuvorShaderSystem::kStatic, false},
    {13, NuvorShaderSystem::kStatic, false},     {16, NuvorShaderSystem::kParticle, true},
    {17, NuvorShaderSystem::kParticle, false},   {18, NuvorShaderSystem::kSkinned, false},
    {19, NuvorShaderSystem::kSkinned, true},     {20, NuvorShaderSystem::kSkinnedMin, false},
    {21, NuvorShaderSystem::kStatic, false},     {22, NuvorShaderSystem::kStatic, false},
    {23, NuvorShaderSystem::kSkinned, true},     {24, NuvorShaderSystem::kSkinnedMin, false},
    {25, NuvorShaderSystem::kLightMapped, false}, {26, NuvorShaderSystem::kLightMapped, false},
    {27, NuvorShaderSystem::kLightMapped, true}, {28, NuvorShaderSystem::kLightMapped, false},
    {29, NuvorShaderSystem::kStatic, false},
};

// Returns null for an id that is not in the table; both callers test for it.
const EffectRow* FindEffect(int32_t id) {
    for (const EffectRow& row : kEffects)
        if (row.id == id) return &row;
    return nullptr;
}

// Kinds drawn without the scene's lights.
bool Unlit(int32_t kind) { return kind == 5 || kind == 6 || kind == 18 || kind == 19 || kind == 20; }

// Yields null for an empty handle, a missing resource manager or a resource of another type.
// SetMaterial treats all of these alike, as no texture.
gfx::Texture* TextureOf(const ResHandle& handle) {
    if (handle.IsNull()) return nullptr;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    auto* texture = resources ? dynamic_cast<NuvorTexture2*>(resources->GetResource(handle)) : nullptr;
    return texture ? texture->GetTexture() : nullptr;
}

}  // namespace

NuvorShaderSystem::Layout NuvorShaderSystem::LayoutOf(int32_t id) {
    const EffectRow* row = FindEffect(id);
    return row ? row->layout : kNoLayout;
}

// Effect 1 is available on any device, effect 3 only when shaderModel2 is true, and effect 4
// never, since it has no row.
bool NuvorShaderSystem::HasEffect(int32_t id, bool shaderModel2) {
    const EffectRow* row = FindEffect(id);
    return row && (shaderModel2 || !row->shaderModel2Only);
}

// Joins letters for material and device traits; the name also tells SelectTechnique whether
// anything changed. Kind 3 with flagS, tint alpha 0.5, shadows on, nvidiaOrBelowModel2 set and
// both levels 11 gives D, S, T, ShadowPass and 1111: "DSTShadowPass1111". A null material adds no
// letters and does not block shadows.
std::string NuvorShaderSystem::TechniqueName(int32_t kind, const NuvorRenderRecord* material, int32_t mode,
                                             const std::string& text, const TechniqueContext& c) {
    // Writes the two levels side by side, so 11 and 11 become "1111" and 0 and 0 become "00".
    const auto levels = [](int v, int p) { return StringFormat("%d%d", v, p); };
    const std::string L = levels(c.vertexLevel, c.pixelLevel);
    std::string surface, reflection, s;
    if (material) {
        // At most one surface letter is used: a tint alpha other than exactly 1 wins over flagA,
        // and flagA over flagC.
        if (material->tint[3] != 1.0f) surface = "T";
        else if (material->flagA) surface = "A";
        else if (material->flagC) surface = "C";
        if (material->flagR && c.reflectionOn) reflection = "R";
        if (material->flagS) s = "S";
    }
    const bool shadow = c.shadowOn && !(material && material->noShadow);
    switch (kind) {
        case 3: case 23:
            return "D" + s + surface + reflection + (shadow ? (c.nvidiaOrBelowModel2 ? "ShadowPass" : "Shadow") : "") + L;
        case 8: case 25: case 27:
            return "D" + s + surface + reflection + (shadow ? "Shadow" : "") + L;
        case 18:
            return "D" + s + surface + reflection;
        case 1: case 2: case 5: case 6: case 9: case 24: case 28:
            // These devices get the plain form, which drops the reflection letter: with 96
            // constants and levels of 11 a reflecting material is named "D1111", not "DR1111".
            if (c.quadro || c.maxVertexConstants < 150 || (c.vertexLevel == 0 && c.pixelLevel == 0))
                return "D" + surface + L;
            // On this adapter the name carries 1111 whatever levels the device reports.
            return "D" + surface + reflection + (c.nvidia5200 ? levels(11, 11) : L);
        case 7:
            switch (mode) {
                case terraintechnique::LightMapFog: return "LightMapFog" + L;
                case terraintechnique::BaseNoFog: return "BaseNoFog" + L;
                case terraintechnique::LayerNoFog: return "LayerNoFog" + L;
                case terraintechnique::Fog: return "Fog" + L;
                default:
                    // The mode number takes the place of the shader levels here. In the water
                    // reflection pass with shadows on and nvidiaOrBelowModel2 off, the name is
                    // "DNLMS" followed by the mode. The material's noShadow flag plays no part.
                    return std::string("D") + (c.waterReflectionPass ? "NL" : "") +
                           (c.nvidiaOrBelowModel2 ? (c.shadowOn ? "Shadow" : "") : (c.shadowOn ? "MS" : "M")) +
                           StringFormat("%d", mode);
            }
        case 12:
            return std::string("D") + (mode == 41 ? "W" : "") + L;
        case 17: {
            // Modes other than 1, 42 and 43 all fall to SrcDest. Mode 42 with the text "X", vertex
            // level 11 and no pixel shaders gives "DOneOneX110".
            const char* blendName = mode == 1 ? "SrcInvSrc" : mode == 42 ? "OneOne" : mode == 43 ? "ZeroSrcColor" : "SrcDest";
            std::string suffix;
            if (c.pixelLevel == 0) suffix = c.vertexLevel == 11 ? "110" : "Min";
            return std::string("D") + blendName + text + suffix;
        }
        case 16:
            return text;
        case 20:
            return "D" + (c.nvidia5200 ? levels(11, 11) : L);
        case 22: case 26:
            return std::string("D") + (material && material->flagC ? "C" : "") + L;
        case 29:
            return std::string("D") + (c.night ? "N" : "") + (c.cloudBlend ? "C" : "") + L;
        default:
            return "D" + L;
    }
}

// Gathered afresh for each technique choice, so a change such as nightfall or shadows being
// switched off shows up in the next name. Without a device the context keeps its defaults.
TechniqueContext NuvorShaderSystem::CurrentContext() const {
    TechniqueContext c;
    c.shadowOn = shadowEnabled && shadowActive;
    if (NuvorDevice* device = g_pNuvorDevice) {
        device->GetShaderLevels(c.vertexLevel, c.pixelLevel);
        c.nvidiaOrBelowModel2 = device->IsNvidiaOrBelowModel2();
        c.nvidia5200 = device->IsNvidia5200();
        c.quadro = device->IsQuadro();
        c.maxVertexConstants = device->GetMaxVertexShaderConstants();
        c.night = device->IsNight();
    }
    return c;
}

gfx::RenderDevice* NuvorShaderSystem::Device() const {
    return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
}

// Goes through the engine's global device, so it works without the Activate call that an effect's
// own Tell depends on.
void NuvorShaderSystem::Tell(const std::string& text) const {
    if (gfx::RenderDevice* device = Device()) device->RecordEffectCall(text);
}

// Clears the technique name first, so the next SelectTechnique sets the device state again even
// for the same name. On failure no effect is current, and the following calls quietly do nothing.
bool NuvorShaderSystem::SelectEffect(int32_t id) {
    m_techniqueName.clear();
    m_passes = 0;
    const bool shaderModel2 = g_pNuvorDevice && g_pNuvorDevice->SupportsShaderModel2();
    if (!HasEffect(id, shaderModel2)) {
        m_current = nullptr;
        return false;
    }
    m_current = &GetEffect(id);
    Tell(StringFormat("select effect %d", id));
    return true;
}

// Leaves the device state as it is. After drawing, call EndEffect first, because it restores the
// device only while an effect is current.
void NuvorShaderSystem::DropCurrent() {
    m_current = nullptr;
    m_techniqueName.clear();
    m_passes = 0;
}

// Picks the declaration from the current effect's table row, so the bound vertex buffer must have
// that effect's layout.
void NuvorShaderSystem::ApplyVertexDeclaration() {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    switch (LayoutOf(m_current->GetNumber())) {
        case kStatic: d->SetVertexDeclaration(kStaticLayout, uint32_t(std::size(kStaticLayout))); break;
        case kSkinned: d->SetVertexDeclaration(kSkinnedLayout, uint32_t(std::size(kSkinnedLayout))); break;
        case kSkinnedMin: d->SetVertexDeclaration(kSkinnedMinLayout, uint32_t(std::size(kSkinnedMinLayout))); break;
        case kLightMapped: d->SetVertexDeclaration(kLightMappedLayout, uint32_t(std::size(kLightMappedLayout))); break;
        case kPosition: d->SetVertexDeclaration(kPositionLayout, uint32_t(std::size(kPositionLayout))); break;
        case kParticle: d->SetVertexDeclaration(kParticleLayout, uint32_t(std::size(kParticleLayout))); break;
        case kNoLayout: break;
    }
}

// Returns the number of passes to draw, 0 when no effect is selected. An unchanged name skips the
// render state calls, which saves work across meshes that share a technique.
int32_t NuvorShaderSystem::SelectTechnique(const NuvorRenderRecord& material, int32_t mode, const std::string& text) {
    if (!m_current) return 0;
    const std::string name = TechniqueName(m_current->GetNumber(), &material, mode, text, CurrentContext());
    m_translucent = material.tint[3] != 1.0f || material.flagA;
    if (name == m_techniqueName) return m_passes;
    m_techniqueName = name;
    m_passes = 1;
    Tell("technique " + name);
    if (gfx::RenderDevice* d = Device()) {
        d->SetRenderState(rs::ZFunc, cmp::LessEqual);
        d->SetRenderState(rs::AlphaBlendEnable, m_translucent ? 1 : 0);
        d->SetRenderState(rs::SrcBlend, m_translucent ? blend::SrcAlpha : blend::One);
        d->SetRenderState(rs::DestBlend, m_translucent ? blend::InvSrcAlpha : blend::Zero);
        // Translucent surfaces are depth-tested but write no depth, so they do not hide what is
        // drawn behind them later.
        d->SetRenderState(rs::ZWriteEnable, m_translucent ? 0 : 1);
    }
    return m_passes;
}

// Also keeps the eye-relative world matrix that SetBones multiplies into some palettes, so call
// this first for each object.
void NuvorShaderSystem::SetTransforms(const gfx::Matrix4& world) {
    gfx::RenderDevice* d = Device();
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!m_current || !d) return;
    // Relative to the eye, so far-away places keep their precision.
    const gfx::Vector3 eye = camera ? camera->GetPosition() : gfx::Vector3();
    m_cameraWorld = world;
    // Only the translation moves: an object at x = 10000 seen from x = 9990 is sent with x = 10.
    m_cameraWorld._41 -= eye.x;
    m_cameraWorld._42 -= eye.y;
    m_cameraWorld._43 -= eye.z;
    const gfx::Matrix4 view = camera ? camera->GetView() : gfx::Matrix4::Identity();
    // Adds the eye position back ahead of the view, so world times view is the same as before the
    // shift while the matrices sent hold small translations. Without a camera the eye is zero and
    // the view is the identity.
    m_cameraView = gfx::Translation(eye.x, eye.y, eye.z) * view;
    d->SetTransform(ts::World, m_cameraWorld);
    d->SetTransform(ts::View, m_cameraView);
    if (camera) d->SetTransform(ts::Projection, camera->GetProjection());
    Tell("transforms");
}

void NuvorShaderSystem::SetSceneParameters() {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    // The scene's sun is light 0; without it lit kinds show their texture as it is.
    d->SetRenderState(rs::Lighting, !Unlit(m_current->GetNumber()) && d->IsLightEnabled(0) ? 1 : 0);
    // Both sides of each triangle are drawn until EndEffect brings back culling.
    d->SetRenderState(rs::CullMode, cull::None);
    Tell("scene parameters");
}

// The tint goes to two places: the material, which colours lit kinds, and the texture factor,
// which colours unlit kinds and supplies the alpha for all of them.
void NuvorShaderSystem::SetTint(const float tint[4]) {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    gfx::Material material;
    material.diffuse = {tint[0], tint[1], tint[2], tint[3]};
    material.ambient = {tint[0], tint[1], tint[2], tint[3]};
    d->SetMaterial(material);
    // Clamping keeps a channel above 1 from spilling into its neighbour in the packed value. A
    // tint of (1, 0.5, 0, 1) becomes 0xFFFF8000.
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    d->SetRenderState(rs::TextureFactor, byte(tint[3]) << 24 | byte(tint[0]) << 16 | byte(tint[1]) << 8 | byte(tint[2]));
    m_current->SetVector(effectparam::TFactor, tint);
}

// Ends by applying the material's own tint, so a caller that wants another tint must call SetTint
// after this, not before.
void NuvorShaderSystem::SetMaterial(const NuvorRenderRecord& material, float bloom) {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    const int32_t kind = m_current->GetNumber();
    gfx::Texture* base = TextureOf(material.diffuse);
    m_current->SetTexture(effectparam::BaseTex0, base);
    d->SetTexture(0, base);
    // Stage 0: texture x (lit or tint) colour, alpha from texture x tint.
    const uint32_t colourSource = Unlit(kind) ? tss::ArgTFactor : tss::ArgDiffuse;
    // Without a base texture the second argument is taken alone, so the mesh shows its plain lit
    // or tint colour.
    d->SetTextureStageState(0, tss::ColorOp, base ? tss::OpModulate : tss::OpSelectArg2);
    d->SetTextureStageState(0, tss::ColorArg1, tss::ArgTexture);
    d->SetTextureStageState(0, tss::ColorArg2, colourSource);
    d->SetTextureStageState(0, tss::AlphaOp, base ? tss::OpModulate : tss::OpSelectArg2);
    d->SetTextureStageState(0, tss::AlphaArg1, tss::ArgTexture);
    // Alpha comes from the texture factor and not from the lit colour, so the tint's transparency
    // holds with lighting on or off.
    d->SetTextureStageState(0, tss::AlphaArg2, tss::ArgTFactor);
    d->SetTextureStageState(0, tss::TexCoordIndex, 0);
    // Only this layout has the second coordinates that stage 1 reads; other kinds get a null light
    // map and a disabled stage.
    const bool lightMapped = LayoutOf(kind) == kLightMapped;
    gfx::Texture* lightMap = lightMapped ? TextureOf(material.fourth) : nullptr;
    m_current->SetTexture(effectparam::LightMap, lightMap);
    d->SetTexture(1, lightMap);
    d->SetTextureStageState(1, tss::ColorOp, lightMap ? tss::OpModulate : tss::OpDisable);
    d->SetTextureStageState(1, tss::ColorArg1, tss::ArgTexture);
    d->SetTextureStageState(1, tss::ColorArg2, tss::ArgCurrent);
    // The light map changes colour only; the alpha from stage 0 passes through.
    d->SetTextureStageState(1, tss::AlphaOp, lightMap ? tss::OpSelectArg1 : tss::OpDisable);
    d->SetTextureStageState(1, tss::AlphaArg1, tss::ArgCurrent);
    d->SetTextureStageState(1, tss::TexCoordIndex, 1);
    const float glow[4] = {bloom, bloom, bloom, bloom};
    m_current->SetVector(effectparam::Bloom, glow);
    SetTint(material.tint);
}

// Ignored for layouts without blend weights. The palette must hold at least count matrices.
void NuvorShaderSystem::SetBones(const gfx::Matrix4* palette, int32_t count) {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d || !palette) return;
    const int32_t kind = m_current->GetNumber();
    const Layout layout = LayoutOf(kind);
    if (layout != kSkinned && layout != kSkinnedMin) return;
    // A negative count becomes 0 and a larger one is cut to the device's palette size; bones past
    // that are not sent.
    count = std::clamp<int32_t>(count, 0, int32_t(gfx::RenderDevice::kMaxPalette));
    // The fixed pipeline has no world of its own under blending: bones given without it get it here.
    const bool withoutWorld = kind == 5 || kind == 6 || kind == 19 || kind == 20;
    // For the four kinds listed the stored eye-relative world is multiplied in, so a stale
    // SetTransforms would put the figure at the previous object's place. The other kinds must
    // bring palettes that already include it.
    for (int32_t k = 0; k < count; ++k)
        d->SetTransform(ts::WorldMatrix(uint32_t(k)), withoutWorld ? palette[k] * m_cameraWorld : palette[k]);
    // Stays on until EndEffect; a static mesh drawn before that would still be treated as blended.
    d->SetRenderState(rs::IndexedVertexBlendEnable, 1);
    m_current->SetMatrixArray(effectparam::Bones, palette, count);
}

// The shift is kept with the effect even when there is no device, and EndEffect resets the texture
// transform to the identity.
void NuvorShaderSystem::SetUVShift(float u, float v) {
    if (!m_current) return;
    const float shift[4] = {u, v, 0.0f, 0.0f};
    m_current->SetVector(effectparam::UVShift, shift);
    if (gfx::RenderDevice* d = Device()) d->SetTransform(ts::Texture0, gfx::Translation(u, v, 0.0f));
}

// Changes no device state; it only records the pass, and only when there is more than one.
void NuvorShaderSystem::ApplyPass(int32_t pass, int32_t count) {
    if (!m_current || count <= 1) return;
    Tell(StringFormat("pass %d of %d", pass, count));
}

// Restores the state that other drawing code expects. The effect stays current, so another
// technique can be selected without calling SelectEffect again.
void NuvorShaderSystem::EndEffect() {
    gfx::RenderDevice* d = Device();
    if (m_current && d) {
        d->SetRenderState(rs::IndexedVertexBlendEnable, 0);
        d->SetRenderState(rs::AlphaBlendEnable, 0);
        d->SetRenderState(rs::ZWriteEnable, 1);
        d->SetRenderState(rs::CullMode, cull::CCW);
        d->SetTexture(0, nullptr);
        d->SetTexture(1, nullptr);
        d->SetTextureStageState(1, tss::ColorOp, tss::OpDisable);
        d->SetTextureStageState(1, tss::AlphaOp, tss::OpDisable);
        d->SetTransform(ts::World, gfx::Matrix4::Identity());
        d->SetTransform(ts::Texture0, gfx::Matrix4::Identity());
        // SetTransforms left a view that fits only eye-relative positions, so the camera's real
        // view has to return before anything is drawn in world coordinates.
        if (NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr)
            d->SetTransform(ts::View, camera->GetView());
        d->SetFVF(0);
        d->SetRenderState(rs::Lighting, 1);
        Tell("end effect");
    }
    // The blend and depth state was just reset; a kept name would make the next SelectTechnique
    // return early and leave a translucent mesh opaque.
    m_techniqueName.clear();
    m_passes = 0;
}
