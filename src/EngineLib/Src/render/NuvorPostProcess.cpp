/*
 * Redirects a frame's drawing into an offscreen scene texture and later composes the picture
 * through a chain of full-screen quads. SetEnabled makes the textures and remembers a failure;
 * BeginFrame or BeginSceneTarget swaps the device's surfaces for the scene's and keeps references
 * to the old ones, which EndFrame needs for its last pass. EndFrame sets textures, states and tap
 * tables, then hands each pass to RunPass, which binds the target and draws the quad with whatever
 * coordinates GetTextureCoords worked out. The saved surfaces outlive EndFrame until
 * ReleaseSavedSurfaces or the next start gives them up.
 */
#include "EngineLib/Src/render/NuvorPostProcess.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/ShaderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace gfx;

namespace {

constexpr int32_t kBloomScaleKey = 75, kOriginScaleKey = 76, kSampleOffsetsKey = 87, kSampleWeightsKey = 88;
// With deviation 3 and multiplier 2 the centre weight is about 0.266 and the fifteen taps sum to
// about 1.98, so the multiplier sets the total weight of a blur step.
constexpr float kBloomDeviation = 3.0f, kBloomMultiplier = 2.0f;

// Nulls the pointer after the release, so running it again on the same member does nothing and
// Release can follow ReleaseSurfaces or another Release.
template <typename T>
void ReleaseRef(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Insets a rectangle by one pixel on each side. It needs more than two pixels each way: a width of
// 2 comes out as 0.
Rect Shrunk(const Rect& r) { return Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

void Sampler(RenderDevice& d, uint32_t sampler, uint32_t minFilter, uint32_t magFilter) {
    d.SetSamplerState(sampler, samp::MinFilter, minFilter);
    d.SetSamplerState(sampler, samp::MagFilter, magFilter);
}

}  // namespace

namespace postprocess {

// Starts from the whole texture, 0 to 1, and moves the edges by fractions of the texture size. A
// source inset moves them inwards: left 1 and right 1365 of a 1366 wide texture give 1/1366 and
// 1365/1366. A destination inset moves them outwards, because the quad covers the whole target and
// not just the rectangle. Equal insets on textures of equal size therefore cancel out.
Result GetTextureCoords(Texture* source, const Rect* sourceRect, Texture* dest, const Rect* destRect, float coords[4]) {
    if (!source || !dest || !coords) return result::InvalidCall;
    coords[0] = 0.0f;
    coords[1] = 0.0f;
    coords[2] = 1.0f;
    coords[3] = 1.0f;
    if (sourceRect) {
        const float w = float(source->Width()), h = float(source->Height());
        coords[0] += float(sourceRect->left) / w;
        coords[1] += float(sourceRect->top) / h;
        coords[2] -= (w - float(sourceRect->right)) / w;
        coords[3] -= (h - float(sourceRect->bottom)) / h;
    }
    if (destRect) {
        const float w = float(dest->Width()), h = float(dest->Height());
        coords[0] -= float(destRect->left) / w;
        coords[1] -= float(destRect->top) / h;
        coords[2] += (w - float(destRect->right)) / w;
        coords[3] += (h - float(destRect->bottom)) / h;
    }
    return result::Ok;
}

// Right and bottom are exclusive, being the texture's size. On failure the rectangle is left
// untouched.
Result GetTextureRect(Texture* texture, Rect* rect) {
    if (!texture || !rect) return result::InvalidCall;
    *rect = Rect{0, 0, int32_t(texture->Width()), int32_t(texture->Height())};
    return result::Ok;
}

// The offsets run from -1.5 to 1.5 texels in steps of one, row by row. Width and height are those
// of the texture being read, as the steps are in its texels: at width 1000 the first x offset is
// -0.0015.
void GetSampleOffsetsDownScale4x4(uint32_t width, uint32_t height, float offsets[16][2]) {
    int i = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x, ++i) {
            offsets[i][0] = (float(x) - 1.5f) / float(width);
            offsets[i][1] = (float(y) - 1.5f) / float(height);
        }
}

// The size is the texel count along the blur axis, so tap i lies i texels from the centre. With
// deviation 3 and multiplier 2, tap 3 weighs 0.266 * exp(-0.5), about 0.161, and tap 7 about
// 0.017.
void GetSampleOffsetsBloom(uint32_t size, float offsets[16], float weights[16][4], float deviation, float multiplier) {
    const auto gauss = [&](float x) {
        return multiplier / std::sqrt(2.0f * 3.14159265f * deviation * deviation) *
               std::exp(-(x * x) / (2.0f * deviation * deviation));
    };
    // Colour channels share the Gaussian weight while alpha stays 1, so only colour is shaped by
    // the curve.
    const auto weight = [&](int i, float g) {
        weights[i][0] = weights[i][1] = weights[i][2] = g;
        weights[i][3] = 1.0f;
    };
    offsets[0] = 0.0f;
    weight(0, gauss(0.0f));
    for (int i = 1; i < 8; ++i) {
        offsets[i] = float(i) / float(size);
        weight(i, gauss(float(i)));
    }
    // The other side mirrors the first: tap 8 negates the offset of tap 1 and copies its weight,
    // up to tap 14 from tap 7. The loop above has to run first.
    for (int i = 8; i < 15; ++i) {
        offsets[i] = -offsets[i - 7];
        std::memcpy(weights[i], weights[i - 7], sizeof weights[i]);
    }
    // The sixteenth tap adds nothing.
    offsets[15] = 0.0f;
    weights[15][0] = weights[15][1] = weights[15][2] = weights[15][3] = 0.0f;
}

// Takes the size from the bound render target, so the target must be set before the call; with
// none bound it uses the back buffer's size.
void DrawFullScreenQuad(RenderDevice& d, float left, float top, float right, float bottom) {
    const Surface* target = d.GetRenderTarget();
    const float w = float(target ? target->Width() : d.GetPresentParameters().backBufferWidth);
    const float h = float(target ? target->Height() : d.GetPresentParameters().backBufferHeight);
    // The corners on the target's edges: pixel centres lie half a pixel inside them on this
    // device, so each pixel reads its own texel (a half-pixel pull-back would move every pass's
    // picture a pixel up and left under the point sampling).
    const float quad[4][6] = {{0.0f, 0.0f, 0.5f, 1.0f, left, top},
                              {w, 0.0f, 0.5f, 1.0f, right, top},
                              {0.0f, h, 0.5f, 1.0f, left, bottom},
                              {w, h, 0.5f, 1.0f, right, bottom}};
    // Fog would tint the picture and a depth test could reject it. Both states are turned on after
    // the draw whatever they were before, so a caller that wants them off has to set them again.
    d.SetRenderState(rs::FogEnable, 0);
    d.SetRenderState(rs::ZEnable, 0);
    d.SetFVF(fvf::XYZRHW | fvf::Tex1);
    // The stride of 24 bytes is six floats: a screen position with z and reciprocal w, then one
    // coordinate pair. The strip order is top-left, top-right, bottom-left, bottom-right.
    d.DrawPrimitiveUP(prim::TriangleStrip, 2, quad, 24);
    d.SetRenderState(rs::FogEnable, 1);
    d.SetRenderState(rs::ZEnable, 1);
}

}  // namespace postprocess

NuvorPostProcess::~NuvorPostProcess() { Release(); }

RenderDevice* NuvorPostProcess::Device() const {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

// A missing device or capability forces the chain off even on a request to turn it on. Turning it
// off keeps the textures, so the next switch on finds m_scene set and makes nothing.
void NuvorPostProcess::SetEnabled(bool on) {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (m_failed || !device || !device->SupportsShaderModel2() || !device->CanRenderToTexture()) {
        enabled = 0;
        return;
    }
    enabled = on ? 1 : 0;
    if (on && !m_scene && !CreateTextures()) {
        // CreateTextures may have stopped halfway, so what it did make is released before the
        // failure is recorded.
        Release();
        m_failed = true;
        enabled = 0;
    }
}

// Call it with no textures held, since the new pointers are written straight into the members. On
// failure it leaves the earlier ones in place for the caller to release.
bool NuvorPostProcess::CreateTextures() {
    RenderDevice* d = Device();
    if (!d) return false;
    const uint32_t width = d->GetPresentParameters().backBufferWidth, height = d->GetPresentParameters().backBufferHeight;
    // Rounded down to multiples of 4 so that one pixel of a quarter texture stands for a whole 4 x
    // 4 block: 1366 x 768 becomes 1364 x 768 and the quarters 341 x 192. The scene texture keeps
    // the full size.
    m_width = width - width % 4;
    m_height = height - height % 4;
    const auto target = [d](uint32_t w, uint32_t h, Texture** out) {
        return Succeeded(d->CreateTexture(w, h, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, out));
    };
    if (!target(width, height, &m_scene)) return false;
    if (Failed(d->CreateDepthStencilSurface(width, height, fmt::D24S8, &m_sceneDepth))) return false;
    const uint32_t qw = m_width / 4, qh = m_height / 4;
    if (!target(qw, qh, &m_scaled) || !target(qw, qh, &m_bright) || !target(qw, qh, &m_bloom[0]) ||
        !target(qw, qh, &m_bloom[1]))
        return false;
    // A new render target has undefined contents. Clearing the glow textures keeps noise out of
    // the final pass should a blur step be skipped.
    for (Texture* bloom : m_bloom)
        if (Failed(Result(ClearTexture(bloom)))) return false;
    return Succeeded(m_scene->GetSurfaceLevel(0, &m_sceneTarget));
}

// Leaves enabled and m_failed alone. With m_scene null, the next SetEnabled(true) makes the
// textures again unless a failure was recorded.
void NuvorPostProcess::Release() {
    ReleaseSurfaces();
    ReleaseRef(m_scene);
    ReleaseRef(m_scaled);
    ReleaseRef(m_bright);
    ReleaseRef(m_bloom[0]);
    ReleaseRef(m_bloom[1]);
}

bool NuvorPostProcess::BeginFrame(int r, int g, int b) {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    // Tested here as well as in BeginSceneTarget, because the back buffer's held clear may be
    // dropped only when the scene target takes over the frame.
    if (!device || device->IsDeviceLost() || !IsEnabled()) return false;
    // The frame's clear colour is the game's sky (the fog colour): the scene texture starts from it,
    // as the back buffer would. The back buffer's held clear is dropped unrun: the final pass clears
    // it and covers it whole.
    gfx::HeldClear unused;
    device->GetD3DDevice()->TakeHeldClear(unused);
    // Clamping keeps a channel from spilling into its neighbour when shifted: 300 becomes 255 and
    // -5 becomes 0.
    const auto channel = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return BeginSceneTarget(0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b));
}

bool NuvorPostProcess::BeginSceneTarget(uint32_t colour) {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !IsEnabled()) return false;
    RenderDevice* d = device->GetD3DDevice();
    // The saved surfaces are references of our own until the present gives them up.
    ReleaseSavedSurfaces();
    // The current surfaces must be read before the scene's are bound. For the same reason EndFrame
    // belongs between two starts: a second start without it would save the scene target as the
    // back buffer.
    m_savedTarget = d->GetRenderTarget();
    if (m_savedTarget) m_savedTarget->AddRef();
    m_savedDepth = d->GetDepthStencilSurface();
    if (m_savedDepth) m_savedDepth->AddRef();
    d->SetRenderTarget(0, m_sceneTarget);
    d->SetDepthStencilSurface(m_sceneDepth);
    d->Clear(clear::Target | clear::ZBuffer, colour, 1.0f, 0);
    return true;
}

