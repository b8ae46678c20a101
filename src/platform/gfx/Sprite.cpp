#include "platform/gfx/Sprite.h"

#include <algorithm>
#include <cmath>

namespace gfx {

Result CreateSprite(RenderDevice* device, Sprite** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!device || !device->HasDevice()) return result::InvalidCall;
    *out = new Sprite(device);
    return result::Ok;
}

namespace {

constexpr uint32_t kFilterStates[3] = {samp::MinFilter, samp::MagFilter, samp::MipFilter};

bool Whole(float v) { return v == std::floor(v); }
// A texel count worked out from a texture coordinate: whole within float rounding.
bool NearWhole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

}  // namespace

// An upright quad on whole pixels whose texels span exactly its pixels: every pixel centre falls
// on a texel centre.
bool Sprite::TexelsOnPixels(const Quad& q) {
    const Vector3* c = q.corner;
    if (!q.texture || c[0].x != c[2].x || c[1].x != c[3].x || c[0].y != c[1].y || c[2].y != c[3].y) return false;
    if (!Whole(c[0].x) || !Whole(c[1].x) || !Whole(c[0].y) || !Whole(c[2].y)) return false;
    const float w = c[1].x - c[0].x, h = c[2].y - c[0].y;
    const float tw = (q.u1 - q.u0) * float(q.texture->Width()), th = (q.v1 - q.v0) * float(q.texture->Height());
    return w > 0.0f && h > 0.0f && std::fabs(tw - w) < 1e-3f && std::fabs(th - h) < 1e-3f &&
           NearWhole(q.u0 * float(q.texture->Width())) && NearWhole(q.v0 * float(q.texture->Height()));
}

// The screen box of a quad's corners.
void Sprite::Bounds(const Quad& q, float& left, float& top, float& right, float& bottom) {
    left = right = q.corner[0].x;
    top = bottom = q.corner[0].y;
    for (const Vector3& c : q.corner) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
}

// Whether the texels a quad that lays them one to one on whole pixels shows are all opaque.
bool Sprite::OpaqueTexels(const Quad& q) {
    const float x = std::round(q.u0 * float(q.texture->Width())), y = std::round(q.v0 * float(q.texture->Height()));
    const float w = q.corner[1].x - q.corner[0].x, h = q.corner[2].y - q.corner[0].y;
    if (x < 0.0f || y < 0.0f) return false;
    return q.texture->IsOpaqueIn(uint32_t(x), uint32_t(y), uint32_t(x + w), uint32_t(y + h));
}

Result Sprite::Begin(uint32_t flags) {
    if (m_open || !m_device) return result::InvalidCall;
    m_open = true;
    m_flags = flags;
    m_transform.SetIdentity();
    m_quads.clear();
    // The states are set here, so a state the caller changes inside the batch holds for its draws.
    RenderDevice& d = *m_device;
    m_saved.rs[0] = d.GetRenderState(rs::AlphaBlendEnable);
    m_saved.rs[1] = d.GetRenderState(rs::SrcBlend);
    m_saved.rs[2] = d.GetRenderState(rs::DestBlend);
    m_saved.rs[3] = d.GetRenderState(rs::CullMode);
    m_saved.rs[4] = d.GetRenderState(rs::Lighting);
    m_saved.haveWorld = Succeeded(d.GetTransform(ts::World, m_saved.world));
    m_saved.haveView = Succeeded(d.GetTransform(ts::View, m_saved.view));
    SetStates();
    if (flags & sprite::Billboard) {
        d.SetTransform(ts::World, Matrix4::Identity());
        d.SetTransform(ts::View, Matrix4::Identity());
    }
    return result::Ok;
}

Result Sprite::SetTransform(const Matrix4& m) {
    m_transform = m;
    return result::Ok;
}

Result Sprite::Draw(Texture* texture, const Rect* source, uint32_t colour) {
    if (!m_open || !texture) return result::InvalidCall;
    const float tw = float(texture->Width()), th = float(texture->Height());
    if (tw <= 0 || th <= 0) return result::InvalidCall;
    Rect r = source ? *source : Rect{0, 0, int32_t(texture->Width()), int32_t(texture->Height())};
    DrawQuad(texture, 0, 0, float(r.right - r.left), float(r.bottom - r.top), float(r.left) / tw, float(r.top) / th,
             float(r.right) / tw, float(r.bottom) / th, colour);
    return result::Ok;
}

