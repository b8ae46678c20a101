#pragma once
// A projected shadow: the caster is drawn as a dark silhouette from the sun into a small pooled
// render target, then that texture is projected onto the ground under it (a patch of terrain grid
// points, and optionally ready triangles the caller gathered). Receiver geometry goes through the
// main renderer's dynamic buffer set A in batches no larger than the set.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace gfx {
class Texture;
class Surface;
}  // namespace gfx
class NuvorTerrainManager;
class NuvorActorInstance;

// One receiver vertex in buffer set A's layout (format 338, 36 bytes).
struct ShadowVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(ShadowVertex) == 36, "buffer set A's vertex");

// A terrain patch: grid points in world space, row by row from the smallest x.
class ShadowPatch {
public:
    ~ShadowPatch() { ReleaseVertices(); }
    // Gives the grid points back to their pool and frees the list.
    void ReleaseVertices();
    int32_t id = -1;
    int32_t columns = 0, rows = 0;
    std::vector<ShadowVertex*> points;
    // What the patch puts into one batch.
    int32_t VertexCount() const { return columns * rows; }
    int32_t IndexCount() const { return (rows * 6 - 6) * (columns - 1); }
};

class ShadowPatchPool : public PoolTemplateClass<ShadowPatch> {
public:
    ShadowPatchPool() : PoolTemplateClass<ShadowPatch>(200) {}
    static ShadowPatchPool& Instance();
};

class ShadowVertexPool : public PoolTemplateClass<ShadowVertex> {
public:
    ShadowVertexPool() : PoolTemplateClass<ShadowVertex>(200) {}
    static ShadowVertexPool& Instance();
};

// Patches of static casters, built once and found again by id. A miss while the cache holds more
// than 512 KB empties it; the owners' stale ids then miss and rebuild.
class ShadowPatchCache {
public:
    static constexpr uint32_t kFlushBytes = 0x80000;
    ~ShadowPatchCache() { Clear(); }
    ShadowPatch* Find(int32_t id);
    int32_t Add(ShadowPatch* patch);
    void Clear();
    uint32_t GetBytes() const { return m_bytes; }
    size_t GetCount() const { return m_patches.size(); }

private:
    std::map<int32_t, ShadowPatch*> m_patches;
    int32_t m_counter = 1;
    uint32_t m_bytes = 0;
};

class ProjectedShadow {
public:
    static constexpr int32_t kMaxBatchVertices = 16384, kMaxBatchIndices = 65000;
    static constexpr float kDefaultDistance = 16800.0f;
    static constexpr float kRefreshSeconds = 0.06666667f;
    static constexpr uint32_t kClearColour = 0x00050505u;

    ProjectedShadow() = default;
    virtual ~ProjectedShadow();
    ProjectedShadow(const ProjectedShadow&) = delete;
    ProjectedShadow& operator=(const ProjectedShadow&) = delete;

    void Reset();
    // A pooled 128 x 128 target of the main renderer; false when none is free or the device cannot
    // draw into textures.
    bool AcquireTexture();
    void ReleaseTexture();
    // The renderer took the texture back with the device; the object stays idle until it asks anew.
    virtual void ForgetTexture();
    bool HoldsTexture() const { return m_texture != nullptr; }
    gfx::Texture* GetTexture() const { return m_texture; }
    gfx::Surface* GetSurface() const { return m_surface; }
    bool IsDirty() const { return m_dirty; }

    // Opens the caster's scene in the texture; the caller draws the caster in its shadow mode,
    // flushes, then ends it. False (and nothing drawn) while the shadow guard does not hold.
    bool BeginCasterPass(const gfx::Matrix4& world, float targetX, float targetY, float targetZ, uint32_t alpha,
                         uint32_t red, uint32_t green, uint32_t blue, float scale);
    bool EndCasterPass();
    // Everything a caster pass of the instance at the target draws from: its world, pose (every
    // bone's skinning matrix), meshes and their drawable parts, the target, the eye and the sun. Two
    // equal keys draw the same silhouette.
    static std::vector<uint32_t> CasterKey(NuvorActorInstance& instance, const gfx::Vector3& target, uint32_t option);
    // True while the texture still holds the silhouette of a pass drawn with this key.
    bool HoldsCaster(const std::vector<uint32_t>& key) const {
        return m_texture && rendered && !m_casterKey.empty() && key == m_casterKey;
    }
    // The key of the pass just drawn (empty: none known, the next pass draws).
    void SetCasterKey(std::vector<uint32_t> key) { m_casterKey = std::move(key); }
    // Effect 21's texture, transforms and texture projection for the receivers of this caster.
    void SetupProjection(const gfx::Matrix4& world, float targetX, float targetY, float targetZ, float scale);
    // Draws the shadow on the terrain under position (from the cache when useCache and *patchId
    // name a cached patch) and on the extra camera-relative triangles.
    void Project(NuvorTerrainManager* terrain, const gfx::Vector3& position,
                 const std::vector<ShadowVertex>* extraTriangles, float scale, bool useCache, int32_t* patchId);

