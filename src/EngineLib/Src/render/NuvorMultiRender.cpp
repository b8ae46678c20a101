/*
 * Draws 2D pictures and debug shapes and switches the device between fixed sets of render states.
 * The DrawTexture calls only queue sprites in the shared text renderer, sorted by layer, while the
 * Now calls and DrawImage cut the picture to the viewport and draw it at once through the main
 * renderer's sprite. Setup has to run first, because texture creation, debug shapes and render
 * modes work on the device pointer it stores and do no device work without it. SetRenderMode plays
 * back a table of steps in order, and states that a table does not name keep their earlier values.
 */
#include "EngineLib/Src/render/NuvorMultiRender.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/TextureTransform.h"

#include <algorithm>
#include <cstdio>
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"

NuvorMultiRender::~NuvorMultiRender() = default;

// The common way into the queue for screen sprites; a null texture or a missing text renderer
// drops the call silently. Positions are cut to whole pixels toward zero, so 12.9 becomes 12 and
// -0.5 becomes 0.
void NuvorMultiRender::Queue(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                             float rotation, float scale, uint32_t colour) {
    NuvorTextRender* texts = NuvorTextRender::GetInstance();
    if (!texture || !texts) return;
    texts->QueueSprite(source, colour, int(x), int(y), texture, rotation, scale, layer, 0);
}

void NuvorMultiRender::DrawTexture(gfx::Texture* texture, float x, float y, int layer) {
    if (!texture) return;
    Queue(texture, {0, 0, int32_t(texture->Width()), int32_t(texture->Height())}, x, y, layer, 0, 1.0f);
}

bool NuvorMultiRender::DrawTextureWorld(gfx::Texture* texture, const gfx::Rect& source, uint32_t colour, int x, int y,
                                        const gfx::Vector3& reference, const gfx::Vector3& world, float rotation,
                                        float scale) {
    NuvorTextRender* texts = NuvorTextRender::GetInstance();
    if (texts) texts->QueueWorldSprite(source, colour, x, y, texture, reference, world, rotation, scale);
    // True even when there is no text renderer, so the result does not tell whether anything was
    // queued.
    return true;
}

bool NuvorMultiRender::Setup() {
    if (!g_pNuvorDevice) return false;
    // The byte count is derived from the format, so the format comes first. When there is no
    // device, the method returns before touching any of the stored values.
    m_pixelFormat = pixcode::OfDeviceFormat(g_pNuvorDevice->GetSurfaceFormat());
    m_bytesPerPixel = pixcode::BytesPerPixel(m_pixelFormat);
    m_device = g_pNuvorDevice->GetD3DDevice();
    return true;
}

bool NuvorMultiRender::CreateTexture(gfx::Texture** out, uint32_t width, uint32_t height, uint32_t d3dFormat,
                                     uint32_t mipLevels) {
    if (!out) return false;
    *out = nullptr;
    // The output was cleared above, so it is null when there is no device. On success the caller
    // receives the raw pointer and this class keeps no record of it.
    return m_device &&
           m_device->CreateTexture(width, height, mipLevels, 0, d3dFormat, gfx::pool::Managed, out) == gfx::result::Ok;
}

void NuvorMultiRender::DrawTexture(NuvorTexture2* texture, float x, float y, int layer) {
    if (!texture) return;
    Queue(texture->GetTexture(), {0, 0, texture->GetWidth(), texture->GetHeight()}, x, y, layer, 0, 1.0f);
}

void NuvorMultiRender::DrawTextureColor(NuvorTexture2* texture, float x, float y, int alpha, int red, int green,
                                        int blue, int layer) {
    if (!texture || !texture->GetTexture()) return;
    // Clamping keeps one channel from spilling into its neighbour when they are packed. Alpha 300,
    // red 128, green -5, blue 64 become 255, 128, 0, 64, which is 0xFF800040.
    auto byte = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    const uint32_t colour = byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
    Queue(texture->GetTexture(), {0, 0, texture->GetWidth(), texture->GetHeight()}, x, y, layer, 0, 1.0f, colour);
}

void NuvorMultiRender::DrawTextureRect(NuvorTexture2* texture, const gfx::Rect& source, float x, float y, int layer) {
    if (texture) Queue(texture->GetTexture(), source, x, y, layer, 0, 1.0f);
}

void NuvorMultiRender::DrawTextureRect(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer) {
    Queue(texture, source, x, y, layer, 0, 1.0f);
}

