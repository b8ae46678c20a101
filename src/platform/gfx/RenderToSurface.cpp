#include "platform/gfx/RenderToSurface.h"

namespace gfx {

RenderToSurface::~RenderToSurface() {
    if (m_inScene) EndScene();
    if (m_depth) m_depth->Release();
}

Result RenderToSurface::BeginScene(Surface* target) {
    if (m_inScene || !m_device || !target) return result::InvalidCall;
    // The scene first: the targets change only inside it, and a refused scene leaves them as they
    // were (changed before, they stayed on the texture with no end to put them back).
    const Result r = m_device->BeginScene();
    if (Failed(r)) return r;
    m_savedTarget = m_device->GetRenderTarget();
    m_savedDepth = m_device->GetDepthStencilSurface();
    if (m_savedTarget) m_savedTarget->AddRef();
    if (m_savedDepth) m_savedDepth->AddRef();
    m_device->SetRenderTarget(0, target);
    m_device->SetDepthStencilSurface(m_depth);
    m_inScene = true;
    return r;
}

Result RenderToSurface::EndScene() {
    if (!m_inScene) return result::InvalidCall;
    m_inScene = false;
    // The targets go back while the scene is still this thread's.
    m_device->SetRenderTarget(0, m_savedTarget);
    m_device->SetDepthStencilSurface(m_savedDepth);
    if (m_savedTarget) m_savedTarget->Release();
    if (m_savedDepth) m_savedDepth->Release();
    m_savedTarget = m_savedDepth = nullptr;
    return m_device->EndScene();
}

Result CreateRenderToSurface(RenderDevice* device, uint32_t width, uint32_t height, uint32_t format, bool depth,
                             uint32_t depthFormat, RenderToSurface** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!device || !device->HasDevice() || width == 0 || height == 0) return result::InvalidCall;
    Surface* depthSurface = nullptr;
    if (depth) {
        Result r = device->CreateDepthStencilSurface(width, height, depthFormat, &depthSurface);
        if (Failed(r)) return r;
    }
    *out = new RenderToSurface(device, width, height, format, depthSurface);
    return result::Ok;
}

}  // namespace gfx
