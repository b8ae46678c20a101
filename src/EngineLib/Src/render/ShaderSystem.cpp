/*
 * Carries a mesh draw through one numbered effect, feeding the draw's values to the effect's
 * parameters and much of the same to the device's fixed-function states, so that a draw also works
 * when the effect has no file. SelectEffect must come first: it sets the current effect, and
 * without one the later calls return early. SelectTechnique then starts a technique named from the
 * material and device state, SetTransforms must run before SetBones because the bones use its
 * eye-relative world, and SetMaterial binds textures and tint. EndEffect puts the device states
 * back. LoadEffects fills the effect map from files beforehand.
 */
#include "EngineLib/Src/render/ShaderSystem.h"
#include "platform/gfx/CountedRef.h"

#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorSky.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "EngineLib/Src/render/NuvorShadowMap.h"
#include "EngineLib/Src/render/NuvorSkyDome.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/StringFormat.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

using namespace gfx;

// Built on the first call and kept until the program ends, so all callers share one effect map and
// one current selection.
ShaderSystem& ShaderSystem::Instance() {
    static ShaderSystem system;
    return system;
}

// Makes the effect on first request, for whatever number is given, so a test for a known id
// belongs before the call, as in SelectEffect. The map holds pointers, so the returned reference
// stays good until Clear.
ShaderEffect& ShaderSystem::GetEffect(int32_t number) {
    std::unique_ptr<ShaderEffect>& effect = m_effects[number];
    if (!effect) effect = std::make_unique<ShaderEffect>(number);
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

// Offsets are bytes into one vertex and must match the vertex buffers drawn with it: 12 for
// position, 12 for normal, 4 for colour and 8 for coordinates make 36 bytes.
const VertexElement kStaticLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Float3, du::Normal, 0},
                                       {24, dt::Color, du::Color, 0}, {28, dt::Float2, du::TexCoord, 0}};
// 68 bytes a vertex: the four blend indices are packed in one 4-byte colour element at 48, and the
// four float weights follow at 52.
const VertexElement kSkinnedLayout[] = {{0, dt::Float3, du::Position, 0},  {12, dt::Color, du::Color, 0},
                                        {16, dt::Float3, du::Normal, 0},   {28, dt::Float3, du::Tangent, 0},
                                        {40, dt::Float2, du::TexCoord, 0}, {48, dt::Color, du::BlendIndices, 0},
                                        {52, dt::Float4, du::BlendWeight, 0}};
// The skinned layout without colour and tangent, which moves the later elements up: 52 bytes in
// place of 68, so the two kinds of buffer can't be swapped.
const VertexElement kSkinnedMinLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Float3, du::Normal, 0},
                                           {24, dt::Float2, du::TexCoord, 0}, {32, dt::Color, du::BlendIndices, 0},
                                           {36, dt::Float4, du::BlendWeight, 0}};
// The static layout with a second coordinate pair at 36 for the light map, 44 bytes in all. The
// pair's usage index 1 is what stage 1 selects in SetMaterial.
const VertexElement kLightMappedLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Float3, du::Normal, 0},
                                            {24, dt::Color, du::Color, 0}, {28, dt::Float2, du::TexCoord, 0},
                                            {36, dt::Float2, du::TexCoord, 1}};
const VertexElement kPositionLayout[] = {{0, dt::Float3, du::Position, 0}};
// 32 bytes: colour comes straight after the position, there is no normal, and two coordinate pairs
// end the vertex.
const VertexElement kParticleLayout[] = {{0, dt::Float3, du::Position, 0}, {12, dt::Color, du::Color, 0},
                                         {16, dt::Float2, du::TexCoord, 0}, {24, dt::Float2, du::TexCoord, 1}};

// One effect's fixed facts. The ids 4, 11, 14 and 15 have no row, so they count as unknown:
// SelectEffect refuses them and their layout is kNoLayout.
struct EffectRow {
    int32_t id;
    ShaderSystem::Layout layout;
    bool shaderModel2Only;
};
// The effect table: id, layout, loaded only on shader model 2.
constexpr EffectRow kEffects[] = {
    {1, ShaderSystem::kSkinned, false},     {2, ShaderSystem::kSkinnedMin, false},
    {3, ShaderSystem::kSkinned, true},      {5, ShaderSystem::kSkinned, true},
    {6, ShaderSystem::kSkinnedMin, false},  {7, ShaderSystem::kLightMapped, false},
    {8, ShaderSystem::kStatic, true},       {9, ShaderSystem::kStatic, false},
    {10, ShaderSystem::kPosition, false},   {12, ShaderSystem::kStatic, false},
    {13, ShaderSystem::kStatic, false},     {16, ShaderSystem::kNoLayout, true},
    {17, ShaderSystem::kParticle, false},   {18, ShaderSystem::kSkinned, false},
    {19, ShaderSystem::kSkinned, true},     {20, ShaderSystem::kSkinnedMin, false},
    {21, ShaderSystem::kStatic, false},     {22, ShaderSystem::kStatic, false},
    {23, ShaderSystem::kSkinned, true},     {24, ShaderSystem::kSkinnedMin, false},
    {25, ShaderSystem::kLightMapped, false}, {26, ShaderSystem::kLightMapped, false},
    {27, ShaderSystem::kLightMapped, true}, {28, ShaderSystem::kLightMapped, false},
    {29, ShaderSystem::kStatic, false},
};

// Scans the short table from the start. A null result means an unknown id, which both callers turn
// into a plain answer and not an error.
const EffectRow* FindEffect(int32_t id) {
    for (const EffectRow& row : kEffects)
        if (row.id == id) return &row;
    return nullptr;
}

// Kinds drawn without the scene's lights.
constexpr int32_t kReceiverEffect = 21;
// Two skinned kinds, a static one and a light-mapped one. SetTransforms gives them the sun's view
// and projection, and SetMaterial paints them in one flat colour.
bool IsShadowCaster(int32_t kind) { return kind == 19 || kind == 20 || kind == 22 || kind == 26; }
// These kinds have device lighting switched off in SetSceneParameters and take the tint as their
// colour source in SetMaterial. Casters 22 and 26 are not listed, but SetMaterial switches their
// colour source to the tint afterwards.
bool Unlit(int32_t kind) { return kind == 5 || kind == 6 || kind == 18 || kind == 19 || kind == 20; }

// Gives null for a null handle, for a missing resource manager and for a resource that is not a
// texture. Nothing is reported here; BindMaterialValues does that for the handles it binds.
gfx::Texture* TextureOf(const ResHandle& handle) {
    if (handle.IsNull()) return nullptr;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    auto* texture = resources ? dynamic_cast<NuvorTexture2*>(resources->GetResource(handle)) : nullptr;
    return texture ? texture->GetTexture() : nullptr;
}

}  // namespace

// An unknown id and effect 16 both give kNoLayout, so this can't be used to test whether an effect
// exists.
ShaderSystem::Layout ShaderSystem::LayoutOf(int32_t id) {
    const EffectRow* row = FindEffect(id);
    return row ? row->layout : kNoLayout;
}

// Without shader model 2 the rows marked for it (3, 5, 8, 16, 19, 23 and 27) count as missing,
// both when selecting and when building the load order.
bool ShaderSystem::HasEffect(int32_t id, bool shaderModel2) {
    const EffectRow* row = FindEffect(id);
    return row && (shaderModel2 || !row->shaderModel2Only);
}

