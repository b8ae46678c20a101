/*
 * Paints the printable ASCII characters into one texture with a font from fontMaker and draws text
 * as quads cut from it. InitDeviceObjects finds a texture size and text scale through dry runs of
 * PaintAlphabet, then paints and uploads the bitmap; RestoreDeviceObjects makes the vertex buffer,
 * without which DrawText draws nothing. AddText only queues, while FlushTexts saves the device
 * states, sets its own, draws the queue and puts the states back. A separate cache keeps one font
 * per character set for GetCharsetFont.
 */
#include "EngineLib/Src/render/NuvorFontTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

using namespace gfx;

// Replaceable font factory; while it is null, MakeFont and GetCharsetFont fail for any font not
// already cached.
NuvorFontTexture::FontMaker NuvorFontTexture::fontMaker = &gfx::CreateFont;

namespace {

// The screen's dots per inch the point heights are measured in.
constexpr int kDotsPerInch = 96;

// Rounds to the nearest integer by adding half the denominator with the product's sign, in 64 bits
// so the product cannot overflow: 10 * 96 / 72 gives (960 + 36) / 72 = 13. A zero denominator
// gives -1.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const int64_t product = int64_t(number) * numerator;
    const int64_t half = denominator / 2;
    return int((product >= 0 ? product + half : product - half) / denominator);
}

// The states the text drawing sets, in the order of States' arrays.
constexpr uint32_t kRenderStates[11] = {rs::ZEnable, rs::AlphaBlendEnable, rs::AlphaTestEnable, rs::AlphaRef,
                                        rs::AlphaFunc, rs::FillMode, rs::CullMode, rs::StencilEnable,
                                        rs::ClipPlaneEnable, rs::IndexedVertexBlendEnable, rs::FogEnable};
constexpr uint32_t kStage0States[7] = {tss::ColorOp, tss::ColorArg1, tss::ColorArg2, tss::AlphaOp,
                                       tss::AlphaArg1, tss::AlphaArg2, tss::TexCoordIndex};
constexpr uint32_t kStage1States[2] = {tss::ColorOp, tss::AlphaOp};
constexpr uint32_t kSamplerStates[3] = {samp::MinFilter, samp::MagFilter, samp::MipFilter};

// A vertex already in screen coordinates, with rhw, so no matrix applies. Its layout must match
// kVertexFormat and kVertexStride, because DrawText copies these structs straight into the buffer.
struct GlyphVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(GlyphVertex) == NuvorFontTexture::kVertexStride, "the glyph vertex");

// Keyed by character set and created on first use; the map holds the reference that
// ReleaseCharsetFonts gives back.
std::map<int, Font*>& CharsetFonts() {
    static std::map<int, Font*> fonts;
    return fonts;
}

}  // namespace

NuvorFontTexture::NuvorFontTexture(const char* faceName, int height, uint32_t flags) : m_height(height), m_flags(flags) {
    if (faceName) std::strncpy(m_face, faceName, sizeof m_face);
    // strncpy writes no terminator when the name fills the array, so a long name is cut here.
    m_face[sizeof m_face - 1] = '\0';
}

NuvorFontTexture::~NuvorFontTexture() {
    InvalidateDeviceObjects();
    if (m_texture) m_texture->Release();
    m_texture = nullptr;
    m_queue.clear();
    ReleaseCharsetFonts();
}

// The cast to unsigned sends bytes from 128 up past index 95, to null, instead of to a negative
// index. 'A' (65) gives entry 33, holding left, top, right and bottom texture coordinates.
const float* NuvorFontTexture::GetGlyph(char c) const {
    const int index = static_cast<unsigned char>(c) - 32;
    return index >= 0 && index < 96 ? m_glyphs[index] : nullptr;
}

