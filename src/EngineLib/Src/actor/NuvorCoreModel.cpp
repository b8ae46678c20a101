/*
 * Gathers the resources of one actor core and answers lookups on them. The load methods mostly
 * just file handles obtained from the resource manager or the material table, in call order, and
 * those positions are the indices the getters accept later. The three name maps are filled by
 * LoadComplete alone, so a lookup by name finds nothing before it has run. Several getters first
 * pass through WaitWhileLoading, which blocks on one process-wide event shared by every model and
 * guarded by g_eventLock.
 */
#include "EngineLib/Src/actor/NuvorCoreModel.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/StringFormat.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

const char* const kCoreModelSource = "EngineLib\\Src\\actor\\coremodel.cpp";
constexpr uint32_t kShellMeshGroup = 20;
constexpr size_t kNameBufferSize = 260;

// There is no throw statement here: callers carry on after the report and hand back their own
// fallback, such as a null handle, -1 or the next loop step.
void Report(int32_t code, const std::string& description, const char* function, int32_t line) {
    NuvorException(code, description, function, kCoreModelSource, line);
}

// Animation names are filed and looked up through this one function, which makes those lookups
// ignore case. At most 259 characters (260 - 1) are kept, so two names that differ only from the
// 260th character on share one key.
std::string LowerName(const std::string& text) {
    std::string lower = text.substr(0, std::min(text.size(), kNameBufferSize - 1));
    // The cast to uint8_t keeps a character above 127 from reaching tolower as a negative int, for
    // which its behaviour is undefined.
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    return lower;
}

// Guards the pointer below; create, close, set, query and wait each take it before touching the
// pointer.
std::mutex g_eventLock;
NuvorLoadingEvent* g_coreModelLoadEvent = nullptr;

}  // namespace

void CreateCoreModelLoadEvent() {
    std::lock_guard<std::mutex> lock(g_eventLock);
    // Calling this twice replaces the earlier event; on the first call the pointer is null and
    // delete does nothing.
    delete g_coreModelLoadEvent;
    g_coreModelLoadEvent = new NuvorLoadingEvent(true, true);
}

void CloseCoreModelLoadEvent() {
    std::lock_guard<std::mutex> lock(g_eventLock);
    delete g_coreModelLoadEvent;
    g_coreModelLoadEvent = nullptr;
}

void SetCoreModelLoadEvent(bool signalled) {
    std::lock_guard<std::mutex> lock(g_eventLock);
    // Without an event there is no state to change, so the call is dropped rather than remembered
    // for an event created later.
    if (!g_coreModelLoadEvent) return;
    if (signalled) g_coreModelLoadEvent->Set();
    else g_coreModelLoadEvent->Reset();
}

bool IsCoreModelLoadEventSignalled() {
    std::lock_guard<std::mutex> lock(g_eventLock);
    // A missing event counts as signalled, which matches WaitWhileLoading: with no event, nobody
    // is held up.
    return !g_coreModelLoadEvent || g_coreModelLoadEvent->IsSet();
}

// Returns at once unless SetLoading(true) is in force for this model, so a model outside loading
// never takes the lock.
void NuvorCoreModel::WaitWhileLoading() const {
    if (!m_loading) return;
    NuvorLoadingEvent* event;
    {
        // The lock covers only the reading of the pointer. Waiting with it held would deadlock,
        // because SetCoreModelLoadEvent needs the same lock to signal the event.
        std::lock_guard<std::mutex> lock(g_eventLock);
        event = g_coreModelLoadEvent;
    }
    // Without the event (engine shut down) there is nothing to wait for.
    if (event) event->Wait();
}

// ---- loading ----

bool NuvorCoreModel::SetName(const std::string& name) {
    m_name = name;
    return true;
}

// Unlike meshes and animations, the skeleton is loaded here and kept as a plain pointer, which the
// model does not delete. It has to be in place before LoadComplete, which passes this pointer to
// every animation it finds.
bool NuvorCoreModel::LoadSkeleton(const ResCreateParams& request) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    const ResHandle handle = manager ? manager->GetResHandle(request) : ResHandle::Null();
    if (handle.IsNull()) return false;
    m_skeleton = dynamic_cast<NuvorCoreSkeleton*>(manager->LoadResource(handle));
    return true;
}

// Only the handle is filed; its position in m_animations becomes the animation's id, as returned
// by getCoreAnimationId.
bool NuvorCoreModel::LoadAnimation(const ResCreateParams& request) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    const ResHandle handle = manager ? manager->GetResHandle(request) : ResHandle::Null();
    if (handle.IsNull()) return false;
    m_animations.push_back(handle);
    return true;
}

bool NuvorCoreModel::LoadMesh(const ResCreateParams& request) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    const ResHandle handle = manager ? manager->GetResHandle(request) : ResHandle::Null();
    if (handle.IsNull()) return false;
    m_loadedMeshes.push_back(handle);
    return true;
}