// The name is put together from fixed parts in a fixed order and has to match a technique in the
// effect's file exactly. Kind 3 with tint alpha 0.5, flagS, a used reflection, shadows on and
// levels 20 and 20 gives "DSTRShadow2020", or "DSTRShadowPass2020" when nvidiaOrBelowModel2 is
// set. A null material leaves out the parts that come from it.
std::string ShaderSystem::TechniqueName(int32_t kind, const NuvorRenderRecord* material, int32_t mode,
                                             const std::string& text, const TechniqueContext& c) {
    const auto levels = [](int v, int p) { return StringFormat("%d%d", v, p); };
    // The two levels are joined without a separator: 11 and 14 give "1114", 0 and 0 give "00".
    const std::string L = levels(c.vertexLevel, c.pixelLevel);
    std::string surface, reflection, s;
    if (material) {
        // At most one surface letter is used. A tint alpha other than 1 wins over flagA, and flagA
        // over flagC, so a tinted material with flagC gets "T" and not "TC".
        if (material->tint[3] != 1.0f) surface = "T";
        else if (material->flagA) surface = "A";
        else if (material->flagC) surface = "C";
        if (material->flagR && c.reflectionOn) reflection = "R";
        if (material->flagS) s = "S";
    }
    // A material can opt out of shadows but not opt in: the context must have them on. With no
    // material the context alone decides.
    const bool shadow = c.shadowOn && !(material && material->noShadow);
    switch (kind) {
        case 3: case 23:
            return "D" + s + surface + reflection + (shadow ? (c.nvidiaOrBelowModel2 ? "ShadowPass" : "Shadow") : "") + L;
        case 8: case 25: case 27:
            return "D" + s + surface + reflection + (shadow ? "Shadow" : "") + L;
        case 18:
            return "D" + s + surface + reflection;
        case 1: case 2: case 5: case 6: case 9: case 24: case 28:
            // These kinds have neither the "S" nor the shadow part. A quadro device, fewer than
            // 150 vertex constants or levels 0 and 0 also drop the reflection part. Otherwise
            // nvidia5200 forces the level part to "1111": with flagC, no reflection and levels 20
            // and 20 the name is "DC2020", but "DC1111" there.
            if (c.quadro || c.maxVertexConstants < 150 || (c.vertexLevel == 0 && c.pixelLevel == 0))
                return "D" + surface + L;
            return "D" + surface + reflection + (c.nvidia5200 ? levels(11, 11) : L);
        case 7:
            // The four named modes carry the shader levels. Any other mode is written out as a
            // number without levels: in the water reflection pass with shadows on, mode n gives
            // "DNLMS" and then n, or "DNLShadow" and n when nvidiaOrBelowModel2 is set. The shadow
            // choice reads the context directly, so the material's noShadow has no effect on this
            // kind.
            switch (mode) {
                case terraintechnique::LightMapFog: return "LightMapFog" + L;
                case terraintechnique::BaseNoFog: return "BaseNoFog" + L;
                case terraintechnique::LayerNoFog: return "LayerNoFog" + L;
                case terraintechnique::Fog: return "Fog" + L;
                default:
                    return std::string("D") + (c.waterReflectionPass ? "NL" : "") +
                           (c.nvidiaOrBelowModel2 ? (c.shadowOn ? "Shadow" : "") : (c.shadowOn ? "MS" : "M")) +
                           StringFormat("%d", mode);
            }
        case 12:
            return std::string("D") + (mode == 41 ? "W" : "") + L;
        case 17: {
            // The mode picks the blend name, with "SrcDest" for anything not listed, and the
            // caller's text goes between it and the suffix. Mode 42 with text "Ab", vertex level
            // 11 and pixel level 0 gives "DOneOneAb110".
            const char* blendName = mode == 1 ? "SrcInvSrc" : mode == 42 ? "OneOne" : mode == 43 ? "ZeroSrcColor" : "SrcDest";
            std::string suffix;
            // A suffix is added when there are no pixel shaders: "110" for vertex level 11, "Min"
            // for any other vertex level.
            if (c.pixelLevel == 0) suffix = c.vertexLevel == 11 ? "110" : "Min";
            return std::string("D") + blendName + text + suffix;
        }
        case 16:
            // Here the caller's text is the whole technique name; the material, mode and levels
            // play no part.
            return text;
        case 20:
            return "D" + (c.nvidia5200 ? levels(11, 11) : L);
        case 22: case 26:
            return std::string("D") + (material && material->flagC ? "C" : "") + L;
        case 29:
            // Night and cloud blending each add a letter, night first: both together at levels 20
            // and 20 give "DNC2020".
            return std::string("D") + (c.night ? "N" : "") + (c.cloudBlend ? "C" : "") + L;
        default:
            return "D" + L;
    }
}

// Read afresh on each call, so a change of device state or weather shows in the next technique
// name. Fields not assigned here, reflectionOn among them, keep the defaults of TechniqueContext,
// as do the device fields when there is no device.
TechniqueContext ShaderSystem::CurrentContext() const {
    TechniqueContext c;
    c.shadowOn = shadowEnabled && shadowActive;
    if (NuvorDevice* device = g_pNuvorDevice) {
        device->GetShaderLevels(c.vertexLevel, c.pixelLevel);
        c.nvidiaOrBelowModel2 = device->IsNvidiaOrBelowModel2();
        c.nvidia5200 = device->IsNvidia5200();
        c.quadro = device->IsQuadro();
        c.maxVertexConstants = device->GetMaxVertexShaderConstants();
        c.night = device->IsNight();
        c.waterReflectionPass = device->reflectionPass;
    }
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    // True for a weather blend and for a texture fade alike, the two cases in which BindCloudLayer
    // may supply a second cloud picture.
    if (NuvorCloudLayer* clouds = render ? render->GetCloudLayer() : nullptr) c.cloudBlend = clouds->GetBlend() != 0.0f || clouds->IsTextureFading();
    return c;
}

// Null while there is no engine device, so callers test the result before setting a state.
gfx::RenderDevice* ShaderSystem::Device() const {
    return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
}

// Does nothing unless the device records effect calls. Callers with a text to format ask Telling()
// first, which spares building the string on each draw.
void ShaderSystem::Tell(const std::string& text) const {
    if (gfx::RenderDevice* device = Device(); device && device->RecordsEffectCalls()) device->RecordEffectCall(text);
}

// Ends the technique of the effect selected before and forgets its name, so the next
// SelectTechnique starts one even if the name is the same. On failure no effect stays selected,
// and the later calls of that draw fall through without touching the device.
bool ShaderSystem::SelectEffect(int32_t id) {
    m_techniqueName.clear();
    m_passes = 0;
    if (m_current) m_current->EndTechnique();
    // With no engine device this is false, so the effects that need shader model 2 are refused.
    const bool shaderModel2 = g_pNuvorDevice && g_pNuvorDevice->SupportsShaderModel2();
    if (!HasEffect(id, shaderModel2)) {
        m_current = nullptr;
        return false;
    }
    m_current = &GetEffect(id);
    m_current->EndTechnique();
    // Given at each selection, so an effect made before the present device existed still gets it.
    m_current->SetDevice(Device());
    if (Telling()) Tell(StringFormat("select effect %d", id));
    return true;
}

// Ends the technique of every effect made so far, not just the current one. The effects and the
// selection stay; OnResetDevice then drops the selection.
void ShaderSystem::OnLostDevice() {
    for (auto& [id, effect] : m_effects) effect->EndTechnique();
}

// Drops the selection but keeps the effects in the map, so drawing after a reset has to start
// again with SelectEffect.
void ShaderSystem::OnResetDevice() {
    m_current = nullptr;
    m_techniqueName.clear();
    m_passes = 0;
}

