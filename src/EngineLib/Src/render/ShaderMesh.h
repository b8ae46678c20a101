#pragma once
// The shader-mesh renderer: draws the skinned and static meshes of actor instances through the
// effect system. Instances are queued during the scene's display step, one entry per submesh; the
// engine root's frame step draws the opaque entries grouped by effect, core submesh and first
// texture (so scene parameters and material are set once per group) and then the translucent ones
// in queue order.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class Nuvor3D;
class NuvorActorInstance;
class NuvorActorCoreClass;
class NuvorCoreMesh;
class NuvorCoreSubmesh;
class NuvorFrustum;
class NuvorMeshPart;
struct NuvorRenderRecord;
namespace gfx {
class IndexBuffer;
class RenderDevice;
class VertexBuffer;
}

class ShaderMesh {
public:
    static constexpr int kPaletteMatrices = 100;

    explicit ShaderMesh(Nuvor3D* root);
    ~ShaderMesh();
    ShaderMesh(const ShaderMesh&) = delete;
    ShaderMesh& operator=(const ShaderMesh&) = delete;

    // The engine root's renderer (null before the root's start-up).
    static ShaderMesh* GetInstance();

    // One entry per submesh of every mesh of the instance that passes the view test. Colour values
    // 0..255; effect id 0 lets the queue choose by device and mesh kind; the eighth argument is
    // unused. True when at least one mesh is in view.
    bool Queue(NuvorActorInstance* instance, uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue,
               uint8_t optionS, int32_t effectId, int32_t spare, uint8_t noShadow, uint8_t cull);
    // Which of the queued opaque entries a flush draws. kStill: those whose draw is the same as last
    // frame's (the still scene's picture holds them while its signature stays; the queue is kept, and
    // may be signed and drawn again); kMoving: the others, and the queue is emptied.
    enum class OpaqueSet { kAll, kStill, kMoving };
    // Frames a record's draw stays the same before it counts as still: a figure animated at a lower
    // rate than the frames' (every other frame, say) would otherwise come and go from the still part,
    // and each change of the still part costs a whole frame drawn and kept again.
    static constexpr uint32_t kStillAfterFrames = 10;
    // A figure that stood and moves again (a wolf between its rests, a resident at each point of its
    // round) waits twice as long as before to come back, up to this: in town three such figures
    // changed the still part every second or two, and each change cost two frames drawn whole. One that
    // stands as long again as it waited is back to kStillAfterFrames.
    static constexpr uint32_t kStillAfterMostFrames = 320;
    void FlushOpaque(OpaqueSet which = OpaqueSet::kAll);
    void FlushAlpha();
    // Take records out of both queues before what they point at goes: a submesh destroyed or
    // reused, or a whole instance (which the actor cache's loader threads destroy). The queues are
    // locked for a flush, so a destroyer on another thread waits until the draws are done.
    void Forget(NuvorRenderRecord* record);
    void ForgetInstance(NuvorActorInstance* instance);

    // Bones one partition may use on this device (20 without an engine root).
    int GetMaxBonesPerPartition() const;
    bool IsCulled(NuvorActorInstance* instance, int meshIndex, const NuvorCoreMesh& coreMesh) const;

    // The effect a submesh is queued under: an explicit id remapped for lesser devices, or the
    // default for its kind.
    static int32_t ChooseEffect(int32_t requested, bool skeletal, bool lightMap, bool fullShaderModel2);
    // The quarter turn about x that takes a model-space point (x, y, z) to (x, -z, y).
    static const gfx::Matrix4& MeshAxisMatrix();
    // True when the mesh lies wholly behind one plane of the frustum. Cores loaded with animations
    // are tested only for instances of kind 22 (the high 16 bits of the instance's id).
    static bool IsMeshCulled(const NuvorActorCoreClass& core, uint32_t instanceId, const gfx::Matrix4& world,
                             const NuvorCoreMesh& mesh, const NuvorFrustum& frustum);

    // A skinned part's triangles (a triangle list of 16-bit indices into vertices, of which there are
    // vertexCount) with those turned away from the eye (by their normals, in the palette's space) after
    // the rest, each run in its own order; false when the part cannot be read (an index or bone outside
    // its vertices or palette, or not whole triangles). The same triangles drawn without culling or
    // blending give the same picture, but the depth test then drops most of the far side's pixels
    // before they are shaded.
    struct SkinnedLayout {
        uint32_t stride, normal, blendIndices, blendWeights;  // byte offsets in a vertex; the position at 0
    };
    static bool FacingFirst(const uint8_t* vertices, uint32_t vertexCount, const SkinnedLayout& layout,
                            const uint16_t* indices, uint32_t indexCount,
                            const gfx::Matrix4* palette, int paletteCount, const gfx::Vector3& eye,
                            std::vector<uint16_t>& out);