bool NuvorCoreModel::LoadMeshWithBounds(const gfx::Vector3& first, const gfx::Vector3& second,
                                        const ResCreateParams& request) {
    if (!LoadMesh(request)) return false;
    // LoadMesh succeeds only when the manager exists and has just appended the handle, so neither
    // the instance nor back() needs a check here.
    auto* mesh = dynamic_cast<NuvorCoreMesh*>(NuvorResourceManager::GetInstance()->FindResource(m_loadedMeshes.back()));
    if (!mesh) {
        Report(10, "No CoreMesh!", "no function info", __LINE__);
        // The handle has already been filed by LoadMesh, so the mesh counts as loaded and merely
        // goes without these bounds.
        return true;
    }
    mesh->SetBounds(first, second);
    return true;
}

bool NuvorCoreModel::LoadMaterial(const ResCreateParams& request) {
    MaterialTable* table = MaterialTable::GetInstance();
    const ResHandle handle = table ? table->CreateMaterial(request) : ResHandle::Null();
    if (handle.IsNull()) return false;
    AddMaterial(handle);
    return true;
}

// Works like LoadMaterial, except that the table is also given the caller's open file to create
// the material from.
bool NuvorCoreModel::LoadMaterialFromSummary(const ResCreateParams& request, EngineMemoryFile& file) {
    MaterialTable* table = MaterialTable::GetInstance();
    const ResHandle handle = table ? table->CreateMaterialFromSum(request, file) : ResHandle::Null();
    if (handle.IsNull()) return false;
    AddMaterial(handle);
    return true;
}

int32_t NuvorCoreModel::AddMaterial(const ResHandle& handle) {
    MaterialTable* table = MaterialTable::GetInstance();
    NuvorCoreMaterial* material = table ? table->FindMaterial(handle) : nullptr;
    if (!material) {
        // Filing a handle without its material would leave an entry every later step trips over.
        NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
        const std::string path = manager ? manager->GetResourceName(handle) : std::string();
        Report(4, StringFormat("%s pointer null", path.c_str()), "Pointer Null", __LINE__);
        return -1;
    }
    // The index is the position the handle is about to take: with three materials filed, the next
    // one gets 3. It must be read before push_back, and entries must not be reordered later, or
    // the index stored in the material would no longer match GetMaterial.
    const int32_t index = int32_t(m_materials.size());
    material->SetModelIndex(index);
    m_materials.push_back(handle);
    return index;
}

void NuvorCoreModel::SetMaterialAlias(const std::string& name, const std::string& replacement) {
    // A second alias for the same name replaces the first.
    m_materialAliases[name] = replacement;
}

void NuvorCoreModel::LoadComplete() {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    MaterialTable* table = MaterialTable::GetInstance();

    // 1. Materials by name (a later material of a name takes it).
    for (const ResHandle& handle : m_materials) {
        NuvorCoreMaterial* material = table ? table->FindMaterial(handle) : nullptr;
        if (!material) {
            Report(10, m_name + " Core Material Null", "no function info", __LINE__);
            continue;
        }
        // This pass has to come first, since the submeshes below are bound through
        // m_materialsByName.
        m_materialsByName[material->GetName()] = handle;
    }

    // 2. Meshes: names, submesh materials, default meshes; the reference loading took is let go.
    for (const ResHandle& handle : m_loadedMeshes) {
        // A missing manager gives a null mesh and ends the step at the check below, so the later
        // uses of manager in this loop can rely on it.
        auto* mesh = manager ? dynamic_cast<NuvorCoreMesh*>(manager->FindResource(handle)) : nullptr;
        if (!mesh) {
            Report(10, m_name + " CoreMesh Null!", "no function info", __LINE__);
            continue;
        }
        m_meshesByName[mesh->GetFileName()] = handle;
        // Palette bone names become the skeleton's bone ids.
        mesh->CheckBones();
        // An empty mesh has no submeshes bound, yet it is still named, considered as a default
        // mesh and released like the others.
        if (mesh->IsEmpty()) {
            Report(4, mesh->GetFileName(), "loadcompletedisposed", __LINE__);
        } else {
            for (NuvorCoreSubmesh* submesh : mesh->GetSubmeshes()) {
                auto found = m_materialsByName.find(submesh->materialName);
                if (found != m_materialsByName.end()) {
                    submesh->materialHandle = found->second;
                } else {
                    Report(4, m_name + " : There is no " + submesh->materialName + " Material in the " + mesh->GetFileName(),
                           "NuvorCoreModel::LoadComplete", __LINE__);
                }
            }
        }
        const bool shell = handle.Kind() == kShellMeshGroup;
        // Every mesh outside group 20 becomes a default mesh; one of group 20 does so only if its
        // file name is in list 3. The order of loading is kept, so default mesh indices can differ
        // from positions in m_loadedMeshes.
        if (!shell || NuvorResourceManager::IsListedName(3, mesh->GetFileName())) m_defaultMeshes.push_back(handle);
        // Meshes of group 20 keep only their shell until an instance draws them, unless another
        // model's figure holds one of them (a weapon every bundle names): its parts may be queued.
        const int32_t left = shell ? manager->ReleaseAndUnloadIfUnheld(handle) : manager->ReleaseResource(handle);
        if (left < 0) Report(4, mesh->GetFileName(), "loadcompletelockcountminus", __LINE__);
    }

    // 3. Animations: lower-case names, the model's skeleton.
    for (const ResHandle& handle : m_animations) {
        auto* animation = manager ? dynamic_cast<NuvorCoreAnimation*>(manager->FindResource(handle)) : nullptr;
        if (!animation) {
            Report(10, m_name + " Core Animation Null", "no function info", __LINE__);
            continue;
        }
        m_animationsByName[LowerName(animation->GetName())] = handle;
        // The skeleton is handed over before the tracks are linked to it.
        animation->SetSkeleton(m_skeleton);
        animation->LinkTracksToSkeleton();
        if (manager->ReleaseResource(handle) < 0) Report(4, "ani", "loadcompleteockcountminus", __LINE__);
    }
    // Set even if single entries were reported and skipped above: it says that the pass ran, not
    // that every resource was found.
    m_completed = true;
}

