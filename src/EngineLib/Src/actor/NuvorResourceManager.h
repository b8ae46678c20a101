#pragma once
// The one keeper of engine resources. Callers ask for a handle by file path (the factory files the
// file by extension and makes the resource object from a pool on first request) and turn the handle
// into the loaded object when they need the data. The manager loads on demand, counts references,
// keeps byte totals per resource group and unloads unreferenced resources, oldest first, when a
// group is over its memory budget. It also owns the 14 object pools of resources and model objects.
//
// Lock order: the manager lock (recursive for its thread) before the factory's, a creator's or a
// resource's own lock. Frame caches and the texture level of detail belong to the main thread.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "app/base/Singleton.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NuvorResFactory;
class NuvorTexture2;
class NuvorCoreSkeleton;
class NuvorCoreMesh;
class NuvorCoreBone;
class NuvorCoreTrack;
class NuvorCoreAnimation;
class NuvorCoreMaterial;
class NuvorCoreSubmesh;
class NuvorSkeleton;
class NuvorMesh;
class NuvorBone;
class NuvorSubmesh;
class ProjectedShadow;
class NuvorAnimationController;

// Bytes of the static vertex and index buffers the engine holds, kept by their owners; the mesh
// group is measured by their sum.
extern std::atomic<uint32_t> g_VertexBufferTotal;
extern std::atomic<uint32_t> g_IndexBufferTotal;

class NuvorResourceManager : public Singleton<NuvorResourceManager> {
public:
    // Groups, each with its registry, total, budget and trimming pass.
    enum Group { kCommon = 0, kTexture = 1, kMesh = 2, kSound = 3, kGroupCount = 4 };
    static constexpr uint32_t kMinCommonBudget = 20971520, kMinTextureBudget = 31457280,
                              kMinVertexBudget = 10485760, kMinSoundBudget = 10485760;
    static constexpr uint32_t kTooBig = 10485760;
    static constexpr uint32_t kRetryPurgeBytes = 5242880;
    static constexpr uint32_t kTrimScanLimit = 20000;
    static constexpr int32_t kPurgeCountLimit = 200;
    // Figures' worth of per-figure objects (skeleton, meshes, bones, ...) the pools keep for reuse.
    static constexpr uint32_t kKeptFigures = 16;

    NuvorResourceManager();
    ~NuvorResourceManager();
    NuvorResourceManager(const NuvorResourceManager&) = delete;
    NuvorResourceManager& operator=(const NuvorResourceManager&) = delete;

    static Group GroupOf(uint32_t category);
    // The manager's own lock: held by whoever must keep the loader threads from making resources
    // meanwhile (a display change resizing the device).
    std::recursive_mutex& GetLock() { return m_lock; }

    // ---- handles and names ----
    ResHandle GetResHandle(const ResCreateParams& params);
    ResHandle GetResHandleByName(const ResCreateParams& params, const std::string& name);
    void RegisterResourceName(const ResHandle& handle, const std::string& name);
    std::string GetResourceName(const ResHandle& handle);

    // ---- registration (from a resource's Create) ----
    bool RegisterResource(const ResHandle& handle, NuvorBaseResource* resource);
    bool RegisterResourceUncounted(const ResHandle& handle, NuvorBaseResource* resource);

    // ---- lookup, loading and references ----
    NuvorBaseResource* FindResource(const ResHandle& handle);
    NuvorBaseResource* FindAndAddRef(const ResHandle& handle);
    // Loaded, with one reference added for the caller (an unreadable resource comes back empty).
    NuvorBaseResource* LoadResource(const ResHandle& handle);
    // Through frame caches A, B and C: no reference for the caller, no lock when cached.
    NuvorBaseResource* GetResource(const ResHandle& handle) { return CachedGet(m_caches[0], handle); }
    NuvorBaseResource* GetMeshResource(const ResHandle& handle) { return CachedGet(m_caches[1], handle); }
    NuvorBaseResource* GetAnimationResource(const ResHandle& handle) { return CachedGet(m_caches[2], handle); }
    // The count left, or -1 for an unknown handle.
    int32_t ReleaseResource(const ResHandle& handle);
    int32_t ReleaseResourceByObject(NuvorBaseResource* resource);
    // Lets go of one reference and empties the resource only when that was the last: another
    // model's figure may be drawing a mesh two bundles share. The count and the unloading are one
    // step under the manager lock, so no frame cache takes the resource in between.
    int32_t ReleaseAndUnloadIfUnheld(const ResHandle& handle);
    // Unregisters, unloads and deletes an unreferenced resource.
    bool RemoveResource(const ResHandle& handle);

