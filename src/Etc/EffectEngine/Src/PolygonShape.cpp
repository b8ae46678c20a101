#include "Etc/EffectEngine/Src/PolygonShape.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Etc/EffectEngine/Src/EffectAnchor.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectRenderPool.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "effectengine/EffectSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/TextureTransform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.283185f;
// 16-bit indices address at most this many vertices.
constexpr uint64_t kMaxShapeVertices = 65535;

gfx::RenderDevice* Device() { return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr; }

const NuvorCamera* Camera() {
    Nuvor3D* root = GetEffectEngineRoot();
    return root ? root->GetCamera() : nullptr;
}

gfx::Matrix4 RotationXYZ(const gfx::Vector3& a) {
    return gfx::RotationX(a.x) * gfx::RotationY(a.y) * gfx::RotationZ(a.z);
}

bool FarFromZero(const gfx::Vector3& v, float limit) {
    return std::fabs(v.x) >= limit || std::fabs(v.y) >= limit || std::fabs(v.z) >= limit;
}

gfx::Texture* TextureOf(const std::array<int, 2>& handle) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (!resources) return nullptr;
    auto* texture = dynamic_cast<NuvorTexture2*>(resources->GetResource(ResHandle(uint32_t(handle[0]), uint32_t(handle[1]))));
    return texture ? texture->GetTexture() : nullptr;
}

void PutVertex(uint8_t* out, const ShapeVertex& v) {
    const float f[3] = {v.position.x, v.position.y, v.position.z};
    std::memcpy(out, f, 12);
    const uint32_t white = 0xFFFFFFFFu;
    std::memcpy(out + 12, &white, 4);
    std::memcpy(out + 16, &v.u, 4);
    std::memcpy(out + 20, &v.v, 4);
}

ShapeVertex V(const gfx::Vector3& p, float u, float v) {
    ShapeVertex out;
    out.position = p;
    out.u = u;
    out.v = v;
    return out;
}

float Rand11() { return float(std::rand()) * 0.00006103702f - 1.0f; }
}  // namespace

CPolygonShape::CPolygonShape(CPolygonElementDef* definition, CEffectInstance* instance)
    : CTexturedElement(definition, instance) {}

CPolygonShape::~CPolygonShape() {
    if (m_record) {
        ReleaseShapeData(m_record);
    } else {
        // Buffers no record took stay the shape's own.
        if (m_vertexBuffer) m_vertexBuffer->Release();
        if (m_indexBuffer) m_indexBuffer->Release();
    }
    if (m_pooledRecord) ReleaseShapeData(m_pooledRecord);
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
    m_vertexCount = m_primitiveCount = 0;
}

