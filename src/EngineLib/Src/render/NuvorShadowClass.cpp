/*
 * Draws shadows by laying a patch of terrain grid under each caster and projecting the shadow
 * texture onto it along a nearly vertical light. AddCaster builds the patch relative to the camera
 * and queues it; Render packs the queued patches into the shared dynamic buffers, batch by batch,
 * and draws each with its own texture matrix. BeginBatch, WriteCaster, EndBatch and DrawPending
 * share the counters of what is left, locked and written, so they work only in that order.
 * LoadTexture must succeed first, or nothing is queued or drawn.
 */
#include "EngineLib/Src/render/NuvorShadowClass.h"

#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/ShaderSystem.h"

#include <cmath>
#include <cstring>

namespace {

// The slight tilt along z matters: a light straight down would be parallel to the up vector given
// to LookAtLH, and the view matrix could not be formed.
const gfx::Vector3 kLight = gfx::Vector3(0.0f, -1.0f, 0.01f).Normalized();

NuvorDynamicBufferPair* Pair(Nuvor3D* root) {
    NuvorMainRender* render = root ? root->GetMainRender() : nullptr;
    return render ? render->GetBufferSetA() : nullptr;
}

// Two triangles of three indices per cell: a 10 x 10 vertex grid has 81 cells and 486 indices.
int32_t CellIndices(const NuvorShadowCaster& c) { return 6 * (c.nx - 1) * (c.nz - 1); }

}  // namespace

NuvorShadowClass::NuvorShadowClass(Nuvor3D* root) : m_root(root) {
    if (NuvorDynamicBufferPair* pair = Pair(root)) {
        vertexCapacity = pair->Vertices().GetCapacity();
        indexCapacity = pair->Indices().GetCapacity();
    }
}

NuvorShadowClass::~NuvorShadowClass() = default;

// A failed load leaves no texture, not even the one held before, and AddCaster and Render then
// return early.
bool NuvorShadowClass::LoadTexture(const char* image, const char* alphaImage, const char* folder) {
    m_texture = std::make_unique<NuvorImageTexture>(m_root, NuvorMultiRender::GetInstance());
    const bool loaded = m_texture->BuildFromImageMaps(image, alphaImage, folder);
    if (!loaded) m_texture.reset();
    m_projection = gfx::OrthoLH(128.0f, 128.0f, 1.0f, 15000.0f);
    return loaded;
}

// A missing root or device counts as lost, so code that has passed this test may use both pointers
// unchecked, as Render does.
bool NuvorShadowClass::IsDeviceLost() const {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    return !device || device->IsDeviceLost();
}

// The flag comes from the caster accepted last and decides for the whole queue.
bool NuvorShadowClass::IsNightSkipped() const {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    return m_nightSkip && device && device->IsSunDown();
}

void NuvorShadowClass::AddCaster(const ShadowCasterDescription& d) {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    if (IsDeviceLost() || (d.nightSkip && device && device->IsSunDown()) || !m_texture || !d.position || !camera)
        return;
    m_nightSkip = d.nightSkip;
    // The view, the grid and the caster's position are all relative to the camera, matching the
    // identity world matrix set in Render.
    const gfx::Vector3 rel = *d.position - camera->GetPosition();
    const gfx::Vector3 eye = rel - kLight * m_projectionDistance;
    auto caster = std::make_unique<NuvorShadowCaster>();
    caster->position = rel;
    caster->view = gfx::LookAtLH(eye, rel, gfx::Vector3(0.0f, 1.0f, 0.0f));
    const gfx::Vector3 reach(600.0f, 600.0f, 600.0f);
    // Set before the grid is built, because BuildTerrainGrid packs these members into every vertex
    // colour.
    m_alpha = d.alpha;
    m_red = d.red;
    m_green = d.green;
    m_blue = d.blue;
    BuildTerrainGrid(d.terrain, *d.position - reach, *d.position + reach, *caster);
    // No terrain or an unusable cell size leaves the counts at 0. Fewer than two vertices on a
    // side make no cell, so the caster is dropped.
    if (caster->nx < 2 || caster->nz < 2) return;
    // The size scales the area the texture covers: 2 gives a square of 256 units.
    caster->projection = gfx::OrthoLH(d.size * 128.0f, d.size * 128.0f, 1.0f, 15000.0f);
    m_casters.push_back(std::move(caster));
}

