/*
 * Creates materials on demand and shares them by file name within a loader group. A request is
 * reduced to its bare file name and looked up in the group's name table; only a miss allocates a
 * material, registers its name and loads it, and only a loaded one enters the handle map. One
 * mutex guards both maps and the serial, and is held just for the map work, never while loading,
 * reporting or deleting. A failed load must therefore undo its name entry itself.
 */
#include "EngineLib/Src/actor/MaterialTable.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/StringFormat.h"

namespace {

const char* const kMaterialTableSource = "EngineLib\\Src\\actor\\MaterialTable.cpp";

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MaterialTable::~MaterialTable() { Clear(); }

// The result lies in 0 to 15, which lets RegisterName index the tables unchecked: 20 gives 1, 160
// gives 15, while 25 and 170 fall back to 0.
int MaterialTable::GroupIndex(uint32_t group) {
    if (group >= 20 && group <= 160 && group % 10 == 0) return int(group / 10 - 1);
    return 0;
}

NuvorCoreMaterial* MaterialTable::NewMaterial(const ResCreateParams& request, const std::string& name,
                                              ResHandle& handle) {
    // Registers the name before anything is loaded, so a caller whose load fails has to call
    // RemoveName and delete the material. No manager and an exhausted pool end in the same report.
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    NuvorCoreMaterial* material = manager ? manager->GetCoreMaterialPool().Alloc() : nullptr;
    if (!material) {
        NuvorException(9, "Material Alloc Failed!", "Error", kMaterialTableSource, __LINE__);
        return nullptr;
    }
    int32_t serial;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Counts down from -1, so the first material gets -2, stored as 0xFFFFFFFE. Clear does not
        // reset it, so handles given out earlier are not reused.
        serial = --m_serial;
    }
    // The upper half of the first word is the category and the lower half the group: category 40
    // with kind 20 gives 0x00280014.
    handle = ResHandle(uint32_t(rescat::Material) << 16 | (uint32_t(request.kind) & 0xFFFFu), uint32_t(serial));
    manager->RegisterResourceName(handle, name);
    RegisterName(name, handle);
    return material;
}

ResHandle MaterialTable::CreateMaterial(const ResCreateParams& request) {
    const std::string name = FileNameOf(request.path);
    // Masked to 16 bits like the group stored in the handle, so that this index and the one
    // RegisterName derives from the handle pick the same table.
    const int groupIndex = GroupIndex(uint32_t(request.kind) & 0xFFFFu);
    const ResHandle known = FindHandleByName(name, groupIndex);
    if (!known.IsNull()) return known;
    ResHandle handle;
    NuvorCoreMaterial* material = NewMaterial(request, name, handle);
    if (!material) return ResHandle::Null();
    if (!material->Create(handle.word1, handle.word2, request)) {
        // Without this, later requests for the name would find a handle that has no material
        // behind it.
        RemoveName(name, groupIndex);
        delete material;
        return ResHandle::Null();
    }
    material->SetName(name);
    AddMaterial(handle, material);
    return handle;
}

ResHandle MaterialTable::CreateMaterialFromSum(const ResCreateParams& request, EngineMemoryFile& file) {
    const std::string name = FileNameOf(request.path);
    const int groupIndex = GroupIndex(uint32_t(request.kind) & 0xFFFFu);
    const ResHandle known = FindHandleByName(name, groupIndex);
    if (!known.IsNull()) {
        int32_t size = 0;
        // The entry must lie within the file: a size past its end ends the summary.
        if (!file.ReadInt(&size) || size < 0 || size > file.m_BufSize - file.m_ReadPos) {
            NuvorException(4, StringFormat("%s : invalid entry size", name.c_str()), "MaterialTable::CreateMaterialFromSum",
                           kMaterialTableSource, __LINE__);
            return ResHandle::Null();
        }
        // Steps over the body so the next entry lines up: a size field at 100 holding 60 is read
        // up to 104, and the position moves on to 164.
        file.m_ReadPos += size;
        return known;
    }
    ResHandle handle;
    NuvorCoreMaterial* material = NewMaterial(request, name, handle);
    if (!material) return ResHandle::Null();
    int32_t size = 0;
    if (!file.ReadInt(&size) || size < 0 || !material->Load(file, 0)) {
        RemoveName(name, groupIndex);
        delete material;
        return ResHandle::Null();
    }
    material->SetSize(uint32_t(size));
    material->SetName(name);
    AddMaterial(handle, material);
    return handle;
}

// The pointer stays the table's property and dies when the material is removed, replaced or
// cleared.
NuvorCoreMaterial* MaterialTable::FindMaterial(const ResHandle& handle) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_materials.find(handle);
    return found == m_materials.end() ? nullptr : found->second;
}

void MaterialTable::AddMaterial(const ResHandle& handle, NuvorCoreMaterial* material) {
    NuvorCoreMaterial* replaced = nullptr;
    bool duplicate = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_materials.find(handle);
        if (found != m_materials.end()) {
            duplicate = true;
            // Adding the same pointer twice must not delete it, so only a different material
            // counts as replaced.
            if (found->second != material) replaced = found->second;
            found->second = material;
        } else {
            m_materials.emplace(handle, material);
        }
    }
    // Reported after the lock is released: the mutex is not recursive, and a call from here back
    // into the table would otherwise deadlock.
    if (duplicate) {
        NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
        const std::string name = manager ? manager->GetResourceName(handle) : std::string();
        NuvorException(6, name, name, kMaterialTableSource, __LINE__);
    }
    // The table owns its materials: the one a new entry pushed out goes with it.
    delete replaced;
}

void MaterialTable::RemoveMaterial(const ResHandle& handle) {
    NuvorCoreMaterial* material = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_materials.find(handle);
        if (found == m_materials.end()) return;
        material = found->second;
        m_materials.erase(found);
    }
    delete material;
}

ResHandle MaterialTable::FindHandleByName(const std::string& name, int groupIndex) {
    if (groupIndex < 0 || groupIndex >= kNameTableCount) return ResHandle::Null();
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_names[groupIndex].find(name);
    return found == m_names[groupIndex].end() ? ResHandle::Null() : found->second;
}

void MaterialTable::RemoveName(const std::string& name, int groupIndex) {
    if (groupIndex < 0 || groupIndex >= kNameTableCount) return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_names[groupIndex].erase(name);
}

void MaterialTable::RegisterName(const std::string& name, const ResHandle& handle) {
    const int groupIndex = GroupIndex(handle.Kind());
    bool duplicate;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The newer handle wins over an existing one, and the clash is reported afterwards.
        auto inserted = m_names[groupIndex].insert_or_assign(name, handle);
        duplicate = !inserted.second;
    }
    if (duplicate)
        NuvorException(6, "Duplicate Material!",
                       StringFormat("fname = %s  : index = %d Materila Dupl\n", name.c_str(), groupIndex), kMaterialTableSource,
                       __LINE__);
}

void MaterialTable::Clear() {
    std::map<ResHandle, NuvorCoreMaterial*> materials;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Swapping the map out empties the table at once for other threads, while the materials
        // are destroyed without holding the lock.
        materials.swap(m_materials);
        for (auto& names : m_names) names.clear();
    }
    for (auto& entry : materials) delete entry.second;
}

size_t MaterialTable::GetMaterialCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_materials.size();
}

int32_t MaterialTable::GetSerial() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_serial;
}