uint32_t CPolygonShape::PackColour(const EffectColor& c) {
    auto channel = [](int value) {
        const float f = float(value);
        return uint32_t(f < 0.0f ? 0.0f : f >= 255.0f ? 255.0f : f);
    };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

bool CPolygonShape::GridFrameMatrix(unsigned columns, unsigned rows, float frameTime, float totalTime,
                                    gfx::Matrix4& out) {
    if ((columns == 1 && rows == 1) || frameTime == 0.0f || columns == 0 || rows == 0) return false;
    const unsigned frame = unsigned(int64_t(totalTime / frameTime)) % (columns * rows);
    out.SetIdentity();
    out._11 = 1.0f / float(columns);
    out._22 = 1.0f / float(rows);
    out._31 = float(frame % columns) / float(columns);
    out._32 = float(frame / columns) / float(rows);
    return true;
}

bool CPolygonShape::Update(float dt, float timeScale) {
    if (m_error) return false;
    if (CheckStart(timeScale)) {
        SetShapeData(m_definition->extraData.get(), m_definition->extraSize);
        BuildBuffers();
    }
    if (m_started) {
        if (m_color.a == 0) m_animator.RestartAtFirst();
        m_animator.Advance(dt);
        // The shape ends with its keys: once its end keys have run (or when it has none left). A step
        // that found no key yet (a first step of no time before the loop keys) does not end it.
        if (!UpdateKeys(dt) && m_phase == 2) return false;
        ApplyScroll();
    }
    if (IsFinished()) return false;
    m_farDepth = 0.0f;
    return true;
}

void CPolygonShape::SetShapeData(const uint8_t* bytes, uint32_t size) {
    std::memset(m_params, 0, sizeof m_params);
    // A longer block is cut to the kind's parameters.
    const uint32_t n = std::min(size, ParamBlockSize());
    if (bytes && n) std::memcpy(m_params, bytes, n);
}

gfx::Matrix4 CPolygonShape::ComposeWorld(bool yawPitchRoll, const gfx::Matrix4& anchor) const {
    const gfx::Vector3& base = m_definition->baseRotation;
    gfx::Matrix4 m1 = yawPitchRoll ? gfx::RotationYawPitchRoll(base.y, base.x, base.z) : RotationXYZ(base);
    if (!(m_scale == gfx::Vector3(1.0f, 1.0f, 1.0f))) m1 = m1 * gfx::Scaling(m_scale.x, m_scale.y, m_scale.z);
    if (FarFromZero(m_position, 0.0001f)) m1 = m1 * gfx::Translation(m_position.x, m_position.y, m_position.z);
    gfx::Matrix4 m2 = yawPitchRoll ? gfx::RotationYawPitchRoll(m_rotation.y, m_rotation.x, m_rotation.z)
                                   : RotationXYZ(m_rotation);
    m2._41 = m_definition->basePosition.x;
    m2._42 = m_definition->basePosition.y;
    m2._43 = m_definition->basePosition.z;
    return m1 * m2 * anchor;
}

void CPolygonShape::PrepareDraw() {
    gfx::Matrix4 anchor;
    gfx::Vector3 at;
    ComputeAnchor(anchor, at, false);
    m_world = ComposeWorld(true, anchor);
    m_textureFactor = PackColour(m_color);
}

void CPolygonShape::Draw() {
    if (!m_vertexBuffer || !m_indexBuffer || !m_vertexCount || !m_primitiveCount) return;
    gfx::RenderDevice* d = Device();
    if (!d) return;
    const uint32_t savedBlend = d->GetRenderState(gfx::rs::AlphaBlendEnable);
    d->SetRenderState(gfx::rs::AlphaBlendEnable, 1);
    const uint32_t savedFactor = d->GetRenderState(gfx::rs::TextureFactor);
    d->SetRenderState(gfx::rs::TextureFactor, m_textureFactor);
    d->SetRenderState(gfx::rs::ZWriteEnable, 0);
    SetEffectBlendStates(d, GetPolygonDef()->blendKind);
    d->SetSamplerState(0, gfx::samp::AddressU, gfx::samp::AddressWrap);
    d->SetSamplerState(0, gfx::samp::AddressV, gfx::samp::AddressWrap);
    d->SetSamplerState(0, gfx::samp::AddressW, gfx::samp::AddressWrap);
    d->SetRenderState(gfx::rs::CullMode, gfx::cull::None);
    d->SetTransform(gfx::ts::World, m_world);
    if (const NuvorCamera* camera = Camera()) {
        d->SetTransform(gfx::ts::View, camera->GetView());
        d->SetTransform(gfx::ts::Projection, camera->GetProjection());
    }
    d->SetTexture(0, TextureOf(m_textureHandle));
    d->SetTextureStageState(0, gfx::tss::TextureTransformFlags, gfx::tss::TtffDisable);
    gfx::Matrix4 cell;
    if (GridFrameMatrix(m_animator.GetColumns(), m_animator.GetRows(), m_animator.GetFrameTime(),
                        m_animator.GetTotalTime(), cell)) {
        d->SetTransform(gfx::ts::Texture0, cell);
        d->SetTextureStageState(0, gfx::tss::TextureTransformFlags, gfx::tss::TtffCount2);
    }
    d->SetTextureStageState(0, gfx::tss::TexCoordIndex, 0);
    d->SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpModulate);
    d->SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture);
    d->SetTextureStageState(0, gfx::tss::ColorArg2, gfx::tss::ArgTFactor);
    d->SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpModulate);
    d->SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture);
    d->SetTextureStageState(0, gfx::tss::AlphaArg2, gfx::tss::ArgTFactor);
    d->SetTextureStageState(1, gfx::tss::ColorOp, gfx::tss::OpDisable);
    d->SetTextureStageState(1, gfx::tss::AlphaOp, gfx::tss::OpDisable);
    d->SetSamplerState(0, gfx::samp::MinFilter, gfx::samp::FilterLinear);
    d->SetSamplerState(0, gfx::samp::MagFilter, gfx::samp::FilterLinear);
    d->SetSamplerState(0, gfx::samp::MipFilter, gfx::samp::FilterNone);
    d->SetStreamSource(0, m_vertexBuffer, 0, ShapeVertex::kStride);
    d->SetIndices(m_indexBuffer);
    d->SetFVF(ShapeVertex::kFormat);
    d->DrawIndexedPrimitive(gfx::prim::TriangleList, 0, 0, m_vertexCount, 0, m_primitiveCount);
    d->SetRenderState(gfx::rs::AlphaBlendEnable, savedBlend);
    d->SetRenderState(gfx::rs::TextureFactor, savedFactor);
    d->SetTextureStageState(0, gfx::tss::TextureTransformFlags, gfx::tss::TtffDisable);
    d->SetRenderState(gfx::rs::CullMode, gfx::cull::CCW);
    d->SetRenderState(gfx::rs::ZWriteEnable, 1);
    m_world.SetIdentity();
    d->SetTransform(gfx::ts::World, m_world);
}

bool CPolygonShape::CreateBuffers(const std::vector<ShapeVertex>& vertices, bool ellipseRules) {
    gfx::RenderDevice* d = Device();
    // Without a device (a client without graphics) the shape runs its keys and draws nothing.
    if (!d || !d->HasDevice()) return false;
    const uint32_t n = uint32_t(vertices.size());
    if (n == 0 || n > kMaxShapeVertices) {
        m_error = 1;
        return false;
    }
    gfx::VertexBuffer* vb = nullptr;
    if (!gfx::Succeeded(d->CreateVertexBuffer(n * ShapeVertex::kStride, 0, ShapeVertex::kFormat, gfx::pool::Managed, &vb)) ||
        !vb) {
        m_error = 1;
        return false;
    }
    gfx::IndexBuffer* ib = nullptr;
    const bool ibMade = gfx::Succeeded(d->CreateIndexBuffer(n * 2, 0, gfx::fmt::Index16, gfx::pool::Managed, &ib)) && ib;
    if (!ibMade) {
        if (ellipseRules) {
            vb->Release();
            m_error = 1;
        } else {
            // The vertices stay with the shape, unregistered; it runs its keys and draws nothing.
            m_vertexBuffer = vb;
        }
        return false;
    }
    void* vertexBytes = nullptr;
    if (!gfx::Succeeded(vb->Lock(0, 0, &vertexBytes, 0)) || !vertexBytes) {
        vb->Release();
        ib->Release();
        m_error = 1;
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) PutVertex(static_cast<uint8_t*>(vertexBytes) + i * ShapeVertex::kStride, vertices[i]);
    vb->Unlock();
    void* indexBytes = nullptr;
    if (!gfx::Succeeded(ib->Lock(0, 0, &indexBytes, 0)) || !indexBytes) {
        ib->Release();
        m_error = 1;
        if (ellipseRules)
            vb->Release();
        else
            m_vertexBuffer = vb;
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t index = uint16_t(i);
        std::memcpy(static_cast<uint8_t*>(indexBytes) + 2 * i, &index, 2);
    }
    ib->Unlock();
    m_vertexBuffer = vb;
    m_indexBuffer = ib;
    m_vertexCount = n;
    m_primitiveCount = n / 3;
    return true;
}

