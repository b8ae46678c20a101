#include "EngineLib/Src/render/NuvorTextRender.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "platform/CodePage.h"

NuvorTextRender::NuvorTextRender() : m_pool(64) {}

NuvorTextRender::~NuvorTextRender() {
    Clear();
    for (auto& [key, font] : m_engineFonts)
        if (font) font->Release();
    for (auto& [key, font] : m_sizeFonts)
        if (font) font->Release();
}

void NuvorTextRender::QueueEngineFontText(const char* text, uint32_t colour, const gfx::Rect& rect, uint32_t format,
                                          int size, int layer, int extra1, float extra2) {
    if (layer < 1 || layer > kLayers || !text) return;
    const int height = size < 6 ? 6 : size > 72 ? 72 : size;
    gfx::Font*& font = m_sizeFonts[height];
    if (!font) {
        gfx::FontDesc desc;
        desc.height = height;
        desc.weight = 500;
        desc.quality = 3;
        if (gfx::Failed(gfx::CreateFont(desc, &font))) font = nullptr;
    }
    if (font) QueueText(font, text, colour, rect, format, 0, layer);
}

void NuvorTextRender::QueueWorldText(gfx::Font* font, const char* text, uint32_t colour, const gfx::Rect& rect,
                                     uint32_t format, const float first[3], const float second[3], float scale,
                                     int kind, void* extra) {
    if (!font || !text || !first || !second || m_worldTexts.size() >= kMaxQueued) return;
    font->AddRef();
    NuvorWorldTextRecord r;
    r.font = font;
    r.text = text;
    r.colour = colour;
    r.rect = rect;
    r.format = format;
    for (int i = 0; i < 3; ++i) {
        r.first[i] = first[i];
        r.second[i] = second[i];
    }
    r.scale = scale;
    r.kind = kind;
    r.extra = extra;
    m_worldTexts.push_back(std::move(r));
}

void NuvorTextRender::FlushWorldTexts(gfx::RenderDevice* device) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    const int codePage = m_codePage ? m_codePage : plat::AnsiCodePage();
    for (NuvorWorldTextRecord& r : m_worldTexts) {
        int x = 0, y = 0;
        if (device && camera && camera->ProjectToScreen({r.second[0], r.second[1], r.second[2]}, x, y)) {
            gfx::Rect rect{r.rect.left + x, r.rect.top + y, r.rect.right + x, r.rect.bottom + y};
            r.font->DrawText(device, plat::CodePageToUtf16(codePage, r.text), rect, r.format, r.colour);
        }
        r.font->Release();
    }
    m_worldTexts.clear();
}

gfx::Font* NuvorTextRender::GetEngineFont(int charset, const std::string& face) {
    auto it = m_engineFonts.find({charset, face});
    if (it != m_engineFonts.end()) return it->second;
    gfx::FontDesc desc;
    desc.height = 15;
    desc.weight = 500;
    desc.mipLevels = 1;
    desc.quality = 3;
    desc.charset = charset;
    desc.face = face;
    gfx::Font* font = nullptr;
    if (gfx::Failed(gfx::CreateFont(desc, &font))) font = nullptr;
    // A face that cannot be made is asked again next time.
    if (font) m_engineFonts.emplace(std::make_pair(charset, face), font);
    return font;
}

void NuvorTextRender::Recycle(NuvorTextRecord* record) {
    if (record->font) record->font->Release();
    record->font = nullptr;
    record->text.clear();
    m_pool.Free(record);
}

void NuvorTextRender::QueueText(gfx::Font* font, const char* text, uint32_t colour, const gfx::Rect& rect,
                                uint32_t format, uint32_t flags, int layer) {
    if (layer < 1 || layer > kLayers || !font || !text || m_queues[layer - 1].size() >= kMaxQueued) return;
    NuvorTextRecord* record = m_pool.Alloc();
    font->AddRef();
    record->font = font;
    record->text = text;
    record->colour = colour;
    record->rect = rect;
    record->format = format;
    record->flags = flags;
    record->layer = layer;
    m_queues[layer - 1].push_back(record);
}

size_t NuvorTextRender::QueuedCount() const {
    size_t n = 0;
    for (const auto& q : m_queues) n += q.size();
    return n;
}

void NuvorTextRender::FlushLayer(gfx::RenderDevice* device, int layer) {
    if (layer < 1 || layer > kLayers) return;
    std::vector<NuvorTextRecord*>& queue = m_queues[layer - 1];
    const int codePage = m_codePage ? m_codePage : plat::AnsiCodePage();
    for (NuvorTextRecord* r : queue) {
        if (device) {
            const std::u16string wide = plat::CodePageToUtf16(codePage, r->text);
            if (r->flags & 1) {
                gfx::Rect shadow{r->rect.left + 1, r->rect.top + 1, r->rect.right + 1, r->rect.bottom + 1};
                r->font->DrawText(device, wide, shadow, r->format, r->colour & 0xFF000000u);
            }
            gfx::Rect rect = r->rect;
            r->font->DrawText(device, wide, rect, r->format, r->colour);
        }
        Recycle(r);
    }
    queue.clear();
}

void NuvorTextRender::Clear() {
    for (NuvorWorldTextRecord& r : m_worldTexts) r.font->Release();
    m_worldTexts.clear();
    for (auto& queue : m_queues) {
        for (NuvorTextRecord* r : queue) Recycle(r);
        queue.clear();
    }
}