// The declaration follows from the selected effect alone, so this has to come after SelectEffect,
// and the vertex buffer must have the matching layout.
void ShaderSystem::ApplyVertexDeclaration() {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    switch (LayoutOf(m_current->GetNumber())) {
        case kStatic: d->SetVertexDeclaration(kStaticLayout, uint32_t(std::size(kStaticLayout))); break;
        case kSkinned: d->SetVertexDeclaration(kSkinnedLayout, uint32_t(std::size(kSkinnedLayout))); break;
        case kSkinnedMin: d->SetVertexDeclaration(kSkinnedMinLayout, uint32_t(std::size(kSkinnedMinLayout))); break;
        case kLightMapped: d->SetVertexDeclaration(kLightMappedLayout, uint32_t(std::size(kLightMappedLayout))); break;
        case kPosition: d->SetVertexDeclaration(kPositionLayout, uint32_t(std::size(kPositionLayout))); break;
        case kParticle: d->SetVertexDeclaration(kParticleLayout, uint32_t(std::size(kParticleLayout))); break;
        // Effect 16 ends here, and the device keeps the declaration it had.
        case kNoLayout: break;
    }
}

// Returns the number of passes to draw, which the caller hands to ApplyPass as its count; 0 means
// no effect is selected and nothing should be drawn.
int32_t ShaderSystem::SelectTechnique(const NuvorRenderRecord& material, int32_t mode, const std::string& text) {
    if (!m_current) return 0;
    const std::string name = TechniqueName(m_current->GetNumber(), &material, mode, text, CurrentContext());
    // Either sign is enough: a tint alpha that is not exactly 1, or flagA.
    m_translucent = material.tint[3] != 1.0f || material.flagA;
    // Draws in a row with the same name go on in the technique already begun and reuse its pass
    // count. SelectEffect, EndEffect and OnResetDevice clear the name, which forces a new start.
    if (name == m_techniqueName) return m_passes;
    m_techniqueName = name;
    if (Telling()) Tell("technique " + name);
    if (gfx::RenderDevice* d = Device()) {
        d->SetRenderState(rs::ZFunc, cmp::LessEqual);
        // Translucent surfaces mix by source alpha: at alpha 0.25 the pixel is a quarter surface
        // and three quarters what was there. Opaque ones replace it.
        d->SetRenderState(rs::AlphaBlendEnable, m_translucent ? 1 : 0);
        d->SetRenderState(rs::SrcBlend, m_translucent ? blend::SrcAlpha : blend::One);
        d->SetRenderState(rs::DestBlend, m_translucent ? blend::InvSrcAlpha : blend::Zero);
        // A translucent surface writes no depth, or it would hide things drawn later behind it.
        d->SetRenderState(rs::ZWriteEnable, m_translucent ? 0 : 1);
    }
    // A loaded effect's technique sets its own pass states over these; an effect made without a
    // file draws in one pass.
    m_passes = m_current->IsLoaded() ? m_current->BeginTechnique(name) : 1;
    return m_passes;
}

// Fills m_cameraWorld, m_cameraView and m_cameraProjection as well as the device's transforms.
// SetBones reads m_cameraWorld, so for one mesh this has to run first.
void ShaderSystem::SetTransforms(const gfx::Matrix4& world) {
    gfx::RenderDevice* d = Device();
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!m_current || !d) return;
    // Relative to the eye, so far-away places keep their precision.
    const gfx::Vector3 eye = camera ? camera->GetPosition() : gfx::Vector3();
    // The eye is taken off the world's translation. An object at x 10000 seen from x 9990 gets _41
    // = 10, a small number that a float holds finely.
    m_cameraWorld = world;
    m_cameraWorld._41 -= eye.x;
    m_cameraWorld._42 -= eye.y;
    m_cameraWorld._43 -= eye.z;
    const gfx::Matrix4 view = camera ? camera->GetView() : gfx::Matrix4::Identity();
    // Adds the eye back in front of the view, so m_cameraWorld times m_cameraView equals world
    // times view and the mesh lands where it should.
    m_cameraView = gfx::Translation(eye.x, eye.y, eye.z) * view;
    // The shadow receivers' vertices come relative to the eye already: they take no world.
    d->SetTransform(ts::World, m_current->GetNumber() == kReceiverEffect ? gfx::Matrix4::Identity() : m_cameraWorld);
    d->SetTransform(ts::View, m_cameraView);
    // Without a camera the member becomes identity, while the device keeps the projection it had.
    m_cameraProjection = camera ? camera->GetProjection() : gfx::Matrix4::Identity();
    if (camera) d->SetTransform(ts::Projection, m_cameraProjection);
    Tell("transforms");
    // Has to follow the lines that fill m_cameraWorld, since several kinds build their matrices
    // from it.
    if (camera) SetTransformParameters(world, *camera);
    // The casters of projected shadows are seen from the sun, not from the camera.
    // (The eye-relative world, as the bones carry it, with the eye put back in the view.)
    if (camera && IsShadowCaster(m_current->GetNumber())) {
        // Replaces the camera's view and projection set above, both in the members and on the
        // device. The effect's own matrix for these kinds was already sent by
        // SetTransformParameters.
        m_cameraView = gfx::Translation(eye.x, eye.y, eye.z) * camera->shadowLightView;
        d->SetTransform(ts::View, m_cameraView);
        m_cameraProjection = camera->shadowLightProjection;
        d->SetTransform(ts::Projection, m_cameraProjection);
    }
}

