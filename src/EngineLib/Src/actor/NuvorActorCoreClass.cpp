#include "EngineLib/Src/actor/NuvorActorCoreClass.h"

#include <cstring>

void UnscrambleBundleText(const std::string& source, std::string& result) {
    static const size_t keyLength = std::strlen(kBundleTextKey);
    std::string working(source.size(), '\0');
    for (size_t i = 0; i < source.size(); ++i) {
        // Past the key's end every character is combined with its first character: the key does not repeat.
        const char key = kBundleTextKey[i < keyLength ? i : 0];
        working[i] = char(source[i] ^ key);
    }
    result = std::move(working);
}

NuvorActorCoreClass::~NuvorActorCoreClass() {
    for (auto& entry : m_animationEvents)
        for (AnimationEvent* event : entry.second) delete event;
}

void NuvorActorCoreClass::AddAnimationEvent(const std::string& animation, const std::string& event,
                                            std::vector<float> values) {
    m_animationEvents[animation].push_back(new AnimationEvent{event, std::move(values)});
}

const std::vector<float>* NuvorActorCoreClass::FindAnimationEvent(const std::string& animation,
                                                                  const std::string& event) const {
    if (!(m_bundleFlags & kFlagAnimationEvents)) return nullptr;
    auto found = m_animationEvents.find(animation);
    if (found == m_animationEvents.end()) return nullptr;
    for (const AnimationEvent* entry : found->second)
        if (entry->name == event) return &entry->values;
    return nullptr;
}