Result NuvorFontTexture::MakeFont(Font** out) const {
    FontDesc desc;
    // Converts points to pixels, with the text scale applied to the dots per inch: 12 points give
    // 16 pixels at scale 1 and 8 at scale 0.5.
    desc.height = MulDiv(m_height, int(float(kDotsPerInch) * m_textScale), 72);
    desc.weight = (m_flags & kBold) ? 700 : 400;
    desc.italic = (m_flags & kItalic) != 0;
    desc.charset = 1;
    desc.face = m_face;
    *out = nullptr;
    if (desc.height <= 0 || !fontMaker || Failed(fontMaker(desc, out)) || !*out) return result::Fail;
    return result::Ok;
}

// Lays the characters out in rows and returns kMoreData when they do not fit the current texture
// size. With a null bitmap it only measures and sets m_spacing; with one it also paints and fills
// m_glyphs. Using the same walk for both guarantees that a layout that was measured to fit is the
// one painted.
Result NuvorFontTexture::PaintAlphabet(Font& font, std::vector<uint32_t>* bitmap) {
    const TextSize x = font.Extent(u"x");
    if (x.cx < 0 || x.cy < 0) return result::Fail;
    // Padding on each side of a character, for parts that reach outside its extent. A line height
    // of 16 gives ceil(4.8) = 5.
    m_spacing = uint32_t(std::ceil(0.3 * double(x.cy)));
    const int w = int(m_textureWidth), h = int(m_textureHeight), spacing = int(m_spacing);
    int penX = spacing, penY = 0;
    for (char16_t c = 32; c < 127; ++c) {
        const std::u16string one(1, c);
        const TextSize size = font.Extent(one);
        if (size.cx < 0 || size.cy < 0) return result::Fail;
        if (penX + size.cx + spacing > w) {
            penX = spacing;
            penY += size.cy + 1;
        }
        if (penY + size.cy > h) return kMoreData;
        if (bitmap) {
            font.Paint(*bitmap, w, h, penX, penY, one);
            float* glyph = m_glyphs[c - 32];
            // The rectangle includes the padding on both sides. With spacing 5, a first character
            // 8 wide is painted at 5 and covers 0 to 18; the next is painted at 23, so its
            // rectangle starts at 18 and the two do not overlap.
            glyph[0] = float(penX - spacing) / float(w);
            glyph[1] = float(penY) / float(h);
            glyph[2] = float(penX + size.cx + spacing) / float(w);
            glyph[3] = float(penY + size.cy) / float(h);
        }
        penX += size.cx + 2 * spacing;
    }
    return result::Ok;
}

Result NuvorFontTexture::InitDeviceObjects(RenderDevice* device) {
    m_device = device;
    m_textScale = 1.0f;
    m_triedScales.clear();
    if (!device) return result::Fail;
    Font* font = nullptr;
    if (Failed(MakeFont(&font))) return result::Fail;
    m_triedScales.push_back(m_textScale);
    // The square texture doubles from 128 until a dry run fits, so its sides stay powers of two
    // unless the device limit replaces them below.
    m_textureWidth = m_textureHeight = 128;
    Result r = result::Ok;
    while ((r = PaintAlphabet(*font, nullptr)) == kMoreData) m_textureWidth = m_textureHeight = m_textureWidth * 2;
    const uint32_t widest = device->GetDeviceCaps().maxTextureWidth;
    if (r == result::Ok && widest != 0 && m_textureWidth > widest) {
        // The alphabet does not fit the device's widest texture: a smaller text at that size.
        m_textScale = float(widest) / float(m_textureWidth);
        m_textureWidth = m_textureHeight = widest;
        // The first try uses the plain ratio and later ones shrink by a tenth. An alphabet needing
        // 512 on a device limited to 256 tries 0.5, then 0.45, then 0.405. The font has to be made
        // again each time because its height is fixed at creation.
        for (bool first = true;; first = false) {
            if (!first) m_textScale *= 0.9f;
            font->Release();
            font = nullptr;
            if (Failed(MakeFont(&font))) return result::Fail;
            m_triedScales.push_back(m_textScale);
            r = PaintAlphabet(*font, nullptr);
            if (r != kMoreData) break;
        }
    }
    if (r == result::Ok) {
        if (m_texture) m_texture->Release();
        m_texture = nullptr;
        r = device->CreateTexture(m_textureWidth, m_textureHeight, 1, 0, fmt::A4R4G4B4, pool::Managed, &m_texture);
    }
    if (r == result::Ok) {
        std::vector<uint32_t> bitmap(size_t(m_textureWidth) * m_textureHeight, 0xFF000000u);
        // The glyph rectangles are written only in this second walk, with the final size and
        // scale.
        r = PaintAlphabet(*font, &bitmap);
        LockedRect locked{};
        if (r == result::Ok) r = m_texture->LockRect(0, locked, 0);
        if (r == result::Ok) {
            // Alpha is the coverage in 16 steps; a covered texel is white, the rest clear.
            for (uint32_t y = 0; y < m_textureHeight; ++y) {
                // Rows are stepped by the locked pitch, which may be larger than the row's own
                // texels.
                auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch));
                for (uint32_t x = 0; x < m_textureWidth; ++x) {
                    // The low byte holds the coverage: 0x80 becomes 0x8FFF, while anything below
                    // 0x10 becomes 0.
                    const uint32_t a = (bitmap[size_t(y) * m_textureWidth + x] & 0xFF) >> 4;
                    row[x] = uint16_t(a > 0 ? (a << 12) | 0x0FFF : 0);
                }
            }
            m_texture->UnlockRect(0);
        }
    }
    if (font) font->Release();
    return r;
}

