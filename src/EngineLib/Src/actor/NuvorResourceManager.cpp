/*
 * Holds the engine's resources in one registry per memory group and unloads unreferenced ones when
 * a group exceeds its budget. A handle's category leads to its registry; LoadResource reads the
 * data of an empty resource back in, adds a reference and trims the group, and a release marks the
 * group as worth scanning again. Unloading leaves a resource registered, so its handle can be
 * loaded again, while RemoveResource ends both. The manager lock is recursive because these
 * methods call each other while holding it. SetMemoryBudgets comes before any handle request,
 * since it makes the factory that serves them.
 */
#include "EngineLib/Src/actor/NuvorResourceManager.h"

#include "EngineLib/Src/actor/NuvorAnimationController.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorCoreTrack.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorResFactory.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "app/base/StringFormat.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <vector>

// These two counters together are what the mesh group is measured by; AddToTotal leaves meshes out
// for that reason.
std::atomic<uint32_t> g_VertexBufferTotal{0};
std::atomic<uint32_t> g_IndexBufferTotal{0};

namespace {

const char* const kResourceManagerSource = "EngineLib\\Src\\actor\\NuvorResourceManager.cpp";

void ReportResourceFault(const std::string& description, int32_t line) {
    NuvorException(10, description, "no function info", kResourceManagerSource, line);
}

// Whole seconds, so resources used within the same second get equal stamps.
int32_t Now() { return int32_t(std::time(nullptr)); }

// The four process-wide name lists; only list 3 is filled and read.
struct NameLists {
    std::mutex lock;
    // A multiset keeps repeated names as separate entries.
    std::multiset<std::string> lists[4];
};
// The lists are built at the first call, whichever thread makes it, and do not belong to a manager
// object.
NameLists& Names() {
    static NameLists names;
    return names;
}

// Per trimming pass: its threshold, the category it takes sizes off and whether it writes the log line.
struct TrimPass {
    uint32_t threshold;
    uint32_t category;
    bool logs;
};
// Indexed by Group, so the rows must stay in the order of that enum. The category only has to lead
// back to the row's group: SoundSample also stands for music, and Unknown falls into the common
// group.
constexpr TrimPass kTrimPasses[NuvorResourceManager::kGroupCount] = {
    {10000000, rescat::Unknown, false},  // common
    {15000000, rescat::Texture, true},   // texture
    {10000000, rescat::Mesh, false},     // mesh
    {10000000, rescat::SoundSample, false},  // sound
};

}  // namespace

NuvorResourceManager::NuvorResourceManager()
    : m_texturePool(std::make_unique<PoolTemplateClass<NuvorTexture2>>(1000)),
      m_coreSkeletonPool(std::make_unique<PoolTemplateClass<NuvorCoreSkeleton>>(200)),
      m_coreMeshPool(std::make_unique<PoolTemplateClass<NuvorCoreMesh>>(200)),
      m_coreBonePool(std::make_unique<PoolTemplateClass<NuvorCoreBone>>(1000)),
      m_coreTrackPool(std::make_unique<PoolTemplateClass<NuvorCoreTrack>>(200)),
      m_coreAnimationPool(std::make_unique<PoolTemplateClass<NuvorCoreAnimation>>(200)),
      m_coreMaterialPool(std::make_unique<PoolTemplateClass<NuvorCoreMaterial>>(1000)),
      m_coreSubmeshPool(std::make_unique<PoolTemplateClass<NuvorCoreSubmesh>>(200)),
      m_skeletonPool(std::make_unique<PoolTemplateClass<NuvorSkeleton>>(1000)),
      m_meshPool(std::make_unique<PoolTemplateClass<NuvorMesh>>(1000)),
      m_bonePool(std::make_unique<PoolTemplateClass<NuvorBone>>(3000)),
      m_submeshPool(std::make_unique<PoolTemplateClass<NuvorSubmesh>>(4000)),
      m_projectedShadowPool(std::make_unique<PoolTemplateClass<ProjectedShadow>>(200)),
      m_animationControllerPool(std::make_unique<PoolTemplateClass<NuvorAnimationController>>(200)) {
    // Marked from the start, so the first trim of a group over its budget really scans it.
    for (auto& flag : m_dirty) flag.store(1);
    // One of these is taken per shown figure (the core pools hold one copy per model). What comes
    // back beyond a dozen figures' worth is freed: objects kept after a crowd lie scattered through
    // the heap it grew, and each pins its page once the crowd has left.
    m_skeletonPool->KeepAtMost(kKeptFigures);
    m_meshPool->KeepAtMost(kKeptFigures * 4);
    m_bonePool->KeepAtMost(kKeptFigures * 32);
    m_submeshPool->KeepAtMost(kKeptFigures * 4);
    m_projectedShadowPool->KeepAtMost(kKeptFigures);
    m_animationControllerPool->KeepAtMost(kKeptFigures);
}