void Sprite::DrawQuad(Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      uint32_t colour) {
    if (!m_open || !texture) return;
    Quad q{texture, {}, u0, v0, u1, v1, colour, 0};
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const Matrix4& m = m_transform;
    for (int i = 0; i < 4; ++i) {
        q.corner[i] = {xs[i] * m._11 + ys[i] * m._21 + m._41, xs[i] * m._12 + ys[i] * m._22 + m._42,
                       xs[i] * m._13 + ys[i] * m._23 + m._43};
        q.depth += q.corner[i].z * 0.25f;
    }
    m_quads.push_back(q);
}

// Screen quads in request order go into draws of one texture and sampling each. A quad overlapping
// nothing drawn since an earlier draw of its own may join that draw: the pixels it covers are
// covered by no quad it then moves ahead of, so every pixel gets the same quads in the same order.
// A window's pictures and texts alternate between a few textures (the frame, the buttons, the font's
// atlas): joined, the login window's 14 draws became 6.
void Sprite::GroupScreenRuns() {
    m_runs.clear();
    bool moved = false;  // a quad joined a draw before the last
    for (Quad& q : m_quads) {
        float left, top, right, bottom;
        Bounds(q, left, top, right, bottom);
        q.exact = TexelsOnPixels(q);
        size_t joined = m_runs.size();
        for (size_t k = m_runs.size(), looked = 0; k-- > 0 && looked < kRunsLookedBack; ++looked) {
            const Run& r = m_runs[k];
            if (r.texture == q.texture && r.exact == q.exact) {
                joined = k;
                break;
            }
            if (left < r.right && r.left < right && top < r.bottom && r.top < bottom) break;
        }
        if (joined == m_runs.size()) {
            m_runs.push_back({q.texture, q.exact, left, top, right, bottom});
        } else {
            moved = moved || joined + 1 != m_runs.size();
            Run& r = m_runs[joined];
            r.left = std::min(r.left, left);
            r.top = std::min(r.top, top);
            r.right = std::max(r.right, right);
            r.bottom = std::max(r.bottom, bottom);
        }
        q.run = uint32_t(joined);
    }
    if (moved)
        std::stable_sort(m_quads.begin(), m_quads.end(), [](const Quad& a, const Quad& b) { return a.run < b.run; });
}

// Sorted or placed in the world: a draw for each stretch of one texture.
void Sprite::GroupConsecutiveRuns() {
    uint32_t run = 0;
    for (size_t i = 0; i < m_quads.size(); ++i) {
        if (i > 0 && m_quads[i].texture != m_quads[i - 1].texture) ++run;
        m_quads[i].run = run;
    }
    for (size_t begin = 0, end = 0; begin < m_quads.size(); begin = end) {
        bool exact = true;
        for (end = begin; end < m_quads.size() && m_quads[end].run == m_quads[begin].run; ++end)
            exact = exact && TexelsOnPixels(m_quads[end]);
        for (size_t i = begin; i < end; ++i) m_quads[i].exact = exact;
    }
}

// A quad whose texels are all see-through, or whose colour is, changes no pixel under normal
// blending when nothing but colour is written (no depth write, no stencil, no program or second
// stage): it is left out (the mini map's empty mark layer, 16,000 pixels a frame).
void Sprite::LeaveOutSeeThroughQuads() {
    const RenderDevice& d = *m_device;
    if (d.GetRenderState(rs::AlphaBlendEnable) == 0 || d.GetRenderState(rs::SrcBlend) != blend::SrcAlpha ||
        d.GetRenderState(rs::DestBlend) != blend::InvSrcAlpha || d.GetRenderState(rs::StencilEnable) != 0 ||
        (d.GetRenderState(rs::ZEnable) != 0 && d.GetRenderState(rs::ZWriteEnable) != 0) || d.GetPixelProgram() != 0 ||
        d.GetTextureStageState(1, tss::ColorOp) != tss::OpDisable ||
        d.GetTextureStageState(0, tss::AlphaOp) != tss::OpModulate ||
        d.GetTextureStageState(0, tss::AlphaArg1) != tss::ArgTexture ||
        d.GetTextureStageState(0, tss::AlphaArg2) != tss::ArgDiffuse)
        return;
    const Texture* last = nullptr;
    bool clear = false;
    const auto seeThrough = [&](const Quad& q) {
        if ((q.colour >> 24) == 0) return true;
        if (q.texture != last) {
            uint32_t argb = 0;
            last = q.texture;
            clear = q.texture->IsOneColour(argb) && (argb >> 24) == 0;
        }
        return clear;
    };
    const size_t before = m_quads.size();
    m_quads.erase(std::remove_if(m_quads.begin(), m_quads.end(), seeThrough), m_quads.end());
    m_quadsLeftOut += before - m_quads.size();
}