void NuvorMultiRender::DrawTextureRectEx(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                                         float rotation, float scale) {
    Queue(texture, source, x, y, layer, rotation, scale);
}

std::vector<NuvorSpriteRecord> NuvorMultiRender::Queued(int layer) const {
    std::vector<NuvorSpriteRecord> out;
    NuvorTextRender* texts = NuvorTextRender::GetInstance();
    // Layers count from 1 to kLayers; any other number gives an empty list, as does a missing text
    // renderer.
    if (!texts || layer < 1 || layer > kLayers) return out;
    for (const TextRenderRecord* r : texts->Queued(layer))
        if (r->kind == TextRenderRecord::kSprite) {
            // The text renderer's queue mixes kinds of record, and the kind test above is what
            // makes this cast valid.
            const auto* s = static_cast<const SpriteRecord*>(r);
            out.push_back({s->texture, s->rect, float(s->x), float(s->y), s->colour, s->rotation, s->scale});
        }
    return out;
}

size_t NuvorMultiRender::QueuedCount() const {
    size_t n = 0;
    // Builds a full copy of each layer's sprites just to count them, so the cost grows with the
    // queue.
    for (int layer = 1; layer <= kLayers; ++layer) n += Queued(layer).size();
    return n;
}

namespace {
// The field order is the memory layout the device reads for the XYZ and Diffuse vertex format:
// three floats, then the packed colour. The draws pass this struct's size as the stride, so a
// field added or moved here breaks them.
struct DebugVertex {
    float x, y, z;
    uint32_t colour;
};
// The four bytes are alpha, red, green, blue, with alpha first: {123, 255, 0, 0} gives 0x7BFF0000.
uint32_t DebugColour(const uint8_t c[4]) {
    return uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | uint32_t(c[3]);
}

// The debug draws blend their colour, given as the texture factor, over the scene (a box of alpha
// 123 shows what lies inside it), and put back every state they changed: the other drawers of the
// frame set only what they need.
class DebugDrawStates {
public:
    DebugDrawStates(gfx::RenderDevice& d, uint32_t colour) : m_d(d) {
        // The old values are read before the first change below; reading them later would save the
        // debug settings instead.
        for (size_t i = 0; i < std::size(kStates); ++i) m_rs[i] = d.GetRenderState(kStates[i]);
        for (size_t i = 0; i < std::size(kStageStates); ++i) m_tss[i] = d.GetTextureStageState(0, kStageStates[i]);
        m_textures[0] = d.GetTexture(0);
        m_textures[1] = d.GetTexture(1);
        d.SetTexture(0, nullptr);
        d.SetTexture(1, nullptr);
        d.SetRenderState(gfx::rs::AlphaBlendEnable, 1);
        d.SetRenderState(gfx::rs::SrcBlend, gfx::blend::SrcAlpha);
        d.SetRenderState(gfx::rs::DestBlend, gfx::blend::InvSrcAlpha);
        // Stage 0 below selects the texture factor for both colour and alpha, so this one value
        // colours the shape, and the colour in the vertices is not what stage 0 picks.
        d.SetRenderState(gfx::rs::TextureFactor, colour);
        d.SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1);
        d.SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgTFactor);
        d.SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgTFactor);
        d.SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1);
        d.SetFVF(gfx::fvf::XYZ | gfx::fvf::Diffuse);
    }
    // Runs when the drawing method's scope ends, which is after its draw call. The device is held
    // by reference and must outlive the object.
    ~DebugDrawStates() {
        for (size_t i = 0; i < std::size(kStates); ++i) m_d.SetRenderState(kStates[i], m_rs[i]);
        for (size_t i = 0; i < std::size(kStageStates); ++i) m_d.SetTextureStageState(0, kStageStates[i], m_tss[i]);
        m_d.SetTexture(0, m_textures[0]);
        m_d.SetTexture(1, m_textures[1]);
    }
    DebugDrawStates(const DebugDrawStates&) = delete;
    DebugDrawStates& operator=(const DebugDrawStates&) = delete;

private:
    // These lists drive both saving and restoring and also size the arrays below. A render state
    // that the constructor sets but this list lacks would stay changed for later draws.
    static constexpr uint32_t kStates[] = {gfx::rs::AlphaBlendEnable, gfx::rs::SrcBlend, gfx::rs::DestBlend,
                                           gfx::rs::TextureFactor};
    static constexpr uint32_t kStageStates[] = {gfx::tss::ColorOp, gfx::tss::ColorArg1, gfx::tss::AlphaOp,
                                                gfx::tss::AlphaArg1};
    gfx::RenderDevice& m_d;
    uint32_t m_rs[std::size(kStates)] = {};
    uint32_t m_tss[std::size(kStageStates)] = {};
    gfx::Texture* m_textures[2] = {};
};
}  // namespace