NuvorResourceManager::~NuvorResourceManager() {
    // The resources go first, while the pools that the core objects were taken from still exist.
    ClearRegistries(true);
    {
        std::lock_guard<std::mutex> lock(Names().lock);
        for (auto& list : Names().lists) list.clear();
    }
    m_texturePool.reset();
    m_coreSkeletonPool.reset();
    m_coreMeshPool.reset();
    m_coreBonePool.reset();
    m_coreTrackPool.reset();
    m_coreAnimationPool.reset();
    m_coreMaterialPool.reset();
    m_coreSubmeshPool.reset();
    m_skeletonPool.reset();
    m_meshPool.reset();
    m_bonePool.reset();
    m_submeshPool.reset();
    m_projectedShadowPool.reset();
    m_animationControllerPool.reset();
    // Logged after the registries and pools are gone, so the count shows the resource objects that
    // outlived both.
    if (NuvorEngineLog* log = NuvorEngineLog::GetInstance()) log->Log("resource cc %d\n", NuvorBaseResource::GetLiveCount());
    for (FrameCache& cache : m_caches) {
        // The entries are dropped without a release, because the resources they point to were
        // deleted above and must not be touched any more.
        cache.entries.clear();
        cache.bytes = 0;
    }
}

// With false the registries only forget their entries and the objects are not destroyed. Either
// way the factory goes too, so handle requests return null until SetMemoryBudgets has made a new
// one.
void NuvorResourceManager::ClearRegistries(bool deleteResources) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (Registry& registry : m_registries) {
        if (deleteResources) {
            for (auto& entry : registry) {
                entry.second->Destroy();
                delete entry.second;
            }
        }
        registry.clear();
    }
    m_commonTotal = 0;
    m_soundTotal = 0;
    m_factory.reset();
}

NuvorResourceManager::Group NuvorResourceManager::GroupOf(uint32_t category) {
    switch (category) {
    case rescat::Texture: return kTexture;
    case rescat::Mesh: return kMesh;
    case rescat::SoundSample: case rescat::Music: return kSound;
    default: return kCommon;
    }
}

// ---- handles and names ----

ResHandle NuvorResourceManager::GetResHandle(const ResCreateParams& params) {
    // Held across both the search and the creation, so two threads asking for the same new file
    // cannot both create it. The factory's and creators' own locks are taken inside this one.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_factory ? m_factory->GetHandle(params) : ResHandle::Null();
}

ResHandle NuvorResourceManager::GetResHandleByName(const ResCreateParams& params, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_factory ? m_factory->GetHandleByName(params, name) : ResHandle::Null();
}

void NuvorResourceManager::RegisterResourceName(const ResHandle& handle, const std::string& name) {
    if (m_factory) m_factory->RegisterHandleName(handle, name);
}

std::string NuvorResourceManager::GetResourceName(const ResHandle& handle) {
    return m_factory ? m_factory->GetHandleName(handle) : std::string();
}

// ---- registration ----

bool NuvorResourceManager::Register(const ResHandle& handle, NuvorBaseResource* resource, bool counted) {
    if (!resource) return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Registry& registry = m_registries[GroupOf(handle.Category())];
        // A handle that is taken keeps its first resource; the rejected object is neither given
        // the handle nor deleted, so it stays with the caller.
        if (!registry.emplace(handle, resource).second) {
            ReportResourceFault("Duplicate ResHandle!", 212);
            return false;
        }
        // Stored before the lock opens, so no other thread finds the resource without its handle.
        resource->SetHandle(handle);
    }
    // An empty resource adds nothing here; its size is counted when LoadResource has filled it.
    if (counted && !resource->IsEmpty()) AddToTotal(handle.Category(), resource->GetSize());
    return true;
}

bool NuvorResourceManager::RegisterResource(const ResHandle& handle, NuvorBaseResource* resource) {
    return Register(handle, resource, true);
}

bool NuvorResourceManager::RegisterResourceUncounted(const ResHandle& handle, NuvorBaseResource* resource) {
    return Register(handle, resource, false);
}

// ---- lookup, loading and references ----

