// The effect files: their reader, and the effects' techniques and passes set on the device.
#include "EngineLib/Src/render/ShaderSystem.h"
#include "platform/gfx/CountedRef.h"

#include "app/base/StringFormat.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

using namespace gfx;

namespace {

// Declared ahead because ApplyLayerProgram compares technique names before the definition further
// down; both unnamed namespace blocks are one namespace within this source file.
std::string Lower(std::string text);

// That makes 12 + 12 + 4 + 2 x 8 = 44 bytes a vertex, the layout that buffers drawn after Activate
// must have.
constexpr uint32_t kTerrainVertexFormat = 0x252;  // position, normal, diffuse, two coordinate pairs

// Sets one texture stage completely enough for the terrain passes. The second alpha argument is
// not touched, so an alphaOp passed here should read the first one alone, as select-arg-1 does.
// The coordinate index is set to the stage's own number, so stage 1 samples with the second
// coordinate pair.
void Stage(RenderDevice& d, uint32_t stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2,
           uint32_t alphaOp, uint32_t alphaArg1) {
    d.SetTextureStageState(stage, tss::ColorOp, colorOp);
    d.SetTextureStageState(stage, tss::ColorArg1, colorArg1);
    d.SetTextureStageState(stage, tss::ColorArg2, colorArg2);
    d.SetTextureStageState(stage, tss::AlphaOp, alphaOp);
    d.SetTextureStageState(stage, tss::AlphaArg1, alphaArg1);
    d.SetTextureStageState(stage, tss::TexCoordIndex, stage);
}

// The factors are written even when blending goes off, so no earlier pass's factors stay behind on
// the device.
void Blend(RenderDevice& d, bool on, uint32_t source, uint32_t destination) {
    d.SetRenderState(rs::AlphaBlendEnable, on ? 1 : 0);
    d.SetRenderState(rs::SrcBlend, source);
    d.SetRenderState(rs::DestBlend, destination);
}

}  // namespace

// Turns a parameter name into the key under which textures are stored. The names in the table get
// their effectparam number; the rest fall back to their registry index, so "Tex0" gives 11 and
// "LayerTexture4" gives 26. The result 0 means no usable parameter, and callers test for it.
int32_t ShaderEffect::ParameterOf(const std::string& name) {
    static const std::map<std::string, int32_t> names = {
        {"gUVMatrix", effectparam::UVMatrix},       {"gUVMatrix2", effectparam::UVMatrix2},
        {"BaseTex0", effectparam::BaseTex0},        {"LayerTexture1", effectparam::LayerTexture1},
        {"LayerTexture2", effectparam::LayerTexture1 + 1}, {"LayerTexture3", effectparam::LayerTexture1 + 2},
        {"AlphaTexture1", effectparam::AlphaTexture1}, {"AlphaTexture2", effectparam::AlphaTexture1 + 1},
        {"AlphaTexture3", effectparam::AlphaTexture1 + 2}, {"LightMap", effectparam::LightMap},
        {"gFogColor", effectparam::FogColor}};
    auto found = names.find(name);
    if (found != names.end()) return found->second;
    // Every other parameter is numbered by its place in the registry.
    const int32_t key = RegistryKey(name);
    return key > 0 ? key : 0;
}

// Records one effect call on the device while recording is on. Callers that format numbers test
// Telling themselves first, which saves building the string when nobody listens.
void ShaderEffect::Tell(const std::string& text) {
    if (Telling()) m_device->RecordEffectCall(StringFormat("effect %d %s", m_number, text.c_str()));
}

// Ties the effect to a device and sets what the terrain passes share. A null device detaches it:
// ApplyPass, Pass and End then leave the device alone, while setters still store their values.
void ShaderEffect::Activate(RenderDevice* device) {
    m_device = device;
    if (!device) return;
    Tell("activate");
    device->SetFVF(kTerrainVertexFormat);
    device->SetTransform(ts::World, Matrix4::Identity());
    device->SetMaterial(Material());
    // With lighting off, the vertex diffuse colour goes unchanged into the texture stages, where
    // the passes read it as ArgDiffuse.
    device->SetRenderState(rs::Lighting, 0);
}

