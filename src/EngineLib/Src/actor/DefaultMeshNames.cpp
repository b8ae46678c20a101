#include "EngineLib/Src/actor/DefaultMeshNames.h"

#include <mutex>

namespace {
std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}
std::set<std::string>& Names() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

void RegisterDefaultMeshName(const std::string& name) {
    std::lock_guard<std::mutex> lock(Guard());
    Names().insert(name);
}

bool IsDefaultMeshName(const std::string& name) {
    std::lock_guard<std::mutex> lock(Guard());
    return Names().count(name) != 0;
}

const std::set<std::string>& GetDefaultMeshNames() { return Names(); }
