#pragma once
// The engine's environment: the sky state plus the scene's dynamic lights, each holding one of the
// device's light slots (slot 0 is the sun's). The application creates one at start-up and hands it
// to the engine root.
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorSky.h"

#include <memory>

// What AddLight is given, in this order.
struct LightDescription {
    int32_t kind = 0;  // 0 point, 1 spot, 2 directional
    float range = 0.0f;
    float red = 0.0f, green = 0.0f, blue = 0.0f;  // 0..255
    const gfx::Vector3* position = nullptr;
    float lifetime = -1.0f;  // seconds; negative: until removed
    float theta = 0.0f, phi = 0.0f;
    float attenuation = 0.0f;
    gfx::Vector3 direction{0.0f, -1.0f, 0.0f};
};

class NuvorEnvironment : public NuvorSky {
public:
    explicit NuvorEnvironment(Nuvor3D* root);
    ~NuvorEnvironment() override;

    NuvorLight* AddLight(const LightDescription& description);
    void RemoveLight(NuvorLight* light);
    void UpdateLights();
    void SetLightPosition(NuvorLight* light, const gfx::Vector3& position);
    NuvorLight* FindFirstLightInSlot(int slot) const { return m_lights->FindFirstInSlot(slot); }
    NuvorLightList& GetLights() { return *m_lights; }

    // The character point light the actor renderer writes before it draws a character.
    float characterLightPosition[3] = {};
    float characterLightDiffuse[3] = {};
    float characterLightAttenuation[3] = {};

private:
    std::unique_ptr<NuvorLightList> m_lights;
};