void NuvorMultiRender::DrawDebugTriangle(const gfx::Vector3& p0, const gfx::Vector3& p1, const gfx::Vector3& p2,
                                         const uint8_t colour[4], bool wire) {
    // Counted before the device test, so the count covers requests and not finished draws.
    ++m_debugDraws;
    if (!m_device) return;
    const uint32_t c = DebugColour(colour);
    // A line list takes its points in pairs, so each corner appears twice: p0-p1, p1-p2, p2-p0.
    const DebugVertex v[6] = {{p0.x, p0.y, p0.z, c}, {p1.x, p1.y, p1.z, c}, {p1.x, p1.y, p1.z, c},
                              {p2.x, p2.y, p2.z, c}, {p2.x, p2.y, p2.z, c}, {p0.x, p0.y, p0.z, c}};
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement and
    // restore the states before the draw.
    const DebugDrawStates states(*m_device, c);
    // The points are already in world coordinates, so the world matrix must not move them.
    m_device->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
    if (wire) {
        m_device->DrawPrimitiveUP(gfx::prim::LineList, 3, v, sizeof(DebugVertex));
    } else {
        // Entries 0, 1 and 3 of the line points are p0, p1 and p2.
        const DebugVertex filled[3] = {v[0], v[1], v[3]};
        m_device->DrawPrimitiveUP(gfx::prim::TriangleList, 1, filled, sizeof(DebugVertex));
    }
}

void NuvorMultiRender::DrawLine3D(const gfx::Vector3& from, const gfx::Vector3& to, uint32_t colour) {
    ++m_lineDraws;
    if (!m_device) return;
    // The colour arrives packed here, with alpha in the top byte, and so needs no DebugColour.
    const DebugVertex v[2] = {{from.x, from.y, from.z, colour}, {to.x, to.y, to.z, colour}};
    const DebugDrawStates states(*m_device, colour);
    m_device->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
    m_device->DrawPrimitiveUP(gfx::prim::LineList, 1, v, sizeof(DebugVertex));
}

void NuvorMultiRender::DrawDebugBox(const gfx::Vector3& minimum, const gfx::Vector3& maximum,
                                    const uint8_t colour[4], const gfx::Matrix4& world) {
    DrawDebugBox(minimum, maximum, DebugColour(colour), world);
}

void NuvorMultiRender::DrawDebugBox(const gfx::Vector3& minimum, const gfx::Vector3& maximum, uint32_t c,
                                    const gfx::Matrix4& world) {
    ++m_debugDraws;
    if (!m_device) return;
    // The three bits of a corner's index choose maximum over minimum for x, y and z in turn.
    // Corner 5 has bits 0 and 2 set, so it is maximum x, minimum y, maximum z.
    gfx::Vector3 k[8];
    for (int i = 0; i < 8; ++i)
        k[i] = gfx::Vector3(i & 1 ? maximum.x : minimum.x, i & 2 ? maximum.y : minimum.y, i & 4 ? maximum.z : minimum.z);
    // Each pair differs in one bit, so it runs along one axis: the first four edges along x, the
    // next four along y, the last four along z. This depends on the corner numbering above.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    DebugVertex v[24];
    for (int e = 0; e < 12; ++e)
        for (int j = 0; j < 2; ++j) {
            const gfx::Vector3& p = k[kEdges[e][j]];
            v[e * 2 + j] = {p.x, p.y, p.z, c};
        }
    const DebugDrawStates states(*m_device, c);
    // The corners are in the box's own space, and the caller's matrix places them in the world,
    // unlike the triangle and the line.
    m_device->SetTransform(gfx::ts::World, world);
    m_device->DrawPrimitiveUP(gfx::prim::LineList, 12, v, sizeof(DebugVertex));
}

void NuvorMultiRender::Clear() {
    // The queue belongs to the text renderer and is not held here, so clearing is passed on to it.
    if (NuvorTextRender* texts = NuvorTextRender::GetInstance()) texts->Clear();
}

void NuvorMultiRender::DrawTextureRectColor(gfx::Texture* texture, const gfx::Rect& source, float x, float y, int layer,
                                            uint32_t colour, float rotation, float scale) {
    Queue(texture, source, x, y, layer, rotation, scale, colour);
}