// Whether a white quad's draw leaves each pixel it covers as its texel: normal blending (or none),
// no test that may drop a pixel, no second stage or program between the texel and the pixel.
bool Sprite::DrawsTexelsAsTheyAre() const {
    const RenderDevice& d = *m_device;
    const bool blending = d.GetRenderState(rs::AlphaBlendEnable) != 0;
    if (blending && (d.GetRenderState(rs::SrcBlend) != blend::SrcAlpha || d.GetRenderState(rs::DestBlend) != blend::InvSrcAlpha))
        return false;
    return d.GetRenderState(rs::AlphaTestEnable) == 0 && d.GetRenderState(rs::StencilEnable) == 0 &&
           d.GetRenderState(rs::ZEnable) == 0 && d.GetTextureStageState(1, tss::ColorOp) == tss::OpDisable &&
           d.GetPixelProgram() == 0;
}

// Whether a run's quads blend to exactly their texels: normal blending of a picture with no see-through
// texel on the level it samples, under vertex colours of full alpha, the pixel's alpha from the texel
// and the vertex colour alone.
bool Sprite::OpaqueRun(size_t begin, size_t end, bool exact) const {
    const RenderDevice& d = *m_device;
    const Texture* texture = m_quads[begin].texture;
    if (d.GetRenderState(rs::AlphaBlendEnable) == 0 || d.GetRenderState(rs::SrcBlend) != blend::SrcAlpha ||
        d.GetRenderState(rs::DestBlend) != blend::InvSrcAlpha || d.GetPixelProgram() != 0 ||
        d.GetTextureStageState(1, tss::ColorOp) != tss::OpDisable)
        return false;
    const uint32_t op = d.GetTextureStageState(0, tss::AlphaOp);
    if ((op != tss::OpModulate && op != tss::OpSelectArg1) || d.GetTextureStageState(0, tss::AlphaArg1) != tss::ArgTexture ||
        (op == tss::OpModulate && d.GetTextureStageState(0, tss::AlphaArg2) != tss::ArgDiffuse))
        return false;
    // Filtering may read a lower level, which the opacity check does not look at.
    if (!texture || texture->GetLOD() != 0 || (!exact && texture->Levels() != 1) || !texture->IsOpaque()) return false;
    for (size_t i = begin; i < end; ++i)
        if (m_quads[i].texture != texture || (m_quads[i].colour >> 24) != 0xFFu) return false;
    return true;
}

