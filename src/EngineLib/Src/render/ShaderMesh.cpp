/*
 * Collects what actor instances want drawn and turns it into device draws. Queue fills one render
 * record per selected submesh under m_lock and files it either in an opaque tree keyed by effect,
 * core submesh and texture, or in an alpha list kept in arrival order. FlushOpaque and FlushAlpha
 * later walk those containers, set shader state as it changes, and draw through DrawPartitions or,
 * for runs of alike skinned records, through DrawBatched. The bone palette, the last bound skinned
 * buffer and the scratch vectors are members reused from draw to draw, so each step has to rebuild
 * what it reads. The remaining functions work on vertex bytes on the processor: posing, ordering
 * triangles by the eye, testing for closed surfaces and crossing a segment with an instance.
 */
#include "EngineLib/Src/render/ShaderMesh.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorStaticBuffer.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "platform/gfx/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

const char* const kShaderMeshSource = "EngineLib\\Src\\render\\shadermesh.cpp";
// Set by the first ShaderMesh constructed and cleared when that same object is destroyed. A second
// object alive at the same time leaves it alone.
ShaderMesh* g_shaderMesh = nullptr;
// One switch for the whole process, read by Batchable. When it is off, records go one by one
// through DrawPartitions.
bool g_batching = true;

gfx::RenderDevice* ShaderDevice() { return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr; }

// True needs a model, the animated flag and a skeleton together. Code that has passed this test
// may follow GetModel()->GetSkeleton() without checking again, as ComputePalette does for the
// model.
bool IsSkeletal(const NuvorActorInstance& instance) {
    return instance.GetModel() && instance.GetModel()->IsAnimated() && instance.GetModel()->GetSkeleton();
}

// For these effects ComputePalette leaves the instance's world matrix out of the bones. Posed
// positions are then not in the space of the eye, so facing order and batching both exclude them.
// ChooseEffect can swap 5 for 6 and 19 for 20, hence both ids of each pair.
bool BonesWithoutWorld(int32_t effectId) { return effectId == 5 || effectId == 6 || effectId == 19 || effectId == 20; }

// Null when there is no resource manager or when the handle's resource is not a NuvorCoreMesh, so
// the result has to be tested before use.
NuvorCoreMesh* CoreMeshOf(const NuvorMesh& mesh) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    return resources ? dynamic_cast<NuvorCoreMesh*>(resources->GetMeshResource(mesh.GetCoreMeshHandle())) : nullptr;
}

// The layout of a skinned part's vertices by their stride; false for another stride.
bool SkinnedLayoutOf(uint32_t stride, ShaderMesh::SkinnedLayout& layout) {
    // The stride alone tells the two formats apart. In the first, the normal starts at byte 16,
    // the four bone bytes at 48 and the four weights right after them at 52; in the second they
    // start at 12, 32 and 36.
    if (stride == uint32_t(meshrecord::Skinned)) layout = {stride, 16, 48, 52};
    else if (stride == uint32_t(meshrecord::SoftSkinned)) layout = {stride, 12, 32, 36};
    else return false;
    return true;
}

// The line comes from the caller so that the report points at the place that found the mesh
// missing. The exception object is constructed but not thrown here, so control returns and the
// caller goes on to its next mesh or record.
void ReportMissingMesh(const NuvorMesh& mesh, int line) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    const std::string name = resources ? resources->GetResourceName(mesh.GetCoreMeshHandle()) : std::string();
    NuvorException(4, name + " pointer null", "Pointer Null", kShaderMeshSource, line);
}

}  // namespace

// The palette is allocated once at its largest size and refilled for each part, which is why
// ComputePalette caps its count at kPaletteMatrices.
ShaderMesh::ShaderMesh(Nuvor3D* root) : m_root(root), m_palette(new gfx::Matrix4[kPaletteMatrices]) {
    if (!g_shaderMesh) g_shaderMesh = this;
}

// The three device buffers and the palette belong to this object and are given back here. The
// queues hold plain pointers to records owned by others, so clearing them frees no record.
ShaderMesh::~ShaderMesh() {
    if (m_scratchIndices) m_scratchIndices->Release();
    if (m_batchBuffer) m_batchBuffer->Release();
    if (m_batchIndexBuffer) m_batchIndexBuffer->Release();
    m_opaque.clear();
    m_alpha.clear();
    delete[] m_palette;
    if (g_shaderMesh == this) g_shaderMesh = nullptr;
}

ShaderMesh* ShaderMesh::GetInstance() { return g_shaderMesh; }

void ShaderMesh::SetBatching(bool on) { g_batching = on; }
bool ShaderMesh::Batching() { return g_batching; }

bool ShaderMesh::DeviceLost() const { return g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost(); }

// Decides more than the effect: DrawPartitions and DrawBatched also use it to pick between a
// part's skinnedBuffer and softSkinnedBuffer. A device that reports shader model 2 still counts as
// lacking it when IsNvidia5200 is true.
bool ShaderMesh::FullShaderModel2() const {
    return g_pNuvorDevice && g_pNuvorDevice->SupportsShaderModel2() && !g_pNuvorDevice->IsNvidia5200();
}

// Without a root the lower limit of 20 is returned, whatever the device can do.
int ShaderMesh::GetMaxBonesPerPartition() const { return m_root && FullShaderModel2() ? 30 : 20; }

// Works in two steps: a request of 0 picks a default, with skeletal taking precedence over the
// light map; another request may then be replaced by a simpler effect when full is false. For
// example, 8 stays 8 on a full device, but becomes 9 on a lesser one, or 25 there with a light
// map.
int32_t ShaderMesh::ChooseEffect(int32_t requested, bool skeletal, bool lightMap, bool full) {
    if (requested == 0) {
        if (skeletal) return full ? 3 : 2;
        if (lightMap) return 25;
        return full ? 8 : 9;
    }
    // Only 22 is replaced for a light map on every device. The resulting 26 has no case in the
    // switch below, so it stays 26 on a lesser device too.
    int32_t id = requested == 22 && lightMap ? 26 : requested;
    if (!full) {
        switch (id) {
            case 5: return 6;
            case 8: case 9: return lightMap ? 25 : 9;
            case 18: return 2;
            case 19: return 20;
            case 23: return 24;
            default: break;
        }
    }
    return id;
}

// A quarter turn about X, built on the first call and shared afterwards. Callers must multiply it
// before the world matrix, since vectors here are rows.
const gfx::Matrix4& ShaderMesh::MeshAxisMatrix() {
    static const gfx::Matrix4 matrix = gfx::RotationX(1.5707963f);
    return matrix;
}

// The sphere is built from two turned bounds points rather than from a turned box, so it does not
// matter which point is the larger on an axis after the turn. Points that land at (0,0,0) and
// (2,0,0) give centre (1,0,0) and radius 1.
bool ShaderMesh::IsMeshCulled(const NuvorActorCoreClass& core, uint32_t instanceId, const gfx::Matrix4& world,
                              const NuvorCoreMesh& mesh, const NuvorFrustum& frustum) {
    // Instances whose core loads animations are kept, unless the upper 16 bits of the id equal
    // 0x16. An id of 0x00160003 therefore goes on to the sphere test, while 0x00170003 is never
    // culled here.
    if (core.LoadsAnimations() && (instanceId >> 16) != 0x16) return false;
    const gfx::Matrix4 m = MeshAxisMatrix() * world;
    // The bounds are turned as points, (x, y, z, 1) x M, without dividing by the fourth component.
    const auto point = [&m](const gfx::Vector3& v) {
        const gfx::Vector4 r = gfx::Transform({v.x, v.y, v.z, 1.0f}, m);
        return gfx::Vector3(r.x, r.y, r.z);
    };
    const gfx::Vector3 p1 = point(mesh.GetBoundsFirst());
    const gfx::Vector3 p2 = point(mesh.GetBoundsSecond());
    const gfx::Vector3 centre = (p1 + p2) * 0.5f;
    const float radius = 0.5f * (p2 - p1).Length();
    return frustum.TestSphere(6, centre, radius) == 2;
}

// Whatever is missing, be it the camera, its frustum, the instance or its core, the answer is "not
// culled", so a mesh is drawn rather than lost.
bool ShaderMesh::IsCulled(NuvorActorInstance* instance, int, const NuvorCoreMesh& coreMesh) const {
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    const NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (!instance || !instance->GetCore() || !frustum) return false;
    return IsMeshCulled(*instance->GetCore(), instance->GetId(), instance->GetWorld(), coreMesh, *frustum);
}

