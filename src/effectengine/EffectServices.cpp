#include "effectengine/EffectServices.h"


namespace {
EffectSystemState g_effectSystem;
}

bool InitEffectSystem(Nuvor3D* root, NuvorSoundSystem* sound, const std::string& dataFolder,
                      KavelEffectExternModule* externModule) {
    g_effectSystem = EffectSystemState{root, sound, dataFolder, externModule, root != nullptr, false};
    return g_effectSystem.running;
}

void ShutdownEffectSystem() { g_effectSystem = EffectSystemState{}; }

const EffectSystemState& GetEffectSystem() { return g_effectSystem; }

bool RegisterEffectCommands() {
    // The effect commands act on a running effect system only.
    if (!g_effectSystem.running) return false;
    g_effectSystem.commandsRegistered = true;
    return true;
}

void FarDistanceAmbientSoundGenerator::Setup(int channels, float farDistance, float nearDistance) {
    m_channels = channels;
    m_far = farDistance;
    m_near = nearDistance;
}

void FarDistanceAmbientSoundGenerator::Update() { ++m_updates; }

int FlashTextureRegistry::Register(int width, int height, std::function<void(int, int)> recreate) {
    const int id = m_nextId++;
    m_entries.push_back({id, width, height, std::move(recreate)});
    return id;
}

void FlashTextureRegistry::Unregister(int id) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->id == id) {
            m_entries.erase(it);
            return;
        }
    }
}

void FlashTextureRegistry::RecreateAll() {
    for (Entry& e : m_entries)
        if (e.recreate) e.recreate(e.width, e.height);
}
