/*
 * Keeps the two host pointers in file-local globals, null until set; setting nulls forgets them
 * again.
 */
#include "Etc/EffectEngine/Src/EffectEngineHost.h"

namespace {
Nuvor3D* g_root = nullptr;
NuvorSoundSystem* g_sound = nullptr;
}  // namespace

void SetEffectEngineHost(Nuvor3D* root, NuvorSoundSystem* sound) {
    g_root = root;
    g_sound = sound;
}
Nuvor3D* GetEffectEngineRoot() { return g_root; }
NuvorSoundSystem* GetEffectEngineSound() { return g_sound; }