    // ---- frame and detail ----
    int32_t TrimFrameCaches();
    void SetTextureLOD(uint32_t level);
    uint32_t GetTextureLOD() const { return m_textureLOD; }

    // ---- name lists (only list 3 is used) ----
    static void AddListedName(const std::string& name);
    static bool IsListedName(int32_t list, const std::string& name);

    // ---- budgets and trimming ----
    // A budget below its minimum shows the group's message and ends the process.
    bool SetMemoryBudgets(uint32_t common, uint32_t texture, uint32_t vertex, uint32_t sound);
    void AddToTotal(uint32_t category, uint32_t bytes);
    void SubtractFromTotal(uint32_t category, uint32_t bytes);
    bool TrimCategory(uint32_t category);
    bool TrimCommon() { return TrimGroup(kCommon); }
    bool TrimTextures() { return TrimGroup(kTexture); }
    bool TrimMeshes() { return TrimGroup(kMesh); }
    bool TrimSounds() { return TrimGroup(kSound); }
    void PurgeCategory(uint32_t category, uint32_t bytes);

    uint32_t GetCommonTotal() const { return m_commonTotal; }
    uint32_t GetSoundTotal() const { return m_soundTotal; }
    uint32_t GetBudget(Group group) const { return m_budgets[group]; }
    bool IsDirty(Group group) const { return m_dirty[group].load() != 0; }
    ResHandle GetTrimCursor(Group group) const { return m_trimCursors[group]; }
    size_t GetRegistrySize(Group group);
    size_t GetCacheSize(int cache) const { return m_caches[cache].entries.size(); }
    NuvorResFactory* GetFactory() const { return m_factory.get(); }

    // ---- the 14 pools, in their order ----
    PoolTemplateClass<NuvorTexture2>& GetTexturePool() { return *m_texturePool; }
    PoolTemplateClass<NuvorCoreSkeleton>& GetCoreSkeletonPool() { return *m_coreSkeletonPool; }
    PoolTemplateClass<NuvorCoreMesh>& GetCoreMeshPool() { return *m_coreMeshPool; }
    PoolTemplateClass<NuvorCoreBone>& GetCoreBonePool() { return *m_coreBonePool; }
    PoolTemplateClass<NuvorCoreTrack>& GetCoreTrackPool() { return *m_coreTrackPool; }
    PoolTemplateClass<NuvorCoreAnimation>& GetCoreAnimationPool() { return *m_coreAnimationPool; }
    PoolTemplateClass<NuvorCoreMaterial>& GetCoreMaterialPool() { return *m_coreMaterialPool; }
    PoolTemplateClass<NuvorCoreSubmesh>& GetCoreSubmeshPool() { return *m_coreSubmeshPool; }
    PoolTemplateClass<NuvorSkeleton>& GetSkeletonPool() { return *m_skeletonPool; }
    PoolTemplateClass<NuvorMesh>& GetMeshPool() { return *m_meshPool; }
    PoolTemplateClass<NuvorBone>& GetBonePool() { return *m_bonePool; }
    PoolTemplateClass<NuvorSubmesh>& GetSubmeshPool() { return *m_submeshPool; }
    PoolTemplateClass<ProjectedShadow>& GetProjectedShadowPool() { return *m_projectedShadowPool; }
    PoolTemplateClass<NuvorAnimationController>& GetAnimationControllerPool() { return *m_animationControllerPool; }

private:
    // The resources a frame asked for by their handle's key: an open-addressed table (linear probing,
    // at most half full, a power of two in size), asked for every picture a window or figure draws.
    // The standard map's bucket division and node walk were a tenth of a card table's frame.
    class HandleTable {
    public:
        NuvorBaseResource* Find(uint64_t key) const {
            if (m_slots.empty()) return nullptr;
            for (size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
                const Slot& slot = m_slots[i];
                if (!slot.resource || slot.key == key) return slot.resource;
            }
        }
        // Keeps the first resource for a key, as a map's emplace does; a null resource is not kept.
        void Insert(uint64_t key, NuvorBaseResource* resource) {
            if (!resource || Find(key)) return;
            if ((m_count + 1) * 2 > m_slots.size()) Grow();
            Place(key, resource);
        }
        template <typename Visit>
        void ForEach(Visit visit) const {
            for (const Slot& slot : m_slots)
                if (slot.resource) visit(slot.key, slot.resource);
        }
        size_t size() const { return m_count; }
        void clear() {
            m_slots.clear();
            m_count = 0;
        }

