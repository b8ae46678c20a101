#include "EngineLib/Src/actor/NuvorCoreMesh.h"

#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"

#include <cctype>

NuvorCoreMesh::~NuvorCoreMesh() { FreeSubmeshes(); }

bool NuvorCoreMesh::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) return false;
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return false;
    const size_t slash = params.path.find_last_of('\\');
    m_fileName = slash == std::string::npos ? params.path : params.path.substr(slash + 1);
    for (char& c : m_fileName) c = char(std::toupper(uint8_t(c)));
    m_skinned = params.loadAnimations;
    m_skeleton = params.skeleton;
    const ResHandle handle(word1, word2);
    if (handle.Kind() == 20) {
        // A shell holds one reference for its requester, as a read mesh does.
        if (!manager->RegisterResourceUncounted(handle, this)) return false;
        AddRef();
        return true;
    }
    const bool loaded = Recreate();
    const bool registered =
        loaded ? manager->RegisterResource(handle, this) : manager->RegisterResourceUncounted(handle, this);
    if (registered && loaded) AddRef();
    return registered;
}

bool NuvorCoreMesh::Recreate() {
    return ReloadFile([this] { FreeSubmeshes(); });
}

void NuvorCoreMesh::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    FreeSubmeshes();
}

void NuvorCoreMesh::ReleaseLocked() { UnloadLocked(); }

bool NuvorCoreMesh::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_submeshes.empty();
}

void NuvorCoreMesh::AddSubmesh(NuvorCoreSubmesh* submesh) {
    if (!submesh) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_submeshes.push_back(submesh);
}

void NuvorCoreMesh::FreeSubmeshes() {
    for (NuvorCoreSubmesh* submesh : m_submeshes) delete submesh;
    m_submeshes.clear();
}
