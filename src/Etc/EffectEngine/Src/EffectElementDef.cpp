/*
 * Keeps an element's keys in start, loop and end lists, and derives the total duration and key
 * deltas once the lists are filled.
 */
#include "Etc/EffectEngine/Src/EffectElementDef.h"

KeyFrame* CEffectElementDef::AddKey(int list) {
    auto& keys = List(list);
    keys.push_back(std::make_unique<KeyFrame>());
    return keys.back().get();
}

int CEffectElementDef::GetKeyCount(int list) const { return int(List(list).size()); }

KeyFrame* CEffectElementDef::GetKey(int list, int index) const {
    const auto& keys = List(list);
    return index >= 0 && size_t(index) < keys.size() ? keys[size_t(index)].get() : nullptr;
}

void CEffectElementDef::PrepareKeys() {
    // Starting from zero lets a repeat call give the same total: keys of 1, 2 and 0.5 seconds make
    // 3.5.
    totalDuration = 0.0f;
    for (int list = 0; list < 3; ++list) {
        for (const auto& key : List(list)) {
            totalDuration += key->duration;
            key->Prepare(HasFlag(kColorFlag), HasFlag(kScaleFlag), HasFlag(kRotationFlag), HasFlag(kPositionFlag));
        }
    }
}