// A null target stands for the saved back buffer. If the target's surface can't be had, the pass
// is skipped and the texture keeps its earlier contents.
void NuvorPostProcess::RunPass(RenderDevice& d, Texture* target, const char* technique, const float coords[4]) {
    Surface* surface = nullptr;
    if (target) {
        if (Failed(target->GetSurfaceLevel(0, &surface))) return;
        d.SetRenderTarget(0, surface);
        surface->Release();
    } else {
        d.SetRenderTarget(0, m_savedTarget);
    }
    d.RecordEffectCall(std::string("post technique ") + technique);
    ShaderEffect* effect = ShaderSystem::Instance().GetCurrent();
    // An effect made without its file draws one pass on the fixed pipeline: a plain copy, the
    // final pass adding the glow on stage 1.
    const int32_t passes = effect && effect->IsLoaded() ? effect->BeginTechnique(technique) : 1;
    // BeginTechnique has already set up pass 0, so Pass is called from the second one on. A count
    // of 0 draws nothing.
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (effect && pass > 0) effect->Pass(pass);
        postprocess::DrawFullScreenQuad(d, coords[0], coords[1], coords[2], coords[3]);
    }
    if (effect) effect->EndTechnique();
}

// Moves one-dimensional taps into four-component vectors: a horizontal blur fills x, a vertical
// one y, and the rest stay 0. The step is one texel of the target, 1/341 across a 341 wide
// texture. The effect must be selected before this is called.
void NuvorPostProcess::SetBloomTaps(Texture* target, bool horizontal) {
    float offsets[16], weights[16][4], packed[16][4] = {};
    postprocess::GetSampleOffsetsBloom(horizontal ? target->Width() : target->Height(), offsets, weights,
                                       kBloomDeviation, kBloomMultiplier);
    for (int i = 0; i < 16; ++i) packed[i][horizontal ? 0 : 1] = offsets[i];
    if (ShaderEffect* effect = ShaderSystem::Instance().GetCurrent()) {
        effect->SetValue(kSampleOffsetsKey, &packed[0][0], 16);
        effect->SetValue(kSampleWeightsKey, &weights[0][0], 16);
    }
}

