/*
 * Developer tools for trying out effects on the local player: two shell commands that list and
 * start effect templates, a key-driven test light, and a text command that plays catalogue rows.
 * The shell commands are created and registered once the effect system and registry are up, and
 * stay owned here until released. The light keeps its settings in one shared record that each
 * tuning pass edits, then copies into the player's hit light. The text command turns words into a
 * type code, key and limit, which the catalogue player resolves into rows.
 */
#include "effectengine/EffectCommands.h"

#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/DebugShapes.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "app/state/DebugLogs.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "platform/DirectInput.h"
#include "platform/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace {
// Sole owner of the command objects; the registry is handed bare pointers. Growing the vector
// moves the unique_ptrs but not the commands, so pointers registered earlier stay valid until the
// vector is cleared.
std::vector<std::unique_ptr<ShellCommand>>& OwnedCommands() {
    static std::vector<std::unique_ptr<ShellCommand>> commands;
    return commands;
}

// The text travels as an argument of "%s", so a percent sign in a template name is printed and not
// read as a format. Returns false when there is no console.
bool Print(const std::string& text) {
    CEffectConsole* console = CEffectConsole::HasInstance() ? CEffectConsole::Instance() : nullptr;
    return console && console->Print("%s", text.c_str());
}

// Empty text and signs fail: "12" passes, "-5" does not. The cast matters because isdigit is
// undefined for negative char values.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

namespace EffectCommands {

// The index printed before each name is the number trigger_effect takes, since both commands read
// the same name list.
void EC_SHOW_ALL_EFFECTS::Execute(const std::vector<std::string>&) {
    std::vector<std::string> names;
    GetEffectTemplateNames(names);
    Print("==========================================================\n");
    Print(" EffectTemplateManager Debuging Infomations :\n");
    Print("----------------------------------------------------------\n");
    Print(" Total System Templates (" + std::to_string(names.size()) + ")\n");
    for (size_t i = 0; i < names.size(); ++i) Print(" (" + std::to_string(i) + ") : " + names[i] + "\n");
    Print("==========================================================\n");
}

// words[0] is the command itself, so a valid call has exactly two words. Without a local player a
// number in range does nothing and prints nothing.
void EC_TRIGER_EFFECT::Execute(const std::vector<std::string>& words) {
    if (words.size() != 2) {
        Print("Operation spec : trigger_effect EffectNO\n");
        return;
    }
    const long long n = std::atoll(words[1].c_str());
    std::vector<std::string> names;
    GetEffectTemplateNames(names);
    // The signed comparison rejects negative numbers before the cast to size_t could turn them
    // into huge indices.
    if (n >= 0 && n < (long long)names.size()) {
        CPlayer* player = g_pPlayerEntity;
        if (!player) return;
        Print("Effect Rendering... (" + names[size_t(n)] + ")\n");
        CreateEffectByTemplateName(player, 0, names[size_t(n)], player->GetEffectList());
        return;
    }
    // The size becomes an int before 1 is subtracted, so an empty list prints [ 0 , -1] and not a
    // wrapped unsigned value.
    Print("Check a EffectRange [ 0 , " + std::to_string(int(names.size()) - 1) + "]!!!\n");
}

}  // namespace EffectCommands

EffectTestLight& GetEffectTestLight() {
    static EffectTestLight light;
    return light;
}

// Returns false and registers nothing unless both the effect system and the registry exist, so it
// has to run after they are set up.
bool RegisterEffectCommands() {
    if (!IsEffectSystemUp() || !ShellCommandRegistry::HasInstance()) return false;
    ShellCommandRegistry* registry = ShellCommandRegistry::Instance();
    auto& owned = OwnedCommands();
    owned.push_back(std::make_unique<EffectCommands::EC_SHOW_ALL_EFFECTS>());
    registry->Add(owned.back().get());
    owned.push_back(std::make_unique<EffectCommands::EC_TRIGER_EFFECT>());
    registry->Add(owned.back().get());
    return true;
}

void ReleaseEffectCommands() { OwnedCommands().clear(); }

void UpdateEffectConsole() {
    if (CEffectConsole::HasInstance()) CEffectConsole::Instance()->RunPending();
}

