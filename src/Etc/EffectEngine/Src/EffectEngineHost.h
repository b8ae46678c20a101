#pragma once
// What the effect engine keeps of its host while it runs: the engine root and the sound system,
// handed over by the effect system's start-up and forgotten at its shutdown (not owned).
class Nuvor3D;
class NuvorSoundSystem;

void SetEffectEngineHost(Nuvor3D* root, NuvorSoundSystem* sound);
Nuvor3D* GetEffectEngineRoot();
NuvorSoundSystem* GetEffectEngineSound();
