// Feeds arbitrary text to the effect-file reader: it must never fail to stop, and what it accepts
// has techniques with passes and only registry parameters. An accepted effect then runs as the
// renderer runs it on a recording device: its pass programs compiled, every registry value and a
// texture set, each technique's passes applied (states, samplers, programs), and the terrain's
// fixed-function and layer-program techniques begun and ended.
#include "EngineLib/Src/render/ShaderSystem.h"
#include "FuzzDevice.h"

#include <cstdint>
#include <string>

namespace {

void RunOnDevice(const std::string& text) {
    // As the terrain's effect, whose layer techniques look for the file's programs by name.
    ShaderEffect effect(ShaderEffect::kTerrain);
    std::string error;
    if (!effect.Parse(text, error)) __builtin_trap();
    gfx::RecordingDevice& device = fuzzkit::RecordingDevice();
    // The device is shared by every input: what it recorded for the last one goes (it grew to 1 GB).
    device.calls.clear();
    device.clears.clear();
    if (!effect.CompilePrograms(&device, error) && error.empty()) __builtin_trap();
    effect.Activate(&device);
    // The texture is the effect's to keep: it outlives the caller's reference.
    gfx::Texture* texture = nullptr;
    if (gfx::Succeeded(device.CreateTexture(4, 4, 1, 0, gfx::fmt::A8R8G8B8, gfx::pool::Managed, &texture)) && texture) {
        for (const char* name : {"BaseTex0", "LayerTexture1", "AlphaTexture1", "LightMap", "Tex0", "ShadowMap"})
            effect.SetTexture(name, texture);
        effect.SetTexture(effectparam::LayerTexture1 + 1, texture);
        effect.SetTexture(effectparam::AlphaTexture1 + 1, texture);
        texture->Release();
    }
    const float values[8] = {0.5f, 0.25f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    const gfx::Matrix4 identity = gfx::Matrix4::Identity();
    for (int32_t key = 0; key < ShaderEffect::kRegistrySize; ++key) effect.SetValue(key, values, 1 + key % 2);
    effect.SetVector(effectparam::FogColor, values);
    effect.SetMatrix(effectparam::UVMatrix, identity);
    effect.SetMatrixArray(effectparam::Bones, &identity, 1);
    for (const std::string& name : effect.GetTechniqueNames()) {
        const int32_t passes = effect.BeginTechnique(name);
        for (int32_t pass = 0; pass < passes; ++pass) effect.Pass(pass);
        effect.SetValue(effectparam::TFactor, values, 1);
        effect.EndTechnique();
    }
    // The terrain's own techniques, then the layer counts that look for a program of the file's.
    for (int32_t technique : {terraintechnique::BaseNoFog, terraintechnique::LightMapFog, terraintechnique::LayerNoFog,
                              terraintechnique::Fog, 1, 2, 3, 4}) {
        effect.SetTechnique(technique);
        const int32_t passes = effect.Begin();
        for (int32_t pass = 0; pass < passes; ++pass) {
            effect.BeginPass(pass);
            effect.EndPass();
        }
        effect.End();
    }
    if (!effect.GetTexture("BaseTex0") && texture) __builtin_trap();
    effect.Activate(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShaderEffect effect(3);
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!effect.Parse(text, error)) {
        if (error.empty() || effect.IsLoaded()) __builtin_trap();
        return 0;
    }
    const std::vector<std::string> names = effect.GetTechniqueNames();
    const int32_t passes = effect.BeginTechnique(names.empty() ? std::string("DM1") : names.front());
    if (!names.empty() && passes < 1) __builtin_trap();
    for (int32_t pass = 0; pass < passes; ++pass) effect.Pass(pass);
    for (int32_t key = -1; key <= ShaderEffect::kRegistrySize; ++key)
        if ((key < 0 || key >= ShaderEffect::kRegistrySize) && effect.HasParameter(key)) __builtin_trap();
    effect.EndTechnique();
    RunOnDevice(text);
    return 0;
}