    // ---- receivers ----
    void BuildTerrainPatch(NuvorTerrainManager* terrain, const gfx::Vector3& position, float scale, bool useCache,
                           int32_t* patchId);
    // 0 on success, 100 on failure.
    float CollectTerrainVertices(NuvorTerrainManager* terrain, std::vector<ShadowVertex*>& points,
                                 const gfx::Vector3& min, const gfx::Vector3& max, int32_t& columns, int32_t& rows,
                                 uint32_t colour);
    void DrawReceivers(const std::vector<ShadowVertex>* extraTriangles, bool useCache);
    void CountReceivers();
    bool BeginBatch();
    void EndBatch();
    void AppendPatch(const ShadowPatch& patch);
    void DrawExtraTriangles(const std::vector<ShadowVertex>* list);
    bool CullsOutsidePicture() const;
    bool OutsidePicture(const ShadowVertex& a, const ShadowVertex& b, const ShadowVertex& c) const;
    // The part of the texture the last caster pass drew into (u0, v0, u1, v1), read back from it.
    const float* GetDrawnPart() const { return m_drawn; }
    const std::list<ShadowPatch*>& GetPatches() const { return m_patches; }
    // The batch maxima (buffer set A's capacities unless a smaller set is used).
    void SetBatchMaxima(int32_t vertices, int32_t indices) {
        m_maxVertices = vertices;
        m_maxIndices = indices;
    }

    // The sun's direction as a caster of this scale sees it (kept steep enough to fall on the ground).
    static gfx::Vector3 AdjustedLight(const gfx::Vector3& sun, float scale);
    // Maps light clip space into the 128-texel texture (half a texel of offset).
    static gfx::Matrix4 TextureBias();
    const gfx::Matrix4& GetLightView() const { return m_lightView; }
    const gfx::Matrix4& GetLightProjection() const { return m_lightProjection; }
    const gfx::Matrix4& GetCasterWorld() const { return m_casterWorld; }
    const gfx::Matrix4& GetTextureProjection() const { return m_textureProjection; }

    // Kept for the caster's owner: the refresh timer and whether a caster pass has filled the texture.
    float refreshTimer = 0.0f;
    bool rendered = false;
    float projectionDistance = kDefaultDistance;
    // The holder's in-use mark (tree shadows).
    bool active = false;

protected:
    // Night, no render-target textures, a lost device or no texture: shadows do nothing.
    bool Guard() const;
    void DrawBatch(bool final);
    // The texture coordinates of a camera-relative receiver vertex under the current projection.
    void MapToTexture(ShadowVertex& v) const;

    gfx::Surface* m_surface = nullptr;
    gfx::Texture* m_texture = nullptr;
    gfx::Matrix4 m_casterWorld;
    gfx::Matrix4 m_lightView;
    gfx::Matrix4 m_lightProjection;
    gfx::Matrix4 m_textureProjection;
    bool m_dirty = false;
    // Where the texture may hold anything but the clear colour (the whole of it until a caster pass
    // was read back; u0 > u1 when the pass drew nothing).
    float m_drawn[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    void MeasureDrawnPart();
    std::vector<uint32_t> m_casterKey;  // of the silhouette the texture holds
    std::list<ShadowPatch*> m_patches;
    int32_t m_batchVertices = 0, m_batchIndices = 0;
    int32_t m_maxVertices = kMaxBatchVertices, m_maxIndices = kMaxBatchIndices;
    int32_t m_verticesLeft = 0, m_indicesLeft = 0;
    int32_t m_vertexCapacity = 0, m_indexCapacity = 0;
    uint16_t* m_lockedIndices = nullptr;
    ShadowVertex* m_lockedVertices = nullptr;
};