NuvorBaseResource* NuvorResourceManager::FindResource(const ResHandle& handle) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const Registry& registry = m_registries[GroupOf(handle.Category())];
    auto found = registry.find(handle);
    return found == registry.end() ? nullptr : found->second;
}

NuvorBaseResource* NuvorResourceManager::FindAndAddRef(const ResHandle& handle) {
    // Covers both the search and the new reference, so neither a trim nor RemoveResource can get
    // in between while the count is still zero.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    NuvorBaseResource* resource = FindResource(handle);
    if (resource) resource->AddRef();
    return resource;
}

NuvorBaseResource* NuvorResourceManager::LoadResource(const ResHandle& handle) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    NuvorBaseResource* resource = FindResource(handle);
    if (!resource) return nullptr;
    const uint32_t category = handle.Category();
    resource->SetLastUse(Now());
    if (resource->IsEmpty()) {
        bool loaded = resource->Recreate();
        if (!loaded) {
            // Makes room in the same group by unloading unreferenced resources, whatever the
            // budget says, and then tries once more.
            PurgeCategory(category, kRetryPurgeBytes);
            loaded = resource->Recreate();
        }
        if (!loaded) {
            ReportResourceFault(StringFormat("retry res  failed [path:%s][ResCnt:%d][Size:%d]", resource->GetPath().c_str(),
                                resource->GetRefCount(), int32_t(resource->GetSize())),
                   301);
            // A resource that could not be loaded is still returned with a reference, so the
            // caller has to release it and must expect it to be empty. Only an unregistered handle
            // gives null, and then without a reference.
            FindAndAddRef(handle);
            return resource;
        }
        AddToTotal(category, resource->GetSize());
    }
    // The reference comes before the trim, because trimming passes over referenced resources; the
    // other way round, the data just loaded could be unloaded at once.
    FindAndAddRef(handle);
    TrimCategory(category);
    return resource;
}

NuvorBaseResource* NuvorResourceManager::CacheMiss(FrameCache& cache, const ResHandle& handle) {
    NuvorBaseResource* resource = LoadResource(handle);
    if (!resource) return nullptr;
    // The reference LoadResource added belongs to the cache entry.
    cache.bytes += int32_t(resource->GetSize());
    cache.entries.Insert(handle.Key(), resource);
    return resource;
}

// Frees no memory itself: the resource stays loaded until a trim or purge takes it. The group is
// marked because there may now be a new candidate. An unregistered handle gives -1.
int32_t NuvorResourceManager::ReleaseResource(const ResHandle& handle) {
    NuvorBaseResource* resource = FindResource(handle);
    if (!resource) return -1;
    const int32_t left = resource->ReleaseRef();
    m_dirty[GroupOf(handle.Category())].store(1);
    return left;
}

int32_t NuvorResourceManager::ReleaseResourceByObject(NuvorBaseResource* resource) {
    if (!resource || resource->GetHandle().IsNull()) return -1;
    return ReleaseResource(resource->GetHandle());
}

int32_t NuvorResourceManager::ReleaseAndUnloadIfUnheld(const ResHandle& handle) {
    // Held from the release to the unload, so no other thread can load the resource again in
    // between and lose its data.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    NuvorBaseResource* resource = FindResource(handle);
    if (!resource) return -1;
    const int32_t left = ReleaseResource(handle);
    if (left == 0) resource->UnloadLocked();
    return left;
}

bool NuvorResourceManager::RemoveResource(const ResHandle& handle) {
    NuvorBaseResource* resource;
    {
        // Out of the registry before it is deleted, so no other thread can find it half gone.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Registry& registry = m_registries[GroupOf(handle.Category())];
        auto found = registry.find(handle);
        // A resource that is still referenced stays registered, and the caller gets false, the
        // same as for an unknown handle.
        if (found == registry.end() || found->second->GetRefCount() != 0) return false;
        resource = found->second;
        if (m_factory) {
            // In this order, because the creator looks up the name to erase through the record
            // that UnregisterHandleName deletes.
            m_factory->RemoveName(handle);
            m_factory->UnregisterHandleName(handle);
        }
        registry.erase(found);
    }
    if (!resource->IsEmpty()) SubtractFromTotal(handle.Category(), resource->GetSize());
    resource->Destroy();
    delete resource;
    return true;
}

// ---- frame and detail ----