bool NuvorMultiRender::DrawNow(gfx::Texture* texture, gfx::Rect r, int x, int y, uint32_t colour, float rotation,
                               float scale, bool image) {
    // False means only that there was no texture. A missing camera or sprite and a picture outside
    // the viewport both return true.
    if (!texture) return false;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    NuvorMainRender* main = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    gfx::Sprite* sprite = main ? main->GetSprite() : nullptr;
    if (!camera || !sprite) return true;
    // The size is taken before any cutting, because the edge tests and the scale shift below need
    // the full rectangle.
    const int w = r.right - r.left, h = r.bottom - r.top;
    const float sw = camera->GetViewportWidth(), sh = camera->GetViewportHeight();
    if (x + w <= 0 || y + h <= 0 || float(x) >= sw || float(y) >= sh) return true;
    // Only the part inside the viewport is drawn.
    if (float(x + w) > sw) r.right += int(sw) - w - x;
    // In a viewport 600 high, a 64-pixel picture at y = 580 loses 44 rows: 600 - 64 - 580 = -44.
    // The right and bottom cuts must come before the left and top ones, which set x and y to 0 and
    // would spoil this sum.
    if (float(y + h) > sh) r.bottom += int(sh) - h - y;
    if (x < 0) {
        // At x = -10 the source starts 10 columns further in and the picture is placed at 0.
        r.left -= x;
        x = 0;
    }
    if (y < 0) {
        r.top -= y;
        y = 0;
    }
    // An empty or reversed source rectangle ends here, as does one that the cuts have used up.
    if (r.left >= r.right || r.top >= r.bottom) return true;
    float px = float(x), py = float(y);
    const float grow[2] = {float(w) * (scale - 1.0f) * 0.5f, float(h) * (scale - 1.0f) * 0.5f};
    const float scaling[2] = {scale, scale};
    // Scaling grows the picture from its top left corner, so the position moves back by half the
    // growth to keep the centre in place: a width of 100 at scale 1.5 grows by 50 and shifts 25 to
    // the left.
    if (scale != 1.0f) {
        px -= grow[0];
        py -= grow[1];
    }
    // The main renderer came from g_pNuvor3D, so the pointer cannot be null at this point. Images
    // are drawn with depth test and depth writes off; the block after the draw turns both on
    // whatever they were before.
    NuvorDevice* device = g_pNuvor3D->GetDevice();
    if (image && device) {
        device->EnableZBuffer(false);
        device->GetD3DDevice()->SetRenderState(gfx::rs::ZWriteEnable, 0);
    }
    // End is paired only with a Begin that succeeded, while the depth states are put back below in
    // either case.
    if (gfx::Succeeded(sprite->Begin(gfx::sprite::AlphaBlend))) {
        sprite->SetTransform(gfx::Transformation2D(scale != 1.0f ? scaling : nullptr, rotation != 0.0f ? grow : nullptr,
                                                   rotation, px, py));
        sprite->Draw(texture, &r, colour);
        sprite->End();
    }
    if (image && device) {
        device->EnableZBuffer(true);
        device->GetD3DDevice()->SetRenderState(gfx::rs::ZWriteEnable, 1);
    }
    return true;
}

bool NuvorMultiRender::DrawTextureNow(NuvorTexture2* texture, int x, int y) {
    return DrawTextureRectNow(texture, nullptr, x, y, 0.0f, 1.0f);
}

bool NuvorMultiRender::DrawTextureRectNow(NuvorTexture2* texture, const gfx::Rect* source, int x, int y,
                                          float rotation, float scale) {
    if (!texture || !texture->GetTexture()) return false;
    // No source rectangle means the whole texture.
    const gfx::Rect r = source ? *source : gfx::Rect{0, 0, texture->GetWidth(), texture->GetHeight()};
    // Opaque white is the neutral tint, and the final false leaves the depth states alone, unlike
    // DrawImageNow.
    return DrawNow(texture->GetTexture(), r, x, y, 0xFFFFFFFFu, rotation, scale, false);
}

bool NuvorMultiRender::DrawImageNow(NuvorImageTexture* image, const gfx::Rect* source, int x, int y, int alpha,
                                    int red, int green, int blue, float rotation, float scale) {
    if (!image || !image->GetTexture()) return false;
    const gfx::Rect r = source ? *source : gfx::Rect{0, 0, image->GetWidth(), image->GetHeight()};
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    const uint32_t colour = c(alpha) << 24 | c(red) << 16 | c(green) << 8 | c(blue);
    return DrawNow(image->GetTexture(), r, x, y, colour, rotation, scale, true);
}