// ---- queries ----

int32_t NuvorCoreModel::GetMaterialCount() {
    WaitWhileLoading();
    return int32_t(m_materials.size());
}

NuvorCoreMaterial* NuvorCoreModel::GetMaterial(int32_t index) {
    WaitWhileLoading();
    // Valid indices run from 0 to size - 1, so an empty model reports every index.
    if (index < 0 || index >= int32_t(m_materials.size())) {
        Report(10, "Invalid Handle!", "no function info", __LINE__);
        return nullptr;
    }
    MaterialTable* table = MaterialTable::GetInstance();
    return table ? table->FindMaterial(m_materials[size_t(index)]) : nullptr;
}

ResHandle NuvorCoreModel::GetMaterialHandle(const std::string& name) const {
    auto found = m_materialsByName.find(name);
    return found == m_materialsByName.end() ? ResHandle::Null() : found->second;
}

// Resolves one step only: the replacement is looked up as a material name, not as a further alias.
// With "a" set to "b" and "b" set to "c", asking for "a" yields the handle of material "b". Null
// also comes back while aliases are disabled.
ResHandle NuvorCoreModel::GetAliasedMaterialHandle(const std::string& name) const {
    if (!m_aliasesEnabled) return ResHandle::Null();
    auto alias = m_materialAliases.find(name);
    if (alias == m_materialAliases.end()) return ResHandle::Null();
    return GetMaterialHandle(alias->second);
}

// Returns the file name of a default mesh, not a handle. The name is found by searching
// m_meshesByName for the handle, so the cost grows with the number of named meshes; an empty
// string means a bad index or a handle no name leads to.
std::string NuvorCoreModel::getCoreMeshHandle(int32_t index) {
    WaitWhileLoading();
    if (index < 0 || index >= GetDefaultMeshCount()) {
        Report(10, "NuvorCoreModel::getCoreMeshHandle", "no function info", __LINE__);
        return std::string();
    }
    const ResHandle handle = m_defaultMeshes[size_t(index)];
    for (const auto& entry : m_meshesByName)
        if (entry.second == handle) return entry.first;
    return std::string();
}

ResHandle NuvorCoreModel::GetMeshHandle(const std::string& name) {
    WaitWhileLoading();
    auto found = m_meshesByName.find(name);
    return found == m_meshesByName.end() ? ResHandle::Null() : found->second;
}

// Takes the id that getCoreAnimationId returns, so the two can be chained.
ResHandle NuvorCoreModel::GetAnimationHandle(int32_t index) {
    WaitWhileLoading();
    if (index < 0 || index >= int32_t(m_animations.size())) {
        Report(10, "Invalid Handle", "no function info", __LINE__);
        return ResHandle::Null();
    }
    return m_animations[size_t(index)];
}

// Does the same lookup as getCoreAnimationId but does not wait for the loading event.
ResHandle NuvorCoreModel::FindAnimationHandle(const std::string& name) const {
    auto found = m_animationsByName.find(LowerName(name));
    return found == m_animationsByName.end() ? ResHandle::Null() : found->second;
}

int32_t NuvorCoreModel::getCoreAnimationId(const std::string& name) {
    WaitWhileLoading();
    auto found = m_animationsByName.find(LowerName(name));
    if (found == m_animationsByName.end()) return -1;
    // The map yields a handle, and the id is that handle's first position in m_animations; a
    // handle filed twice therefore reports the lower id.
    auto at = std::find(m_animations.begin(), m_animations.end(), found->second);
    return at == m_animations.end() ? -1 : int32_t(at - m_animations.begin());
}