// Each kind gets just the matrices its case names. Some draw relative to the eye, with
// relativeView and m_cameraWorld; kinds 7, 12, 13 and 17 use the camera's full view instead.
// Mixing the two would shift the mesh by the eye's position. The caller has checked that an effect
// is selected.
void ShaderSystem::SetTransformParameters(const gfx::Matrix4& world, const NuvorCamera& camera) {
    const int32_t kind = m_current->GetNumber();
    auto set = [this](const char* name, const gfx::Matrix4& m) { m_current->SetMatrix(ShaderEffect::RegistryKey(name), m); };
    const gfx::Vector3 eye = camera.GetPosition();
    // The view from the origin along the camera's direction: eye-relative drawing.
    const gfx::Matrix4 relativeView =
        gfx::LookAtLH(gfx::Vector3(), camera.GetTarget() - eye, gfx::Vector3(0.0f, 1.0f, 0.0f));
    const gfx::Matrix4& view = camera.GetView();
    const gfx::Matrix4& projection = camera.GetProjection();
    const gfx::Matrix4 clipped = camera.GetClipProjection();
    switch (kind) {
        // No world matrix is sent for these skinned kinds: the bones carry it, already relative to
        // the eye.
        case 1: case 2: case 3: case 18: case 23: case 24:
            set("gmatViewProj", relativeView * clipped);
            set("gmatView", relativeView);
            break;
        // The vertices are relative to the eye already, so view and projection are enough. This
        // matches the identity world SetTransforms gives the device.
        case 21:
            set("gmatViewProj", relativeView * projection);
            set("gmatView", relativeView);
            break;
        // The bones of these two kinds come without the world, so it has to be part of the matrix
        // here.
        case 5: case 6:
            set("gmatWorldViewProj", m_cameraWorld * relativeView * clipped);
            set("gmatWorldView", m_cameraWorld * relativeView);
            break;
        case 8: case 9: case 25: case 27: case 28: case 29:
            set("gmatWorldViewProj", m_cameraWorld * relativeView * clipped);
            set("gmatView", relativeView);
            set("gmatWorldView", m_cameraWorld * relativeView);
            set("gmatWorld", m_cameraWorld);
            break;
        // Terrain gets the full view and no world matrix, so its vertices have to be in world
        // coordinates.
        case 7:
            set("gmatViewProj", view * clipped);
            set("gmatView", view);
            break;
        // The argument goes into gmatWorldViewProj as it is, so for this kind the caller has to
        // pass the whole product. The view loses its translation and just turns with the camera.
        case 10: {
            gfx::Matrix4 still = view;
            still._41 = still._42 = still._43 = 0.0f;
            set("gmatWorld", gfx::Matrix4::Identity());
            set("gmatWorldViewProj", world);
            set("gmatView", still);
            break;
        }
        case 12: case 13:
            set("gmatWorldViewProj", world * view * projection);
            set("gmatWorldView", world * view);
            if (kind == 13) {
                // The view from the eye mirrored at the water height, into texture space.
                const float h = camera.waterLevel;
                const gfx::Vector3 target = camera.GetTarget();
                // Eye and target are mirrored in height about the water level h, as 2h - y: with
                // the water at 5, an eye at 12 goes to -2 and a target at 8 goes to 2.
                const gfx::Matrix4 mirrored = gfx::LookAtLH(gfx::Vector3(eye.x, 2.0f * h - eye.y, eye.z),
                                                            gfx::Vector3(target.x, 2.0f * h - target.y, target.z),
                                                            gfx::Vector3(0.0f, 1.0f, 0.0f));
                gfx::Matrix4 bias;
                // Takes clip coordinates from -1..1 to texture coordinates 0..1 once divided by w.
                // The y scale is negative because texture rows run downwards: y = 1 becomes 0 and
                // y = -1 becomes 1.
                bias._11 = 0.5f;
                bias._22 = -0.5f;
                bias._41 = 0.5f;
                bias._42 = 0.5f;
                set("gmatReflectionTexture", world * mirrored * projection * bias);
            }
            break;
        case 16:
            set("gmatWorld", m_cameraWorld);
            set("gmatWorldViewProj", m_cameraWorld * relativeView * projection);
            break;
        case 17: {
            // The first two columns of the view's rotation are the camera's right and up axes in
            // world space, from which particles can be spread to face the camera.
            const float right[4] = {view._11, view._21, view._31, 0.0f}, up[4] = {view._12, view._22, view._32, 0.0f};
            m_current->SetValue(ShaderEffect::RegistryKey("gRightVector"), right, 1);
            m_current->SetValue(ShaderEffect::RegistryKey("gUpVector"), up, 1);
            set("gmatViewProj", view * projection);
            set("gmatView", view);
            break;
        }
        // The full caster matrix is read from the camera and the world argument is not used, so
        // shadowWorldViewProj has to be set for this mesh before SetTransforms.
        case 19: case 20: case 22: case 26:
            set("gmatWorldViewProj", camera.shadowWorldViewProj);
            break;
        default: break;
    }
}

// Lighting goes on for kinds that are not in Unlit, and then just when light 0 is enabled.
// EndEffect turns it on again for whatever is drawn next.
void ShaderSystem::SetSceneParameters() {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    // The scene's sun is light 0; without it lit kinds show their texture as it is.
    d->SetRenderState(rs::Lighting, !Unlit(m_current->GetNumber()) && d->IsLightEnabled(0) ? 1 : 0);
    // Both sides of each triangle are drawn while an effect runs; EndEffect brings
    // counter-clockwise culling back.
    d->SetRenderState(rs::CullMode, cull::None);
    Tell("scene parameters");
    BindSceneValues();
    BindSky();
}

namespace {

// Alpha is copied unscaled, so changing the brightness does not change the opacity: (0.4, 0.2, 0,
// 1) at scale 2 gives (0.8, 0.4, 0, 1).
void Scaled(const gfx::Color4& c, float s, float out[4]) {
    out[0] = c.r * s;
    out[1] = c.g * s;
    out[2] = c.b * s;
    out[3] = c.a;
}

// Multiplies a light by a material colour. Alpha is given apart, because the product of two alphas
// is not what is wanted; the callers pass the light's.
void Product(const gfx::Color4& a, const gfx::Color4& b, float s, float out[4], float alpha) {
    out[0] = a.r * b.r * s;
    out[1] = a.g * b.g * s;
    out[2] = a.b * b.b * s;
    out[3] = alpha;
}

}  // namespace