bool NuvorMultiRender::DrawImage(NuvorImageTexture* image, int x, int y) {
    return DrawImageNow(image, nullptr, x, y, 255, 255, 255, 255, 0.0f, 1.0f);
}

namespace {
// One state a preset sets: a render state, a stage state, a sampler state, a stage emptied, or the
// texture factor from the call's value.
struct ModeStep {
    // The kind decides which fields count: a sampler step uses stage as the sampler number, an
    // emptied stage needs nothing but stage, and a factor step ignores its own value in favour of
    // the one given to SetRenderMode.
    enum Kind : uint8_t { kRs, kTss, kSamp, kNoTexture, kFactor } kind;
    uint8_t stage;
    uint32_t state, value;
};
// The first two are Direct3D flags for TexCoordIndex that replace the vertex's texture coordinates
// with the camera-space normal or reflection vector. The count of 3 passes three coordinates on,
// which a cube map lookup needs.
constexpr uint32_t kTciCameraSpaceNormal = 0x10000, kTciCameraSpaceReflection = 0x30000, kTtffCount3 = 3;

constexpr ModeStep ModeRs(uint32_t state, uint32_t value) { return {ModeStep::kRs, 0, state, value}; }
constexpr ModeStep ModeT(uint8_t stage, uint32_t state, uint32_t value) { return {ModeStep::kTss, stage, state, value}; }
constexpr ModeStep ModeS(uint8_t sampler, uint32_t state, uint32_t value) { return {ModeStep::kSamp, sampler, state, value}; }
constexpr ModeStep ModeNone(uint8_t stage) { return {ModeStep::kNoTexture, stage, 0, 0}; }
// Steps shared by several tables; changing one changes every mode that names it.
constexpr ModeStep kBlendOn = ModeRs(gfx::rs::AlphaBlendEnable, 1), kBlendOff = ModeRs(gfx::rs::AlphaBlendEnable, 0),
             kTestOff = ModeRs(gfx::rs::AlphaTestEnable, 0), kSrcAlpha = ModeRs(gfx::rs::SrcBlend, gfx::blend::SrcAlpha),
             kInvSrcAlpha = ModeRs(gfx::rs::DestBlend, gfx::blend::InvSrcAlpha), kDestOne = ModeRs(gfx::rs::DestBlend, gfx::blend::One),
             kT0Coords = ModeT(0, gfx::tss::TexCoordIndex, 0), kT1Coords = ModeT(1, gfx::tss::TexCoordIndex, 1),
             kT1AlphaOff = ModeT(1, gfx::tss::AlphaOp, gfx::tss::OpDisable), kT1ColourOff = ModeT(1, gfx::tss::ColorOp, gfx::tss::OpDisable),
             kT0AlphaOff = ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpDisable);

// Stage 0 modulates texture and diffuse, colour and alpha.
#define KAVEL_T0_MODULATED                                                                                         \
    ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::ColorOp, gfx::tss::OpModulate), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse),  \
        ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::AlphaArg2, gfx::tss::ArgDiffuse), ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpModulate)