void NuvorResourceManager::LetGoOfCache(FrameCache& cache, int32_t now) {
    std::vector<uint64_t> keys;
    keys.reserve(cache.entries.size());
    cache.entries.ForEach([&](uint64_t key, NuvorBaseResource*) { keys.push_back(key); });
    std::sort(keys.begin(), keys.end());  // handle order
    for (uint64_t key : keys) {
        // The stamp is written while the cache's reference still holds the resource. It makes the
        // resource count as used now, so the next trim does not rank it by the time it entered the
        // cache.
        cache.entries.Find(key)->SetLastUse(now);
        // The key holds the handle's first word in its upper half and the second in its lower:
        // 0x0000000A00000005 splits into 0xA and 5.
        ReleaseResource(ResHandle(uint32_t(key >> 32), uint32_t(key)));
    }
    cache.entries.clear();
    cache.bytes = 0;
}

int32_t NuvorResourceManager::TrimFrameCaches() {
    const int32_t now = Now();
    // A cache may pin up to half of its group's budget: with a texture budget of 40,000,000 it is
    // let go above 20,000,000. What the caches hold cannot be trimmed, so a larger share would
    // leave trimming little to work with.
    if (m_caches[0].bytes > int32_t(m_budgets[kTexture] / 2)) LetGoOfCache(m_caches[0], now);
    if (m_caches[1].bytes > int32_t(m_budgets[kMesh] / 2)) LetGoOfCache(m_caches[1], now);
    if (m_caches[2].bytes > int32_t(m_budgets[kCommon] / 2)) LetGoOfCache(m_caches[2], now);
    return 0;
}

void NuvorResourceManager::SetTextureLOD(uint32_t level) {
    // Levels above 2 count as 2, so asking for 5 while the level is 2 changes nothing.
    if (level > 2) level = 2;
    if (level == m_textureLOD) return;
    m_textureLOD = level;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& entry : m_registries[kTexture]) {
        if (entry.first.Kind() == 50) continue;
        auto* texture = dynamic_cast<NuvorTexture2*>(entry.second);
        // Reached only for textures that hold data; an empty one is left as it is.
        if (texture && !texture->IsEmpty()) texture->SetLOD(int32_t(level));
    }
}

// ---- name lists ----

void NuvorResourceManager::AddListedName(const std::string& name) {
    std::lock_guard<std::mutex> lock(Names().lock);
    Names().lists[3].insert(name);
}

bool NuvorResourceManager::IsListedName(int32_t list, const std::string& name) {
    // Lists 0 to 2 are valid numbers but give false, since names are added to list 3 only.
    if (list < 0 || list > 3) return false;
    std::lock_guard<std::mutex> lock(Names().lock);
    return Names().lists[list].count(name) != 0;
}

// ---- budgets and trimming ----

bool NuvorResourceManager::SetMemoryBudgets(uint32_t common, uint32_t texture, uint32_t vertex, uint32_t sound) {
    const struct {
        uint32_t value, minimum;
        const char* text;
    } checks[] = {
        {common, kMinCommonBudget, "common memory buffer > 20 mega"},
        {texture, kMinTextureBudget, "texture buffer > 30 mega"},
        {vertex, kMinVertexBudget, "vertex buffer  > 10 mega"},
        {sound, kMinSoundBudget, "sound memory buffer > 10 mega"},
    };
    for (const auto& check : checks) {
        // A budget equal to its minimum passes. One below it ends the process before the
        // registries are touched.
        if (check.value < check.minimum) {
            plat::ShowMessageBox(check.text, "", 0);
            plat::ExitProcess(0);
        }
    }
    // Starts over with empty registries and zero totals. This also drops the old factory, and with
    // it the name tables that would lead to handles no longer registered.
    ClearRegistries(false);
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_factory = std::make_unique<NuvorResFactory>();
        m_budgets[kCommon] = common;
        TrimCommon();
        m_budgets[kTexture] = texture;
        TrimTextures();
        m_budgets[kMesh] = vertex;
        TrimMeshes();
        m_budgets[kSound] = sound;
        TrimSounds();
    }
    return true;
}

void NuvorResourceManager::AddToTotal(uint32_t category, uint32_t bytes) {
    if (bytes > kTooBig) ReportResourceFault("Resource Too Big!", 402);
    // Textures and meshes have counters of their own, which MeasuredValue reads, so adding them
    // here would put them into the common total. The size report above is only a report; the bytes
    // are counted all the same.
    if (category == rescat::Texture || category == rescat::Mesh) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (GroupOf(category) == kSound) m_soundTotal += bytes;
    else m_commonTotal += 2 * bytes;
}