// Just stores the number; the device changes at the next BeginPass, so a technique has to be
// chosen before the pass it is meant for.
void ShaderEffect::SetTechnique(int32_t technique) {
    m_technique = technique;
    if (Telling()) Tell(StringFormat("technique %d", technique));
}

// Returns how many passes the caller has to draw for the current technique. The terrain sequence
// is SetTechnique, Begin, BeginPass and EndPass around the draws, then End.
int32_t ShaderEffect::Begin() {
    m_begun = true;
    Tell("begin");
    // The fog pass has no fixed-function form of its own: the light-map pass applies the device fog.
    return m_technique == terraintechnique::Fog ? 0 : 1;
}

// The pass number goes only into the record; what is set on the device depends on m_technique
// alone.
void ShaderEffect::BeginPass(int32_t pass) {
    if (Telling()) Tell(StringFormat("pass %d", pass));
    ApplyPass();
}

void ShaderEffect::EndPass() { Tell("end pass"); }

// Puts the device back to plain drawing after a terrain technique: no blending, no textures in
// stages 0 and 1, and stage 1 disabled.
void ShaderEffect::End() {
    m_begun = false;
    Tell("end");
    if (!m_device) return;
    RenderDevice& d = *m_device;
    // ApplyLayerProgram fills stages up to 7 and leaves a pixel program on. Both have to go, or
    // later fixed-function draws would still run through the program.
    if (m_programOn) {
        d.SetPixelProgram(0);
        for (uint32_t stage = 2; stage < RenderDevice::kMaxStages; ++stage) d.SetTexture(stage, nullptr);
        m_programOn = false;
    }
    Blend(d, false, blend::One, blend::Zero);
    d.SetTexture(0, nullptr);
    d.SetTexture(1, nullptr);
    Stage(d, 1, tss::OpDisable, tss::ArgTexture, tss::ArgCurrent, tss::OpDisable, tss::ArgTexture);
}