    private:
        struct Slot {
            uint64_t key = 0;
            NuvorBaseResource* resource = nullptr;  // null: an empty slot
        };
        size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 17) & (m_slots.size() - 1); }
        void Place(uint64_t key, NuvorBaseResource* resource) {
            size_t i = Home(key);
            while (m_slots[i].resource) i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = {key, resource};
            ++m_count;
        }
        void Grow() {
            std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
            old.swap(m_slots);
            m_count = 0;
            for (const Slot& slot : old)
                if (slot.resource) Place(slot.key, slot.resource);
        }
        std::vector<Slot> m_slots;
        size_t m_count = 0;
    };
    struct FrameCache {
        HandleTable entries;
        int32_t bytes = 0;
    };
    using Registry = std::map<ResHandle, NuvorBaseResource*>;

    NuvorBaseResource* CachedGet(FrameCache& cache, const ResHandle& handle) {
        if (NuvorBaseResource* found = cache.entries.Find(handle.Key())) return found;
        return CacheMiss(cache, handle);
    }
    NuvorBaseResource* CacheMiss(FrameCache& cache, const ResHandle& handle);
    void LetGoOfCache(FrameCache& cache, int32_t now);
    bool Register(const ResHandle& handle, NuvorBaseResource* resource, bool counted);
    bool TrimGroup(Group group);
    uint32_t MeasuredValue(Group group) const;
    void ClearRegistries(bool deleteResources);

    FrameCache m_caches[3];

    std::unique_ptr<PoolTemplateClass<NuvorTexture2>> m_texturePool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreSkeleton>> m_coreSkeletonPool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreMesh>> m_coreMeshPool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreBone>> m_coreBonePool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreTrack>> m_coreTrackPool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreAnimation>> m_coreAnimationPool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreMaterial>> m_coreMaterialPool;
    std::unique_ptr<PoolTemplateClass<NuvorCoreSubmesh>> m_coreSubmeshPool;
    std::unique_ptr<PoolTemplateClass<NuvorSkeleton>> m_skeletonPool;
    std::unique_ptr<PoolTemplateClass<NuvorMesh>> m_meshPool;
    std::unique_ptr<PoolTemplateClass<NuvorBone>> m_bonePool;
    std::unique_ptr<PoolTemplateClass<NuvorSubmesh>> m_submeshPool;
    std::unique_ptr<PoolTemplateClass<ProjectedShadow>> m_projectedShadowPool;
    std::unique_ptr<PoolTemplateClass<NuvorAnimationController>> m_animationControllerPool;

    std::recursive_mutex m_lock;
    uint32_t m_textureLOD = 0;
    std::atomic<uint8_t> m_dirty[kGroupCount];
    uint32_t m_commonTotal = 0, m_soundTotal = 0;
    uint32_t m_budgets[kGroupCount] = {0, 0, 0, 0};
    Registry m_registries[kGroupCount];
    std::unique_ptr<NuvorResFactory> m_factory;
    ResHandle m_trimCursors[kGroupCount];
};