// The small functions below each send one group of parameters, and the switch at the end picks the
// groups a kind reads. Kinds 5, 6, 10, 16, 17, 21 and 25 get just the fog range. Without the
// engine, a device or an effect nothing is sent.
void ShaderSystem::BindSceneValues() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    gfx::RenderDevice* d = Device();
    if (!m_current || !device || !d) return;
    const int32_t kind = m_current->GetNumber();
    auto set = [this](const char* name, const float* values) {
        m_current->SetValue(ShaderEffect::RegistryKey(name), values, 1);
    };
    // The effects fog by themselves, over the camera's range.
    float fr, fg, fb, start, end, density;
    device->GetFog(fr, fg, fb, start, end, density);
    const float nearPlane = camera ? camera->GetNear() : 0.0f, farPlane = camera ? camera->GetFar() : 0.0f;
    // Start and end come as fractions of the way from the near to the far plane: near 1, far 1001
    // and start 0.5 give 501.
    const float fog[4] = {nearPlane + (farPlane - nearPlane) * start, nearPlane + (farPlane - nearPlane) * end, 0.0f, 0.0f};
    set("gFogStartEnd", fog);
    // The device's own vertex and table fog are switched off, or the surface would be fogged
    // twice. EndEffect restores the device's mode.
    d->SetRenderState(rs::FogVertexMode, 0);
    d->SetRenderState(rs::FogTableMode, 0);

    const NuvorEffectEnvironment& env = device->GetEnvironment();
    const float s = env.ambientScale;
    const gfx::Material& scene = env.sceneMaterial;
    const gfx::Material& current = device->GetCurrentMaterial();
    const gfx::Light& sun = device->GetSunLight();
    float br, bgr, bb, ar, ag, ab;
    device->GetBackgroundValues(br, bgr, bb);
    device->GetAmbientLight(ar, ag, ab);
    // Kinds drawn relative to the eye have it at the origin, so that is the eye position they get.
    // Kinds 12 and 13 work in world coordinates and get the real one.
    const float origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float v[4];
    // "gAmbient" of the actors: the background through the scene material; of the world: the ambient light.
    const auto actorAmbient = [&] {
        // Background channels run from 0 to 255, material channels from 0 to 1. A red of 51 with
        // material ambient 0.5 and scale 2 gives 51 / 255 * 0.5 * 2 = 0.2.
        const float a[4] = {br / 255.0f * scene.ambient.r * s, bgr / 255.0f * scene.ambient.g * s,
                            bb / 255.0f * scene.ambient.b * s, scene.ambient.a};
        set("gAmbient", a);
    };
    const auto worldAmbient = [&] {
        const float a[4] = {ar / 255.0f * current.ambient.r * s, ag / 255.0f * current.ambient.g * s,
                            ab / 255.0f * current.ambient.b * s, current.ambient.a};
        set("gAmbient", a);
    };
    const auto secondaryDirection = [&] {
        // Normalised here because a length other than 1 would change the brightness in the effect;
        // the sun's direction below is passed on as it is held.
        const gfx::Vector3 n = env.secondaryLight.direction.Normalized();
        const float dir[4] = {n.x, n.y, n.z, 0.0f};
        set("lights.vDir", dir);
    };
    const auto sunDirection = [&](const char* name) {
        const float dir[4] = {sun.direction.x, sun.direction.y, sun.direction.z, 0.0f};
        set(name, dir);
    };
    const auto sceneMaterial = [&](bool diffuse) {
        if (diffuse) {
            Scaled(scene.diffuse, 1.0f, v);
            set("material.diffuse", v);
        }
        Scaled(scene.specular, s, v);
        set("material.specular", v);
        const float power[4] = {scene.power, 0.0f, 0.0f, 0.0f};
        set("material.power", power);
    };
    // Without shaders the specular gets a fixed factor of 0.5 in place of the scene's scale.
    // Unlike sceneMaterial this sends neither diffuse nor power.
    const auto halfSpecular = [&] {
        if (device->HasNoShaders())
            Scaled(scene.specular, 0.5f, v);
        else
            Scaled(scene.specular, s, v);
        set("material.specular", v);
    };
    const auto currentMaterial = [&] {
        Scaled(current.diffuse, 1.0f, v);
        set("material.diffuse", v);
        Scaled(current.specular, 1.0f, v);
        set("material.specular", v);
        const float power[4] = {current.power, 0.0f, 0.0f, 0.0f};
        set("material.power", power);
    };
    // The light's position is made relative to the eye, like the vertices it lights. With no
    // environment the function returns and the effect keeps its earlier light values.
    const auto pointLight = [&] {
        NuvorEnvironment* environment = g_pNuvor3D ? g_pNuvor3D->GetEnvironment() : nullptr;
        if (!environment) return;
        const gfx::Vector3 eye = camera ? camera->GetPosition() : gfx::Vector3();
        const float* p = environment->characterLightPosition;
        const float position[4] = {p[0] - eye.x, p[1] - eye.y, p[2] - eye.z, 0.0f};
        const float* c = environment->characterLightDiffuse;
        const float diffuse[4] = {c[0], c[1], c[2], 1.0f};
        const float* a = environment->characterLightAttenuation;
        const float attenuation[4] = {a[0], a[1], a[2], 0.0f};
        set("lights.vPos", position);
        set("lights.vDiffuse", diffuse);
        set("lights.vAttenuation", attenuation);
    };
    switch (kind) {
        case 1: case 3:
            actorAmbient();
            secondaryDirection();
            Scaled(env.secondaryLight.diffuse, s, v);
            set("lights.vDiffuse", v);
            sceneMaterial(true);
            set("geyePosition", origin);
            break;
        // The light's diffuse is multiplied by the material's here, once for the whole mesh, so no
        // separate material.diffuse is sent as it is for kinds 1 and 3.
        case 2: case 18:
            actorAmbient();
            secondaryDirection();
            Product(env.secondaryLight.diffuse, scene.diffuse, s, v, env.secondaryLight.diffuse.a);
            set("lights.vDiffuse", v);
            halfSpecular();
            set("geyePosition", origin);
            break;
        // Kinds 23 and 24 are lit by the environment's character light in place of the secondary
        // directional light.
        case 23:
            pointLight();
            actorAmbient();
            sceneMaterial(true);
            set("geyePosition", origin);
            break;
        case 24:
            pointLight();
            actorAmbient();
            halfSpecular();
            set("geyePosition", origin);
            break;
        case 7:
            worldAmbient();
            sunDirection("gLightVec");
            Product(sun.diffuse, current.diffuse, s, v, sun.diffuse.a);
            set("gDiffuse", v);
            break;
        // The brightness scale goes into gHemiScale and gDiffuseScale, so the sun's product below
        // is taken at scale 1; scaling it too would count the brightness twice.
        case 8: case 9: case 27: case 28: {
            set("gHemiGround", env.staticColorB);
            set("gHemiSky", env.staticColorA);
            const float hemi[4] = {env.staticLightScale * s, 0.0f, 0.0f, 0.0f};
            set("gHemiScale", hemi);
            const float diffuseScale[4] = {env.constantSeven * s, 0.0f, 0.0f, 0.0f};
            set("gDiffuseScale", diffuseScale);
            worldAmbient();
            sunDirection("lights.vDir");
            Product(sun.diffuse, current.diffuse, 1.0f, v, sun.diffuse.a);
            set("lights.vDiffuse", v);
            currentMaterial();
            set("geyePosition", origin);
            break;
        }
        case 29: {
            NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
            // The clouds' own fog range replaces the one set from the camera above, so this has to
            // come after it. Without a cloud layer the camera's range stays.
            if (NuvorCloudLayer* clouds = render ? render->GetCloudLayer() : nullptr) {
                const float cloudFog[4] = {clouds->GetSkyFogStart(), clouds->GetSkyFogEnd(), 0.0f, 0.0f};
                set("gFogStartEnd", cloudFog);
            }
            worldAmbient();
            sunDirection("lights.vDir");
            // Clouds are lit with a neutral grey of 0.7 times the scale; of the sun's colour just
            // the alpha is used.
            const float grey[4] = {0.7f * s, 0.7f * s, 0.7f * s, sun.diffuse.a};
            set("lights.vDiffuse", grey);
            currentMaterial();
            set("geyePosition", origin);
            break;
        }
        case 12: case 13: {
            const gfx::Vector3 eye = camera ? camera->GetPosition() : gfx::Vector3();
            const float e[4] = {eye.x, eye.y, eye.z, 0.0f};
            set("geyePosition", e);
            sunDirection("glightdir");
            Product(sun.diffuse, current.diffuse, 1.0f, v, sun.diffuse.a);
            set("glightdiffuse", v);
            worldAmbient();
            break;
        }
        case 19: case 20: case 22: case 26:
            if (camera) {
                // The caster colour is kept as 0 to 255, and dividing by 255 brings it to the
                // effect's 0 to 1: 51 becomes 0.2.
                for (int i = 0; i < 4; ++i) v[i] = camera->casterColor[i] / 255.0f;
                set("gTFactor", v);
            }
            break;
        default: break;
    }
}

