#pragma once
// Effect services of start-up: the billboard level-of-detail textures, projectiles, the
// far-distance ambience and the Flash-texture registry.
#include "app/base/Singleton.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/KavelEffectExternModule.h"

#include <functional>
#include <string>
#include <vector>

class Billboard_LOD_Texture_Handler : public Singleton<Billboard_LOD_Texture_Handler> {
public:
    Billboard_LOD_Texture_Handler() = default;
    virtual ~Billboard_LOD_Texture_Handler() = default;
    void SetupTextures() { m_ready = true; }
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};

class ProjectileControllerManager : public Singleton<ProjectileControllerManager> {
public:
    ProjectileControllerManager() = default;
    virtual ~ProjectileControllerManager() = default;
};

class FarDistanceAmbientSoundGenerator : public Singleton<FarDistanceAmbientSoundGenerator> {
public:
    FarDistanceAmbientSoundGenerator() = default;
    virtual ~FarDistanceAmbientSoundGenerator() = default;
    void Setup(int channels, float farDistance, float nearDistance);
    void Update();
    int GetChannels() const { return m_channels; }
    float GetFarDistance() const { return m_far; }
    float GetNearDistance() const { return m_near; }
    int GetUpdates() const { return m_updates; }

private:
    int m_channels = 0;
    float m_far = 0.0f, m_near = 0.0f;
    int m_updates = 0;
};

// Textures drawn by Flash movies; re-created after every device reset.
class FlashTextureRegistry : public Singleton<FlashTextureRegistry> {
public:
    FlashTextureRegistry() = default;
    virtual ~FlashTextureRegistry() = default;
    // recreate runs with the texture's size on every RecreateAll.
    int Register(int width, int height, std::function<void(int, int)> recreate);
    void Unregister(int id);
    void RecreateAll();

private:
    struct Entry {
        int id, width, height;
        std::function<void(int, int)> recreate;
    };
    std::vector<Entry> m_entries;
    int m_nextId = 1;
};
