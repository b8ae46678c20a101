#include "EngineLib/Src/render/NuvorPostProcess.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"

#include <cstring>

namespace {

void ReleaseRef(gfx::Surface*& surface) {
    if (surface) surface->Release();
    surface = nullptr;
}

}  // namespace

NuvorPostProcess::~NuvorPostProcess() { ReleaseSurfaces(); }

void NuvorPostProcess::SetSceneSurfaces(gfx::Surface* target, gfx::Surface* depth) {
    ReleaseRef(m_sceneTarget);
    ReleaseRef(m_sceneDepth);
    m_sceneTarget = target;
    m_sceneDepth = depth;
}

bool NuvorPostProcess::BeginSceneTarget() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !IsEnabled()) return false;
    gfx::RenderDevice* d = device->GetD3DDevice();
    // The saved surfaces are references of our own until the chain puts them back.
    ReleaseRef(m_savedTarget);
    ReleaseRef(m_savedDepth);
    m_savedTarget = d->GetRenderTarget();
    if (m_savedTarget) m_savedTarget->AddRef();
    m_savedDepth = d->GetDepthStencilSurface();
    if (m_savedDepth) m_savedDepth->AddRef();
    d->SetRenderTarget(0, m_sceneTarget);
    d->SetDepthStencilSurface(m_sceneDepth);
    d->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0, 1.0f, 0);
    return true;
}

int32_t NuvorPostProcess::ClearTexture(gfx::Texture* texture) {
    if (!texture) return int32_t(gfx::result::InvalidCall);
    gfx::Surface* surface = nullptr;
    const gfx::Result r = texture->GetSurfaceLevel(0, &surface);
    if (r == gfx::result::Ok && surface) {
        gfx::LockedRect rect{};
        if (texture->LockRect(0, rect, 0) == gfx::result::Ok) {
            std::memset(rect.bits, 0, size_t(rect.pitch) * texture->Height());
            texture->UnlockRect(0);
        }
        surface->Release();
    }
    return int32_t(r);
}

void NuvorPostProcess::ReleaseSurfaces() {
    for (gfx::Surface*& s : m_chain) ReleaseRef(s);
    ReleaseRef(m_sceneTarget);
    ReleaseRef(m_savedTarget);
    ReleaseRef(m_sceneDepth);
    ReleaseRef(m_savedDepth);
}