// Two kinds read anything here, the sun and the sky dome; for the others this returns without
// sending a value. The sky model must be up to date before the call, since its results are copied
// as they stand.
void ShaderSystem::BindSky() {
    NuvorSky* sky = g_pNuvor3D ? g_pNuvor3D->GetSky() : nullptr;
    if (!m_current || !sky) return;
    const int32_t kind = m_current->GetNumber();
    auto set = [this](const char* name, const float* values, int32_t vectors) {
        m_current->SetValue(ShaderEffect::RegistryKey(name), values, vectors);
    };
    if (kind == kSunEffect) {
        set("sun_vec", sky->GetSunVector(), 1);
        set("sun_color", sky->GetSunColour(), 1);
        return;
    }
    if (kind != NuvorSkyDome::kSkyEffect) return;
    const PreethamSkyModel& model = sky->GetModel();
    const float* sun = sky->GetSunVector();
    const float theta = model.GetThetaSun(), cosTheta = std::cos(theta);
    const float direction[4] = {sun[0], sun[1], sun[2], 0.0f};
    // The second component is the squared cosine of the sun's angle from the zenith. The Perez
    // formula needs it at the zenith, where the angle to the sun equals theta.
    const float thetaSun[4] = {theta, cosTheta * cosTheta, 0.0f, 0.0f};
    const float zenithDirection[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    const float zenithColour[4] = {model.GetZenithX(), model.GetZenithY(), model.GetZenithLuminance(), 0.0f};
    set("gPreetham.a_sunDirection", direction, 1);
    set("gPreetham.a_thetaSun", thetaSun, 1);
    set("gPreetham.a_zenithDirection", zenithDirection, 1);
    set("gPreetham.a_zenithColor", zenithColour, 1);
    // One coefficient letter for the x, y and Y channels together.
    static const char* const kLetters[5] = {"gPreetham.a_A", "gPreetham.a_B", "gPreetham.a_C", "gPreetham.a_D",
                                            "gPreetham.a_E"};
    const auto& perez = model.GetPerez();
    for (int32_t letter = 0; letter < 5; ++letter) {
        // The coefficients are stored channel first, so this turns the table around: for letter 0
        // the vector holds A of x, A of y and A of Y.
        const float coefficient[4] = {float(perez[0][letter]), float(perez[1][letter]), float(perez[2][letter]), 0.0f};
        set(kLetters[letter], coefficient, 1);
    }
    set("gPreetham.a_colorConvMat", &model.GetColourConversion().m[0][0], 4);
    const float exposure[4] = {model.GetExposure(), 0.0f, 0.0f, 0.0f};
    set("gPreetham.a_exposure", exposure, 1);
}

// The tint goes three ways: the device material serves lit drawing, the texture factor serves the
// unlit kinds and stage 0's alpha, and TFactor serves the effect's program. BindCloudLayer later
// reads that parameter back.
void ShaderSystem::SetTint(const float tint[4]) {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    gfx::Material material;
    material.diffuse = {tint[0], tint[1], tint[2], tint[3]};
    material.ambient = {tint[0], tint[1], tint[2], tint[3]};
    d->SetMaterial(material);
    // Values are clamped before the conversion, so one channel can't spill into the next, and the
    // added 0.5 rounds: 0.5 gives 128 and 2.0 gives 255.
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Packed as alpha, red, green, blue from the top byte down: tint (1, 0.5, 0, 1) becomes
    // 0xFFFF8000.
    d->SetRenderState(rs::TextureFactor, byte(tint[3]) << 24 | byte(tint[0]) << 16 | byte(tint[1]) << 8 | byte(tint[2]));
    m_current->SetVector(effectparam::TFactor, tint);
}

// Binds the textures a kind's program reads, by parameter name. False means a handle named no
// loaded texture; what was bound before that stays bound, and SetMaterial then leaves the device's
// stages alone. An effect must be selected, which SetMaterial checks.
bool ShaderSystem::BindMaterialValues(const NuvorRenderRecord& material, float bloom) {
    const int32_t kind = m_current->GetNumber();
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    NuvorShadowMap* shadowMap = render ? render->GetShadowMap() : nullptr;
    // A shadow map is bound when one exists, the device supports it and it is enabled; otherwise
    // its parameters are left as they were.
    const bool shadowOn = shadowMap && shadowMap->IsSupported() && shadowMap->IsEnabled();
    const bool reflectionUsed = material.flagR && CurrentContext().reflectionOn;
    const auto key = [](const char* name) { return ShaderEffect::RegistryKey(name); };
    // A handle that names no loaded texture ends the material's binding with a report.
    bool missing = false;
    const auto bind = [&](const char* name, const ResHandle& handle) {
        // A null handle is no error: the parameter keeps what it had. After one failure the
        // remaining binds do nothing, so one material gives at most one report.
        if (missing || handle.IsNull()) return;
        NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
        auto* texture = resources ? dynamic_cast<NuvorTexture2*>(resources->GetResource(handle)) : nullptr;
        if (!texture) {
            const std::string what = resources ? resources->GetResourceName(handle) : std::string();
            // The report names the resource and the handle's word2, and an empty name stands in
            // when there is no resource manager.
            NuvorException(4, StringFormat("%s, %d", what.c_str(), int(handle.word2)), "SetMaterial", __FILE__, __LINE__);
            missing = true;
            return;
        }
        m_current->SetTexture(key(name), texture->GetTexture());
    };
    // The cube map is bound for a reflecting material when the context has reflections on, the
    // same test TechniqueName uses for the "R" part.
    const auto cube = [&] {
        if (reflectionUsed && render) m_current->SetTexture(key("Tex2"), render->GetLobbyCubeMap());
    };
    const auto shadowMapTo = [&](const char* name) {
        if (shadowOn) m_current->SetTexture(key(name), shadowMap->SampledTexture());
    };
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    switch (kind) {
        case 1: case 5: case 6: case 18:
            m_current->SetVector(effectparam::TFactor, material.tint);
            bind("Tex0", material.diffuse);
            break;
        case 2: case 24:
            m_current->SetVector(effectparam::TFactor, material.tint);
            cube();
            bind("Tex3", material.second);
            bind("Tex0", material.diffuse);
            break;
        case 3: case 16: case 23:
            m_current->SetVector(effectparam::TFactor, material.tint);
            bind("Tex0", material.diffuse);
            if (missing) break;
            // An absent third texture is cleared explicitly, or the glow of the material drawn
            // before would show on this one. The bloom strength is sent just when there is a
            // texture for it to act on.
            if (material.third.IsNull()) {
                m_current->SetTexture(key("Tex1"), nullptr);
            } else {
                bind("Tex1", material.third);
                const float glow[4] = {bloom, bloom, bloom, bloom};
                if (!missing) m_current->SetVector(effectparam::Bloom, glow);
            }
            if (missing) break;
            cube();
            bind("Tex3", material.second);
            if (!missing) shadowMapTo("Tex5");
            break;
        case 8: case 9: case 27: case 28:
            m_current->SetVector(effectparam::TFactor, material.tint);
            bind("Tex0", material.diffuse);
            if (missing) break;
            cube();
            bind("Tex3", material.second);
            if (missing) break;
            // These kinds sample two shadow textures, the full one as Tex5 and the half one as
            // Tex7.
            shadowMapTo("Tex5");
            if (shadowOn) m_current->SetTexture(key("Tex7"), shadowMap->SampledHalfTexture());
            break;
        case 25:
            m_current->SetVector(effectparam::TFactor, material.tint);
            bind("Tex0", material.diffuse);
            bind("Tex1", material.fourth);
            break;
        case 7:
            m_current->SetVector(effectparam::TFactor, white);
            shadowMapTo("ShadowMap");
            break;
        case 12:
            m_current->SetVector(effectparam::TFactor, white);
            shadowMapTo("ShadowMap");
            if (render) m_current->SetTexture(key("Tex1"), render->GetCoastTexture());
            break;
        // Kinds 10, 13, 17, 19, 20, 21, 22, 26 and 29 bind nothing here and count as a success, so
        // SetMaterial goes on to the stages.
        default: break;
    }
    return !missing;
}

// Sets up the effect's parameters and then the two fixed-function texture stages. The order
// counts: the general stage setup and tint come first, because the cloud and shadow caster steps
// at the end overwrite parts of them.
void ShaderSystem::SetMaterial(const NuvorRenderRecord& material, float bloom) {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d) return;
    if (!BindMaterialValues(material, bloom)) return;
    const int32_t kind = m_current->GetNumber();
    gfx::Texture* base = TextureOf(material.diffuse);
    m_current->SetTexture(effectparam::BaseTex0, base);
    d->SetTexture(0, base);
    // Stage 0: texture x (lit or tint) colour, alpha from texture x tint.
    const uint32_t colourSource = Unlit(kind) ? tss::ArgTFactor : tss::ArgDiffuse;
    // With no base texture the stage passes its second argument through, so the mesh shows in its
    // plain colour and not multiplied by an empty stage. Alpha follows the same rule.
    d->SetTextureStageState(0, tss::ColorOp, base ? tss::OpModulate : tss::OpSelectArg2);
    d->SetTextureStageState(0, tss::ColorArg1, tss::ArgTexture);
    d->SetTextureStageState(0, tss::ColorArg2, colourSource);
    d->SetTextureStageState(0, tss::AlphaOp, base ? tss::OpModulate : tss::OpSelectArg2);
    d->SetTextureStageState(0, tss::AlphaArg1, tss::ArgTexture);
    d->SetTextureStageState(0, tss::AlphaArg2, tss::ArgTFactor);
    d->SetTextureStageState(0, tss::TexCoordIndex, 0);
    // Stage 1 is used by kinds with the light-mapped layout, since the other mesh layouts lack the
    // second coordinates it needs.
    const bool lightMapped = LayoutOf(kind) == kLightMapped;
    gfx::Texture* lightMap = lightMapped ? TextureOf(material.fourth) : nullptr;
    m_current->SetTexture(effectparam::LightMap, lightMap);
    d->SetTexture(1, lightMap);
    // Without a light map the stage is disabled, which ends the texture cascade after stage 0.
    d->SetTextureStageState(1, tss::ColorOp, lightMap ? tss::OpModulate : tss::OpDisable);
    d->SetTextureStageState(1, tss::ColorArg1, tss::ArgTexture);
    d->SetTextureStageState(1, tss::ColorArg2, tss::ArgCurrent);
    // The alpha argument is the current value, so stage 0's alpha passes through and the light map
    // changes colour alone.
    d->SetTextureStageState(1, tss::AlphaOp, lightMap ? tss::OpSelectArg1 : tss::OpDisable);
    d->SetTextureStageState(1, tss::AlphaArg1, tss::ArgCurrent);
    d->SetTextureStageState(1, tss::TexCoordIndex, 1);
    // Has to come before the two steps below: BindCloudLayer reads the tint back, and the casters
    // replace it.
    SetTint(material.tint);
    if (kind == NuvorCloudLayer::kCloudEffect) BindCloudLayer();
    if (IsShadowCaster(kind)) {
        // A flat silhouette in the caster pass's colour.
        NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
        // Opaque black is the silhouette's colour when there is no camera to ask.
        float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (camera)
            for (int i = 0; i < 4; ++i) colour[i] = std::clamp(camera->casterColor[i] / 255.0f, 0.0f, 1.0f);
        SetTint(colour);
        m_current->SetVector(ShaderEffect::RegistryKey("ShadowColor"), colour);
        // Both colour and alpha now come from the texture factor alone, so neither the base
        // texture nor the lighting shows in the silhouette.
        d->SetTextureStageState(0, tss::ColorOp, tss::OpSelectArg2);
        d->SetTextureStageState(0, tss::ColorArg2, tss::ArgTFactor);
        d->SetTextureStageState(0, tss::AlphaOp, tss::OpSelectArg2);
        d->SetTextureStageState(0, tss::AlphaArg2, tss::ArgTFactor);
        // Turns off the light map set above for kind 26, which would otherwise pattern the flat
        // colour.
        d->SetTextureStageState(1, tss::ColorOp, tss::OpDisable);
    }
}