// A pixel that a later opaque picture of the batch covers one texel a pixel, in white, shows that
// picture's texel whatever was drawn there before: the quads below leave such pixels out. A window's
// background under its boxes and buttons was drawn twice over for nothing (a software rasteriser
// pays for every texel it reads).
void Sprite::CutCoveredParts() {
    struct Box {
        float left, top, right, bottom;
    };
    auto boxOf = [](const Quad& q) { return Box{q.corner[0].x, q.corner[0].y, q.corner[3].x, q.corner[3].y}; };
    std::vector<std::pair<size_t, Box>> covers;
    for (size_t i = 0; i < m_quads.size() && covers.size() < kCoversAtMost; ++i) {
        const Quad& q = m_quads[i];
        if (q.exact && q.colour == 0xFFFFFFFFu && q.texture->GetLOD() == 0 && q.texture->IsOpaque())
            covers.emplace_back(i, boxOf(q));
    }
    if (covers.empty() || !DrawsTexelsAsTheyAre()) return;
    m_cut.clear();
    std::vector<Box> pieces, next;
    for (size_t i = 0; i < m_quads.size(); ++i) {
        const Quad& q = m_quads[i];
        if (!q.exact) {
            m_cut.push_back(q);
            continue;
        }
        pieces.assign(1, boxOf(q));
        bool cut = false;
        for (const auto& [at, c] : covers) {
            if (at <= i || pieces.size() > kPiecesAtMost) continue;
            next.clear();
            for (const Box& p : pieces) {
                if (c.left >= p.right || p.left >= c.right || c.top >= p.bottom || p.top >= c.bottom) {
                    next.push_back(p);
                    continue;
                }
                cut = true;
                const float top = std::max(p.top, c.top), bottom = std::min(p.bottom, c.bottom);
                if (p.top < top) next.push_back({p.left, p.top, p.right, top});
                if (bottom < p.bottom) next.push_back({p.left, bottom, p.right, p.bottom});
                if (p.left < c.left) next.push_back({p.left, top, c.left, bottom});
                if (c.right < p.right) next.push_back({c.right, top, p.right, bottom});
            }
            pieces.swap(next);
        }
        if (!cut || pieces.size() > kPiecesAtMost) {
            m_cut.push_back(q);
            continue;
        }
        // The pieces keep the texels they showed: whole pixels over whole texels.
        const float w = float(q.texture->Width()), h = float(q.texture->Height());
        const float du = (q.u1 - q.u0) / (q.corner[3].x - q.corner[0].x), dv = (q.v1 - q.v0) / (q.corner[3].y - q.corner[0].y);
        const float tu = std::round(q.u0 * w), tv = std::round(q.v0 * h);
        for (const Box& p : pieces) {
            Quad piece = q;
            piece.corner[0] = {p.left, p.top, q.corner[0].z};
            piece.corner[1] = {p.right, p.top, q.corner[1].z};
            piece.corner[2] = {p.left, p.bottom, q.corner[2].z};
            piece.corner[3] = {p.right, p.bottom, q.corner[3].z};
            piece.u0 = (tu + (p.left - q.corner[0].x) * du * w) / w;
            piece.u1 = (tu + (p.right - q.corner[0].x) * du * w) / w;
            piece.v0 = (tv + (p.top - q.corner[0].y) * dv * h) / h;
            piece.v1 = (tv + (p.bottom - q.corner[0].y) * dv * h) / h;
            m_cut.push_back(piece);
        }
    }
    m_quads.swap(m_cut);
}

void Sprite::NoteCovers() {
    const RenderDevice& d = *m_device;
    // The states under which an opaque texel replaces the pixel: normal blending or none, nothing
    // that may drop or change a pixel between the stage and the target.
    const bool blending = d.GetRenderState(rs::AlphaBlendEnable) != 0;
    const bool replaces =
        (!blending || (d.GetRenderState(rs::SrcBlend) == blend::SrcAlpha &&
                       d.GetRenderState(rs::DestBlend) == blend::InvSrcAlpha)) &&
        d.GetRenderState(rs::AlphaTestEnable) == 0 && d.GetRenderState(rs::StencilEnable) == 0 &&
        d.GetRenderState(rs::ZEnable) == 0 && d.GetTextureStageState(1, tss::ColorOp) == tss::OpDisable &&
        d.GetPixelProgram() == 0 && d.GetTextureStageState(0, tss::ColorOp) == tss::OpModulate &&
        d.GetTextureStageState(0, tss::AlphaOp) == tss::OpModulate;
    for (const Quad& q : m_quads) {
        float left, top, right, bottom;
        Bounds(q, left, top, right, bottom);
        // Upright on whole pixels it fills exactly its box. Laid one to one it reads the top level
        // alone: its own texels must be opaque, or every texel where it repeats the picture;
        // stretched, every texel of a picture of one level (a filter mixes opaque texels only).
        const Vector3* c = q.corner;
        const bool upright = c[0].x == c[2].x && c[1].x == c[3].x && c[0].y == c[1].y && c[2].y == c[3].y &&
                             left == std::floor(left) && right == std::floor(right) && top == std::floor(top) &&
                             bottom == std::floor(bottom);
        const bool opaque = replaces && upright && (q.colour >> 24) == 0xFFu && q.texture->GetLOD() == 0 &&
                            (TexelsOnPixels(q) ? q.texture->IsOpaque() || OpaqueTexels(q)
                                              : q.texture->Levels() == 1 && q.texture->IsOpaque());
        // Every pixel whose centre the quad may touch.
        m_covers.push_back({int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)), int(std::ceil(bottom)),
                            opaque});
    }
}

