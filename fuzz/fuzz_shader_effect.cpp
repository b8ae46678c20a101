// Feeds arbitrary text to the effect-file reader: it must never fail to stop, and what it accepts
// has techniques with passes and only registry parameters.
#include "EngineLib/Src/render/ShaderSystem.h"

#include <cstdint>
#include <string>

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
    return 0;
}