// Works in one of three states: blending between the two weather slots, fading in a replacement
// texture, or showing one picture. The weather blend takes precedence, and a texture fade waits
// until it is over.
void ShaderSystem::BindCloudLayer() {
    gfx::RenderDevice* d = Device();
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    NuvorCloudLayer* clouds = render ? render->GetCloudLayer() : nullptr;
    if (!m_current || !d || !clouds) return;
    const bool blending = clouds->GetBlend() != 0.0f;
    // A texture replacement fades in while the weather is not blending.
    if (!blending && clouds->IsTextureFading()) clouds->AdvanceTextureFade(0.05f);
    // Asked again after the advance above, since that step may have finished the fade. The fade
    // moves by 0.05 at each call, so its speed depends on how often the clouds are drawn and not
    // on time.
    const bool fading = !blending && clouds->IsTextureFading();
    // The second component is how much of the second picture to show: the fade's progress, or the
    // weather blend, which is 0 when nothing is changing.
    const float scale[4] = {clouds->GetScale(), fading ? clouds->GetTextureFadeProgress() : clouds->GetBlend(), 0.0f, 0.0f};
    m_current->SetValue(effectparam::CloudScale, scale, 1);
    const int flag = clouds->GetWeatherFlag() ? 1 : 0;
    // With the flag at 1, a blend goes from slot 1 to slot 0, and slot 0 is also the one shown
    // when the blend is 0. During a fade slot 0 comes first and its replacement second.
    gfx::Texture* first = clouds->GetSlotTexture(blending ? flag : 1 - flag);
    gfx::Texture* second = blending ? clouds->GetSlotTexture(1 - flag)
                                    : (fading ? clouds->GetSlotReplacementTexture(1 - flag) : nullptr);
    // The texture parameters are reached by their distance from Tex0: 0 for the first picture, 1
    // and 2 for the stars, 3 for the noise and 4 for the second picture. Their numbers therefore
    // have to stay consecutive.
    m_current->SetTexture(effectparam::Tex0, first);
    m_current->SetTexture(effectparam::Tex0 + 4, second);
    // The noise volume for the programs of shader-model-2 devices, on stage 3.
    gfx::Texture* noise = g_pNuvorDevice && g_pNuvorDevice->SupportsShaderModel2() ? clouds->GetNoiseVolume() : nullptr;
    if (noise) {
        m_current->SetTexture(effectparam::Tex0 + 3, noise);
        d->SetTexture(3, noise);
    }
    // The night's two star pictures, for an effect whose pass samples them.
    if (g_pNuvorDevice && g_pNuvorDevice->IsNight())
        for (int i = 0; i < 2; ++i) m_current->SetTexture(effectparam::Tex0 + 1 + i, render->GetStarTexture(i));
    const float fog[4] = {clouds->GetSkyFogStart(), clouds->GetSkyFogEnd(), 0.0f, 0.0f};
    m_current->SetValue(effectparam::FogStartEnd, fog, 1);
    // The darkness rides in the tint's fourth component.
    const float* tint = m_current->GetVector(effectparam::TFactor);
    // Keeps the tint's colour as SetTint left it and puts the darkness in place of alpha. White
    // stands in when the parameter has no value yet.
    const float darkened[4] = {tint ? tint[0] : 1.0f, tint ? tint[1] : 1.0f, tint ? tint[2] : 1.0f, clouds->GetDarkness()};
    m_current->SetValue(effectparam::TFactor, darkened, 1);
    // The cloud pictures take the place of the mesh's own: the first on stage 0, the one it fades
    // to on stage 1 (read by the effect's program).
    if (first) d->SetTexture(0, first);
    // Set even when null, so no earlier texture stays on stage 1. If the first picture is missing,
    // stage 0 keeps the mesh's own texture.
    d->SetTexture(1, second);
}

// Gives the palette to the device for fixed-function blending and to the effect for its program.
// Kinds without a skinned layout are ignored, and SetTransforms must have run for the same mesh.
void ShaderSystem::SetBones(const gfx::Matrix4* palette, int32_t count) {
    gfx::RenderDevice* d = Device();
    if (!m_current || !d || !palette) return;
    const int32_t kind = m_current->GetNumber();
    const Layout layout = LayoutOf(kind);
    if (layout != kSkinned && layout != kSkinnedMin) return;
    // A negative count becomes 0, and a count above the device's palette is cut; vertices must not
    // point at bones beyond it.
    count = std::clamp<int32_t>(count, 0, int32_t(gfx::RenderDevice::kMaxPalette));
    // The fixed pipeline has no world of its own under blending: bones given without it get it here.
    const bool withoutWorld = kind == 5 || kind == 6 || kind == 19 || kind == 20;
    for (int32_t k = 0; k < count; ++k)
        d->SetTransform(ts::WorldMatrix(uint32_t(k)), withoutWorld ? palette[k] * m_cameraWorld : palette[k]);
    // Stays on until EndEffect, so a rigid mesh must not be drawn before that.
    d->SetRenderState(rs::IndexedVertexBlendEnable, 1);
    // The effect gets the palette as given, without the extra world: for kinds 5 and 6 it is
    // already in gmatWorldViewProj and would be applied twice.
    m_current->SetMatrixArray(effectparam::Bones, palette, count);
}