bool CPolygonShape::ShareBuffers(PolyDataRecord* found) {
    if (!found || !found->vertexBuffer || !found->indexBuffer) return false;
    AcquireShapeData(found, m_vertexBuffer, m_indexBuffer, m_vertexCount, m_primitiveCount);
    m_record = found;
    return true;
}

void CPolygonShape::AddBuildTime(double since) {
    if (m_instance) m_instance->geometryBuildTime += float(EffectTimeNow() - since);
}

// ---- polygon-list form ----

void CPolygonShape::SubmitPolygons() {
    gfx::Matrix4 anchor;
    gfx::Vector3 at;
    ComputeAnchor(anchor, at, false);
    if (m_polygonKind == 1)
        SubmitQuadList(anchor);
    else
        SubmitTriangleList(anchor);
}

void CPolygonShape::SubmitQuadList(const gfx::Matrix4& anchor) {
    const gfx::Matrix4 current = gfx::RotationQuaternion(QuaternionFromAngles(m_rotation.x, m_rotation.y, m_rotation.z));
    const gfx::Vector3& baseRotation = m_definition->baseRotation;
    const gfx::Matrix4 base = RotationXYZ(baseRotation);
    const uint32_t colour = PackColour(m_color);
    for (int index : m_quadIndexes) {
        const EffectRenderUnit* record = RenderUnitPool().Get(index);
        if (!record) continue;
        EffectRenderUnit scratch;
        scratch.CopyGeometry(*record);
        scratch.Setup(GetEffectEngineRoot(), 0.0f, 0.0f, nullptr, m_textureHandle);
        ScalePolygon(scratch);
        const bool rotate = FarFromZero(baseRotation, 0.0001f);
        const bool scale = FarFromZero(m_scale, 0.0001f);
        const bool scroll = m_extra1 != 0.0f || m_extra2 != 0.0f;
        if (scroll) {
            m_scrollU += m_extra1;
            m_scrollV += m_extra2;
        }
        for (int c = 0; c < 4; ++c) {
            gfx::Vector3 p = scratch.corners[c];
            if (rotate) p = gfx::TransformCoord(p, base);
            if (scale) p = {p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z};
            p = gfx::TransformCoord(p + m_position, current) + m_definition->basePosition;
            scratch.corners[c] = gfx::TransformCoord(p, anchor);
            scratch.colours[c] = colour;
            if (scroll) {
                scratch.uv[c].u += m_scrollU;
                scratch.uv[c].v += m_scrollV;
            }
            m_animator.Map(scratch.uv[c].u, scratch.uv[c].v);
        }
        scratch.Draw(GetPolygonDef()->blendKind);
    }
}

void CPolygonShape::SubmitTriangleList(const gfx::Matrix4& anchor) {
    const gfx::Matrix4 current = gfx::RotationQuaternion(QuaternionFromAngles(m_rotation.x, m_rotation.y, m_rotation.z));
    const uint32_t colour = PackColour(m_color);
    for (int index : m_triangleIndexes) {
        const EffectRenderTriangle* record = RenderTrianglePool().Get(index);
        if (!record) continue;
        EffectRenderTriangle scratch;
        scratch.CopyGeometry(*record);
        scratch.handle = m_textureHandle;
        scratch.context = GetEffectEngineRoot();
        scratch.player.reset();
        m_scrollU += m_extra1;
        m_scrollV += m_extra2;
        for (int c = 0; c < 3; ++c) {
            gfx::Vector3 p = scratch.corners[c];
            p = {p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z};
            p = gfx::TransformCoord(p + m_position, current) + m_definition->basePosition;
            scratch.corners[c] = gfx::TransformCoord(p, anchor);
            scratch.colours[c] = colour;
            scratch.uv[c].u += m_scrollU;
            scratch.uv[c].v += m_scrollV;
            m_animator.Map(scratch.uv[c].u, scratch.uv[c].v);
        }
        scratch.Draw(GetPolygonDef()->blendKind);
    }
}

void CPolygonShape::KeepPooledRecord(PolyDataRecord* record) {
    // The shape counts as a user of the pooled record until it goes, so the purge can free it.
    if (!m_pooledRecord) m_pooledRecord = record;
}

// ---- cylinder ----

void CCylinderShape::SetShapeData(const uint8_t* bytes, uint32_t size) {
    CPolygonShape::SetShapeData(bytes, size);
    m_data.Read(m_params);
}

std::vector<ShapeVertex> CCylinderShape::MakeVertices(const SEP_DATA_Cylinder& p) {
    std::vector<ShapeVertex> out;
    const uint32_t n = uint32_t(p.SubDivision);
    if (n <= 2 || uint64_t(n) * 6 > kMaxShapeVertices) return out;
    const float step = kTwoPi / float(n);
    const float W = p.width_tiling_ratio == 0.0f ? 1.0f : p.width_tiling_ratio;
    const float H = p.height_tiling_ratio == 0.0f ? 1.0f : p.height_tiling_ratio;
    const float y0 = p.AdjustFactorCreationYPos, y1 = y0 + p.Height;
    const bool bottomLarger = p.BottomRadius >= p.TopRadius;
    const float larger = bottomLarger ? p.BottomRadius : p.TopRadius;
    const float smaller = bottomLarger ? p.TopRadius : p.BottomRadius;
    const float ratio = larger != 0.0f ? smaller / larger : 0.0f;
    auto make = [&](float x, bool top, bool nextEdge) {
        const float radius = top ? p.TopRadius : p.BottomRadius;
        ShapeVertex v = V({std::cos(x) * radius, top ? y1 : y0, std::sin(x) * radius}, 0.0f, 0.0f);
        if (p.MapingMethod == 0) {
            v.u = x * W * 0.15915495f;
            v.v = top ? 0.0f : H;
        } else if (p.MapingMethod == 1) {
            v.u = nextEdge ? W : 0.0f;
            v.v = top ? 0.0f : H;
        } else {
            const bool onLarger = top != bottomLarger;
            const float r = onLarger ? 1.0f : ratio;
            v.u = std::cos(x) * r * 0.5f + 0.5f;
            v.v = std::sin(x) * r * 0.5f + 0.5f;
        }
        return v;
    };
    out.reserve(size_t(n) * 6);
    for (uint32_t s = 0; s < n; ++s) {
        const float a = float(s) * step, b = float(s + 1) * step;
        out.push_back(make(b, false, true));
        out.push_back(make(a, true, false));
        out.push_back(make(a, false, false));
        out.push_back(make(b, true, true));
        out.push_back(make(a, true, false));
        out.push_back(make(b, false, true));
    }
    return out;
}