void NuvorShadowClass::BuildTerrainGrid(NuvorTerrainManager* terrain, const gfx::Vector3& minimum,
                                        const gfx::Vector3& maximum, NuvorShadowCaster& caster) const {
    caster.nx = caster.nz = 0;
    caster.vertices.clear();
    if (!terrain) return;
    // Cut to whole units, so a cell size below 1 gives 0 and an empty grid.
    const int32_t cell = int32_t(terrain->GetCellSize());
    if (cell <= 0) return;
    const float f = 1.0f / float(cell);
    // Bounds become cell numbers, with one added at the far end to reach past it. With cells of
    // 100, a range from 450 to 1650 gives 4 to 17: 14 vertices, from 400 to 1700.
    const int32_t x0 = int32_t(f * minimum.x), z0 = int32_t(f * minimum.z);
    const int32_t x1 = int32_t(f * maximum.x + 1.0f), z1 = int32_t(f * maximum.z + 1.0f);
    const int32_t nx = x1 - x0 + 1, nz = z1 - z0 + 1;
    if (nx < 1 || nz < 1) return;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const gfx::Vector3 eye = camera ? camera->GetPosition() : gfx::Vector3(0.0f, 0.0f, 0.0f);
    const uint32_t diffuse = uint32_t(m_alpha) << 24 | uint32_t(m_red) << 16 | uint32_t(m_green) << 8 | uint32_t(m_blue);
    caster.vertices.reserve(size_t(nx) * size_t(nz));
    for (int32_t z = z0; z <= z1; ++z) {
        for (int32_t x = x0; x <= x1; ++x) {
            const float X = float(x * cell), Z = float(z * cell);
            float height = 0.0f;
            if (!terrain->GetHeight(X, Z, height)) height = 0.0f;
            ShadowGridVertex v;
            v.x = X - eye.x;
            // Raised 5 units above the ground so that the patch does not fight the terrain for the
            // same depth.
            v.y = height + 5.0f - eye.y;
            v.z = Z - eye.z;
            v.diffuse = diffuse;
            caster.vertices.push_back(v);
        }
    }
    // Written last, so every early return above leaves an empty grid.
    caster.nx = nx;
    caster.nz = nz;
}

// Expects vertices row by row along x. With nx 3 and first 0, the cell at j 1, i 1 has a = 4 and
// gives 4, 7, 5 and 5, 7, 8. Indices are 16 bits, so first plus the vertex count must not pass
// 65536. The output is appended to, not cleared.
void NuvorShadowClass::AppendGridIndices(int32_t nx, int32_t nz, int32_t first, std::vector<uint16_t>& out) {
    for (int32_t i = 0; i + 1 < nz; ++i) {
        for (int32_t j = 0; j + 1 < nx; ++j) {
            const int32_t a = first + j + i * nx;
            const int32_t cell[6] = {a, a + nx, a + 1, a + 1, a + nx, a + nx + 1};
            for (int32_t k : cell) out.push_back(uint16_t(k));
        }
    }
}

// Clip space spans 2 units, hence the halving, and y is flipped because texture rows run
// downwards. Vectors are rows, so the view applies first and the bias last.
gfx::Matrix4 NuvorShadowClass::CasterTextureMatrix(const NuvorShadowCaster& c) {
    gfx::Matrix4 b = gfx::Matrix4::Identity();
    b._11 = 0.5f;
    b._22 = -0.5f;
    b._41 = kHalfTexel;
    b._42 = kHalfTexel;
    return c.view * c.projection * b;
}

// Takes the previous batch's counts off the totals before resetting them, so they must be 0 before
// the first call. With 1500 vertices to draw, 900 written and room for 1000, it locks the
// remaining 600.
bool NuvorShadowClass::BeginBatch() {
    m_verticesToDraw -= m_verticesWritten;
    m_indicesToDraw -= m_indicesWritten;
    if (m_verticesToDraw <= 0 || m_indicesToDraw <= 0) return false;
    m_verticesWritten = m_indicesWritten = 0;
    m_verticesLocked = std::min(m_verticesToDraw, vertexCapacity);
    m_indicesLocked = std::min(m_indicesToDraw, indexCapacity);
    NuvorDynamicBufferPair* pair = Pair(m_root);
    if (!pair) return false;
    m_vertexMemory = static_cast<uint8_t*>(pair->LockVertices(m_verticesLocked));
    m_batchFirstVertex = pair->startVertex;
    m_indexMemory = static_cast<uint16_t*>(pair->LockIndices(m_indicesLocked));
    m_batchFirstIndex = pair->startIndex;
    return m_vertexMemory && m_indexMemory;
}

void NuvorShadowClass::EndBatch() {
    NuvorDynamicBufferPair* pair = Pair(m_root);
    if (!pair) return;
    if (pair->Vertices().IsLocked()) pair->UnlockVertices();
    if (pair->Indices().IsLocked()) pair->UnlockIndices();
    m_vertexMemory = nullptr;
    m_indexMemory = nullptr;
}

