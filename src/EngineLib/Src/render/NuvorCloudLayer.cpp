#include "EngineLib/Src/render/NuvorCloudLayer.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/gfx/RenderDevice.h"

NuvorCloudLayer::NuvorCloudLayer(Nuvor3D* root) : m_root(root) {
    if (m_root) m_folder = std::string(m_root->GetRootPath()) + "\\model\\sky";
}

NuvorCloudLayer::~NuvorCloudLayer() { ReleaseTextures(); }

void NuvorCloudLayer::ReleaseTextures() {
    for (auto& set : textures)
        for (gfx::Texture*& texture : set) {
            if (texture) texture->Release();
            texture = nullptr;
        }
    if (thirdTexture) thirdTexture->Release();
    thirdTexture = nullptr;
}

void NuvorCloudLayer::StartBlend(float seconds) {
    m_blendLength = seconds > 0.0f ? seconds : 0.0f;
    m_blendTime = 0.0f;
    blend = 0.0f;
}

float NuvorCloudLayer::ComputeBlend() const {
    if (m_blendLength <= 0.0f) return 0.0f;
    const float t = m_blendTime / m_blendLength;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

void NuvorCloudLayer::Advance(float elapsed) {
    if (m_blendLength <= 0.0f) return;
    m_blendTime += elapsed;
    blend = ComputeBlend();
    if (IsBlendDue()) {
        currentIndex = uint8_t(currentIndex ^ 1u);
        m_blendLength = m_blendTime = 0.0f;
        blend = 0.0f;
    }
}