// The result says whether at least one mesh passed the cull test, not whether a record was queued:
// a mesh whose submeshes are all skipped still makes it true. The lock is held throughout, so a
// flush on another thread sees either none of this instance's new records or all of them.
bool ShaderMesh::Queue(NuvorActorInstance* instance, uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue,
                       uint8_t optionS, int32_t effectId, int32_t, uint8_t noShadow, uint8_t cull) {
    if (!instance || DeviceLost()) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    if (g_pNuvorDevice && !g_pNuvorDevice->IsMeshScratchEnabled()) optionS = 0;
    const bool skeletal = IsSkeletal(*instance);
    // A skeletal instance that has not been placed is refused before any record is touched.
    // Instances without a skeleton do not need to be placed.
    if (skeletal && !instance->IsPlaced()) return false;
    NuvorRenderer* renderer = instance->GetModel() ? instance->GetModel()->GetRenderer() : nullptr;
    if (!renderer) return false;
    const bool full = FullShaderModel2();
    bool visible = false;
    for (int g = 0; g < renderer->GetMeshCount(); ++g) {
        NuvorMesh* mesh = renderer->GetMeshes()[size_t(g)];
        NuvorCoreMesh* coreMesh = CoreMeshOf(*mesh);
        if (!coreMesh) {
            ReportMissingMesh(*mesh, __LINE__);
            continue;
        }
        // Effects 22 and 26 bypass the cull test even when the caller asks for culling, and a cull
        // argument of 0 turns it off for the others.
        if (effectId != 22 && effectId != 26 && cull != 0 && IsCulled(instance, g, *coreMesh)) continue;
        visible = true;
        for (int i = 0; i < renderer->GetSubmeshCount(g); ++i) {
            // SelectSubmesh changes the renderer's current selection, and GetSelectedSubmesh reads
            // it back. The two calls must stay together, with no other selection in between.
            if (!renderer->SelectSubmesh(g, i)) continue;
            NuvorSubmesh* submesh = renderer->GetSelectedSubmesh();
            if (!submesh) {
                NuvorException(10, "Selected SubMesh is Null!", "no function info", kShaderMeshSource, __LINE__);
                continue;
            }
            NuvorCoreSubmesh* coreSubmesh = coreMesh->getCoreSubmesh(submesh->GetCoreSubmeshIndex());
            // create() runs before the record is asked for, and the record is still checked for
            // null afterwards. The submesh is skipped if either it or the core submesh is absent.
            submesh->create();
            NuvorRenderRecord* r = submesh->GetRenderRecord();
            if (!coreSubmesh || !r) continue;
            // The queues store a pointer to this record, not a copy. Values written here are what
            // the flush will read, and queuing the submesh again before that flush overwrites
            // them.
            r->instance = instance;
            r->submesh = submesh;
            r->noShadow = noShadow;
            // Only the low byte of each colour argument counts, mapped from 0..255 to 0..1. A
            // value of 128 becomes about 0.502.
            r->tint[0] = float(red & 0xFF) / 255.0f;
            r->tint[1] = float(green & 0xFF) / 255.0f;
            r->tint[2] = float(blue & 0xFF) / 255.0f;
            r->tint[3] = float(alpha & 0xFF) / 255.0f;
            r->flagS = optionS;
            r->partitionSet = 0;
            // Chosen after the core submesh is known, because a second set of texture coordinates
            // is what stands for a light map in ChooseEffect.
            r->effectId = ChooseEffect(effectId, skeletal, coreSubmesh->hasSecondTexCoord != 0, full);
            // An animated texture shows the frame of the moment.
            if (r->sequenceDiffuse && submesh->GetRenderControl()) r->diffuse = submesh->GetRenderControl()->GetSequenceFrame();
            // Counts the entries that point at this record across both queues. Forget and
            // ForgetInstance rely on it to skip the search for records that are not queued.
            ++r->queued;
            // Any alpha below 255 sends the record to the blended list even if flagA is not set.
            // The opaque tree is grouped to save state changes, while the alpha list keeps the
            // order of the calls because blending depends on it.
            if (r->flagA == 1 || (alpha & 0xFF) != 255)
                m_alpha.push_back(r);
            else
                m_opaque[r->effectId][coreSubmesh][r->diffuse].emplace_back(r, coreSubmesh);
        }
    }
    return visible;
}

// Once this returns, neither queue holds a pointer to the record, so its owner can free it. The
// count is read under the lock because Queue and the flushes change it there.
void ShaderMesh::Forget(NuvorRenderRecord* record) {
    if (!record) return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (record->queued != 0) RemoveLocked({record});
}

// Gathers the queued records of all the instance's meshes first and removes them in a single walk
// over the queues, instead of one walk per record.
void ShaderMesh::ForgetInstance(NuvorActorInstance* instance) {
    NuvorRenderer* renderer = instance && instance->GetModel() ? instance->GetModel()->GetRenderer() : nullptr;
    if (!renderer) return;
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<NuvorRenderRecord*> records;
    for (NuvorMesh* mesh : renderer->GetMeshes())
        for (int i = 0; mesh && i < mesh->GetSubmeshCount(); ++i)
            if (NuvorSubmesh* submesh = mesh->GetSubmesh(i))
                if (NuvorRenderRecord* record = submesh->GetRenderRecord(); record && record->queued != 0)
                    records.push_back(record);
    if (!records.empty()) RemoveLocked(records);
}

// The caller must already hold m_lock; std::mutex is not recursive, so locking again here would
// hang or worse.
void ShaderMesh::RemoveLocked(const std::vector<NuvorRenderRecord*>& records) {
    const auto gone = [&records](const NuvorRenderRecord* record) {
        return std::find(records.begin(), records.end(), record) != records.end();
    };
    std::erase_if(m_alpha, gone);
    // Groups left empty are erased from the inside out, so that a later flush does not select an
    // effect or a technique for nothing. Each loop takes its next iterator from erase or
    // std::next, since the erased one may not be advanced.
    for (auto effect = m_opaque.begin(); effect != m_opaque.end();) {
        SubmeshGroups& submeshes = effect->second;
        for (auto group = submeshes.begin(); group != submeshes.end();) {
            TextureGroups& textures = group->second;
            for (auto texture = textures.begin(); texture != textures.end();) {
                texture->second.remove_if([&gone](const auto& entry) { return gone(entry.first); });
                texture = texture->second.empty() ? textures.erase(texture) : std::next(texture);
            }
            group = textures.empty() ? submeshes.erase(group) : std::next(group);
        }
        effect = submeshes.empty() ? m_opaque.erase(effect) : std::next(effect);
    }
    // All entries of these records are gone from both queues, so the count goes straight to zero
    // however many times each was queued.
    for (NuvorRenderRecord* record : records) record->queued = 0;
}

// Expects m_lock to be held. Clearing m_stillMarked lets the next partial flush run MarkStill
// again for the new set of records.
void ShaderMesh::ClearOpaque() {
    m_stillMarked = false;
    for (auto& [effectId, submeshes] : m_opaque)
        for (auto& [coreSubmesh, textures] : submeshes)
            for (auto& [texture, entries] : textures)
                for (auto& [record, core] : entries)
                    if (record->queued > 0) --record->queued;
    m_opaque.clear();
}

void ShaderMesh::ClearAlpha() {
    for (NuvorRenderRecord* record : m_alpha)
        if (record->queued > 0) --record->queued;
    m_alpha.clear();
}

// Computes and uploads. DrawBatched calls ComputePalette alone, because it applies the bones on
// the processor and gives the shader a single identity bone.
void ShaderMesh::BuildPalette(const NuvorRenderRecord& record, const NuvorMeshPart& part) {
    ComputePalette(record, part);
    ShaderSystem::Instance().SetBones(m_palette, m_paletteCount);
}

// Fills m_palette in the order of the part's own bone list: entry k belongs to boneIds[k], and the
// bone bytes in the part's vertices index this list, not the skeleton. The record's instance and
// its model must not be null.
void ShaderMesh::ComputePalette(const NuvorRenderRecord& record, const NuvorMeshPart& part) {
    NuvorSkeleton* skeleton = record.instance->GetModel()->GetSkeleton();
    gfx::Matrix4 world = record.instance->GetWorld();
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    // The world's translation is made relative to the camera: a figure at x = 1000 seen from x =
    // 990 gets 10. The batch's posed vertices are in this same space, so an eye compared with them
    // has to be as well.
    if (camera) {
        world._41 -= camera->GetPosition().x;
        world._42 -= camera->GetPosition().y;
        world._43 -= camera->GetPosition().z;
    }
    const bool plain = BonesWithoutWorld(record.effectId);
    const int count = std::min(part.boneCount, kPaletteMatrices);
    m_paletteCount = count;
    for (int k = 0; k < count; ++k) {
        // A slot without an id asks for bone -1, and a null bone leaves the identity matrix in its
        // place, so each of the count entries is written.
        const int id = k < int(part.boneIds.size()) ? part.boneIds[size_t(k)] : -1;
        NuvorBone* bone = skeleton ? skeleton->GetBone(id) : nullptr;
        const gfx::Matrix4 skin = bone ? bone->skinningMatrix : gfx::Matrix4::Identity();
        // Vectors are rows, so the bone acts first and the world second. Swapping the factors
        // would turn the figure about the wrong origin.
        m_palette[k] = plain ? skin : skin * world;
    }
}