void NuvorPostProcess::EndFrame() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !IsEnabled() || !m_scene) return;
    RenderDevice& d = *device->GetD3DDevice();
    ShaderSystem& shaders = ShaderSystem::Instance();
    // What the fixed pipeline had, given back at the end.
    const uint32_t stageStates[] = {tss::ColorOp, tss::ColorArg1, tss::ColorArg2, tss::AlphaOp, tss::AlphaArg1};
    // Read before the first change below, for two stages of five states each.
    uint32_t savedStages[2][5];
    for (uint32_t s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i) savedStages[s][i] = d.GetTextureStageState(s, stageStates[i]);
    const uint32_t savedBlend = d.GetRenderState(rs::AlphaBlendEnable);
    const uint32_t savedAlphaTest = d.GetRenderState(rs::AlphaTestEnable);
    const uint32_t savedAddress[2] = {d.GetSamplerState(0, samp::AddressU), d.GetSamplerState(0, samp::AddressV)};

    // The quads run with depth testing off, so the scene's depth surface is unbound for the
    // passes; the saved one comes back near the end.
    d.SetDepthStencilSurface(nullptr);
    shaders.SelectEffect(kEffect);
    ShaderEffect* effect = shaders.GetCurrent();
    // Every pass replaces what its target holds, so blending and alpha testing must not let old
    // pixels through.
    d.SetRenderState(rs::AlphaBlendEnable, 0);
    d.SetRenderState(rs::AlphaTestEnable, 0);
    // Stage 0 hands its texture on unchanged and stage 1 is off, which makes a pass on the fixed
    // pipeline a plain copy.
    d.SetTextureStageState(0, tss::ColorOp, tss::OpSelectArg1);
    d.SetTextureStageState(0, tss::ColorArg1, tss::ArgTexture);
    d.SetTextureStageState(0, tss::AlphaOp, tss::OpSelectArg1);
    d.SetTextureStageState(0, tss::AlphaArg1, tss::ArgTexture);
    d.SetTextureStageState(1, tss::ColorOp, tss::OpDisable);
    d.SetTextureStageState(1, tss::AlphaOp, tss::OpDisable);
    d.SetTexture(1, nullptr);
    float coords[4];

    // DownScale4x4: the cropped middle of the scene into a quarter.
    const uint32_t width = m_scene->Width(), height = m_scene->Height();
    // Centres the crop. At width 1366 it runs from 1 to 1365; at 1367 the odd pixel goes to the
    // right, leaving 1 on the left and 2 on the right.
    const Rect cropped{int32_t(width - m_width) / 2, int32_t(height - m_height) / 2,
                       int32_t(width - m_width) / 2 + int32_t(m_width), int32_t(height - m_height) / 2 + int32_t(m_height)};
    if (Succeeded(postprocess::GetTextureCoords(m_scene, &cropped, m_scaled, nullptr, coords))) {
        float offsets[16][2], packed[16][4] = {};
        // Takes the scene's full size and not the cropped one, as coordinates are fractions of the
        // whole texture.
        postprocess::GetSampleOffsetsDownScale4x4(width, height, offsets);
        for (int i = 0; i < 16; ++i) {
            packed[i][0] = offsets[i][0];
            packed[i][1] = offsets[i][1];
        }
        if (effect) effect->SetValue(kSampleOffsetsKey, &packed[0][0], 16);
        d.SetTexture(0, m_scene);
        // A quarter pixel's centre maps to the middle of its 4 x 4 block, so offsets of 0.5 and
        // 1.5 texels land on texel centres and point sampling reads each texel once.
        d.SetSamplerState(0, samp::MinFilter, samp::FilterPoint);
        d.SetSamplerState(0, samp::AddressU, samp::AddressClamp);
        d.SetSamplerState(0, samp::AddressV, samp::AddressClamp);
        RunPass(d, m_scaled, "DownScale4x4", coords);
    }

    // BrightPassFilter: the scaled scene, one pixel in from each side.
    Rect rect;
    postprocess::GetTextureRect(m_scaled, &rect);
    rect = Shrunk(rect);
    if (Succeeded(postprocess::GetTextureCoords(m_scaled, &rect, m_bright, nullptr, coords))) {
        d.SetTexture(0, m_scaled);
        Sampler(d, 0, samp::FilterPoint, samp::FilterPoint);
        Sampler(d, 1, samp::FilterPoint, samp::FilterPoint);
        RunPass(d, m_bright, "BrightPassFilter", coords);
    }

    // Bloom: across, down, and down again.
    Sampler(d, 0, samp::FilterPoint, samp::FilterPoint);
    struct BloomStep {
        Texture* source;
        Texture* dest;
        Texture* sourceRectOf;
        bool horizontal;
    };
    // The textures alternate so that no step reads the one it writes. The result ends in
    // m_bloom[0], which the final pass reads.
    const BloomStep steps[3] = {{m_bright, m_bloom[0], m_bright, true},
                                {m_bloom[0], m_bloom[1], m_bloom[1], false},
                                {m_bloom[1], m_bloom[0], m_bloom[0], false}};
    for (const BloomStep& step : steps) {
        Rect source, dest;
        postprocess::GetTextureRect(step.sourceRectOf, &source);
        source = Shrunk(source);
        postprocess::GetTextureRect(step.dest, &dest);
        dest = Shrunk(dest);
        // Only the first step passes a destination rectangle. All quarter textures have the same
        // size, so its insets cancel to 0 and 1; the later steps read from 1/341 to 340/341 at a
        // width of 341.
        const bool first = step.horizontal;
        if (Failed(postprocess::GetTextureCoords(step.source, &source, step.dest, first ? &dest : nullptr, coords)))
            continue;
        SetBloomTaps(step.dest, step.horizontal);
        d.SetTexture(0, step.source);
        RunPass(d, step.dest, "Bloom", coords);
    }

    // FinalScenePass: scene plus glow into the back buffer.
    if (effect) {
        const float bloom[4] = {bloomScale, 0.0f, 0.0f, 0.0f}, origin[4] = {originScale, 0.0f, 0.0f, 0.0f};
        effect->SetValue(kBloomScaleKey, bloom, 1);
        effect->SetValue(kOriginScaleKey, origin, 1);
    }
    // The last blur step left m_bloom[0] bound as the target. It has to be replaced before the
    // clear, which would wipe the glow, and before that texture is bound for reading.
    d.SetRenderTarget(0, m_savedTarget);
    d.Clear(clear::Target | clear::ZBuffer | clear::Stencil, 0xFF000000u, 1.0f, 0);
    d.SetTexture(0, m_scene);
    d.SetTexture(1, m_bloom[0]);
    Sampler(d, 0, samp::FilterPoint, samp::FilterPoint);
    // The scene maps pixel for pixel and is point sampled; the glow is stretched from a quarter,
    // so it is filtered linearly.
    Sampler(d, 1, samp::FilterLinear, samp::FilterLinear);
    // On the fixed pipeline this adds the glow texture to stage 0's result and keeps stage 0's
    // alpha; the two scales reach only the effect.
    d.SetTextureStageState(1, tss::ColorOp, tss::OpAdd);
    d.SetTextureStageState(1, tss::ColorArg1, tss::ArgTexture);
    d.SetTextureStageState(1, tss::ColorArg2, tss::ArgCurrent);
    d.SetTextureStageState(1, tss::AlphaOp, tss::OpSelectArg1);
    d.SetTextureStageState(1, tss::AlphaArg1, tss::ArgCurrent);
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    RunPass(d, nullptr, "FinalScenePass", whole);

    // The effect ends before the states are given back, so the values set below are the last ones
    // written.
    shaders.EndEffect();
    d.SetDepthStencilSurface(m_savedDepth);
    // Filters are not among the saved states: both samplers leave here linear, while the
    // addressing of sampler 0 is restored.
    Sampler(d, 0, samp::FilterLinear, samp::FilterLinear);
    Sampler(d, 1, samp::FilterLinear, samp::FilterLinear);
    d.SetSamplerState(0, samp::AddressU, savedAddress[0]);
    d.SetSamplerState(0, samp::AddressV, savedAddress[1]);
    // The scene texture becomes the render target again next frame and must not still be bound for
    // reading then.
    d.SetTexture(0, nullptr);
    d.SetTexture(1, nullptr);
    for (uint32_t s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i) d.SetTextureStageState(s, stageStates[i], savedStages[s][i]);
    d.SetRenderState(rs::AlphaBlendEnable, savedBlend);
    d.SetRenderState(rs::AlphaTestEnable, savedAlphaTest);
}

