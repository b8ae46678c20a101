/*
 * Redraws the sun's shadow map after the camera has moved far enough, and builds the matrix that
 * projects the scene from the light. CreateDeviceObjects has to succeed first; the first update
 * then makes the targets. BeginUpdate saves the device's targets and binds the map's, the caller
 * draws, and EndUpdate makes the half-size copy and puts the saved ones back. The orthographic
 * matrix uses the eye and target stored at the last redraw, the perspective one the camera's
 * present view.
 */
#include "EngineLib/Src/render/NuvorShadowMap.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"

#include <cmath>

using namespace gfx;

namespace {
constexpr float kSixtyDegrees = 1.0471976f;

template <class T>
void ReleaseAndClear(T*& p) {
    if (p) p->Release();
    p = nullptr;
}
}  // namespace

NuvorShadowMap::NuvorShadowMap(Nuvor3D* root) : m_root(root) {}

NuvorShadowMap::~NuvorShadowMap() { Release(); }

// The one place that sets m_supported to true: after Release, or a failed creation of the targets,
// EnsureTargets refuses until this has run again.
bool NuvorShadowMap::CreateDeviceObjects() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    m_supported = device && device->CanRenderToTexture() && device->GetD3DDevice();
    return m_supported;
}

// A non-null m_fullTexture stands for the whole set, because a failed creation releases whatever
// was made before it. At 2048 the colour map takes 2048 x 2048 x 4 bytes = 16 MB, the half-size
// one 4 MB and the depth surface 16 MB.
bool NuvorShadowMap::EnsureTargets() {
    if (m_fullTexture) return true;
    if (!m_supported) return false;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    RenderDevice* d = device ? device->GetD3DDevice() : nullptr;
    if (!d) return false;
    const uint32_t size = uint32_t(m_mapSize), half = uint32_t(m_mapSize / 2);
    if (Failed(d->CreateTexture(size, size, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &m_fullTexture)) ||
        Failed(d->CreateTexture(half, half, 1, usage::RenderTarget, fmt::A8R8G8B8, pool::Default, &m_halfTexture)) ||
        Failed(d->CreateDepthStencilSurface(size, size, fmt::D24X8, &m_depthSurface))) {
        Release();  // no longer supported: the next use does not try again
        return false;
    }
    m_fullTexture->GetSurfaceLevel(0, &m_fullSurface);
    m_halfTexture->GetSurfaceLevel(0, &m_halfSurface);
    return true;
}

// No reference is added for the caller. The result changes from the blank texel to the map once
// the targets exist, so ask again rather than keep it.
Texture* NuvorShadowMap::SampledTexture() {
    if (m_fullTexture || !m_supported) return m_fullTexture;
    if (m_blank) return m_blank;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    RenderDevice* d = device ? device->GetD3DDevice() : nullptr;
    // A made texture's bytes are zero: the colour the update clears the map to.
    if (d && Failed(d->CreateTexture(1, 1, 1, 0, fmt::A8R8G8B8, pool::Managed, &m_blank))) m_blank = nullptr;
    return m_blank;
}

Texture* NuvorShadowMap::SampledHalfTexture() { return m_halfTexture ? m_halfTexture : SampledTexture(); }

// Also empties casters, points and boxes, so a failed EnsureTargets loses them too. Nulling each
// pointer lets this run twice, as it may through the destructor.
void NuvorShadowMap::Release() {
    ReleaseAndClear(m_blank);
    ReleaseAndClear(m_savedTarget);
    ReleaseAndClear(m_savedDepth);
    ReleaseAndClear(m_fullSurface);
    ReleaseAndClear(m_halfSurface);
    ReleaseAndClear(m_depthSurface);
    ReleaseAndClear(m_fullTexture);
    ReleaseAndClear(m_halfTexture);
    m_supported = false;
    casters.clear();
    points.clear();
    boxes.clear();
}

bool NuvorShadowMap::BeginUpdate() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    if (!device || !camera || device->IsDeviceLost() || !m_enabled) return false;
    // Measured from the eye of the last redraw, not of the last frame: 600 units and then 300 more
    // in the same direction make 900 and no redraw, another 100 brings one. Turning on the spot
    // does not count.
    if ((camera->GetPosition() - m_lastEye).Length() < 1000.0f) return false;
    m_lastEye = camera->GetPosition();
    m_lastView = camera->GetView();
    m_lastTarget = camera->GetTarget();
    m_lastAngles = camera->GetAngles();
    if (!EnsureTargets() || !m_fullSurface || !m_depthSurface) return true;  // no targets: the caller's draw goes nowhere
    RenderDevice* d = device->GetD3DDevice();
    ReleaseAndClear(m_savedTarget);
    ReleaseAndClear(m_savedDepth);
    m_savedTarget = d->GetRenderTarget();
    if (m_savedTarget) m_savedTarget->AddRef();
    m_savedDepth = d->GetDepthStencilSurface();
    if (m_savedDepth) m_savedDepth->AddRef();
    d->GetViewport(m_savedViewport);
    d->SetRenderTarget(0, m_fullSurface);
    d->SetDepthStencilSurface(m_depthSurface);
    // Set before the clear, which in Direct3D 9 reaches no further than the viewport.
    d->SetViewport(Viewport{0, 0, uint32_t(m_mapSize), uint32_t(m_mapSize), 0.0f, 1.0f});
    d->Clear(clear::Target | clear::ZBuffer, 0, 1.0f, 0);
    return true;
}

