#pragma once
// Tools of effect authors: the effect console's "show_all_effects" and "trigger_effect", the point
// light tuning mode of "POINT_LIGHT_TEST_MODE", and the catalogue player behind "/createeffect".
#include "Etc/EffectEngine/Src/EffectConsole.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EffectCommands {

class EC_SHOW_ALL_EFFECTS : public ShellCommand {
public:
    EC_SHOW_ALL_EFFECTS() : ShellCommand("show_all_effects", "show a registed effect list") {}
    void Execute(const std::vector<std::string>& words) override;
};

class EC_TRIGER_EFFECT : public ShellCommand {
public:
    EC_TRIGER_EFFECT() : ShellCommand("trigger_effect", "trigger a effect") {}
    void Execute(const std::vector<std::string>& words) override;
};

}  // namespace EffectCommands

// The test light of the tuning mode.
struct EffectTestLight {
    uint8_t on = 0, second = 0;
    float intensity = 0.0f;
    uint32_t reserved = 0;
    gfx::Vector3 position, colour;
    float attenuation[3] = {0, 0, 0};
    int range = 0;
};
EffectTestLight& GetEffectTestLight();

// Registers the two console commands when the console's registry exists; false without one.
bool RegisterEffectCommands();
// Frees the registered commands (at the effect system's shutdown).
void ReleaseEffectCommands();
// Once a frame from the game frame: the lines typed on the console, then the tuning mode.
void UpdateEffectConsole();
void UpdatePointLightTestMode();
// Plays catalogue rows of a type on the local player (limit 0 or less: all); the number started.
int PlayCatalogueEffects(int type, int key, int limit);
void ClearLocalPlayerEffects();
// The developer command's words after "createeffect": type, key and limit; false when it stops.
bool RunCreateEffectCommand(const std::string& type, const std::string& key, const std::string& limit);