void NuvorResourceManager::SubtractFromTotal(uint32_t category, uint32_t bytes) {
    if (bytes > kTooBig) ReportResourceFault("Resource Too Big!", 416);
    if (category == rescat::Texture || category == rescat::Mesh) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Never below zero: an unsigned total that wrapped would read as far over budget forever.
    if (GroupOf(category) == kSound) m_soundTotal -= std::min(m_soundTotal, bytes);
    else m_commonTotal -= std::min(m_commonTotal, 2 * bytes);
}

bool NuvorResourceManager::TrimCategory(uint32_t category) { return TrimGroup(GroupOf(category)); }

uint32_t NuvorResourceManager::MeasuredValue(Group group) const {
    switch (group) {
    case kCommon: return m_commonTotal;
    case kTexture: return NuvorTexture2::GetTextureMemoryTotal();
    case kMesh: return g_VertexBufferTotal.load() + g_IndexBufferTotal.load();
    case kSound: return m_soundTotal;
    default: return 0;
    }
}

// True means that nothing had to be done or that a full batch was collected; false means the pass
// found less than its threshold. With a threshold of 10,000,000, three unreferenced resources of
// 4,000,000 end the scan at 12,000,000 and give true. With only two, both are still unloaded, but
// the result is false.
bool NuvorResourceManager::TrimGroup(Group group) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (MeasuredValue(group) <= m_budgets[group] || !m_dirty[group].load()) return true;
    const TrimPass& pass = kTrimPasses[group];
    Registry& registry = m_registries[group];
    ResHandle& cursor = m_trimCursors[group];

    std::vector<NuvorBaseResource*> candidates;
    uint64_t collected = 0;
    uint32_t visited = 0;
    ResHandle stoppedAt = ResHandle::Null();
    // Continues where the last pass stopped, so a large registry is covered over several calls.
    // lower_bound also works when the cursor's resource has been removed since: the scan starts at
    // the next handle.
    for (auto it = cursor.IsNull() ? registry.begin() : registry.lower_bound(cursor); it != registry.end(); ++it) {
        if (++visited > kTrimScanLimit) {
            stoppedAt = it->first;
            break;
        }
        NuvorBaseResource* resource = it->second;
        if (resource->IsEmpty() || uint32_t(resource->GetRefCount()) != 0) continue;
        candidates.push_back(resource);
        collected += resource->GetSize();
        if (collected >= pass.threshold) {
            stoppedAt = it->first;
            break;
        }
    }
    // Null when the scan ran to the end, so the next pass starts again at the first handle.
    cursor = stoppedAt;
    if (pass.logs && !candidates.empty())
        if (NuvorEngineLog* log = NuvorEngineLog::GetInstance())
            log->Log(" pri diffsize  %d %d \n", 0, int32_t(candidates.size()));

    // Earliest last use first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const NuvorBaseResource* a, const NuvorBaseResource* b) { return b->IsNewerThan(*a); });
    for (NuvorBaseResource* resource : candidates) {
        // Read before the unload, because the total has to give back the size the resource had
        // while loaded.
        const uint32_t size = resource->GetSize();
        resource->UnloadLocked();
        // A resource that still holds data after the unload keeps its share of the total. The loop
        // goes through the whole batch and does not stop once the group is back within its budget.
        if (resource->IsEmpty()) {
            if (size > kTooBig) ReportResourceFault("Resource Too Big!", 486);
            SubtractFromTotal(pass.category, size);
        }
    }
    if (collected < pass.threshold) {
        // Too little was found to make another scan worthwhile, so later calls return at once
        // until a release marks the group again.
        m_dirty[group].store(0);
        return false;
    }
    return true;
}

// Walks the registry from its first handle, without regard to budget, dirty mark or last use, so a
// resource used a moment ago can go as well.
void NuvorResourceManager::PurgeCategory(uint32_t category, uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int32_t count = 0;
    uint32_t freed = 0;
    for (auto& entry : m_registries[GroupOf(category)]) {
        NuvorBaseResource* resource = entry.second;
        if (resource->IsEmpty() || uint32_t(resource->GetRefCount()) != 0) continue;
        ++count;
        const uint32_t size = resource->GetSize();
        freed += size;
        resource->ReleaseLocked();
        SubtractFromTotal(entry.first.Category(), size);
        // Tested after each release, so the last one may overshoot: for 1,000,000 bytes and
        // resources of 400,000, the third brings the sum to 1,200,000 and ends the loop.
        if (int32_t(freed) > int32_t(bytes) || count > kPurgeCountLimit) break;
    }
}

// Counts unloaded resources too, since they stay registered.
size_t NuvorResourceManager::GetRegistrySize(Group group) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_registries[group].size();
}