// While the console variable is 0 this returns before reading keys or touching the player's light.
void UpdatePointLightTestMode() {
    if (GetCVarValue("POINT_LIGHT_TEST_MODE") == 0.0) return;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    EffectTestLight& light = GetEffectTestLight();
    auto down = [](uint32_t vk) { return plat::AsyncKeyDown(vk); };
    // One else-if chain, so a single key acts per call and the earliest in the chain wins: F2
    // beats the rest, and Z beats X when both are held.
    if (down(plat::VK_F2)) {
        // Switching on restores these starting values, 200 units above the player's current
        // position, so earlier adjustments are dropped.
        if (!light.on) {
            light.second = 0;
            light.position = {player->position.x, player->position.y + 200.0f, player->position.z};
            light.colour = {1.0f, 1.0f, 1.0f};
            light.attenuation[0] = 0.0f;
            light.attenuation[1] = 0.001f;
            light.attenuation[2] = 0.0f;
            light.intensity = 0.8f;
            light.range = 300;
        }
        light.on = light.on ? 0 : 1;
    } else if (down('Z')) light.position.x += 2.0f;
    else if (down('X')) light.position.x -= 2.0f;
    else if (down('C')) light.position.y += 2.0f;
    else if (down('V')) light.position.y -= 2.0f;
    else if (down('B')) light.position.z += 2.0f;
    else if (down('N')) light.position.z -= 2.0f;
    else if (down('A')) light.colour.x = Clamp01(light.colour.x + 0.01f);
    else if (down('S')) light.colour.x = Clamp01(light.colour.x - 0.01f);
    else if (down('D')) light.colour.y = Clamp01(light.colour.y + 0.01f);
    else if (down('F')) light.colour.y = Clamp01(light.colour.y - 0.01f);
    else if (down('G')) light.colour.z = Clamp01(light.colour.z + 0.01f);
    else if (down('H')) light.colour.z = Clamp01(light.colour.z - 0.01f);
    else if (down('Q')) light.attenuation[1] += 0.00001f;
    else if (down('W')) light.attenuation[1] -= 0.00001f;
    // The record goes into the player's point light; its spare word has no field there.
    auto& target = player->hitLight;
    // Copied even when the test light is off, so that switching off also reaches the player's
    // light; the early return must stay below this block.
    target.on = light.on != 0;
    target.second = light.second;
    target.intensity = light.intensity;
    target.range = float(light.range);
    target.position = {light.position.x, light.position.y, light.position.z};
    target.colour = {light.colour.x, light.colour.y, light.colour.z};
    for (int i = 0; i < 3; ++i) target.attenuation[i] = light.attenuation[i];
    if (!light.on) return;
    QueueDebugText(10, 330, "Color = (%f,%f,%f)", light.colour.x, light.colour.y, light.colour.z);
    QueueDebugText(10, 360, "Attenuation = (%f)", light.attenuation[1]);
    // Clamps, scales to 0..255 and drops the fraction. Colour (1, 0.5, 0) gives 255, 127 and 0,
    // packed with full alpha as 0xFFFF7F00.
    auto channel = [](float v) { return uint32_t(Clamp01(v) * 255.0f); };
    const uint32_t colour = 0xFF000000u | channel(light.colour.x) << 16 | channel(light.colour.y) << 8 | channel(light.colour.z);
    DrawDebugCylinder(light.position, 10.0f, 10.0f, 8, colour, {0.0f, 0.0f, 0.0f});
}

// Returns the number of rows passed to CreateEffectByName, whatever that call yields; 0 without a
// player, a catalogue or a known type.
int PlayCatalogueEffects(int type, int key, int limit) {
    CPlayer* player = g_pPlayerEntity;
    const CGameEffectTable* catalogue = CGameEffectTable::GetInstance();
    if (!player || !catalogue) return 0;
    // The limit is counted afresh in each call of this lambda, so type -1, which calls it twice,
    // can start up to twice the limit: with limit 5, at most 10 rows.
    auto play = [&](int code, int32_t owner, bool allOwners) {
        std::vector<GameEffectInfo> rows;
        catalogue->CollectRows(code, owner, allOwners, rows);
        int started = 0;
        for (const GameEffectInfo& row : rows) {
            // At most limit rows start.
            if (limit > 0 && started >= limit) break;
            CreateEffectByName(player, 0, row, player->GetEffectList(), nullptr, 0);
            ++started;
        }
        return started;
    };
    switch (type) {
    case 1:
    // For types 1 and 2 a key of 0 or less means the rows of all owners. The types in the next
    // case pass the key on as it is, 0 included.
    case 2: return play(type, key, key <= 0);
    case 3: case 4: case 5: case 6: case 8: case 9: return play(type, key, false);
    case -1: return play(1, 0, true) + play(2, 0, true);
    default: return 0;
    }
}

void ClearLocalPlayerEffects() {
    if (CPlayer* player = g_pPlayerEntity)
        if (CEntityEffectList* list = player->GetEffectList()) list->Clear();
}

// Returns true once the words are understood, even if no effect started; false for an unknown type
// word or a key that is not all digits. "close" and "all" ignore the key.
bool RunCreateEffectCommand(const std::string& typeWord, const std::string& key, const std::string& limit) {
    // The type words are taken in any letter case.
    std::string type = typeWord;
    for (char& c : type) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (type == "close") {
        ClearLocalPlayerEffects();
        return true;
    }
    // A missing or non-numeric limit becomes 0, which means no limit. Larger numbers are capped at
    // 0x7FFFFFFF before narrowing, so "3000000000" becomes 2147483647 and not a negative int.
    const int count = AllDigits(limit) ? int(std::min(std::strtoll(limit.c_str(), nullptr, 10), 0x7FFFFFFFLL)) : 0;
    if (type == "all") {
        PlayCatalogueEffects(-1, -1, count);
        return true;
    }
    // The codes must match the cases in PlayCatalogueEffects; a code without a case there would
    // start nothing while this command still returned true.
    static const std::pair<const char*, int> kTypes[] = {{"skill", 2}, {"monster", 1}, {"item", 3}, {"pet", 5},
                                                         {"etc", 4},   {"statue", 8},  {"trap", 6}, {"npc", 9}};
    for (const auto& [word, code] : kTypes) {
        if (type != word) continue;
        if (!AllDigits(key)) return false;
        // The digit check rules out negative keys, so "0" is the way to ask for all owners: "skill
        // 0 3" starts at most three rows of type 2.
        PlayCatalogueEffects(code, int(std::min(std::strtoll(key.c_str(), nullptr, 10), 0x7FFFFFFFLL)), count);
        return true;
    }
    return false;
}