Result NuvorFontTexture::RestoreDeviceObjects() {
    if (!m_device) return result::Fail;
    // The buffer is in the default pool, so it has to be released before a device reset and made
    // again after it; the managed texture survives the reset. An existing buffer is kept, so
    // repeated calls are harmless.
    if (!m_vertices) {
        const Result r = m_device->CreateVertexBuffer(kVertexCapacity * kVertexStride, usage::WriteOnly | usage::Dynamic,
                                                      0, pool::Default, &m_vertices);
        if (Failed(r)) {
            m_vertices = nullptr;
            return r;
        }
    }
    m_statesReady = true;
    return result::Ok;
}

Result NuvorFontTexture::InvalidateDeviceObjects() {
    if (m_vertices) m_vertices->Release();
    m_vertices = nullptr;
    m_statesReady = false;
    return result::Ok;
}

// Forgets the device too, so InitDeviceObjects must run again before any further drawing.
Result NuvorFontTexture::DeleteDeviceObjects() {
    if (m_texture) m_texture->Release();
    m_texture = nullptr;
    m_device = nullptr;
    return result::Ok;
}

// Reads the states in the order Apply writes them back. The pixel program is not part of States,
// so FlushTexts saves it separately.
void NuvorFontTexture::Capture(States& states) const {
    for (size_t i = 0; i < std::size(kRenderStates); ++i) states.render[i] = m_device->GetRenderState(kRenderStates[i]);
    for (size_t i = 0; i < std::size(kStage0States); ++i)
        states.stage0[i] = m_device->GetTextureStageState(0, kStage0States[i]);
    for (size_t i = 0; i < std::size(kStage1States); ++i)
        states.stage1[i] = m_device->GetTextureStageState(1, kStage1States[i]);
    for (size_t i = 0; i < std::size(kSamplerStates); ++i) states.sampler[i] = m_device->GetSamplerState(0, kSamplerStates[i]);
    states.texture = m_device->GetTexture(0);
}

void NuvorFontTexture::Apply(const States& states) const {
    for (size_t i = 0; i < std::size(kRenderStates); ++i) m_device->SetRenderState(kRenderStates[i], states.render[i]);
    for (size_t i = 0; i < std::size(kStage0States); ++i) m_device->SetTextureStageState(0, kStage0States[i], states.stage0[i]);
    for (size_t i = 0; i < std::size(kStage1States); ++i) m_device->SetTextureStageState(1, kStage1States[i], states.stage1[i]);
    for (size_t i = 0; i < std::size(kSamplerStates); ++i) m_device->SetSamplerState(0, kSamplerStates[i], states.sampler[i]);
    m_device->SetTexture(0, states.texture);
}