// Unlike EndFrame, it neither sets nor restores blend, alpha test and stage states, so the
// caller's apply. The texture stays bound to stage 0 afterwards.
void NuvorPostProcess::Copy(Texture* texture) {
    RenderDevice* d = Device();
    if (!d) return;
    ShaderSystem& shaders = ShaderSystem::Instance();
    shaders.SelectEffect(kEffect);
    ShaderEffect* effect = shaders.GetCurrent();
    d->SetTexture(0, texture);
    Sampler(*d, 0, samp::FilterLinear, samp::FilterLinear);
    d->RecordEffectCall("post technique Copy");
    const int32_t passes = effect && effect->IsLoaded() ? effect->BeginTechnique("Copy") : 1;
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (effect && pass > 0) effect->Pass(pass);
        postprocess::DrawFullScreenQuad(*d, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    shaders.EndEffect();
}

// The result tells only whether the surface was obtained: without a device nothing is filled and
// it can still be Ok. The fill value 0 makes alpha 0 too.
int32_t NuvorPostProcess::ClearTexture(Texture* texture) {
    RenderDevice* d = Device();
    if (!texture) return int32_t(result::InvalidCall);
    Surface* surface = nullptr;
    const Result r = texture->GetSurfaceLevel(0, &surface);
    if (r == result::Ok && surface) {
        if (d) d->ColorFill(surface, nullptr, 0);
        surface->Release();
    }
    return int32_t(r);
}

void NuvorPostProcess::ReleaseSavedSurfaces() {
    ReleaseRef(m_savedTarget);
    ReleaseRef(m_savedDepth);
}

void NuvorPostProcess::ReleaseSurfaces() {
    ReleaseRef(m_sceneTarget);
    ReleaseRef(m_savedTarget);
    ReleaseRef(m_sceneDepth);
    ReleaseRef(m_savedDepth);
}
