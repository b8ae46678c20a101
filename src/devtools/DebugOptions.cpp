#include "devtools/DebugOptions.h"

#include "utility/XmlText.h"

#include <cstring>

namespace {

constexpr const char* kOptionNames[DebugOptions::kBitCount] = {
    "use_log_file", "use_log_console", "use_log_output_debug", "use_ui_texture_delayed",
    "use_skill_icon_load_delayed", "use_narrow_sector", "use_disable_effect_check", "use_disable_light_map",
    "use_disable_entity_load", "use_disable_human_man", "use_disable_human_woman", "use_disable_elf_man",
    "use_disable_elf_woman", "use_disable_halfelf_man", "use_disable_halfelf_woman", "use_disable_dekan_man",
    "use_disable_dekan_woman", "use_disable_darkelf_man", "use_disable_darkelf_woman", "use_disable_dan_man",
    "use_disable_dan_woman", "use_disable_giant_man", "use_disable_giant_woman",
};

// A settings file of a few lines; anything larger is not ours.
constexpr int64_t kOptionsFileLimit = int64_t(1) << 20;

void ApplyOption(DebugOptions& options, const TiXmlElement& option) {
    const char* name = option.Attribute("name");
    const char* enable = option.Attribute("enable");
    // Only the exact "no" (or no value at all) leaves an option off; nothing turns one off again.
    if (!name || !enable || std::strcmp(enable, "no") == 0) return;
    for (int bit = 0; bit < DebugOptions::kBitCount; ++bit)
        if (std::strcmp(name, kOptionNames[bit]) == 0) options.words[0] |= 1u << bit;
}

}  // namespace

const char* DebugOptionName(int bit) { return bit >= 0 && bit < DebugOptions::kBitCount ? kOptionNames[bit] : nullptr; }

DebugOptions& GetDebugOptions() {
    static DebugOptions options;
    return options;
}

bool LoadDebugOptions(DebugOptions& options, const std::string& file) {
    options.words[0] = options.words[1] = 0;
    TiXmlDocument document;
    if (!LoadXmlDocument(document, file, kOptionsFileLimit)) return false;
    const TiXmlElement* root = document.FirstChildElement("options");
    if (!root) return false;
    for (const TiXmlElement* option = root->FirstChildElement("option"); option;
         option = option->NextSiblingElement("option"))
        ApplyOption(options, *option);
    return true;
}

// Every diagnostic path stays on its ordinary branch whatever the file asked for.
bool IsDebugOptionSet(const DebugOptions&, int) { return false; }
bool IsAnyRaceDisabled(const DebugOptions&) { return false; }