void NuvorFontTexture::ApplyDrawingStates() const {
    // Glyphs are cut out by the alpha test, not blended.
    States text;
    // Values follow the order of kRenderStates. The reference of 8 lets the faintest stored
    // coverage through at full colour alpha, since 4-bit alpha 1 expands to 17.
    const uint32_t render[11] = {(m_flags & kDepthTest) ? 1u : 0u, 0, 1, 8, cmp::GreaterEqual, 3, cull::CCW, 0, 0, 0, 0};
    std::copy(std::begin(render), std::end(render), text.render);
    // Multiplying by the vertex colour is what tints the white texels, so one texture serves every
    // text colour.
    const uint32_t stage0[7] = {tss::OpModulate, tss::ArgTexture, tss::ArgDiffuse, tss::OpModulate,
                                tss::ArgTexture, tss::ArgDiffuse, 0};
    std::copy(std::begin(stage0), std::end(stage0), text.stage0);
    text.stage1[0] = text.stage1[1] = tss::OpDisable;
    text.sampler[0] = text.sampler[1] = samp::FilterPoint;
    text.sampler[2] = samp::FilterNone;
    text.texture = m_texture;
    Apply(text);
}

void NuvorFontTexture::AddText(float x, float y, uint32_t colour, const std::string& text) {
    auto record = std::make_unique<Text>();
    record->x = x;
    record->y = y;
    record->colour = colour;
    record->text = text;
    m_queue.push_back(std::move(record));
}

// Relies on the caller for the vertex format, stream, texture and render states, as FlushTexts
// sets them; only the filters are changed here, on request. Missing resources and failed locks
// also return Ok, with the text or its remainder undrawn.
Result NuvorFontTexture::DrawText(float x, float y, uint32_t colour, const std::string& text, uint32_t drawFlags) {
    if (!m_device || !m_vertices || m_textureWidth == 0 || m_textureHeight == 0) return result::Ok;
    if (drawFlags & kLinearFilter) {
        m_device->SetSamplerState(0, samp::MinFilter, samp::FilterLinear);
        m_device->SetSamplerState(0, samp::MagFilter, samp::FilterLinear);
    }
    const float texW = float(m_textureWidth), texH = float(m_textureHeight), spacing = float(m_spacing);
    // Width in pixels with the padding, brought back to the requested size: 9 texels at scale 0.5
    // give 18.
    const auto width = [&](const float* g) { return (g[2] - g[0]) * texW / m_textScale; };
    const float lineHeight = (m_glyphs[0][3] - m_glyphs[0][1]) * texH;
    if (drawFlags & (kCentreX | kCentreY)) {
        Viewport viewport;
        m_device->GetViewport(viewport);
        if (drawFlags & kCentreX) {
            float line = 0.0f;
            for (char c : text) {
                // Only the first line is measured, and the following lines start at the same x. A
                // 100 pixel line in an 800 pixel viewport starts at 350.
                if (c == '\n') break;
                if (static_cast<signed char>(c) >= 32) line += width(m_glyphs[c - 32]) - 2.0f * spacing;
            }
            x = (float(viewport.width) - line) / 2.0f;
        }
        if (drawFlags & kCentreY) y = (float(viewport.height) - lineHeight) / 2.0f;
    }
    // Moves left by the padding inside the first rectangle, so the character itself starts at the
    // requested x.
    x -= spacing;
    const float startX = x;
    GlyphVertex* out = nullptr;
    // Discard hands back fresh memory, so vertices of an earlier draw still in use are not
    // overwritten.
    if (Failed(m_vertices->Lock(0, 0, reinterpret_cast<void**>(&out), lock::Discard))) return result::Ok;
    uint32_t triangles = 0;
    for (char c : text) {
        if (c == '\n') {
            x = startX;
            y += lineHeight;
            continue;
        }
        // Characters 128 and above are negative bytes: nothing drawn, no advance.
        if (static_cast<signed char>(c) < 32) continue;
        const float* g = m_glyphs[c - 32];
        const float w = width(g), h = (g[3] - g[1]) * texH / m_textScale;
        if (c != ' ') {
            // Direct3D 9 places pixel centres on whole coordinates, so the half pixel shift lines
            // texels up with pixels and keeps point sampling sharp.
            const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
            // Two triangles, both clockwise on screen, since the text states cull
            // counter-clockwise ones.
            const GlyphVertex quad[6] = {{l, b, 0.9f, 1.0f, colour, g[0], g[3]}, {l, t, 0.9f, 1.0f, colour, g[0], g[1]},
                                         {r, b, 0.9f, 1.0f, colour, g[2], g[3]}, {r, t, 0.9f, 1.0f, colour, g[2], g[1]},
                                         {r, b, 0.9f, 1.0f, colour, g[2], g[3]}, {l, t, 0.9f, 1.0f, colour, g[0], g[1]}};
            std::memcpy(out + triangles * 3, quad, sizeof quad);
            triangles += 2;
            // Once fewer than six vertices are left, the batch is drawn and the buffer started
            // again, so the next quad always fits.
            if (triangles * 3 > kVertexCapacity - 6) {
                m_vertices->Unlock();
                m_device->DrawPrimitive(prim::TriangleList, 0, triangles);
                triangles = 0;
                if (Failed(m_vertices->Lock(0, 0, reinterpret_cast<void**>(&out), lock::Discard))) return result::Ok;
            }
        }
        // Takes the padding off again, so neighbouring rectangles overlap on screen: at scale 1, a
        // character 8 wide with spacing 5 has a rectangle of 18 and advances by 8.
        x += w - 2.0f * spacing;
    }
    m_vertices->Unlock();
    if (triangles > 0) m_device->DrawPrimitive(prim::TriangleList, 0, triangles);
    return result::Ok;
}