// The tables are static, so the returned pointer stays valid after the call. Order matters inside
// a table, because a later step for the same state overrides an earlier one. A table that empties
// no stage works with whatever texture the caller has bound there.
const std::vector<ModeStep>* ModeSteps(int mode, bool cubeReflection) {
    // Turns both stages, blending and the alpha test off, and sets wrapping, plain coordinates and
    // a white factor.
    static const std::vector<ModeStep> k0 = {
        ModeRs(gfx::rs::TextureFactor, 0xFFFFFFFFu), kBlendOff, kTestOff, ModeS(0, gfx::samp::AddressU, gfx::samp::AddressWrap),
        ModeS(0, gfx::samp::AddressV, gfx::samp::AddressWrap), ModeS(0, gfx::samp::AddressW, gfx::samp::AddressWrap), kT0Coords,
        ModeT(0, gfx::tss::TextureTransformFlags, 0), ModeS(1, gfx::samp::AddressU, gfx::samp::AddressWrap),
        ModeS(1, gfx::samp::AddressV, gfx::samp::AddressWrap), ModeS(1, gfx::samp::AddressW, gfx::samp::AddressWrap), kT1Coords,
        ModeT(1, gfx::tss::TextureTransformFlags, 0), kT0AlphaOff, ModeT(0, gfx::tss::ColorOp, gfx::tss::OpDisable), kT1AlphaOff, kT1ColourOff};
    // Ordinary transparency: texture times diffuse, blended by the resulting alpha. It also
    // switches off texture transforms on both stages, which a mode with generated coordinates may
    // have left on.
    static const std::vector<ModeStep> k1 = {ModeNone(1), kBlendOn, kSrcAlpha, kInvSrcAlpha, kTestOff, kT0Coords,
                                             KAVEL_T0_MODULATED, kT1AlphaOff, kT1ColourOff,
                                             ModeT(0, gfx::tss::TextureTransformFlags, 0), ModeT(1, gfx::tss::TextureTransformFlags, 0)};
    // Opaque texture colour alone; the diffuse argument is set, but SelectArg1 does not read it.
    static const std::vector<ModeStep> k2 = {ModeNone(1), kTestOff, kBlendOff, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
                                             ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse),
                                             kT0AlphaOff, kT1AlphaOff, kT1ColourOff};
    // Opaque, with a second texture multiplied in and doubled: a stage 0 result of 0.6 times 0.5
    // gives 0.6 again, so a mid-grey second texture changes nothing.
    static const std::vector<ModeStep> k3 = {
        kTestOff, kBlendOff, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::ColorOp, gfx::tss::OpModulate),
        ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse), kT0AlphaOff, kT1Coords, ModeT(1, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(1, gfx::tss::ColorOp, gfx::tss::OpModulate2x), ModeT(1, gfx::tss::ColorArg2, gfx::tss::ArgCurrent), kT1AlphaOff};
    // Two textures as in mode 3 but without the doubling, so 0.6 times 0.5 stays 0.3, and with
    // blending on.
    static const std::vector<ModeStep> k5 = {
        kBlendOn, kSrcAlpha, kInvSrcAlpha, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse), ModeT(0, gfx::tss::ColorOp, gfx::tss::OpModulate), kT0AlphaOff, kT1Coords,
        ModeT(1, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(1, gfx::tss::ColorArg2, gfx::tss::ArgCurrent), ModeT(1, gfx::tss::ColorOp, gfx::tss::OpModulate),
        kT1AlphaOff};
    // Blended by the texture's own alpha; neither colour nor alpha takes the diffuse value.
    static const std::vector<ModeStep> k6 = {
        ModeNone(1), kBlendOn, kSrcAlpha, kInvSrcAlpha, kTestOff, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1), ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1),
        kT1AlphaOff, kT1ColourOff};
    // Adds light to the scene: the colour is the diffuse value, weighted by the texture's alpha,
    // and the scene keeps its full strength.
    static const std::vector<ModeStep> k7 = {
        kBlendOn, kSrcAlpha, kDestOne, kTestOff, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgDiffuse),
        ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1), ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1),
        kT1AlphaOff, kT1ColourOff};
    // Untextured: SelectArg2 takes the diffuse value for both colour and alpha, so the texture
    // arguments are not read and both stages can be empty.
    static const std::vector<ModeStep> k8 = {
        ModeNone(0), ModeNone(1), kBlendOn, kSrcAlpha, kInvSrcAlpha, kTestOff, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg2), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse), ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture),
        ModeT(0, gfx::tss::AlphaArg2, gfx::tss::ArgDiffuse), ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg2), kT1AlphaOff, kT1ColourOff};
    // As mode 1, but the scene's share is weighted by the alpha already in the frame buffer and
    // not by the inverse of the source alpha.
    static const std::vector<ModeStep> k10 = {ModeNone(1),     kBlendOn,           kSrcAlpha,   ModeRs(gfx::rs::DestBlend, gfx::blend::DestAlpha),
                                              kTestOff,    kT0Coords,          KAVEL_T0_MODULATED,
                                              kT1AlphaOff, kT1ColourOff};
    // Cut-out drawing without blending: a pixel passes with alpha 31 and is dropped at 30. Stage
    // 0's alpha operation is named twice, and the later modulate is the one that holds.
    static const std::vector<ModeStep> k13 = {
        ModeNone(1), kBlendOff, ModeRs(gfx::rs::SrcBlend, gfx::blend::One), ModeRs(gfx::rs::DestBlend, gfx::blend::Zero),
        ModeRs(gfx::rs::AlphaTestEnable, 1), ModeRs(gfx::rs::AlphaFunc, gfx::cmp::Greater), ModeRs(gfx::rs::AlphaRef, 30), kT0Coords,
        ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse),
        kT0AlphaOff, ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpModulate), kT1AlphaOff, kT1ColourOff};
    // Mode 2 with the texture multiplied by the diffuse colour.
    static const std::vector<ModeStep> k14 = {ModeNone(1), kTestOff, kBlendOff, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
                                              ModeT(0, gfx::tss::ColorOp, gfx::tss::OpModulate), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse),
                                              kT0AlphaOff, kT1AlphaOff, kT1ColourOff};
    // The colour comes from the texture and the alpha from diffuse alone, so the surface fades as
    // a whole and the texture's own alpha has no effect.
    static const std::vector<ModeStep> k15 = {
        ModeNone(1), kTestOff, kBlendOn, kSrcAlpha, kInvSrcAlpha, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse), ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture),
        ModeT(0, gfx::tss::AlphaArg2, gfx::tss::ArgDiffuse), ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg2), kT1AlphaOff, kT1ColourOff};
    // Mode 16's cube reflection; the lobby cube map itself is bound by the caller of the steps.
    static const std::vector<ModeStep> k16Cube = {
        ModeT(0, gfx::tss::TexCoordIndex, kTciCameraSpaceReflection), ModeT(0, gfx::tss::TextureTransformFlags, kTtffCount3),
        ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1), ModeRs(gfx::rs::NormalizeNormals, 1),
        ModeT(1, gfx::tss::TexCoordIndex, kTciCameraSpaceReflection), ModeT(1, gfx::tss::TextureTransformFlags, kTtffCount3),
        ModeT(1, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(1, gfx::tss::ColorOp, gfx::tss::OpAdd), ModeT(1, gfx::tss::ColorArg2, gfx::tss::ArgCurrent),
        ModeS(1, gfx::samp::AddressU, gfx::samp::AddressClamp), ModeS(1, gfx::samp::AddressV, gfx::samp::AddressClamp),
        ModeS(1, gfx::samp::AddressW, gfx::samp::AddressClamp)};
    // Blending and the alpha test are both off, so the modulated alpha does not change what
    // reaches the screen.
    static const std::vector<ModeStep> k16Plain = {ModeNone(1),   kTestOff, kBlendOff, kT0Coords, KAVEL_T0_MODULATED,
                                                   kT1AlphaOff, kT1ColourOff};
    // Both stages read coordinate set 0. Stage 1 adds its texture to the modulated colour and
    // passes stage 0's alpha through unchanged.
    static const std::vector<ModeStep> k17 = {
        kBlendOn, kSrcAlpha, kInvSrcAlpha, kTestOff, kT0Coords, KAVEL_T0_MODULATED, ModeT(1, gfx::tss::TexCoordIndex, 0),
        ModeT(1, gfx::tss::ColorArg1, gfx::tss::ArgCurrent), ModeT(1, gfx::tss::ColorOp, gfx::tss::OpAdd), ModeT(1, gfx::tss::ColorArg2, gfx::tss::ArgTexture),
        ModeT(1, gfx::tss::AlphaArg1, gfx::tss::ArgCurrent), ModeT(1, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1)};
    // The call's value is added to the texture colour, and its alpha multiplies the texture's.
    // Pixels need an alpha above 20. Stage 1 then multiplies by a texture looked up with the
    // camera-space normal.
    static const std::vector<ModeStep> k34 = {
        {ModeStep::kFactor, 0, gfx::rs::TextureFactor, 0}, kBlendOff, ModeRs(gfx::rs::AlphaTestEnable, 1), ModeRs(gfx::rs::AlphaFunc, gfx::cmp::Greater),
        ModeRs(gfx::rs::AlphaRef, 20), kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::ColorOp, gfx::tss::OpAdd),
        ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgTFactor), ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::AlphaArg2, gfx::tss::ArgTFactor),
        ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpModulate), ModeT(1, gfx::tss::TexCoordIndex, kTciCameraSpaceNormal),
        ModeT(1, gfx::tss::TextureTransformFlags, kTtffCount3), ModeT(1, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(1, gfx::tss::ColorOp, gfx::tss::OpModulate), ModeT(1, gfx::tss::ColorArg2, gfx::tss::ArgCurrent), kT1AlphaOff};
    // Mode 1's texture times diffuse, but added to the scene at the scene's full strength.
    static const std::vector<ModeStep> k35 = {ModeNone(1),   kBlendOn,           kSrcAlpha,   kDestOne,
                                              kTestOff,  kT0Coords,          KAVEL_T0_MODULATED,
                                              kT1AlphaOff, kT1ColourOff};
    // Additive like mode 35, with a second texture multiplied into the colour on its own
    // coordinate set.
    static const std::vector<ModeStep> k36 = {
        kBlendOn, kSrcAlpha, kDestOne, kT0Coords, ModeT(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse),
        ModeT(0, gfx::tss::ColorOp, gfx::tss::OpModulate), ModeT(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture), ModeT(0, gfx::tss::AlphaArg2, gfx::tss::ArgDiffuse),
        ModeT(0, gfx::tss::AlphaOp, gfx::tss::OpModulate), kT1Coords, ModeT(1, gfx::tss::ColorArg1, gfx::tss::ArgTexture),
        ModeT(1, gfx::tss::ColorArg2, gfx::tss::ArgCurrent), ModeT(1, gfx::tss::ColorOp, gfx::tss::OpModulate), kT1AlphaOff};
    // Numbers without a table, such as 4 or 9, give null, and SetRenderMode then leaves the device
    // as it is.
    switch (mode) {
        case 0: return &k0;
        case 1: return &k1;
        case 2: return &k2;
        case 3: return &k3;
        case 5: return &k5;
        case 6: return &k6;
        case 7: return &k7;
        case 8: return &k8;
        case 10: return &k10;
        case 13: return &k13;
        case 14: return &k14;
        case 15: return &k15;
        case 16: return cubeReflection ? &k16Cube : &k16Plain;
        case 17: return &k17;
        case 34: return &k34;
        case 35: return &k35;
        case 36: return &k36;
        default: return nullptr;
    }
}
#undef KAVEL_T0_MODULATED
}  // namespace