void CCylinderShape::BuildBuffers() {
    const double t0 = EffectTimeNow();
    const uint32_t n = uint32_t(m_data.SubDivision);
    if (n > 2) {
        PolyDataStore* store = PolyDataStore::GetInstance();
        if (!store || !ShareBuffers(store->FindCylinder(m_data))) {
            if (uint64_t(n) * 6 > kMaxShapeVertices) {
                m_error = 1;
            } else if (CreateBuffers(MakeVertices(m_data), false) && store) {
                m_record = store->AcquireCylinder(m_data, m_vertexBuffer, m_indexBuffer, m_vertexCount, m_primitiveCount, 0);
            }
        }
        AddBuildTime(t0);
    }
    m_refPoints[0] = {0.0f, m_data.AdjustFactorCreationYPos, 0.0f};
    m_refPoints[1] = {0.0f, m_data.AdjustFactorCreationYPos + m_data.Height, 0.0f};
}

void CCylinderShape::PrepareDraw() {
    gfx::Matrix4 anchor;
    gfx::Vector3 at;
    ComputeAnchor(anchor, at, false);
    m_world = ComposeWorld(false, anchor);
    m_textureFactor = PackColour(m_color);
    const NuvorCamera* camera = Camera();
    if (!camera) return;
    const gfx::Matrix4& view = camera->GetView();
    const gfx::Matrix4 vw = m_world * view;
    const gfx::Vector3 a = gfx::TransformCoord(m_refPoints[0], vw), b = gfx::TransformCoord(m_refPoints[1], vw);
    gfx::Vector3 n = gfx::Cross({view._12, view._22, view._32}, b - a);
    if (n.Length() != 0.0f) n.Normalize();
    m_farDepth = std::max({a.z + n.z * m_data.BottomRadius, a.z - n.z * m_data.BottomRadius,
                           b.z + n.z * m_data.TopRadius, b.z - n.z * m_data.TopRadius});
}

void CCylinderShape::BuildPolygonsFromDefinition() {
    SetShapeData(m_definition->extraData.get(), m_definition->extraSize);
    BuildPolygons();
}

void CCylinderShape::BuildPolygons() {
    const double t0 = EffectTimeNow();
    PolyDataStore* store = PolyDataStore::GetInstance();
    if (PolyDataRecord* found = store ? store->FindPooledCylinder(m_data) : nullptr) {
        store->ShareEntries(found, m_quadIndexes);
        KeepPooledRecord(found);
        AddBuildTime(t0);
        return;
    }
    std::vector<int> made;
    const uint32_t n = uint32_t(m_data.SubDivision);
    if (n > 2) {
        const float step = kTwoPi / float(n);
        const float W = m_data.width_tiling_ratio == 0.0f ? 1.0f : m_data.width_tiling_ratio;
        const float H = m_data.height_tiling_ratio == 0.0f ? 1.0f : m_data.height_tiling_ratio;
        const float k = W / float(n);
        const float e = (W >= 2.0f || H >= 2.0f) ? 0.05f : 0.0f;
        const bool bottomLarger = m_data.BottomRadius >= m_data.TopRadius;
        const float larger = bottomLarger ? m_data.BottomRadius : m_data.TopRadius;
        const float ratio = larger != 0.0f ? (bottomLarger ? m_data.TopRadius : m_data.BottomRadius) / larger : 0.0f;
        for (uint32_t s = 0; s < n; ++s) {
            const int index = RenderUnitPool().Take();
            if (index < 0) break;
            EffectRenderUnit* unit = RenderUnitPool().Get(index);
            const float a = float(s) * step, b = float(s + 1) * step;
            unit->corners[0] = {std::cos(b), 1.0f, std::sin(b)};
            unit->corners[1] = {std::cos(b), 0.0f, std::sin(b)};
            unit->corners[2] = {std::cos(a), 1.0f, std::sin(a)};
            unit->corners[3] = {std::cos(a), 0.0f, std::sin(a)};
            const float angles[4] = {b, b, a, a};
            for (int c = 0; c < 4; ++c) {
                const bool top = c == 0 || c == 2;
                if (m_data.MapingMethod == 0) {
                    unit->uv[c].u = c < 2 ? k * float(s + 1) - e : k * float(s) + e;
                    unit->uv[c].v = top ? 0.0f : H;
                } else if (m_data.MapingMethod == 1) {
                    unit->uv[c].u = c < 2 ? W : 0.0f;
                    unit->uv[c].v = top ? 0.0f : H;
                } else if (m_data.MapingMethod == 2) {
                    const float r = (top != bottomLarger) ? 1.0f : ratio;
                    unit->uv[c].u = std::cos(angles[c]) * r * 0.5f + 0.5f;
                    unit->uv[c].v = std::sin(angles[c]) * r * 0.5f + 0.5f;
                }
            }
            made.push_back(index);
        }
    }
    m_quadIndexes.insert(m_quadIndexes.end(), made.begin(), made.end());
    if (store) KeepPooledRecord(store->AcquirePooledCylinder(m_data, made, 0));
    AddBuildTime(t0);
}

void CCylinderShape::ScalePolygon(EffectRenderUnit& unit) {
    for (int c = 0; c < 4; ++c) {
        gfx::Vector3& p = unit.corners[c];
        const bool top = c == 0 || c == 2;
        const float radius = top ? m_data.TopRadius : m_data.BottomRadius;
        p.x *= radius;
        p.z *= radius;
        p.y = top ? p.y * m_data.Height + m_data.AdjustFactorCreationYPos : p.y + m_data.AdjustFactorCreationYPos;
    }
}

