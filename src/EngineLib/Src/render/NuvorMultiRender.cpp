#include "EngineLib/Src/render/NuvorMultiRender.h"

#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"

NuvorMultiRender::~NuvorMultiRender() { Clear(); }

void NuvorMultiRender::Queue(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                             int extraValue, float extraFactor, uint32_t colour) {
    if (!texture || layer < 1 || layer > kLayers || m_queues[layer - 1].size() >= kMaxQueued) return;
    if (source.right <= source.left || source.bottom <= source.top) return;
    texture->AddRef();
    m_queues[layer - 1].push_back({texture, source, x, y, colour, extraValue, extraFactor});
}

void NuvorMultiRender::DrawTexture(gfx::Texture* texture, float x, float y, int layer) {
    if (!texture) return;
    Queue(texture, {0, 0, int32_t(texture->Width()), int32_t(texture->Height())}, x, y, layer, 0, 1.0f);
}

bool NuvorMultiRender::Setup() {
    if (!g_pNuvorDevice) return false;
    m_pixelFormat = pixcode::OfDeviceFormat(g_pNuvorDevice->GetSurfaceFormat());
    m_bytesPerPixel = pixcode::BytesPerPixel(m_pixelFormat);
    m_device = g_pNuvorDevice->GetD3DDevice();
    return true;
}

bool NuvorMultiRender::CreateTexture(gfx::Texture** out, uint32_t width, uint32_t height, uint32_t d3dFormat,
                                     uint32_t mipLevels) {
    if (!out) return false;
    *out = nullptr;
    return m_device &&
           m_device->CreateTexture(width, height, mipLevels, 0, d3dFormat, gfx::pool::Managed, out) == gfx::result::Ok;
}

void NuvorMultiRender::DrawTexture(NuvorTexture2* texture, float x, float y, int layer) {
    if (!texture) return;
    Queue(texture->GetTexture(), {0, 0, texture->GetWidth(), texture->GetHeight()}, x, y, layer, 0, 1.0f);
}

void NuvorMultiRender::DrawTextureRect(NuvorTexture2* texture, const gfx::Rect& source, float x, float y, int layer) {
    if (texture) Queue(texture->GetTexture(), source, x, y, layer, 0, 1.0f);
}

void NuvorMultiRender::DrawTextureRect(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer) {
    Queue(texture, source, x, y, layer, 0, 1.0f);
}

void NuvorMultiRender::DrawTextureRectEx(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                                         int extraValue, float extraFactor) {
    Queue(texture, source, x, y, layer, extraValue, extraFactor);
}

size_t NuvorMultiRender::QueuedCount() const {
    size_t n = 0;
    for (const auto& q : m_queues) n += q.size();
    return n;
}

void NuvorMultiRender::DrawLayer(gfx::RenderDevice& d, int layer) {
    std::vector<NuvorSpriteRecord>& queue = m_queues[layer - 1];
    if (queue.empty()) return;
    d.SetRenderState(gfx::rs::AlphaBlendEnable, 1);
    d.SetRenderState(gfx::rs::SrcBlend, gfx::blend::SrcAlpha);
    d.SetRenderState(gfx::rs::DestBlend, gfx::blend::InvSrcAlpha);
    d.SetRenderState(gfx::rs::ZEnable, 0);
    d.SetRenderState(gfx::rs::Lighting, 0);
    d.SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpModulate);
    d.SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture);
    d.SetTextureStageState(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse);
    d.SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpModulate);
    d.SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture);
    d.SetTextureStageState(0, gfx::tss::AlphaArg2, gfx::tss::ArgDiffuse);
    d.SetFVF(gfx::fvf::XYZRHW | gfx::fvf::Diffuse | gfx::fvf::Tex1);
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    for (const NuvorSpriteRecord& s : queue) {
        const float tw = float(s.texture->Width()), th = float(s.texture->Height());
        if (tw <= 0 || th <= 0) continue;
        const float w = float(s.source.right - s.source.left) * s.extraFactor;
        const float h = float(s.source.bottom - s.source.top) * s.extraFactor;
        const float u0 = float(s.source.left) / tw, v0 = float(s.source.top) / th;
        const float u1 = float(s.source.right) / tw, v1 = float(s.source.bottom) / th;
        const Vertex quad[6] = {{s.x, s.y, 0, 1, s.colour, u0, v0},         {s.x + w, s.y, 0, 1, s.colour, u1, v0},
                                {s.x, s.y + h, 0, 1, s.colour, u0, v1},     {s.x + w, s.y, 0, 1, s.colour, u1, v0},
                                {s.x + w, s.y + h, 0, 1, s.colour, u1, v1}, {s.x, s.y + h, 0, 1, s.colour, u0, v1}};
        d.SetTexture(0, s.texture);
        d.DrawPrimitiveUP(gfx::prim::TriangleList, 2, quad, sizeof(Vertex));
    }
    d.SetTexture(0, nullptr);
}

void NuvorMultiRender::FlushFrame(gfx::RenderDevice* device) {
    NuvorTextRender* texts = NuvorTextRender::GetInstance();
    // The texts over characters go under the interface.
    if (texts) texts->FlushWorldTexts(device);
    for (int layer = 1; layer <= kLayers; ++layer) {
        if (device) DrawLayer(*device, layer);
        for (NuvorSpriteRecord& s : m_queues[layer - 1]) s.texture->Release();
        m_queues[layer - 1].clear();
        if (texts) texts->FlushLayer(device, layer);
    }
}

void NuvorMultiRender::Clear() {
    for (auto& queue : m_queues) {
        for (NuvorSpriteRecord& s : queue) s.texture->Release();
        queue.clear();
    }
}

void NuvorMultiRender::DrawTextureRectColor(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                                            uint32_t colour, int extraValue, float extraFactor) {
    Queue(texture, source, x, y, layer, extraValue, extraFactor, colour);
}