void NuvorMultiRender::SetRenderMode(int mode, uint32_t value) {
    // Recorded first, so the stored mode changes even without a device or for a number that has no
    // table.
    m_renderMode = mode;
    if (!m_device) return;
    // The cube reflection needs the main renderer's cube map and a fixed pipeline that makes
    // camera-space coordinates; without them mode 16 is the plain modulated texture.
    NuvorMainRender* main = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    const bool cube = mode == 16 && main && main->IsCubeMapEnabled() &&
                      (m_device->GetDeviceCaps().vertexProcessingCaps & gfx::vtxpcaps::TexGen);
    const std::vector<ModeStep>* steps = ModeSteps(mode, cube);
    if (!steps) return;
    // The cube table has no step that empties stage 0, so this binding is still in place when the
    // steps have run.
    if (cube) {
        m_device->SetTexture(0, nullptr);
        m_device->SetTexture(0, main->GetLobbyCubeMap());
    }
    for (const ModeStep& step : *steps) {
        switch (step.kind) {
            case ModeStep::kRs: m_device->SetRenderState(step.state, step.value); break;
            // Of the tables above, only mode 34 has this step; the other modes ignore the call's
            // value.
            case ModeStep::kFactor: m_device->SetRenderState(step.state, value); break;
            case ModeStep::kTss: m_device->SetTextureStageState(step.stage, step.state, step.value); break;
            case ModeStep::kSamp: m_device->SetSamplerState(step.stage, step.state, step.value); break;
            // Goes through SetStageTexture and not straight to the device, so m_stageTextures
            // records the empty stage too.
            case ModeStep::kNoTexture: SetStageTexture(step.stage, ResHandle::Null()); break;
        }
    }
}

void NuvorMultiRender::SetStageTexture(int stage, const ResHandle& handle) {
    // Stages 0 to 2 are accepted, and anything else is ignored without a report.
    if (stage < 0 || stage > 2) return;
    gfx::Texture* texture = nullptr;
    if (!handle.IsNull()) {
        NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
        NuvorBaseResource* resource = resources ? resources->GetResource(handle) : nullptr;
        // A cast of null gives null, so a missing manager, an unknown handle and a resource of
        // another type all take the error path below. That path returns early, so the stage keeps
        // the texture it had.
        auto* engineTexture = dynamic_cast<NuvorTexture2*>(resource);
        if (!engineTexture) {
            char text[512];
            std::snprintf(text, sizeof text, "%s pointer null",
                          resources ? resources->GetResourceName(handle).c_str() : "");
            NuvorException(4, text, "Pointer Null", "EngineLib/Src/render/NuvorMultiRender", 0);
            return;
        }
        texture = engineTexture->GetTexture();
    }
    // Stored before the device test, so the record is kept even without a device. A null handle
    // arrives here with a null texture and so unbinds the stage.
    m_stageTextures[stage] = texture;
    if (m_device) m_device->SetTexture(uint32_t(stage), texture);
}