// ---- quad ----

void CQuadShape::SetShapeData(const uint8_t* bytes, uint32_t size) {
    CPolygonShape::SetShapeData(bytes, size);
    m_data.Read(m_params);
}

std::vector<ShapeVertex> CQuadShape::MakeVertices(const SEP_DATA_Quad& p) {
    const float w = p.Width / 2.0f, h = p.Height / 2.0f;
    return {V({-w, 0, -h}, 0, 1), V({w, 0, -h}, 1, 1), V({-w, 0, h}, 0, 0),
            V({-w, 0, h}, 0, 0),  V({w, 0, -h}, 1, 1), V({w, 0, h}, 1, 0)};
}

void CQuadShape::BuildBuffers() {
    const double t0 = EffectTimeNow();
    PolyDataStore* store = PolyDataStore::GetInstance();
    if (!store || !ShareBuffers(store->FindQuad(m_data))) {
        if (CreateBuffers(MakeVertices(m_data), false) && store)
            m_record = store->AcquireQuad(m_data, m_vertexBuffer, m_indexBuffer, m_vertexCount, m_primitiveCount, 0);
    }
    AddBuildTime(t0);
    const float w = m_data.Width / 2.0f, h = m_data.Height / 2.0f;
    const gfx::Vector3 corners[4] = {{-w, 0, -h}, {-w, 0, h}, {w, 0, h}, {w, 0, -h}};
    for (int i = 0; i < 8; ++i) m_refPoints[i] = corners[i & 3];
}

float CQuadShape::SpinAngle() const { return kTwoPi * m_data.SpinRate * m_totalTime; }

void CQuadShape::PrepareDraw() {
    gfx::Matrix4 anchor;
    gfx::Vector3 at;
    ComputeAnchor(anchor, at, false);
    const float s = SpinAngle();
    gfx::Matrix4 current = RotationXYZ(m_rotation);
    current._41 = m_definition->basePosition.x;
    current._42 = m_definition->basePosition.y;
    current._43 = m_definition->basePosition.z;
    const gfx::Vector3 centre = gfx::TransformCoord(gfx::TransformCoord(m_position, current), anchor);
    const NuvorCamera* camera = Camera();
    const gfx::Matrix4 view = camera ? camera->GetView() : gfx::Matrix4::Identity();
    const gfx::Matrix4 scale = gfx::Scaling(m_scale.x, m_scale.y, m_scale.z);
    if (m_data.FacingType == 0 || m_data.FacingType == 2) {
        gfx::Matrix4 source = view;
        if (m_data.FacingType == 2) {
            source.SetIdentity();
            source._11 = view._11;
            source._13 = view._13;
            source._31 = view._31;
            source._33 = view._33;
        }
        gfx::Matrix4 inverse;
        float determinant = 0.0f;
        if (!gfx::Inverse(inverse, source, &determinant) || (m_data.FacingType == 0 && determinant <= 0.0f))
            inverse.SetIdentity();
        inverse._41 = centre.x;
        inverse._42 = centre.y;
        inverse._43 = centre.z;
        m_world = scale * gfx::RotationY(s) * gfx::RotationX(-1.5707964f) * inverse;
    } else {
        const gfx::Vector3& base = m_definition->baseRotation;
        gfx::Matrix4 world = gfx::RotationZ(kPi) * gfx::RotationX(base.x) * gfx::RotationY(base.y + s) * gfx::RotationZ(base.z);
        if (!(m_scale == gfx::Vector3(1.0f, 1.0f, 1.0f))) world = world * scale;
        m_world = world * gfx::Translation(m_position.x, m_position.y, m_position.z) * current * anchor;
    }
    m_textureFactor = PackColour(m_color);
    const gfx::Matrix4 wv = m_world * view;
    m_farDepth = gfx::TransformCoord(m_refPoints[0], wv).z;
    for (int i = 1; i < 4; ++i) m_farDepth = std::max(m_farDepth, gfx::TransformCoord(m_refPoints[i], wv).z);
}

void CQuadShape::BuildPolygonsFromDefinition() {
    SetShapeData(m_definition->extraData.get(), m_definition->extraSize);
    BuildPolygons();
}

void CQuadShape::BuildPolygons() {
    const double t0 = EffectTimeNow();
    PolyDataStore* store = PolyDataStore::GetInstance();
    if (PolyDataRecord* found = store ? store->FindPooledQuad(m_data) : nullptr) {
        store->ShareEntries(found, m_quadIndexes);
        KeepPooledRecord(found);
        AddBuildTime(t0);
        return;
    }
    std::vector<int> made;
    const int index = RenderUnitPool().Take();
    if (index >= 0) {
        EffectRenderUnit* unit = RenderUnitPool().Get(index);
        const float w = m_data.Width / 2.0f, h = m_data.Height / 2.0f;
        unit->corners[0] = {w, 0, h};
        unit->corners[1] = {w, 0, -h};
        unit->corners[2] = {-w, 0, h};
        unit->corners[3] = {-w, 0, -h};
        unit->uv[0] = {0, 0};
        unit->uv[1] = {0, 1};
        unit->uv[2] = {1, 0};
        unit->uv[3] = {1, 1};
        made.push_back(index);
    }
    m_quadIndexes.insert(m_quadIndexes.end(), made.begin(), made.end());
    if (store) KeepPooledRecord(store->AcquirePooledQuad(m_data, made, 0));
    AddBuildTime(t0);
}