// With no effect selected nothing changes, not even the stage's texture matrix. EndEffect sets
// that matrix back to identity.
void ShaderSystem::SetUVShift(float u, float v) {
    if (!m_current) return;
    const float shift[4] = {u, v, 0.0f, 0.0f};
    m_current->SetVector(effectparam::UVShift, shift);
    if (gfx::RenderDevice* d = Device()) d->SetTransform(ts::Texture0, gfx::Translation(u, v, 0.0f));
}

// The count is the number SelectTechnique returned. With several passes this has to be called
// before drawing each one.
void ShaderSystem::ApplyPass(int32_t pass, int32_t count) {
    // Pass 0 of a one-pass technique was applied when it began.
    if (!m_current || count == 1) return;
    if (Telling()) Tell(StringFormat("pass %d of %d", pass, count));
    m_current->Pass(pass);
}

// Returns the device to the state that drawing outside the effects expects. The effect stays
// selected, but its technique is over. Leaving this out would carry blending, culling, textures
// and the eye-relative transforms into the next draw.
void ShaderSystem::EndEffect() {
    gfx::RenderDevice* d = Device();
    if (m_current) m_current->EndTechnique();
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
        // SetTransforms left a view with the eye added in front, which would misplace anything
        // drawn with a plain world matrix.
        if (NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr)
            d->SetTransform(ts::View, camera->GetView());
        d->SetFVF(0);
        d->SetRenderState(rs::Lighting, 1);
        // The fixed pipeline's fog comes back as the device keeps it, whatever a pass set.
        d->SetRenderState(rs::FogTableMode, fog::None);
        if (g_pNuvorDevice) d->SetRenderState(rs::FogVertexMode, uint32_t(g_pNuvorDevice->GetFogMode()));
        Tell("end effect");
    }
    // With the name cleared, the next SelectTechnique begins a technique again even if it works
    // out the same name.
    m_techniqueName.clear();
    m_passes = 0;
}

// ---- effect file names ----

namespace {

// Effects whose file has a variant per shader level.
bool IsVariant(int32_t id) { return id == 2 || id == 6 || id == 9 || id == 24 || id == 28; }

// Names without level suffix or extension; null for an unknown id. The ids here, in kEffects and
// in LoadOrder are the same set, so a new effect has to be added in all three places.
const char* BaseFileName(int32_t id) {
    switch (id) {
        case 1: return "skinningvertexonly";
        case 2: return "skinningminspec";
        case 3: return "skinningdiffusespecularreflectionlights";
        case 5: return "skinningalphanolight";
        case 6: return "skinningalphanolightminspec";
        case 7: return "terrain";
        case 8: return "diffusespecularreflectionlights";
        case 9: return "diffusespecularreflectionminspec";
        case 10: return "litdome";
        case 12: return "water";
        case 13: return "WaterReflection";
        case 16: return "HDRLighting";
        case 17: return "Particle";
        case 18: return "skinningnolightminspec";
        case 19: return "skinningprojectshadow";
        case 20: return "skinningprojectshadowmin";
        case 21: return "projectshadowrender";
        case 22: return "StaticProjectShadow";
        case 23: return "SkinningPointLight";
        case 24: return "SkinningMinPointLight";
        case 25: return "LightMap";
        case 26: return "LightMapProjectShadow";
        case 27: return "nolightmapwithlight";
        case 28: return "nolightmapwithlightmin";
        case 29: return "cloudactor";
        default: return nullptr;
    }
}

}  // namespace

// An unknown id gives an empty name. Effect 9 on shader model 2 becomes
// "diffusespecularreflectionminspec2020.fxo". When nvidia5200 is set that suffix is passed over,
// and with shader model 1 it gets "1111", the level TechniqueName also uses there. Ids without
// variants ignore all the flags.
std::string ShaderSystem::EffectFileName(int32_t id, bool shaderModel2, bool nvidia5200, bool shaderModel1,
                                         bool vertexShadersOnly) {
    const char* base = BaseFileName(id);
    if (!base) return std::string();
    std::string name = base;
    if (IsVariant(id)) {
        if (shaderModel2 && !nvidia5200) name += "2020";
        else if (shaderModel1) name += "1111";
        else if (vertexShadersOnly) name += "110";
    }
    return name + ".fxo";
}

// A fixed order that starts with effect 3, less the effects the device can't run, so LoadEffects
// never looks for a file that would not be used.
std::vector<int32_t> ShaderSystem::LoadOrder(bool shaderModel2) {
    std::vector<int32_t> order;
    for (int32_t id : {3, 1, 2, 5, 6, 7, 8, 9, 10, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        if (HasEffect(id, shaderModel2)) order.push_back(id);
    return order;
}

// Looks the id up without adding it, unlike GetEffect, so asking about an effect doesn't create
// it.
bool ShaderSystem::IsLoaded(int32_t id) const {
    auto found = m_effects.find(id);
    return found != m_effects.end() && found->second->IsLoaded();
}

void ShaderSystem::Clear() {
    // The current effect has to be forgotten before the map is emptied, or m_current would point
    // at a destroyed effect.
    OnResetDevice();
    m_effects.clear();
}

// Safe to repeat: effects already loaded are skipped. With no device the choices fall to those
// without shader model 2 and to file names without a suffix.
void ShaderSystem::LoadEffects(const std::string& rootPath) {
    NuvorDevice* device = g_pNuvorDevice;
    const bool shaderModel2 = device && device->SupportsShaderModel2();
    const std::string prefix = rootPath + "\\shaderbin\\";
    // A data folder without any effect folder draws with the built-in fixed-pipeline effects; one
    // that has the folder must have every file.
    if (!plat::DirectoryExists(rootPath + "\\shaderbin")) {
        if (NuvorEngineLog* log = NuvorEngineLog::GetInstance()) log->Log("no shaderbin folder: built-in effects\n");
        return;
    }
    for (int32_t id : LoadOrder(shaderModel2)) {
        if (IsLoaded(id)) continue;  // an id keeps its first record
        const std::string file =
            EffectFileName(id, shaderModel2, device && device->IsNvidia5200(), device && device->SupportsShaderModel1(),
                           device && device->HasVertexShadersOnly());
        std::vector<uint8_t> bytes;
        std::string error;
        ShaderEffect& effect = GetEffect(id);
        gfx::Result result = gfx::result::Ok;
        // Read, parse and compile run in this order and each starts only if the one before
        // succeeded, so the logged error belongs to the first step that failed.
        if (!plat::ReadWholeFile(prefix + file, bytes)) {
            result = gfx::result::NotFound;
            error = "no file";
        } else if (!effect.Parse(std::string(bytes.begin(), bytes.end()), error) ||
                   !effect.CompilePrograms(device ? device->GetD3DDevice() : nullptr, error)) {
            result = gfx::result::InvalidData;
        }
        // A missing or broken file is fatal. The cause is logged and the game told before the
        // message box, which can hold the program up until it is closed; then the process ends
        // with code 1.
        if (gfx::Failed(result)) {
            if (NuvorEngineLog* log = NuvorEngineLog::GetInstance())
                log->Log("effect %d %s: %s\n", id, file.c_str(), error.c_str());
            nuvor::ReportToGame(0, "shadercreationfail", "endgame");
            plat::ShowMessageBox(StringFormat("create shader  failed -- %x", uint32_t(result)), "error", 0);
            plat::ExitProcess(1);
        }
        if (NuvorEngineLog* log = NuvorEngineLog::GetInstance())
            log->Log("effect %d loaded from %s (%d techniques)\n", id, file.c_str(),
                     int(effect.GetTechniqueNames().size()));
    }
}
