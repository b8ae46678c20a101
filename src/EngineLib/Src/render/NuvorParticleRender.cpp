/*
 * Turns the particles gathered for a frame into textured triangles in world space, drawn back to
 * front in as few batches as that order allows. Particles arrive as finished records through
 * AddParticle or as queued quads, which Render first expands with the camera's axes. Either way
 * they become records borrowed from the shared pool, carrying a view position to sort by. Render
 * stages vertices and indices in memory and sends a batch when the look or texture changes or the
 * staging space runs out. Every way out of Render gives the records back to the pool.
 */
#include "EngineLib/Src/render/NuvorParticleRender.h"

NuvorParticleRender& NuvorParticleRender::Shared() {
    static NuvorParticleRender render;
    return render;
}

#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/ShaderSystem.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kSource = "EngineLib\\Src\\render\\NuvorParticleRender.cpp";
// Two triangles sharing the diagonal from corner 0 to corner 2. The first three entries alone form
// a triangle, so three-cornered particles use the same table.
constexpr uint16_t kPattern[6] = {0, 1, 2, 0, 2, 3};

// One 32-byte particle vertex: position, colour, two coordinate pairs.
void PutVertex(uint8_t* to, const gfx::Vector3& position, uint32_t colour, float u, float v) {
    const float xyz[3] = {position.x, position.y, position.z};
    std::memcpy(to, xyz, 12);
    std::memcpy(to + 12, &colour, 4);
    const float uv[4] = {u, v, 0.0f, 0.0f};
    std::memcpy(to + 16, uv, 16);
}

}  // namespace

// Gives the kind part of the technique choice in Render; a kind outside 1..4 yields an empty name.
std::string NuvorParticleRender::GetKindName(int kind) {
    switch (kind) {
        case 1: return "Billboard";
        case 2: return "YFixed";
        case 3: return "Free";
        case 4: return "Triangle";
        default: return std::string();
    }
}

ParticlePool& ParticlePool::Instance() {
    static ParticlePool pool;
    return pool;
}

// The view position comes from the camera at the moment of adding, so a later camera move doesn't
// change how the record sorts. Without a camera the identity view makes the depth equal to world
// z.
void NuvorParticleRender::AddParticle(const ParticleRecord& record) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    const gfx::Matrix4 view = camera ? camera->GetView() : gfx::Matrix4::Identity();
    ParticleRecord* r = ParticlePool::Instance().Take();
    *r = record;
    const gfx::Vector3 v = gfx::TransformCoord(
        gfx::Vector3(record.worldPosition[0], record.worldPosition[1], record.worldPosition[2]), view);
    r->viewPosition[0] = v.x;
    r->viewPosition[1] = v.y;
    r->viewPosition[2] = v.z;
    m_records.push_back(r);
}

// The centre serves only for sorting; the corners are placed from their own positions. A billboard
// corner at (10, 0, 5) with offsets (-1, 2), right (1, 0, 0) and up (0, 1, 0) lands at (9, 2, 5).
// The upright kind replaces up with world Y, so it stays vertical when the camera tilts. Other
// kinds ignore the offsets.
void NuvorParticleRender::AddQuad(const NuvorParticleQuad& quad, const gfx::Vector3& right, const gfx::Vector3& up) {
    ParticleRecord record;
    record.worldPosition[0] = quad.centre.x;
    record.worldPosition[1] = quad.centre.y;
    record.worldPosition[2] = quad.centre.z;
    record.texture[0] = uint32_t(quad.textureHandle[0]);
    record.texture[1] = uint32_t(quad.textureHandle[1]);
    record.mode = quad.drawMode;
    record.kind = quad.kind;
    const int corners = quad.kind == NuvorParticleQuad::kTriangle ? 3 : 4;
    for (int k = 0; k < corners; ++k) {
        const NuvorParticleCorner& c = quad.corners[k];
        gfx::Vector3 p = c.position;
        if (quad.kind == NuvorParticleQuad::kBillboard) p = p + right * c.offsetX + up * c.offsetY;
        if (quad.kind == NuvorParticleQuad::kUpright) p = p + right * c.offsetX + gfx::Vector3(0, 1, 0) * c.offsetY;
        PutVertex(record.vertices + size_t(k) * 32, p, c.colour, c.u, c.v);
    }
    AddParticle(record);
}

void NuvorParticleRender::ReturnRecords() {
    ParticlePool& pool = ParticlePool::Instance();
    for (ParticleRecord* r : m_records) pool.Free(r);
    // Swapping with an empty vector gives up the capacity too, which clear() would keep.
    std::vector<ParticleRecord*>().swap(m_records);
}

