#pragma once
// The sky's cloud layer, held by the main renderer: its own fog range, the cloud scale and the
// cross-fade between two sets of cloud textures that the sky's effect reads.
#include <cstdint>
#include <string>

class Nuvor3D;
namespace gfx { class Texture; }

class NuvorCloudLayer {
public:
    explicit NuvorCloudLayer(Nuvor3D* root);
    virtual ~NuvorCloudLayer();
    NuvorCloudLayer(const NuvorCloudLayer&) = delete;
    NuvorCloudLayer& operator=(const NuvorCloudLayer&) = delete;

    // The folder of the cloud model and textures: the data root followed by "\model\sky".
    const std::string& GetFolder() const { return m_folder; }

    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float scale = 1.0f;
    float blend = 0.0f;  // 0 while no cross-fade runs
    uint8_t currentIndex = 0;
    // Two sets of two textures (the current set and the other one), and a third texture; not owned
    // by anyone else, released with the layer.
    gfx::Texture* textures[2][2] = {};
    gfx::Texture* thirdTexture = nullptr;

    // Starts a cross-fade to the other set lasting 'seconds'.
    void StartBlend(float seconds);
    // Advances the cross-fade by elapsed seconds; once it is due the other set becomes current.
    void Advance(float elapsed);
    // Due when the fade's running time exceeds its length.
    bool IsBlendDue() const { return m_blendTime > m_blendLength; }
    // Due once fewer than 'step' of the fade remain.
    bool IsBlendDue(float step) const { return m_blendLength > 0.0f && ComputeBlend() >= 1.0f - step; }
    // The fade's progress 0..1 (0 when none runs).
    float ComputeBlend() const;

private:
    void ReleaseTextures();

    Nuvor3D* m_root;
    std::string m_folder;
    float m_blendLength = 0.0f;
    float m_blendTime = 0.0f;
};