void CQuadShape::SubmitPolygons() {
    m_data.FacingType = 0;
    std::memset(m_params + 12, 0, 4);
    const NuvorCamera* camera = Camera();
    gfx::Vector3 c = camera ? camera->GetDirection() : gfx::Vector3(0, 0, 1);
    if (c.x == 0.0f && c.z == 0.0f) c.x = c.z = 0.001f;
    gfx::Vector3 side = gfx::Vector3(-c.z, 0.0f, c.x).Normalized();
    gfx::Vector3 up = gfx::Cross(c, side).Normalized();
    const gfx::Quaternion spin = QuaternionFromAxisAngle(c, SpinAngle());
    side.RotateByQuaternion(spin);
    up.RotateByQuaternion(spin);
    side = side * (m_data.Width / 2.0f * m_scale.x);
    up = up * (m_data.Height / 2.0f * m_scale.z);
    gfx::Matrix4 anchor;
    gfx::Vector3 at;
    ComputeAnchor(anchor, at, false);
    const gfx::Matrix4 current = gfx::RotationQuaternion(QuaternionFromAngles(m_rotation.x, m_rotation.y, m_rotation.z));
    const gfx::Vector3 centre =
        gfx::TransformCoord(gfx::TransformCoord(m_position, current) + m_definition->basePosition, anchor);
    const uint32_t colour = PackColour(m_color);
    for (int index : m_quadIndexes) {
        const EffectRenderUnit* record = RenderUnitPool().Get(index);
        if (!record) continue;
        EffectRenderUnit scratch;
        scratch.CopyGeometry(*record);
        scratch.Setup(GetEffectEngineRoot(), 0.0f, 0.0f, nullptr, m_textureHandle);
        scratch.corners[0] = centre + side + up;
        scratch.corners[1] = centre + side - up;
        scratch.corners[2] = centre - side + up;
        scratch.corners[3] = centre - side - up;
        const bool scroll = m_extra1 != 0.0f || m_extra2 != 0.0f;
        if (scroll) {
            m_scrollU += m_extra1;
            m_scrollV += m_extra2;
        }
        for (int k = 0; k < 4; ++k) {
            scratch.colours[k] = colour;
            if (scroll) {
                scratch.uv[k].u += m_scrollU;
                scratch.uv[k].v += m_scrollV;
            }
            m_animator.Map(scratch.uv[k].u, scratch.uv[k].v);
        }
        scratch.Draw(GetPolygonDef()->blendKind);
    }
}

// ---- ellipse ----

CEllipseShape::CEllipseShape(CPolygonElementDef* definition, CEffectInstance* instance)
    : CPolygonShape(definition, instance) {
    m_polygonKind = 0;
}

void CEllipseShape::SetShapeData(const uint8_t* bytes, uint32_t size) {
    CPolygonShape::SetShapeData(bytes, size);
    m_data.Read(m_params);
}

bool CEllipseShape::MakeVertices(const SEP_DATA_Ellipse& p, std::vector<ShapeVertex>& out) {
    out.clear();
    const uint32_t R = uint32_t(p.RingNO), D = uint32_t(p.DivisionNO);
    const uint64_t count = uint64_t(R) * D * 6;
    // No vertices, or more than 16-bit indices reach: nothing is written.
    if (count == 0 || count > kMaxShapeVertices) return false;
    const float polar = kPi / float(R + 1);
    float around = 6.2831855f / float(D);
    if (p.SEP_ELLIPSE_TYPE == 1) around *= 0.5f;
    auto point = [&](uint32_t k, uint32_t i) {
        const float t = float(k) * polar;
        return gfx::Vector3(p.size_x * std::sin(t) * std::cos(float(i) * around), -p.size_y * std::cos(t),
                            p.size_z * std::sin(t) * std::sin(float(i) * around));
    };
    auto bandV = [&](uint32_t k) { return (kPi - float(k) * polar) / kPi; };
    auto capV = [&](uint32_t k) { return float(k) * polar / kPi; };
    out.reserve(size_t(count));
    for (uint32_t k = 1; k + 1 <= R && k < R; ++k) {
        for (uint32_t i = 0; i < D; ++i) {
            const float u0 = float(i) / float(D), u1 = float(i + 1) / float(D);
            out.push_back(V(point(k, i), u0, bandV(k)));
            out.push_back(V(point(k + 1, i + 1), u1, bandV(k + 1)));
            out.push_back(V(point(k + 1, i), u0, bandV(k + 1)));
            out.push_back(V(point(k, i + 1), u1, bandV(k)));
            out.push_back(V(point(k + 1, i + 1), u1, bandV(k + 1)));
            out.push_back(V(point(k, i), u0, bandV(k)));
        }
    }
    for (uint32_t i = 0; i < D; ++i) {
        const float u0 = float(i) / float(D), u1 = float(i + 1) / float(D);
        out.push_back(V(point(1, i), u0, capV(1)));
        out.push_back(V(point(1, i + 1), u1, capV(1)));
        out.push_back(V({0.0f, -p.size_y, 0.0f}, 0.5f, 0.0f));
        out.push_back(V(point(R, i), u0, capV(R)));
        out.push_back(V(point(R, i + 1), u1, capV(R)));
        out.push_back(V({0.0f, p.size_y, 0.0f}, 0.5f, 1.0f));
    }
    return true;
}

void CEllipseShape::BuildBuffers() {
    const double t0 = EffectTimeNow();
    PolyDataStore* store = PolyDataStore::GetInstance();
    if (!store || !ShareBuffers(store->FindEllipse(m_data))) {
        std::vector<ShapeVertex> vertices;
        if (!MakeVertices(m_data, vertices))
            m_error = 1;
        else if (CreateBuffers(vertices, true) && store)
            m_record = store->AcquireEllipse(m_data, m_vertexBuffer, m_indexBuffer, m_vertexCount, m_primitiveCount, 0);
    }
    AddBuildTime(t0);
    m_refPoints[0] = {0.0f, 0.0f, 0.0f};
}