    // Whether the triangles (16-bit indices into vertices of the stride, each a position at its start)
    // close a surface: with the vertices at one place taken as one, every edge is met once each way
    // (a seam's split vertices join again), so the surface has an inside and is wound one way round.
    static bool ClosedSurface(const uint8_t* vertices, uint32_t vertexCount, uint32_t stride, const uint16_t* indices,
                              uint32_t indexCount);
    // The triangles of a closed surface placed in the world (as ClosedSurface's) that the eye sees the
    // front of, in their order: a triangle whose plane has the eye behind it is hidden by the surface's
    // nearer side wherever it lies on the screen (the way round comes from the surface's enclosed volume,
    // so a mirrored placing is taken as it is), and it is left out before the rasteriser fills its pixels
    // only to drop them by depth. False (out as it was) with the eye within the surface's bounds, or for
    // a surface that encloses no volume, whose triangles are all kept.
    static bool FrontSides(const uint8_t* vertices, uint32_t vertexCount, uint32_t stride, const std::vector<uint16_t>& indices,
                           const gfx::Vector3& eye, std::vector<uint16_t>& out);
    // The vertices [0, count) of a skinned part skinned on the processor by the palette, each vertex's
    // bones blended by its weights as the vertex stage blends them, appended to out in the same layout
    // with every vertex bound wholly to bone 0: drawn through an identity palette they give the
    // picture the part gives through its own. False (out as it was) for a bone outside the palette or
    // a layout the stride does not hold.
    static bool SkinInto(const uint8_t* vertices, uint32_t count, const SkinnedLayout& layout,
                         const gfx::Matrix4* palette, int paletteCount, std::vector<uint8_t>& out);
    // Opaque records of one core submesh, technique and tint are drawn together: each part of theirs
    // skinned on the processor (SkinInto) into one vertex list for all of them and drawn once, where
    // each record's part was a draw of its own (a crowd of like figures was hundreds of draws, on a
    // software rasteriser some 50 us each). Off: each record drawn alone (a developer's comparison).
    static void SetBatching(bool on);
    static bool Batching();
    // Records drawn in batches and the batches' draws since the last call.
    struct BatchCounts {
        uint64_t records = 0, draws = 0;
    };
    BatchCounts TakeBatchCounts() { return std::exchange(m_batchCounts, BatchCounts{}); }
    // Where the segment from-to first meets the triangles the instance is drawn with (the first level
    // of its meshes' parts, posed by its skeleton as it now stands and placed by its world; either side
    // of a triangle): the parameter along the segment (0..1) and the triangle's normal. drawn is false
    // while the instance has nothing to draw (its meshes not read yet, or without buffers).
    static bool FirstMeeting(const NuvorActorInstance& instance, const gfx::Vector3& from, const gfx::Vector3& to,
                             float& t, gfx::Vector3& normal, bool& drawn);

    size_t OpaqueEffectCount() const { return m_opaque.size(); }
    size_t AlphaCount() const { return m_alpha.size(); }
    const gfx::Matrix4* GetPalette() const { return m_palette; }

private:
    struct HandleLess {
        bool operator()(const ResHandle& a, const ResHandle& b) const {
            return a.word1 != b.word1 ? a.word1 < b.word1 : a.word2 < b.word2;
        }
    };
    using Entries = std::list<std::pair<NuvorRenderRecord*, NuvorCoreSubmesh*>>;
    using TextureGroups = std::map<ResHandle, Entries, HandleLess>;
    using SubmeshGroups = std::map<NuvorCoreSubmesh*, TextureGroups>;

    bool DeviceLost() const;
    bool FullShaderModel2() const;
    // Bones, texture shift, stream and the passes of every partition of the record's set.
    void DrawPartitions(NuvorRenderRecord& record, NuvorCoreSubmesh& submesh, int32_t passes);
    void BuildPalette(const NuvorRenderRecord& record, const NuvorMeshPart& part);
    // The palette of the record's part into m_palette (m_paletteCount bones), not yet set on the effect.
    void ComputePalette(const NuvorRenderRecord& record, const NuvorMeshPart& part);
    // Whether the record may join a batch of the one before it in its group.
    bool Batchable(const NuvorRenderRecord& record, const NuvorCoreSubmesh& submesh) const;
    // The run's records drawn as a batch (each part once for all of them); false, with nothing drawn,
    // when a part of the submesh cannot be (the caller draws the records one by one).
    bool DrawBatched(const std::vector<NuvorRenderRecord*>& run, NuvorCoreSubmesh& submesh);
    // The part's indices facing the eye first in the scratch buffer, or null to draw the part's own.
    gfx::IndexBuffer* FacingFirstIndices(const NuvorMeshPart& part, const gfx::VertexBuffer& vertices,
                                         uint32_t stride, const gfx::IndexBuffer& indices);
    void ClearOpaque();
    // Once a frame, before the first partial flush: each queued opaque record's draw key and stillness.
    void MarkStill();
    void ClearAlpha();
    // Under m_lock: every entry of the records, whose queued counts end at 0.
    void RemoveLocked(const std::vector<NuvorRenderRecord*>& records);

    Nuvor3D* m_root;
    // Guards both queues and the queued counts of the records in them.
    std::mutex m_lock;
    std::map<int32_t, SubmeshGroups> m_opaque;
    std::vector<NuvorRenderRecord*> m_alpha;
    gfx::Matrix4* m_palette;
    const void* m_lastSkinnedBuffer = nullptr;
    int m_paletteCount = 0;  // bones in m_palette for the part being drawn
    // Opaque draws reorder their triangles (FacingFirst) through this buffer of the device's.
    bool m_facingFirst = false;
    bool m_stillMarked = false;
    gfx::RenderDevice* m_scratchDevice = nullptr;
    gfx::IndexBuffer* m_scratchIndices = nullptr;
    std::vector<uint16_t> m_reordered;
    // The batches' skinned vertices and indices, and the device buffers they go through.
    std::vector<uint8_t> m_batchVertices;
    std::vector<uint16_t> m_batchIndices, m_recordIndices;
    std::vector<NuvorRenderRecord*> m_batchRun;
    std::vector<std::pair<float, NuvorRenderRecord*>> m_batchOrder;  // the run by distance from the eye
    gfx::RenderDevice* m_batchDevice = nullptr;
    gfx::VertexBuffer* m_batchBuffer = nullptr;
    gfx::IndexBuffer* m_batchIndexBuffer = nullptr;
    BatchCounts m_batchCounts;
};