// Draws each usable part of one record in every pass. The caller must have selected the effect and
// technique and set the transforms, and passes must be the count which that technique returned.
void ShaderMesh::DrawPartitions(NuvorRenderRecord& record, NuvorCoreSubmesh& submesh, int32_t passes) {
    gfx::RenderDevice* d = ShaderDevice();
    if (!d) return;
    ShaderSystem& shaders = ShaderSystem::Instance();
    const bool skeletal = IsSkeletal(*record.instance);
    const bool full = FullShaderModel2();
    // An out-of-range set falls back to level 0 rather than indexing past partsByLevel.
    const int set = record.partitionSet >= 0 && record.partitionSet < NuvorCoreSubmesh::kLevels ? record.partitionSet : 0;
    for (NuvorMeshPart* part : submesh.partsByLevel[set]) {
        if (!part || !part->IsDrawable()) continue;
        // Done per part, since each part has its own bone list. FacingFirstIndices below also
        // reads the palette this leaves in m_palette.
        if (skeletal) BuildPalette(record, *part);
        // The shift is sent even when nothing scrolls, as zeros, so that a part does not inherit
        // the offset of the one drawn before it.
        float u = 0.0f, v = 0.0f;
        CRenderControl* control = record.submesh ? record.submesh->GetRenderControl() : nullptr;
        if (control && control->IsScrollOn() && control->GetLayer()) control->GetUvOffset(*control->GetLayer(), u, v);
        shaders.SetUVShift(u, v);
        NuvorStaticBuffer* buffer = nullptr;
        // The device decides which skinned buffer is used. A part that has only the other kind
        // ends up with a null buffer and is skipped below, instead of being drawn with a format
        // the effect does not expect.
        if (part->skinnedBuffer || part->softSkinnedBuffer)
            buffer = full ? part->skinnedBuffer : part->softSkinnedBuffer;
        else
            buffer = part->staticBuffer ? part->staticBuffer : part->staticBuffer2;
        gfx::VertexBuffer* vertices = buffer ? buffer->GetBuffer() : nullptr;
        gfx::IndexBuffer* indices = part->indexBuffer ? part->indexBuffer->GetBuffer() : nullptr;
        if (!vertices || !indices) continue;
        const bool skinned = part->skinnedBuffer || part->softSkinnedBuffer;
        // A skinned buffer that was the last one bound is not bound again, which saves a call when
        // many instances share a core submesh. The flushes reset this memory when they change
        // effect.
        if (!skinned || m_lastSkinnedBuffer != vertices) {
            d->SetStreamSource(0, vertices, 0, buffer->GetVertexSize());
            if (skinned) m_lastSkinnedBuffer = vertices;
        }
        for (int32_t pass = 0; pass < passes; ++pass) {
            shaders.ApplyPass(pass, passes);
            // One pass that tests and writes depth without blending: its triangles' order does not show.
            const bool unordered = m_facingFirst && skinned && passes == 1 && !BonesWithoutWorld(record.effectId) &&
                                   d->GetRenderState(gfx::rs::AlphaBlendEnable) == 0 &&
                                   d->GetRenderState(gfx::rs::ZEnable) != 0 && d->GetRenderState(gfx::rs::ZWriteEnable) != 0 &&
                                   (d->GetRenderState(gfx::rs::ZFunc) == gfx::cmp::LessEqual ||
                                    d->GetRenderState(gfx::rs::ZFunc) == gfx::cmp::Less);
            // Worked out inside the pass loop because the conditions are read from the device
            // after ApplyPass has set the pass's render states.
            gfx::IndexBuffer* reordered =
                unordered ? FacingFirstIndices(*part, *vertices, buffer->GetVertexSize(), *indices) : nullptr;
            d->SetIndices(reordered ? reordered : indices);
            // The reordered copy holds this part's indices alone, so it starts at 0, while the
            // part's own buffer starts at startIndex. With startIndex 300 and indexCount 90, both
            // draw 30 triangles. The vertex offset is the same in both cases.
            d->DrawIndexedPrimitive(gfx::prim::TriangleList, part->bufferStart, uint32_t(part->baseVertex),
                                    uint32_t(part->vertexCount), reordered ? 0u : uint32_t(part->startIndex),
                                    uint32_t(part->indexCount / 3));
        }
    }
}

namespace {

// A skinned vertex's fields as its layout places them.
struct SkinnedVertex {
    // The fields are copied out with memcpy because a vertex is just bytes at some stride, with no
    // promise of float alignment. The position is at byte 0 in both layouts.
    SkinnedVertex(const uint8_t* at, const ShaderMesh::SkinnedLayout& layout) {
        std::memcpy(position, at, sizeof position);
        std::memcpy(normal, at + layout.normal, sizeof normal);
        std::memcpy(bones, at + layout.blendIndices, sizeof bones);
        std::memcpy(weights, at + layout.blendWeights, sizeof weights);
    }
    float position[3], normal[3], weights[4];
    uint8_t bones[4];
};

}  // namespace

// Writes to out the same triangles as indices, those facing the eye first and the others after,
// each group in its original order. The eye has to be in the space the palette leads to. On false,
// out is empty and the caller keeps its own order.
bool ShaderMesh::FacingFirst(const uint8_t* vertices, uint32_t vertexCount, const SkinnedLayout& layout,
                             const uint16_t* indices, uint32_t indexCount, const gfx::Matrix4* palette,
                             int paletteCount, const gfx::Vector3& eye, std::vector<uint16_t>& out) {
    out.clear();
    // Tests that a field lies wholly within one vertex. Weights at 52 take 16 bytes, so the stride
    // must be at least 68.
    const auto fits = [&layout](uint32_t offset, uint32_t bytes) { return offset + bytes <= layout.stride; };
    if (!vertices || !indices || !palette || indexCount % 3 != 0 || !fits(0, 12) || !fits(layout.normal, 12) ||
        !fits(layout.blendIndices, 4) || !fits(layout.blendWeights, 16))
        return false;
    // No triangles is a success with an empty result; it also keeps the range below from reading
    // an end element that does not exist.
    if (indexCount == 0) return true;
    // The work array covers just the range of vertices that the indices name. Indices from 100 to
    // 140 need 41 slots, however large the buffer is.
    const auto range = std::minmax_element(indices, indices + indexCount);
    const uint16_t lowest = *range.first, highest = *range.second;
    if (highest >= vertexCount) return false;
    // A named vertex as the vertex stage blends it: its position (a row) and normal through each of
    // its bones by its weight.
    struct Skinned {
        gfx::Vector3 position, normal;
        bool done = false;
    };
    std::vector<Skinned> skinned(size_t(highest - lowest) + 1);
    // Poses a vertex the first time a triangle names it and hands out the stored result
    // afterwards. The returned pointers stay valid because the vector is not resized again.
    const auto skin = [&](uint16_t v) -> const Skinned* {
        Skinned& s = skinned[v - lowest];
        if (s.done) return &s;
        const uint8_t* at = vertices + size_t(v) * layout.stride;
        const SkinnedVertex vertex(at, layout);
        const float(&position)[3] = vertex.position;
        const float(&normal)[3] = vertex.normal;
        const float(&weights)[4] = vertex.weights;
        const uint8_t(&bones)[4] = vertex.bones;
        for (int j = 0; j < 4; ++j) {
            // A zero weight is passed over before its bone byte is looked at, so an unused slot
            // may hold any number.
            if (weights[j] == 0.0f) continue;
            if (bones[j] >= paletteCount) return nullptr;
            const gfx::Matrix4& m = palette[bones[j]];
            const float w = weights[j];
            s.position += gfx::Vector3(position[0] * m._11 + position[1] * m._21 + position[2] * m._31 + m._41,
                                       position[0] * m._12 + position[1] * m._22 + position[2] * m._32 + m._42,
                                       position[0] * m._13 + position[1] * m._23 + position[2] * m._33 + m._43) * w;
            s.normal += gfx::Vector3(normal[0] * m._11 + normal[1] * m._21 + normal[2] * m._31,
                                     normal[0] * m._12 + normal[1] * m._22 + normal[2] * m._32,
                                     normal[0] * m._13 + normal[1] * m._23 + normal[2] * m._33) * w;
        }
        s.done = true;
        return &s;
    };
    std::vector<uint16_t> away;
    out.reserve(indexCount);
    for (uint32_t t = 0; t < indexCount; t += 3) {
        const Skinned* a = skin(indices[t]);
        // A null from one corner carries through to c, so the single test below covers all three.
        const Skinned* b = a ? skin(indices[t + 1]) : nullptr;
        const Skinned* c = b ? skin(indices[t + 2]) : nullptr;
        if (!c) {
            out.clear();
            return false;
        }
        // The side its normals point to faces the eye, whichever way the mesh winds its triangles.
        const gfx::Vector3 centre = (a->position + b->position + c->position) * (1.0f / 3.0f);
        // The sign of the dot product decides. A normal sum of (0,0,3) with the eye 5 units up the
        // z axis from the centre gives 15, which is facing. A triangle seen exactly edge on gives
        // 0 and counts as facing too.
        const bool facing = gfx::Dot(a->normal + b->normal + c->normal, eye - centre) >= 0.0f;
        std::vector<uint16_t>& run = facing ? out : away;
        run.insert(run.end(), indices + t, indices + t + 3);
    }
    // The triangles facing away come last, so that the depth test can reject their pixels once the
    // near ones have been written.
    out.insert(out.end(), away.begin(), away.end());
    return true;
}

