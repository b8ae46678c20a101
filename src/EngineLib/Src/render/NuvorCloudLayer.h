#pragma once
// The sky's cloud layer, held by the main renderer: the cloud model drawn around the camera with
// the cloud effect, two cloud textures the weather cross-fades between, a noise volume, the sky's
// own fog range and a darkness that follows the sun.
#include <cstdint>
#include <memory>
#include <string>

class Nuvor3D;
class NuvorActorCoreClass;
class NuvorActorInstance;
namespace gfx {
class Texture;
}  // namespace gfx

class NuvorCloudLayer {
public:
    static constexpr int32_t kCloudEffect = 29;
    static constexpr float kDrift = 0.001f;

    explicit NuvorCloudLayer(Nuvor3D* root);
    virtual ~NuvorCloudLayer();
    NuvorCloudLayer(const NuvorCloudLayer&) = delete;
    NuvorCloudLayer& operator=(const NuvorCloudLayer&) = delete;

    // The folder of the cloud model: the data root followed by "\model\sky".
    const std::string& GetFolder() const { return m_folder; }

    void Load();
    // flag: the cross-fade's target slot (the game passes "the weather is clear"); a finished
    // fade (100 percent) stores 0.
    void SetWeatherBlend(uint8_t flag, float percent);
    // Called by the sky dome when it draws: fog range and darkness, then the cloud model.
    void Render();
    bool AdvanceTextureFade(float dt);
    bool IsTextureFading() const { return m_fadeLength > m_fadeElapsed; }
    float GetTextureFadeProgress() const { return m_fadeLength <= 0.0f ? 0.0f : m_fadeElapsed / m_fadeLength; }
    // Starts the replacement fade of the given length (seconds of fade steps).
    void StartTextureFade(float length) {
        m_fadeLength = length;
        m_fadeElapsed = 0.0f;
    }
    gfx::Texture* GetSlotTexture(int slot) const;
    gfx::Texture* GetSlotReplacementTexture(int slot) const;
    gfx::Texture* GetNoiseVolume() const { return m_noise.current; }
    // Replacements wait in their slot until the fade completes (slot 2 is the noise volume).
    void SetReplacement(int slot, gfx::Texture* texture);

    float GetScale() const { return m_scale; }
    float GetBlend() const { return m_blend; }
    uint8_t GetWeatherFlag() const { return m_weatherFlag; }
    float GetDarkness() const { return m_darkness; }
    float GetSkyFogStart() const { return m_skyFogStart; }
    float GetSkyFogEnd() const { return m_skyFogEnd; }
    bool HasModel() const { return m_instance != nullptr; }
    // 0..100, written by the game's weather.
    float weatherAmount = 0.0f;

private:
    struct Slot {
        gfx::Texture* current = nullptr;
        gfx::Texture* replacement = nullptr;
        gfx::Texture* loaded = nullptr;
    };
    void ReleaseSlot(Slot& slot);

    Nuvor3D* m_root;
    std::string m_folder;
    float m_scale = 0.05f;
    NuvorActorCoreClass* m_core = nullptr;
    NuvorActorInstance* m_instance = nullptr;
    float m_skyFogStart = 27000.0f, m_skyFogEnd = 30000.0f;
    uint8_t m_weatherFlag = 1;
    float m_blend = 0.0f;
    float m_darkness = 0.0f;
    Slot m_slots[2];
    Slot m_noise;
    float m_fadeElapsed = 0.0f, m_fadeLength = 0.0f;
};