// Returns the number of batches drawn; a batch with several passes counts once.
int NuvorParticleRender::Render() {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    const gfx::Matrix4 view = camera ? camera->GetView() : gfx::Matrix4::Identity();
    // Billboards open their corners along the view's right and up.
    const gfx::Vector3 right(view._11, view._21, view._31), up(view._12, view._22, view._32);
    std::vector<NuvorParticleQuad> queue;
    // Emptied before any early return, so quads from a frame that can't be drawn are dropped
    // rather than piling up.
    queue.swap(m_queued);
    for (const NuvorParticleQuad& quad : queue) AddQuad(quad, right, up);
    NuvorMainRender* main = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    NuvorDynamicBufferPair* setB = main ? main->GetBufferSetB() : nullptr;
    gfx::RenderDevice* d = g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
    if (m_records.empty() || !d || !setB || (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost())) {
        ReturnRecords();
        return 0;
    }
    // Back to front by view depth.
    std::sort(m_records.begin(), m_records.end(),
              [](const ParticleRecord* a, const ParticleRecord* b) { return a->viewPosition[2] > b->viewPosition[2]; });

    ShaderSystem& shaders = ShaderSystem::Instance();
    if (!shaders.SelectEffect(17)) {
        ReturnRecords();
        return 0;
    }
    shaders.ApplyVertexDeclaration();
    shaders.SetSceneParameters();
    // The corners are already in world space, hence the identity.
    shaders.SetTransforms(gfx::Matrix4::Identity());

    static std::vector<uint8_t> vertices(static_cast<size_t>(kStagingVertices) * 32);
    static std::vector<uint16_t> indices(static_cast<size_t>(kStagingVertices));
    int i = 0, j = 0, passes = 0, draws = 0;
    int mode = 0, kind = 0;
    // Forces a texture lookup for the first record even if its handle equals the null handle that
    // texture starts with.
    bool haveTexture = false;
    ResHandle texture = ResHandle::Null();
    // Draws with whatever states are set at that moment, so it must run before the look or texture
    // changes. Indices count from the batch's own first vertex, and base shifts them to where the
    // vertices landed in the shared buffer.
    const auto flush = [&] {
        if (i == 0) return;
        const int base = setB->AppendVertices32(j, vertices.data());
        const int start = setB->AppendIndices(i, indices.data());
        if (setB->vertexCount == j && setB->indexCount == i) {
            d->SetStreamSource(0, setB->Vertices().GetBuffer(), 0, 32);
            d->SetIndices(setB->Indices().GetBuffer());
            // A technique reporting zero passes still gets one draw.
            for (int pass = 0; pass < std::max(passes, 1); ++pass) {
                shaders.ApplyPass(pass, passes);
                d->DrawIndexedPrimitive(gfx::prim::TriangleList, base, 0, uint32_t(j), uint32_t(start), uint32_t(i / 3));
            }
            ++draws;
        }
        i = j = 0;
    };
    for (const ParticleRecord* record : m_records) {
        const ResHandle handle(record->texture[0], record->texture[1]);
        // Depth order outranks batching: textures A, B, A in depth order make three batches.
        const bool newLook = record->mode != mode || record->kind != kind;
        const bool newTexture = !haveTexture || !(handle == texture);
        // Room for four vertices is required even for a triangle. The index limit is tested before
        // adding, so a batch may end up to five indices above kBatchIndices.
        if (newLook || newTexture || i >= kBatchIndices || j + 4 > kStagingVertices - 1) {
            flush();
            if (newLook) {
                mode = record->mode;
                kind = record->kind;
                NuvorRenderRecord look;
                passes = shaders.SelectTechnique(look, mode, GetKindName(kind));
                // Modes 42 and 10 add the source, weighted by its alpha, to the target. Mode 43
                // multiplies the target by the source colour, so a source of 0.5 halves it. Other
                // modes blend by alpha.
                const bool additive = mode == 42 || mode == 10;
                d->SetRenderState(gfx::rs::AlphaBlendEnable, 1);
                d->SetRenderState(gfx::rs::SrcBlend, mode == 43 ? gfx::blend::Zero : gfx::blend::SrcAlpha);
                d->SetRenderState(gfx::rs::DestBlend, mode == 43 ? gfx::blend::SrcColor
                                                      : additive ? gfx::blend::One : gfx::blend::InvSrcAlpha);
                d->SetRenderState(gfx::rs::ZWriteEnable, 0);
                d->SetRenderState(gfx::rs::Lighting, 0);
            }
            if (newTexture) {
                texture = handle;
                haveTexture = true;
                NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
                // A resource of another type casts to null and is handled like a missing one.
                auto* found = resources ? dynamic_cast<NuvorTexture2*>(resources->GetResource(handle)) : nullptr;
                if (found) {
                    if (ShaderEffect* effect = shaders.GetCurrent()) effect->SetTexture(11, found->GetTexture());
                    d->SetTexture(0, found->GetTexture());
                } else {
                    NuvorException(4, (resources ? resources->GetResourceName(handle) : std::string()) + " pointer null",
                                   "Pointer Null", kSource, __LINE__);
                    // The next record with the same non-null handle then counts as a new texture,
                    // so the lookup and the report repeat.
                    texture = ResHandle::Null();
                }
                d->SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpModulate);
                d->SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgTexture);
                d->SetTextureStageState(0, gfx::tss::ColorArg2, gfx::tss::ArgDiffuse);
                d->SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpModulate);
                d->SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgTexture);
                d->SetTextureStageState(0, gfx::tss::AlphaArg2, gfx::tss::ArgDiffuse);
            }
        }
        const int corners = record->kind == NuvorParticleQuad::kTriangle ? 3 : 4;
        // With j at 4 a quad adds 4, 5, 6, 4, 6, 7 and a triangle 4, 5, 6.
        for (int k = 0; k < (corners == 3 ? 3 : 6); ++k) indices[size_t(i++)] = uint16_t(kPattern[k] + j);
        std::memcpy(vertices.data() + size_t(j) * 32, record->vertices, size_t(corners) * 32);
        j += corners;
    }
    // The last batch has no later change to trigger it, and it must go out before the effect ends.
    flush();
    shaders.EndEffect();
    ReturnRecords();
    return draws;
}