void CEllipseShape::PrepareDraw() {
    gfx::Matrix4 anchor;
    gfx::Vector3 at;
    ComputeAnchor(anchor, at, false);
    m_world = ComposeWorld(false, anchor);
    m_textureFactor = PackColour(m_color);
    const NuvorCamera* camera = Camera();
    if (!camera) return;
    const gfx::Matrix4 vw = m_world * camera->GetView();
    const gfx::Vector3 c = gfx::TransformCoord(m_refPoints[0], vw);
    gfx::Vector3 g = camera->GetDirection();
    if (g.Length() != 0.0f) g.Normalize();
    float r = m_data.size_x, t2 = 0.0f;
    gfx::Matrix4 inverse;
    float determinant = 0.0f;
    if (gfx::Inverse(inverse, m_world, &determinant) && determinant > 0.0f) {
        const gfx::Vector3 l = gfx::TransformCoord(g, inverse);
        const float t1 = std::acos(std::clamp(l.x, -1.0f, 1.0f));
        t2 = std::acos(std::clamp(-l.y, -1.0f, 1.0f));
        const float a = m_data.size_x * std::sin(t2) * std::cos(t1), b = m_data.size_y * std::cos(t1),
                    d = m_data.size_z * std::sin(t1) * std::sin(t1);
        r = std::sqrt(a * a + b * b + d * d);
    }
    const gfx::Vector3 f = c + g * r;
    gfx::Vector3 other = c - g * r;
    if (m_data.SEP_ELLIPSE_TYPE == 1) {
        const gfx::Vector3 pole(0.0f, t2 <= 1.5707964f ? m_data.size_y : -m_data.size_y, 0.0f);
        other = gfx::TransformCoord(pole, vw);
    }
    m_farDepth = std::max(f.z, other.z);
}

void CEllipseShape::BuildPolygonsFromDefinition() {
    SetShapeData(m_definition->extraData.get(), m_definition->extraSize);
    BuildPolygons();
}

void CEllipseShape::BuildPolygons() {
    const double t0 = EffectTimeNow();
    PolyDataStore* store = PolyDataStore::GetInstance();
    if (PolyDataRecord* found = store ? store->FindPooledEllipse(m_data) : nullptr) {
        store->ShareEntries(found, m_triangleIndexes);
        KeepPooledRecord(found);
        AddBuildTime(t0);
        return;
    }
    std::vector<int> made;
    // The working storage holds ten rings; no more divisions than the pool has records.
    const uint32_t R = std::min(uint32_t(std::max(m_data.RingNO, 0)), uint32_t(kMaxRings));
    const uint32_t D = std::min(uint32_t(std::max(m_data.DivisionNO, 0)), RenderTrianglePool().GetCapacity());
    if (R > 0 && D > 0) {
        const bool half = m_data.SEP_ELLIPSE_TYPE == 1;
        float q = 6.2831855f / float(D);
        if (half) q *= 0.5f;
        const uint32_t points = half ? D + 1 : D;
        struct RingPoint {
            gfx::Vector3 p;
            float u, v;
        };
        std::vector<std::vector<RingPoint>> rings(R);
        for (uint32_t k = 1; k <= R; ++k) {
            const float t = float(k) * 3.1415925f / float(R + 1);
            for (uint32_t i = 0; i < points; ++i)
                rings[k - 1].push_back({{m_data.size_x * std::sin(t) * std::cos(float(i) * q), m_data.size_y * std::cos(t),
                                         m_data.size_z * std::sin(t) * std::sin(float(i) * q)},
                                        float(i) / float(D), t / kPi});
        }
        bool full = false;
        auto triangle = [&](const RingPoint& a, const RingPoint& b, const RingPoint& c) {
            const int index = full ? -1 : RenderTrianglePool().Take();
            if (index < 0) {
                full = true;
                return;
            }
            EffectRenderTriangle* record = RenderTrianglePool().Get(index);
            const RingPoint* corners[3] = {&a, &b, &c};
            for (int n = 0; n < 3; ++n) {
                record->corners[n] = corners[n]->p;
                record->uv[n] = {corners[n]->u, corners[n]->v};
            }
            made.push_back(int(index));
        };
        // The point after i: the next one, or the first again (u 1) round a whole ellipsoid.
        auto next = [&](const std::vector<RingPoint>& ring, uint32_t i) {
            RingPoint p = ring[half ? i + 1 : (i + 1) % D];
            if (!half && i + 1 == D) p.u = 1.0f;
            return p;
        };
        auto cap = [&](const std::vector<RingPoint>& ring, float poleY, float poleV) {
            for (uint32_t i = 0; i < D && !full; ++i)
                triangle(ring[i], next(ring, i), {{0.0f, poleY, 0.0f}, (float(i) + 0.5f) / float(D), poleV});
        };
        cap(rings[0], m_data.size_y, 0.0f);
        cap(rings[R - 1], -m_data.size_y, 1.0f);
        for (uint32_t k = 0; k + 1 < R && !full; ++k) {
            for (uint32_t i = 0; i < D && !full; ++i) {
                triangle(rings[k][i], next(rings[k], i), rings[k + 1][i]);
                triangle(next(rings[k], i), next(rings[k + 1], i), rings[k + 1][i]);
            }
        }
    }
    m_triangleIndexes.insert(m_triangleIndexes.end(), made.begin(), made.end());
    if (store) KeepPooledRecord(store->AcquirePooledEllipse(m_data, made, 0));
    AddBuildTime(t0);
}

// ---- bolt ----

CBoltShape::CBoltShape(CPolygonElementDef* definition, CEffectInstance* instance) : CPolygonShape(definition, instance) {}

void CBoltShape::SetShapeData(const uint8_t* bytes, uint32_t size) {
    CPolygonShape::SetShapeData(bytes, size);
    m_data.Read(m_params);
}

size_t CBoltShape::CompletePointCount() const {
    return size_t(m_data.SegmentCount) + 1 + size_t(std::min(m_data.BranchCount, kMaxBranches)) * (size_t(m_data.BranchSegmentCount) + 1);
}

void CBoltShape::AddBoltSegments(const gfx::Vector3& a, const gfx::Vector3& b, uint32_t& count) {
    if (count == 0) count = 1;
    if (count > 10) count = 10;
    m_points.push_back(a);
    for (uint32_t i = 1; i < count; ++i) {
        const gfx::Vector3 jitter(Rand11(), Rand11(), Rand11());
        m_points.push_back((a * float(count - i) + b * float(i)) * (1.0f / float(count)) + jitter * m_data.Jitter);
    }
    m_points.push_back(b);
}