Result NuvorFontTexture::FlushTexts() {
    if (!m_device) return result::Fail;
    if (m_queue.empty()) return result::Ok;
    // Must come before ApplyDrawingStates, or the text's own states would be the ones restored.
    Capture(m_saved);
    ApplyDrawingStates();
    const uint32_t program = m_device->GetPixelProgram();
    m_device->SetFVF(kVertexFormat);
    // With no pixel program bound, the texture stage states decide the colour.
    m_device->SetPixelProgram(0);
    m_device->SetStreamSource(0, m_vertices, 0, kVertexStride);
    while (!m_queue.empty()) {
        // Texts are drawn in the order they were added, and each leaves the queue even if DrawText
        // draws nothing.
        const std::unique_ptr<Text> text = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        DrawText(text->x, text->y, text->colour, text->text, 0);
    }
    Apply(m_saved);
    m_device->SetPixelProgram(program);
    return result::Ok;
}

// The character set alone is the key, so once a font is cached the face name no longer matters for
// that set. The device is only checked when a font has to be made, and a failure is not stored, so
// the next call tries again.
Font* GetCharsetFont(RenderDevice* device, int characterSet, const std::string& faceName) {
    std::map<int, Font*>& fonts = CharsetFonts();
    if (auto found = fonts.find(characterSet); found != fonts.end()) return found->second;
    if (!device) return nullptr;
    FontDesc desc;
    desc.height = 15;
    desc.weight = 500;
    desc.mipLevels = 1;
    desc.quality = 3;
    desc.charset = characterSet;
    desc.face = faceName;
    Font* font = nullptr;
    if (!NuvorFontTexture::fontMaker || Failed(NuvorFontTexture::fontMaker(desc, &font)) || !font) return nullptr;
    fonts.emplace(characterSet, font);
    return font;
}

// The NuvorFontTexture destructor runs this too, so a pointer from GetCharsetFont must not be used
// past that point. Clearing the map lets later requests make new fonts instead of finding released
// ones.
void ReleaseCharsetFonts() {
    for (auto& [charset, font] : CharsetFonts()) font->Release();
    CharsetFonts().clear();
}