// Must follow a BeginUpdate that returned true, since it puts back what that call saved. If that
// call got no targets, the surfaces are null and the device is left as it is.
void NuvorShadowMap::EndUpdate() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !m_fullSurface || !m_halfSurface) return;
    RenderDevice* d = device->GetD3DDevice();
    d->SetSamplerState(0, samp::MipFilter, samp::FilterNone);
    // The half-size copy: the full map drawn once over the half-size target.
    d->SetRenderTarget(0, m_halfSurface);
    const float h = float(m_mapSize / 2);
    d->SetViewport(Viewport{0, 0, uint32_t(h), uint32_t(h), 0.0f, 1.0f});
    struct V { float x, y, z, rhw, u, v; };
    const V quad[4] = {{0, h, 0, 1, 0, 1}, {0, 0, 0, 1, 0, 0}, {h, h, 0, 1, 1, 1}, {h, 0, 0, 1, 1, 0}};
    uint32_t zWas = d->GetRenderState(rs::ZEnable), fogWas = d->GetRenderState(rs::FogEnable);
    uint32_t opWas = d->GetTextureStageState(0, tss::ColorOp), argWas = d->GetTextureStageState(0, tss::ColorArg1);
    d->SetRenderState(rs::ZEnable, 0);
    d->SetRenderState(rs::FogEnable, 0);
    d->SetTextureStageState(0, tss::ColorOp, tss::OpSelectArg1);
    d->SetTextureStageState(0, tss::ColorArg1, tss::ArgTexture);
    d->SetTexture(0, m_fullTexture);
    d->SetFVF(fvf::XYZRHW | fvf::Tex1);
    d->DrawPrimitiveUP(prim::TriangleStrip, 2, quad, sizeof(V));
    d->SetTexture(0, nullptr);
    d->SetTextureStageState(0, tss::ColorOp, opWas);
    d->SetTextureStageState(0, tss::ColorArg1, argWas);
    d->SetRenderState(rs::ZEnable, zWas);
    d->SetRenderState(rs::FogEnable, fogWas);
    d->SetRenderTarget(0, m_savedTarget);
    d->SetDepthStencilSurface(m_savedDepth);
    // Comes after the target, because Direct3D 9 resets the viewport whenever a target is set.
    d->SetViewport(m_savedViewport);
    ReleaseAndClear(m_savedTarget);
    ReleaseAndClear(m_savedDepth);
}

// Without a device or camera either way returns early and keeps the previous matrix.
void NuvorShadowMap::ComputeLightMatrix() {
    if (m_perspective) ComputePerspective();
    else ComputeOrthographic();
}

void NuvorShadowMap::ComputeOrthographic() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    if (!device || !camera) return;
    m_workNear = m_shadowNear;
    m_workFar = m_shadowFar;
    Vector3 light = (-device->GetSunLight().direction).Normalize();
    Matrix4 heading = LookAtLH(Vector3(0, 0, 0), m_lastTarget - m_lastEye, Vector3(0, 1, 0));
    Vector3 l = TransformNormal(light, heading);
    float aspect = camera->GetViewportHeight() != 0.0f ? camera->GetViewportWidth() / camera->GetViewportHeight() : 1.0f;
    float hx = aspect * kSixtyDegrees * m_workFar, hy = kSixtyDegrees * m_workFar;
    NuvorBox box{{-hx, -hy, m_workNear}, {hx, hy, m_workFar}};
    NuvorSphere sphere = BoundingSphereFromBox(box);
    // l points to the sun. From two radii out, the sphere lies between one and three radii in
    // front of the eye, so the near plane stays positive.
    Vector3 eye = sphere.centre + l * (2.0f * sphere.radius);
    Matrix4 view = LookAtLH(eye, sphere.centre, ShadowUpFor(l));
    NuvorBox b = TransformBox(box, view);
    Matrix4 proj = OrthoOffCenterLH(b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z);
    m_lightViewProj = view * proj;
}