void CBoltShape::BuildBoltPoints(const gfx::Vector3& start, const gfx::Vector3& end) {
    m_points.clear();
    gfx::Vector3 d = end - start;
    const float length = d.Length();
    if (length != 0.0f) d.Normalize();
    const float mainLength = 1.2f * length < m_data.ShortenLength ? 0.6f * length : length;
    const gfx::Vector3 middle = start + d * mainLength;
    AddBoltSegments(start, middle, m_data.SegmentCount);
    const uint32_t branches = std::min(m_data.BranchCount, kMaxBranches);
    for (uint32_t b = 0; b < branches; ++b) {
        gfx::Vector3 r(Rand11(), Rand11(), Rand11());
        if (r.Length() != 0.0f) r.Normalize();
        AddBoltSegments(middle, end + r * m_data.BranchLength, m_data.BranchSegmentCount);
    }
}

void CBoltShape::BuildPolygons() {
    m_rebuildTimer = 0.0f;
    gfx::Vector3 start, end;
    const std::string first = m_definition->firstBone, second = m_definition->secondBone;
    if (!first.empty() && !second.empty() && m_instance) {
        void* owner = m_instance->owner;
        void* other = m_instance->attachmentMode == 5 ? m_instance->secondEntity : owner;
        GetEffectBonePosition(owner, first, start, m_instance->related, m_instance->useRelated);
        GetEffectBonePosition(other, second, end, m_instance->related, m_instance->useRelated);
    } else {
        gfx::Matrix4 anchor;
        gfx::Vector3 at;
        ComputeAnchor(anchor, at, false);
        start = gfx::TransformCoord({m_data.StartPos[0], m_data.StartPos[1], m_data.StartPos[2]}, anchor);
        end = gfx::TransformCoord({m_data.EndPos[0], m_data.EndPos[1], m_data.EndPos[2]}, anchor);
    }
    BuildBoltPoints(start, end);
}

bool CBoltShape::UpdateBolt(float dt) {
    const bool alive = CPolygonShape::Update(dt, 1.0f);
    m_rebuildTimer += dt;
    if (alive && m_started && m_rebuildTimer > 0.05f) BuildPolygons();
    return alive;
}

void CBoltShape::SubmitPolygons() {
    if (!m_started || m_points.size() != CompletePointCount() || m_points.size() < 2) return;
    if (!m_scratch) m_scratch = std::make_unique<EffectRenderUnit>();
    EffectRenderUnit& unit = *m_scratch;
    const uint32_t colour = PackColour(m_color);
    const EffectUV uv[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int c = 0; c < 4; ++c) {
        unit.colours[c] = colour;
        unit.uv[c] = uv[c];
        m_animator.Map(unit.uv[c].u, unit.uv[c].v);
    }
    unit.Setup(GetEffectEngineRoot(), 0.0f, 0.0f, nullptr, m_textureHandle);
    const NuvorCamera* camera = Camera();
    gfx::Vector3 c = camera ? camera->GetDirection() : gfx::Vector3(0, 0, 1);
    if (c.x == 0.0f && c.z == 0.0f) c.x = c.z = 0.001f;
    const gfx::Vector3 side = gfx::Vector3(-c.z, 0.0f, c.x).Normalized() * (m_data.BoltWidth / 2.0f);
    auto strip = [&](size_t i) {
        unit.corners[0] = m_points[i] - side;
        unit.corners[1] = m_points[i + 1] - side;
        unit.corners[2] = m_points[i] + side;
        unit.corners[3] = m_points[i + 1] + side;
        unit.Draw(GetPolygonDef()->blendKind);
    };
    for (size_t i = 0; i < m_data.SegmentCount; ++i) strip(i);
    size_t first = size_t(m_data.SegmentCount) + 1;
    for (uint32_t b = 0; b < std::min(m_data.BranchCount, kMaxBranches); ++b) {
        for (size_t j = 0; j < m_data.BranchSegmentCount; ++j) strip(first + j);
        first += size_t(m_data.BranchSegmentCount) + 1;
    }
}

// ---- model ----

CModelElement::CModelElement(CPolygonElementDef* definition, CEffectInstance* instance)
    : CPolygonShape(definition, instance) {
    m_flag = 1;
}

CModelElement::~CModelElement() { m_model.reset(); }

bool CModelElement::Update(float dt, float timeScale) {
    if (CheckStart(timeScale)) {
        std::string name = GetPolygonDef()->texts[4];
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
        m_bundle = resources ? resources->FindModelBundle(name) : nullptr;
        if (!m_bundle) return false;
        m_model = std::make_unique<NuvorActorInstance>();
        if (m_model->Create(m_bundle, kActorId))
            m_model->SetAnimation(0, false, 0.25);
        else
            m_model.reset();
    }
    if (m_started) {
        if (!UpdateKeys(dt)) return false;
        ApplyScroll();
        if (m_model) {
            if (m_definition->HasFlag(CEffectElementDef::kExtra1Flag) ||
                m_definition->HasFlag(CEffectElementDef::kExtra2Flag)) {
                m_scrollU = m_extra1;
                m_scrollV = m_extra2;
                m_model->SetUvShift("", m_scrollU, m_scrollV);
            }
            gfx::Vector3 ownerPosition, ownerAngles;
            void* owner = m_instance ? m_instance->owner : nullptr;
            const int mode = m_instance ? m_instance->attachmentMode : 0;
            GetOwnerPosition(owner, mode, ownerPosition);
            GetInstanceAngles(m_instance, owner, mode, ownerAngles);
            PlaceEffectActor(*m_model, ownerPosition + m_position + m_definition->basePosition, ownerAngles + m_rotation,
                             m_scale);
            m_model->Update(dt, true);
        }
    }
    return !IsFinished();
}

void CModelElement::Draw() {
    if (m_model) m_model->Render(255, 255, 255, 255, 1, 0, 0, 0, 1);
}
