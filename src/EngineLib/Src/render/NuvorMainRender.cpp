#include "EngineLib/Src/render/NuvorMainRender.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorShadowMap.h"
#include "platform/gfx/TextureFile.h"

#include <string>

#include <cstring>

using namespace gfx;

NuvorMainRender::NuvorMainRender(Nuvor3D* root) : m_root(root) {}

NuvorMainRender::~NuvorMainRender() { Destroy(); }

void NuvorMainRender::Init() {
    LoadEnvironmentTextures();
    RestoreDeviceObjects();
}

void NuvorMainRender::Destroy() {
    delete m_cloudLayer;
    m_cloudLayer = nullptr;
    for (Texture** slot : {&m_starTextures[0], &m_starTextures[1], &m_coastTexture}) {
        if (*slot) (*slot)->Release();
        *slot = nullptr;
    }
    InvalidateDeviceObjects();
}

void NuvorMainRender::AttachCloudLayer(NuvorCloudLayer* layer) {
    if (m_cloudLayer && m_cloudLayer != layer) delete m_cloudLayer;
    m_cloudLayer = layer;
}

void NuvorMainRender::LoadEnvironmentTextures() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device) return;
    // Straight from the disk; a missing file leaves its texture null and its users skip it.
    const std::string folder = std::string(m_root->GetRootPath()) + "\\shaderbin\\";
    const struct {
        const char* name;
        Texture** slot;
    } files[] = {{"star1.dds", &m_starTextures[0]}, {"star2.dds", &m_starTextures[1]}, {"coast.dds", &m_coastTexture}};
    for (const auto& f : files)
        if (Failed(CreateTextureFromFile(*device->GetD3DDevice(), (folder + f.name).c_str(), f.slot))) *f.slot = nullptr;
}

void NuvorMainRender::RestoreDeviceObjects() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device) return;
    m_shadowMap = std::make_unique<NuvorShadowMap>(m_root);
    m_shadowMap->CreateDeviceObjects();
    device->RestoreDeviceState();
    CreateFadeQuad();
}

void NuvorMainRender::CreateFadeQuad() {
    if (m_fadeQuad) {
        m_fadeQuad->Release();
        m_fadeQuad = nullptr;
    }
    NuvorDevice* device = m_root->GetDevice();
    RenderDevice* d = device->GetD3DDevice();
    VertexBuffer* vb = nullptr;
    if (Failed(d->CreateVertexBuffer(4 * kFadeVertexSize, usage::WriteOnly, fvf::XYZRHW | fvf::Diffuse, pool::Managed,
                                     &vb)))
        return;
    const float w = float(device->GetBackBufferWidth()), h = float(device->GetBackBufferHeight());
    const float corners[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
    void* data = nullptr;
    if (Failed(vb->Lock(0, 0, &data, 0)) || !data) {
        vb->Release();
        return;
    }
    uint8_t* p = static_cast<uint8_t*>(data);
    for (int i = 0; i < 4; ++i) {
        const float v[4] = {corners[i][0], corners[i][1], 0.0f, 1.0f};
        const uint32_t colour = 0xFFFFFFFFu;
        std::memcpy(p + i * kFadeVertexSize, v, 16);
        std::memcpy(p + i * kFadeVertexSize + 16, &colour, 4);
    }
    if (Failed(vb->Unlock())) {
        vb->Release();
        return;
    }
    m_fadeQuad = vb;
}

void NuvorMainRender::DropFadeQuad() {
    if (m_fadeQuad) m_fadeQuad->Release();
    m_fadeQuad = nullptr;
}

void NuvorMainRender::ReleaseFrameSurfaces() {
    for (Surface*& s : frameSurfaces) {
        if (s) s->Release();
        s = nullptr;
    }
}

void NuvorMainRender::InvalidateDeviceObjects() {
    DropFadeQuad();
    ReleaseFrameSurfaces();
    if (m_shadowMap) {
        m_shadowMap->Release();
        m_shadowMap.reset();
    }
}
