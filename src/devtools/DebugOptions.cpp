#include "devtools/DebugOptions.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <vector>

std::string DebugOptions::Get(const std::string& name, const std::string& fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

DebugOptions& GetDebugOptions() {
    static DebugOptions options;
    return options;
}

bool LoadDebugOptions(DebugOptions& options, const std::string& path) {
    options.values.clear();
    options.loaded = false;
    std::vector<uint8_t> bytes;
    const std::string file = path.empty() ? plat::ExecutableFolder() + "\\debugoptions.xml" : path;
    if (!plat::ReadWholeFile(file, bytes)) return false;
    const std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        const size_t nameEnd = text.find('>', pos);
        if (nameEnd == std::string::npos) break;
        const std::string name = text.substr(pos + 1, nameEnd - pos - 1);
        pos = nameEnd + 1;
        // Declarations, comments, closing tags, empty and attributed elements carry no value.
        if (name.empty() || name.find_first_of("?!/ \t\r\n=") != std::string::npos) continue;
        const std::string close = "</" + name + ">";
        const size_t end = text.find(close, pos);
        if (end == std::string::npos) continue;
        const std::string value = text.substr(pos, end - pos);
        if (value.find('<') != std::string::npos) continue;  // a parent element: its children follow
        options.values[name] = value;
        pos = end + close.size();
    }
    options.loaded = true;
    return true;
}