void Sprite::SetStates() {
    RenderDevice& d = *m_device;
    if (m_flags & sprite::AlphaBlend) {
        d.SetRenderState(rs::AlphaBlendEnable, 1);
        d.SetRenderState(rs::SrcBlend, blend::SrcAlpha);
        d.SetRenderState(rs::DestBlend, blend::InvSrcAlpha);
    } else {
        d.SetRenderState(rs::AlphaBlendEnable, 0);
    }
    d.SetRenderState(rs::Lighting, 0);
    d.SetRenderState(rs::CullMode, cull::None);
    d.SetTextureStageState(0, tss::ColorOp, tss::OpModulate);
    d.SetTextureStageState(0, tss::ColorArg1, tss::ArgTexture);
    d.SetTextureStageState(0, tss::ColorArg2, tss::ArgDiffuse);
    d.SetTextureStageState(0, tss::AlphaOp, tss::OpModulate);
    d.SetTextureStageState(0, tss::AlphaArg1, tss::ArgTexture);
    d.SetTextureStageState(0, tss::AlphaArg2, tss::ArgDiffuse);
}

Result Sprite::Flush() {
    if (!m_open) return result::InvalidCall;
    if (m_quads.empty()) return result::Ok;
    if (m_flags & sprite::SortTexture)
        std::stable_sort(m_quads.begin(), m_quads.end(),
                         [](const Quad& a, const Quad& b) { return a.texture < b.texture; });
    if (m_flags & sprite::SortDepthBackToFront)
        std::stable_sort(m_quads.begin(), m_quads.end(), [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
    else if (m_flags & sprite::SortDepthFrontToBack)
        std::stable_sort(m_quads.begin(), m_quads.end(), [](const Quad& a, const Quad& b) { return a.depth < b.depth; });

    // Quads that change no pixel need no cover either.
    LeaveOutSeeThroughQuads();
    if (m_quads.empty()) return result::Ok;
    const bool billboard = (m_flags & sprite::Billboard) != 0;
    if (m_collecting) {
        // A billboard is no screen picture: a cover that contains nothing refuses the batch.
        if (billboard) m_covers.push_back({1, 1, 0, 0, false});
        else NoteCovers();
    }
    if (billboard || (m_flags & (sprite::SortTexture | sprite::SortDepthBackToFront | sprite::SortDepthFrontToBack)))
        GroupConsecutiveRuns();
    else
        GroupScreenRuns();
    if (!billboard) CutCoveredParts();

    RenderDevice& d = *m_device;
    Texture* savedTexture = d.GetTexture(0);
    if (savedTexture) savedTexture->AddRef();
    // Pre-transformed pixels for the screen; positions in view space for billboards.
    struct ScreenVertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    struct SpaceVertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    std::vector<ScreenVertex> screen;
    std::vector<SpaceVertex> space;
    static constexpr int kOrder[6] = {0, 1, 2, 1, 3, 2};
    size_t begin = 0;
    while (begin < m_quads.size()) {
        size_t end = begin;
        while (end < m_quads.size() && m_quads[end].run == m_quads[begin].run) ++end;
        screen.clear();
        space.clear();
        for (size_t i = begin; i < end; ++i) {
            const Quad& q = m_quads[i];
            const float us[4] = {q.u0, q.u1, q.u0, q.u1}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
            for (int k : kOrder) {
                const Vector3& p = q.corner[k];
                if (billboard)
                    space.push_back({p.x, p.y, p.z, q.colour, us[k], vs[k]});
                else
                    screen.push_back({p.x, p.y, 0.0f, 1.0f, q.colour, us[k], vs[k]});
            }
        }
        d.SetTexture(0, m_quads[begin].texture);
        if (billboard) {
            d.SetFVF(fvf::XYZ | fvf::Diffuse | fvf::Tex1);
            d.DrawPrimitiveUP(prim::TriangleList, uint32_t(space.size() / 3), space.data(), sizeof(SpaceVertex));
        } else {
            // Quads that lay their texels one to one on whole pixels sample each texel at its centre:
            // filtering there gives the texel itself, and the point sampler gives it for less work
            // (the software rasteriser's filtered reads were a fifth of the login frame).
            const bool exact = m_quads[begin].exact;
            uint32_t filters[3] = {};
            if (exact)
                for (int k = 0; k < 3; ++k) {
                    filters[k] = d.GetSamplerState(0, kFilterStates[k]);
                    d.SetSamplerState(0, kFilterStates[k], k == 2 ? samp::FilterNone : samp::FilterPoint);
                }
            // White quads take the texel as it is: modulating by one changes nothing, and the pixel
            // stage then reads no vertex colour (a rasteriser interpolates it for every pixel).
            const bool white = std::all_of(m_quads.begin() + ptrdiff_t(begin), m_quads.begin() + ptrdiff_t(end),
                                           [](const Quad& q) { return q.colour == 0xFFFFFFFFu; });
            if (white) {
                d.SetTextureStageState(0, tss::ColorOp, tss::OpSelectArg1);
                d.SetTextureStageState(0, tss::AlphaOp, tss::OpSelectArg1);
            }
            // Opaque texels blend to themselves: drawn without blending, the rasteriser neither reads
            // nor mixes the pixels below. An opaque picture under full vertex alpha (the loading
            // screen's picture over its clear: a whole tile of it also drops the tile's earlier work),
            // or white texels laid one to one from an opaque part of an atlas (the login window's
            // background and boxes, about 60,000 pixels a frame).
            const bool unblended = OpaqueRun(begin, end, exact) ||
                                   (white && exact && d.GetRenderState(rs::AlphaBlendEnable) != 0 &&
                                    std::all_of(m_quads.begin() + ptrdiff_t(begin), m_quads.begin() + ptrdiff_t(end),
                                                [](const Quad& q) { return OpaqueTexels(q); }) &&
                                    DrawsTexelsAsTheyAre());
            if (unblended) d.SetRenderState(rs::AlphaBlendEnable, 0);
            d.SetFVF(fvf::XYZRHW | fvf::Diffuse | fvf::Tex1);
            d.DrawPrimitiveUP(prim::TriangleList, uint32_t(screen.size() / 3), screen.data(), sizeof(ScreenVertex));
            if (unblended) d.SetRenderState(rs::AlphaBlendEnable, 1);
            if (white) {
                d.SetTextureStageState(0, tss::ColorOp, tss::OpModulate);
                d.SetTextureStageState(0, tss::AlphaOp, tss::OpModulate);
            }
            if (exact)
                for (int k = 0; k < 3; ++k) d.SetSamplerState(0, kFilterStates[k], filters[k]);
        }
        ++m_drawCalls;
        begin = end;
    }
    // A crowd's text once gone, its quads' storage goes with it: kept while an eighth of it is used.
    if (m_quads.capacity() > kKeptQuads && m_quads.size() * 8 < m_quads.capacity())
        std::vector<Quad>().swap(m_quads);
    else
        m_quads.clear();
    d.SetTexture(0, savedTexture);
    if (savedTexture) savedTexture->Release();
    return result::Ok;
}

Result Sprite::End() {
    if (!m_open) return result::InvalidCall;
    Result r = Flush();
    m_open = false;
    RenderDevice& d = *m_device;
    if (m_flags & sprite::Billboard) {
        if (m_saved.haveWorld) d.SetTransform(ts::World, m_saved.world);
        if (m_saved.haveView) d.SetTransform(ts::View, m_saved.view);
    }
    if (!(m_flags & sprite::DoNotSaveState)) {
        d.SetRenderState(rs::AlphaBlendEnable, m_saved.rs[0]);
        d.SetRenderState(rs::SrcBlend, m_saved.rs[1]);
        d.SetRenderState(rs::DestBlend, m_saved.rs[2]);
        d.SetRenderState(rs::CullMode, m_saved.rs[3]);
        d.SetRenderState(rs::Lighting, m_saved.rs[4]);
    }
    return r;
}

}  // namespace gfx