void NuvorShadowMap::ComputePerspective() {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    if (!device || !camera) return;
    auto aspectOf = [](const LightFrustum& f) {
        return f.halfVerticalAngle > 0.0f ? f.halfHorizontalAngle / f.halfVerticalAngle : 1.0f;
    };
    // Virtual camera.
    Matrix4 slide;
    float fov = kSixtyDegrees, aspect = 1.0f;
    if (m_slideBack) {
        slide = Translation(0, 0, m_slideBackDistance);
        LightFrustum f;
        f.FitToBoxes(boxes, slide, Vector3(0, 0, 0), Vector3(0, 0, 1));
        if (f.halfVerticalAngle > 0.0f) fov = 2.0f * f.halfVerticalAngle;
        aspect = aspectOf(f);
    }
    Matrix4 p = PerspectiveFovLH(fov, aspect, m_workNear, m_workFar);
    Matrix4 vp = camera->GetView() * slide * p;
    Matrix4 sp = slide * p;

    Vector3 l = TransformNormal((-device->GetSunLight().direction).Normalize(), camera->GetView());
    // With w 0 the translation drops out, and this projection makes post.w equal to l.z: negative
    // when the sun is behind the camera, near 0 when it stands at right angles to the view.
    Vector4 post = Transform(Vector4{l.x, l.y, l.z, 0.0f}, p);
    m_lightBehind = post.w < 0.0f;
    const Vector3 centre(0.0f, 0.0f, 0.5f);
    const std::vector<NuvorBox> cube{NuvorBox{{-1, -1, 0}, {1, 1, 1}}};
    Matrix4 lightView, lightProj;

    // Dividing by so small a w would push the light towards infinity, so its rays are taken as
    // parallel. m_lightNear and m_lightFar keep their earlier values on this branch.
    if (std::fabs(post.w) <= m_pointLightThreshold) {
        Vector3 dir = Vector3(post.x, post.y, post.z).Normalize();
        float t = 0.0f;
        RayHitClipCube(t, centre, dir);
        Vector3 eye = centre + dir * (2.0f * t);
        lightView = LookAtLH(eye, centre, ShadowUpFor(dir));
        NuvorBox b = TransformBox(cube[0], lightView);
        lightProj = OrthoOffCenterLH(b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z);
    } else {
        // The sun becomes a point in clip space. For l = (0, 0.6, 0.8), 60 degrees and planes 50
        // and 15000, y is 0.6 x 1.732 / 0.8 = 1.3 and z is 15000 / 14950 = 1.003, just past the
        // far plane.
        Vector3 lp(post.x / post.w, post.y / post.w, post.z / post.w);
        float n, f;
        if (m_lightBehind) {
            LightFrustum lf;
            if (m_fitToBoxes) lf.FitToPoints(boxes, sp, lp);
            else lf.FitToPoints(cube, Matrix4::Identity(), lp);
            float v = std::max(lf.nearDistance * 0.3f, 0.01f);
            // The negative near plane is intended: depth becomes 0.5 + v / (2z), which runs on
            // through infinity. With v = 0.6, z = 0.6 gives 1, z = 6 gives 0.55 and z = -0.6 gives
            // 0.
            n = -v;
            f = v;
            lightView = lf.view;
            fov = 2.0f * lf.halfVerticalAngle;
            aspect = aspectOf(lf);
        } else {
            if (m_fitToBoxes) {
                LightFrustum lf;
                lf.FitToPoints(boxes, sp, lp);
                lightView = lf.view;
                fov = 2.0f * lf.halfVerticalAngle;
                aspect = aspectOf(lf);
                n = lf.nearDistance * 0.6f;
                f = lf.farDistance;
            } else {
                Vector3 toCentre = centre - lp;
                lightView = LookAtLH(lp, centre, ShadowUpFor(toCentre.Normalized()));
                float d = toCentre.Length();
                // 1.5 is half the diagonal of the 2 x 2 x 1 clip cube: the root of 1 + 1 + 0.25.
                fov = 2.0f * std::atan(1.5f / d);
                aspect = 1.0f;
                n = d - 3.0f;
                f = d + 3.0f;
            }
            // A light close to the cube makes d - 3 negative, and this branch needs a positive
            // near plane.
            if (n < 0.001f) n = 0.001f;
        }
        if (!(fov > 0.0f)) fov = kSixtyDegrees;
        lightProj = PerspectiveFovLH(fov, aspect, n, f);
        m_lightNear = n;
        m_lightFar = f;
    }
    // World to the camera's clip space first, then from there to the light's.
    m_lightViewProj = vp * lightView * lightProj;
}