// Sets textures, stages and blending for the current technique. The multi-pass techniques draw the
// same ground repeatedly: base first, then each layer blended over it, then the light map
// multiplied in.
void ShaderEffect::ApplyPass() {
    if (!m_device) return;
    RenderDevice& d = *m_device;
    auto texture = [this](int32_t parameter) {
        auto found = m_textures.find(parameter);
        return found == m_textures.end() ? nullptr : found->second;
    };
    // Later passes redraw the same triangles at equal depth, so a strict less-than test would
    // reject them.
    d.SetRenderState(rs::ZFunc, cmp::LessEqual);
    switch (m_technique) {
        case terraintechnique::BaseNoFog:
            d.SetTexture(0, texture(effectparam::BaseTex0));
            d.SetTexture(1, nullptr);
            // Colour is the bare texture; the vertex colour supplies only the alpha, which has no
            // effect here because blending is off.
            Stage(d, 0, tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpDisable, tss::ArgTexture, tss::ArgCurrent, tss::OpDisable, tss::ArgTexture);
            Blend(d, false, blend::One, blend::Zero);
            break;
        case terraintechnique::LayerNoFog:
            // Layer colour over the first coordinates, its coverage from the alpha map's alpha.
            d.SetTexture(0, texture(effectparam::LayerTexture1));
            d.SetTexture(1, texture(effectparam::AlphaTexture1));
            Stage(d, 0, tss::OpSelectArg1, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            // Stage 1 passes the layer's colour through and replaces the alpha with the alpha
            // map's. At alpha 0.25 the blend below gives 0.25 of the layer plus 0.75 of the ground
            // already drawn.
            Stage(d, 1, tss::OpSelectArg1, tss::ArgCurrent, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgTexture);
            Blend(d, true, blend::SrcAlpha, blend::InvSrcAlpha);
            break;
        case terraintechnique::LightMapFog:
            // The light map (given as the base texture) multiplies what the earlier passes drew.
            d.SetTexture(0, nullptr);
            d.SetTexture(1, texture(effectparam::BaseTex0));
            Stage(d, 0, tss::OpSelectArg1, tss::ArgDiffuse, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpModulate, tss::ArgTexture, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgCurrent);
            // Source times destination plus nothing: a light value of 0.5 over a ground value of
            // 0.8 leaves 0.4. The source is the light map already multiplied by the vertex colour
            // in stage 1.
            Blend(d, true, blend::DestColor, blend::Zero);
            break;
        default:
            // A loaded effect file with a compiled program for this layer count takes precedence;
            // the fixed-function setup below is the fallback and shows the base layer without the
            // further ones.
            if (ApplyLayerProgram(d)) break;
            // Single pass: the base layer lit by the light map.
            d.SetTexture(0, texture(effectparam::BaseTex0));
            d.SetTexture(1, texture(effectparam::LightMap));
            Stage(d, 0, tss::OpModulate, tss::ArgTexture, tss::ArgDiffuse, tss::OpSelectArg1, tss::ArgDiffuse);
            Stage(d, 1, tss::OpModulate, tss::ArgTexture, tss::ArgCurrent, tss::OpSelectArg1, tss::ArgCurrent);
            Blend(d, false, blend::One, blend::Zero);
            break;
    }
}

// Draws all layers in one pass with a pixel program from the effect file. Returns false before
// touching the device when no file is loaded or no matching technique has a compiled program, so
// ApplyPass can fall back.
bool ShaderEffect::ApplyLayerProgram(RenderDevice& d) {
    if (!m_loaded) return false;
    // The single-pass technique of n layers by its device name, else by its plain one.
    const std::string named = ShaderSystem::TechniqueName(m_number, nullptr, m_technique, std::string(),
                                                          ShaderSystem::Instance().CurrentContext());
    const PassStates* pass = nullptr;
    // The outer loop runs over the names, so a device-specific technique wins over the plain one
    // wherever they stand in the file. Upper and lower case count as equal, and only the
    // technique's first pass is used.
    for (const std::string& wanted : {named, StringFormat("DM%d", m_technique)}) {
        for (const Technique& technique : m_techniques)
            if (Lower(technique.name) == Lower(wanted) && !technique.passes.empty() && technique.passes[0].program) {
                pass = &technique.passes[0];
                break;
            }
        if (pass) break;
    }
    if (!pass) return false;
    auto texture = [this](int32_t parameter) {
        auto found = m_textures.find(parameter);
        return found == m_textures.end() ? nullptr : found->second;
    };
    // Stage 0 the base layer, 1 the light map, 2-4 the further layers, 5-7 their alpha maps.
    d.SetTexture(0, texture(effectparam::BaseTex0));
    d.SetTexture(1, texture(effectparam::LightMap));
    for (int32_t n = 0; n < 3; ++n) {
        // m_technique counts the layers including the base. With 2, only n = 0 passes the test, so
        // stages 2 and 5 get textures and 3, 4, 6 and 7 are cleared of earlier ones.
        d.SetTexture(uint32_t(2 + n), n + 1 < m_technique ? texture(effectparam::LayerTexture1 + n) : nullptr);
        d.SetTexture(uint32_t(5 + n), n + 1 < m_technique ? texture(effectparam::AlphaTexture1 + n) : nullptr);
    }
    for (const auto& [state, value] : pass->states) d.SetRenderState(state, value);
    // Comes after the pass states on purpose of order: blending is off here even if the file's
    // pass turned it on.
    Blend(d, false, blend::One, blend::Zero);
    d.SetPixelProgram(pass->program);
    // Values are stored as floats and sent as vectors of four, so a matrix of 16 floats goes out
    // as 4 vectors.
    for (const auto& [key, values] : m_values)
        d.SetProgramConstant(RegistryName(key), values.data(), uint32_t(values.size() / 4));
    // Tells End that it has a program and the upper stages to clear.
    m_programOn = true;
    return true;
}

ShaderEffect::~ShaderEffect() {
    // Assigning null gives up the counted reference that each slot holds.
    for (auto& [parameter, texture] : m_textures) gfx::AssignCounted<Texture>(texture, nullptr);
}

// Keeps a counted reference to the texture under its key and gives up the one held before. The
// device sees it only when ApplyPass or Pass runs next.
void ShaderEffect::SetTexture(int32_t parameter, Texture* texture) {
    gfx::AssignCounted(m_textures[parameter], texture);
    if (Telling()) Tell(StringFormat("texture %d %s", parameter, texture ? "set" : "null"));
}

void ShaderEffect::SetTexture(const std::string& name, Texture* texture) {
    const int32_t parameter = ParameterOf(name);
    // Unknown names are ignored without an error. "gBones" has registry index 0 and so ends here
    // too.
    if (parameter == 0) return;
    gfx::AssignCounted(m_textures[parameter], texture);
    if (Telling()) Tell(StringFormat("texture %s %s", name.c_str(), texture ? "set" : "null"));
}

Texture* ShaderEffect::GetTexture(const std::string& name) const {
    auto found = m_textures.find(ParameterOf(name));
    return found == m_textures.end() ? nullptr : found->second;
}

// Stores the matrix under any key, but only keys inside the registry range also reach the pixel
// programs. Nothing is sent at once; the programs receive it when a pass is next applied.
void ShaderEffect::SetMatrix(int32_t parameter, const Matrix4& matrix) {
    m_matrices[parameter] = matrix;
    if (parameter >= 0 && parameter < kRegistrySize) m_values[parameter].assign(&matrix.m[0][0], &matrix.m[0][0] + 16);
    if (Telling()) Tell(StringFormat("matrix %d", parameter));
}

void ShaderEffect::SetMatrixArray(int32_t parameter, const Matrix4* matrices, int32_t count) {
    for (int32_t i = 0; i < count; ++i) m_matrices[parameter * 16 + i] = matrices[i];
    // The programs read an array of matrices as their rows, four vectors each.
    if (parameter >= 0 && parameter < kRegistrySize && count > 0) {
        std::vector<float>& rows = m_values[parameter];
        // The old rows go first, so a shorter array replaces a longer one completely. Three
        // matrices leave 48 floats, sent later as 12 vectors.
        rows.clear();
        for (int32_t i = 0; i < count; ++i) rows.insert(rows.end(), &matrices[i].m[0][0], &matrices[i].m[0][0] + 16);
    }
    if (Telling()) Tell(StringFormat("matrix array %d %d", parameter, count));
}

void ShaderEffect::SetVector(int32_t parameter, const float value[4]) {
    m_vectors[parameter] = Vector4{value[0], value[1], value[2], value[3]};
    // Registry keys reach the pass programs too.
    if (parameter >= 0 && parameter < kRegistrySize) {
        m_values[parameter].assign(value, value + 4);
        // A running technique has already received its constants in Pass, so a change has to be
        // sent directly to reach the next draw.
        if (m_begunTechnique && m_device) m_device->SetProgramConstant(RegistryName(parameter), value, 1);
    }
    if (Telling()) Tell(StringFormat("vector %d %.3f %.3f %.3f %.3f", parameter, value[0], value[1], value[2], value[3]));
}

// Points at the first of the four stored floats, or is null when the key was never set. A later
// SetVector on the same key changes what the pointer shows.
const float* ShaderEffect::GetVector(int32_t parameter) const {
    auto found = m_vectors.find(parameter);
    return found == m_vectors.end() ? nullptr : &found->second.x;
}

// ---- effect files ----

namespace {

// A name's position is its key, and Parse tests fixed key ranges, so inserting or reordering names
// shifts those ranges. A new name also needs kRegistrySize raised: an array with fewer names than
// its size ends in null pointers, which RegistryKey would compare as strings.
const char* const kRegistry[ShaderEffect::kRegistrySize] = {
    "gBones", "gUVMatrix", "gUVMatrix2", "gmatWorldViewProj", "gmatWorld", "gmatWorldView", "gmatViewProj",
    "gmatView", "gmatProjectShadow", "gmatReflectionTexture", "gPreetham.a_colorConvMat", "Tex0", "Tex1", "Tex2",
    "Tex3", "Tex4", "Tex5", "Tex6", "Tex7", "ShadowColor", "ShadowMap", "ShadowTable", "BaseTex0", "LayerTexture1",
    "LayerTexture2", "LayerTexture3", "LayerTexture4", "LayerTexture5", "LayerTexture6", "AlphaTexture1",
    "AlphaTexture2", "AlphaTexture3", "AlphaTexture4", "AlphaTexture5", "AlphaTexture6", "LightMap", "gRightVector",
    "gUpVector", "gTFactor", "geyePosition", "glightdir", "glightdiffuse", "gAmbient", "sun_vec", "sun_color",
    "gFogColor", "gPreetham.a_sunDirection", "gPreetham.a_thetaSun", "gPreetham.a_zenithDirection",
    "gPreetham.a_zenithColor", "gPreetham.a_A", "gPreetham.a_B", "gPreetham.a_C", "gPreetham.a_D", "gPreetham.a_E",
    "gLightVec", "gDiffuse", "lights.vDir", "lights.vPos", "lights.vDiffuse", "lights.vAttenuation", "lights.vSpot",
    "material.specular", "material.diffuse", "gHemiGround", "gHemiSky", "light2dir", "light2color", "light3dir",
    "light3color", "gUVShift", "gMeshScale", "uv_data", "cloudcolor", "gFogStartEnd", "g_fBloomScale",
    "g_fOriginScale", "g_fStarScale", "g_fMiddleGray", "gPreetham.a_exposure", "lights.fRange", "material.power",
    "gHemiScale", "gDiffuseScale", "gScale", "Staticlights.fRange", "time_0_X", "g_avSampleOffsets",
    "g_avSampleWeights", "g_PerObjBloomScale", "gBaseColour",
    "gLightColour"};

// The pass states an effect file may set, by their names.
const std::map<std::string, uint32_t>& StateNames() {
    static const std::map<std::string, uint32_t> names = {
        {"ZEnable", rs::ZEnable},           {"ZWriteEnable", rs::ZWriteEnable}, {"ZFunc", rs::ZFunc},
        {"AlphaTestEnable", rs::AlphaTestEnable}, {"AlphaRef", rs::AlphaRef}, {"AlphaFunc", rs::AlphaFunc},
        {"AlphaBlendEnable", rs::AlphaBlendEnable}, {"SrcBlend", rs::SrcBlend}, {"DestBlend", rs::DestBlend},
        {"CullMode", rs::CullMode},         {"Lighting", rs::Lighting},       {"FogEnable", rs::FogEnable},
        {"TextureFactor", rs::TextureFactor}};
    return names;
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Gives an empty string for a key out of range, so the result can be used as text without a null
// test.
const char* ShaderEffect::RegistryName(int32_t key) {
    return key >= 0 && key < kRegistrySize ? kRegistry[key] : "";
}

// Linear, case-sensitive search; -1 means not found, because 0 is a real key here, unlike in
// ParameterOf.
int32_t ShaderEffect::RegistryKey(const std::string& name) {
    for (int32_t key = 0; key < kRegistrySize; ++key)
        if (name == kRegistry[key]) return key;
    return -1;
}

// Reads an effect file line by line: the first word chooses the action, and pass, state, sampler
// and pixel lines apply to the latest technique or pass. Everything is gathered in local variables
// and moved into the effect at the end, so a failed parse leaves the earlier techniques in use.
// Programs are only stored as text here; CompilePrograms has to follow before they can draw. Empty
// text is accepted and yields no techniques.
bool ShaderEffect::Parse(const std::string& text, std::string& error) {
    std::vector<Technique> techniques;
    std::vector<std::pair<size_t, std::string>> aliases;
    std::vector<bool> declared(kRegistrySize, false);
    size_t at = 0;
    int line = 0;
    bool inPixel = false;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (inPixel) {
            // The program's text stands as written up to a line holding only "end".
            size_t first = row.find_first_not_of(" \t\r");
            size_t last = row.find_last_not_of(" \t\r");
            if (first != std::string::npos && row.substr(first, last - first + 1) == "end") {
                inPixel = false;
                // Only "end" directly after "pixel" counts as empty; a blank line already adds a
                // newline to the text. The check matters because an empty text elsewhere means
                // that the pass has no program.
                if (techniques.back().passes.back().pixel.empty()) {
                    error = StringFormat("line %d: an empty pixel program", line);
                    return false;
                }
            } else {
                techniques.back().passes.back().pixel += row + "\n";
            }
            continue;
        }
        // A # starts a comment running to the end of the line. Program text never gets here, so a
        // # inside it is kept.
        if (size_t hash = row.find('#'); hash != std::string::npos) row.resize(hash);
        std::vector<std::string> words;
        for (size_t i = 0; i < row.size();) {
            while (i < row.size() && std::isspace(static_cast<unsigned char>(row[i]))) ++i;
            size_t j = i;
            while (j < row.size() && !std::isspace(static_cast<unsigned char>(row[j]))) ++j;
            if (j > i) words.push_back(row.substr(i, j - i));
            i = j;
        }
        if (words.empty()) continue;
        // Puts the line number in front of the reason and returns false, so each error can leave
        // Parse in one statement.
        const auto fail = [&](const char* why) {
            error = StringFormat("line %d: %s", line, why);
            return false;
        };
        const std::string& word = words[0];
        if (word == "technique") {
            // Further names draw the same passes (a pass of the water reflection named apart).
            if (words.size() < 2) return fail("a technique takes a name");
            techniques.push_back(Technique{words[1], {}});
            // The technique has no passes yet, so only its index and the extra name are noted.
            // "technique A B C" as the first technique stores (0, B) and (0, C). An index stays
            // valid when the vector grows, where a pointer would not.
            for (size_t n = 2; n < words.size(); ++n) aliases.emplace_back(techniques.size() - 1, words[n]);
        } else if (word == "pass") {
            if (techniques.empty()) return fail("a pass belongs to a technique");
            std::vector<PassStates>& passes = techniques.back().passes;
            if (words.size() == 1) {
                passes.emplace_back();
            } else {
                // "pass like K": the technique's pass K again (the shore's waves draw one program each).
                char* rest = nullptr;
                // K counts from 0 and must name a pass already begun. With any other wording rest
                // stays null and the test below fails. The minus sign is tested separately because
                // strtoul accepts it and wraps the value around.
                const unsigned long k = words.size() == 3 && words[1] == "like" ? std::strtoul(words[2].c_str(), &rest, 10) : 0;
                if (!rest || *rest != '\0' || words[2][0] == '-' || k >= passes.size())
                    return fail("a pass takes nothing, or \"like\" and an earlier pass of its technique");
                // Copies the states, samplers and program text read so far. Later state and
                // sampler lines extend the copy alone, and a copy that brought a program cannot
                // take another.
                passes.push_back(passes[k]);
            }
        } else if (word == "state") {
            if (words.size() != 3 || techniques.empty() || techniques.back().passes.empty())
                return fail("a state belongs to a pass and takes a name and a value");
            auto state = StateNames().find(words[1]);
            if (state == StateNames().end()) return fail("unknown state");
            char* rest = nullptr;
            // strtoul reports overflow through errno but does not clear it on success, so an old
            // error would otherwise reject a good number.
            errno = 0;
            // Base 0 reads the prefix: "0x10" is 16, "010" is octal 8 and "10" is ten. The
            // comparison with 0xFFFFFFFF matters where unsigned long has 64 bits.
            const unsigned long value = std::strtoul(words[2].c_str(), &rest, 0);
            if (errno != 0 || !rest || *rest != '\0' || value > 0xFFFFFFFFul || words[2][0] == '-')
                return fail("a state value is a number");
            techniques.back().passes.back().states.emplace_back(state->second, uint32_t(value));
        } else if (word == "pixel") {
            if (words.size() != 1 || techniques.empty() || techniques.back().passes.empty() ||
                !techniques.back().passes.back().pixel.empty())
                return fail("a pass has at most one pixel program");
            inPixel = true;
        } else if (word == "sampler") {
            if (words.size() != 3 || techniques.empty() || techniques.back().passes.empty())
                return fail("a sampler belongs to a pass and takes a stage and a parameter");
            if (words[1].size() != 1 || words[1][0] < '0' || words[1][0] > '7') return fail("a sampler stage is 0 to 7");
            // Uses the same name lookup as SetTexture by name, so Pass finds the texture under the
            // key stored here.
            const int32_t parameter = ParameterOf(words[2]);
            if (parameter == 0) return fail("unknown sampler parameter");
            techniques.back().passes.back().samplers.emplace_back(uint32_t(words[1][0] - '0'), parameter);
        } else if (word == "parameter") {
            if (words.size() != 2) return fail("a parameter takes one name");
            const int32_t key = RegistryKey(words[1]);
            if (key < 0) return fail("unknown parameter");
            // The sky's and the terrain's own names are registered by their effect alone.
            const bool sky = key == 10 || (key >= 46 && key <= 54), layers = key >= 23 && key <= 34;
            // The line is accepted either way, but the name may stay undeclared. "LayerTexture2"
            // has key 24: effect 7 declares it, while in effect 3 HasParameter(24) remains false.
            if ((!sky || GetNumber() == 10) && (!layers || GetNumber() == 7)) declared[size_t(key)] = true;
        } else {
            return fail("unknown word");
        }
    }
    if (inPixel) {
        error = "a pixel program without its end";
        return false;
    }
    // BeginTechnique applies pass 0 and ApplyLayerProgram looks at the first pass, so a technique
    // without passes is refused here.
    for (const Technique& technique : techniques)
        if (technique.passes.empty()) {
            error = "technique " + technique.name + " has no pass";
            return false;
        }
    // Runs once every pass is complete, since each alias gets its own copy. Aliases land behind
    // the written techniques, so the first technique in the file stays at the front as the last
    // fallback.
    for (const auto& [index, name] : aliases) techniques.push_back(Technique{name, techniques[index].passes});
    m_techniques = std::move(techniques);
    m_declared = std::move(declared);
    // The pointer referred to an element of the technique list just replaced, so it must not
    // outlive it.
    m_begunTechnique = nullptr;
    m_techniqueName.clear();
    m_loaded = true;
    return true;
}

// True for names the loaded file declared and this effect accepts; a key out of range gives false.
bool ShaderEffect::HasParameter(int32_t key) const {
    return key >= 0 && key < kRegistrySize && m_declared[size_t(key)];
}

std::vector<std::string> ShaderEffect::GetTechniqueNames() const {
    std::vector<std::string> names;
    for (const Technique& technique : m_techniques) names.push_back(technique.name);
    return names;
}

// Starts a technique of the loaded file, applies its first pass and returns its pass count, or 0
// when there are no techniques. The caller moves on to later passes with Pass and finishes with
// EndTechnique.
int32_t ShaderEffect::BeginTechnique(const std::string& name) {
    // Asking again for the running technique changes nothing, not even the pass: after Pass(1) it
    // stays at pass 1.
    if (m_begunTechnique && Lower(name) == Lower(m_techniqueName)) return int32_t(m_begunTechnique->passes.size());
    if (m_techniques.empty()) return 0;
    if (m_begunTechnique) EndTechnique();
    const auto find = [this](const std::string& wanted) -> const Technique* {
        for (const Technique& technique : m_techniques)
            if (Lower(technique.name) == Lower(wanted)) return &technique;
        return nullptr;
    };
    const Technique* technique = find(name);
    // An unknown name falls back to "DM1", then to the first technique of the file, so a nonempty
    // list always yields something to draw.
    if (!technique) technique = find("DM1");
    if (!technique) technique = &m_techniques.front();
    m_begunTechnique = technique;
    // Keeps the name asked for, not the one found. A repeated request for an unknown name then
    // matches the early return above instead of restarting the fallback.
    m_techniqueName = name;
    if (Telling()) Tell("begin technique " + technique->name);
    Pass(0);
    return int32_t(technique->passes.size());
}

// Applies one pass of the running technique: its states, textures, program and stored constants.
// Without a running technique, or with an index out of range, it does nothing.
void ShaderEffect::Pass(int32_t index) {
    if (!m_begunTechnique || index < 0 || index >= int32_t(m_begunTechnique->passes.size())) return;
    if (Telling()) Tell(StringFormat("apply pass %d", index));
    if (!m_device) return;
    const PassStates& pass = m_begunTechnique->passes[size_t(index)];
    for (const auto& [state, value] : pass.states) m_device->SetRenderState(state, value);
    // A sampler whose texture is missing or null is skipped, and the stage keeps the texture it
    // had.
    for (const auto& [stage, parameter] : pass.samplers)
        if (auto found = m_textures.find(parameter); found != m_textures.end() && found->second)
            m_device->SetTexture(stage, found->second);
    // A pass without a program sets 0, which switches off the program of the pass before it.
    m_device->SetPixelProgram(pass.program);
    // Values set while no technique was running were only stored, so the whole set is sent with
    // each programmed pass.
    if (pass.program)
        for (const auto& [key, values] : m_values)
            m_device->SetProgramConstant(RegistryName(key), values.data(), uint32_t(values.size() / 4));
}

// Compiles the program text of every pass, aliases and copied passes included, each for itself. It
// stops at the first failure with the technique's name in error; passes after that one are not
// reached.
bool ShaderEffect::CompilePrograms(gfx::RenderDevice* device, std::string& error) {
    for (Technique& technique : m_techniques)
        for (PassStates& pass : technique.passes) {
            pass.program = 0;
            // Passes without text keep program 0. With a null device this holds for all of them,
            // and the result is still true.
            if (pass.pixel.empty() || !device) continue;
            std::string why;
            pass.program = device->CreatePixelProgram(pass.pixel, why);
            if (!pass.program) {
                error = "technique " + technique.name + ": " + why;
                return false;
            }
        }
    return true;
}

// Stores a value of one or more four-float vectors under a registry key; values must hold vectors
// x 4 floats. Keys out of range and counts below 1 are ignored.
void ShaderEffect::SetValue(int32_t key, const float* values, int32_t vectors) {
    if (key < 0 || key >= kRegistrySize || vectors <= 0) return;
    m_values[key].assign(values, values + size_t(vectors) * 4);
    // Single vectors are mirrored, so GetVector returns the same value as GetValue.
    if (vectors == 1) m_vectors[key] = Vector4{values[0], values[1], values[2], values[3]};
    if (Telling()) Tell(StringFormat("value %s %d", RegistryName(key), vectors));
    // While a technique runs, the next draw sees it.
    if (m_begunTechnique && m_device) m_device->SetProgramConstant(RegistryName(key), values, uint32_t(vectors));
}

// Null when nothing was stored for the key. The vector holds plain floats, four for each vector
// set.
const std::vector<float>* ShaderEffect::GetValue(int32_t key) const {
    auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

// Ends the running technique and may be called when none runs. Only the pixel program is taken off
// the device; render states and textures set by the passes remain for the next user to set.
void ShaderEffect::EndTechnique() {
    if (!m_begunTechnique) return;
    Tell("end technique");
    if (m_device) m_device->SetPixelProgram(0);
    // From here SetValue and SetVector only store, until BeginTechnique sends the stored values
    // again.
    m_begunTechnique = nullptr;
    m_techniqueName.clear();
}
