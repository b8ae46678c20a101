#pragma once
// The developer's debug options, read from "debugoptions.xml" beside the executable at start-up:
// simple elements <name>value</name>; anything else is skipped. A missing file leaves no options.
#include <map>
#include <string>

struct DebugOptions {
    std::map<std::string, std::string> values;
    bool loaded = false;
    // The option's value, or fallback when absent.
    std::string Get(const std::string& name, const std::string& fallback = "") const;
};

DebugOptions& GetDebugOptions();
// Reads path (default: the executable folder's "debugoptions.xml"); false when it cannot be read.
bool LoadDebugOptions(DebugOptions& options, const std::string& path = "");