namespace {

// The segment's parameter where it crosses the triangle (either side), when it does.
bool CrossesTriangle(const gfx::Vector3& from, const gfx::Vector3& along, const gfx::Vector3& a, const gfx::Vector3& b,
                     const gfx::Vector3& c, float& t) {
    // This is the Möller–Trumbore test. Take a = (0,0,0), b = (1,0,0), c = (0,1,0), from =
    // (0.25,0.25,1) and along = (0,0,-2): det is 2, u and v are both 0.25 and t is 0.5, so the
    // crossing lies halfway along the segment.
    const gfx::Vector3 e1 = b - a, e2 = c - a;
    const gfx::Vector3 p = gfx::Cross(along, e2);
    const float det = gfx::Dot(e1, p);
    // A determinant near zero means the segment runs parallel to the triangle or the triangle has
    // no area. It is refused before the division.
    if (std::fabs(det) < 1e-12f) return false;
    const float inverse = 1.0f / det;
    const gfx::Vector3 s = from - a;
    const float u = gfx::Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return false;
    const gfx::Vector3 q = gfx::Cross(s, e1);
    const float v = gfx::Dot(along, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = gfx::Dot(e2, q) * inverse;
    // Both ends of the segment count as meetings, and a crossing of the endless line outside them
    // does not.
    return t >= 0.0f && t <= 1.0f;
}

// The point is a row with an implied fourth value of 1, which is how the translation in _41 to _43
// gets added.
gfx::Vector3 RowTransform(const float p[3], const gfx::Matrix4& m) {
    return gfx::Vector3(p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41, p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42,
                        p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43);
}

}  // namespace

// Poses the instance on the processor and finds the nearest crossing of the segment from..to. The
// points are in world space, because the instance's world is used here without the camera's
// position taken off. t and normal are settled only when true is returned; drawn tells separately
// whether there was at least one part whose triangles could be read.
bool ShaderMesh::FirstMeeting(const NuvorActorInstance& instance, const gfx::Vector3& from, const gfx::Vector3& to,
                              float& t, gfx::Vector3& normal, bool& drawn) {
    drawn = false;
    NuvorModel* model = instance.GetModel();
    NuvorRenderer* renderer = model ? model->GetRenderer() : nullptr;
    if (!renderer || !instance.IsPlaced()) return false;
    const bool skeletal = IsSkeletal(instance);
    NuvorSkeleton* skeleton = skeletal ? model->GetSkeleton() : nullptr;
    const gfx::Matrix4& world = instance.GetWorld();
    const gfx::Vector3 along = to - from;
    bool met = false;
    // Accepted crossings lie between 0 and 1, so 2 is beyond all of them and the first one found
    // replaces it.
    float best = 2.0f;
    std::vector<gfx::Matrix4> palette;
    for (NuvorMesh* mesh : renderer->GetMeshes()) {
        NuvorCoreMesh* core = mesh ? CoreMeshOf(*mesh) : nullptr;
        if (!core) continue;
        for (NuvorCoreSubmesh* submesh : core->GetSubmeshes()) {
            if (!submesh) continue;
            // Level 0 is used whatever part set the instance's records are queued with.
            for (const NuvorMeshPart* part : submesh->partsByLevel[0]) {
                if (!part || !part->IsDrawable() || !part->indexBuffer || part->indexCount <= 0 || part->startIndex < 0 ||
                    part->bufferStart < 0)
                    continue;
                // Takes whichever skinned buffer exists, with no regard to the device, as nothing
                // is sent to it here.
                NuvorStaticBuffer* buffer = part->skinnedBuffer ? part->skinnedBuffer
                                            : part->softSkinnedBuffer ? part->softSkinnedBuffer
                                            : part->staticBuffer      ? part->staticBuffer
                                                                      : part->staticBuffer2;
                const gfx::VertexBuffer* vertices = buffer ? buffer->GetBuffer() : nullptr;
                const gfx::IndexBuffer* indices = part->indexBuffer->GetBuffer();
                // Indices are read as 16-bit numbers, so another format is skipped. The range has
                // to end within the buffer: a start of 300 and a count of 90 need 780 bytes.
                if (!vertices || !indices || indices->Format() != gfx::fmt::Index16 ||
                    uint64_t(part->startIndex + part->indexCount) * 2 > indices->Length())
                    continue;
                const uint32_t stride = buffer->GetVertexSize();
                const bool skinned = skeleton && (part->skinnedBuffer || part->softSkinnedBuffer);
                SkinnedLayout layout{stride, 0, 0, 0};
                // A skinned part with an unknown stride is skipped, because its weights could not
                // be found. A part that is not skinned needs only the 12 bytes of its position.
                if (skinned && stride == uint32_t(meshrecord::Skinned)) layout = {stride, 16, 48, 52};
                else if (skinned && stride == uint32_t(meshrecord::SoftSkinned)) layout = {stride, 12, 32, 36};
                else if (skinned || stride < 12) continue;
                // Indices are relative to bufferStart, so the limit for a vertex number is what
                // remains of the buffer after it, not the buffer's whole length.
                const uint32_t available = vertices->Length() / stride;
                if (uint32_t(part->bufferStart) >= available) continue;
                const uint8_t* base = vertices->Data() + size_t(part->bufferStart) * stride;
                const uint32_t count = available - uint32_t(part->bufferStart);
                if (skinned) {
                    // Starts as identity for each part and keeps the vector's storage. Unlike
                    // ComputePalette, the world goes in for every effect, and the camera's
                    // position is not subtracted.
                    palette.assign(size_t(std::min(part->boneCount, kPaletteMatrices)), gfx::Matrix4::Identity());
                    for (size_t k = 0; k < palette.size(); ++k) {
                        const int id = k < part->boneIds.size() ? part->boneIds[k] : -1;
                        const NuvorBone* bone = skeleton->GetBone(id);
                        palette[k] = (bone ? bone->skinningMatrix : gfx::Matrix4::Identity()) * world;
                    }
                }
                const auto* list = reinterpret_cast<const uint16_t*>(indices->Data()) + part->startIndex;
                // Each vertex is posed once, when a triangle first names it (some six triangles share
                // one): the same arithmetic as posing it for every triangle, so the same meetings.
                uint16_t lowest = 0xFFFF, highest = 0;
                for (int32_t k = 0; k < part->indexCount; ++k) {
                    lowest = std::min(lowest, list[k]);
                    highest = std::max(highest, list[k]);
                }
                // With no index read, lowest keeps its 0xFFFF and stays above highest. The test
                // stops the subtraction below from giving a size that makes no sense.
                if (lowest > highest) continue;
                // Both vectors are static so that their storage survives from call to call. Only
                // known is refilled for each part: setting it to 0 is what makes the poses left
                // over from an earlier part unreadable.
                static std::vector<gfx::Vector3> posed;
                static std::vector<uint8_t> known;  // 0 not yet, 1 posed, 2 cannot be
                posed.resize(size_t(highest - lowest) + 1);
                known.assign(posed.size(), 0);
                // A vertex posed as the vertex stage poses it: through each of its bones by its weight.
                const auto poseOnce = [&](uint16_t v, gfx::Vector3& out) {
                    if (v >= count) return false;
                    const uint8_t* at = base + size_t(v) * stride;
                    float position[3];
                    std::memcpy(position, at, sizeof position);
                    if (!skinned) {
                        out = RowTransform(position, world);
                        return true;
                    }
                    float weights[4];
                    uint8_t bones[4];
                    std::memcpy(bones, at + layout.blendIndices, sizeof bones);
                    std::memcpy(weights, at + layout.blendWeights, sizeof weights);
                    out = gfx::Vector3();
                    for (int j = 0; j < 4; ++j) {
                        if (weights[j] == 0.0f) continue;
                        // A vertex that uses a bone outside the palette cannot be posed and
                        // becomes state 2, so it is not tried again for the next triangle that
                        // names it.
                        if (bones[j] >= palette.size()) return false;
                        out += RowTransform(position, palette[bones[j]]) * weights[j];
                    }
                    return true;
                };
                const auto pose = [&](uint16_t v, gfx::Vector3& out) {
                    uint8_t& state = known[size_t(v - lowest)];
                    gfx::Vector3& at = posed[size_t(v - lowest)];
                    if (state == 0) state = poseOnce(v, at) ? 1 : 2;
                    out = at;
                    return state == 1;
                };
                // Set before any triangle is tested, so a part the segment misses still reports
                // that the instance has readable geometry.
                drawn = true;
                for (int32_t k = 0; k + 2 < part->indexCount; k += 3) {
                    gfx::Vector3 a, b, c;
                    float u = 0.0f;
                    // One vertex that cannot be posed costs only the triangles that use it; the
                    // rest of the part is still tested.
                    if (!pose(list[k], a) || !pose(list[k + 1], b) || !pose(list[k + 2], c)) continue;
                    // A crossing must be strictly nearer to replace the best one, so at equal
                    // distance the triangle found first is kept.
                    if (!CrossesTriangle(from, along, a, b, c, u) || u >= best) continue;
                    best = u, met = true;
                    normal = gfx::Cross(b - a, c - a);
                }
            }
        }
    }
    if (!met) return false;
    // The winding may give either side, so the normal is turned to face back towards from. It is
    // normalised once here, for the winner, and not at each candidate.
    if (gfx::Dot(normal, along) > 0.0f) normal = normal * -1.0f;
    normal.Normalize();
    t = best;
    return true;
}

// Returns a buffer with the part's triangles in facing order, or null when the caller should draw
// with its own indices. m_palette must hold this record's bones for this part, as BuildPalette has
// just left them. The buffer stays owned by this object and is overwritten by the next call, so it
// has to be drawn with straight away.
gfx::IndexBuffer* ShaderMesh::FacingFirstIndices(const NuvorMeshPart& part, const gfx::VertexBuffer& vertices,
                                                 uint32_t stride, const gfx::IndexBuffer& indices) {
    gfx::RenderDevice* d = ShaderDevice();
    SkinnedLayout layout{};
    if (!SkinnedLayoutOf(stride, layout)) return nullptr;
    if (!d || indices.Format() != gfx::fmt::Index16 || part.indexCount <= 0 || part.startIndex < 0 ||
        part.bufferStart < 0 || uint64_t(part.startIndex + part.indexCount) * 2 > indices.Length())
        return nullptr;
    const uint32_t available = vertices.Length() / stride;
    if (uint32_t(part.bufferStart) >= available) return nullptr;
    // The eye in the palette's space; only a perspective view has one.
    const ShaderSystem& shaders = ShaderSystem::Instance();
    gfx::Matrix4 toWorld;
    if (shaders.GetCameraProjection()._34 == 0.0f || !gfx::Inverse(toWorld, shaders.GetCameraView())) return nullptr;
    // The translation row of the inverted view matrix is where the camera stands in the space the
    // view matrix takes as input.
    const gfx::Vector3 eye(toWorld._41, toWorld._42, toWorld._43);
    // A copy of the part's own range is kept so that the new order can be compared with it.
    std::vector<uint16_t> local(size_t(part.indexCount));
    std::memcpy(local.data(), indices.Data() + size_t(part.startIndex) * 2, local.size() * 2);
    // When the order comes out unchanged there is nothing to gain, and null spares the lock and
    // the upload.
    if (!FacingFirst(vertices.Data() + size_t(part.bufferStart) * stride, available - uint32_t(part.bufferStart),
                     layout, local.data(), uint32_t(local.size()), m_palette, m_paletteCount, eye, m_reordered) ||
        m_reordered == local)
        return nullptr;
    const uint32_t bytes = uint32_t(m_reordered.size() * 2);
    // The scratch buffer is kept between draws and replaced only when the device differs from the
    // one it was made on or when it is too small. It is made at least 4096 bytes long so that
    // small parts can share it.
    if (m_scratchDevice != d || !m_scratchIndices || m_scratchIndices->Length() < bytes) {
        if (m_scratchIndices) m_scratchIndices->Release();
        m_scratchIndices = nullptr;
        m_scratchDevice = d;
        if (gfx::Failed(d->CreateIndexBuffer(std::max<uint32_t>(bytes, 4096), gfx::usage::WriteOnly | gfx::usage::Dynamic,
                                             gfx::fmt::Index16, gfx::pool::Managed, &m_scratchIndices)))
            m_scratchIndices = nullptr;
    }
    // Each failure up to here ends in null, so a refused buffer or lock costs the ordering but not
    // the draw.
    void* room = nullptr;
    if (!m_scratchIndices || gfx::Failed(m_scratchIndices->Lock(0, bytes, &room, gfx::lock::Discard)) || !room)
        return nullptr;
    std::memcpy(room, m_reordered.data(), bytes);
    m_scratchIndices->Unlock();
    return m_scratchIndices;
}

// Appends count posed vertices to out, in the layout they came in. If a vertex names a bone
// outside the palette, out is cut back to its old length, so a caller collecting several records
// never keeps half of one.
bool ShaderMesh::SkinInto(const uint8_t* vertices, uint32_t count, const SkinnedLayout& layout,
                          const gfx::Matrix4* palette, int paletteCount, std::vector<uint8_t>& out) {
    const auto fits = [&layout](uint32_t offset, uint32_t bytes) { return offset + bytes <= layout.stride; };
    if (!vertices || !palette || !fits(0, 12) || !fits(layout.normal, 12) || !fits(layout.blendIndices, 4) ||
        !fits(layout.blendWeights, 16))
        return false;
    const size_t start = out.size();
    out.resize(start + size_t(count) * layout.stride);
    uint8_t* to = out.data() + start;
    // Posed vertices are tied wholly to bone 0. With a single identity matrix as the palette, the
    // shader's own blend then leaves them where they are.
    static const uint8_t kBoneZero[4] = {0, 0, 0, 0};
    static const float kWholly[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (uint32_t v = 0; v < count; ++v, to += layout.stride) {
        const uint8_t* at = vertices + size_t(v) * layout.stride;
        const SkinnedVertex vertex(at, layout);
        const float(&position)[3] = vertex.position;
        const float(&normal)[3] = vertex.normal;
        const float(&weights)[4] = vertex.weights;
        const uint8_t(&bones)[4] = vertex.bones;
        // The vertex stage's blend: the weighted sum of the bones' matrices, then the vertex through it.
        float m[4][4] = {};
        // Blending the matrices first gives the same point, up to rounding, as blending the
        // transformed points does in FacingFirst, because the transform is linear. Bone 3 at 0.75
        // and bone 7 at 0.25 give one matrix with three quarters of the first.
        for (int j = 0; j < 4; ++j) {
            if (weights[j] == 0.0f) continue;
            if (bones[j] >= paletteCount) {
                out.resize(start);
                return false;
            }
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) m[r][c] += palette[bones[j]].m[r][c] * weights[j];
        }
        const float p[3] = {position[0] * m[0][0] + position[1] * m[1][0] + position[2] * m[2][0] + m[3][0],
                            position[0] * m[0][1] + position[1] * m[1][1] + position[2] * m[2][1] + m[3][1],
                            position[0] * m[0][2] + position[1] * m[1][2] + position[2] * m[2][2] + m[3][2]};
        // The normal takes no translation, and its length is left as the blend makes it.
        const float n[3] = {normal[0] * m[0][0] + normal[1] * m[1][0] + normal[2] * m[2][0],
                            normal[0] * m[0][1] + normal[1] * m[1][1] + normal[2] * m[2][1],
                            normal[0] * m[0][2] + normal[1] * m[1][2] + normal[2] * m[2][2]};
        // The whole vertex is copied first so that fields not named in the layout come along
        // unchanged. The posed fields are then written over it, so this copy has to come first.
        std::memcpy(to, at, layout.stride);
        std::memcpy(to, p, sizeof p);
        std::memcpy(to + layout.normal, n, sizeof n);
        std::memcpy(to + layout.blendIndices, kBoneZero, sizeof kBoneZero);
        std::memcpy(to + layout.blendWeights, kWholly, sizeof kWholly);
    }
    return true;
}

namespace {

gfx::Vector3 PositionAt(const uint8_t* vertices, uint32_t stride, uint16_t v) {
    float p[3];
    std::memcpy(p, vertices + size_t(v) * stride, sizeof p);
    return gfx::Vector3(p[0], p[1], p[2]);
}

// Whether a part's triangles close a surface, by a key of its indices and positions: asked once a
// part, not once a frame.
bool KnownClosed(const uint8_t* vertices, uint32_t count, uint32_t stride, const uint16_t* indices, uint32_t indexCount) {
    // Kept between calls, because checking a surface builds two hash maps, while making the key is
    // one pass over the bytes.
    static std::unordered_map<uint64_t, bool> known;
    // The positions mixed in are those of the unposed mesh, so the key does not change as the
    // figure moves. The caller has to pass the source vertices and not the batch's posed ones.
    uint64_t key = gfx::MixBytes(0x9E3779B97F4A7C15ull, indices, size_t(indexCount) * 2);
    for (uint32_t v = 0; v < count; ++v) key = gfx::MixBytes(key, vertices + size_t(v) * stride, 12);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    // Parts come and go with the figures' models; a handful of bytes each.
    if (known.size() > 4096) known.clear();
    return known[key] = ShaderMesh::ClosedSurface(vertices, count, stride, indices, indexCount);
}

}  // namespace

// A surface counts as closed when every directed edge occurs once and its reverse occurs once. A
// tetrahedron has 12 directed edges in 6 such pairs and passes; a lone triangle fails, since
// nothing runs back along its sides. Neighbours wound against each other fail as well.
bool ShaderMesh::ClosedSurface(const uint8_t* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                               uint32_t indexCount) {
    if (!vertices || !indices || stride < 12 || indexCount == 0 || indexCount % 3 != 0) return false;
    // Each vertex named after the first vertex at its place.
    std::unordered_map<uint64_t, uint32_t> places;
    std::vector<uint32_t> place(vertexCount, ~0u);
    // Meshes repeat a position where normals or texture coordinates differ, so edges are matched
    // by place and not by vertex number. The coordinates' bits are compared: positions that differ
    // by a rounding error stay apart and leave the surface open.
    const auto placeOf = [&](uint16_t v) {
        if (place[v] == ~0u) {
            uint32_t bits[3];
            std::memcpy(bits, vertices + size_t(v) * stride, sizeof bits);
            const uint64_t key = gfx::MixBytes(0, bits, sizeof bits);
            place[v] = places.try_emplace(key, uint32_t(places.size())).first->second;
        }
        return place[v];
    };
    std::unordered_map<uint64_t, uint32_t> edges;  // each directed edge's count
    for (uint32_t t = 0; t < indexCount; t += 3) {
        uint32_t p[3];
        for (int k = 0; k < 3; ++k) {
            // Checked before placeOf, which uses the number as an index into place.
            if (indices[t + uint32_t(k)] >= vertexCount) return false;
            p[k] = placeOf(indices[t + uint32_t(k)]);
        }
        // Two corners at one place make an edge without length, and the part is then not treated
        // as closed.
        if (p[0] == p[1] || p[1] == p[2] || p[2] == p[0]) return false;
        // The start goes in the upper 32 bits and the end in the lower: the edge from 2 to 5 is
        // 0x0000000200000005. Swapping the halves below gives the edge from 5 to 2.
        for (int k = 0; k < 3; ++k) ++edges[uint64_t(p[k]) << 32 | p[(k + 1) % 3]];
    }
    for (const auto& [edge, n] : edges) {
        const auto back = edges.find(edge << 32 | edge >> 32);
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// Keeps only the triangles turned towards the eye. This is right only for a closed surface seen
// from outside, so the caller must have checked ClosedSurface first. out has to be a different
// vector from indices, since it is cleared while indices is still read; it is left untouched when
// false is returned.
bool ShaderMesh::FrontSides(const uint8_t* vertices, uint32_t vertexCount, uint32_t stride,
                            const std::vector<uint16_t>& indices, const gfx::Vector3& eye, std::vector<uint16_t>& out) {
    if (!vertices || stride < 12 || indices.size() % 3 != 0) return false;
    gfx::Vector3 low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    double volume = 0.0;  // six times the enclosed volume, signed by the way round
    for (size_t t = 0; t < indices.size(); t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount) return false;
        const gfx::Vector3 a = PositionAt(vertices, stride, indices[t]), b = PositionAt(vertices, stride, indices[t + 1]),
                           c = PositionAt(vertices, stride, indices[t + 2]);
        // Each term is six times the signed volume between the origin and one triangle. Over a
        // closed surface the parts outside it cancel, so a unit cube sums to 6 or -6 wherever it
        // stands.
        volume += double(gfx::Dot(a, gfx::Cross(b, c)));
        for (const gfx::Vector3& p : {a, b, c}) {
            low = gfx::Vector3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = gfx::Vector3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
    // An eye within the bounding box may be inside the body, where the far sides are the ones it
    // sees, so nothing is left out then.
    const bool within = eye.x >= low.x && eye.x <= high.x && eye.y >= low.y && eye.y <= high.y && eye.z >= low.z &&
                        eye.z <= high.z;
    const gfx::Vector3 size = high - low;
    // A volume that is tiny next to the box gives no reliable sign. Writing the test as a negated
    // "greater than" also refuses a volume that is not a number.
    if (within || !(std::fabs(volume) > 1e-6 * double(size.x) * double(size.y) * double(size.z))) return false;
    // The sign tells which way round the mesh is wound, so both windings work and the triangles'
    // own normals can be used without looking at the vertex normals.
    const float outward = volume > 0.0 ? 1.0f : -1.0f;
    out.clear();
    for (size_t t = 0; t < indices.size(); t += 3) {
        const gfx::Vector3 a = PositionAt(vertices, stride, indices[t]), b = PositionAt(vertices, stride, indices[t + 1]),
                           c = PositionAt(vertices, stride, indices[t + 2]);
        // Edge-on triangles give 0 and are kept.
        if (gfx::Dot(gfx::Cross(b - a, c - a), eye - a) * outward < 0.0f) continue;
        out.insert(out.end(), indices.begin() + long(t), indices.begin() + long(t) + 3);
    }
    return true;
}

// Whether a record can be merged at all; FlushOpaque then checks that it matches its neighbours.
// Effects whose bones leave out the world are refused because merged vertices have just one shared
// transform, and each figure's own place would be lost.
bool ShaderMesh::Batchable(const NuvorRenderRecord& record, const NuvorCoreSubmesh& submesh) const {
    (void)submesh;
    gfx::RenderDevice* d = ShaderDevice();
    if (!g_batching || !d || d->Signing() || !record.instance || !IsSkeletal(*record.instance) ||
        BonesWithoutWorld(record.effectId))
        return false;
    // A scrolling texture shifts each record's coordinates its own way.
    const CRenderControl* control = record.submesh ? record.submesh->GetRenderControl() : nullptr;
    return !(control && control->IsScrollOn() && control->GetLayer());
}

// Poses all the records of a run on the processor and draws them together, part by part. False is
// returned only before anything is drawn, and the caller then draws the records singly. Once
// drawing has begun the answer is true even if a buffer fails, as a second attempt would draw some
// records twice.
bool ShaderMesh::DrawBatched(const std::vector<NuvorRenderRecord*>& run, NuvorCoreSubmesh& submesh) {
    gfx::RenderDevice* d = ShaderDevice();
    if (!d || run.empty()) return false;
    ShaderSystem& shaders = ShaderSystem::Instance();
    const bool full = FullShaderModel2();
    // The first record speaks for all, since FlushOpaque admits only records with the same
    // partitionSet to a run.
    const int set = run.front()->partitionSet >= 0 && run.front()->partitionSet < NuvorCoreSubmesh::kLevels
                        ? run.front()->partitionSet
                        : 0;
    // Every part is looked at before any is drawn: one the batch cannot take leaves the run to the
    // records' own draws.
    struct PartDraw {
        const NuvorMeshPart* part;
        const uint8_t* vertices;  // the part's first vertex (its buffer's bufferStart)
        SkinnedLayout layout;
        uint16_t lowest, highest;  // of its indices
        const uint8_t* indices;    // its first index
    };
    std::vector<PartDraw> parts;
    for (NuvorMeshPart* part : submesh.partsByLevel[set]) {
        if (!part || !part->IsDrawable()) continue;
        NuvorStaticBuffer* buffer = part->skinnedBuffer || part->softSkinnedBuffer
                                        ? (full ? part->skinnedBuffer : part->softSkinnedBuffer)
                                        : nullptr;
        // A part that is not skinned has no bones to carry its figure's place, so its presence
        // turns down the whole run.
        if (!(part->skinnedBuffer || part->softSkinnedBuffer)) return false;
        gfx::VertexBuffer* vertices = buffer ? buffer->GetBuffer() : nullptr;
        gfx::IndexBuffer* indices = part->indexBuffer ? part->indexBuffer->GetBuffer() : nullptr;
        // Parts without buffers are passed over, not refused, just as DrawPartitions skips them.
        if (!vertices || !indices) continue;
        PartDraw p{part, nullptr, {}, 0, 0, nullptr};
        const uint32_t stride = buffer->GetVertexSize();
        // These are the limits on what can be read as bytes: a known layout, 16-bit indices, whole
        // triangles and a range inside the index buffer.
        if (!SkinnedLayoutOf(stride, p.layout) || indices->Format() != gfx::fmt::Index16 || part->indexCount <= 0 ||
            part->indexCount % 3 != 0 || part->startIndex < 0 || part->bufferStart < 0 ||
            uint64_t(part->startIndex + part->indexCount) * 2 > indices->Length())
            return false;
        const uint32_t available = vertices->Length() / stride;
        if (uint32_t(part->bufferStart) >= available) return false;
        p.vertices = vertices->Data() + size_t(part->bufferStart) * stride;
        p.indices = indices->Data() + size_t(part->startIndex) * 2;
        const auto* first = reinterpret_cast<const uint16_t*>(p.indices);
        uint16_t lowest = 0xFFFF, highest = 0;
        for (int32_t i = 0; i < part->indexCount; ++i) {
            uint16_t v;
            std::memcpy(&v, first + i, 2);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // SkinInto reads each vertex from lowest to highest, so the largest must exist in what
        // remains of the buffer after bufferStart.
        if (highest >= available - uint32_t(part->bufferStart)) return false;
        p.lowest = lowest, p.highest = highest;
        parts.push_back(p);
    }
    // One pass that tests and writes depth without blending (the caller's technique): each record's
    // triangles facing the eye go first, as its own draw orders them, and the records nearest the eye
    // first, so that in a crowd the depth test drops the hidden figures' pixels before they are shaded
    // (the same pixels: the nearest is kept whatever the order).
    const bool unordered = m_facingFirst && d->GetRenderState(gfx::rs::AlphaBlendEnable) == 0 &&
                           d->GetRenderState(gfx::rs::ZEnable) != 0 && d->GetRenderState(gfx::rs::ZWriteEnable) != 0 &&
                           (d->GetRenderState(gfx::rs::ZFunc) == gfx::cmp::LessEqual ||
                            d->GetRenderState(gfx::rs::ZFunc) == gfx::cmp::Less);
    gfx::Matrix4 toWorld;
    const bool eyeKnown = shaders.GetCameraProjection()._34 != 0.0f && gfx::Inverse(toWorld, shaders.GetCameraView());
    // Without a perspective view the eye is unknown and stays at a default value; the uses below
    // are guarded by eyeKnown.
    const gfx::Vector3 eye = eyeKnown ? gfx::Vector3(toWorld._41, toWorld._42, toWorld._43) : gfx::Vector3();
    const gfx::Matrix4 identity = gfx::Matrix4::Identity();
    // Does for the whole run what FlushOpaque does for a record drawn singly: meshes whose submesh
    // still has a renderId of 0 are given one before drawing.
    for (NuvorRenderRecord* record : run)
        if (record->submesh && record->submesh->renderId == 0 && record->submesh->GetMesh())
            record->submesh->GetMesh()->SetRenderId(record->instance);
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    m_batchOrder.clear();
    for (NuvorRenderRecord* record : run) {
        const gfx::Matrix4& world = record->instance->GetWorld();
        const gfx::Vector3 at(world._41, world._42, world._43);
        m_batchOrder.emplace_back(camera ? (at - camera->GetPosition()).Length() : 0.0f, record);
    }
    // The sort is stable, so records at equal distance keep their queue order. Without a camera
    // each distance is 0 and the order does not change at all.
    std::stable_sort(m_batchOrder.begin(), m_batchOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const PartDraw& p : parts) {
        const uint32_t stride = p.layout.stride, span = uint32_t(p.highest - p.lowest) + 1;
        const auto* first = reinterpret_cast<const uint16_t*>(p.indices);
        // Asked once per part and only when FrontSides could make use of the answer, because the
        // key alone means reading all the part's positions.
        bool closed = false;
        if (unordered && eyeKnown) {
            m_recordIndices.resize(size_t(p.part->indexCount));
            for (int32_t i = 0; i < p.part->indexCount; ++i) {
                uint16_t v;
                std::memcpy(&v, first + i, 2);
                // Indices are moved down so that the part's lowest vertex is 0, matching the posed
                // copy, which starts there. With lowest at 100, index 140 becomes 40.
                m_recordIndices[size_t(i)] = uint16_t(v - p.lowest);
            }
            closed = KnownClosed(p.vertices + size_t(p.lowest) * stride, span, stride, m_recordIndices.data(),
                                 uint32_t(m_recordIndices.size()));
        }
        m_batchVertices.clear();
        m_batchIndices.clear();
        // Uploads what has been gathered, draws it and empties both vectors. Having nothing to
        // draw counts as success; false means that a buffer could not be made or locked.
        const auto flush = [&]() -> bool {
            if (m_batchIndices.empty()) return true;
            const uint32_t vertexCount = uint32_t(m_batchVertices.size() / stride);
            const uint16_t* indices = m_batchIndices.data();
            const uint32_t vertexBytes = uint32_t(m_batchVertices.size()), indexBytes = uint32_t(m_batchIndices.size() * 2);
            // Buffers made on another device cannot be used with this one, so both are released
            // before their sizes are compared.
            if (m_batchDevice != d) {
                if (m_batchBuffer) m_batchBuffer->Release();
                if (m_batchIndexBuffer) m_batchIndexBuffer->Release();
                m_batchBuffer = nullptr, m_batchIndexBuffer = nullptr;
                m_batchDevice = d;
            }
            // A new buffer is made twice as large as needed, with a floor of 65536 bytes, so a
            // slowly growing crowd does not cause a new one each frame. The index buffer follows
            // the same rule with its own floor.
            if (!m_batchBuffer || m_batchBuffer->Length() < vertexBytes) {
                if (m_batchBuffer) m_batchBuffer->Release();
                m_batchBuffer = nullptr;
                if (gfx::Failed(d->CreateVertexBuffer(std::max<uint32_t>(vertexBytes * 2, 65536),
                                                      gfx::usage::WriteOnly | gfx::usage::Dynamic, 0, gfx::pool::Managed,
                                                      &m_batchBuffer)))
                    m_batchBuffer = nullptr;
            }
            if (!m_batchIndexBuffer || m_batchIndexBuffer->Length() < indexBytes) {
                if (m_batchIndexBuffer) m_batchIndexBuffer->Release();
                m_batchIndexBuffer = nullptr;
                if (gfx::Failed(d->CreateIndexBuffer(std::max<uint32_t>(indexBytes * 2, 16384),
                                                     gfx::usage::WriteOnly | gfx::usage::Dynamic, gfx::fmt::Index16,
                                                     gfx::pool::Managed, &m_batchIndexBuffer)))
                    m_batchIndexBuffer = nullptr;
            }
            void* room = nullptr;
            if (!m_batchBuffer || !m_batchIndexBuffer ||
                gfx::Failed(m_batchBuffer->Lock(0, vertexBytes, &room, gfx::lock::Discard)) || !room)
                return false;
            std::memcpy(room, m_batchVertices.data(), vertexBytes);
            m_batchBuffer->Unlock();
            room = nullptr;
            if (gfx::Failed(m_batchIndexBuffer->Lock(0, indexBytes, &room, gfx::lock::Discard)) || !room) return false;
            std::memcpy(room, indices, indexBytes);
            m_batchIndexBuffer->Unlock();
            // The vertices are already posed and tied to bone 0, so one identity matrix is the
            // whole palette. The earlier palette and any shift of the texture must not act on them
            // again.
            shaders.SetBones(&identity, 1);
            shaders.SetUVShift(0.0f, 0.0f);
            d->SetStreamSource(0, m_batchBuffer, 0, stride);
            // Remembered so that a following single draw sees that its own skinned buffer is no
            // longer the one bound and sets it again.
            m_lastSkinnedBuffer = m_batchBuffer;
            d->SetIndices(m_batchIndexBuffer);
            d->DrawIndexedPrimitive(gfx::prim::TriangleList, 0, 0, vertexCount, 0, uint32_t(m_batchIndices.size() / 3));
            ++m_batchCounts.draws;
            m_batchVertices.clear();
            m_batchIndices.clear();
            return true;
        };
        for (const auto& [distance, record] : m_batchOrder) {
            // Indices have 16 bits, so one draw can reach 65536 vertices. With a span of 3000, 21
            // records fill 63000; the 22nd would reach 66000, so the first 21 are drawn before it
            // is added.
            if (m_batchVertices.size() / stride + span > 0x10000 && !flush()) return true;
            const uint32_t base = uint32_t(m_batchVertices.size() / stride);
            // Both the figure and the part's bone list matter, so the palette is worked out for
            // each pair of the two.
            ComputePalette(*record, *p.part);
            // A vertex naming a bone outside the palette has no place to be drawn at.
            if (!SkinInto(p.vertices + size_t(p.lowest) * stride, span, p.layout, m_palette, m_paletteCount,
                          m_batchVertices))
                continue;
            // Refilled for each record because the vector is shared with other work and the
            // orderings below take their input from it.
            m_recordIndices.resize(size_t(p.part->indexCount));
            for (int32_t i = 0; i < p.part->indexCount; ++i) {
                uint16_t v;
                std::memcpy(&v, first + i, 2);
                m_recordIndices[size_t(i)] = uint16_t(v - p.lowest);
            }
            const std::vector<uint16_t>* local = &m_recordIndices;
            // Taken after SkinInto has appended, since the vector may have moved its storage. The
            // vertices are at their final places, which is why FacingFirst gets an identity
            // palette here.
            const uint8_t* placed = m_batchVertices.data() + size_t(base) * stride;
            // A closed part's far side is hidden by its near side: left out (a crowd's figures near the
            // camera filled twice their pixels, half of them dropped by depth). Otherwise each part's
            // facing triangles go first.
            if (unordered && eyeKnown && closed && FrontSides(placed, span, stride, m_recordIndices, eye, m_reordered))
                local = &m_reordered;
            else if (unordered && eyeKnown &&
                     FacingFirst(placed, span, p.layout, m_recordIndices.data(), uint32_t(m_recordIndices.size()),
                                 &identity, 1, eye, m_reordered))
                local = &m_reordered;
            // Each record's vertices follow the ones before, so its indices are raised by base.
            // The check at the top of the loop keeps the sum within 16 bits.
            for (uint16_t v : *local) m_batchIndices.push_back(uint16_t(base + v));
        }
        if (!flush()) return true;
    }
    m_batchCounts.records += run.size();
    return true;
}

// Finds the records that have looked the same for a number of frames. Each gets a key from what it
// draws with, and sameFrames counts the frames in which the key did not change. m_lock must be
// held. The flag set here keeps the second partial flush of a frame from counting that frame
// again.
void ShaderMesh::MarkStill() {
    m_stillMarked = true;
    // The bones are an instance's, shared by its records: mixed once an instance.
    std::map<const NuvorActorInstance*, uint64_t> bones;
    for (auto& [effectId, submeshes] : m_opaque)
        for (auto& [coreSubmesh, textures] : submeshes)
            for (auto& [texture, entries] : textures)
                for (auto& [record, core] : entries) {
                    NuvorRenderRecord& r = *record;
                    if (!r.instance) continue;
                    auto [at, added] = bones.try_emplace(r.instance, 0x9E3779B97F4A7C15ull);
                    // The bones are mixed in only when the instance is first met; its other
                    // records start from the finished value.
                    if (added)
                        if (NuvorModel* model = r.instance->GetModel(); model && model->GetSkeleton())
                            for (const NuvorBone* bone : model->GetSkeleton()->GetBones())
                                if (bone) at->second = gfx::MixBytes(at->second, &bone->skinningMatrix, sizeof bone->skinningMatrix);
                    const gfx::Matrix4& world = r.instance->GetWorld();
                    uint64_t key = gfx::MixBytes(at->second, &world, sizeof world);
                    key = gfx::MixBytes(key, r.tint, sizeof r.tint);
                    // Any state that can change the record's picture has to be part of the key. A
                    // value left out would let the record pass as still while it changes on
                    // screen.
                    const uint32_t words[] = {uint32_t(r.effectId), uint32_t(r.partitionSet), r.diffuse.word1,
                                              r.diffuse.word2, r.flagC, r.flagR, r.noShadow, r.flagS};
                    key = gfx::MixBytes(key, words, sizeof words);
                    key = gfx::MixBytes(key, &core, sizeof core);
                    // One differing frame sets the count back to 0.
                    r.sameFrames = key == r.drawKey ? r.sameFrames + 1 : 0;
                    r.drawKey = key;
                    const uint32_t after = r.stillAfter ? r.stillAfter : kStillAfterFrames;
                    const bool was = r.still;
                    r.still = r.sameFrames >= after;
                    // A record that moves again after being still must wait twice as long next
                    // time, up to the cap. With a wait of 8, for example, it would next need 16
                    // equal frames, so a figure that keeps pausing changes sets less and less
                    // often.
                    if (was && !r.still) r.stillAfter = std::min(after * 2, kStillAfterMostFrames);
                    // One that then stands still as long again is back to the first wait: a stall (the
                    // client stopped a while, a piece loaded) moves every animated figure at once.
                    if (r.still && r.sameFrames >= 2 * after) r.stillAfter = 0;
                }
}

// Draws the opaque queue, or just its still or moving half. A flush of the still set leaves the
// queue in place for the flush that follows; either of the other two empties it. So in a frame
// drawn in halves the still set must come first.
void ShaderMesh::FlushOpaque(OpaqueSet which) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_opaque.empty()) return;
    // The queue is emptied on a lost device as well, so that records do not pile up and their
    // counts go back down.
    if (DeviceLost()) {
        ClearOpaque();
        return;
    }
    if (which != OpaqueSet::kAll && !m_stillMarked) MarkStill();
    // Opaque draws write depth without blending: the order of their triangles does not show. While
    // signing only, the reorder (worked out on the processor) is left out: it gives the same pixels.
    gfx::RenderDevice* device = ShaderDevice();
    m_facingFirst = !(device && device->Signing());
    ShaderSystem& shaders = ShaderSystem::Instance();
    for (auto& [effectId, submeshes] : m_opaque) {
        // A group whose id selects no effect on this device is dropped.
        if (!shaders.SelectEffect(effectId)) continue;
        shaders.ApplyVertexDeclaration();
        // Begins anew with each effect, so that the first record drawn under it sends its
        // transforms even if the world is the same as before.
        bool haveWorld = false;
        gfx::Matrix4 cachedWorld;
        // Makes the first skinned part under a new effect bind its buffer again.
        m_lastSkinnedBuffer = nullptr;
        for (auto& [coreSubmesh, textures] : submeshes) {
            for (auto& [texture, entries] : textures) {
                // The texture is part of the grouping, so scene parameters and material are set
                // once per group, from the first record that is actually drawn.
                bool first = true;
                int32_t passes = 0;
                uint8_t chosenC = 0, chosenR = 0, chosenShadow = 0;
                // Off for the rest of the group once its submesh proved it cannot be batched.
                bool batching = true;
                const auto drawn = [which](const NuvorRenderRecord& r) {
                    // A record emptied under the queue draws nothing; a partial flush draws its set.
                    return r.instance && (which == OpaqueSet::kAll || r.still == (which == OpaqueSet::kStill));
                };
                for (auto at = entries.begin(); at != entries.end(); ++at) {
                    auto& [record, core] = *at;
                    NuvorRenderRecord& r = *record;
                    if (!drawn(r)) continue;
                    // The technique depends on these three flags within a group, so it is chosen
                    // again only when one of them differs from the last choice.
                    if (first || r.flagC != chosenC || r.flagR != chosenR || r.noShadow != chosenShadow) {
                        passes = shaders.SelectTechnique(r, 0, std::string());
                        chosenC = r.flagC;
                        chosenR = r.flagR;
                        chosenShadow = r.noShadow;
                    }
                    const gfx::Matrix4& world = r.instance->GetWorld();
                    if (!haveWorld || !(world == cachedWorld)) {
                        shaders.SetTransforms(world);
                        cachedWorld = world;
                        haveWorld = true;
                    }
                    if (first) {
                        shaders.SetSceneParameters();
                        shaders.SetMaterial(r, r.instance->bloom);
                        first = false;
                    }
                    // The tint is not sent for these four effects, so for them a difference in
                    // tint does not split a batch either.
                    const bool tinted = effectId != 19 && effectId != 20 && effectId != 22 && effectId != 26;
                    // The records after it that draw as it does (the same core, technique, tint and
                    // part set) join it in one batch.
                    m_batchRun.clear();
                    // A batch is limited to techniques with one pass, because DrawBatched submits
                    // each part a single time.
                    if (batching && passes == 1 && Batchable(r, *core)) {
                        m_batchRun.push_back(&r);
                        for (auto next = std::next(at); next != entries.end(); ++next) {
                            NuvorRenderRecord& o = *next->first;
                            // A record of the other half is stepped over without ending the run;
                            // the first record that is drawn but does not match ends it.
                            if (!drawn(o)) continue;
                            if (next->second != core || o.flagC != r.flagC || o.flagR != r.flagR ||
                                o.noShadow != r.noShadow || o.partitionSet != r.partitionSet ||
                                (tinted && std::memcmp(o.tint, r.tint, sizeof r.tint) != 0) || !Batchable(o, *core))
                                break;
                            m_batchRun.push_back(&o);
                        }
                    }
                    // Set before the paths part, since both the batch and the single draw depend
                    // on it.
                    if (tinted) shaders.SetTint(r.tint);
                    // A run of one would pay for posing on the processor and save no draw, so it
                    // goes the ordinary way.
                    if (m_batchRun.size() >= 2) {
                        if (DrawBatched(m_batchRun, *core)) {
                            // The last record of the batch is where the walk goes on.
                            while (at->first != m_batchRun.back()) ++at;
                            continue;
                        }
                        // What makes DrawBatched refuse lies in the core submesh's parts, which
                        // the rest of the group shares, so it is not asked again for this texture.
                        batching = false;
                    }
                    if (r.submesh && r.submesh->renderId == 0 && r.submesh->GetMesh())
                        r.submesh->GetMesh()->SetRenderId(r.instance);
                    DrawPartitions(r, *core, passes);
                }
            }
        }
        shaders.EndEffect();
    }
    // Set back so that FlushAlpha draws blended triangles in the order the mesh gives them.
    m_facingFirst = false;
    if (which != OpaqueSet::kStill) ClearOpaque();
}

// Draws the blended records in the order they were queued, without sorting or grouping. State is
// therefore set for each record, and only the effect is kept while neighbours share it. The queue
// is emptied at the end.
void ShaderMesh::FlushAlpha() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_alpha.empty()) return;
    if (DeviceLost()) {
        ClearAlpha();
        return;
    }
    ShaderSystem& shaders = ShaderSystem::Instance();
    int32_t previous = -1;
    bool selected = false;
    for (NuvorRenderRecord* record : m_alpha) {
        NuvorRenderRecord& r = *record;
        if (!r.instance) continue;  // a record emptied under the queue
        // The effect that is open is ended before another is selected. After a failed selection it
        // is tried again at the next record, and records without an effect are skipped.
        if (r.effectId != previous || !selected) {
            if (selected) shaders.EndEffect();
            previous = r.effectId;
            selected = shaders.SelectEffect(r.effectId);
            if (selected) {
                shaders.ApplyVertexDeclaration();
                shaders.SetSceneParameters();
            }
            m_lastSkinnedBuffer = nullptr;
        }
        if (!selected) continue;
        const int32_t passes = shaders.SelectTechnique(r, 0, std::string());
        shaders.SetTransforms(r.instance->GetWorld());
        shaders.SetMaterial(r, r.instance->bloom);
        if (r.submesh && r.submesh->renderId == 0 && r.submesh->GetMesh()) r.submesh->GetMesh()->SetRenderId(r.instance);
        // The alpha list holds only the record, whereas opaque entries carry their core submesh,
        // so here it is looked up again through the mesh.
        NuvorMesh* mesh = r.submesh ? r.submesh->GetMesh() : nullptr;
        NuvorCoreMesh* coreMesh = mesh ? CoreMeshOf(*mesh) : nullptr;
        if (!coreMesh) {
            if (mesh) ReportMissingMesh(*mesh, __LINE__);
            continue;
        }
        NuvorCoreSubmesh* core = coreMesh->getCoreSubmesh(r.submesh->GetCoreSubmeshIndex());
        if (!core) {
            NuvorException(10, "Invalid Pointer!", "no function info", kShaderMeshSource, __LINE__);
            continue;
        }
        DrawPartitions(r, *core, passes);
    }
    // Ended only if the last selection succeeded, so that each successful SelectEffect is matched
    // by one EndEffect.
    if (selected) shaders.EndEffect();
    ClearAlpha();
}