// The caller must have checked that the caster fits the lock. Its start positions are noted before
// the counters move on, relative to the batch.
void NuvorShadowClass::WriteCaster(NuvorShadowCaster& c) {
    c.firstIndex = m_indicesWritten;
    c.baseVertex = m_verticesWritten;
    std::vector<uint16_t> indices;
    AppendGridIndices(c.nx, c.nz, m_verticesWritten, indices);
    std::memcpy(m_indexMemory + m_indicesWritten, indices.data(), indices.size() * 2);
    m_indicesWritten += int32_t(indices.size());
    // A vertex takes 36 bytes: position 12, normal 12, colour 4, coordinates 8. The coordinates
    // stay 0 because the projection matrix supplies the real ones.
    uint8_t* out = m_vertexMemory + size_t(m_verticesWritten) * kVertexStride;
    const float normal[3] = {0.0f, 1.0f, 0.0f}, uv[2] = {0.0f, 0.0f};
    for (const ShadowGridVertex& v : c.vertices) {
        const float position[3] = {v.x, v.y, v.z};
        std::memcpy(out, position, 12);
        std::memcpy(out + 12, normal, 12);
        std::memcpy(out + 24, &v.diffuse, 4);
        std::memcpy(out + 28, uv, 8);
        out += kVertexStride;
    }
    m_verticesWritten += c.nx * c.nz;
    c.vertexCount = c.nx * c.nz;
}

// Call it after EndBatch, as the buffers must be unlocked for drawing, and before the next
// BeginBatch, which replaces the batch's start positions.
void NuvorShadowClass::DrawPending(std::vector<NuvorShadowCaster*>& pending) {
    gfx::RenderDevice* device = m_root->GetDevice()->GetD3DDevice();
    ShaderSystem& shaders = ShaderSystem::Instance();
    for (NuvorShadowCaster* c : pending) {
        if (!IsNightSkipped() && !IsDeviceLost() && shaders.GetCurrent())
            shaders.GetCurrent()->SetMatrix(ShaderEffect::ParameterOf("gmatProjectShadow"), CasterTextureMatrix(*c));
        if (c->vertexCount < 3) continue;
        shaders.ApplyPass(0, 1);
        // The indices already include the caster's baseVertex, so that is passed only as the
        // lowest index used; the device adds m_batchFirstVertex to each.
        device->DrawIndexedPrimitive(gfx::prim::TriangleList, m_batchFirstVertex, uint32_t(c->baseVertex),
                                     uint32_t(c->vertexCount), uint32_t(m_batchFirstIndex + c->firstIndex),
                                     uint32_t(2 * (c->nx - 1) * (c->nz - 1)));
    }
    if (!pending.empty()) ++lastBatches;
    pending.clear();
}

void NuvorShadowClass::Render() {
    lastBatches = lastSkipped = 0;
    // At night or with the device lost the casters stay queued for a later frame.
    if (IsNightSkipped() || IsDeviceLost() || !m_texture || m_casters.empty()) return;
    NuvorDynamicBufferPair* pair = Pair(m_root);
    ShaderSystem& shaders = ShaderSystem::Instance();
    gfx::RenderDevice* device = m_root->GetDevice()->GetD3DDevice();
    if (pair && shaders.SelectEffect(kShadowEffect)) {
        shaders.ApplyVertexDeclaration();
        shaders.SetSceneParameters();
        shaders.GetCurrent()->SetTexture("Tex0", m_texture->GetTexture());
        shaders.SetTransforms(gfx::Matrix4::Identity());
        device->SetFVF(pair->GetFormat());
        device->SetStreamSource(0, pair->Vertices().GetBuffer(), 0, kVertexStride);
        device->SetIndices(pair->Indices().GetBuffer());
        // A caster whose grid alone passes a batch is never written: it would run past the lock.
        std::vector<NuvorShadowCaster*> drawable;
        // The totals count drawable casters only, since BeginBatch sizes its locks from them.
        m_verticesToDraw = m_indicesToDraw = 0;
        for (const auto& c : m_casters) {
            if (c->nx * c->nz >= vertexCapacity || CellIndices(*c) >= indexCapacity) {
                ++lastSkipped;
                continue;
            }
            drawable.push_back(c.get());
            m_verticesToDraw += c->nx * c->nz;
            m_indicesToDraw += CellIndices(*c);
        }
        m_verticesWritten = m_indicesWritten = 0;
        std::vector<NuvorShadowCaster*> pending;
        bool open = BeginBatch();
        for (size_t i = 0; open && i < drawable.size(); ++i) {
            NuvorShadowCaster* c = drawable[i];
            // A caster must stay strictly below the lock, except when the lock covers everything
            // left and may be filled exactly: 486 indices fit a lock of 486 if no more remain.
            // Drawable casters are smaller than the capacities, so each fits a freshly opened
            // batch.
            if (m_indicesWritten + CellIndices(*c) >= m_indicesLocked + (m_indicesLocked == m_indicesToDraw ? 1 : 0) ||
                c->nx * c->nz + m_verticesWritten >= m_verticesLocked + (m_verticesLocked == m_verticesToDraw ? 1 : 0)) {
                EndBatch();
                DrawPending(pending);
                open = BeginBatch();
                if (!open) break;
            }
            WriteCaster(*c);
            pending.push_back(c);
        }
        // If reopening failed, the pending casters were drawn just before, so only an open batch
        // has anything left to finish.
        if (open) {
            EndBatch();
            DrawPending(pending);
        }
        shaders.EndEffect();
    }
    // The queue is emptied even when the effect could not be selected or casters were skipped.
    m_casters.clear();
}
